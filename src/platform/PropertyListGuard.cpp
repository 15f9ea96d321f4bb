#include "PropertyListGuard.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace PropertyListGuard {

namespace {

constexpr qsizetype trailerSize = 32;

std::uint64_t bigEndian(const unsigned char *bytes, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The layout the trailer declares, checked against the list's length.
class BinaryPropertyListLayout
{
public:
    explicit BinaryPropertyListLayout(QByteArrayView bytes)
        : m_bytes(reinterpret_cast<const unsigned char *>(bytes.data())), m_end(std::uint64_t(bytes.size()))
    {
        if (bytes.size() < 8 + trailerSize || !bytes.startsWith("bplist"))
            return;
        m_end -= trailerSize;
        const unsigned char *trailer = m_bytes + m_end;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        m_root = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        m_valid = m_offsetSize >= 1 && m_offsetSize <= 8 && m_referenceSize >= 1 && m_referenceSize <= 8 &&
                  m_root < m_objectCount && m_offsetTable <= m_end &&
                  m_objectCount <= (m_end - m_offsetTable) / m_offsetSize;
    }

    bool isValid() const { return m_valid; }
    std::uint64_t objectCount() const { return m_objectCount; }
    std::uint64_t root() const { return m_root; }

    // Where the references of a container object begin and how many it holds; nothing for any other
    // object or one that does not fit.
    struct References
    {
        std::uint64_t start = 0;
        std::uint64_t count = 0;
    };
    std::optional<References> references(std::uint64_t object) const
    {
        const std::uint64_t offset = bigEndian(m_bytes + m_offsetTable + object * m_offsetSize, m_offsetSize);
        if (offset >= m_end)
            return std::nullopt;
        const unsigned char marker = m_bytes[offset];
        const int type = marker >> 4;
        // Arrays, ordered sets, sets and dictionaries hold references.
        if (type < 0xA || type > 0xD)
            return std::nullopt;
        std::uint64_t count = marker & 0x0F;
        std::uint64_t start = offset + 1;
        if (count == 0x0F) {
            if (start >= m_end || (m_bytes[start] >> 4) != 0x1)
                return std::nullopt;
            const int size = 1 << (m_bytes[start] & 0x0F);
            if (size > 8 || start + 1 + std::uint64_t(size) > m_end)
                return std::nullopt;
            count = bigEndian(m_bytes + start + 1, size);
            start += 1 + std::uint64_t(size);
        }
        if (type == 0xD) {
            if (count > UINT64_MAX / 2)
                return std::nullopt;
            count *= 2;
        }
        if (start > m_end || count > (m_end - start) / m_referenceSize)
            return std::nullopt;
        return References{start, count};
    }

    // Whether the object is a string (ASCII, UTF-16 or UTF-8) holding a NUL character. The parser
    // would keep such a string whole, and the library's own accessors stop at the NUL.
    bool isStringWithNul(std::uint64_t object) const
    {
        const std::uint64_t offset = bigEndian(m_bytes + m_offsetTable + object * m_offsetSize, m_offsetSize);
        if (offset >= m_end)
            return false;
        const unsigned char marker = m_bytes[offset];
        const int type = marker >> 4;
        if (type != 0x5 && type != 0x6 && type != 0x7)
            return false;
        std::uint64_t count = marker & 0x0F;
        std::uint64_t start = offset + 1;
        if (count == 0x0F) {
            if (start >= m_end || (m_bytes[start] >> 4) != 0x1)
                return false;
            const int size = 1 << (m_bytes[start] & 0x0F);
            if (size > 8 || start + 1 + std::uint64_t(size) > m_end)
                return false;
            count = bigEndian(m_bytes + start + 1, size);
            start += 1 + std::uint64_t(size);
        }
        const std::uint64_t unit = type == 0x6 ? 2 : 1;
        // What does not fit is left for the parser to refuse; only the bytes that are there are looked at.
        const std::uint64_t length = std::min(count, (m_end - std::min(start, m_end)) / unit) * unit;
        for (std::uint64_t index = 0; index < length; index += unit) {
            if (m_bytes[start + index] == 0 && (unit == 1 || m_bytes[start + index + 1] == 0))
                return true;
        }
        return false;
    }

    std::uint64_t reference(const References &references, std::uint64_t index) const
    {
        return bigEndian(m_bytes + references.start + index * m_referenceSize, m_referenceSize);
    }

private:
    const unsigned char *m_bytes;
    std::uint64_t m_end;
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_offsetTable = 0;
    bool m_valid = false;
};

Verdict binaryVerdict(QByteArrayView bytes, Limits limits)
{
    const BinaryPropertyListLayout layout(bytes);
    if (!layout.isValid())
        return Verdict::acceptable;
    for (std::uint64_t object = 0; object < layout.objectCount(); ++object) {
        if (layout.isStringWithNul(object))
            return Verdict::nulInText;
    }
    // The height and the expanded size of each object's subtree once known: the parser copies an
    // object at every reference to it, so a child shared by both slots of every array doubles the
    // list at each level. Sizes are held at one past the limit. Objects on the current path are
    // marked so that a cycle is not followed.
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
        BinaryPropertyListLayout::References references;
        std::uint64_t next = 0;
        std::int32_t tallestChild = 0;
        std::int64_t nodes = 1;
    };
    std::vector<Frame> path;
    const auto enter = [&](std::uint64_t object) {
        measures[std::size_t(object)].height = onPath;
        path.push_back({object, layout.references(object).value_or(BinaryPropertyListLayout::References{})});
    };
    const auto addChild = [&](Frame &frame, const Measure &child) {
        frame.tallestChild = std::max(frame.tallestChild, child.height);
        frame.nodes = std::min(saturated, frame.nodes + child.nodes);
    };
    enter(layout.root());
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
            continue;
        if (measures[std::size_t(child)].height != unvisited) {
            if (qsizetype(path.size()) + measures[std::size_t(child)].height > limits.depth)
                return Verdict::tooDeep;
            addChild(frame, measures[std::size_t(child)]);
            continue;
        }
        if (qsizetype(path.size()) + 1 > limits.depth)
            return Verdict::tooDeep;
        enter(child);
    }
    return Verdict::acceptable;
}

// The position just past `terminator` at or after `from`, or -1 when it never comes.
qsizetype pastTerminator(QByteArrayView bytes, qsizetype from, QByteArrayView terminator)
{
    const qsizetype found = bytes.indexOf(terminator, from);
    return found < 0 ? -1 : found + terminator.size();
}

// Counts open elements as the text parser would nest them. Markup that is not an element (comments,
// processing instructions, declarations, character data) is skipped whole; quoted attribute values
// may hold '>' or "/>".
Verdict textVerdict(QByteArrayView bytes, Limits limits)
{
    // Text never holds a NUL character, and the parser would keep one inside a string or key.
    if (bytes.contains('\0'))
        return Verdict::nulInText;
    qsizetype depth = 0;
    std::int64_t elements = 0;
    qsizetype position = 0;
    while (position >= 0 && position < bytes.size()) {
        position = bytes.indexOf('<', position);
        if (position < 0)
            return Verdict::acceptable;
        const QByteArrayView rest = bytes.sliced(position);
        if (rest.startsWith("<!--")) {
            position = pastTerminator(bytes, position + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            position = pastTerminator(bytes, position + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            position = pastTerminator(bytes, position + 2, "?>");
        } else if (rest.startsWith("<!")) {
            position = pastTerminator(bytes, position + 2, ">");
        } else if (rest.startsWith("</")) {
            depth = std::max<qsizetype>(0, depth - 1);
            position = pastTerminator(bytes, position + 2, ">");
        } else {
            char quote = 0;
            qsizetype end = position + 1;
            for (; end < bytes.size(); ++end) {
                const char character = bytes[end];
                if (quote != 0) {
                    if (character == quote)
                        quote = 0;
                } else if (character == '"' || character == '\'') {
                    quote = character;
                } else if (character == '>') {
                    break;
                }
            }
            if (end >= bytes.size())
                return Verdict::acceptable;
            if (++elements > limits.nodes)
                return Verdict::tooManyNodes;
            if (bytes[end - 1] != '/' && ++depth > limits.depth)
                return Verdict::tooDeep;
            position = end + 1;
        }
    }
    return Verdict::acceptable;
}

} // namespace

Verdict inspect(QByteArrayView bytes, Limits limits)
{
    if (bytes.startsWith("bplist"))
        return binaryVerdict(bytes, limits);
    return textVerdict(bytes, limits);
}

} // namespace PropertyListGuard
