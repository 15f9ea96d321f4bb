/*
 * Measures nesting with loops and a path kept on the heap instead of recursion, and stops at the
 * first place found past the limit. For a binary list, BinaryPropertyListLayout checks the trailer
 * once; the walk then asks it for each object's references and keeps a height per object, so that
 * shared ones are not walked again. For text, one forward scan keeps a count of open elements. A
 * false result also covers input that could not be followed.
 */
#include "PropertyListNesting.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace PropertyListNesting {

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
    // Leaves m_valid false when the list is too short or the trailer's values cannot fit.
    // references() and reference() index by these fields without checking them again, so isValid()
    // must be true before either is called.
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
        // The order matters: the sizes are known to be at least 1 before the division, and the
        // table to start no later than m_end before the subtraction, which could otherwise wrap.
        // Dividing also avoids an overflow of count times size: with m_end 68, a table at 60 and
        // 2-byte offsets, at most 4 objects fit.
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
    // `object` must be below objectCount(), or the offset would be read from outside the table.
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
            // The low half of this byte is a power of two: AF 11 01 2C is an array whose count
            // takes 1 << 1 = 2 bytes, 0x012C = 300, and whose references start at offset + 4.
            const int size = 1 << (m_bytes[start] & 0x0F);
            if (size > 8 || start + 1 + std::uint64_t(size) > m_end)
                return std::nullopt;
            count = bigEndian(m_bytes + start + 1, size);
            start += 1 + std::uint64_t(size);
        }
        if (type == 0xD) {
            if (count > UINT64_MAX / 2)
                return std::nullopt;
            // A dictionary counts pairs but holds a key reference and a value reference for each,
            // so a marker of D2 means four references.
            count *= 2;
        }
        // Once this holds, reference() reads before m_end for any index below count. The object
        // number it returns may still be out of range, which the caller checks.
        if (start > m_end || count > (m_end - start) / m_referenceSize)
            return std::nullopt;
        return References{start, count};
    }

    std::uint64_t reference(const References &references, std::uint64_t index) const
    {
        return bigEndian(m_bytes + references.start + index * m_referenceSize, m_referenceSize);
    }

private:
    const unsigned char *m_bytes;
    // In a valid layout this is where the trailer begins, and objects and the offset table must
    // end by here.
    std::uint64_t m_end;
    int m_offsetSize = 0;
    int m_referenceSize = 0;
    std::uint64_t m_objectCount = 0;
    std::uint64_t m_root = 0;
    std::uint64_t m_offsetTable = 0;
    bool m_valid = false;
};

bool binaryDeeperThan(QByteArrayView bytes, int limit)
{
    const BinaryPropertyListLayout layout(bytes);
    if (!layout.isValid())
        return false;
    // The height of each object's subtree once known; objects on the current path are marked so
    // that a cycle is not followed.
    constexpr std::int32_t unvisited = -1;
    constexpr std::int32_t onPath = -2;
    // A valid layout has at least one offset byte per object, so the list's own size bounds this
    // allocation.
    std::vector<std::int32_t> heights(std::size_t(layout.objectCount()), unvisited);
    struct Frame
    {
        std::uint64_t object;
        BinaryPropertyListLayout::References references;
        std::uint64_t next = 0;
        std::int32_t tallestChild = 0;
    };
    std::vector<Frame> path;
    const auto enter = [&](std::uint64_t object) {
        heights[std::size_t(object)] = onPath;
        // An object without usable references gets a count of 0 and so becomes a leaf of height 1.
        path.push_back({object, layout.references(object).value_or(BinaryPropertyListLayout::References{})});
    };
    enter(layout.root());
    while (!path.empty()) {
        Frame &frame = path.back();
        if (frame.next == frame.references.count) {
            const std::int32_t height = frame.tallestChild + 1;
            heights[std::size_t(frame.object)] = height;
            path.pop_back();
            if (!path.empty())
                path.back().tallestChild = std::max(path.back().tallestChild, height);
            continue;
        }
        // `next` moves on before the child is entered, because the push in enter() may move the
        // frames and leave `frame` dangling; the loop fetches it anew.
        const std::uint64_t child = layout.reference(frame.references, frame.next++);
        if (child >= layout.objectCount() || heights[std::size_t(child)] == onPath)
            continue;
        if (heights[std::size_t(child)] != unvisited) {
            // The path's length is the current object's level: at level 3, a shared child of
            // height 2 reaches level 5 without being walked again.
            if (qsizetype(path.size()) + heights[std::size_t(child)] > limit)
                return true;
            frame.tallestChild = std::max(frame.tallestChild, heights[std::size_t(child)]);
            continue;
        }
        if (qsizetype(path.size()) + 1 > limit)
            return true;
        enter(child);
    }
    return false;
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
bool textDeeperThan(QByteArrayView bytes, int limit)
{
    // The outer plist element counts too, so an array within an array inside it is at depth 3.
    qsizetype depth = 0;
    qsizetype position = 0;
    while (position >= 0 && position < bytes.size()) {
        position = bytes.indexOf('<', position);
        if (position < 0)
            return false;
        const QByteArrayView rest = bytes.sliced(position);
        // Comments and character data may hold '>', so they are tested before the general "<!"
        // case, which ends at the first one.
        if (rest.startsWith("<!--")) {
            position = pastTerminator(bytes, position + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            position = pastTerminator(bytes, position + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            position = pastTerminator(bytes, position + 2, "?>");
        } else if (rest.startsWith("<!")) {
            position = pastTerminator(bytes, position + 2, ">");
        } else if (rest.startsWith("</")) {
            // A stray closing tag must not take the count below zero, where it would hide nesting
            // that follows.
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
                return false;
            // A tag with '/' just before its '>' closes itself and leaves the depth as it was.
            if (bytes[end - 1] != '/' && ++depth > limit)
                return true;
            position = end + 1;
        }
    }
    return false;
}

} // namespace

bool isDeeperThan(QByteArrayView bytes, int limit)
{
    if (bytes.startsWith("bplist"))
        return binaryDeeperThan(bytes, limit);
    return textDeeperThan(bytes, limit);
}

} // namespace PropertyListNesting
