/*
 * Packs names end to end into fixed chunks, and turns an offset back into a chunk and a position
 * by division and remainder.
 */
#include "SpaceAnalysisNamePool.h"

#include <algorithm>
#include <cstring>

std::uint64_t SpaceAnalysisNamePool::append(QByteArrayView name)
{
    const std::size_t length = std::min<std::size_t>(std::size_t(name.size()), maximumNameLength);
    if (m_chunks.empty() || m_usedInLastChunk + length > chunkSize) {
        m_chunks.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
        m_usedInLastChunk = 0;
    }
    const std::uint64_t offset = std::uint64_t(m_chunks.size() - 1) * chunkSize + m_usedInLastChunk;
    if (length > 0)
        std::memcpy(m_chunks.back().get() + m_usedInLastChunk, name.data(), length);
    m_usedInLastChunk += length;
    return offset;
}

QByteArrayView SpaceAnalysisNamePool::name(std::uint64_t offset, std::size_t length) const
{
    // An empty name appended to an exactly full chunk gets the offset of a chunk that does not
    // exist yet, so it must not be looked up.
    if (length == 0)
        return {};
    return QByteArrayView(m_chunks[offset / chunkSize].get() + offset % chunkSize, qsizetype(length));
}
