#pragma once

#include <QByteArrayView>

#include <cstdint>

// Property lists come from other applications and may be hostile; the parser trusts them in three
// ways that this guard checks first, on the bytes, without recursion:
// - it descends one call per level of nesting, in both of its forms, so arrays nested a hundred
//   thousand deep would overflow the reading thread's stack;
// - it copies a binary object at every reference to it, so a list of a few hundred bytes whose
//   arrays all share one child expands to billions of nodes;
// - the library's string and key accessors abort the process on a string holding a NUL character.
// A binary list is measured by following its object references (each object's subtree measured
// once, then counted again at every further reference, as the parser would copy it), and every
// string object is looked at; a text list by counting its elements, skipping comments, processing
// instructions, declarations and character data, and it may hold no NUL byte at all.
// It only measures: anything it cannot follow (a reference or offset out of range, a cycle,
// malformed markup) is left for the parser to refuse. Pure; any thread.
namespace PropertyListGuard {

// Far deeper and larger than any real property list; far shallower and smaller than what exhausts
// a thread's stack or the process's memory.
inline constexpr int standardDepthLimit = 64;
inline constexpr std::int64_t standardNodeLimit = 100000;

struct Limits
{
    int depth = standardDepthLimit;
    std::int64_t nodes = standardNodeLimit;
};

enum class Verdict
{
    acceptable,
    // Values nest more than `Limits::depth` levels deep.
    tooDeep,
    // The parsed list would hold more than `Limits::nodes` values (keys included).
    tooManyNodes,
    // A string or key holds a NUL character.
    nulInText,
};

Verdict inspect(QByteArrayView bytes, Limits limits = {});

} // namespace PropertyListGuard
