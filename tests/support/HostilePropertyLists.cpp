#include "HostilePropertyLists.h"

namespace HostilePropertyLists {

namespace {

QByteArray hostileBigEndian(quint64 value, int size)
{
    QByteArray bytes;
    for (int k = size - 1; k >= 0; --k)
        bytes.append(char((value >> (8 * k)) & 0xFF));
    return bytes;
}

QByteArray hostileText(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

// An ASCII string object (0x5N) and a UTF-16 one (0x6N), shorter than 15 characters.
QByteArray hostileAscii(const QByteArray &text)
{
    return char(0x50 | text.size()) + text;
}

QByteArray hostileUtf16(const QByteArray &units)
{
    return char(0x60 | (units.size() / 2)) + units;
}

} // namespace

QByteArray binaryList(const QList<QByteArray> &objects)
{
    QByteArray bytes("bplist00");
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint64(bytes.size()));
        bytes += object;
    }
    const quint64 table = quint64(bytes.size());
    for (const quint64 offset : offsets)
        bytes += hostileBigEndian(offset, 4);
    QByteArray trailer(6, '\0');
    trailer += char(4);
    trailer += char(1);
    trailer += hostileBigEndian(quint64(objects.size()), 8);
    trailer += hostileBigEndian(0, 8);
    trailer += hostileBigEndian(table, 8);
    return bytes + trailer;
}

QByteArray sharedReferenceBomb(int levels)
{
    QList<QByteArray> objects;
    for (int level = 0; level + 1 < levels; ++level)
        objects.append(QByteArray(1, char(0xA2)) + char(level + 1) + char(level + 1));
    objects.append(QByteArray(1, char(0xA0)));
    return binaryList(objects);
}

QList<Row> table()
{
    const QByteArray withNul("a\0b", 3);
    return {
        {"NUL in a text string",
         hostileText("<dict><key>Label</key><string>" + withNul + "</string></dict>")},
        {"NUL in a text key", hostileText("<dict><key>" + withNul + "</key><string>x</string></dict>")},
        // {Label: "a\0b"}: a dictionary of one key and one value.
        {"NUL in a binary string",
         binaryList({QByteArray("\xD1\x01\x02", 3), hostileAscii("Label"), hostileAscii(withNul)})},
        {"NUL in a binary key",
         binaryList({QByteArray("\xD1\x01\x02", 3), hostileAscii(withNul), hostileAscii("x")})},
        {"NUL in a binary UTF-16 key",
         binaryList(
             {QByteArray("\xD1\x01\x02", 3), hostileUtf16(QByteArray("\0a\0\0\0b", 6)), hostileAscii("x")})},
        {"shared references 20 deep", sharedReferenceBomb(20)},
        {"shared references 30 deep", sharedReferenceBomb(30)},
        {"binary nested 100 deep",
         [] {
             QList<QByteArray> objects;
             for (int level = 0; level < 99; ++level)
                 objects.append(QByteArray(1, char(0xA1)) + char(level + 1));
             objects.append(QByteArray(1, char(0xA0)));
             return binaryList(objects);
         }()},
        {"text nested 100 deep",
         hostileText(QByteArray("<array>").repeated(100) + QByteArray("</array>").repeated(100))},
        {"text nested 200,000 deep", hostileText(QByteArray("<array>").repeated(200000))},
    };
}

} // namespace HostilePropertyLists
