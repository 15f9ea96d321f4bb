/*
 * Checks that a file met under several names is counted once, and that byte sums stop at the
 * largest qint64 instead of wrapping, both in the ledger and in the folder totals of a finished
 * outcome.
 */
#include "SpaceAnalysisHardLinkLedger.h"
#include "SpaceAnalysisScanOutcomeWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr qint64 spaceLedgerLargest = std::numeric_limits<qint64>::max();

} // namespace

TEST(SpaceAnalysisHardLinkLedger, CountsEachDeviceAndInodeOnceAndInodesMetOnSeveralDevices)
{
    SpaceAnalysisHardLinkLedger ledger;
    // The result is true for the first sighting of a device and inode pair and false for a repeat.
    EXPECT_TRUE(ledger.recordSighting({1, 5}, 4096));
    EXPECT_TRUE(ledger.recordSighting({2, 5}, 4096)) << "the same inode on another device is another file";
    EXPECT_TRUE(ledger.recordSighting({3, 5}, 4096));
    EXPECT_TRUE(ledger.recordSighting({1, 6}, 8192));
    EXPECT_FALSE(ledger.recordSighting({1, 5}, 4096));
    EXPECT_FALSE(ledger.recordSighting({1, 6}, 8192));

    // Six sightings of four pairs leave two repeats, and only their sizes, 4096 and 8192, count as
    // deduplicated.
    EXPECT_EQ(ledger.groupCount(), 4);
    EXPECT_EQ(ledger.memberCount(), 2);
    EXPECT_EQ(ledger.deduplicatedBytes(), 4096 + 8192);
    EXPECT_EQ(ledger.crossDeviceGroupCount(), 1) << "inode 5 on three devices is one such inode";
}

TEST(SpaceAnalysisHardLinkLedger, SumsBeyondSixtyThreeBitsStayAtTheLimit)
{
    SpaceAnalysisHardLinkLedger ledger;
    // The first sighting saves nothing, the second brings the sum to the limit and the third must
    // leave it there.
    ledger.recordSighting({1, 5}, spaceLedgerLargest);
    ledger.recordSighting({1, 5}, spaceLedgerLargest);
    ledger.recordSighting({1, 5}, spaceLedgerLargest);
    EXPECT_EQ(ledger.deduplicatedBytes(), spaceLedgerLargest);

    SpaceAnalysisScanOutcomeWriter writer;
    const qsizetype root = writer.addScopeRoot({QStringLiteral("s"), QStringLiteral("/s"), {}});
    const qsizetype folder = writer.addDirectory(root, "a");
    writer.addEntry(root, "big", {.allocatedBytes = spaceLedgerLargest});
    writer.addEntry(folder, "one", {.allocatedBytes = spaceLedgerLargest});
    writer.addEntry(folder, "two", {.allocatedBytes = spaceLedgerLargest});
    const SpaceAnalysisSharedOutcome outcome = writer.finish({}, {});
    // Both the folder's own sum and the total passed up to the root would exceed the limit.
    EXPECT_EQ(outcome->node(1).ownFileBytes, spaceLedgerLargest);
    EXPECT_EQ(outcome->node(0).totalBytes, spaceLedgerLargest);
}
