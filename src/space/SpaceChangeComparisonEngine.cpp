/*
 * Turns a finished scan and its report into a history record, and judges the current scan against
 * the stored records. evaluate is a ladder of early returns: store condition, recording switch,
 * state of the current scan, choice of a baseline, then the baseline's compatibility. A scan that
 * passes them all reaches the subtraction in comparableEvaluation, so the order decides which
 * reason is shown when several apply. Recording and judging share scopeRoots and the time
 * conversion, which lets evaluate recognise the record of the current scan.
 */
#include "SpaceChangeComparisonEngine.h"

#include "SpaceAnalysisScopeValidator.h"
#include "SpaceChangeFingerprint.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

using ChangeCategory = SpaceAnalysisDiagnosisCategoryID;
using ChangeReason = SpaceChangeNotComparableReason;
using ChangeBytesByCategory = std::array<qint64, spaceAnalysisDiagnosisCategoryCount>;

// Admits the report states whose categories buildSnapshot may store. The history store tests the
// same three before recording, so a state added in one place alone is still turned away by the
// other.
bool changeRecordsCategories(const SpaceAnalysisDiagnosisReport &report)
{
    using State = SpaceAnalysisDiagnosisState;
    return report.state.kind == State::emptyResult || report.state.kind == State::partial ||
           report.state.kind == State::complete;
}

// A later category of the same id replaces an earlier one.
ChangeBytesByCategory changeReportBytes(const SpaceAnalysisDiagnosisReport &report)
{
    // Zeroed first, so a category the report does not list counts as 0 bytes.
    ChangeBytesByCategory bytes{};
    for (const SpaceAnalysisDiagnosisCategory &category : report.categories)
        bytes[std::size_t(category.categoryID)] = category.bytes;
    return bytes;
}

// 1700000000250 ms becomes 1700000000.25. buildSnapshot and evaluate both convert here because the
// time goes into the record stamp, and one scan must give the same stamp in both.
double changeEpochSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime changeDateOf(double epochSeconds)
{
    // Rounds because the product may land just under a whole millisecond, where a plain cast would
    // lose 1 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(epochSeconds * 1000.0)), Qt::UTC);
}

// Growth (or shrink) of the categories that moved that way, largest first, equal moves by stored
// word, at most three.
QList<SpaceChangeCategoryDelta> changeTopMoves(QList<SpaceChangeCategoryDelta> deltas, bool growing)
{
    // Zero is removed in both directions, so an unchanged category appears in neither list.
    deltas.removeIf([growing](const SpaceChangeCategoryDelta &delta) {
        return growing ? delta.delta <= 0 : delta.delta >= 0;
    });
    std::stable_sort(deltas.begin(), deltas.end(),
                     [growing](const SpaceChangeCategoryDelta &left, const SpaceChangeCategoryDelta &right) {
                         // Shrinking deltas are negative, so they sort ascending: -8 comes before
                         // -3, the larger loss first.
                         if (left.delta != right.delta)
                             return growing ? left.delta > right.delta : left.delta < right.delta;
                         return storedWordView(left.categoryID) < storedWordView(right.categoryID);
                     });
    // first() needs a count within the list, hence the minimum: two remaining moves give two.
    return deltas.first(std::min<qsizetype>(3, deltas.size()));
}

// Fills what depends on the current scan alone. Totals stay unset unless the caller adds them, so
// a refusal carries no figures to compare.
SpaceChangeEvaluation changeWithOutcome(const SpaceAnalysisScanOutcome &outcome, SpaceChangeUIState state,
                                        qint64 snapshotCount)
{
    SpaceChangeEvaluation evaluation;
    evaluation.state = state;
    evaluation.currentFinishedAt = outcome.summary().finishedAt;
    evaluation.snapshotCount = snapshotCount;
    evaluation.capacityIsUpperBound = outcome.deduplication().capacityIsUpperBound;
    evaluation.datalessPlaceholderCount = outcome.deduplication().datalessPlaceholderCount;
    return evaluation;
}

// Adds the baseline's time and coverage, so a refusal can still tell which record it was held
// against.
SpaceChangeEvaluation changeWithBaseline(const SpaceAnalysisScanOutcome &outcome, SpaceChangeUIState state,
                                         const SpaceChangeSnapshot &baseline, qint64 snapshotCount)
{
    SpaceChangeEvaluation evaluation = changeWithOutcome(outcome, state, snapshotCount);
    evaluation.baselineCreatedAt = changeDateOf(baseline.createdAtEpochSeconds);
    evaluation.baselineCoverageComplete = baseline.coverageComplete;
    return evaluation;
}

// Subtracts the baseline from the current scan, in total and by category. evaluate calls it once
// folders, rule version, capacity semantics and coverage have matched; otherwise the differences
// would mix unlike measurements. One overflowing subtraction gives up the whole comparison.
SpaceChangeEvaluation comparableEvaluation(const SpaceAnalysisScanOutcome &outcome,
                                           const SpaceAnalysisDiagnosisReport &report,
                                           const SpaceChangeSnapshot &baseline, qint64 snapshotCount)
{
    const SpaceChangeEvaluation anomaly = changeWithBaseline(
        outcome, SpaceChangeUIState::notComparableBy(ChangeReason::dataAnomaly), baseline, snapshotCount);
    const ChangeBytesByCategory current = changeReportBytes(report);
    ChangeBytesByCategory before{};
    for (const SpaceChangeCategoryMeasurement &measurement : baseline.categories) {
        // A stored id that names no known category is skipped, and a category the baseline lacks
        // stays at 0.
        if (const auto id = fromStoredForm<ChangeCategory>(measurement.id))
            before[std::size_t(*id)] = measurement.bytes;
    }
    const qint64 currentTotal = outcome.summary().scannedTotalBytes;
    qint64 totalDelta = 0;
    // The builtin returns true on overflow, where plain signed subtraction would be undefined
    // behaviour.
    if (__builtin_sub_overflow(currentTotal, baseline.totalBytes, &totalDelta))
        return anomaly;
    QList<SpaceChangeCategoryDelta> deltas;
    // Walks the known categories instead of either list, so one present on a single side still
    // gets a delta: 0 now against 700 before gives -700.
    for (const ChangeCategory id : allCases<ChangeCategory>()) {
        SpaceChangeCategoryDelta delta{id, 0, current[std::size_t(id)], before[std::size_t(id)]};
        if (__builtin_sub_overflow(delta.currentBytes, delta.baselineBytes, &delta.delta))
            return anomaly;
        deltas.append(delta);
    }
    // The total alone decides. +500 in one category and -500 in another give noChange, yet both
    // moves still appear in the top lists below.
    const SpaceChangeUIState::Kind kind = totalDelta > 0   ? SpaceChangeUIState::growth
                                          : totalDelta < 0 ? SpaceChangeUIState::shrink
                                                           : SpaceChangeUIState::noChange;
    SpaceChangeEvaluation evaluation =
        changeWithBaseline(outcome, {kind, {}, {}, {}}, baseline, snapshotCount);
    evaluation.totalDelta = totalDelta;
    evaluation.currentTotalBytes = currentTotal;
    evaluation.baselineTotalBytes = baseline.totalBytes;
    evaluation.growthTop = changeTopMoves(deltas, true);
    evaluation.shrinkTop = changeTopMoves(deltas, false);
    return evaluation;
}

} // namespace

namespace SpaceChangeComparisonEngine {

// Normalises before the duplicate test, so two spellings that normalise alike count once. The
// history store takes its fingerprint input from here as well, which keeps the fingerprints of
// recording and comparing in step.
QStringList scopeRoots(const SpaceAnalysisScanOutcome &outcome)
{
    QStringList roots;
    QSet<QString> seen;
    for (const qsizetype index : outcome.rootNodes()) {
        const QString root =
            SpaceAnalysisScopeValidator::lexicallyNormalizedAbsolutePath(outcome.nodePath(index));
        if (!seen.contains(root)) {
            seen.insert(root);
            roots.append(root);
        }
    }
    return roots;
}

// Gives nothing when the report's state has no categories to record, the scan was cancelled or the
// bytes do not add up. The byte checks match those the history store applies on loading, where one
// snapshot failing them would make the whole file count as corrupt.
std::optional<SpaceChangeSnapshot> buildSnapshot(const SpaceAnalysisScanOutcome &outcome,
                                                 const SpaceAnalysisDiagnosisReport &report,
                                                 const QString &scopeFingerprint)
{
    const SpaceAnalysisScanSummary &summary = outcome.summary();
    if (!changeRecordsCategories(report) || summary.cancelled)
        return std::nullopt;
    // Points into report.categories; a null slot marks a category the report does not list, and a
    // later duplicate wins.
    std::array<const SpaceAnalysisDiagnosisCategory *, spaceAnalysisDiagnosisCategoryCount> found{};
    for (const SpaceAnalysisDiagnosisCategory &category : report.categories)
        found[std::size_t(category.categoryID)] = &category;
    SpaceChangeSnapshot snapshot;
    qint64 sum = 0;
    // An absent category is recorded with zeros, because the store's load check refuses a list of
    // another length.
    for (const ChangeCategory id : allCases<ChangeCategory>()) {
        const SpaceAnalysisDiagnosisCategory *category = found[std::size_t(id)];
        const SpaceChangeCategoryMeasurement measurement{storedForm(id), category ? category->bytes : 0,
                                                         category ? category->entryCount : 0};
        if (measurement.bytes < 0 || __builtin_add_overflow(sum, measurement.bytes, &sum))
            return std::nullopt;
        snapshot.categories.append(measurement);
    }
    // Categories of 300 and 200 pass against a scanned total of 500; against 501 nothing is
    // recorded.
    if (sum != summary.scannedTotalBytes || summary.scannedTotalBytes < 0)
        return std::nullopt;
    snapshot.createdAtEpochSeconds = changeEpochSeconds(summary.finishedAt);
    snapshot.scopeFingerprint = scopeFingerprint;
    snapshot.ruleVersion = SpaceChangeSemantics::ruleVersion.toString();
    snapshot.capacitySemanticsVersion = SpaceChangeSemantics::capacitySemanticsVersion.toString();
    snapshot.totalBytes = summary.scannedTotalBytes;
    // One unreadable folder is enough to mark the coverage incomplete, and evaluate then refuses
    // to compare against this snapshot.
    snapshot.coverageComplete = summary.unreadableDirectoryCount == 0;
    snapshot.unreadableDirectoryCount = summary.unreadableDirectoryCount;
    snapshot.capacityIsUpperBound = outcome.deduplication().capacityIsUpperBound;
    snapshot.datalessPlaceholderCount = outcome.deduplication().datalessPlaceholderCount;
    return snapshot;
}

// The first test that fails names the verdict. Later steps rely on earlier ones: the outcome and
// report are dereferenced after a null test, the baseline after one was found.
SpaceChangeEvaluation evaluate(const EvaluationInput &input)
{
    const qint64 count = input.snapshots.size();
    SpaceChangeEvaluation evaluation;
    evaluation.snapshotCount = count;
    switch (input.storeCondition) {
    case SpaceChangeStoreCondition::corrupt:
        evaluation.state = {SpaceChangeUIState::damaged, {}, {}, SpaceChangeDamagedKind::corrupt};
        return evaluation;
    case SpaceChangeStoreCondition::migrationFailed:
        evaluation.state = {SpaceChangeUIState::damaged, {}, {}, SpaceChangeDamagedKind::migrationFailed};
        return evaluation;
    case SpaceChangeStoreCondition::saltMissing:
        evaluation.state = {SpaceChangeUIState::damaged, {}, {}, SpaceChangeDamagedKind::saltMissing};
        return evaluation;
    case SpaceChangeStoreCondition::ready:
        break;
    }
    // Comes before the null test below, so the switched-off state shows even when no scan has run.
    if (!input.recordingEnabled) {
        const SpaceChangeUIState state{SpaceChangeUIState::recordingDisabled, {}, count, {}};
        if (!input.outcome) {
            evaluation.state = state;
            return evaluation;
        }
        return changeWithOutcome(*input.outcome, state, count);
    }
    // The shared empty value reads as a first record with a snapshot count of 0, whatever
    // input.snapshots holds.
    if (!input.outcome || !input.report)
        return SpaceChangeEvaluation::empty();
    const SpaceAnalysisScanOutcome &outcome = *input.outcome;
    const SpaceAnalysisScanSummary &summary = outcome.summary();
    if (input.report->state.kind == SpaceAnalysisDiagnosisState::inconsistent)
        return changeWithOutcome(
            outcome, SpaceChangeUIState::notComparableBy(ChangeReason::currentDataInconsistent), count);
    if (summary.cancelled)
        return changeWithOutcome(
            outcome, SpaceChangeUIState::notComparableBy(ChangeReason::currentScanCancelled), count);

    // Both stay unset without a salt or a computable fingerprint; the baseline search and the
    // first refusal below depend on that.
    std::optional<QString> fingerprint;
    std::optional<QString> stamp;
    if (input.saltHex)
        fingerprint = SpaceChangeFingerprint::compute(scopeRoots(outcome), *input.saltHex);
    if (fingerprint) {
        stamp = SpaceChangeSemantics::recordStamp(changeEpochSeconds(summary.finishedAt), *fingerprint,
                                                  summary.scannedTotalBytes);
        // Without a failed write lastFailedStamp is empty and cannot equal the stamp, which holds
        // a value here.
        if (input.lastFailedStamp == stamp)
            return changeWithOutcome(
                outcome, SpaceChangeUIState::notComparableBy(ChangeReason::recordWriteFailed), count);
    }

    const SpaceChangeSnapshot *baseline = nullptr;
    // Walks from the back, where the store keeps the newest, and skips the current scan's own
    // record. With records A, B, C and the current scan stored as C, the baseline is B; before it
    // is stored, it is C. Without the skip a scan would be compared with itself and show no
    // change.
    for (auto snapshot = input.snapshots.crbegin(); snapshot != input.snapshots.crend(); ++snapshot) {
        if (!stamp || snapshot->recordStamp() != *stamp) {
            baseline = &*snapshot;
            break;
        }
    }
    // Reached with an empty history, or when the current scan is the one record in it.
    if (!baseline) {
        SpaceChangeEvaluation first =
            changeWithOutcome(outcome, {SpaceChangeUIState::first, {}, {}, {}}, count);
        first.currentTotalBytes = summary.scannedTotalBytes;
        return first;
    }
    const auto refuse = [&](ChangeReason reason) {
        return changeWithBaseline(outcome, SpaceChangeUIState::notComparableBy(reason), *baseline, count);
    };
    // The folders cannot be matched without a fingerprint, so the scan is refused although a
    // baseline exists.
    if (!fingerprint)
        return refuse(ChangeReason::dataAnomaly);
    if (baseline->scopeFingerprint != *fingerprint)
        return refuse(ChangeReason::scopeSetChanged);
    if (baseline->ruleVersion != SpaceChangeSemantics::ruleVersion)
        return refuse(ChangeReason::ruleVersionChanged);
    if (baseline->capacitySemanticsVersion != SpaceChangeSemantics::capacitySemanticsVersion)
        return refuse(ChangeReason::capacitySemanticsChanged);
    // A gap on either side is enough: bytes in a folder read one time and not the other would show
    // up as growth or shrink.
    if (summary.unreadableDirectoryCount >= 1 || !baseline->coverageComplete)
        return refuse(ChangeReason::coverageIncomplete);
    return comparableEvaluation(outcome, *input.report, *baseline, count);
}

} // namespace SpaceChangeComparisonEngine
