/*
 * Keeps an identifier and its path in a single allocation: a counted header followed by the UTF-8
 * bytes. Both factories end in allocate, and the views from id() and path() point into the block,
 * so they are valid only while some copy still holds it. Sizes and offsets are written before a
 * factory returns, and later copies touch only the count.
 */
#include "CleanupCandidateText.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

// The header; the bytes follow it, with a NUL after the last one.
struct CleanupCandidateText::Block
{
    // Starts at one for the object that receives the new block; the private constructor adds
    // nothing.
    std::atomic<int> references{1};
    qint32 size = 0;
    qint32 idSize = 0;
    qint32 pathStart = 0;

    char *bytes() { return reinterpret_cast<char *>(this + 1); }
    const char *bytes() const { return reinterpret_cast<const char *>(this + 1); }
};

CleanupCandidateText::Block *CleanupCandidateText::allocate(qsizetype size)
{
    // Sizes and offsets are stored as qint32, so a longer text is refused before the narrowing.
    if (size < 0 || size >= std::numeric_limits<qint32>::max())
        throw std::length_error("candidate text too long");
    // The header is constructed in raw memory that also has room for the bytes and the NUL, so the
    // release must call the destructor and operator delete separately.
    Block *block = new (::operator new(sizeof(Block) + std::size_t(size) + 1)) Block;
    block->size = qint32(size);
    block->bytes()[size] = '\0';
    return block;
}

CleanupCandidateText::CleanupCandidateText(const CleanupCandidateText &other) noexcept
    : m_block(other.m_block)
{
    // Relaxed order is enough, because the source already holds a reference that keeps the block
    // alive.
    if (m_block)
        m_block->references.fetch_add(1, std::memory_order_relaxed);
}

CleanupCandidateText &CleanupCandidateText::operator=(const CleanupCandidateText &other) noexcept
{
    // The new reference is taken before the old one is dropped, so self-assignment cannot free the
    // block.
    CleanupCandidateText copy(other);
    std::swap(m_block, copy.m_block);
    return *this;
}

CleanupCandidateText &CleanupCandidateText::operator=(CleanupCandidateText &&other) noexcept
{
    // The former block passes to `other` and is released when that object lets go of it.
    std::swap(m_block, other.m_block);
    return *this;
}

CleanupCandidateText::~CleanupCandidateText()
{
    // fetch_sub returns the count before the subtraction, so 1 means this was the last holder.
    if (m_block && m_block->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_block->~Block();
        ::operator delete(m_block);
    }
}

CleanupCandidateText CleanupCandidateText::ofIdentifier(std::initializer_list<QByteArrayView> parts,
                                                        qsizetype pathStart)
{
    qsizetype size = 0;
    for (QByteArrayView part : parts)
        size += part.size();
    Block *block = allocate(size);
    char *out = block->bytes();
    for (QByteArrayView part : parts) {
        // memcpy must not be given a null pointer even for zero bytes, and an empty view may hold
        // one.
        if (!part.isEmpty())
            std::memcpy(out, part.data(), std::size_t(part.size()));
        out += part.size();
    }
    block->idSize = block->size;
    block->pathStart = qint32(std::clamp<qsizetype>(pathStart, 0, size));
    return CleanupCandidateText(block);
}

CleanupCandidateText CleanupCandidateText::of(QStringView id, QStringView path)
{
    const QByteArray idBytes = id.toUtf8();
    const QByteArray pathBytes = path.toUtf8();
    // With "loc|1|2|/a" and "/a" the path starts at 10 - 2 = 8. An empty path also matches and
    // starts at the end.
    if (QByteArrayView(idBytes).endsWith(pathBytes))
        return ofIdentifier({idBytes}, idBytes.size() - pathBytes.size());
    // The NUL between the two keeps the identifier's bytes terminated like the path's.
    CleanupCandidateText text =
        ofIdentifier({idBytes, QByteArrayView("\0", 1), pathBytes}, idBytes.size() + 1);
    // ofIdentifier counted the whole block as identifier, so it is cut back here, before the block
    // is shared. "x" and "/a" give size 4, idSize 1 and pathStart 2.
    text.m_block->idSize = qint32(idBytes.size());
    return text;
}

QByteArrayView CleanupCandidateText::id() const
{
    return m_block ? QByteArrayView(m_block->bytes(), m_block->idSize) : QByteArrayView();
}

QByteArrayView CleanupCandidateText::path() const
{
    return m_block ? QByteArrayView(m_block->bytes() + m_block->pathStart, m_block->size - m_block->pathStart)
                   : QByteArrayView();
}
