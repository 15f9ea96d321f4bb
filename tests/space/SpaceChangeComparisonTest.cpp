/*
 * Tests how two scans are judged comparable and what the comparison then reports. A fingerprint of
 * the scope paths and a salt ties a snapshot to its scope; a snapshot is built from a scan's
 * outcome plus its diagnosis report, and evaluate() sets the current scan against stored
 * snapshots. The rules table starts from a baseline that matches the current scan and changes a
 * condition or two, so the expected state shows which rule decided. Later tests trace the
 * differences per category, their order, and the overflow case.
 */
#include "SpaceAnalysisDiagnosisEngine.h"
#include "SpaceChangeComparisonEngine.h"
#include "SpaceChangeFingerprint.h"
#include "SpaceChangeTestSupport.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace {

using namespace SpaceChangeTestSupport;
using Category = SpaceAnalysisDiagnosisCategoryID;
using ChangeKind = SpaceChangeUIState::Kind;
using ChangeReason = SpaceChangeNotComparableReason;

// 16 hex digits repeated 4 times give 64, in lower case; the same salt in upper case is refused
// below.
const QString changeSalt = QStringLiteral("0123456789abcdef").repeated(4);
const QString changeScope = QStringLiteral("/data/projects");

// Fixed digests pin the exact input format, since a changed format would make snapshots recorded
// earlier look like those of another scope.
TEST(SpaceChangeFingerprintTest, KnownAnswersAndRefusals)
{
    struct Case
    {
        const char *name;
        QStringList scopes;
        QString salt;
        std::optional<QString> expected;
    };
    // The first two rows share one digest, so the order in which paths are given does not matter.
    // The emoji row fixes how they are sorted: U+1F600 starts with byte F0 in UTF-8 and U+FF01
    // with EF, so U+FF01 goes first, whereas in UTF-16 the surrogate D83D would come before FF01.
    const Case cases[]{
        {"sorted",
         {u"/a"_qs, u"/b"_qs},
         changeSalt,
         u"9b2dc71cb81ee0253c1befb20b41352314bc69863915d0219b17f034024d1102"_qs},
        {"any order",
         {u"/b"_qs, u"/a"_qs},
         changeSalt,
         u"9b2dc71cb81ee0253c1befb20b41352314bc69863915d0219b17f034024d1102"_qs},
        {"prefix first",
         {u"/a/b"_qs, u"/a"_qs},
         changeSalt,
         u"7d955d9c4614ca731903bb473bd54218eeb0d39eb8c585843c93c3d1ccc04b24"_qs},
        {"UTF-8 byte order, not UTF-16",
         {QStringLiteral("/\U0001F600"), QStringLiteral("/\uFF01")},
         changeSalt,
         u"74bdaa2f3eb4cf4a5edb6c7c213ca9f535a3ea80983bbb778258cee47ea0c223"_qs},
        {"empty salt",
         {u"/a"_qs},
         QString(),
         u"6a088a4b5d6c2a8e90735d22aa9273ce4a9ef5eb00d579746a5937c327bdb539"_qs},
        {"unit separator", {u"/a"_qs, QStringLiteral("/b\u001Fc")}, changeSalt, std::nullopt},
        {"empty path", {u"/a"_qs, QString()}, changeSalt, std::nullopt},
        {"no scope", {}, changeSalt, std::nullopt},
        {"upper-case salt", {u"/a"_qs}, changeSalt.toUpper(), std::nullopt},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpaceChangeFingerprint::compute(row.scopes, row.salt), row.expected);
    }
    EXPECT_NE(SpaceChangeFingerprint::compute({u"/a"_qs}, changeSalt),
              SpaceChangeFingerprint::compute({u"/a"_qs}, QString(64, u'0')));
}

TEST(SpaceChangeComparisonTest, ScopeRootsAreNormalisedOnceInFirstSeenOrder)
{
    SpaceAnalysisOutcomeBuilder builder;
    // The first path resolves to /z/c by dropping the dot and letting .. cancel b. It stays ahead
    // of /a, so roots keep the order in which they were added, unlike the fingerprint, which
    // ignores order.
    builder.scope(u"/z/./b/../c"_qs).scope(u"/a"_qs).entry(u"/z/./b/../c/f"_qs, 4096).entry(u"/a/g"_qs, 4096);
    EXPECT_EQ(SpaceChangeComparisonEngine::scopeRoots(*builder.build()), (QStringList{u"/z/c"_qs, u"/a"_qs}));
}

// An unreadable folder does not prevent a snapshot; it only marks the coverage as incomplete. A
// cancelled scan, or a report that does not agree with the scan, gives none.
TEST(SpaceChangeComparisonTest, SnapshotIsBuiltOnlyFromAConsistentFinishedScan)
{
    SpaceAnalysisOutcomeBuilder partialScan;
    partialScan.scope(changeScope).entry(changeScope + u"/a.txt", 4096).unreadable(changeScope + u"/locked");
    const SpaceAnalysisSharedOutcome partial = partialScan.build();
    const SpaceAnalysisDiagnosisReport partialReport = SpaceAnalysisDiagnosisEngine::diagnose(partial.get());
    const std::optional<SpaceChangeSnapshot> built =
        SpaceChangeComparisonEngine::buildSnapshot(*partial, partialReport, QString(64, u'b'));
    ASSERT_TRUE(built);
    EXPECT_FALSE(built->coverageComplete);
    EXPECT_EQ(built->unreadableDirectoryCount, 1);
    EXPECT_EQ(built->totalBytes, 4096);
    // Categories without files are stored too: the single file falls under userFiles, and the
    // other six are still present.
    EXPECT_EQ(built->categories.size(), 7);
    EXPECT_EQ(built->categories.last(), (SpaceChangeCategoryMeasurement{u"userFiles"_qs, 4096, 1}));
    EXPECT_EQ(built->ruleVersion, u"mlpd1-v1"_qs);
    EXPECT_EQ(built->capacitySemanticsVersion, u"ml33-34-v1"_qs);
    EXPECT_EQ(built->createdAtEpochSeconds,
              double(partial->summary().finishedAt.toMSecsSinceEpoch()) / 1000.0);

    SpaceAnalysisDiagnosisReport shortByOne = partialReport;
    // The categories now add up to 4095 against a scan total of 4096, and one byte is enough for a
    // refusal.
    shortByOne.categories.first().bytes -= 1;
    EXPECT_FALSE(SpaceChangeComparisonEngine::buildSnapshot(*partial, shortByOne, QString(64, u'b')));
    EXPECT_FALSE(SpaceChangeComparisonEngine::buildSnapshot(*partial, SpaceAnalysisDiagnosisReport::noData(),
                                                            QString(64, u'b')));
    SpaceAnalysisOutcomeBuilder cancelledScan;
    cancelledScan.scope(changeScope).entry(changeScope + u"/a.txt", 4096).cancelled();
    const SpaceAnalysisSharedOutcome cancelled = cancelledScan.build();
    SpaceAnalysisDiagnosisReport claimedComplete = SpaceAnalysisDiagnosisEngine::diagnose(cancelled.get());
    // The report is made to claim a complete state, so the refusal must come from the outcome's
    // own record that the scan was cancelled.
    claimedComplete.state = {SpaceAnalysisDiagnosisState::complete, std::nullopt};
    EXPECT_FALSE(SpaceChangeComparisonEngine::buildSnapshot(*cancelled, claimedComplete, QString(64, u'b')));
}

// A baseline of this scope with the given category bytes.
SpaceChangeSnapshot baselineOf(const std::map<Category, qint64> &bytes, double createdAt = 1000)
{
    SpaceChangeSnapshot made =
        snapshot(createdAt, 0, *SpaceChangeFingerprint::compute({changeScope}, changeSalt));
    // The total is rebuilt as the sum of the categories, so the two agree. With userFiles at 2048
    // alone, the total is 2048 and the other categories have zero bytes and zero entries.
    made.totalBytes = 0;
    for (SpaceChangeCategoryMeasurement &measurement : made.categories) {
        const auto found = bytes.find(*fromStoredForm<Category>(measurement.id));
        measurement.bytes = found == bytes.end() ? 0 : found->second;
        measurement.entryCount = found == bytes.end() ? 0 : 1;
        made.totalBytes += measurement.bytes;
    }
    return made;
}

// The current scan: 8192 bytes of user files and 4096 of caches, finished at finishedAt().
struct CurrentScan
{
    SpaceAnalysisSharedOutcome outcome = SpaceChangeTestSupport::outcome();
    SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());

    // The result points into this object, so the CurrentScan must outlive every use of the input.
    // The defaults describe the ordinary state: recording on, store ready, no failed write, salt
    // present.
    SpaceChangeComparisonEngine::EvaluationInput input(QList<SpaceChangeSnapshot> snapshots) const
    {
        return {outcome.get(),        &report,   true, SpaceChangeStoreCondition::ready, std::nullopt,
                std::move(snapshots), changeSalt};
    }
    // Built from finish time, fingerprint and scanned total. Passing it as lastFailedStamp says
    // that saving this very scan's snapshot failed.
    QString stamp() const
    {
        return SpaceChangeSemantics::recordStamp(double(finishedAt().toMSecsSinceEpoch()) / 1000.0,
                                                 *SpaceChangeFingerprint::compute({changeScope}, changeSalt),
                                                 outcome->summary().scannedTotalBytes);
    }
};

// Where a row breaks two conditions, the expected state shows which wins: a damaged store beats
// recording being off, recording being off beats a missing scan, and inconsistent data beats a
// cancelled scan. The order of checks in evaluate() has to keep these results.
TEST(SpaceChangeComparisonTest, RulesDecideInOrderWithTheirFields)
{
    using Input = SpaceChangeComparisonEngine::EvaluationInput;
    const CurrentScan current;
    // Equals the current scan's 8192 and 4096 bytes, so its comparison yields no change; each
    // variant below differs from it in one field.
    const SpaceChangeSnapshot comparable =
        baselineOf({{Category::userFiles, 8192}, {Category::cachesAndLogs, 4096}});
    SpaceChangeSnapshot own = comparable;
    // A snapshot carrying the scan's own finish time, scope and total is the record of that scan.
    // It is passed over as a baseline but still counted: alone it gives a first record with count
    // 1, and together with an older snapshot the older one is used with count 2.
    own.createdAtEpochSeconds = double(finishedAt().toMSecsSinceEpoch()) / 1000.0;
    SpaceChangeSnapshot otherScope = comparable;
    otherScope.scopeFingerprint = QString(64, u'e');
    SpaceChangeSnapshot otherRules = comparable;
    otherRules.ruleVersion = u"mlpd0"_qs;
    SpaceChangeSnapshot otherCapacity = comparable;
    otherCapacity.capacitySemanticsVersion = u"old"_qs;
    SpaceChangeSnapshot incomplete = comparable;
    incomplete.coverageComplete = false;

    SpaceAnalysisOutcomeBuilder partialScan;
    partialScan.scope(changeScope).entry(changeScope + u"/a.txt", 4096).unreadable(changeScope + u"/locked");
    const SpaceAnalysisSharedOutcome partial = partialScan.build();
    const SpaceAnalysisDiagnosisReport partialReport = SpaceAnalysisDiagnosisEngine::diagnose(partial.get());
    SpaceAnalysisOutcomeBuilder cancelledScan;
    cancelledScan.scope(changeScope).entry(changeScope + u"/a.txt", 4096).cancelled();
    const SpaceAnalysisSharedOutcome cancelled = cancelledScan.build();
    const SpaceAnalysisDiagnosisReport cancelledReport =
        SpaceAnalysisDiagnosisEngine::diagnose(cancelled.get());
    // Derived from the cancelled scan's report, so both conditions are present at once.
    SpaceAnalysisDiagnosisReport inconsistentReport = cancelledReport;
    inconsistentReport.state =
        SpaceAnalysisDiagnosisState::inconsistentBy(SpaceAnalysisDiagnosisInconsistencyReason::conservation);

    // Names the group of optional results a row expects; the groups do not simply build on each
    // other. A row with a baseline but no comparison shows the baseline's time and coverage yet no
    // current total, while a first record shows the current total and no baseline.
    enum Fields
    {
        none,
        outcomeOnly,
        withCurrentTotal,
        withBaseline
    };
    struct Case
    {
        const char *name;
        Input input;
        SpaceChangeUIState state;
        Fields fields;
        // Not always the number passed in: with recording on, a missing outcome or report gives 0
        // even though the input holds one snapshot.
        qint64 snapshotCount;
    };
    // Takes the input by value, so each row alters its own copy and base stays intact for the
    // next.
    const auto with = [&](Input input, const std::function<void(Input &)> &change) {
        change(input);
        return input;
    };
    const Input base = current.input({comparable});
    // While the store reports ready, a missing salt matters only once snapshots exist: with none
    // the state is a first record, with one it is a data anomaly, since the fingerprint to compare
    // cannot be computed without the salt.
    const Case cases[]{
        {"damaged wins over recording off",
         with(base,
              [](Input &in) {
                  in.storeCondition = SpaceChangeStoreCondition::corrupt;
                  in.recordingEnabled = false;
              }),
         {ChangeKind::damaged, {}, {}, SpaceChangeDamagedKind::corrupt},
         none,
         1},
        {"newer version",
         with(base, [](Input &in) { in.storeCondition = SpaceChangeStoreCondition::migrationFailed; }),
         {ChangeKind::damaged, {}, {}, SpaceChangeDamagedKind::migrationFailed},
         none,
         1},
        {"salt missing",
         with(base, [](Input &in) { in.storeCondition = SpaceChangeStoreCondition::saltMissing; }),
         {ChangeKind::damaged, {}, {}, SpaceChangeDamagedKind::saltMissing},
         none,
         1},
        {"recording off",
         with(base, [](Input &in) { in.recordingEnabled = false; }),
         {ChangeKind::recordingDisabled, {}, 1, {}},
         outcomeOnly,
         1},
        {"recording off without outcome",
         with(base,
              [](Input &in) {
                  in.recordingEnabled = false;
                  in.outcome = nullptr;
              }),
         {ChangeKind::recordingDisabled, {}, 1, {}},
         none,
         1},
        {"no outcome", with(base, [](Input &in) { in.outcome = nullptr; }), {}, none, 0},
        {"no report", with(base, [](Input &in) { in.report = nullptr; }), {}, none, 0},
        {"cancelled and inconsistent",
         with(base,
              [&](Input &in) {
                  in.outcome = cancelled.get();
                  in.report = &inconsistentReport;
              }),
         SpaceChangeUIState::notComparableBy(ChangeReason::currentDataInconsistent), outcomeOnly, 1},
        {"cancelled",
         with(base,
              [&](Input &in) {
                  in.outcome = cancelled.get();
                  in.report = &cancelledReport;
              }),
         SpaceChangeUIState::notComparableBy(ChangeReason::currentScanCancelled), outcomeOnly, 1},
        {"its write failed", with(base, [&](Input &in) { in.lastFailedStamp = current.stamp(); }),
         SpaceChangeUIState::notComparableBy(ChangeReason::recordWriteFailed), outcomeOnly, 1},
        {"only its own snapshot", current.input({own}), {ChangeKind::first, {}, {}, {}}, withCurrentTotal, 1},
        {"no snapshots and no salt",
         with(current.input({}), [](Input &in) { in.saltHex.reset(); }),
         {ChangeKind::first, {}, {}, {}},
         withCurrentTotal,
         0},
        {"snapshots but no salt", with(base, [](Input &in) { in.saltHex.reset(); }),
         SpaceChangeUIState::notComparableBy(ChangeReason::dataAnomaly), withBaseline, 1},
        {"other scope", current.input({otherScope}),
         SpaceChangeUIState::notComparableBy(ChangeReason::scopeSetChanged), withBaseline, 1},
        {"other rules", current.input({otherRules}),
         SpaceChangeUIState::notComparableBy(ChangeReason::ruleVersionChanged), withBaseline, 1},
        {"other capacity", current.input({otherCapacity}),
         SpaceChangeUIState::notComparableBy(ChangeReason::capacitySemanticsChanged), withBaseline, 1},
        {"incomplete baseline", current.input({incomplete}),
         SpaceChangeUIState::notComparableBy(ChangeReason::coverageIncomplete), withBaseline, 1},
        {"partial current scan",
         with(base,
              [&](Input &in) {
                  in.outcome = partial.get();
                  in.report = &partialReport;
              }),
         SpaceChangeUIState::notComparableBy(ChangeReason::coverageIncomplete), withBaseline, 1},
        {"older snapshot before its own",
         current.input({comparable, own}),
         {ChangeKind::noChange, {}, {}, {}},
         withBaseline,
         2},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const SpaceChangeEvaluation evaluation = SpaceChangeComparisonEngine::evaluate(row.input);
        EXPECT_EQ(evaluation.state, row.state);
        EXPECT_EQ(evaluation.snapshotCount, row.snapshotCount);
        // Null for rows that expect no scan data, including those where a scan was passed in, as
        // with a damaged store.
        const SpaceAnalysisScanOutcome *scan = row.fields == none ? nullptr : row.input.outcome;
        EXPECT_EQ(evaluation.currentFinishedAt,
                  scan ? std::optional(scan->summary().finishedAt) : std::nullopt);
        EXPECT_EQ(evaluation.capacityIsUpperBound, scan && scan->deduplication().capacityIsUpperBound);
        EXPECT_EQ(evaluation.currentTotalBytes,
                  row.fields == withCurrentTotal || row.state.kind == ChangeKind::noChange
                      ? std::optional(scan->summary().scannedTotalBytes)
                      : std::nullopt);
        const bool baselineShown = row.fields == withBaseline;
        EXPECT_EQ(evaluation.baselineCreatedAt.has_value(), baselineShown);
        EXPECT_EQ(evaluation.baselineCoverageComplete.has_value(), baselineShown);
        EXPECT_EQ(evaluation.totalDelta.has_value(), row.state.kind == ChangeKind::noChange);
    }
}

TEST(SpaceChangeComparisonTest, ComparableScansListTheLargestMovesEachWay)
{
    const CurrentScan current;
    struct Case
    {
        const char *name;
        std::map<Category, qint64> baseline;
        ChangeKind kind;
        qint64 totalDelta;
        QList<Category> growth;
        QList<Category> shrink;
    };
    // The current scan holds 8192 and 4096 bytes, 12288 in all. In the growth row 12288 - 2048
    // gives 10240, made of 6144 and 4096. In the shrink row the baseline sums to 13288, giving
    // -1000, with the loss of 900 listed before that of 100. In the flat row 6144 and 4096 gained
    // cancel 10240 lost: the state is no change, but both lists are filled.
    const Case cases[]{
        {"growth",
         {{Category::userFiles, 2048}},
         ChangeKind::growth,
         10240,
         {Category::userFiles, Category::cachesAndLogs},
         {}},
        {"shrink",
         {{Category::userFiles, 8192},
          {Category::cachesAndLogs, 4096},
          {Category::appsAndAppData, 100},
          {Category::installersAndArchives, 900}},
         ChangeKind::shrink,
         -1000,
         {},
         {Category::installersAndArchives, Category::appsAndAppData}},
        {"bytes moved, total flat",
         {{Category::userFiles, 2048}, {Category::communicationsAndContent, 10240}},
         ChangeKind::noChange,
         0,
         {Category::userFiles, Category::cachesAndLogs},
         {Category::communicationsAndContent}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const SpaceChangeSnapshot baseline = baselineOf(row.baseline);
        const SpaceChangeEvaluation evaluation =
            SpaceChangeComparisonEngine::evaluate(current.input({baseline}));
        EXPECT_EQ(evaluation.state.kind, row.kind);
        EXPECT_EQ(evaluation.totalDelta, row.totalDelta);
        EXPECT_EQ(evaluation.currentTotalBytes, 12288);
        EXPECT_EQ(evaluation.baselineTotalBytes, baseline.totalBytes);
        EXPECT_EQ(evaluation.baselineCreatedAt, QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
        QList<Category> growth, shrink;
        for (const SpaceChangeCategoryDelta &delta : evaluation.growthTop)
            growth.append(delta.categoryID);
        for (const SpaceChangeCategoryDelta &delta : evaluation.shrinkTop)
            shrink.append(delta.categoryID);
        EXPECT_EQ(growth, row.growth);
        EXPECT_EQ(shrink, row.shrink);
    }
    const SpaceChangeEvaluation grown =
        SpaceChangeComparisonEngine::evaluate(current.input({baselineOf({{Category::userFiles, 2048}})}));
    // The numbers read as difference, current and baseline: 8192 - 2048 = 6144.
    EXPECT_EQ(grown.growthTop.first(), (SpaceChangeCategoryDelta{Category::userFiles, 6144, 8192, 2048}));
}

TEST(SpaceChangeComparisonTest, EqualGrowthIsOrderedByStoredWordAndCutToThree)
{
    SpaceAnalysisOutcomeBuilder builder;
    // Four categories each gain 4096 bytes over an empty baseline. With equal gains the stored
    // words decide the order alphabetically, and the list ends after three, so userFiles drops
    // out.
    builder.scope(changeScope)
        .entry(changeScope + u"/u.txt", 4096)
        .entry(changeScope + u"/Applications/a", 4096)
        .entry(changeScope + u"/Library/Mail/m", 4096)
        .entry(changeScope + u"/Caches/c", 4096);
    const SpaceAnalysisSharedOutcome scan = builder.build();
    const SpaceAnalysisDiagnosisReport report = SpaceAnalysisDiagnosisEngine::diagnose(scan.get());
    const SpaceChangeEvaluation evaluation =
        SpaceChangeComparisonEngine::evaluate({scan.get(),
                                               &report,
                                               true,
                                               SpaceChangeStoreCondition::ready,
                                               std::nullopt,
                                               {baselineOf({})},
                                               changeSalt});
    QStringList growth;
    for (const SpaceChangeCategoryDelta &delta : evaluation.growthTop)
        growth.append(storedForm(delta.categoryID));
    EXPECT_EQ(growth,
              (QStringList{u"appsAndAppData"_qs, u"cachesAndLogs"_qs, u"communicationsAndContent"_qs}));
}

TEST(SpaceChangeComparisonTest, AnOverflowingDifferenceIsADataAnomaly)
{
    const CurrentScan current;
    SpaceChangeSnapshot broken = baselineOf({});
    // Subtracting the smallest qint64 from 12288 would exceed the largest one. The difference is
    // withheld and the state becomes an anomaly, while the baseline's time is still reported.
    broken.totalBytes = std::numeric_limits<qint64>::min();
    const SpaceChangeEvaluation evaluation = SpaceChangeComparisonEngine::evaluate(current.input({broken}));
    EXPECT_EQ(evaluation.state, SpaceChangeUIState::notComparableBy(ChangeReason::dataAnomaly));
    EXPECT_FALSE(evaluation.totalDelta);
    EXPECT_TRUE(evaluation.baselineCreatedAt);
}

TEST(SpaceChangeComparisonTest, TitlesAndStampForm)
{
    ChineseLocale chinese;
    EXPECT_EQ(SpaceChangeUIState{}.title(), u"首次记录"_qs);
    EXPECT_EQ(SpaceChangeUIState::notComparableBy(ChangeReason::scopeSetChanged).title(), u"暂不可比较"_qs);
    EXPECT_EQ(SpaceChangeTexts::title(ChangeReason::scopeSetChanged), u"扫描范围与基准不同"_qs);
    EXPECT_EQ(fromStoredForm<ChangeReason>(u"数据异常"), ChangeReason::dataAnomaly);
    EXPECT_EQ(SpaceChangeTexts::title(SpaceChangeDamagedKind::saltMissing), u"本地盐缺失"_qs);
    // The time keeps a decimal part even for whole seconds and is written in its shortest form,
    // 0.1 and not a longer expansion. A stamp is text matched against an earlier one, so a
    // different number format would stop a failed write from being recognised.
    EXPECT_EQ(SpaceChangeSemantics::recordStamp(1700000000, u"f"_qs, 42), u"1700000000.0|f|42"_qs);
    EXPECT_EQ(SpaceChangeSemantics::recordStamp(0.1, u"f"_qs, 0), u"0.1|f|0"_qs);
}

} // namespace
