#include "BinaryPropertyListGuard.h"

#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

namespace PropertyListGuard {

namespace {

// "bplist00", then the objects, the offset table and a trailer of 32 bytes.
constexpr std::uint64_t headerSize = 8;
constexpr std::uint64_t trailerSize = 32;

std::uint64_t bigEndian(const unsigned char *bytes, std::uint64_t size)
{
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Where a container's references begin and how many it holds (a dictionary's keys and values both
// count); none for any other object.
struct References
{
    std::uint64_t start = 0;
    std::uint64_t count = 0;
};

// The layout the trailer declares, checked as a whole: widths of 1 to 8 bytes, at least one object,
// the top object among them, and an offset table that lies after the header and fits before the
// trailer. Objects lie between the header and the offset table, as the parser reads them.
class BinaryPropertyListLayout
{
public:
    explicit BinaryPropertyListLayout(QByteArrayView bytes)
        : m_bytes(reinterpret_cast<const unsigned char *>(bytes.data()))
    {
        if (std::uint64_t(bytes.size()) < headerSize + trailerSize)
            return;
        const std::uint64_t trailerStart = std::uint64_t(bytes.size()) - trailerSize;
        const unsigned char *trailer = m_bytes + trailerStart;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        m_root = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        m_valid = m_offsetSize >= 1 && m_offsetSize <= 8 && m_referenceSize >= 1 && m_referenceSize <= 8 &&
                  m_objectCount >= 1 && m_root < m_objectCount && m_offsetTable >= headerSize &&
                  m_offsetTable < trailerStart &&
                  m_objectCount <= (trailerStart - m_offsetTable) / m_offsetSize;
    }

    bool isValid() const { return m_valid; }
    std::uint64_t objectCount() const { return m_objectCount; }
    std::uint64_t root() const { return m_root; }

    // Reads one object's marker and extent: `unreadable` for an offset outside the objects, a type
    // the parser does not know, a size that is not one of the parser's, or bytes that run into the
    // offset table; `nulInText` for a string holding a NUL character.
    std::expected<References, Verdict> object(std::uint64_t index) const
    {
        const std::uint64_t offset = bigEndian(m_bytes + m_offsetTable + index * m_offsetSize, m_offsetSize);
        if (offset < headerSize || offset >= m_offsetTable)
            return std::unexpected(Verdict::unreadable);
        const unsigned char marker = m_bytes[offset];
        const int type = marker >> 4;
        const int low = marker & 0x0F;
        std::uint64_t position = offset + 1;
        std::uint64_t count = std::uint64_t(low);
        const bool counted =
            type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
        if (counted && low == 0x0F) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (position >= m_offsetTable || (m_bytes[position] >> 4) != 0x1 ||
                (m_bytes[position] & 0x0F) > 3)
                return std::unexpected(Verdict::unreadable);
            const std::uint64_t width = std::uint64_t(1) << (m_bytes[position] & 0x0F);
            if (width >= m_offsetTable - position)
                return std::unexpected(Verdict::unreadable);
            count = bigEndian(m_bytes + position + 1, width);
            position += 1 + width;
        }
        const std::uint64_t room = m_offsetTable - position;
        const auto fits = [&](std::uint64_t units, std::uint64_t unitSize) {
            return units <= room / unitSize;
        };
        switch (type) {
        case 0x0: // false, true
            if (low == 0x8 || low == 0x9)
                return References{};
            break;
        case 0x1: // integers of 1 to 16 bytes
            if (low <= 4 && fits(std::uint64_t(1) << low, 1))
                return References{};
            break;
        case 0x2: // reals of 4 or 8 bytes
            if ((low == 2 || low == 3) && fits(std::uint64_t(1) << low, 1))
                return References{};
            break;
        case 0x3: // a date, 8 bytes
            if (low == 3 && fits(8, 1))
                return References{};
            break;
        case 0x4: // data
            if (fits(count, 1))
                return References{};
            break;
        case 0x5: // ASCII and UTF-16 strings
        case 0x6: {
            const std::uint64_t unit = type == 0x6 ? 2 : 1;
            if (!fits(count, unit))
                break;
            for (std::uint64_t at = position; at < position + count * unit; at += unit) {
                if (m_bytes[at] == 0 && (unit == 1 || m_bytes[at + 1] == 0))
                    return std::unexpected(Verdict::nulInText);
            }
            return References{};
        }
        case 0x8: // a UID of 1 to 16 bytes
            if (fits(std::uint64_t(low) + 1, 1))
                return References{};
            break;
        case 0xA: // arrays and sets
        case 0xC:
            if (fits(count, m_referenceSize))
                return References{position, count};
            break;
        case 0xD: // dictionaries: the keys' references, then the values'
            if (count <= room / m_referenceSize / 2)
                return References{position, count * 2};
            break;
        default:
            break;
        }
        return std::unexpected(Verdict::unreadable);
    }

    std::uint64_t reference(const References &references, std::uint64_t index) const
    {
        return bigEndian(m_bytes + references.start + index * m_referenceSize, m_referenceSize);
    }

private:
    const unsigned char *m_bytes;
    std::uint64_t m_offsetSize = 0;
    std::uint64_t m_referenceSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_offsetTable = 0;
    bool m_valid = false;
};

} // namespace

Verdict binaryVerdict(QByteArrayView bytes, Limits limits)
{
    const BinaryPropertyListLayout layout(bytes);
    if (!layout.isValid())
        return Verdict::unreadable;
    // The height and the expanded size of each object's subtree once known: the parser copies an
    // object at every reference to it, so a child shared by both slots of every array doubles the
    // list at each level. Sizes are held at one past the limit. Objects on the current path are
    // marked: a reference back to one of them is a cycle.
    constexpr std::int32_t unvisited = -1;
    constexpr std::int32_t onPath = -2;
    const std::int64_t saturated = limits.nodes + 1;
    struct Measure
    {
        std::int32_t height = unvisited;
        std::int64_t nodes = 0;
    };
    std::vector<Measure> measures(std::size_t(layout.objectCount()));
    struct Frame
    {
        std::uint64_t object;
        References references;
        std::uint64_t next = 0;
        std::int32_t tallestChild = 0;
        std::int64_t nodes = 1;
    };
    std::vector<Frame> path;
    const auto enter = [&](std::uint64_t object) -> std::optional<Verdict> {
        const std::expected<References, Verdict> read = layout.object(object);
        if (!read)
            return read.error();
        measures[std::size_t(object)].height = onPath;
        path.push_back({object, *read});
        return std::nullopt;
    };
    const auto addChild = [&](Frame &frame, const Measure &child) {
        frame.tallestChild = std::max(frame.tallestChild, child.height);
        frame.nodes = std::min(saturated, frame.nodes + child.nodes);
    };
    if (const std::optional<Verdict> refused = enter(layout.root()))
        return *refused;
    while (!path.empty()) {
        Frame &frame = path.back();
        if (frame.nodes > limits.nodes)
            return Verdict::tooManyNodes;
        if (frame.next == frame.references.count) {
            const Measure finished{frame.tallestChild + 1, frame.nodes};
            measures[std::size_t(frame.object)] = finished;
            path.pop_back();
            if (!path.empty())
                addChild(path.back(), finished);
            continue;
        }
        const std::uint64_t child = layout.reference(frame.references, frame.next++);
        if (child >= layout.objectCount() || measures[std::size_t(child)].height == onPath)
            return Verdict::unreadable;
        if (measures[std::size_t(child)].height != unvisited) {
            if (qsizetype(path.size()) + measures[std::size_t(child)].height > limits.depth)
                return Verdict::tooDeep;
            addChild(frame, measures[std::size_t(child)]);
            continue;
        }
        if (qsizetype(path.size()) + 1 > limits.depth)
            return Verdict::tooDeep;
        if (const std::optional<Verdict> refused = enter(child))
            return *refused;
    }
    return Verdict::acceptable;
}

} // namespace PropertyListGuard
