#include "SpaceAnalysisScanRun.h"

#include "DeepFolderChain.h"
#include "FixedClock.h"
#include "OpenDescriptors.h"
#include "SpaceAnalysisOutcomeComparison.h"
#include "SpaceAnalysisOutcomeInvariants.h"
#include "SpaceAnalysisScanTree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <thread>
#include <fcntl.h>
#include <sys/resource.h>

namespace {

// About 530 entries in folders of varied fan-out and depth (files of varied size, hard links
// between folders, links, a pipe) and, in a second scope, a package of 300 folders.
QList<SpaceAnalysisScope> spaceConcurrencyTree(SpaceAnalysisScanTree &tree)
{
    FileTreeBuilder &files = tree.files();
    for (int a = 0; a < 6; ++a) {
        for (int b = 0; b < 2 * (a + 1); ++b) {
            const QString folder = QStringLiteral("s/a%1/b%2").arg(a).arg(b);
            for (int f = 0; f < 12; ++f)
                files.fileOfSize(folder + QStringLiteral("/f%1").arg(f), (a * 7 + b * 3 + f) % 5 * 1500);
            if (b % 3 == 0)
                files.file(folder + QStringLiteral("/deep/er/still/leaf"), "leaf");
        }
    }
    for (int i = 0; i < 10; ++i)
        files.hardLink(QStringLiteral("s/a5/b0/link%1").arg(i), QStringLiteral("s/a1/b1/f%1").arg(i));
    files.symlink(QStringLiteral("s/a3/up"), QStringLiteral("..")).symlink(QStringLiteral("s/a0/b0/f0-link"), QStringLiteral("f0"));
    tree.fifo(QStringLiteral("s/a4/pipe"));
    for (int p = 0; p < 300; ++p)
        files.file(QStringLiteral("apps/bin/Big.app/Contents/p%1/x").arg(p), "x");
    return {tree.scope(QStringLiteral("s")), tree.scope(QStringLiteral("apps"))};
}

SpaceAnalysisScannerOptions spaceConcurrencyOptions(int workers)
{
    SpaceAnalysisScannerOptions options;
    options.clock = FixedClock().clock();
    // Every look at the throttle finds a report due.
    auto ticks = std::make_shared<std::atomic<qint64>>(0);
    options.monotonicClock = [ticks] { return std::chrono::nanoseconds(std::chrono::seconds(ticks->fetch_add(1))); };
    options.workerCount = workers;
    return options;
}

SpaceAnalysisSharedOutcome spaceConcurrencyScan(const QList<SpaceAnalysisScope> &scopes, const SpaceAnalysisScannerOptions &options,
                                                const CancellationToken &cancellation = {},
                                                const SpaceAnalysisScanProgressHandler &progress = {})
{
    return SpaceAnalysisScanRun::run(scopes, options, cancellation, progress);
}

// A scan whose cancellation is requested while a folder is opened, when `cancelsAt` says so of its
// name (asked from every thread that opens folders); the scan has ended when it returns.
SpaceAnalysisSharedOutcome spaceConcurrencyScanCancelledAtOpen(const QList<SpaceAnalysisScope> &scopes, int workers,
                                                               std::function<bool(QByteArrayView)> cancelsAt)
{
    CancellationToken cancellation;
    SpaceAnalysisScannerOptions options = spaceConcurrencyOptions(workers);
    options.directoryOpenCall = [cancellation, cancelsAt = std::move(cancelsAt)](int parent, const char *name,
                                                                                 int flags) {
        if (cancelsAt(QByteArrayView(name)))
            CancellationToken(cancellation).cancel();
        return ::openat(parent, name, flags);
    };
    return spaceConcurrencyScan(scopes, options, cancellation);
}

// Lowers this process's limit of open descriptors for its life, then sets it back.
class SpaceConcurrencyDescriptorLimit
{
public:
    explicit SpaceConcurrencyDescriptorLimit(rlim_t limit)
    {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &m_saved), 0);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    }
    ~SpaceConcurrencyDescriptorLimit() { EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &m_saved), 0); }
    SpaceConcurrencyDescriptorLimit(const SpaceConcurrencyDescriptorLimit &) = delete;
    SpaceConcurrencyDescriptorLimit &operator=(const SpaceConcurrencyDescriptorLimit &) = delete;

private:
    struct rlimit m_saved{};
};

qsizetype spaceConcurrencyPackageEntry(const SpaceAnalysisScanOutcome &outcome)
{
    for (qsizetype i = 0; i < outcome.entryCount(); ++i) {
        if (outcome.entryKind(i) == SpaceAnalysisEntryKind::package)
            return i;
    }
    return -1;
}

} // namespace

TEST(SpaceAnalysisScannerConcurrency, OneAndEightWorkersGiveTheSameOutcome)
{
    SpaceAnalysisScanTree tree;
    QList<SpaceAnalysisScope> scopes = spaceConcurrencyTree(tree);
    // Chains of folders: one past the deepest level listed, hard-linked files met first at the bottom
    // of one chain and again in the other and near the top, and branches along the way, so that the
    // walk keeps waiting for the one folder it needs while the workers read the branches after it.
    FileTreeBuilder &files = tree.files();
    QString deep = QStringLiteral("chains/deep");
    QString second = QStringLiteral("chains/second");
    for (int level = 0; level < 70; ++level) {
        deep += QStringLiteral("/l%1").arg(level);
        files.fileOfSize(deep + u"/f", 100 + level);
        if (level < 30) {
            second += QStringLiteral("/m%1").arg(level);
            files.fileOfSize(second + u"/g", 3000);
            if (level % 4 == 0)
                files.fileOfSize(second + QStringLiteral("/branch/b%1/h").arg(level), 1500);
        }
    }
    files.hardLink(QStringLiteral("chains/second/first-again"), deep.section(u'/', 0, 40) + u"/f");
    files.hardLink(deep.section(u'/', 0, 20) + u"/linked", second + u"/g");
    scopes.prepend(tree.scope(QStringLiteral("chains")));
    const SpaceAnalysisSharedOutcome one = spaceConcurrencyScan(scopes, spaceConcurrencyOptions(1));
    ASSERT_EQ(SpaceAnalysisOutcomeInvariants::violations(*one), QStringList());
    EXPECT_EQ(one->deduplication().hardLinkGroupCount, 12);
    EXPECT_EQ(one->deduplication().hardLinkMemberCount, 12);
    EXPECT_EQ(one->summary().unreadableDirectoryCount, 1) << "the level past the deepest listed";
    EXPECT_GT(one->entryCount(), 600);

    // Every folder opens after a random delay of up to half a millisecond, so that which worker reads
    // what, and when, differs from run to run.
    for (const int workers : {2, 3, 8}) {
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, seed " << seed);
            SpaceAnalysisScannerOptions options = spaceConcurrencyOptions(workers);
            auto opened = std::make_shared<std::atomic<unsigned>>(0);
            options.directoryOpenCall = [opened, seed](int parent, const char *name, int flags) {
                std::minstd_rand random(seed * 7919 + opened->fetch_add(1));
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                return ::openat(parent, name, flags);
            };
            const SpaceAnalysisSharedOutcome parallel = spaceConcurrencyScan(scopes, options);
            EXPECT_EQ(SpaceAnalysisOutcomeComparison::differences(*parallel, *one), QStringList());
        }
    }
}

TEST(SpaceAnalysisScannerConcurrency, CancellingInsideAScopeLeavesAPrefixOfTheCompleteOutcome)
{
    SpaceAnalysisScanTree tree;
    const QList<SpaceAnalysisScope> scopes = spaceConcurrencyTree(tree);
    const SpaceAnalysisSharedOutcome complete = spaceConcurrencyScan(scopes, spaceConcurrencyOptions(1));

    // The second report inside the first scope (at 512 inspected entries) cancels the scan.
    CancellationToken cancellation;
    int reports = 0;
    const SpaceAnalysisSharedOutcome partial =
        spaceConcurrencyScan(scopes, spaceConcurrencyOptions(8), cancellation, [&](const SpaceAnalysisScanProgress &report) {
            if (++reports == 3)
                cancellation.cancel();
            EXPECT_LE(report.inspectedEntryCount, 512);
        });

    EXPECT_TRUE(partial->summary().cancelled);
    EXPECT_EQ(partial->summary().inspectedEntryCount, 512);
    EXPECT_LT(partial->entryCount(), complete->entryCount());
    EXPECT_EQ(partial->scopes().size(), 1) << "the second scope is never started";
    EXPECT_EQ(SpaceAnalysisOutcomeComparison::prefixDifferences(*partial, *complete), QStringList());
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*partial), QStringList());
}

TEST(SpaceAnalysisScannerConcurrency, CancellingInsideAPackageKeepsItsPartialSizeAndAPrefix)
{
    SpaceAnalysisScanTree tree;
    const QList<SpaceAnalysisScope> scopes = spaceConcurrencyTree(tree);
    const SpaceAnalysisSharedOutcome complete = spaceConcurrencyScan(scopes, spaceConcurrencyOptions(1));

    const SpaceAnalysisSharedOutcome partial =
        spaceConcurrencyScanCancelledAtOpen(scopes, 1, [](QByteArrayView name) { return name == "p150"; });

    EXPECT_TRUE(partial->summary().cancelled);
    EXPECT_EQ(SpaceAnalysisOutcomeComparison::prefixDifferences(*partial, *complete), QStringList());
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*partial), QStringList());
    // The package is the last entry recorded, with what was summed before the cancellation.
    const qsizetype package = spaceConcurrencyPackageEntry(*partial);
    ASSERT_EQ(package, partial->entryCount() - 1);
    EXPECT_GT(partial->entryAllocatedBytes(package), 0);
    EXPECT_LT(partial->entryAllocatedBytes(package), complete->entryAllocatedBytes(package));
}

// A cancellation while a huge folder is being read stops its listing within a few thousand entries,
// whoever reads it, and the scan ends with a prefix of the complete outcome. Seen from outside: of a
// folder of 2,500 packages, fewer than half are measured, once the scan has ended.
// Inside a package a huge folder's listing stops as well, and the package keeps its partial size.
TEST(SpaceAnalysisScannerConcurrency, CancellingInsideAHugeFolderStopsItsListing)
{
    constexpr int packages = 2500;
    SpaceAnalysisScanTree tree;
    FileTreeBuilder &files = tree.files();
    for (int p = 0; p < packages; ++p)
        files.directory(QStringLiteral("wide/huge/p%1.app").arg(p));
    for (int f = 0; f < packages; ++f)
        files.fileOfSize(QStringLiteral("bundle/bin/Big.app/Contents/Resources/r%1").arg(f), 1);
    const SpaceAnalysisScope wide = tree.scope(QStringLiteral("wide"));
    const SpaceAnalysisScope bundle = tree.scope(QStringLiteral("bundle"));

    for (const int workers : {1, 8}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        const SpaceAnalysisSharedOutcome complete = spaceConcurrencyScan({wide}, spaceConcurrencyOptions(workers));
        auto measured = std::make_shared<std::atomic<int>>(0);
        // The first package measured cancels the scan; every package measured is counted.
        const SpaceAnalysisSharedOutcome partial =
            spaceConcurrencyScanCancelledAtOpen({wide}, workers, [measured](QByteArrayView name) {
                return name.endsWith(".app") && measured->fetch_add(1) == 0;
            });
        EXPECT_TRUE(partial->summary().cancelled);
        EXPECT_LT(measured->load(), packages / 2);
        EXPECT_EQ(SpaceAnalysisOutcomeComparison::prefixDifferences(*partial, *complete), QStringList());
        EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*partial), QStringList());
    }

    const SpaceAnalysisSharedOutcome complete = spaceConcurrencyScan({bundle}, spaceConcurrencyOptions(1));
    const SpaceAnalysisSharedOutcome partial =
        spaceConcurrencyScanCancelledAtOpen({bundle}, 1, [](QByteArrayView name) { return name == "Resources"; });
    EXPECT_TRUE(partial->summary().cancelled);
    EXPECT_EQ(SpaceAnalysisOutcomeComparison::prefixDifferences(*partial, *complete), QStringList());
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*partial), QStringList());
    const qsizetype package = spaceConcurrencyPackageEntry(*partial);
    ASSERT_EQ(package, partial->entryCount() - 1);
    EXPECT_LT(partial->entryAllocatedBytes(package), complete->entryAllocatedBytes(package) / 2);
}

// A package thousands of levels deep is walked like the scope, whatever the limit of open
// descriptors: with a few dozen descriptors to spare, its folders past the deepest level listed are
// cut and counted unreadable, and no other folder is starved of a descriptor: the outcome is the one
// the scan finds at the ordinary limit.
TEST(SpaceAnalysisScannerConcurrency, ADeepPackageAtALowDescriptorLimitReportsItsCutAndStarvesNoOtherFolder)
{
    SpaceAnalysisScanTree tree;
    FileTreeBuilder &files = tree.files();
    files.fileOfSize(QStringLiteral("s/Deep.app/f"), 3000);
    for (int folder = 0; folder < 64; ++folder) {
        files.fileOfSize(QStringLiteral("s/o%1/sub/f").arg(folder), 3000)
            .fileOfSize(QStringLiteral("s/o%1/g").arg(folder), 1000);
    }
    const DeepFolderChain chain(tree.path(QStringLiteral("s/Deep.app")), 20000, 100, 3000);
    const QList<SpaceAnalysisScope> scopes{tree.scope(QStringLiteral("s"))};
    const SpaceAnalysisSharedOutcome ordinary = spaceConcurrencyScan(scopes, spaceConcurrencyOptions(8));
    SpaceAnalysisSharedOutcome limited;
    {
        const SpaceConcurrencyDescriptorLimit limit(rlim_t(openDescriptorTargets().size() + 64));
        limited = spaceConcurrencyScan(scopes, spaceConcurrencyOptions(8));
    }

    EXPECT_EQ(SpaceAnalysisOutcomeComparison::differences(*limited, *ordinary), QStringList());
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*limited), QStringList());
    EXPECT_EQ(limited->summary().unreadableDirectoryCount, 1) << "the first folder past the deepest level listed";
    // Deep.app lies one level below the scope root and the chain's 63rd folder at 64.
    const qsizetype package = spaceConcurrencyPackageEntry(*limited);
    ASSERT_GE(package, 0);
    EXPECT_EQ(limited->entryAllocatedBytes(package), 64 * tree.allocated(QStringLiteral("s/Deep.app/f")));
    for (qsizetype node = 0; node < limited->nodeCount(); ++node)
        EXPECT_TRUE(limited->node(node).isReadable) << limited->node(node).path.toStdString();
    EXPECT_EQ(limited->nodeCount(), 1 + 2 * 64);
    EXPECT_EQ(descriptorsOpenOn(tree.path(QStringLiteral("s")), true), 0);
}
