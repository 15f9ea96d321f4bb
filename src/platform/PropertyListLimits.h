#pragma once

#include <cstdint>
#include <optional>

// Property lists come from other applications and may be hostile. Reading one builds Qt values whose
// size a list of a few bytes could otherwise choose (a binary object referenced many times, values
// nested without end), so every read is bounded while it reads: the depth of the values, the count of
// values and the bytes of text and data they hold, each counted at every use of a shared object.
// Far deeper and larger than any real property list; far shallower and smaller than what exhausts a
// thread's stack or the process's memory.
struct PropertyListLimits
{
    static constexpr int standardDepth = 64;
    static constexpr std::int64_t standardNodes = 100000;
    static constexpr std::int64_t standardBytes = 32 * 1024 * 1024;

    // The most levels of values: the top value is level 1, its children level 2.
    int depth = standardDepth;
    // The most values, dictionary keys included.
    std::int64_t nodes = standardNodes;
    // The most bytes of strings, keys (two per UTF-16 unit) and data.
    std::int64_t bytes = standardBytes;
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
};

// What one read has used of its limits. Counts saturate instead of overflowing.
class PropertyListBudget
{
public:
    explicit PropertyListBudget(const PropertyListLimits &limits) : m_limits(limits) {}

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

    std::int64_t nodes() const { return m_nodes; }
    std::int64_t bytes() const { return m_bytes; }

private:
    PropertyListLimits m_limits;
    std::int64_t m_nodes = 0;
    std::int64_t m_bytes = 0;
};
