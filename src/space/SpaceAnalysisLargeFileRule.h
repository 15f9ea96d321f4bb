#pragma once

#include <QHashFunctions>
#include <QList>
#include <QtGlobal>

// Which entries count as large files: those whose allocated bytes reach `minimumBytes`. The results
// page starts at 100 MiB and offers four thresholds. Plain value.
struct SpaceAnalysisLargeFileRule
{
    static constexpr qint64 defaultMinimumBytes = 104'857'600;

    qint64 minimumBytes = defaultMinimumBytes;

    bool includes(qint64 allocatedBytes) const { return allocatedBytes >= minimumBytes; }

    // 50 MiB, 100 MiB, 500 MiB and 1 GiB.
    static QList<SpaceAnalysisLargeFileRule> offeredThresholds()
    {
        return {{52'428'800}, {104'857'600}, {524'288'000}, {1'073'741'824}};
    }

    bool operator==(const SpaceAnalysisLargeFileRule &) const = default;
};

inline size_t qHash(const SpaceAnalysisLargeFileRule &rule, size_t seed = 0)
{
    return qHash(rule.minimumBytes, seed);
}
