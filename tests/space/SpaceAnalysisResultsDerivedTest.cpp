/*
 * Checks what SpaceAnalysisResultsViewModel derives from a finished scan: the large-file list, its
 * sorted and filtered selection, the visible tree rows, the capacity bar and the exclusion note.
 * Outcomes are written by hand with SpaceAnalysisOutcomeBuilder and placed in a scanner that
 * returns them at once, so no disk is read. The fixture's show() clears the model, starts a scan
 * and waits for the outcome, after which a test reads the model directly. Tests that need other
 * ignore rules build a second store and model on the same scanner. The last test keeps Qt's model
 * testers attached to the list models while rule, filter, sorting and expansion change.
 */
#include "SpaceAnalysisResultsViewModel.h"

#include "ChineseLocale.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "SpaceAnalysisOutcomeBuilder.h"

#include <QAbstractItemModelTester>
#include <QFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Answers every scan at once with the outcome it holds, so a test can install any outcome.
class SpaceDerivedFixedScanner final : public SpaceAnalysisScanning
{
public:
    QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope>, CancellationToken,
                                             SpaceAnalysisScanProgressHandler) override
    {
        // The future is already finished, yet callers wait with qWaitFor rather than assume that
        // the model applies the result inside startScan.
        return QtFuture::makeReadyFuture(outcome);
    }

    // Read at the moment scan() is called, so it has to be set before startScan. Models that share
    // this scanner receive the same outcome.
    SpaceAnalysisSharedOutcome outcome;
};

// Starts from the fixedPath factory and then replaces only the kind, so the rules made here differ
// in their kind and path while the remaining fields keep what the factory set.
IgnoreRule spaceDerivedRule(IgnoreRuleKind kind)
{
    IgnoreRule rule = IgnoreRule::fixedPath(u"/placeholder"_qs);
    rule.kind = std::move(kind);
    return rule;
}

// Keeps the order of the entries, so comparing the result with a list checks order as well as
// content.
QStringList spaceDerivedPaths(const QList<SpaceAnalysisEntry> &entries)
{
    QStringList paths;
    for (const SpaceAnalysisEntry &entry : entries)
        paths.append(entry.path);
    return paths;
}

QStringList spaceDerivedPaths(const QList<SpaceAnalysisTreeNode> &nodes)
{
    QStringList paths;
    for (const SpaceAnalysisTreeNode &node : nodes)
        paths.append(node.path);
    return paths;
}

// A results model over an ignore list, with one helper to install an outcome as a finished scan.
class SpaceDerivedTest : public testing::Test
{
protected:
    // googletest builds the fixture without arguments, so the ignore list starts empty in each
    // test here. A test that needs a rule adds it later or makes its own store.
    explicit SpaceDerivedTest(QList<IgnoreRule> rules = {})
        : ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>(), std::move(rules))
    {
    }

    // Clearing first leaves outcome() null, so the wait can only end on the outcome of this scan,
    // even when one test calls show() several times. The scope given to startScan is always /s,
    // which has no effect on the result because the scanner ignores its arguments; the roots come
    // from the outcome itself.
    void show(SpaceAnalysisSharedOutcome outcome)
    {
        scanner->outcome = std::move(outcome);
        model.clearResult();
        model.startScan({{u"s"_qs, u"/s"_qs, SpaceAnalysisScopeSource::chosenDirectory}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(model.outcome()); }));
    }

    // Declared first, so it is in place before the model exists and is removed after it. The
    // expected texts below are Chinese.
    ChineseLocale locale;
    IgnoreListStore ignoreList;
    std::shared_ptr<SpaceDerivedFixedScanner> scanner = std::make_shared<SpaceDerivedFixedScanner>();
    // Holds a plain pointer to ignoreList and listens to its changes, so it must be declared after
    // the store and thus be destroyed before it.
    SpaceAnalysisResultsViewModel model{scanner, &ignoreList};
};

// Two large files at and above the threshold of 100 bytes, one just below, a package and a link
// far above it.
SpaceAnalysisSharedOutcome spaceDerivedLargeFileOutcome()
{
    // The entries follow neither size nor path order (400, 100, 99, 5000, 250 bytes), which lets a
    // test tell the outcome's own order from a sorted one.
    return SpaceAnalysisOutcomeBuilder()
        .scope(u"/s"_qs)
        .entry(u"/s/b/big.iso"_qs, 400)
        .entry(u"/s/a/at.mov"_qs, 100)
        .entry(u"/s/a/below.mov"_qs, 99)
        .entry(u"/s/Tool.app"_qs, 5000, {.kind = SpaceAnalysisEntryKind::package})
        .entry(u"/s/c/clip.mp4"_qs, 250)
        .build();
}

} // namespace

// Runs the same outcome against one ignore rule at a time. Each case needs its own store and model
// because the rule is passed to the store when it is built.
TEST_F(SpaceDerivedTest, LargeFilesAreRegularFilesFromTheThresholdUpMinusExactIgnoreRules)
{
    struct Case
    {
        const char *what;
        std::optional<IgnoreRuleKind> rule;
        QStringList largeFiles;
        // Counts only files that would otherwise be listed. The rule on the package therefore
        // gives 0: a package is no candidate in the first place.
        qsizetype excluded;
    };
    const QString big = u"/s/b/big.iso"_qs;
    const QString at = u"/s/a/at.mov"_qs;
    const QString clip = u"/s/c/clip.mp4"_qs;
    // A rule removes a file only if both name the same path once ./ is resolved: /s/./a/at.mov
    // matches /s/a/at.mov, whereas a rule on the folder /s/a leaves the files in it listed. The
    // kind matters too, since a cleanupCandidate rule on the very same path excludes nothing. With
    // the threshold at 100, the file of 100 bytes is in and the one of 99 is out.
    const Case cases[] = {
        {"no rule: the threshold is inclusive, packages never count", std::nullopt, {big, at, clip}, 0},
        {"a fixed path through a ./ component", IgnoreRuleKind::fixedPath(u"/s/./a/at.mov"_qs), {big, clip}, 1},
        {"an application path", IgnoreRuleKind::applicationPath(big), {at, clip}, 1},
        {"a cleanup candidate on the same path", IgnoreRuleKind::cleanupCandidate(u"downloads"_qs, at), {big, at, clip}, 0},
        {"a fixed path on the file's folder", IgnoreRuleKind::fixedPath(u"/s/a"_qs), {big, at, clip}, 0},
        {"a fixed path on the package", IgnoreRuleKind::fixedPath(u"/s/Tool.app"_qs), {big, at, clip}, 0},
    };
    model.setLargeFileRule({100});
    // Also leaves the outcome in the shared scanner, from which the models made in the loop get it
    // by their own scans.
    show(spaceDerivedLargeFileOutcome());
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        IgnoreListStore store(std::make_shared<InMemoryIgnoreRuleRepository>(),
                              test.rule ? QList<IgnoreRule>{spaceDerivedRule(*test.rule)} : QList<IgnoreRule>{});
        SpaceAnalysisResultsViewModel withRules(scanner, &store);
        withRules.setLargeFileRule({100});
        withRules.startScan({{u"s"_qs, u"/s"_qs, SpaceAnalysisScopeSource::chosenDirectory}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(withRules.outcome()); }));
        EXPECT_EQ(spaceDerivedPaths(withRules.largeFiles()), test.largeFiles);
        EXPECT_EQ(withRules.excludedByIgnoreCount(), test.excluded);
        // Listed and excluded files together make up the candidates, for example 2 + 1 = 3 for the
        // application path.
        EXPECT_EQ(withRules.largeFiles().size() + withRules.excludedByIgnoreCount(),
                  withRules.largeFileCandidates().size());
    }
}

TEST_F(SpaceDerivedTest, ARuleAddedWhileShowingUpdatesTheListAndTheNote)
{
    model.setLargeFileRule({100});
    show(spaceDerivedLargeFileOutcome());
    SpaceAnalysisEntryListModel *listed = model.largeFileModel();
    EXPECT_EQ(listed->count(), 3);
    // The spies are attached after show(), so they record only what the new rule causes.
    QSignalSpy changes(&model, &SpaceAnalysisResultsViewModel::largeFilesChanged);
    QSignalSpy removals(listed, &QAbstractItemModel::rowsRemoved);

    // The test body is no coroutine and cannot await the task. It holds the task and runs the
    // event loop until the store counts the rule.
    QCoro::Task<IgnoreListStore::AddResult> adding = ignoreList.add(IgnoreRule::fixedPath(u"/s/a/at.mov"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ignoreList.ruleCount() == 1; }));

    // The number of signals is left open; what matters is that at least one was sent without a new
    // scan.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(spaceDerivedPaths(model.largeFiles()), (QStringList{u"/s/b/big.iso"_qs, u"/s/c/clip.mp4"_qs}));
    EXPECT_EQ(listed->count(), 2);
    EXPECT_EQ(removals.count(), 1) << "one row removed, not a reset";
    EXPECT_TRUE(model.exclusionNote().contains(u"已按忽略列表排除 1 项"_qs)) << model.exclusionNote().toStdString();
}

TEST_F(SpaceDerivedTest, TheDisplaySelectionSortsAndFiltersWhileLargeFilesKeepOutcomeOrder)
{
    model.setLargeFileRule({100});
    show(spaceDerivedLargeFileOutcome());
    // Taken before a sort is chosen, and compared again below to show that sorting changes the
    // display selection but not largeFiles().
    const QStringList outcomeOrder = spaceDerivedPaths(model.largeFiles());

    // The flag true means ascending, so the sizes come as 100, 250, 400 and add up to 750.
    model.setSortDescriptor({SpaceAnalysisSortKey::size, true});
    SpaceAnalysisDisplaySelection all = model.displaySelection();
    EXPECT_EQ(spaceDerivedPaths(all.files), (QStringList{u"/s/a/at.mov"_qs, u"/s/c/clip.mp4"_qs, u"/s/b/big.iso"_qs}));
    EXPECT_EQ(all.count, 3);
    EXPECT_EQ(all.totalBytes, 750);
    EXPECT_FALSE(all.isTypeFiltered);
    EXPECT_EQ(spaceDerivedPaths(model.largeFiles()), outcomeOrder);

    // The .mov and .mp4 files pass the filter and the .iso does not, which leaves 100 + 250 = 350
    // bytes. shownLargeFileModel() follows this selection and so has 2 rows.
    model.setTypeGroup(SpaceAnalysisTypeGroup::video);
    SpaceAnalysisDisplaySelection videos = model.displaySelection();
    EXPECT_EQ(spaceDerivedPaths(videos.files), (QStringList{u"/s/a/at.mov"_qs, u"/s/c/clip.mp4"_qs}));
    EXPECT_EQ(videos.totalBytes, 350);
    EXPECT_TRUE(videos.isTypeFiltered);
    EXPECT_EQ(model.shownLargeFileModel()->count(), 2);
}

// Folder totals include everything beneath them: /s/a has 200 of its own plus 100 from /s/a/x,
// which ties with the 300 of /s/b. The path settles the tie, so the order under /s is c (500), a,
// b. The scope /t is added first yet listed second, as the roots go by path.
TEST_F(SpaceDerivedTest, TheTreeShowsRootsByPathAndChildrenLargestFirst)
{
    show(SpaceAnalysisOutcomeBuilder()
             .scope(u"/t"_qs)
             .entry(u"/t/only/f"_qs, 50)
             .scope(u"/s"_qs)
             .entry(u"/s/a/g"_qs, 200)
             .entry(u"/s/a/x/f"_qs, 100)
             .entry(u"/s/b/f"_qs, 300)
             .entry(u"/s/c/f"_qs, 500)
             .build());
    // The steps run on one model, each starting from the expansion the previous one left, so they
    // cannot be reordered or removed singly.
    struct Step
    {
        const char *what;
        std::function<void(SpaceAnalysisResultsViewModel &)> act;
        QStringList rows;
    };
    const Step steps[] = {
        {"each scope starts open", [](SpaceAnalysisResultsViewModel &) {},
         {u"/s"_qs, u"/s/c"_qs, u"/s/a"_qs, u"/s/b"_qs, u"/t"_qs, u"/t/only"_qs}},
        {"collapsed: the roots by path", [](SpaceAnalysisResultsViewModel &m) { m.collapseAll(); },
         {u"/s"_qs, u"/t"_qs}},
        {"one root opened: equal totals by path",
         [](SpaceAnalysisResultsViewModel &m) { m.toggleExpansion(u"/s"_qs); },
         {u"/s"_qs, u"/s/c"_qs, u"/s/a"_qs, u"/s/b"_qs, u"/t"_qs}},
        {"an inner folder opened", [](SpaceAnalysisResultsViewModel &m) { m.toggleExpansion(u"/s/a"_qs); },
         {u"/s"_qs, u"/s/c"_qs, u"/s/a"_qs, u"/s/a/x"_qs, u"/s/b"_qs, u"/t"_qs}},
        {"the root closed hides its subtree", [](SpaceAnalysisResultsViewModel &m) { m.toggleExpansion(u"/s"_qs); },
         {u"/s"_qs, u"/t"_qs}},
        {"reopened, the inner folder is still open",
         [](SpaceAnalysisResultsViewModel &m) { m.toggleExpansion(u"/s"_qs); },
         {u"/s"_qs, u"/s/c"_qs, u"/s/a"_qs, u"/s/a/x"_qs, u"/s/b"_qs, u"/t"_qs}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act(model);
        EXPECT_EQ(spaceDerivedPaths(model.treeRows()), step.rows);
    }
    // After the last step row 3 is /s/a/x, two levels below its root /s.
    EXPECT_EQ(model.treeRows().at(3).depth, 2);
}

// One scope is split into its folders, while several scopes get one segment each. Every case
// compares the segments in order, then the denominator and the completeness flag.
TEST_F(SpaceDerivedTest, CapacityBars)
{
    // Folders d0 to d9 hold 100 to 1000 bytes, 5500 together, and own.txt adds 50. The six largest
    // take 4500, so the rest is 400 + 300 + 200 + 100 = 1000. The scope's second argument is the
    // name that appears in the label for its own files.
    const auto tenFolders = [] {
        SpaceAnalysisOutcomeBuilder builder;
        builder.scope(u"/s"_qs, u"工作"_qs);
        for (int i = 0; i < 10; ++i)
            builder.entry(QStringLiteral("/s/d%1/f").arg(i), 100 * (i + 1));
        return builder.entry(u"/s/own.txt"_qs, 50).build();
    };
    // Scopes r0 to r8 hold 10 to 90 bytes, 450 together. The bar keeps eight, so r0 with its 10
    // bytes has no segment but still counts in the denominator.
    const auto nineScopes = [] {
        SpaceAnalysisOutcomeBuilder builder;
        for (int i = 0; i < 9; ++i)
            builder.scope(QStringLiteral("/r%1").arg(i));
        for (int i = 0; i < 9; ++i)
            builder.entry(QStringLiteral("/r%1/f").arg(i), 10 * (i + 1));
        return builder.build();
    };
    // Has no fraction, because the loop works out the expected one from bytes and denominator.
    struct Segment
    {
        QString path;
        QString displayName;
        qint64 bytes;
        bool isAggregate;
    };
    struct Case
    {
        const char *what;
        std::function<SpaceAnalysisSharedOutcome()> outcome;
        QList<Segment> segments;
        qint64 denominator;
        bool complete;
    };
    // The order within one scope is folders by size, then its own files, then the rest. The last
    // two have no folder behind them and use the made-up paths /s#own and /s#other; only the rest
    // is marked as an aggregate.
    const Case cases[] = {
        {"ten folders: six, own files, the rest", tenFolders,
         {{u"/s/d9"_qs, u"d9"_qs, 1000, false},
          {u"/s/d8"_qs, u"d8"_qs, 900, false},
          {u"/s/d7"_qs, u"d7"_qs, 800, false},
          {u"/s/d6"_qs, u"d6"_qs, 700, false},
          {u"/s/d5"_qs, u"d5"_qs, 600, false},
          {u"/s/d4"_qs, u"d4"_qs, 500, false},
          {u"/s#own"_qs, u"工作 直属文件"_qs, 50, false},
          {u"/s#other"_qs, u"其他"_qs, 1000, true}},
         5550, true},
        {"six folders and own files add up: no rest",
         [] {
             return SpaceAnalysisOutcomeBuilder()
                 .scope(u"/s"_qs)
                 .entry(u"/s/a/f"_qs, 30)
                 .entry(u"/s/b/f"_qs, 20)
                 .entry(u"/s/own"_qs, 5)
                 .build();
         },
         {{u"/s/a"_qs, u"a"_qs, 30, false}, {u"/s/b"_qs, u"b"_qs, 20, false}, {u"/s#own"_qs, u"s 直属文件"_qs, 5, false}},
         55, true},
        {"nine scopes: the eight largest, no rest", nineScopes,
         {{u"/r8"_qs, u"r8"_qs, 90, false},
          {u"/r7"_qs, u"r7"_qs, 80, false},
          {u"/r6"_qs, u"r6"_qs, 70, false},
          {u"/r5"_qs, u"r5"_qs, 60, false},
          {u"/r4"_qs, u"r4"_qs, 50, false},
          {u"/r3"_qs, u"r3"_qs, 40, false},
          {u"/r2"_qs, u"r2"_qs, 30, false},
          {u"/r1"_qs, u"r1"_qs, 20, false}},
         450, true},
        {"nothing counted",
         [] { return SpaceAnalysisOutcomeBuilder().scope(u"/s"_qs).entry(u"/s/empty"_qs, 0).build(); }, {}, 0, true},
        {"cancelled",
         [] { return SpaceAnalysisOutcomeBuilder().scope(u"/s"_qs).entry(u"/s/a/f"_qs, 10).cancelled().build(); },
         {{u"/s/a"_qs, u"a"_qs, 10, false}}, 10, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        show(test.outcome());
        const SpaceAnalysisCapacityBar bar = model.capacityBar();
        ASSERT_EQ(bar.segments.size(), test.segments.size());
        double fractions = 0;
        for (qsizetype i = 0; i < bar.segments.size(); ++i) {
            const SpaceAnalysisCapacitySegment &segment = bar.segments.at(i);
            EXPECT_EQ(segment.path, test.segments.at(i).path);
            EXPECT_EQ(segment.displayName, test.segments.at(i).displayName);
            EXPECT_EQ(segment.bytes, test.segments.at(i).bytes);
            EXPECT_EQ(segment.isAggregate, test.segments.at(i).isAggregate);
            // A denominator of 0 never reaches this division, since the case with nothing counted
            // has no segments.
            EXPECT_DOUBLE_EQ(segment.fraction, double(segment.bytes) / double(test.denominator));
            fractions += segment.fraction;
        }
        EXPECT_EQ(bar.denominatorBytes, test.denominator);
        EXPECT_EQ(bar.denominatorKind, test.denominator > 0 ? SpaceAnalysisDenominatorKind::scannedTotal
                                                             : SpaceAnalysisDenominatorKind::empty);
        EXPECT_EQ(bar.isComplete, test.complete);
        // Among these cases only the bar of 30, 20 and 5 bytes falls in this range. The nine
        // scopes must stay out, since their eight segments cover 440 of 450 bytes.
        if (test.segments.size() > 1 && test.segments.size() < 8) {
            EXPECT_NEAR(fractions, 1.0, 1e-12) << "one scope's slices cover the whole total";
        }
    }

    // Without an outcome the bar is empty and not complete, unlike a finished scan that counted 0
    // bytes, which is empty but complete.
    model.clearResult();
    const SpaceAnalysisCapacityBar none = model.capacityBar();
    EXPECT_TRUE(none.segments.isEmpty());
    EXPECT_EQ(none.denominatorKind, SpaceAnalysisDenominatorKind::empty);
    EXPECT_FALSE(none.isComplete);
}

TEST_F(SpaceDerivedTest, TheExclusionNoteListsEveryLimitInOrder)
{
    // Before a scan the note holds just the threshold, here the default one.
    EXPECT_EQ(model.exclusionNote(), u"大文件阈值 104.9 MB"_qs);
    EXPECT_EQ(model.precisionNote(), u"分配大小之和"_qs);

    IgnoreListStore withRule(std::make_shared<InMemoryIgnoreRuleRepository>(),
                             {IgnoreRule::fixedPath(u"/s/a/at.mov"_qs)});
    SpaceAnalysisResultsViewModel noted(scanner, &withRule);
    noted.setLargeFileRule({100});
    // Set directly instead of through show(), because the scan has to run on the second model,
    // whose store has the rule.
    scanner->outcome = SpaceAnalysisOutcomeBuilder()
                           .scope(u"/s"_qs)
                           .entry(u"/s/a/at.mov"_qs, 100)
                           .cancelled()
                           .adjustSummary([](SpaceAnalysisScanSummary &summary) {
                               // These counts are written straight into the summary; the single
                               // entry above would not produce them.
                               summary.unreadableDirectoryCount = 2;
                               summary.skippedSymbolicLinkCount = 1234;
                           })
                           .adjustDeduplication([](SpaceAnalysisDeduplicationSummary &deduplication) {
                               deduplication.hardLinkGroupCount = 1;
                               deduplication.hardLinkMemberCount = 2;
                               deduplication.deduplicatedBytes = 4000;
                               deduplication.datalessPlaceholderCount = 1234;
                               deduplication.datalessLogicalBytes = 5'000'000;
                               deduplication.crossDeviceGroupCount = 1500;
                           })
                           .build();
    noted.startScan({{u"s"_qs, u"/s"_qs, SpaceAnalysisScopeSource::chosenDirectory}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(noted.outcome()); }));
    // The parts stand in a fixed order, joined by a middle dot. Sizes use decimal units, so 100
    // bytes read 0.1 KB and 4000 read 4 KB. The count of skipped links is written without a
    // separator (1234), while placeholders and cross-device cases are grouped (1,234 and 1,500).
    EXPECT_EQ(noted.exclusionNote().toStdString(),
              QStringLiteral("大文件阈值 0.1 KB · 已按忽略列表排除 1 项 · 2 个目录不可读，容量为不完整统计 · "
              u"跳过 1234 个符号链接（不跟随目标） · 本次扫描已取消，以下为部分数据 · "
              u"已按硬链接去重：1 组、2 个重复成员，少计 4 KB · "
              u"1,234 个云端占位条目尚未下载：当前不占用空间，逻辑大小合计 5 MB，下载后会占用更多空间 · "
              u"跨设备同号 inode 1,500 例，未合并计算").toStdString());
}

TEST_F(SpaceDerivedTest, TheListModelsStayConsistentThroughEveryChange)
{
    // The testers are attached before the first change and check the models on each signal from
    // then on. In Fatal mode the first inconsistency ends the program.
    QAbstractItemModelTester treeTester(model.treeRowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester largeTester(model.largeFileModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester shownTester(model.shownLargeFileModel(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    SpaceAnalysisTreeRowListModel *tree = model.treeRowModel();
    QSignalSpy resets(tree, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(tree, &QAbstractItemModel::rowsInserted);

    model.setLargeFileRule({100});
    show(SpaceAnalysisOutcomeBuilder()
             .scope(u"/s"_qs)
             .entry(u"/s/a/at.mov"_qs, 100)
             .entry(u"/s/a/x/clip.mp4"_qs, 300)
             .entry(u"/s/b/notes.txt"_qs, 200)
             .build());
    EXPECT_EQ(model.shownLargeFileModel()->rows(), model.displaySelection().files);
    EXPECT_EQ(tree->rows(), model.treeRows());

    // Installing the outcome has already changed the tree, so the counts start afresh for the
    // toggle.
    resets.clear();
    inserts.clear();
    // Only folders are rows, so opening /s/a adds the single row /s/a/x.
    model.toggleExpansion(u"/s/a"_qs);
    EXPECT_EQ(inserts.count(), 1) << "opening a folder inserts its children";
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(tree->rows(), model.treeRows());
    // Row 1 is /s/a: its total of 400 puts it before /s/b with 200.
    const QModelIndex opened = tree->index(int(model.treeRows().indexOf(model.treeRows().at(1))));
    EXPECT_TRUE(tree->data(opened, int(SpaceAnalysisTreeRowListModel::Role::isExpanded)).toBool());

    model.expandAll();
    model.setTypeGroup(SpaceAnalysisTypeGroup::document);
    model.setSortDescriptor({SpaceAnalysisSortKey::name, true});
    // Only clip.mp4 with 300 bytes reaches the new threshold. It stays in the large-file model,
    // but the document filter set above keeps it out of the shown one.
    model.setLargeFileRule({250});
    EXPECT_EQ(model.largeFileModel()->rows(), model.largeFiles());
    EXPECT_EQ(model.shownLargeFileModel()->count(), 0);
    model.collapseAll();
    EXPECT_EQ(tree->count(), 1);
    model.clearResult();
    EXPECT_EQ(tree->count(), 0);
    EXPECT_EQ(model.largeFileModel()->count(), 0);
}
