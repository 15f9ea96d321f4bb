#include "PropertyListGuard.h"
#include "PropertyListReader.h"

#include "HostilePropertyLists.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using PropertyListGuard::Verdict;

namespace {

// `levels` arrays nested inside the plist element: values `levels` deep.
QByteArray nestingTextList(int levels, bool closed = true)
{
    QByteArray body = QByteArray("<array>").repeated(levels);
    if (closed)
        body += QByteArray("</array>").repeated(levels);
    return HostilePropertyLists::textList(body);
}

// `levels` arrays in binary form, each holding the next; the last is empty.
QByteArray nestingBinaryList(int levels)
{
    QList<QByteArray> objects;
    for (int level = 0; level + 1 < levels; ++level)
        objects.append(QByteArray(1, char(0xA1)) + char(level + 1));
    objects.append(QByteArray(1, char(0xA0)));
    return HostilePropertyLists::binaryList(objects);
}

// The list with `bytes` written over it, `fromEnd` bytes before its end (the trailer is the last 32:
// offset width at 26, reference width at 25, object count at 24, top object at 16, offset table at 8).
QByteArray patched(QByteArray list, qsizetype fromEnd, const QByteArray &bytes)
{
    list.replace(list.size() - fromEnd, bytes.size(), bytes);
    return list;
}

// Reads the list and says whether the parser was handed it.
bool parserSaw(const QByteArray &list, std::optional<QVariant> *read = nullptr)
{
    const std::uint64_t before = propertyListsParsed();
    std::optional<QVariant> value = readPropertyList(list);
    if (read)
        *read = std::move(value);
    return propertyListsParsed() != before;
}

} // namespace

// The guard reads markup as the parser tokenises it: a tag ends at its first '>' outside double
// quotes; single quotes quote nothing; a processing instruction skips double-quoted text; values
// count, the plist element does not. What it cannot follow as the parser would is unreadable.
TEST(PropertyListGuard, TextListsAreReadAsTheParserTokenisesThem)
{
    const QByteArray nine = QByteArray("<array>").repeated(9);
    const QByteArray many = QByteArray("<array>").repeated(400);
    const struct
    {
        const char *name;
        QByteArray list;
        Verdict verdict;
    } table[]{
        {"at the limit", nestingTextList(8), Verdict::acceptable},
        {"one past the limit", nestingTextList(9), Verdict::tooDeep},
        {"one past the limit, never closed", nestingTextList(9, false), Verdict::tooDeep},
        {"siblings do not add up",
         HostilePropertyLists::textList("<array>" + QByteArray("<array></array>").repeated(400) + "</array>"),
         Verdict::acceptable},
        {"empty elements",
         HostilePropertyLists::textList("<array>" + QByteArray("<array/><true/>").repeated(400) + "</array>"),
         Verdict::acceptable},
        {"an empty top array holds what follows it",
         HostilePropertyLists::textList("<array/>" + QByteArray("<array>").repeated(8)), Verdict::tooDeep},
        {"inside a comment", HostilePropertyLists::textList("<array><!--" + many + "--></array>"),
         Verdict::acceptable},
        {"inside character data",
         HostilePropertyLists::textList("<array><string><![CDATA[" + many + "]]></string></array>"),
         Verdict::acceptable},
        {"nothing is read after the top value", HostilePropertyLists::textList("<array></array>" + many),
         Verdict::acceptable},
        {"a double-quoted '/>' does not end the tag", "<plist a=\"/>\">" + nine, Verdict::tooDeep},
        {"a single quote quotes nothing", "<plist><array x='>" + nine + "'>", Verdict::tooDeep},
        {"a quoted terminator inside a processing instruction", "<?x \"?><!-- \"?><plist>" + nine + "-->",
         Verdict::tooDeep},
        {"a declaration", "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"x\"><plist><array/></plist>",
         Verdict::acceptable},
        {"a '<' inside a tag", "<plist><array x=<array>></array></plist>", Verdict::unreadable},
        {"a '<' inside a quoted attribute", "<plist x=\"<array>\"><array/></plist>", Verdict::unreadable},
        {"a tag that never closes", "<plist><array", Verdict::unreadable},
        {"a quote that never closes", "<plist><array x=\">" + nine, Verdict::unreadable},
        {"a comment that never closes", "<plist><array><!--" + nine, Verdict::unreadable},
        {"an element the parser does not know", "<plist><arrays/></plist>", Verdict::unreadable},
        {"a closing tag of another element", "<plist><array></dict></plist>", Verdict::unreadable},
        {"markup inside a string", "<plist><array><string>a<array>b</string></array></plist>",
         Verdict::unreadable},
        {"text between elements", "<plist>text<array/></plist>", Verdict::unreadable},
        {"a nested plist element", "<plist><array><plist>" + nine, Verdict::unreadable},
        // The parser reads it as text, which holds no NUL byte.
        {"a binary list of another version", "bplist01" + nestingBinaryList(2).mid(8), Verdict::nulInText},
    };
    for (const auto &row : table)
        EXPECT_EQ(PropertyListGuard::inspect(row.list, {8, 1000}), row.verdict) << row.name;
}

// A list as other applications write it, with a declaration, comments, character data and entities,
// is accepted and read whole.
TEST(PropertyListGuard, AnOrdinaryTextListIsRead)
{
    const QByteArray list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>CFBundleIdentifier</key>\n\t<string>com.example.notes</string>\n"
        "\t<!-- a comment with <tags> in it -->\n"
        "\t<key>Note</key>\n\t<string><![CDATA[a <b> c]]> &amp; &#x4E2D;</string>\n"
        "\t<key>Empty</key>\n\t<array/>\n"
        "\t<key>Count</key>\n\t<integer>3</integer>\n"
        "</dict>\n</plist>\n";
    EXPECT_EQ(PropertyListGuard::inspect(list), Verdict::acceptable);
    std::optional<QVariant> read;
    EXPECT_TRUE(parserSaw(list, &read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toMap(), (QVariantMap{{u"CFBundleIdentifier"_qs, u"com.example.notes"_qs},
                                          {u"Note"_qs, u"a <b> c & 中"_qs},
                                          {u"Empty"_qs, QVariantList{}},
                                          {u"Count"_qs, 3LL}}));
}

// A binary layout the guard cannot follow is unreadable and never reaches the parser.
TEST(PropertyListGuard, BinaryLayoutsOutOfRangeAreUnreadable)
{
    using HostilePropertyLists::bigEndian;
    using HostilePropertyLists::binaryList;
    // ["Label"]; its offset table holds two offsets of 4 bytes, the second 8 bytes before the trailer.
    const QByteArray list = binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x55Label", 6)});
    const struct
    {
        const char *name;
        QByteArray list;
    } table[]{
        {"references 0 bytes wide", patched(list, 25, QByteArray(1, char(0)))},
        {"references 9 bytes wide", patched(list, 25, QByteArray(1, char(9)))},
        {"references 16 bytes wide", patched(list, 25, QByteArray(1, char(16)))},
        {"offsets 0 bytes wide", patched(list, 26, QByteArray(1, char(0)))},
        {"offsets 9 bytes wide", patched(list, 26, QByteArray(1, char(9)))},
        {"offsets 16 bytes wide", patched(list, 26, QByteArray(1, char(16)))},
        {"no objects", patched(list, 24, bigEndian(0, 8))},
        {"more objects than the table holds", patched(list, 24, bigEndian(3, 8))},
        {"the top object past the count", patched(list, 16, bigEndian(2, 8))},
        {"the offset table in the trailer", patched(list, 8, bigEndian(quint64(list.size() - 20), 8))},
        {"the offset table in the header", patched(list, 8, bigEndian(4, 8))},
        {"an offset at the offset table", patched(list, 36, bigEndian(16, 4))},
        {"an offset past the list", patched(list, 36, bigEndian(4000, 4))},
        {"an offset in the header", patched(list, 36, bigEndian(3, 4))},
        {"a reference at the object count",
         binaryList({QByteArray("\xA1\x02", 2), QByteArray("\x55Label", 6)})},
        {"a reference cycle", binaryList({QByteArray("\xA1\x00", 2)})},
        {"a count as a 16-byte integer",
         binaryList({QByteArray("\xAF\x14", 2) + bigEndian(1, 16) + '\x01', QByteArray("\x55Label", 6)})},
        {"a count longer than the objects",
         binaryList({QByteArray("\xAF\x10\x64\x01", 4), QByteArray("\x55Label", 6)})},
        {"a string running into the offset table",
         binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x5F\x10\x64Label", 8)})},
        {"a type the parser does not know", binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x71x", 2)})},
        {"a list shorter than its trailer", QByteArray("bplist00") + QByteArray(20, '\0')},
    };
    ASSERT_EQ(PropertyListGuard::inspect(list), Verdict::acceptable);
    for (const auto &row : table) {
        EXPECT_EQ(PropertyListGuard::inspect(row.list), Verdict::unreadable) << row.name;
        EXPECT_FALSE(parserSaw(row.list)) << row.name;
    }
}

// Each hostile list is refused by the guard before the parser sees it, promptly, and the process
// goes on.
TEST(PropertyListGuard, HostileListsAreRefusedBeforeTheParserSeesThem)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        QElapsedTimer timer;
        timer.start();
        std::optional<QVariant> read;
        EXPECT_FALSE(parserSaw(row.bytes, &read)) << row.name;
        EXPECT_FALSE(read.has_value()) << row.name;
        EXPECT_LT(timer.elapsed(), 1000) << row.name;
    }
}

// Values 64 levels deep are read in both forms; 65 levels are refused before the parser sees them.
TEST(PropertyListGuard, SixtyFourLevelsAreReadAndSixtyFiveRefused)
{
    const struct
    {
        const char *name;
        QByteArray list;
        bool read;
    } table[]{
        {"text, 64 levels", nestingTextList(64), true},
        {"text, 65 levels", nestingTextList(65), false},
        {"binary, 64 levels", nestingBinaryList(64), true},
        {"binary, 65 levels", nestingBinaryList(65), false},
    };
    for (const auto &row : table) {
        std::optional<QVariant> read;
        EXPECT_EQ(parserSaw(row.list, &read), row.read) << row.name;
        EXPECT_EQ(read.has_value(), row.read) << row.name;
        if (read) {
            int depth = 0;
            for (QVariant value = *read; value.typeId() == QMetaType::QVariantList; ++depth)
                value = value.toList().value(0);
            EXPECT_EQ(depth, 64) << row.name;
        }
    }
}

// Shared objects are counted at every use, as the parser copies them; the count and the depth are
// bounded, and what stays within both is read whole.
TEST(PropertyListGuard, SharedObjectsCountAtEveryUseAndListsWithinTheBoundsAreRead)
{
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
        {"text values within 2", nestingTextList(2), {64, 2}, Verdict::acceptable},
        {"text values over 1", nestingTextList(2), {64, 1}, Verdict::tooManyNodes},
    };
    for (const auto &row : table)
        EXPECT_EQ(PropertyListGuard::inspect(row.list, row.limits), row.verdict) << row.name;

    const std::optional<QVariant> expanded = readPropertyList(HostilePropertyLists::sharedReferenceBomb(10));
    ASSERT_TRUE(expanded.has_value());
    EXPECT_EQ(expanded->toList().size(), 2);
    // {"Label": ["Notes", "Notes"], "é中": "Notes"}: the string shared by both slots and by the
    // second value; a key in UTF-16.
    const QByteArray shared = HostilePropertyLists::binaryList(
        {QByteArray("\xD2\x01\x02\x03\x04", 5), QByteArray("\x55Label", 6),
         QByteArray("\x62\x00\xE9\x4E\x2D", 5), QByteArray("\xA2\x04\x04", 3), QByteArray("\x55Notes", 6)});
    const std::optional<QVariant> read = readPropertyList(shared);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->toMap(),
              (QVariantMap{{u"Label"_qs, QVariantList{u"Notes"_qs, u"Notes"_qs}}, {u"é中"_qs, u"Notes"_qs}}));
}
