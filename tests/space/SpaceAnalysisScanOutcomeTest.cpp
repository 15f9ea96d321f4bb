/*
 * Checks that a scan outcome hands back what was recorded in it, that the invariant checker
 * reports outcomes made inconsistent, and that the deduplication notes read as expected. Small
 * scopes are described through the builder, built into a shared outcome and read back by index or
 * path; only the storage test drives the writer directly. The mixed scope serves three tests: one
 * compares its records in detail, the other two alter the builder before building. Entries are
 * addressed by the order they were added in, so moving one in a builder chain shifts the indices
 * used in the checks.
 */
#include "SpaceAnalysisOutcomeBuilder.h"
#include "SpaceAnalysisOutcomeInvariants.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

namespace {

using Options = SpaceAnalysisOutcomeEntryOptions;

// Given to two paths of the mixed scope to make them one hard-link group, which comes back as the
// group ID "7:42".
constexpr SpaceAnalysisHardLinkKey spaceOutcomeTestLink{7, 42};

// One scope holding each kind of entry: a plain file, a hard-linked file seen twice, a link, a
// pipe, a package, a cloud placeholder and an undated file, in nested folders.
SpaceAnalysisOutcomeBuilder spaceOutcomeMixedScope()
{
    SpaceAnalysisOutcomeBuilder builder;
    // The order here fixes the entry indices 0 to 7, from a.txt to old.log. b.mov must stay ahead
    // of b-again.mov, since the first path of a hard link carries the bytes. The empty folder adds
    // a node but no entry, and gives another test a folder it can mark unreadable with nothing
    // below it.
    builder.scope(QStringLiteral("/s"), QStringLiteral("个人"))
        .entry(QStringLiteral("/s/a.txt"), 4096, {.logicalBytes = 4000})
        .entry(QStringLiteral("/s/sub/deep/b.mov"), 8192, {.hardLink = spaceOutcomeTestLink})
        .entry(QStringLiteral("/s/other/b-again.mov"), 8192, {.hardLink = spaceOutcomeTestLink})
        .entry(QStringLiteral("/s/sub/link"), 0, {.kind = SpaceAnalysisEntryKind::symbolicLink, .logicalBytes = 30})
        .entry(QStringLiteral("/s/sub/fifo"), 0, {.kind = SpaceAnalysisEntryKind::other})
        .entry(QStringLiteral("/s/Tool.app"), 12000, {.kind = SpaceAnalysisEntryKind::package})
        .entry(QStringLiteral("/s/cloud.pdf"), 0, {.logicalBytes = 5000, .isDatalessPlaceholder = true})
        .entry(QStringLiteral("/s/sub/old.log"), 512, {.undated = true})
        .directory(QStringLiteral("/s/empty"));
    return builder;
}

// Linear search for the first node with exactly this path. The result is -1 when there is none, so
// check it before using it as an index.
qsizetype spaceOutcomeNodeIndex(const SpaceAnalysisScanOutcome &outcome, const QString &path)
{
    for (qsizetype i = 0; i < outcome.nodeCount(); ++i) {
        if (outcome.nodePath(i) == path)
            return i;
    }
    return -1;
}

} // namespace

TEST(SpaceAnalysisScanOutcome, HandsOutEntriesAndNodesAsTheBuilderRecordedThem)
{
    const SpaceAnalysisSharedOutcome outcome = spaceOutcomeMixedScope().build();
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());

    // Stops the test on a mismatch, because the lines below read entries up to index 7.
    ASSERT_EQ(outcome->entryCount(), 8);
    // The further hard-link path keeps its full 8192 bytes as an entry, although its folder's
    // total leaves them out. The builder got no logical size for it, so the allocated size is
    // expected there too.
    SpaceAnalysisEntry again;
    again.path = QStringLiteral("/s/other/b-again.mov");
    again.displayName = QStringLiteral("b-again.mov");
    again.allocatedBytes = 8192;
    again.logicalBytes = 8192;
    again.modifiedAt = SpaceAnalysisOutcomeBuilder::defaultModifiedAt();
    again.rootPath = QStringLiteral("/s");
    again.linkGroupID = QStringLiteral("7:42");
    EXPECT_EQ(outcome->entry(2), again);
    EXPECT_EQ(outcome->entry(1).linkGroupID, again.linkGroupID) << "the first path carries the group too";
    EXPECT_EQ(outcome->entry(0).logicalBytes, 4000);
    EXPECT_FALSE(outcome->entry(7).modifiedAt.has_value());
    EXPECT_TRUE(outcome->entry(6).isDatalessPlaceholder);
    EXPECT_EQ(outcome->entryKind(5), SpaceAnalysisEntryKind::package);
    EXPECT_EQ(outcome->entryAllocatedBytes(5), 12000);
    EXPECT_EQ(outcome->nodePath(outcome->entryParentNode(3)), QStringLiteral("/s/sub"));

    SpaceAnalysisTreeNode root;
    root.path = QStringLiteral("/s");
    root.displayName = QStringLiteral("个人");
    // The hard-linked 8192 bytes are added once. The link, the pipe and the cloud placeholder
    // allocate nothing, so the sum is 24,800.
    root.totalBytes = 4096 + 8192 + 12000 + 512;
    // Only what lies directly in /s counts here: a.txt and the package, 16,096 bytes.
    root.ownFileBytes = 4096 + 12000;
    // sub, other and empty; the package is an entry, not a child directory.
    root.childDirectoryCount = 3;
    // a.txt and cloud.pdf. Tool.app adds its bytes to the folder but is not counted as a file, and
    // files in subfolders are left to their own nodes.
    root.fileCount = 2;
    root.rootPath = QStringLiteral("/s");
    EXPECT_EQ(outcome->node(0), root);
    const qsizetype other = spaceOutcomeNodeIndex(*outcome, QStringLiteral("/s/other"));
    ASSERT_GE(other, 0);
    EXPECT_EQ(outcome->node(other).fileCount, 1) << "a further hard-link path is still a file";
    EXPECT_EQ(outcome->node(other).totalBytes, 0) << "but its bytes count at the first path only";
    const qsizetype deep = spaceOutcomeNodeIndex(*outcome, QStringLiteral("/s/sub/deep"));
    ASSERT_GE(deep, 0);
    EXPECT_EQ(outcome->node(deep).depth, 2);
    EXPECT_EQ(outcome->node(deep).displayName, QStringLiteral("deep"));
    EXPECT_EQ(outcome->nodeParent(deep), spaceOutcomeNodeIndex(*outcome, QStringLiteral("/s/sub")));
    EXPECT_EQ(outcome->nodeParent(0), -1);

    const SpaceAnalysisScanSummary &summary = outcome->summary();
    EXPECT_EQ(summary.scannedTotalBytes, root.totalBytes);
    EXPECT_EQ(summary.skippedSymbolicLinkCount, 1);
    // The eight entries plus the folders sub, sub/deep, other and empty; the scope root itself is
    // not counted.
    EXPECT_EQ(summary.inspectedEntryCount, 8 + 4);
    const SpaceAnalysisDeduplicationSummary &dedup = outcome->deduplication();
    // One group with one repeated member saves 8192 bytes, and the one placeholder brings its 5000
    // logical bytes. The extra parentheses keep the macro from splitting the braced list at its
    // commas.
    EXPECT_EQ(dedup, (SpaceAnalysisDeduplicationSummary{1, 1, 8192, 0, 1, 5000, true}));
}

TEST(SpaceAnalysisScanOutcome, HardLinkAcrossScopesCountsOnceInTheFirstScope)
{
    const SpaceAnalysisSharedOutcome outcome = SpaceAnalysisOutcomeBuilder()
                                                   .scope(QStringLiteral("/one"))
                                                   .scope(QStringLiteral("/two"))
                                                   .entry(QStringLiteral("/one/f"), 1000, {.hardLink = SpaceAnalysisHardLinkKey{1, 5}})
                                                   .entry(QStringLiteral("/two/f"), 1000, {.hardLink = SpaceAnalysisHardLinkKey{1, 5}})
                                                   .entry(QStringLiteral("/two/g"), 1000, {.hardLink = SpaceAnalysisHardLinkKey{2, 5}})
                                                   .build();
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());
    EXPECT_EQ(outcome->nodeTotalBytes(0), 1000);
    // /two holds two files of 1000 bytes, but f was already counted under /one, so only g is left.
    EXPECT_EQ(outcome->nodeTotalBytes(1), 1000);
    EXPECT_EQ(outcome->entry(1).rootPath, QStringLiteral("/two"));
    EXPECT_EQ(outcome->deduplication().crossDeviceGroupCount, 1);
    // {1, 5} and {2, 5} differ in their first number and stay separate groups, so /two/g forms a
    // group with a single path.
    EXPECT_EQ(outcome->deduplication().hardLinkGroupCount, 2);
}

TEST(SpaceAnalysisScanOutcome, MarksEverythingBelowANameThatIsNotUtf8)
{
    // The paths are given as raw bytes because a QString could not carry the bad names: 0xff and
    // 0xfe never occur in UTF-8. The third name is valid UTF-8 beyond ASCII and must stay exact.
    const SpaceAnalysisSharedOutcome outcome = SpaceAnalysisOutcomeBuilder()
                                                   .scope(QStringLiteral("/s"))
                                                   .entry(QByteArray("/s/bad\xff/inner/f.txt"), 10)
                                                   .entry(QByteArray("/s/odd\xfe.txt"), 10)
                                                   .entry(QByteArray("/s/fine/\xe6\x96\x87.txt"), 10)
                                                   .build();
    ASSERT_EQ(outcome->entryCount(), 3);
    // f.txt is a valid name itself; the folder two levels up makes its path inexact.
    EXPECT_FALSE(outcome->entry(0).pathIsExact);
    EXPECT_FALSE(outcome->entry(1).pathIsExact);
    EXPECT_TRUE(outcome->entry(2).pathIsExact);
    EXPECT_EQ(outcome->entry(2).path, QStringLiteral("/s/fine/文.txt"));
    // The invalid byte is decoded to the replacement character U+FFFD, so the folder is found
    // under that spelling.
    const qsizetype bad = spaceOutcomeNodeIndex(*outcome, QStringLiteral("/s/bad\ufffd"));
    ASSERT_GE(bad, 0);
    EXPECT_FALSE(outcome->node(bad).pathIsExact);
    // Relies on inner being recorded directly after its parent, which gives it the next node
    // index.
    EXPECT_FALSE(outcome->node(bad + 1).pathIsExact) << "a folder below it is marked too";
    EXPECT_TRUE(outcome->node(0).pathIsExact);
}

// Each case spoils one thing in an otherwise consistent mixed scope and names a part of the
// message the checker must give. In the lost.bin case, /s/sub owns only the 512 bytes of old.log;
// the uncounted 700 bytes bring its entries to 1212.
TEST(SpaceAnalysisOutcomeInvariantChecker, CatchesAnOutcomeBreakingEachInvariant)
{
    struct Case
    {
        const char *what;
        std::function<void(SpaceAnalysisOutcomeBuilder &)> breakIt;
        const char *expected;
    };
    const Case cases[] = {
        {"roots do not add up to the scanned total",
         [](SpaceAnalysisOutcomeBuilder &b) { b.adjustSummary([](SpaceAnalysisScanSummary &s) { s.scannedTotalBytes += 1; }); },
         "scope roots total"},
        {"a file's bytes missing from its folder",
         [](SpaceAnalysisOutcomeBuilder &b) { b.entry(QStringLiteral("/s/sub/lost.bin"), 700, {.counted = false}); },
         "node /s/sub owns 512 bytes, its entries count 1212"},
        {"deduplicated bytes do not close the sum",
         [](SpaceAnalysisOutcomeBuilder &b) { b.adjustDeduplication([](SpaceAnalysisDeduplicationSummary &d) { d.deduplicatedBytes = 0; }); },
         "scanned plus deduplicated"},
        {"link count differs from the links recorded",
         [](SpaceAnalysisOutcomeBuilder &b) { b.adjustSummary([](SpaceAnalysisScanSummary &s) { s.skippedSymbolicLinkCount = 0; }); },
         "1 symbolic-link entries, 0 skipped links"},
        {"something recorded below an unlisted folder",
         [](SpaceAnalysisOutcomeBuilder &b) { b.unreadable(QStringLiteral("/s/sub/deep")); },
         "entry /s/sub/deep/b.mov lies below an unreadable directory"},
    };
    for (const Case &c : cases) {
        // A fresh builder for each case, so that one break does not carry over into the next.
        SpaceAnalysisOutcomeBuilder builder = spaceOutcomeMixedScope();
        c.breakIt(builder);
        const QStringList found = SpaceAnalysisOutcomeInvariants::violations(*builder.build());
        // Looks for a substring of all the messages joined, since one break may violate several
        // invariants at once.
        EXPECT_TRUE(found.join(u'\n').contains(QString::fromUtf8(c.expected))) << c.what << ": " << found.join(u'\n').toStdString();
    }
}

TEST(SpaceAnalysisOutcomeInvariantChecker, AcceptsACancelledOutcomeWithAnUnreadableFolder)
{
    // Nothing is recorded below /s/empty, so marking it unreadable breaks no invariant, unlike
    // /s/sub/deep in the test above.
    const SpaceAnalysisSharedOutcome outcome = spaceOutcomeMixedScope().unreadable(QStringLiteral("/s/empty")).cancelled().build();
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());
    EXPECT_EQ(outcome->summary().unreadableDirectoryCount, 1);
    EXPECT_FALSE(outcome->node(spaceOutcomeNodeIndex(*outcome, QStringLiteral("/s/empty"))).isReadable);
}

TEST(SpaceAnalysisDeduplicationNotes, ReadAsThePageShowsThem)
{
    const ChineseLocale locale;
    struct Case
    {
        const char *what;
        SpaceAnalysisDeduplicationSummary summary;
        QString precision;
        // Holds no value when there is nothing deduplicated to tell, whereas the precision note is
        // always present.
        std::optional<QString> hardLinks;
    };
    const QString plain = QStringLiteral("分配大小之和");
    const QString upperBound = QStringLiteral("分配大小之和；若存在写时复制共享（reflink），实际占用可能更小（本应用不查询共享数据块）");
    // The sizes use decimal units: 2,469,134 bytes round to 2.5 MB, where division by 1024 twice
    // would give 2.4.
    const Case cases[] = {
        {"all zero", {}, plain, std::nullopt},
        {"files counted", {.capacityIsUpperBound = true}, upperBound, std::nullopt},
        {"grouped counts", {1234, 5678, 2'469'134, 0, 0, 0, true}, upperBound,
         QStringLiteral("已按硬链接去重：1,234 组、5,678 个重复成员，少计 2.5 MB")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.summary.precisionNote(), c.precision) << c.what;
        EXPECT_EQ(c.summary.hardLinkNote(), c.hardLinks) << c.what;
    }

    // The same figures reached through the builder: of three paths to one file the first counts,
    // and the other two leave out 2 × 1,234,567 = 2,469,134 bytes.
    SpaceAnalysisOutcomeBuilder threePaths;
    threePaths.scope(QStringLiteral("/s"));
    for (const char *path : {"/s/a", "/s/b", "/s/c/d"})
        threePaths.entry(QString::fromUtf8(path), 1'234'567, {.hardLink = SpaceAnalysisHardLinkKey{3, 9}});
    const SpaceAnalysisSharedOutcome outcome = threePaths.build();
    EXPECT_EQ(outcome->deduplication().hardLinkNote(), QStringLiteral("已按硬链接去重：1 组、2 个重复成员，少计 2.5 MB"));
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());
}

TEST(SpaceAnalysisScanOutcome, KeepsEntriesAndNamesIntactAcrossStorageChunks)
{
    // Enough entries to fill more than one record chunk and names enough for more than one pool chunk.
    constexpr qsizetype count = 70'000;
    SpaceAnalysisScanOutcomeWriter writer;
    const qsizetype root = writer.addScopeRoot({QStringLiteral("大"), QStringLiteral("/big"), SpaceAnalysisScopeSource::common});
    qsizetype folder = root;
    for (qsizetype i = 0; i < count; ++i) {
        // Starts a new folder at 0, 10,000 and so on up to 60,000, which makes seven, folder-0 to
        // folder-6.
        if (i % 10'000 == 0)
            folder = writer.addDirectory(root, QByteArray(QByteArray("folder-") + QByteArray::number(i / 10'000)));
        // Name and size both carry the index, so a record or name mixed up with another one shows
        // in the checks below.
        writer.addEntry(folder, QByteArray(QByteArray("entry-name-number-") + QByteArray::number(i)), {.allocatedBytes = i});
    }
    const SpaceAnalysisSharedOutcome outcome = writer.finish({}, {});
    ASSERT_EQ(outcome->entryCount(), count);
    // The first and last entries, one in between, and the two on either side of 2^16.
    for (qsizetype i : {qsizetype(0), qsizetype(52'000), qsizetype(65'535), qsizetype(65'536), count - 1}) {
        EXPECT_EQ(outcome->entryPath(i), QStringLiteral("/big/folder-%1/entry-name-number-%2").arg(QString::number(i / 10'000), QString::number(i)));
        EXPECT_EQ(outcome->entryAllocatedBytes(i), i);
    }
    // The sum of 0 to 69,999 is 2,449,965,000, more than a signed 32-bit number holds. All of it
    // lies in the subfolders, so the root's total must gather what is below it.
    EXPECT_EQ(outcome->nodeTotalBytes(root), count * (count - 1) / 2);
    EXPECT_EQ(outcome->node(root).childDirectoryCount, 7);
}
