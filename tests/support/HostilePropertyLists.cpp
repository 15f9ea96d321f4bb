#include "HostilePropertyLists.h"

namespace HostilePropertyLists {

namespace {

// An ASCII string object (0x5N) and a UTF-16 one (0x6N), shorter than 15 characters.
QByteArray hostileAscii(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

QByteArray hostileUtf16(const QByteArray &units)
{
    return char(0x60 | (units.size() / 2)) + units;
}

// {key: "x"} behind references of `width` bytes.
QByteArray dictionaryWithKey(const QByteArray &key, int width)
{
    return binaryList(
        {char(0xD1) + bigEndian(1, width) + bigEndian(2, width), hostileAscii(key), hostileAscii("x")},
        width);
}

// The first half of the attack that once hid nesting: a reader that lets single quotes quote '>'
// and '<' sees one tag where the parser sees `levels` + 1 nested arrays.
QByteArray nestingBehindSingleQuotes(int levels)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array x='>" +
           QByteArray("<array>").repeated(levels) + "'>";
}

} // namespace

QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes;
    for (int k = width - 1; k >= 0; --k)
        bytes.append(k < 8 ? char((value >> (8 * k)) & 0xFF) : '\0');
    return bytes;
}

QByteArray textList(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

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
    const QByteArray pair =
        countAsSixteenBytes ? QByteArray("\xAF\x14", 2) + bigEndian(2, 16) : QByteArray(1, char(0xA2));
    for (int level = 0; level + 1 < levels; ++level)
        objects.append(pair + bigEndian(quint64(level + 1), referenceWidth).repeated(2));
    objects.append(QByteArray(1, char(0xA0)));
    return binaryList(objects, referenceWidth);
}

QList<Row> table()
{
    const QByteArray withNul("a\0b", 3);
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
        {"binary nested 100 deep",
         [] {
             QList<QByteArray> objects;
             for (int level = 0; level < 99; ++level)
                 objects.append(QByteArray(1, char(0xA1)) + char(level + 1));
             objects.append(QByteArray(1, char(0xA0)));
             return binaryList(objects);
         }()},
        {"text nested 100 deep",
         textList(QByteArray("<array>").repeated(100) + QByteArray("</array>").repeated(100))},
        {"text nested 200,000 deep", textList(QByteArray("<array>").repeated(200000))},
        {"text nested 175,000 deep behind a single quote", nestingBehindSingleQuotes(175000)},
        {"text nested 250,000 deep behind a single quote", nestingBehindSingleQuotes(250000)},
        {"a tag that never closes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist "
                                    "version=\"1.0\"><dict><key>Label</key><string x=\"" +
                                        QByteArray("<array>").repeated(1000)},
    };
}

} // namespace HostilePropertyLists
