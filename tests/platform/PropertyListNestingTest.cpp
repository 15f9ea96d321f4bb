/*
 * Checks the depth measure for XML property lists on its own, then that the reader refuses lists
 * nested too deeply. One helper builds the nested arrays for both tests. The first compares a
 * table of lists with a limit of 8; the second goes through readPropertyList.
 */
#include "ApplicationBundle.h"
#include "PropertyListNesting.h"

#include <gtest/gtest.h>

namespace {

QByteArray nestingTextList(int levels, bool closed = true)
{
    QByteArray list("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">");
    list += QByteArray("<array>").repeated(levels);
    // Without `closed` only the array end tags are left out; the plist end tag still follows.
    if (closed)
        list += QByteArray("</array>").repeated(levels);
    return list + "</plist>";
}

} // namespace

// The plist element is one level, so N arrays inside it nest N + 1 deep.
TEST(PropertyListNesting, TextListsAreMeasuredByTheirOpenElements)
{
    const QByteArray manyOpenings = QByteArray("<array>").repeated(400);
    const struct
    {
        const char *name;
        QByteArray list;
        bool deeper;
    } table[]{
        {"at the limit", nestingTextList(7), false},
        {"one past the limit", nestingTextList(8), true},
        {"unclosed", nestingTextList(8, false), true},
        {"siblings do not add up", "<plist>" + QByteArray("<array></array>").repeated(400) + "</plist>", false},
        {"empty elements", "<plist>" + QByteArray("<array/><true/>").repeated(400) + "</plist>", false},
        {"inside a comment", "<plist><!--" + manyOpenings + "--></plist>", false},
        {"inside character data", "<plist><string><![CDATA[" + manyOpenings + "]]></string></plist>", false},
        {"inside a quoted attribute", "<plist a=\"/>\">" + QByteArray("<array>").repeated(8), true},
        {"a declaration", "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x\"><plist></plist>", false},
        {"an unfinished tag", "<plist><array", false},
    };
    // Seven arrays inside the plist make 8 levels, not deeper than 8; eight make 9. The quoted
    // attribute row reaches 9 only if its '/>' leaves the plist element open.
    for (const auto &row : table)
        EXPECT_EQ(PropertyListNesting::isDeeperThan(row.list, 8), row.deeper) << row.name;
}

// A list nested far deeper than the parser's stack allows is refused before it is parsed; one of
// ordinary depth is still read.
TEST(PropertyListNesting, AHostileTextListIsRefusedBeforeItIsParsed)
{
    // At 15 bytes a closed pair and 7 an opening tag, both lists stay under 2 MB.
    EXPECT_FALSE(readPropertyList(nestingTextList(130000)).has_value());
    EXPECT_FALSE(readPropertyList(nestingTextList(260000, false)).has_value());
    const std::optional<QVariant> ordinary = readPropertyList(nestingTextList(40));
    ASSERT_TRUE(ordinary.has_value());
    EXPECT_EQ(ordinary->metaType().id(), QMetaType::QVariantList);
}
