#pragma once

#include <QByteArrayView>

// The parser of binary property lists descends one call per level of nesting, so a hostile list of
// arrays nested a hundred thousand deep (a few hundred kilobytes) would overflow the reading
// thread's stack. Lists are therefore measured first: this walk follows the object references
// iteratively, each object once, and says whether the nesting goes deeper than a limit. It only
// measures: anything it cannot follow (a reference or offset out of range, a cycle) is left for the
// parser to refuse. Pure; any thread.
namespace BinaryPropertyListNesting {

// Far deeper than any real property list; much shallower than what exhausts a thread's stack.
inline constexpr int standardLimit = 256;

// True when `bytes` is a binary property list whose objects nest more than `limit` levels deep.
bool isDeeperThan(QByteArrayView bytes, int limit = standardLimit);

} // namespace BinaryPropertyListNesting
