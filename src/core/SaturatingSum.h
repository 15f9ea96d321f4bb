#pragma once

#include <QtGlobal>

#include <limits>

// Byte totals that never wrap: a sum that would pass the 64-bit limit stays at the limit (the receipt
// builder then refuses the total instead of showing a wrapped, negative number). Pure; any thread.
namespace SaturatingSum {

inline qint64 add(qint64 total, qint64 value)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(total, value, &sum))
        return value > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

} // namespace SaturatingSum
