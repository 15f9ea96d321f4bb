#pragma once

#include <QByteArrayView>

#include <cstdint>

// Property lists come from other applications and may be hostile; the parser trusts them in three
// ways that this guard checks first, on the bytes, without recursion:
// - it descends one call per level of nesting, in both of its forms (and frees the tree the same
//   way, also after an error), so arrays nested a hundred thousand deep would overflow the reading
//   thread's stack;
// - it copies a binary object at every reference to it, so a list of a few hundred bytes whose
//   arrays all share one child expands to billions of nodes;
// - the library's string and key accessors abort the process on a string holding a NUL character.
// The guard reads a list the way the parser will and measures the tree the parser would build: a
// binary list by following its object references from the top object (each object's subtree
// measured once, then counted again at every further reference, as the parser copies it) and looking
// at every string it reaches; a text list by reading its markup as the parser tokenises it (tags end
// at their first '>' outside double quotes; comments, processing instructions, the document type
// and character data are skipped as the parser skips them) and counting the elements that become
// values. A text list holds no NUL byte at all.
// Whatever the guard cannot follow exactly as the parser would is `unreadable` and never reaches
// the parser: markup that does not close, a '<' inside a tag, an element the parser does not know,
// a binary width, count, reference or offset out of range, a reference cycle. Valid lists never
// have any of these. Pure; any thread.
namespace PropertyListGuard {

// Far deeper and larger than any real property list; far shallower and smaller than what exhausts
// a thread's stack or the process's memory.
inline constexpr int standardDepthLimit = 64;
inline constexpr std::int64_t standardNodeLimit = 100000;

struct Limits
{
    // The most levels of values: the top value is level 1, its children level 2.
    int depth = standardDepthLimit;
    // The most values, keys included, once shared binary objects are counted at every use.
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
    // The guard cannot read the list as the parser would (see above).
    unreadable,
};

Verdict inspect(QByteArrayView bytes, Limits limits = {});

} // namespace PropertyListGuard
