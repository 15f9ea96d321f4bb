#pragma once

#include <QByteArrayView>

// The property-list parser descends one call per level of nesting, in both of its forms, so a
// hostile list of arrays nested a hundred thousand deep (a few hundred kilobytes in binary, under
// two megabytes as text) would overflow the reading thread's stack. Lists are therefore measured
// first, without recursion, and refused when they nest deeper than a limit:
// - a binary list by following its object references, each object once;
// - a text list by counting its open elements, skipping comments, processing instructions,
//   declarations and character data.
// It only measures: anything it cannot follow (a reference or offset out of range, a cycle,
// malformed markup) is left for the parser to refuse. Pure; any thread.
namespace PropertyListNesting {

// Far deeper than any real property list; much shallower than what exhausts a thread's stack.
inline constexpr int standardLimit = 256;

// True when `bytes` is a property list whose values nest more than `limit` levels deep.
bool isDeeperThan(QByteArrayView bytes, int limit = standardLimit);

} // namespace PropertyListNesting
