#include "BinaryPropertyListReader.h"

#include <QDateTime>
#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Refused = std::unexpected<PropertyListRefusal>;

constexpr std::uint64_t headerSize = 8;
constexpr std::uint64_t trailerSize = 32;
// Seconds from 1970-01-01 to 2001-01-01, where property-list dates count from.
constexpr double referenceDateSeconds = 978307200.0;

// What values take in memory, as counted against the caller's bound before they are built: an array
// a slot per value, a dictionary a node per pair (its links, its key, its value and the allocator's
// header), every container its list or map and its entry among the containers read, and every leaf
// object its entry among the objects decoded and, for text, data and dates, its own allocation: the
// bytes, the allocator's header and rounding, and the pages around a block large enough to be mapped
// on its own. A container or a leaf takes nothing more at a later
// reference than its slot or node in the container that holds it.
constexpr std::uint64_t arraySlotBytes = sizeof(QVariant);
constexpr std::uint64_t dictionaryNodeBytes = 4 * sizeof(void *) + sizeof(QString) + sizeof(QVariant) + 8;
constexpr std::uint64_t containerBytes = 192;
constexpr std::uint64_t decodedEntryBytes = 96;
constexpr std::uint64_t allocationBytes = 48;
constexpr std::uint64_t mappedAllocationBytes = 64 * 1024;
constexpr std::uint64_t pageBytes = 4096;

// The memory an allocation of `bytes` takes.
constexpr std::uint64_t allocated(std::uint64_t bytes)
{
    return bytes + allocationBytes + (bytes >= mappedAllocationBytes ? pageBytes : 0);
}

std::uint64_t bigEndian(const unsigned char *bytes, std::uint64_t size)
{
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

enum class Kind
{
    leaf,
    array,
    dictionary,
};

// One object's marker read: its kind, where its contents begin and its count (of bytes, units or
// references; a dictionary's is its number of pairs).
struct Object
{
    int type = 0;
    int low = 0;
    std::uint64_t start = 0;
    std::uint64_t count = 0;
    Kind kind = Kind::leaf;
};

// A container being read: its references, the next one to read, what has been read of it, the
// budget's counts before it, and the most levels below it so far.
struct Frame
{
    std::uint64_t object = 0;
    Object layout;
    std::uint64_t next = 0;
    QVariantList list;
    QVariantMap map;
    std::int64_t nodesBefore = 0;
    std::int64_t bytesBefore = 0;
    int tallestChild = 0;
};

// A container read whole: its value, shared by every later reference to it, what it counted (values
// and bytes) and its height in levels, its own included; a later reference counts the same again.
struct Finished
{
    QVariant value;
    std::int64_t nodes = 0;
    std::int64_t bytes = 0;
    int height = 1;
};

class BinaryPropertyListReading
{
public:
    BinaryPropertyListReading(QByteArrayView bytes, PropertyListBudget &budget)
        : m_bytes(reinterpret_cast<const unsigned char *>(bytes.data())), m_size(std::uint64_t(bytes.size())),
          m_budget(budget)
    {
    }

    std::expected<QVariant, PropertyListRefusal> read()
    {
        if (!readTrailer())
            return Refused(PropertyListRefusal::unreadable);
        if (const std::optional<PropertyListRefusal> refused = enter(m_root))
            return Refused(*refused);
        while (!m_path.empty()) {
            Frame &frame = m_path.back();
            if (frame.next == frame.layout.count) {
                Frame done = std::move(frame);
                m_path.pop_back();
                Finished finished{done.layout.kind == Kind::array ? QVariant(std::move(done.list))
                                                                  : QVariant(std::move(done.map)),
                                  m_budget.nodes() - done.nodesBefore, m_budget.bytes() - done.bytesBefore,
                                  done.tallestChild + 1};
                m_finished.insert(done.object, finished);
                if (const std::optional<PropertyListRefusal> refused = deliver(finished.value, finished.height))
                    return Refused(*refused);
                continue;
            }
            const std::uint64_t index = frame.next++;
            const std::uint64_t valueSlot = frame.layout.kind == Kind::dictionary ? frame.layout.count + index : index;
            if (const std::optional<PropertyListRefusal> refused = enter(reference(frame.layout, valueSlot)))
                return Refused(*refused);
        }
        return *std::move(m_top);
    }

private:
    // The trailer: offset and reference widths of 1 to 8 bytes, at least one object, the top object
    // among them, and an offset table after the header that fits before the trailer. Objects lie
    // between the header and the offset table.
    bool readTrailer()
    {
        if (m_size < headerSize + trailerSize)
            return false;
        const std::uint64_t trailerStart = m_size - trailerSize;
        const unsigned char *trailer = m_bytes + trailerStart;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        m_root = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        return m_offsetSize >= 1 && m_offsetSize <= 8 && m_referenceSize >= 1 && m_referenceSize <= 8 &&
               m_objectCount >= 1 && m_root < m_objectCount && m_offsetTable >= headerSize &&
               m_offsetTable < trailerStart && m_objectCount <= (trailerStart - m_offsetTable) / m_offsetSize;
    }

    std::uint64_t reference(const Object &container, std::uint64_t slot) const
    {
        return bigEndian(m_bytes + container.start + slot * m_referenceSize, m_referenceSize);
    }

    // The marker of object `index` and its extent, checked to lie within the objects.
    std::expected<Object, PropertyListRefusal> object(std::uint64_t index) const
    {
        if (index >= m_objectCount)
            return Refused(PropertyListRefusal::unreadable);
        const std::uint64_t offset = bigEndian(m_bytes + m_offsetTable + index * m_offsetSize, m_offsetSize);
        if (offset < headerSize || offset >= m_offsetTable)
            return Refused(PropertyListRefusal::unreadable);
        Object read;
        read.type = m_bytes[offset] >> 4;
        read.low = m_bytes[offset] & 0x0F;
        read.start = offset + 1;
        read.count = std::uint64_t(read.low);
        const bool counted = read.type == 0x4 || read.type == 0x5 || read.type == 0x6 || read.type == 0xA ||
                             read.type == 0xC || read.type == 0xD;
        if (counted && read.low == 0x0F) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (read.start >= m_offsetTable || (m_bytes[read.start] >> 4) != 0x1 || (m_bytes[read.start] & 0x0F) > 3)
                return Refused(PropertyListRefusal::unreadable);
            const std::uint64_t width = std::uint64_t(1) << (m_bytes[read.start] & 0x0F);
            if (width >= m_offsetTable - read.start)
                return Refused(PropertyListRefusal::unreadable);
            read.count = bigEndian(m_bytes + read.start + 1, width);
            read.start += 1 + width;
        }
        const std::uint64_t room = m_offsetTable - read.start;
        std::uint64_t units = 0;
        std::uint64_t unitSize = 1;
        switch (read.type) {
        case 0x0: // false, true
            if (read.low != 0x8 && read.low != 0x9)
                return Refused(PropertyListRefusal::unreadable);
            break;
        case 0x1: // integers of 1 to 16 bytes
            if (read.low > 4)
                return Refused(PropertyListRefusal::unreadable);
            units = std::uint64_t(1) << read.low;
            break;
        case 0x2: // reals of 4 or 8 bytes
            if (read.low != 2 && read.low != 3)
                return Refused(PropertyListRefusal::unreadable);
            units = std::uint64_t(1) << read.low;
            break;
        case 0x3: // a date, 8 bytes
            if (read.low != 3)
                return Refused(PropertyListRefusal::unreadable);
            units = 8;
            break;
        case 0x4: // data, ASCII text
        case 0x5:
            units = read.count;
            break;
        case 0x6: // UTF-16 text
            units = read.count;
            unitSize = 2;
            break;
        case 0x8: // a UID of 1 to 16 bytes
            units = std::uint64_t(read.low) + 1;
            break;
        case 0xA: // arrays and sets
        case 0xC:
            units = read.count;
            unitSize = m_referenceSize;
            read.kind = Kind::array;
            break;
        case 0xD: // dictionaries: the keys' references, then the values'
            if (read.count > room / m_referenceSize / 2)
                return Refused(PropertyListRefusal::unreadable);
            units = read.count * 2;
            unitSize = m_referenceSize;
            read.kind = Kind::dictionary;
            break;
        default:
            return Refused(PropertyListRefusal::unreadable);
        }
        if (units > room / unitSize)
            return Refused(PropertyListRefusal::unreadable);
        return read;
    }

    // Hands a value `height` levels high to the container at the end of the path, or makes it the top.
    std::optional<PropertyListRefusal> deliver(QVariant value, int height)
    {
        if (m_path.empty()) {
            m_top = std::move(value);
            return std::nullopt;
        }
        Frame &parent = m_path.back();
        parent.tallestChild = std::max(parent.tallestChild, height);
        if (parent.layout.kind == Kind::array) {
            parent.list.append(std::move(value));
            return std::nullopt;
        }
        // The pair's key is read when its value is complete.
        std::expected<QString, PropertyListRefusal> key = keyAt(parent, parent.next - 1);
        if (!key)
            return key.error();
        parent.map.insert(*key, std::move(value));
        return std::nullopt;
    }

    // Counts the value at object `index`, one level below the containers on the path, and either
    // delivers it (a leaf, or a container read whole before) or opens it.
    std::optional<PropertyListRefusal> enter(std::uint64_t index)
    {
        const int level = int(m_path.size()) + 1;
        for (const Frame &open : m_path) {
            if (open.object == index)
                return PropertyListRefusal::unreadable;
        }
        if (const auto finished = m_finished.constFind(index); finished != m_finished.cend()) {
            if (const std::optional<PropertyListRefusal> refused =
                    m_budget.addValues(level + finished->height - 1, finished->nodes))
                return refused;
            if (const std::optional<PropertyListRefusal> refused = m_budget.addBytes(std::uint64_t(finished->bytes)))
                return refused;
            return deliver(finished->value, finished->height);
        }
        const std::int64_t nodesBefore = m_budget.nodes();
        const std::int64_t bytesBefore = m_budget.bytes();
        if (const std::optional<PropertyListRefusal> refused = m_budget.addValue(level))
            return refused;
        std::expected<Object, PropertyListRefusal> read = object(index);
        if (!read)
            return read.error();
        if (read->kind != Kind::leaf) {
            // Counted before it is filled: an array too large for the bound is refused before it is
            // built. Its count is within the list's bytes, so the products cannot overflow. An array's
            // slots are one block, a dictionary's nodes one allocation each.
            const std::uint64_t memory = read->kind == Kind::array
                                             ? containerBytes + allocated(read->count * arraySlotBytes)
                                             : containerBytes + read->count * dictionaryNodeBytes;
            if (const std::optional<PropertyListRefusal> refused = m_budget.addMemory(memory))
                return refused;
            m_path.push_back(Frame{index, *read, 0, {}, {}, nodesBefore, bytesBefore, 0});
            if (read->kind == Kind::array)
                m_path.back().list.reserve(qsizetype(read->count));
            // A dictionary's keys are values of the level below it.
            if (read->kind == Kind::dictionary && read->count > 0) {
                if (const std::optional<PropertyListRefusal> refused =
                        m_budget.addValues(level + 1, std::int64_t(std::min<std::uint64_t>(read->count, INT64_MAX))))
                    return refused;
            }
            return std::nullopt;
        }
        std::expected<QVariant, PropertyListRefusal> value = leaf(index, *read);
        if (!value)
            return value.error();
        return deliver(*std::move(value), 1);
    }

    // The key of a dictionary's pair `pair`: a string object, its bytes counted.
    std::expected<QString, PropertyListRefusal> keyAt(const Frame &dictionary, std::uint64_t pair)
    {
        const std::uint64_t index = reference(dictionary.layout, pair);
        std::expected<Object, PropertyListRefusal> read = object(index);
        if (!read)
            return Refused(read.error());
        if (read->type != 0x5 && read->type != 0x6)
            return Refused(PropertyListRefusal::unreadable);
        std::expected<QVariant, PropertyListRefusal> key = leaf(index, *read);
        if (!key)
            return Refused(key.error());
        return key->toString();
    }

    // The value of leaf object `index`: decoded at its first reference, counted then, and shared by
    // every later one. The bytes of text and data count at every reference.
    std::expected<QVariant, PropertyListRefusal> leaf(std::uint64_t index, const Object &read)
    {
        const bool isText = read.type == 0x4 || read.type == 0x5 || read.type == 0x6;
        const std::uint64_t textBytes = read.type == 0x6 ? read.count * 2 : read.count;
        if (isText) {
            if (const std::optional<PropertyListRefusal> refused = m_budget.addBytes(textBytes))
                return Refused(*refused);
        }
        if (const auto decoded = m_decoded.constFind(index); decoded != m_decoded.cend())
            return *decoded;
        // A date far from 2001 holds its time apart from its slot.
        const std::uint64_t ownBytes = isText ? allocated(textBytes) : read.type == 0x3 ? allocationBytes : 0;
        if (const std::optional<PropertyListRefusal> refused = m_budget.addMemory(decodedEntryBytes + ownBytes))
            return Refused(*refused);
        std::expected<QVariant, PropertyListRefusal> value = decode(read);
        if (value)
            m_decoded.insert(index, *value);
        return value;
    }

    std::expected<QVariant, PropertyListRefusal> decode(const Object &read) const
    {
        const unsigned char *contents = m_bytes + read.start;
        switch (read.type) {
        case 0x0:
            return QVariant(read.low == 0x9);
        case 0x1:
            return integer(contents, std::uint64_t(1) << read.low);
        case 0x2:
            return QVariant(real(contents, read.low));
        case 0x3:
            return date(real(contents, 3));
        case 0x4:
        case 0x5:
        case 0x6:
            return text(contents, read);
        default:
            // A UID: read as no value.
            return QVariant();
        }
    }

    // 1, 2 and 4 bytes are unsigned, 8 bytes signed; 16 bytes hold a value of 64 bits, unsigned when
    // the upper half is zero, negative when it is all ones.
    static std::expected<QVariant, PropertyListRefusal> integer(const unsigned char *contents, std::uint64_t width)
    {
        if (width < 8)
            return QVariant(qlonglong(bigEndian(contents, width)));
        if (width == 8)
            return QVariant(qlonglong(bigEndian(contents, 8)));
        const std::uint64_t upper = bigEndian(contents, 8);
        const std::uint64_t lower = bigEndian(contents + 8, 8);
        if (upper == 0)
            return lower <= std::uint64_t(LLONG_MAX) ? QVariant(qlonglong(lower)) : QVariant(qulonglong(lower));
        if (upper == ~std::uint64_t(0) && lower > std::uint64_t(LLONG_MAX))
            return QVariant(qlonglong(lower));
        return Refused(PropertyListRefusal::unreadable);
    }

    static double real(const unsigned char *contents, int low)
    {
        if (low == 2)
            return double(std::bit_cast<float>(std::uint32_t(bigEndian(contents, 4))));
        return std::bit_cast<double>(bigEndian(contents, 8));
    }

    // Seconds from 2001-01-01 as a date in UTC, to the nearest millisecond: the double a writer
    // makes of a time with milliseconds lies a little above or a little below it.
    static std::expected<QVariant, PropertyListRefusal> date(double seconds)
    {
        // Qt's dates reach far past this; property-list dates never come near it.
        if (!std::isfinite(seconds) || std::fabs(seconds) > 1e14)
            return Refused(PropertyListRefusal::unreadable);
        const double whole = std::floor(seconds);
        const qint64 milliseconds = (qint64(whole) + qint64(referenceDateSeconds)) * 1000 +
                                    std::llround((seconds - whole) * 1000.0);
        return QVariant(QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC));
    }

    static std::expected<QVariant, PropertyListRefusal> text(const unsigned char *contents, const Object &read)
    {
        if (read.type == 0x4)
            return QVariant(QByteArray(reinterpret_cast<const char *>(contents), qsizetype(read.count)));
        if (read.type == 0x5) {
            if (std::memchr(contents, 0, read.count))
                return Refused(PropertyListRefusal::nulInText);
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(contents), qsizetype(read.count)));
        }
        QString units(qsizetype(read.count), Qt::Uninitialized);
        for (std::uint64_t at = 0; at < read.count; ++at) {
            const char16_t unit = char16_t((contents[2 * at] << 8) | contents[2 * at + 1]);
            if (unit == 0)
                return Refused(PropertyListRefusal::nulInText);
            units[qsizetype(at)] = QChar(unit);
        }
        return QVariant(units);
    }

    const unsigned char *m_bytes;
    std::uint64_t m_size;
    PropertyListBudget &m_budget;
    std::uint64_t m_offsetSize = 0;
    std::uint64_t m_referenceSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_offsetTable = 0;
    // The containers open, the top object first.
    std::vector<Frame> m_path;
    // Containers read whole, and leaf objects decoded, by index.
    QHash<std::uint64_t, Finished> m_finished;
    QHash<std::uint64_t, QVariant> m_decoded;
    std::optional<QVariant> m_top;
};

} // namespace

std::expected<QVariant, PropertyListRefusal> readBinaryPropertyList(QByteArrayView bytes, PropertyListBudget &budget)
{
    return BinaryPropertyListReading(bytes, budget).read();
}
