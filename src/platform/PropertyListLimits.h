#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

// Property lists come from other applications and may be hostile. Reading one builds Qt values whose
// size a list of a few bytes could otherwise choose (a binary object referenced many times, values
// nested without end), so every read is bounded while it reads: the depth of the values, the count of
// values and the bytes of text and data they hold, each counted at every use of a shared object.
// Far deeper and larger than any real property list; far shallower and smaller than what exhausts a
// thread's stack or the process's memory. A binary list can hold a value in the byte of a reference
// to an object read before, while the value takes memory of its own (at least its slot in an
// array), so its values may take many times its own size: what they take is bounded by what the
// values of an XML list as large as the caller's size cap may take, never by the binary list's own
// size, so that no list the caller would read in XML is refused in binary.
struct PropertyListLimits
{
    static constexpr int standardDepth = 64;
    static constexpr std::int64_t standardNodes = 100000;
    static constexpr std::int64_t standardBytes = 32 * 1024 * 1024;
    // The largest list a reader of lists in this application takes (a bundle's Info.plist).
    static constexpr std::int64_t standardListBytes = 4 * 1024 * 1024;
    static constexpr std::int64_t standardMemoryPerListByte = 8;
    static constexpr std::int64_t standardMemoryForAnyList = 1024 * 1024;

    // The most levels of values: the top value is level 1, its children level 2.
    int depth = standardDepth;
    // The most values, dictionary keys included.
    std::int64_t nodes = standardNodes;
    // The most bytes of strings, keys (two per UTF-16 unit) and data.
    std::int64_t bytes = standardBytes;
    // The caller's size cap: it reads no list larger than this many bytes.
    std::int64_t listBytes = standardListBytes;
    // The most memory the values of a binary list may take: this many times listBytes, or
    // memoryForAnyList whatever the cap, whichever is more. An XML list writes every value out in six
    // bytes of markup or more and takes at most eight bytes of memory for each byte it has (a
    // dictionary's pair of an empty key and an empty value, thirteen bytes, takes a node of 96), so a
    // list the caller reads in XML takes no more; XML itself is not counted, since what its values
    // take follows its size.
    std::int64_t memoryPerListByte = standardMemoryPerListByte;
    std::int64_t memoryForAnyList = standardMemoryForAnyList;
};

// Why a list was not read.
enum class PropertyListRefusal
{
    // Not a property list, or one with markup or a layout this reader does not read.
    unreadable,
    // Values nest deeper than `PropertyListLimits::depth`.
    tooDeep,
    // More values than `PropertyListLimits::nodes`.
    tooManyNodes,
    // More bytes of text and data than `PropertyListLimits::bytes`.
    tooManyBytes,
    // A string or key holds a NUL character.
    nulInText,
    // The values would take more memory than the caller's size cap allows.
    tooMuchMemory,
};

// What one read of a list has used of its limits. Counts saturate instead of overflowing.
class PropertyListBudget
{
public:
    explicit PropertyListBudget(const PropertyListLimits &limits) : m_limits(limits), m_memoryBound(memoryBound(limits))
    {
    }

    // One more value at `level` (the top value is level 1).
    std::optional<PropertyListRefusal> addValue(int level) { return addValues(level, 1); }

    // `count` more values, the deepest of them at `deepestLevel`.
    std::optional<PropertyListRefusal> addValues(int deepestLevel, std::int64_t count)
    {
        if (deepestLevel > m_limits.depth)
            return PropertyListRefusal::tooDeep;
        if (count > m_limits.nodes - m_nodes)
            return PropertyListRefusal::tooManyNodes;
        m_nodes += count;
        return std::nullopt;
    }

    std::optional<PropertyListRefusal> addBytes(std::uint64_t bytes)
    {
        if (bytes > std::uint64_t(m_limits.bytes - m_bytes))
            return PropertyListRefusal::tooManyBytes;
        m_bytes += std::int64_t(bytes);
        return std::nullopt;
    }

    // `bytes` more of memory taken by the values (see PropertyListLimits::memoryPerListByte), before
    // they are built.
    std::optional<PropertyListRefusal> addMemory(std::uint64_t bytes)
    {
        if (bytes > std::uint64_t(m_memoryBound - m_memory))
            return PropertyListRefusal::tooMuchMemory;
        m_memory += std::int64_t(bytes);
        return std::nullopt;
    }

    std::int64_t nodes() const { return m_nodes; }
    std::int64_t bytes() const { return m_bytes; }

private:
    static std::int64_t memoryBound(const PropertyListLimits &limits)
    {
        const std::int64_t perByte = std::max<std::int64_t>(0, limits.memoryPerListByte);
        const std::int64_t listBytes = std::max<std::int64_t>(0, limits.listBytes);
        const std::int64_t scaled = perByte > 0 && listBytes > std::numeric_limits<std::int64_t>::max() / perByte
                                        ? std::numeric_limits<std::int64_t>::max()
                                        : perByte * listBytes;
        return std::max(limits.memoryForAnyList, scaled);
    }

    PropertyListLimits m_limits;
    std::int64_t m_memoryBound;
    std::int64_t m_nodes = 0;
    std::int64_t m_bytes = 0;
    std::int64_t m_memory = 0;
};
