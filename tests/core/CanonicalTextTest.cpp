/*
 * Checks text comparison that treats canonically equivalent Unicode spellings as the same and
 * everything else as different. The first test covers equality, the second the sort order, where
 * less() has to agree with compare().
 */
#include "CanonicalText.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

TEST(CanonicalText, EqualityIsExactUpToCanonicalEquivalence)
{
    // One code point against a letter plus a combining accent. They look the same, but QString's
    // own == tells them apart.
    const QString composed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    EXPECT_TRUE(CanonicalText::equal(composed, decomposed));
    EXPECT_EQ(CanonicalText::compare(composed, decomposed), 0);

    struct Case { QString a; QString b; };
    const Case unequal[] = {
        {QStringLiteral("Caches"), QStringLiteral("caches")},        // no case folding
        {QStringLiteral("Caches"), QStringLiteral("Caches ")},       // no trimming
        {QStringLiteral("/a/b"), QStringLiteral("/a/b/c")},          // no prefix matching
        {QStringLiteral("\uFB01"), QStringLiteral("fi")},            // compatibility forms differ
    };
    for (const Case &c : unequal)
        EXPECT_FALSE(CanonicalText::equal(c.a, c.b)) << c.a.toStdString() << " vs " << c.b.toStdString();
}

TEST(CanonicalText, OrdersByUnicodeScalarValues)
{
    // U+1F600 is above U+FF21 as a scalar although its UTF-16 lead unit (0xD83D) is below 0xFF21.
    QStringList items{QStringLiteral("\U0001F600"), QStringLiteral("\uFF21"), QStringLiteral("b"),
                      QStringLiteral("B"), QStringLiteral("a\u0301"), QStringLiteral("\u00e0")};
    std::stable_sort(items.begin(), items.end(), CanonicalText::less);
    // The decomposed á sorts as U+00E1, after à (U+00E0) and after b (U+0062). Compared as
    // written, its leading a (U+0061) would put it before b.
    const QStringList expected{QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("\u00e0"),
                               QStringLiteral("a\u0301"), QStringLiteral("\uFF21"), QStringLiteral("\U0001F600")};
    EXPECT_EQ(items, expected);
    // A proper prefix sorts before the longer text.
    EXPECT_LT(CanonicalText::compare(QStringLiteral("ab"), QStringLiteral("abc")), 0);
}
