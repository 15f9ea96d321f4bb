/*
 * Checks which bundle identifiers the scan rules accept and which restriction they report for the
 * rest. A table of identifiers goes through both bundleIdentifierRestriction() and
 * isAcceptableBundleIdentifier(), which have to agree. An absent identifier and a malformed one
 * give different reasons.
 */
#include "ScanRules.h"

#include <gtest/gtest.h>

namespace {

struct BundleIdentifierCase
{
    // UTF-16 text, so U+20000 is held as two surrogate units. It is accepted while a lone
    // surrogate is refused, so the rule has to look at whole code points rather than single
    // QChars.
    const char16_t *identifier;
    // Empty means acceptable. Dots must separate non-empty parts, so a leading, trailing or
    // doubled dot is refused, as are spaces, the zero-width U+200B and emoji.
    std::optional<RestrictionReason> expected;
};

} // namespace

TEST(ScanRules, BundleIdentifierRuleAcceptsLettersMarksAndDigitsOfAnyScript)
{
    const BundleIdentifierCase cases[]{
        {u"com.example.app", std::nullopt},
        {u"com.example_app-2", std::nullopt},
        {u"A", std::nullopt},
        {u"com.例子.应用", std::nullopt},
        // Decomposed "é": a letter followed by a combining acute accent (a mark).
        {u"com.cafe\u0301.app", std::nullopt},
        // Digits of other scripts and a letter outside the basic plane.
        {u"com.\u0663\u0664.\U00020000", std::nullopt},
        {u"", RestrictionReason::invalidBundleIdentifier},
        {u".com.example", RestrictionReason::invalidBundleIdentifier},
        {u"com.example.", RestrictionReason::invalidBundleIdentifier},
        {u".", RestrictionReason::invalidBundleIdentifier},
        {u"com..example", RestrictionReason::invalidBundleIdentifier},
        {u"com example", RestrictionReason::invalidBundleIdentifier},
        {u"com/example", RestrictionReason::invalidBundleIdentifier},
        {u"com.example:app", RestrictionReason::invalidBundleIdentifier},
        {u"com.example\tapp", RestrictionReason::invalidBundleIdentifier},
        {u"com.example\u3000app", RestrictionReason::invalidBundleIdentifier},
        {u"com.exa\u200Bmple", RestrictionReason::invalidBundleIdentifier},
        {u"com.emoji\U0001F600", RestrictionReason::invalidBundleIdentifier},
    };
    for (const BundleIdentifierCase &c : cases) {
        const QString identifier = QString::fromUtf16(c.identifier);
        EXPECT_EQ(ScanRules::bundleIdentifierRestriction(identifier), c.expected) << identifier.toStdString();
        EXPECT_EQ(ScanRules::isAcceptableBundleIdentifier(identifier), !c.expected)
            << identifier.toStdString();
    }
    // No identifier at all is reported as missing, whereas the empty string in the table is
    // invalid.
    EXPECT_EQ(ScanRules::bundleIdentifierRestriction(std::nullopt),
              RestrictionReason::missingBundleIdentifier);
    // A lone surrogate is not a character of any script.
    const QString loneSurrogate = QStringLiteral("com.") + QChar(0xD800) + QStringLiteral("x");
    EXPECT_EQ(ScanRules::bundleIdentifierRestriction(loneSurrogate),
              RestrictionReason::invalidBundleIdentifier);
}
