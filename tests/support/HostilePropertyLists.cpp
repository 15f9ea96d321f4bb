/*
 * Builds property lists as raw bytes, in XML and in binary form, for tests of a list reader. The
 * XML builders mostly wrap a body with textList, and the binary ones hand encoded objects to
 * binaryList, which adds the header, offset table and trailer. Neither checks what it is given,
 * which is what lets malformed lists through. table() and boundedTable() combine these builders
 * into named rows, the first to be refused and the second to be read whole.
 */
#include "HostilePropertyLists.h"

#include <algorithm>

namespace HostilePropertyLists {

namespace {

// An ASCII string object (0x5N) and a UTF-16 one (0x6N), shorter than 15 characters.
QByteArray hostileAscii(const QByteArray &text)
{
    // The low half of the marker is the length: "Label" gives 0x55. At 15 it would be 0x5F, which
    // announces a separate count instead.
    return char(0x50 | text.size()) + text;
}

QByteArray hostileUtf16(const QByteArray &units)
{
    // The count is in 16-bit units, not bytes: 6 bytes give 0x63.
    return char(0x60 | (units.size() / 2)) + units;
}

// {key: "x"} behind references of `width` bytes.
QByteArray dictionaryWithKey(const QByteArray &key, int width)
{
    // 0xD1 is a dictionary of one pair, followed by the key's reference (object 1) and the value's
    // (object 2). At width 16 this object takes 33 bytes.
    return binaryList(
        {char(0xD1) + bigEndian(1, width) + bigEndian(2, width), hostileAscii(key), hostileAscii("x")},
        width);
}

// The first half of the attack that once hid nesting: a reader that lets single quotes quote '>'
// and '<' sees one tag where another reader sees `levels` + 1 nested arrays.
QByteArray nestingBehindSingleQuotes(int levels)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array x='>" +
           QByteArray("<array>").repeated(levels) + "'>";
}

// An XML list of exactly `size` bytes: `open`, filler, `close`.
QByteArray filledList(const QByteArray &open, const QByteArray &close, qsizetype size)
{
    const QByteArray empty = textList(open + close);
    // Finds where the filler goes. `close` must not occur earlier in the list: a bare "?>" would
    // match the XML declaration, but "?><true/>" does not. If `size` is below that of the unfilled
    // list, nothing is added and the result is longer than asked.
    const qsizetype head = empty.indexOf(close);
    return empty.first(head) + QByteArray(std::max<qsizetype>(0, size - empty.size()), 'c') + empty.sliced(head);
}

// A marker of `type` with a count past 14: the marker, then the count as a 4-byte integer.
QByteArray longMarker(int type, quint64 count)
{
    // A low half of 0x0F says that an integer object with the count follows, and 0x12 marks one of
    // 2^2 = 4 bytes. An array of 20,000 starts AF 12 00 00 4E 20.
    return QByteArray(1, char((type << 4) | 0x0F)) + char(0x12) + bigEndian(count, 4);
}

} // namespace

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes;
    // Bytes past the eighth are written as zero, since shifting a 64-bit value by 64 or more is
    // undefined. A width too small drops the high bytes: 300 in one byte gives 0x2C.
    for (int k = width - 1; k >= 0; --k)
        bytes.append(k < 8 ? char((value >> (8 * k)) & 0xFF) : '\0');
    return bytes;
}

QByteArray textList(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// Objects of 2 and 6 bytes land at offsets 8 and 10, after the 8-byte header, and the table starts
// at 16. `referenceWidth` is only recorded in the trailer, so it must match the width used inside
// the objects.
QByteArray binaryList(const QList<QByteArray> &objects, int referenceWidth, int offsetWidth)
{
    QByteArray bytes("bplist00");
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint64(bytes.size()));
        bytes += object;
    }
    const quint64 table = quint64(bytes.size());
    for (const quint64 offset : offsets)
        bytes += bigEndian(offset, offsetWidth);
    // The trailer is 32 bytes: six zeros, the two widths, then the object count, the top object's
    // index (0) and the table's offset in eight bytes each.
    QByteArray trailer(6, '\0');
    trailer += char(offsetWidth);
    trailer += char(referenceWidth);
    trailer += bigEndian(quint64(objects.size()), 8);
    trailer += bigEndian(0, 8);
    trailer += bigEndian(table, 8);
    return bytes + trailer;
}

QByteArray sharedReferenceBomb(int levels, int referenceWidth, bool countAsSixteenBytes)
{
    QList<QByteArray> objects;
    // 0xA2 is an array of two. The long form is 0xAF, then 0x14 for an integer of 2^4 = 16 bytes
    // holding 2.
    const QByteArray pair =
        countAsSixteenBytes ? QByteArray("\xAF\x14", 2) + bigEndian(2, 16) : QByteArray(1, char(0xA2));
    // Object `level` refers twice to object `level` + 1. Three levels give A2 01 01, A2 02 02 and
    // A0: three objects that expand to 1 + 2 + 4 = 7 arrays.
    for (int level = 0; level + 1 < levels; ++level)
        objects.append(pair + bigEndian(quint64(level + 1), referenceWidth).repeated(2));
    objects.append(QByteArray(1, char(0xA0)));
    return binaryList(objects, referenceWidth);
}

QByteArray binaryNesting(int levels)
{
    QList<QByteArray> objects;
    // Each array holds one reference, to the next object: three levels give A1 01, A1 02 and A0.
    // References are a single byte, so `levels` can be at most 256.
    for (int level = 0; level + 1 < levels; ++level)
        objects.append(QByteArray(1, char(0xA1)) + char(level + 1));
    objects.append(QByteArray(1, char(0xA0)));
    return binaryList(objects);
}

QByteArray textNesting(int levels)
{
    return textList(QByteArray("<array>").repeated(levels) + QByteArray("</array>").repeated(levels));
}

QByteArray nestingAfterEmptyInstruction(int levels)
{
    return "<?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels) + "?>";
}

QByteArray escapedAmpersands(int count)
{
    return textList("<string>" + QByteArray("&amp;").repeated(count) + "</string>");
}

QByteArray collidingKeys(int count)
{
    // "aa" and "b@" add the same to the hash (97 * 33 + 97 = 98 * 33 + 64), so keys made of sixteen
    // such pairs all hash alike.
    QByteArray body("<dict>");
    for (int key = 0; key < count; ++key) {
        body += "<key>";
        // Bit `pair` of the key number picks the pair, so key 5 (binary 101) has "b@" in its first
        // and third places. Sixteen bits keep up to 65,536 keys distinct.
        for (int pair = 0; pair < 16; ++pair)
            body += (key >> pair) & 1 ? "b@" : "aa";
        body += "</key><true/>";
    }
    return textList(body + "</dict>");
}

QByteArray sharedObjectReferences(int references, int objectBytes)
{
    // The object is stored once however often it is referenced: 20,000 references to 100,000 bytes
    // take about 120 KB here, but 2 GB if each is copied.
    return referencesToOneObject(references, longMarker(0x4, quint64(objectBytes)) + QByteArray(objectBytes, 'x'));
}

QByteArray referencesToOneObject(int references, const QByteArray &object)
{
    // Object 0 is the array and each of its reference bytes is 1, the index of the shared object.
    return binaryList({longMarker(0xA, quint64(references)) + QByteArray(references, char(1)), object});
}

QByteArray oneComment(qsizetype size)
{
    return filledList("<!--", "--><true/>", size);
}

QByteArray oneCharacterDataSection(qsizetype size)
{
    return filledList("<string><![CDATA[", "]]></string>", size);
}

QByteArray oneProcessingInstruction(qsizetype size)
{
    return filledList("<?notes ", "?><true/>", size);
}

QByteArray manyAttributes(int count)
{
    QByteArray tag("<plist version=\"1.0\"");
    // The names a0, a1 and so on differ, because XML forbids repeating an attribute in one tag.
    for (int attribute = 0; attribute < count; ++attribute)
        tag += " a" + QByteArray::number(attribute) + "=\"\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + tag + "><dict/></plist>\n";
}

QByteArray manyAttributeDeclarations(int count)
{
    QByteArray subset;
    // Each declaration gives a default value, so a reader that applies defaults adds `count`
    // attributes to the one dict element.
    for (int declaration = 0; declaration < count; ++declaration)
        subset += "<!ATTLIST dict a" + QByteArray::number(declaration) + " CDATA \"x\">";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist [" + subset +
           "]>\n<plist version=\"1.0\"><dict/></plist>\n";
}

QList<Row> table()
{
    // The length is given because a QByteArray made from a plain literal ends at the first NUL.
    // Binary objects that contain \x00 need the same.
    const QByteArray withNul("a\0b", 3);
    // The rows nested 65 deep sit one level past those boundedTable() expects to be read. In the
    // row with a bad offset, the table starts at 16, so byte 20 is the entry for "Label", and 40
    // points into the trailer. In the last row each entity is ten of the one before: 10, 100,
    // 1,000, then 10,000 characters for "&d;".
    return {
        {"NUL in a text string", textList("<dict><key>Label</key><string>" + withNul + "</string></dict>")},
        {"NUL in a text key", textList("<dict><key>" + withNul + "</key><string>x</string></dict>")},
        // {Label: "a\0b"}: a dictionary of one key and one value.
        {"NUL in a binary string",
         binaryList({QByteArray("\xD1\x01\x02", 3), hostileAscii("Label"), hostileAscii(withNul)})},
        {"NUL in a binary key", dictionaryWithKey(withNul, 1)},
        {"NUL in a binary UTF-16 key",
         binaryList(
             {QByteArray("\xD1\x01\x02", 3), hostileUtf16(QByteArray("\0a\0\0\0b", 6)), hostileAscii("x")})},
        {"NUL in a binary key behind 16-byte references", dictionaryWithKey(withNul, 16)},
        {"shared references 20 deep", sharedReferenceBomb(20)},
        {"shared references 30 deep", sharedReferenceBomb(30)},
        {"16-byte shared references 20 deep", sharedReferenceBomb(20, 16)},
        {"16-byte shared references 22 deep", sharedReferenceBomb(22, 16)},
        {"16-byte shared references 30 deep", sharedReferenceBomb(30, 16)},
        {"shared references 30 deep, counts as 16-byte integers", sharedReferenceBomb(30, 1, true)},
        {"binary nested 65 deep", binaryNesting(65)},
        {"binary nested 100 deep", binaryNesting(100)},
        {"text nested 65 deep", textNesting(65)},
        {"text nested 100 deep", textNesting(100)},
        {"text nested 200,000 deep", textList(QByteArray("<array>").repeated(200000))},
        {"text nested 175,000 deep behind a single quote", nestingBehindSingleQuotes(175000)},
        {"text nested 250,000 deep behind a single quote", nestingBehindSingleQuotes(250000)},
        {"a tag that never closes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
                                    "version=\"1.0\"><dict><key>Label</key><string x=\"" +
                                        QByteArray("<array>").repeated(1000)},
        {"text nested 175,000 deep after \"<?>\"", nestingAfterEmptyInstruction(175000)},
        {"20,000 references to one 100 KB object", sharedObjectReferences(20000, 100 * 1000)},
        {"99,000 references to one 1.8 MB object", sharedObjectReferences(99000, 1800 * 1000)},
        // ["Label"] with the offset of "Label" past the offset table, then with a reference past the
        // object count.
        {"an offset past the offset table",
         binaryList({QByteArray("\xA1\x01", 2), QByteArray("\x55Label", 6)}).replace(20, 4, bigEndian(40, 4))},
        {"a reference past the object count", binaryList({QByteArray("\xA1\x02", 2), QByteArray("\x55Label", 6)})},
        {"an array holding itself", binaryList({QByteArray("\xA1\x00", 2)})},
        {"two arrays holding each other",
         binaryList({QByteArray("\xA1\x01", 2), QByteArray("\xA2\x02\x00", 3), QByteArray("\x55Label", 6)})},
        {"100,000 attributes in one tag", manyAttributes(100000)},
        {"40,000 attribute declarations", manyAttributeDeclarations(40000)},
        {"an external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "<plist version=\"1.0\"><string>&x;</string></plist>\n"},
        {"entities that expand ten-thousandfold",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
         "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n<plist version=\"1.0\"><string>&d;</string></plist>\n"},
    };
}

QList<Row> boundedTable()
{
    // The markers 0x5A and 0x4A stand for a string and a data object of 10 bytes. They are
    // separate literals because a \x escape would take in the hex digits that follow, such as the
    // "Bac" of "Background".
    return {
        {"&amp; 100,000 times", escapedAmpersands(100000)},
        {"49,000 keys of one hash", collidingKeys(49000)},
        {"text nested 64 deep", textNesting(64)},
        {"binary nested 64 deep", binaryNesting(64)},
        {"5,000 references to one 1 KB object", sharedObjectReferences(5000, 1000)},
        // 3.2 MB of slots in 100 KB: what the same array in XML takes (700 KB), within every reader's
        // size cap.
        {"99,999 references to one small string", referencesToOneObject(99999, "\x5A" "Background")},
        {"99,999 references to one small data object", referencesToOneObject(99999, "\x4A" "0123456789")},
        {"99,999 references to one true", referencesToOneObject(99999, QByteArray(1, char(0x09)))},
    };
}

} // namespace HostilePropertyLists
