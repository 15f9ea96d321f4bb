#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// An append-only array of small records kept in fixed chunks of 2^16 records. Growing never copies
// what is already stored, so a scan of millions of entries never holds two copies of its records
// (a vector would briefly need three times its size while it grows). Not thread-safe; written by one
// thread, then read from any once frozen.
template <typename Record> class SpaceAnalysisChunkedArray
{
    static_assert(std::is_trivially_copyable_v<Record>);
    static constexpr std::size_t chunkBits = 16;
    static constexpr std::size_t chunkSize = std::size_t(1) << chunkBits;

public:
    std::size_t size() const { return m_size; }

    Record &append(const Record &record)
    {
        if (m_size == m_chunks.size() * chunkSize)
            m_chunks.push_back(std::make_unique_for_overwrite<Record[]>(chunkSize));
        Record &slot = (*this)[m_size++];
        slot = record;
        return slot;
    }

    Record &operator[](std::size_t index) { return m_chunks[index >> chunkBits][index & (chunkSize - 1)]; }
    const Record &operator[](std::size_t index) const { return m_chunks[index >> chunkBits][index & (chunkSize - 1)]; }

private:
    std::vector<std::unique_ptr<Record[]>> m_chunks;
    std::size_t m_size = 0;
};
