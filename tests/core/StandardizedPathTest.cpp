/*
 * Checks path clean-up done on the text alone, and the containment test built on such paths. The
 * paths are made up, so the results cannot depend on what exists on disk.
 */
#include "StandardizedPath.h"

#include <gtest/gtest.h>

TEST(StandardizedPath, ResolvesLexically)
{
    struct Case { const char *input; const char *expected; };
    // A ".." removes the component before it and is dropped at the root: in "/a/../../b" the first
    // one removes a, the second has nothing left to remove, and "/b" remains. A relative path
    // keeps a leading "..", and an empty input stays empty.
    const Case cases[] = {
        {"/Users/me/Library/Caches/", "/Users/me/Library/Caches"},
        {"/Users/me/./Library//Caches", "/Users/me/Library/Caches"},
        {"/Users/me/Downloads/../Library", "/Users/me/Library"},
        {"/..", "/"},
        {"/a/../../b", "/b"},
        {"/", "/"},
        {"//", "/"},
        {"a/./b/../c", "a/c"},
        {"../x", "../x"},
        {"./", "."},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StandardizedPath::of(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(StandardizedPath, ContainmentComparesWholeComponents)
{
    EXPECT_TRUE(StandardizedPath::isSameOrInside(QStringLiteral("/h/Library/Caches/x"), QStringLiteral("/h/Library/Caches/")));
    EXPECT_TRUE(StandardizedPath::isSameOrInside(QStringLiteral("/h/Library/Caches"), QStringLiteral("/h/Library/Caches")));
    // A composed é and an e with a combining accent count as the same name.
    EXPECT_TRUE(StandardizedPath::isSameOrInside(QStringLiteral("/h/Caf\u00e9/x"), QStringLiteral("/h/Cafe\u0301")));
    EXPECT_TRUE(StandardizedPath::isSameOrInside(QStringLiteral("/anything"), QStringLiteral("/")));
    // A plain prefix test would wrongly accept this one, as CachesX starts with Caches.
    EXPECT_FALSE(StandardizedPath::isSameOrInside(QStringLiteral("/h/Library/CachesX"), QStringLiteral("/h/Library/Caches")));
    // The ".." is resolved first, giving /h/Library/Logs, which lies outside.
    EXPECT_FALSE(StandardizedPath::isSameOrInside(QStringLiteral("/h/Library/Caches/../Logs"), QStringLiteral("/h/Library/Caches")));
    EXPECT_FALSE(StandardizedPath::isSameOrInside(QStringLiteral("/h/library/caches/x"), QStringLiteral("/h/Library/Caches")));
    EXPECT_TRUE(StandardizedPath::isAbsolute(QStringLiteral("/x")));
    EXPECT_FALSE(StandardizedPath::isAbsolute(QStringLiteral("x/")));
}
