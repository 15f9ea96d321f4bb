/*
 * Decides whether a bundle identifier may be used, and why not. bundleIdentifierRestriction
 * separates an absent identifier from a bad one and leaves the verdict on a present one to
 * isAcceptableBundleIdentifier, so the two answers cannot drift apart. That check tests the dots
 * first and then every Unicode scalar.
 */
#include "ScanRules.h"

namespace ScanRules {

namespace {

// Letters, marks and numbers of every script, and the three separators. A lone surrogate has no
// scalar value and so is none of them.
bool isAllowedScalar(char32_t scalar)
{
    if (scalar == U'.' || scalar == U'-' || scalar == U'_')
        return true;
    // Whatever falls outside these categories is refused, including spaces, control characters and
    // "/", so an accepted identifier cannot add a folder level to a path built from it.
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool hasOnlyAllowedScalars(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i].unicode();
        // QString holds UTF-16, so a character above U+FFFF takes two units. U+1D400 is stored as
        // D835 DC00; the pair is joined and judged as one letter, and the extra step skips its
        // second half.
        if (QChar::isHighSurrogate(scalar) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(scalar)) {
            return false;
        }
        if (!isAllowedScalar(scalar))
            return false;
    }
    return true;
}

} // namespace

std::optional<RestrictionReason> bundleIdentifierRestriction(const std::optional<QString> &bundleIdentifier)
{
    if (!bundleIdentifier)
        return RestrictionReason::missingBundleIdentifier;
    if (!isAcceptableBundleIdentifier(*bundleIdentifier))
        return RestrictionReason::invalidBundleIdentifier;
    return std::nullopt;
}

bool isAcceptableBundleIdentifier(const QString &bundleIdentifier)
{
    // The empty test is needed because the scalar loop accepts an empty text. "com.example"
    // passes, while ".com", "com." and "com..example" fail on their dots.
    return !bundleIdentifier.isEmpty() && !bundleIdentifier.startsWith(u'.') &&
           !bundleIdentifier.endsWith(u'.') && !bundleIdentifier.contains(u"..") &&
           hasOnlyAllowedScalars(bundleIdentifier);
}

} // namespace ScanRules
