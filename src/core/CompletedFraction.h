#pragma once

#include <QtGlobal>

// How far a run of counted steps has come, for a progress bar and its accessibility value: the
// fraction done (0 to 1) and the whole percentage truncated toward zero. Both are 0 while the total
// is below 1; a completed count outside 0…total is held to that range. Pure; any thread.
struct CompletedFraction
{
    double fraction = 0;
    qint64 percent = 0;

    static CompletedFraction of(qint64 completedCount, qint64 totalCount);
};
