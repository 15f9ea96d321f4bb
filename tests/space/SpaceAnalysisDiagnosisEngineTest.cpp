/*
 * Builds small scan outcomes by hand and checks what the diagnosis engine makes of them: the rule
 * an entry falls under, the verdict on the whole scan, the order of categories and samples, and
 * the texts shown. Data flows from the builder through build() into a shared outcome, whose raw
 * pointer goes to diagnose(), and the returned report is compared with literal values. The outcome
 * is kept in a local variable, so the pointer stays valid throughout the call. Expected sizes are
 * small enough to add up by hand, except where overflow is the subject.
 */
#include "SpaceAnalysisDiagnosisEngine.h"
#include "SpaceAnalysisOutcomeBuilder.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Category = SpaceAnalysisDiagnosisCategoryID;
using DiagnosisRule = SpaceAnalysisDiagnosisRuleID;
using EntryKind = SpaceAnalysisEntryKind;
using DiagnosisState = SpaceAnalysisDiagnosisState;
using DiagnosisReason = SpaceAnalysisDiagnosisInconsistencyReason;

// Keeps the empty section before the leading slash and the first component, so
// "/Users/a/Library/x" gives "/Users". The scan root then lies above the folders that decide the
// rule, and these are classified on the way down.
QString scopeOf(const QString &path)
{
    return path.section(u'/', 0, 1);
}

// Each row is classified twice: from the entry alone, and inside a diagnosed outcome, where folders
// are classified once and the entry adds only its name.
TEST(SpaceAnalysisDiagnosisEngineTest, RulesApplyInOrderToWholeComponents)
{
    struct Case
    {
        const char *path;
        EntryKind kind;
        DiagnosisRule rule;
    };
    // Several rows match more than one rule and pin which wins: a Caches folder inside Containers
    // is cacheDir, CrashReporter under Logs is logsDir, but under Application Support it is
    // crashDir. Others are near misses: lower-case "caches" is no cache folder, and Mail above
    // Library is not the mail library. Extensions ignore case but need a regular file, so
    // Disk.VMDK as a symbolic link falls through to applicationsDir. A name that is only ".zip"
    // has no extension.
    const Case cases[]{
        {"/Users/a/Library/Containers/x/Data/Library/Caches/f", EntryKind::regularFile,
         DiagnosisRule::cacheDir},
        {"/Users/a/caches/f", EntryKind::regularFile, DiagnosisRule::userContent},
        {"/Users/a/Library/Logs/CrashReporter/r.crash", EntryKind::regularFile, DiagnosisRule::logsDir},
        {"/Users/a/Library/Application Support/CrashReporter/r", EntryKind::regularFile,
         DiagnosisRule::crashDir},
        {"/Users/a/Library/Mail/V10/m.emlx", EntryKind::regularFile, DiagnosisRule::mailLibrary},
        {"/Users/a/Mail/Library/x", EntryKind::regularFile, DiagnosisRule::fallbackOther},
        {"/Users/a/Library/Messages/chat.db", EntryKind::regularFile, DiagnosisRule::messagesLibrary},
        {"/Users/a/Library/Application Support/MobileSync/Backup/x", EntryKind::regularFile,
         DiagnosisRule::mobilesyncDir},
        {"/Users/a/Library/Developer/Xcode/DerivedData/x.o", EntryKind::regularFile,
         DiagnosisRule::deriveddataDir},
        {"/Users/a/Library/Developer/CoreSimulator/Devices/d", EntryKind::regularFile,
         DiagnosisRule::coresimulatorDir},
        {"/Users/a/Library/Containers/com.docker.docker/Data/vms/0/data/Docker.raw", EntryKind::regularFile,
         DiagnosisRule::dockerContainerDir},
        {"/Users/a/Library/Developer/Xcode/UserData/x", EntryKind::regularFile, DiagnosisRule::fallbackOther},
        {"/Users/a/Library/Developer/Xcode/iOS DeviceSupport/17.0/x", EntryKind::regularFile,
         DiagnosisRule::xcodeDevDir},
        {"/Users/a/Library/Developer/Xcode/Archives", EntryKind::symbolicLink, DiagnosisRule::xcodeDevDir},
        {"/Applications/VM/Disk.VMDK", EntryKind::regularFile, DiagnosisRule::vmDiskExt},
        {"/Applications/VM/Disk.VMDK", EntryKind::symbolicLink, DiagnosisRule::applicationsDir},
        {"/Users/a/Library/Application Support/App/data", EntryKind::regularFile,
         DiagnosisRule::appsupportDir},
        {"/Users/a/Library/Group Containers/g/x", EntryKind::regularFile, DiagnosisRule::containersDir},
        {"/Users/a/Library/Tool.app", EntryKind::package, DiagnosisRule::packageBundle},
        {"/Users/a/Downloads/Setup.DMG", EntryKind::regularFile, DiagnosisRule::installerArchiveExt},
        {"/Users/a/Downloads/x.zip", EntryKind::directory, DiagnosisRule::userContent},
        {"/Users/a/Downloads/.zip", EntryKind::regularFile, DiagnosisRule::userContent},
        {"/Users/a/Library/Preferences/p.plist", EntryKind::regularFile, DiagnosisRule::fallbackOther},
        {"/Users/a/Library", EntryKind::other, DiagnosisRule::fallbackOther},
        {"/Users/a/Documents/report.pdf", EntryKind::regularFile, DiagnosisRule::userContent},
    };
    for (const Case &row : cases) {
        const QString path = QString::fromUtf8(row.path);
        SCOPED_TRACE(row.path);
        // Only path, name and kind are filled in, so the expected rule cannot depend on sizes or
        // dates.
        SpaceAnalysisEntry entry;
        entry.path = path;
        entry.displayName = path.section(u'/', -1);
        entry.kind = row.kind;
        EXPECT_EQ(SpaceAnalysisDiagnosisEngine::classify(entry),
                  std::make_pair(SpaceAnalysisDiagnosisRules::category(row.rule), row.rule));

        // A counted file elsewhere keeps the report complete whatever the row's kind.
        SpaceAnalysisOutcomeBuilder builder;
        // The second scope holds the filler, away from the row's own folders, so it cannot change
        // how they are classified. Rows that are links, directories or packages go through the
        // same steps as files.
        builder.scope(scopeOf(path))
            .scope(u"/zz"_qs)
            .entry(path, 4096, {.kind = row.kind})
            .entry(u"/zz/filler"_qs, 4096);
        const SpaceAnalysisSharedOutcome outcome = builder.build();
        const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
        ASSERT_EQ(report.state.kind, DiagnosisState::complete);
        // The filler is itself user content. For a userContent row the rule is therefore counted
        // twice, and starting at -1 gives -1 + 2 = 1; for other rules the filler adds nothing and
        // the sum is 0 + 1 = 1. Moving the filler to a path under another rule would break this
        // start value.
        qint64 matched = row.rule == DiagnosisRule::userContent ? -1 : 0;
        for (const SpaceAnalysisDiagnosisCategory &category : report.categories) {
            // A count above zero under the wrong category fails here, while the sum after the loop
            // catches an entry that was lost or counted twice.
            if (category.ruleCount(row.rule) > 0) {
                EXPECT_EQ(category.categoryID, SpaceAnalysisDiagnosisRules::category(row.rule));
            }
            matched += category.ruleCount(row.rule);
        }
        EXPECT_EQ(matched, 1);
    }
}

// Shows which verdict wins when several could apply. Inconsistent figures are reported before
// anything else, an empty result comes before cancelled, cancelled before partial, and complete is
// left when nothing else holds.
TEST(SpaceAnalysisDiagnosisEngineTest, VerdictsTakePrecedenceInOrder)
{
    // The largest qint64 is valid on its own, but one more byte overflows the running sum.
    const qint64 huge = std::numeric_limits<qint64>::max();
    struct Case
    {
        const char *name;
        // Receives a builder that already has the scope "/s", so a case adds only what makes it
        // special.
        std::function<void(SpaceAnalysisOutcomeBuilder &)> build;
        DiagnosisState expected;
        qint64 denominator;
    };
    const Case cases[]{
        {"no entries, nothing scanned",
         [](SpaceAnalysisOutcomeBuilder &) {},
         {DiagnosisState::emptyResult, {}},
         0},
        {"no entries but a total",
         [](SpaceAnalysisOutcomeBuilder &b) {
             // The entries add up to 0 while the summary claims 5, so the scan is not simply
             // empty. The denominator still shows the claimed 5.
             b.adjustSummary([](SpaceAnalysisScanSummary &s) { s.scannedTotalBytes = 5; });
         },
         DiagnosisState::inconsistentBy(DiagnosisReason::conservation), 5},
        {"negative directory",
         [](SpaceAnalysisOutcomeBuilder &b) { b.entry(u"/s/d"_qs, -1, {.kind = EntryKind::directory}); },
         DiagnosisState::inconsistentBy(DiagnosisReason::negative), 0},
        {"negative before a later overflow",
         [&](SpaceAnalysisOutcomeBuilder &b) {
             // The negative directory stands between the two files whose sum overflows, so it is
             // met first. Sorted by path the order would be a, b, d and the overflow would come
             // first; together with the next row this pins that entries are checked in the order
             // they were added.
             b.entry(u"/s/a"_qs, huge, {.counted = false})
                 .entry(u"/s/d"_qs, -1, {.kind = EntryKind::directory})
                 .entry(u"/s/b"_qs, 1, {.counted = false});
         },
         DiagnosisState::inconsistentBy(DiagnosisReason::negative), 0},
        {"overflow before a later negative",
         [&](SpaceAnalysisOutcomeBuilder &b) {
             // The same three entries with the directory last: the largest value plus 1 overflows
             // before the -1 is reached, so the reason changes to overflow.
             b.entry(u"/s/a"_qs, huge, {.counted = false})
                 .entry(u"/s/b"_qs, 1, {.counted = false})
                 .entry(u"/s/d"_qs, -1, {.kind = EntryKind::directory});
         },
         DiagnosisState::inconsistentBy(DiagnosisReason::overflow), 0},
        {"one byte short",
         [](SpaceAnalysisOutcomeBuilder &b) {
             // The summary then says 4097 against 4096 bytes of entries. A difference of a single
             // byte is enough, and the denominator follows the summary, not the sum of the
             // entries.
             b.entry(u"/s/a"_qs, 4096).adjustSummary([](SpaceAnalysisScanSummary &s) {
                 s.scannedTotalBytes += 1;
             });
         },
         DiagnosisState::inconsistentBy(DiagnosisReason::conservation), 4097},
        {"cancelled with nothing counted",
         [](SpaceAnalysisOutcomeBuilder &b) {
             // A link of 0 bytes is an entry, yet leaves nothing to share out between categories.
             // The verdict is therefore emptyResult even though the scan was also cancelled.
             b.entry(u"/s/l"_qs, 0, {.kind = EntryKind::symbolicLink}).cancelled();
         },
         {DiagnosisState::emptyResult, {}},
         0},
        {"cancelled",
         [](SpaceAnalysisOutcomeBuilder &b) { b.entry(u"/s/a"_qs, 4096).unreadable(u"/s/x"_qs).cancelled(); },
         {DiagnosisState::cancelled, {}},
         4096},
        {"partial",
         [](SpaceAnalysisOutcomeBuilder &b) { b.entry(u"/s/a"_qs, 4096).unreadable(u"/s/x"_qs); },
         {DiagnosisState::partial, {}},
         4096},
        {"complete",
         [](SpaceAnalysisOutcomeBuilder &b) { b.entry(u"/s/a"_qs, 4096); },
         {DiagnosisState::complete, {}},
         4096},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        SpaceAnalysisOutcomeBuilder builder;
        builder.scope(u"/s"_qs);
        row.build(builder);
        const SpaceAnalysisSharedOutcome outcome = builder.build();
        const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
        EXPECT_EQ(report.state, row.expected);
        EXPECT_EQ(report.denominatorBytes, row.denominator);
        // Categories must be present exactly when the verdict allows them, so inconsistent figures
        // never come with a breakdown.
        EXPECT_EQ(report.categories.isEmpty(), !row.expected.hasCategories());
        // The flag mirrors the summary and not the verdict: in the cancelled scan with nothing
        // counted, the state is emptyResult while this flag still follows the summary.
        EXPECT_EQ(report.cancelled, outcome->summary().cancelled);
        EXPECT_EQ(report.finishedAt, outcome->summary().finishedAt);
        EXPECT_EQ(report.scannedScopeCount, 1);
    }
    // A null outcome is accepted and gives the same report as when nothing has been scanned.
    EXPECT_EQ(SpaceAnalysisDiagnosisEngine::diagnose(nullptr), SpaceAnalysisDiagnosisReport::noData());
}

// Separates bytes from entry counts: a second name for the same file adds to the count but not to
// the bytes, and an empty folder adds a count and no bytes.
TEST(SpaceAnalysisDiagnosisEngineTest, CountsHardLinksOnceAndFoldersAtZeroBytes)
{
    // Both files carry this same key, which is what makes them two names of one file.
    const SpaceAnalysisHardLinkKey link{3, 99};
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(u"/s"_qs)
        .entry(u"/s/a/first.bin"_qs, 8192, {.hardLink = link})
        .entry(u"/s/b/second.bin"_qs, 8192, {.hardLink = link})
        .entry(u"/s/Library/Caches/folder"_qs, 0, {.kind = EntryKind::directory});
    const SpaceAnalysisSharedOutcome outcome = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    ASSERT_EQ(report.state.kind, DiagnosisState::complete);
    // Stops the test before at(0) and at(1) would read past the end of the list.
    ASSERT_EQ(report.categories.size(), 2);
    const SpaceAnalysisDiagnosisCategory &user = report.categories.at(0);
    EXPECT_EQ(user.categoryID, Category::userFiles);
    // 8192 and not 16384, because the second name is charged nothing. It still counts as an entry
    // and still appears among the samples.
    EXPECT_EQ(user.bytes, 8192);
    EXPECT_EQ(user.entryCount, 2);
    EXPECT_EQ(user.samplePaths, (QStringList{u"/s/a/first.bin"_qs, u"/s/b/second.bin"_qs}));
    const SpaceAnalysisDiagnosisCategory &caches = report.categories.at(1);
    EXPECT_EQ(caches.categoryID, Category::cachesAndLogs);
    EXPECT_EQ(caches.bytes, 0);
    EXPECT_EQ(caches.entryCount, 1);
    EXPECT_EQ(caches.ruleCount(DiagnosisRule::cacheDir), 1);
    // User files hold 8192 of 8192 bytes, well over the half that makes a source prominent.
    EXPECT_TRUE(report.hasProminentSource);
    EXPECT_TRUE(report.hardLinkNote);
}

// Category sums are 4096 for caches, 1024 + 2048 + 512 + 512 = 4096 for user files across both
// scopes, and 2048 each for apps and other content. Both pairs are ties, so the expected order
// rests on the tie-break and not only on size.
TEST(SpaceAnalysisDiagnosisEngineTest, OrdersCategoriesTiesAndSamples)
{
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(u"/s"_qs)
        .scope(u"/t"_qs)
        .entry(u"/s/Caches/c"_qs, 4096)
        .entry(u"/s/u/e.txt"_qs, 1024)
        .entry(u"/s/u/b.txt"_qs, 2048)
        .entry(u"/t/d.txt"_qs, 512)
        .entry(u"/s/u/a.txt"_qs, 512)
        .entry(u"/s/Applications/x"_qs, 2048)
        .entry(u"/s/Library/y"_qs, 2048);
    const SpaceAnalysisSharedOutcome outcome = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    QList<Category> order;
    for (const SpaceAnalysisDiagnosisCategory &category : report.categories)
        order.append(category.categoryID);
    EXPECT_EQ(order, (QList<Category>{Category::cachesAndLogs, Category::userFiles, Category::appsAndAppData,
                                      Category::otherScannedContent}));
    // The top list is a plain prefix of the full order, so the two cannot disagree.
    EXPECT_EQ(report.topCategories, report.categories.first(3));
    // Exactly half of 12288 bytes is not reached by 4096; ties at 512 are broken by path.
    EXPECT_FALSE(report.hasProminentSource);
    // /t/d.txt and /s/u/a.txt both have 512 bytes and compete for the third place. The latter wins
    // by path although it was added later and lies in another scope.
    EXPECT_EQ(report.categories.at(1).samplePaths,
              (QStringList{u"/s/u/b.txt"_qs, u"/s/u/e.txt"_qs, u"/s/u/a.txt"_qs}));
    EXPECT_EQ(report.scannedScopeCount, 2);

    // The detail view has its own order: user files come before caches here, although the report
    // puts caches first at equal bytes. The input is handed over shuffled, so its order cannot
    // pass through unnoticed.
    QList<Category> detail;
    for (const SpaceAnalysisDiagnosisCategory &category : SpaceAnalysisDiagnosisEngine::detailOrder(
             {report.categories.at(3), report.categories.at(1), report.categories.at(0)}))
        detail.append(category.categoryID);
    EXPECT_EQ(detail,
              (QList<Category>{Category::userFiles, Category::cachesAndLogs, Category::otherScannedContent}));
}

// Many equal sizes across nested folders: the kept samples are those of sorting every entry by bytes
// descending and path ascending, then cutting to three.
TEST(SpaceAnalysisDiagnosisEngineTest, SamplesMatchSortingEveryCandidate)
{
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(u"/s"_qs);
    // Nested folders and a shared prefix make path order differ from a folder-by-folder walk:
    // /s/a/b/c/f1 sorts before /s/a/f1, and /s/a/f1 before /s/ab/f1.
    const QStringList folders{u"/s/m"_qs, u"/s/b/z"_qs, u"/s/b"_qs, u"/s/a/b/c"_qs, u"/s/ab"_qs, u"/s/a"_qs};
    QList<std::pair<qint64, QString>> expected;
    for (int index = 0; index < 60; ++index) {
        const QString path = folders.at(index % folders.size()) + u"/f" + QString::number((index * 7) % 13);
        // Sizes cycle through 0, 4096 and 8192, so the largest size falls only to files in /s/b
        // and /s/a. The top three are then decided purely by path: /s/a/f1, /s/a/f10 and /s/a/f11,
        // since digits compare as text.
        const qint64 bytes = (index % 3) * 4096;
        // Folders repeat every 6 steps and file numbers every 13, so a path would first recur at
        // step 78. The check keeps paths unique if the loop is made that long.
        if (std::any_of(expected.cbegin(), expected.cend(),
                        [&path](const auto &item) { return item.second == path; }))
            continue;
        builder.entry(path, bytes);
        expected.append({bytes, path});
    }
    // With unique paths no two items compare equal, so the result is fixed even though std::sort
    // does not keep the order of equal items.
    std::sort(expected.begin(), expected.end(), [](const auto &left, const auto &right) {
        return left.first != right.first ? left.first > right.first : left.second < right.second;
    });
    const SpaceAnalysisSharedOutcome outcome = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    ASSERT_EQ(report.categories.size(), 1);
    EXPECT_EQ(report.categories.first().samplePaths,
              (QStringList{expected.at(0).second, expected.at(1).second, expected.at(2).second}));
}

// 4096 of 8192 bytes is exactly half, so the limit itself counts as prominent. With equal bytes
// the caches come first although the user file was added earlier.
TEST(SpaceAnalysisDiagnosisEngineTest, ExactlyHalfIsProminentAndEqualBytesSortByStoredWord)
{
    SpaceAnalysisOutcomeBuilder builder;
    builder.scope(u"/s"_qs).entry(u"/s/u.txt"_qs, 4096).entry(u"/s/Logs/l"_qs, 4096);
    const SpaceAnalysisSharedOutcome outcome = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    ASSERT_EQ(report.categories.size(), 2);
    EXPECT_EQ(report.categories.first().categoryID, Category::cachesAndLogs);
    EXPECT_TRUE(report.hasProminentSource);
}

TEST(SpaceAnalysisDiagnosisEngineTest, TextsOfCategoriesRulesAndNotes)
{
    // Created before the first text is requested and kept to the end of the test, since the
    // expected strings are Chinese.
    ChineseLocale chinese;
    SpaceAnalysisDiagnosisCategory category;
    category.categoryID = Category::cachesAndLogs;
    // Counts are indexed by the rule's enum value. The explanation names only the two rules with a
    // count above zero, each followed by its count, and joins them with a full-width semicolon.
    category.ruleCounts[std::size_t(DiagnosisRule::cacheDir)] = 2;
    category.ruleCounts[std::size_t(DiagnosisRule::logsDir)] = 1;
    EXPECT_EQ(
        category.explanationText(),
        u"位于名为 Caches 的缓存目录内（按路径组件精确匹配）×2；位于名为 Logs 的日志目录内（按路径组件精确匹配）×1"_qs);
    EXPECT_EQ(SpaceAnalysisDiagnosisReport::noData().state.title(), u"尚未扫描"_qs);
    EXPECT_EQ(SpaceAnalysisDiagnosisReport::noData().precisionNote, u"分配大小之和"_qs);
    EXPECT_EQ(SpaceAnalysisDiagnosisCategories::localizedTitle(
                  SpaceAnalysisDiagnosisCategories::actionLevel(Category::userFiles)),
              u"可在 Mire Lune 审阅"_qs);
    EXPECT_EQ(SpaceAnalysisDiagnosisCategories::actionLevel(Category::otherScannedContent),
              SpaceAnalysisDiagnosisActionLevel::systemManaged);
    // The stored form is a fixed word that stays the same under the Chinese locale, unlike the
    // titles above.
    EXPECT_EQ(storedForm(DiagnosisRule::installerArchiveExt), u"installer-archive-ext"_qs);

    SpaceAnalysisOutcomeBuilder builder;
    // The placeholder occupies 0 bytes but has a logical size of 2,000,000, so only the note can
    // reveal it. The ordinary file keeps the scanned total above zero.
    builder.scope(u"/s"_qs)
        .entry(u"/s/a"_qs, 4096)
        .entry(u"/s/cloud.pdf"_qs, 0, {.logicalBytes = 2'000'000, .isDatalessPlaceholder = true});
    const SpaceAnalysisSharedOutcome outcome = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    // Must come before the note is dereferenced. Only its beginning and end are compared, which
    // leaves the formatted size in the middle open.
    ASSERT_TRUE(report.datalessNote);
    EXPECT_TRUE(
        report.datalessNote->startsWith(u"1 个云端占位条目尚未下载：当前不占用空间，逻辑大小合计 "_qs))
        << report.datalessNote->toStdString();
    EXPECT_TRUE(report.datalessNote->endsWith(u"，下载后会占用更多空间"_qs));
    EXPECT_EQ(report.datalessPlaceholderCount, 1);
}

} // namespace
