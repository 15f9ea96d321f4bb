#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <vector>

// The names of a scanned tree, as the file system's own bytes, packed into 1 MiB chunks. A name is
// found again by the offset that append() returned and its length; it never straddles two chunks.
// Not thread-safe while written; read from any thread once frozen.
class SpaceAnalysisNamePool
{
public:
    // Names longer than this are cut (file systems here allow 255 bytes).
    static constexpr std::size_t maximumNameLength = 0xFFFF;

    std::uint64_t append(QByteArrayView name);
    QByteArrayView name(std::uint64_t offset, std::size_t length) const;

private:
    static constexpr std::size_t chunkSize = std::size_t(1) << 20;

    std::vector<std::unique_ptr<char[]>> m_chunks;
    std::size_t m_usedInLastChunk = 0;
};
