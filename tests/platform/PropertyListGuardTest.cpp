#include "PropertyListGuard.h"
#include "ApplicationBundle.h"

#include "HostilePropertyLists.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QByteArray nestingTextList(int levels, bool closed = true)
{
    QByteArray list("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">");
    list += QByteArray("<array>").repeated(levels);
    if (closed)
        list += QByteArray("</array>").repeated(levels);
    return list + "</plist>";
}

} // namespace

// The plist element is one level, so N arrays inside it nest N + 1 deep.
TEST(PropertyListGuard, TextListsAreMeasuredByTheirOpenElements)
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
        {"siblings do not add up", "<plist>" + QByteArray("<array></array>").repeated(400) + "</plist>",
         false},
        {"empty elements", "<plist>" + QByteArray("<array/><true/>").repeated(400) + "</plist>", false},
        {"inside a comment", "<plist><!--" + manyOpenings + "--></plist>", false},
        {"inside character data", "<plist><string><![CDATA[" + manyOpenings + "]]></string></plist>", false},
        {"inside a quoted attribute", "<plist a=\"/>\">" + QByteArray("<array>").repeated(8), true},
        {"a declaration", "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x\"><plist></plist>", false},
        {"an unfinished tag", "<plist><array", false},
    };
    for (const auto &row : table)
        EXPECT_EQ(PropertyListGuard::inspect(row.list, {8}) == PropertyListGuard::Verdict::tooDeep,
                  row.deeper)
            << row.name;
}

// A list nested far deeper than the parser's stack allows is refused before it is parsed; one of
// ordinary depth is still read.
TEST(PropertyListGuard, AHostileTextListIsRefusedBeforeItIsParsed)
{
    EXPECT_FALSE(readPropertyList(nestingTextList(130000)).has_value());
    EXPECT_FALSE(readPropertyList(nestingTextList(260000, false)).has_value());
    const std::optional<QVariant> ordinary = readPropertyList(nestingTextList(40));
    ASSERT_TRUE(ordinary.has_value());
    EXPECT_EQ(ordinary->metaType().id(), QMetaType::QVariantList);
}

// Each hostile list is refused as unreadable, promptly, and the process goes on.
TEST(PropertyListGuard, HostileListsAreUnreadableAndRefusedPromptly)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(readPropertyList(row.bytes).has_value()) << row.name;
        EXPECT_LT(timer.elapsed(), 1000) << row.name;
    }
}

// Shared objects are counted at every use, as the parser copies them; the count and the depth are
// bounded, and what stays within both is read whole.
TEST(PropertyListGuard, SharedObjectsCountAtEveryUseAndListsWithinTheBoundsAreRead)
{
    using PropertyListGuard::Verdict;
    // Five levels: 1 + 2 + 4 + 8 + 16 = 31 arrays.
    const QByteArray bomb = HostilePropertyLists::sharedReferenceBomb(5);
    const struct
    {
        const char *name;
        QByteArray list;
        PropertyListGuard::Limits limits;
        Verdict verdict;
    } table[]{
        {"31 nodes within 31", bomb, {64, 31}, Verdict::acceptable},
        {"31 nodes over 30", bomb, {64, 30}, Verdict::tooManyNodes},
        {"5 levels over 4", bomb, {4, 1000}, Verdict::tooDeep},
        {"text elements within 3", nestingTextList(2), {64, 3}, Verdict::acceptable},
        {"text elements over 2", nestingTextList(2), {64, 2}, Verdict::tooManyNodes},
    };
    for (const auto &row : table)
        EXPECT_EQ(PropertyListGuard::inspect(row.list, row.limits), row.verdict) << row.name;

    const std::optional<QVariant> expanded = readPropertyList(HostilePropertyLists::sharedReferenceBomb(10));
    ASSERT_TRUE(expanded.has_value());
    EXPECT_EQ(expanded->toList().size(), 2);
    // {"Label": ["Notes", "Notes"]}, the string shared by both slots; a key and a string in UTF-16.
    const QByteArray shared = HostilePropertyLists::binaryList(
        {QByteArray("\xD2\x01\x02\x03\x04", 5), QByteArray("\x55Label", 6),
         QByteArray("\x62\x00\xE9\x4E\x2D", 5), QByteArray("\xA2\x04\x04", 3), QByteArray("\x55Notes", 6)});
    const std::optional<QVariant> read = readPropertyList(shared);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toMap(),
              (QVariantMap{{u"Label"_qs, QVariantList{u"Notes"_qs, u"Notes"_qs}}, {u"é中"_qs, u"Notes"_qs}}));
}
