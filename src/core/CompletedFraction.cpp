#include "CompletedFraction.h"

#include <algorithm>
#include <limits>

CompletedFraction CompletedFraction::of(qint64 completedCount, qint64 totalCount)
{
    if (totalCount < 1)
        return {};
    const qint64 completed = std::clamp<qint64>(completedCount, 0, totalCount);
    // Integer arithmetic, so that 2 of 3 gives 66 and 29 of 100 gives 29 without floating drift;
    // only totals too large for the product fall back to division first.
    const qint64 percent = completed <= std::numeric_limits<qint64>::max() / 100
                               ? completed * 100 / totalCount
                               : completed / (totalCount / 100);
    return {double(completed) / double(totalCount), percent};
}
