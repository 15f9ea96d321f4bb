#include "PropertyListReader.h"

#include "HeapInUse.h"
#include "HostilePropertyLists.h"
#include "LaunchPropertyListReader.h"
#include "PlistlibLists.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <limits>

using HostilePropertyLists::bigEndian;
using HostilePropertyLists::binaryList;
using HostilePropertyLists::textList;

namespace {

// What reading a list should come to: its value, or why it is refused.
using Reading = std::expected<QVariant, PropertyListRefusal>;

Reading refused(PropertyListRefusal why)
{
    return std::unexpected(why);
}

std::string describe(const Reading &reading)
{
    if (!reading)
        return "refused (" + std::to_string(int(reading.error())) + ")";
    QString text;
    QDebug(&text) << *reading;
    return text.toStdString();
}

// `levels` arrays nested inside the plist element: values `levels` deep.
QByteArray nestingTextList(int levels, bool closed = true)
{
    QByteArray body = QByteArray("<array>").repeated(levels);
    if (closed)
        body += QByteArray("</array>").repeated(levels);
    return textList(body);
}

// The list with `bytes` written over it, `fromEnd` bytes before its end (the trailer is the last 32:
// offset width at 26, reference width at 25, object count at 24, top object at 16, offset table at 8).
QByteArray patched(QByteArray list, qsizetype fromEnd, const QByteArray &bytes)
{
    list.replace(list.size() - fromEnd, bytes.size(), bytes);
    return list;
}

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

QVariantList nestedArrays(int levels)
{
    QVariantList value;
    for (int level = 1; level < levels; ++level)
        value = QVariantList{value};
    return value;
}

} // namespace

// The XML form: the plist elements and what ordinary lists carry around them are read; other markup,
// text between elements and anything after the top value are not. Small limits show each bound.
TEST(PropertyListReader, TextListsReadOnlyWhatThePlistFormatHas)
{
    const PropertyListLimits limits{8, 1000, 100000};
    const QByteArray nine = QByteArray("<array>").repeated(9);
    const QByteArray many = QByteArray("<array>").repeated(400);
    const QVariant empty = QVariantList{};
    const auto attributes = [](int count) -> QByteArray {
        QByteArray tag("<plist");
        for (int attribute = 0; attribute < count; ++attribute)
            tag += " a" + QByteArray::number(attribute) + "='x'";
        return tag + "><array/></plist>";
    };
    const struct
    {
        const char *name;
        QByteArray list;
        Reading reading;
    } table[]{
        {"at the depth limit", nestingTextList(8), nestedArrays(8)},
        {"one past the depth limit", nestingTextList(9), refused(PropertyListRefusal::tooDeep)},
        {"one past the depth limit, never closed", nestingTextList(9, false), refused(PropertyListRefusal::tooDeep)},
        {"a key one level below a dictionary at the limit",
         textList(QByteArray("<array>").repeated(7) + "<dict><key>k</key><true/></dict>" +
                  QByteArray("</array>").repeated(7)),
         refused(PropertyListRefusal::tooDeep)},
        {"siblings do not add up", textList("<array>" + QByteArray("<array></array>").repeated(400) + "</array>"),
         QVariantList(400, empty)},
        {"past the value limit", textList("<array>" + QByteArray("<true/>").repeated(1000) + "</array>"),
         refused(PropertyListRefusal::tooManyNodes)},
        {"keys count as values", textList("<dict>" + QByteArray("<key>k</key><true/>").repeated(500) + "</dict>"),
         refused(PropertyListRefusal::tooManyNodes)},
        {"past the byte limit, two bytes a character",
         textList("<string>" + QByteArray(50001, 'a') + "</string>"), refused(PropertyListRefusal::tooManyBytes)},
        {"a top value without a plist element", "<array><true/></array>", QVariantList{true}},
        {"a value after the top one", textList("<array/>" + QByteArray("<array>").repeated(8)),
         refused(PropertyListRefusal::unreadable)},
        {"a plist element holding nothing", textList(""), refused(PropertyListRefusal::unreadable)},
        {"line ends in text read as line feeds", textList("<string>a\r\nb\rc</string>"), u"a\nb\nc"_qs},
        {"markup inside a comment", textList("<array><!--" + many + "--></array>"), empty},
        {"markup inside character data", textList("<string><![CDATA[" + many + "]]></string>"),
         QString::fromLatin1(many)},
        {"anything after the top value", textList("<array></array>" + many), refused(PropertyListRefusal::unreadable)},
        {"a double-quoted '/>' does not end a tag", "<plist a=\"/>\">" + nine, refused(PropertyListRefusal::tooDeep)},
        {"a '<' inside a single-quoted attribute", "<plist><array x='>" + nine + "'>",
         refused(PropertyListRefusal::unreadable)},
        {"an empty processing instruction", HostilePropertyLists::nestingAfterEmptyInstruction(9),
         refused(PropertyListRefusal::unreadable)},
        {"a processing instruction", "<?x y?><plist><array/></plist>", refused(PropertyListRefusal::unreadable)},
        {"a document type without an internal subset",
         "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://example.com/x.dtd\"><plist><array/></plist>",
         empty},
        {"a document type with an internal subset", "<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><array/></plist>",
         refused(PropertyListRefusal::unreadable)},
        {"an internal entity", "<!DOCTYPE plist [<!ENTITY a \"b\">]><plist><string>&a;</string></plist>",
         refused(PropertyListRefusal::unreadable)},
        {"an entity never declared", "<plist><string>&a;</string></plist>", refused(PropertyListRefusal::unreadable)},
        {"sixteen attributes in one tag", attributes(16), empty},
        {"seventeen attributes in one tag", attributes(17), refused(PropertyListRefusal::unreadable)},
        {"'=' in text and comments is not an attribute",
         textList("<!--" + QByteArray(40, '=') + "--><string>" + QByteArray("a=\"b\" ").repeated(40) + "</string>"),
         QString::fromLatin1(QByteArray("a=\"b\" ").repeated(40))},
        {"a '<' inside a tag", "<plist><array x=<array>></array></plist>", refused(PropertyListRefusal::unreadable)},
        {"a tag that never closes", "<plist><array", refused(PropertyListRefusal::unreadable)},
        {"a comment that never closes", "<plist><array><!--" + nine, refused(PropertyListRefusal::unreadable)},
        {"'--' inside a comment", "<plist><!-- a -- b --><array/></plist>", refused(PropertyListRefusal::unreadable)},
        {"a character data section that never closes", "<plist><string><![CDATA[" + nine,
         refused(PropertyListRefusal::unreadable)},
        {"a processing instruction without a target", "<? x" + nine + "?><plist><array/></plist>",
         refused(PropertyListRefusal::unreadable)},
        {"an element the format does not have", "<plist><arrays/></plist>", refused(PropertyListRefusal::unreadable)},
        {"a closing tag of another element", "<plist><array></dict></plist>", refused(PropertyListRefusal::unreadable)},
        {"markup inside a string", "<plist><array><string>a<array/>b</string></array></plist>",
         refused(PropertyListRefusal::unreadable)},
        {"text between elements", "<plist>text<array/></plist>", refused(PropertyListRefusal::unreadable)},
        {"a nested plist element", "<plist><array><plist/></array></plist>", refused(PropertyListRefusal::unreadable)},
        {"a key without its value", textList("<dict><key>a</key></dict>"), refused(PropertyListRefusal::unreadable)},
        {"a value without its key", textList("<dict><true/></dict>"), refused(PropertyListRefusal::unreadable)},
        {"a key in an array", textList("<array><key>a</key></array>"), refused(PropertyListRefusal::unreadable)},
        {"text in a boolean", textList("<true>yes</true>"), refused(PropertyListRefusal::unreadable)},
        {"an encoding other than UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><true/></plist>",
         refused(PropertyListRefusal::unreadable)},
        {"a NUL byte", textList(QByteArray("<string>a\0b</string>", 20)), refused(PropertyListRefusal::nulInText)},
        {"a NUL character reference", textList("<string>a&#0;b</string>"), refused(PropertyListRefusal::unreadable)},
        // Read as XML, which holds no NUL byte.
        {"a binary list of another version", "bplist01" + HostilePropertyLists::binaryNesting(2).mid(8),
         refused(PropertyListRefusal::nulInText)},
    };
    for (const auto &row : table)
        EXPECT_EQ(readPropertyListWithin(row.list, limits), row.reading)
            << row.name << ": " << describe(readPropertyListWithin(row.list, limits));
}

// A list as other applications write it, with a declaration, a document type, comments, character
// data and entities, holding every type of value, is read whole; integers below zero and past 2^63,
// and dates far from 2001, keep their values.
TEST(PropertyListReader, AnOrdinaryTextListIsReadWhole)
{
    const QByteArray list =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://example.com/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "\t<key>CFBundleIdentifier</key>\n\t<string>com.example.notes</string>\n"
        "\t<!-- a comment with <tags> in it -->\n"
        "\t<key>Note</key>\n\t<string><![CDATA[a <b> c]]> &amp; &#x4E2D;&lt;&gt;&quot;&apos;</string>\n"
        "\t<key>键 é</key>\n\t<string></string>\n"
        "\t<key>Empty</key>\n\t<array/>\n"
        "\t<key>Counts</key>\n\t<array><integer>3</integer><integer> -1 </integer>"
        "<integer>-9223372036854775808</integer><integer>18446744073709551615</integer>"
        "<integer>0x1F</integer></array>\n"
        "\t<key>Reals</key>\n\t<array><real>2.5</real><real>-1e-3</real><real>-infinity</real></array>\n"
        "\t<key>Dates</key>\n\t<array><date>1900-01-01T00:00:00Z</date><date>2100-01-01T00:00:00Z</date>"
        "<date>2001-01-01T00:00:00Z</date></array>\n"
        "\t<key>Data</key>\n\t<data>\n\tAAEC\n\t/w==\n\t</data>\n"
        "\t<key>Flags</key>\n\t<dict><key>on</key><true/><key>off</key><false/></dict>\n"
        "</dict>\n</plist>\n";
    const std::optional<QVariant> read = readPropertyList(list);
    ASSERT_TRUE(read.has_value());
    const QVariantMap expected{
        {u"CFBundleIdentifier"_qs, u"com.example.notes"_qs},
        {u"Note"_qs, u"a <b> c & 中<>\"'"_qs},
        {u"键 é"_qs, QString()},
        {u"Empty"_qs, QVariantList{}},
        {u"Counts"_qs, QVariantList{3LL, -1LL, std::numeric_limits<qlonglong>::min(),
                                     std::numeric_limits<qulonglong>::max(), 31LL}},
        {u"Reals"_qs, QVariantList{2.5, -0.001, -std::numeric_limits<double>::infinity()}},
        {u"Dates"_qs, QVariantList{utc("1900-01-01T00:00:00Z"), utc("2100-01-01T00:00:00Z"),
                                    QDateTime::fromMSecsSinceEpoch(978307200000LL, Qt::UTC)}},
        {u"Data"_qs, QByteArray("\x00\x01\x02\xFF", 4)},
        {u"Flags"_qs, QVariantMap{{u"on"_qs, true}, {u"off"_qs, false}}},
    };
    EXPECT_EQ(read->toMap(), expected) << describe(*read);
    const QVariantList dates = read->toMap().value(u"Dates"_qs).toList();
    ASSERT_EQ(dates.size(), 3);
    EXPECT_EQ(dates[0].toDateTime().toMSecsSinceEpoch(), -2208988800000LL);
    EXPECT_EQ(dates[1].toDateTime().toMSecsSinceEpoch(), 4102444800000LL);
    EXPECT_EQ(read->toMap().value(u"Counts"_qs).toList().value(1).typeId(), QMetaType::LongLong);
}

// Leaf values that cannot be read make the whole list unreadable.
TEST(PropertyListReader, LeafTextsOutOfTheirRangeAreUnreadable)
{
    const char *const texts[]{
        "<integer>18446744073709551616</integer>", "<integer>-9223372036854775809</integer>",
        "<integer></integer>",                    "<integer>12a</integer>",
        "<integer>0x</integer>",                  "<real>two</real>",
        "<date>yesterday</date>",                 "<date>2001-13-01T00:00:00Z</date>",
        "<data>A$==</data>",                      "<data>中</data>",
    };
    for (const char *text : texts)
        EXPECT_EQ(readPropertyListWithin(textList(text), {}), refused(PropertyListRefusal::unreadable)) << text;
}

// The binary form: every type this reader reads, each integer width, and text in both encodings.
TEST(PropertyListReader, ABinaryListOfEveryTypeIsReadWhole)
{
    // Object 0 is a dictionary of eleven keys (objects 1 to 11) and their values (12 to 22).
    const QList<QByteArray> keys{"\x51" "a", "\x51" "b", "\x51" "c", "\x51" "d", "\x51" "e", "\x51" "f",
                                 "\x51" "g", "\x51" "h", "\x51" "i", "\x51" "j", QByteArray("\x61\x00\xE9", 3)};
    QList<QByteArray> objects{QByteArray(1, char(0xDB))};
    for (int index = 1; index <= 22; ++index)
        objects[0] += char(index);
    objects += keys;
    const double seconds = -3187296000.0; // 1900-01-01, counted from 2001-01-01
    objects += {
        QByteArray("\x09", 1),                                        // true
        QByteArray("\x10\xFF", 2),                                    // 255
        QByteArray("\x12\xFF\xFF\xFF\xFF", 5),                        // 4294967295
        QByteArray("\x13", 1) + bigEndian(quint64(-2), 8),            // -2
        QByteArray("\x14", 1) + bigEndian(0, 8) + bigEndian(~0ULL, 8), // 2^64 - 1
        QByteArray("\x22\x40\x20\x00\x00", 5),                        // 2.5 as a float
        QByteArray("\x33", 1) + bigEndian(std::bit_cast<quint64>(seconds), 8),
        QByteArray("\x43\x00\x01\xFF", 4),                            // data
        QByteArray("\x62\x00\xE9\x4E\x2D", 5),                        // "é中"
        QByteArray("\xC2\x0C\x0C", 3),                                // a set: [true, true]
        QByteArray("\x80\x07", 2),                                    // a UID
    };
    const std::optional<QVariant> read = readPropertyList(binaryList(objects));
    ASSERT_TRUE(read.has_value());
    const QVariantMap expected{
        {u"a"_qs, true},
        {u"b"_qs, 255LL},
        {u"c"_qs, 4294967295LL},
        {u"d"_qs, -2LL},
        {u"e"_qs, std::numeric_limits<qulonglong>::max()},
        {u"f"_qs, 2.5},
        {u"g"_qs, utc("1900-01-01T00:00:00Z")},
        {u"h"_qs, QByteArray("\x00\x01\xFF", 3)},
        {u"i"_qs, u"é中"_qs},
        {u"j"_qs, QVariantList{true, true}},
        {u"é"_qs, QVariant()},
    };
    EXPECT_EQ(read->toMap().keys(), expected.keys());
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry)
        EXPECT_EQ(read->toMap().value(entry.key()), entry.value()) << entry.key().toStdString();
    EXPECT_EQ(read->toMap().value(u"g"_qs).toDateTime().toMSecsSinceEpoch(), -2208988800000LL);
}

// A binary layout out of range is unreadable.
TEST(PropertyListReader, BinaryLayoutsOutOfRangeAreUnreadable)
{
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
        {"a reference at the object count", binaryList({QByteArray("\xA1\x02", 2), QByteArray("\x55Label", 6)})},
        {"a reference cycle", binaryList({QByteArray("\xA1\x00", 2)})},
        {"a count as a 16-byte integer",
         binaryList({QByteArray("\xAF\x14", 2) + bigEndian(1, 16) + '\x01', QByteArray("\x55Label", 6)})},
        {"a count longer than the objects", binaryList({QByteArray("\xAF\x10\x64\x01", 4), QByteArray("\x55Label", 6)})},
        {"a string running into the offset table",
         binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x5F\x10\x64Label", 8)})},
        {"a type this format does not read", binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x71x", 2)})},
        {"a null", binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x00", 1)})},
        {"a key that is not a string",
         binaryList({QByteArray("\xD1\x01\x01", 3), QByteArray("\x10\x01", 2)})},
        {"an integer past 64 bits",
         binaryList({QByteArray("\x14", 1) + bigEndian(1, 8) + bigEndian(0, 8)})},
        {"a date past any calendar", binaryList({QByteArray("\x33", 1) + bigEndian(0x7FF0000000000000ULL, 8)})},
        {"a list shorter than its trailer", QByteArray("bplist00") + QByteArray(20, '\0')},
    };
    ASSERT_EQ(readPropertyListWithin(list, {}), QVariant(QVariantList{u"Label"_qs}));
    for (const auto &row : table)
        EXPECT_EQ(readPropertyListWithin(row.list, {}), refused(PropertyListRefusal::unreadable)) << row.name;
}

// A binary date is a count of seconds from 2001 in a double; one written from a time with
// milliseconds reads back to the same millisecond, before 2001 and after it.
TEST(PropertyListReader, ABinaryDateReadsBackToItsMillisecond)
{
    constexpr qint64 referenceMilliseconds = 978307200000LL;
    const char *const seconds[]{"2026-12-31T23:59:59Z", "2001-01-01T00:00:00Z", "1999-12-31T23:59:59Z",
                                "1900-01-01T00:00:00Z", "2100-06-30T12:00:00Z"};
    for (const char *second : seconds) {
        int differing = 0;
        QString first;
        for (int millisecond = 0; millisecond < 1000; ++millisecond) {
            const qint64 written = utc(second).toMSecsSinceEpoch() + millisecond;
            const double value = double(written - referenceMilliseconds) / 1000.0;
            const QByteArray list = binaryList({QByteArray("\x33", 1) + bigEndian(std::bit_cast<quint64>(value), 8)});
            const std::optional<QVariant> date = readPropertyList(list);
            ASSERT_TRUE(date.has_value()) << second;
            const qint64 read = date->toDateTime().toMSecsSinceEpoch();
            if (read != written && differing++ == 0)
                first = QDateTime::fromMSecsSinceEpoch(written, Qt::UTC).toString(Qt::ISODateWithMs) + u" read as " +
                        QDateTime::fromMSecsSinceEpoch(read, Qt::UTC).toString(Qt::ISODateWithMs);
        }
        EXPECT_EQ(differing, 0) << second << ", first: " << first.toStdString();
    }
}

// Values 64 levels deep are read in both forms; 65 levels are refused.
TEST(PropertyListReader, SixtyFourLevelsAreReadAndSixtyFiveRefused)
{
    const struct
    {
        const char *name;
        QByteArray list;
        Reading reading;
    } table[]{
        {"text, 64 levels", nestingTextList(64), nestedArrays(64)},
        {"text, 65 levels", nestingTextList(65), refused(PropertyListRefusal::tooDeep)},
        {"binary, 64 levels", HostilePropertyLists::binaryNesting(64), nestedArrays(64)},
        {"binary, 65 levels", HostilePropertyLists::binaryNesting(65), refused(PropertyListRefusal::tooDeep)},
    };
    for (const auto &row : table)
        EXPECT_EQ(readPropertyListWithin(row.list, {}), row.reading) << row.name;
}

// A binary object counts at every reference to it, its values and its bytes alike; its text or data
// is decoded once and shared by every reference.
TEST(PropertyListReader, SharedObjectsCountAtEveryUseAndAreDecodedOnce)
{
    // Five levels: 1 + 2 + 4 + 8 + 16 = 31 arrays.
    const QByteArray bomb = HostilePropertyLists::sharedReferenceBomb(5);
    // Ten references to one object of 100 bytes: 11 values, 1,000 bytes.
    const QByteArray tenReferences = HostilePropertyLists::sharedObjectReferences(10, 100);
    const struct
    {
        const char *name;
        QByteArray list;
        PropertyListLimits limits;
        bool read;
        PropertyListRefusal refusal;
    } table[]{
        {"31 values within 31", bomb, {64, 31, 1000}, true, {}},
        {"31 values over 30", bomb, {64, 30, 1000}, false, PropertyListRefusal::tooManyNodes},
        {"5 levels over 4", bomb, {4, 1000, 1000}, false, PropertyListRefusal::tooDeep},
        {"1,000 bytes within 1,000", tenReferences, {64, 11, 1000}, true, {}},
        {"1,000 bytes over 999", tenReferences, {64, 11, 999}, false, PropertyListRefusal::tooManyBytes},
        {"11 values over 10", tenReferences, {64, 10, 1000}, false, PropertyListRefusal::tooManyNodes},
    };
    for (const auto &row : table) {
        const Reading reading = readPropertyListWithin(row.list, row.limits);
        EXPECT_EQ(reading.has_value(), row.read) << row.name;
        if (!row.read && !reading) {
            EXPECT_EQ(reading.error(), row.refusal) << row.name;
        }
    }

    // Ten levels: 1,023 arrays read from ten objects, each level's two slots holding one list.
    const QVariantList expanded = readPropertyListWithin(HostilePropertyLists::sharedReferenceBomb(10), {})->toList();
    ASSERT_EQ(expanded.size(), 2);
    EXPECT_EQ(expanded[0].toList().constData(), expanded[1].toList().constData());
    EXPECT_EQ(expanded[0], expanded[1]);

    const QVariantList shared = readPropertyListWithin(tenReferences, {})->toList();
    ASSERT_EQ(shared.size(), 10);
    EXPECT_EQ(shared[0].toByteArray(), QByteArray(100, 'x'));
    EXPECT_EQ(shared[9].toByteArray().constData(), shared[0].toByteArray().constData());

    // {"Label": ["Notes", "Notes"], "é中": "Notes"}: the string shared by both slots and by the second
    // value; a key in UTF-16.
    const QByteArray keyed = binaryList({QByteArray("\xD2\x01\x02\x03\x04", 5), QByteArray("\x55Label", 6),
                                         QByteArray("\x62\x00\xE9\x4E\x2D", 5), QByteArray("\xA2\x04\x04", 3),
                                         QByteArray("\x55Notes", 6)});
    EXPECT_EQ(readPropertyList(keyed)->toMap(),
              (QVariantMap{{u"Label"_qs, QVariantList{u"Notes"_qs, u"Notes"_qs}}, {u"é中"_qs, u"Notes"_qs}}));
}

// References of a byte each to one small object: every value of them takes memory of its own (at
// least its slot in the array), so such an array takes many times the list's size in memory. Text and
// data are decoded once and shared by every reference; past the memory a list at the caller's size
// cap may take, the list is refused before its array is filled.
TEST(PropertyListReader, DenseReferencesShareTheirObjectAndStayWithinTheMemoryBound)
{
    const struct
    {
        const char *name;
        QByteArray object;
        QVariant value;
    } table[]{
        {"a small string", QByteArray("\x5A" "Background"), u"Background"_qs},
        {"a small data object", QByteArray("\x4A" "0123456789"), QByteArray("0123456789")},
        {"true", QByteArray(1, char(0x09)), true},
    };
    // A caller that reads no list larger than the one it is given.
    const auto capAt = [](const QByteArray &list) {
        PropertyListLimits limits;
        limits.listBytes = list.size();
        return limits;
    };
    for (const auto &row : table) {
        const QByteArray five = HostilePropertyLists::referencesToOneObject(5000, row.object);
        const Reading reading = readPropertyListWithin(five, capAt(five));
        ASSERT_TRUE(reading.has_value()) << row.name;
        const QVariantList read = reading->toList();
        ASSERT_EQ(read.size(), 5000) << row.name;
        EXPECT_EQ(read.count(row.value), 5000) << row.name;
        // 3.2 MB of slots in 100 KB: more than an XML list of 100 KB may take.
        const QByteArray many = HostilePropertyLists::referencesToOneObject(99999, row.object);
        EXPECT_EQ(readPropertyListWithin(many, capAt(many)), refused(PropertyListRefusal::tooMuchMemory)) << row.name;
        // With a tenth of the memory any list may take, 5,000 references are too many.
        PropertyListLimits smaller = capAt(five);
        smaller.memoryForAnyList /= 10;
        EXPECT_EQ(readPropertyListWithin(five, smaller), refused(PropertyListRefusal::tooMuchMemory)) << row.name;
    }
    const QVariantList strings =
        readPropertyListWithin(HostilePropertyLists::referencesToOneObject(5000, table[0].object), {})->toList();
    EXPECT_EQ(strings[0].toString().constData(), strings[4999].toString().constData());
    const QVariantList data =
        readPropertyListWithin(HostilePropertyLists::referencesToOneObject(5000, table[1].object), {})->toList();
    EXPECT_EQ(data[0].toByteArray().constData(), data[4999].toByteArray().constData());
}

// Lists of ordinary shapes as Python's plistlib writes them. In binary they take many times their
// own size in memory (a dictionary of 5,000 files in 343 KB, 40,000 booleans in 40 KB), yet no more
// than their XML form, which is read: both forms read to the same values, within the smallest size
// cap of a reader of lists.
TEST(PropertyListReader, ListsOfOrdinaryShapesReadInBinaryAsInXml)
{
    constexpr qint64 cap = LaunchPropertyListReader::byteLimit;
    const QList<PlistlibLists::List> lists = PlistlibLists::all();
    ASSERT_FALSE(lists.isEmpty());
    for (const PlistlibLists::List &list : lists) {
        const std::optional<QVariant> binary = readPropertyList(list.binary, cap);
        const std::optional<QVariant> xml = readPropertyList(list.xml, cap);
        EXPECT_TRUE(xml.has_value()) << list.name.toStdString();
        EXPECT_TRUE(binary.has_value()) << list.name.toStdString() << ", " << list.binary.size() << " bytes";
        if (binary && xml) {
            EXPECT_EQ(*binary, *xml) << list.name.toStdString();
        }
    }
    const QVariantMap files = readPropertyList(PlistlibLists::named(u"launch-agent-of-5000-files"_qs).binary, cap)
                                  ->toMap()
                                  .value(u"Files"_qs)
                                  .toMap();
    ASSERT_EQ(files.size(), 5000);
    EXPECT_EQ(files.value(u"/Library/Sync/cache/00027.dat"_qs).toMap(),
              (QVariantMap{{u"mode"_qs, 420LL}, {u"uid"_qs, 501LL}, {u"gid"_qs, 20LL}, {u"size"_qs, 999LL}}));
    const QVariantMap receipt = readPropertyList(PlistlibLists::named(u"receipt"_qs).binary, cap)->toMap();
    EXPECT_EQ(receipt.value(u"InstallDate"_qs).toDateTime(), utc("2026-03-14T09:26:53Z"));
    EXPECT_EQ(receipt.value(u"PackageSHA256"_qs).toByteArray().size(), 32);
    EXPECT_EQ(readPropertyList(PlistlibLists::named(u"40000-booleans"_qs).binary, cap)->toList().count(QVariant(false)),
              13334);
}

// What a read leaves allocated, its values, is never more than the memory it was allowed: allowed
// one byte less than they take, the read is refused. A value referenced many times takes its slot at
// every reference and its own memory once: a date far from 2001, which holds its time apart from its
// slot, as much as text and data. Lists of ordinary shapes take no more than they are counted to.
TEST(PropertyListReader, AReadNeverTakesMoreMemoryThanItWasAllowed)
{
    const double farSeconds = 9e13;
    struct Row
    {
        std::string name;
        QByteArray list;
    };
    QList<Row> table{
        {"32,000 references to a small string",
         HostilePropertyLists::referencesToOneObject(32000, "\x5A" "Background")},
        {"32,000 references to small data", HostilePropertyLists::referencesToOneObject(32000, "\x4A" "0123456789")},
        {"32,000 references to true", HostilePropertyLists::referencesToOneObject(32000, QByteArray(1, char(0x09)))},
        {"32,000 references to an integer",
         HostilePropertyLists::referencesToOneObject(32000, QByteArray("\x13", 1) + bigEndian(1ULL << 40, 8))},
        {"32,000 references to a date far from 2001",
         HostilePropertyLists::referencesToOneObject(
             32000, QByteArray("\x33", 1) + bigEndian(std::bit_cast<quint64>(farSeconds), 8))},
    };
    for (const PlistlibLists::List &list : PlistlibLists::all())
        table.append({list.name.toStdString(), list.binary});
    for (const Row &row : table) {
        const std::size_t before = heapInUse();
        const Reading reading = readPropertyListWithin(row.list, {});
        const std::size_t taken = heapInUse() - before;
        ASSERT_TRUE(reading.has_value()) << row.name;
        PropertyListLimits allowance;
        allowance.listBytes = 0;
        allowance.memoryForAnyList = std::int64_t(taken) - 1;
        EXPECT_EQ(readPropertyListWithin(row.list, allowance), refused(PropertyListRefusal::tooMuchMemory))
            << row.name << ": " << taken << " bytes taken";
    }
}

// Every hostile list is refused, promptly, and the process goes on; lists that are costly only to a
// reader whose steps are not linear are read whole.
TEST(PropertyListReader, HostileListsAreRefusedAndCostlyOnesRead)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        const std::uint64_t before = propertyListsParsed();
        EXPECT_FALSE(readPropertyList(row.bytes).has_value()) << row.name;
        EXPECT_EQ(propertyListsParsed(), before) << row.name;
    }
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::boundedTable())
        EXPECT_TRUE(readPropertyList(row.bytes).has_value()) << row.name;
    const QVariantMap keys = readPropertyList(HostilePropertyLists::collidingKeys(1000))->toMap();
    EXPECT_EQ(keys.size(), 1000);
    // Half a megabyte, given to the XML reader piece by piece: entities across the pieces' ends.
    EXPECT_EQ(readPropertyList(HostilePropertyLists::escapedAmpersands(100000))->toString(), QString(100000, u'&'));
}

// The fuzzing harness's seed corpus, read as any list would be: the lists named "valid-…" are read,
// every other one is refused, and none ends the process.
TEST(PropertyListReader, TheSeedCorpusIsReadOrRefused)
{
    const QDir corpus(QStringLiteral(MIRELUNE_PROPERTY_LIST_CORPUS));
    const QStringList names = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 10);
    for (const QString &name : names) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(readPropertyList(file.readAll()).has_value(), name.startsWith(u"valid-")) << name.toStdString();
    }
}
