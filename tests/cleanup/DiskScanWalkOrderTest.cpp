#include "DiskScanWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

// The candidates are put in order where they are, by following the cycles of the sorted order:
// the result must be the stable largest-first order, every candidate present once.
TEST(DiskScanWalkOrder, PutsCandidatesLargestFirstKeepingTheWalkOrderOfEqualSizes)
{
    for (const int count : {0, 1, 2, 7, 1000}) {
        SCOPED_TRACE(count);
        std::mt19937 random{quint32(count)};
        std::uniform_int_distribution<int> size(0, 9);
        QList<CleanupFileCandidate> walked;
        for (int i = 0; i < count; ++i) {
            CleanupFileCandidate candidate;
            candidate.setId(QString::number(i));
            candidate.setAllocatedBytes(qint64(size(random)) * 4096);
            walked.append(candidate);
        }
        QList<CleanupFileCandidate> expected = walked;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const CleanupFileCandidate &a, const CleanupFileCandidate &b) {
                             return a.allocatedBytes() > b.allocatedBytes();
                         });
        EXPECT_EQ(DiskScanWalk::candidatesLargestFirst(walked), expected);
    }
}
