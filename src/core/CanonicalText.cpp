/*
 * Compares strings by bringing both to NFC and then walking them one Unicode scalar value at a
 * time. The ordering functions all end in compareScalars, which leaves normalising to its caller.
 */
#include "CanonicalText.h"


namespace CanonicalText {

QString canonical(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool equal(const QString &a, const QString &b)
{
    // Identical strings skip the normalising. "é" as U+00E9 and as "e" plus U+0301 fail the first
    // test and pass the second.
    return a == b || canonical(a) == canonical(b);
}

namespace {

// The Unicode scalar value at `i`, advancing past it; a lone surrogate stands for itself.
char32_t nextScalar(QStringView text, qsizetype &i)
{
    const char16_t unit = text[i++].unicode();
    // The bounds test comes before the read of the next unit, so a high surrogate at the end is
    // returned alone.
    if (QChar::isHighSurrogate(unit) && i < text.size() && QChar::isLowSurrogate(text[i].unicode()))
        return QChar::surrogateToUcs4(unit, text[i++].unicode());
    return unit;
}

} // namespace

int compareScalars(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = nextScalar(a, i);
        const char32_t y = nextScalar(b, j);
        // Comparing UTF-16 units would put U+1F600 (first unit 0xD83D) before U+FF5E; as scalars
        // it sorts after.
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

int compare(const QString &a, const QString &b)
{
    return compareScalars(canonical(a), canonical(b));
}

bool less(const QString &a, const QString &b)
{
    return compare(a, b) < 0;
}

} // namespace CanonicalText
