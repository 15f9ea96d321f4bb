/*
 * Combines an application's scan results into one footprint report: how much space its bundle and
 * leftovers take, and how far that answer can be trusted. build first rules out cases it cannot
 * judge, then turns the coverage records into gaps and measures the residues, and lets both decide
 * the verdict. Measuring goes through a deduplicated sum over bundle and residues together, so
 * space reachable by two paths is counted once. An overflowing total travels as an empty optional
 * rather than a wrapped number.
 */
#include "AppFootprintEngine.h"

#include "CanonicalText.h"
#include "ScanRules.h"
#include "StandardizedPath.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace AppFootprintEngine {

namespace {

using GapKind = AppFootprintCoverageGap::Kind;

// Maps a status to the gap it stands for by itself. notSelected must give none: a disabled
// association scan marks its locations so, and a gap there would make build answer partial instead
// of associationAnalysisDisabled.
std::optional<GapKind> statusGapKind(CoverageStatus status)
{
    switch (status) {
    case CoverageStatus::partial:
        return GapKind::partialScope;
    case CoverageStatus::inaccessible:
        return GapKind::inaccessibleScope;
    case CoverageStatus::skipped:
        return GapKind::skippedScope;
    case CoverageStatus::cancelled:
        return GapKind::cancelledScope;
    case CoverageStatus::notStarted:
    case CoverageStatus::inProgress:
    case CoverageStatus::completed:
    case CoverageStatus::notSelected:
    case CoverageStatus::notFound:
        break;
    }
    return std::nullopt;
}

// A gap over the issues of one record that `counts` picks, or nothing when it picks none.
template <typename Predicate>
std::optional<AppFootprintCoverageGap> issueGap(const ScanCoverage &record, GapKind kind, Predicate counts)
{
    AppFootprintCoverageGap result{record.scope.id, record.scope.rootPath, kind, 0, {}};
    for (const ScanIssue &issue : record.issues) {
        if (!counts(issue))
            continue;
        // An issue without a path still counts: three matching issues of which one has no path
        // give a count of 3 and two sample paths.
        ++result.issueCount;
        if (issue.path)
            result.samplePaths.append(*issue.path);
    }
    if (result.issueCount == 0)
        return std::nullopt;
    return result;
}

// A report that judges nothing: no sizes, no lists.
AppFootprintReport unjudged(AppFootprintReport report, AppFootprintCannotJudgeReason reason)
{
    report.completeness = AppFootprintCompleteness::cannotJudge(std::move(reason));
    return report;
}

// An empty total stays empty, so one overflow carries through the rest of a loop. Adding 1 to the
// largest qint64 gives nothing, and so does each addition after it.
std::optional<qint64> checkedAdd(std::optional<qint64> total, qint64 value)
{
    qint64 sum = 0;
    if (!total || __builtin_add_overflow(*total, value, &sum))
        return std::nullopt;
    return sum;
}

QString identityKey(const AppFootprintSumItem &item)
{
    // An inode number is unique only within its device, so both go in. The separator keeps device
    // 1, inode 23 apart from device 12, inode 3.
    return QString::number(item.deviceID) + u'|' + QString::number(item.inode);
}

} // namespace

AppFootprintReport build(const AppFootprintEngineInput &input, const AppFootprintIdentityProbe &identityProbe,
                         const Clock &clock)
{
    const InstalledApplication &application = input.application;
    AppFootprintReport report;
    report.applicationID = application.id;
    report.applicationName = application.name;
    report.bundleIdentifier = application.bundleIdentifier;
    report.computedAt = clock();
    report.ignoredResidueCount = input.ignoredResidueCount;

    // The early exits run from the identifier to the bundle's identity to the scan's failure, and
    // the first that applies gives the reason. Each leaves the sizes and lists unfilled.
    if (const std::optional<RestrictionReason> restriction =
            ScanRules::bundleIdentifierRestriction(application.bundleIdentifier)) {
        return unjudged(std::move(report), *restriction == RestrictionReason::missingBundleIdentifier
                                               ? AppFootprintCannotJudgeReason::missingBundleIdentifier()
                                               : AppFootprintCannotJudgeReason::invalidBundleIdentifier());
    }
    if (const std::optional<AppFootprintIdentityChangeDetail> change =
            identityProbe.firstMismatch(application))
        return unjudged(std::move(report),
                        AppFootprintCannotJudgeReason::applicationIdentityChanged(*change));
    if (input.applicationScanFailed) {
        return unjudged(std::move(report),
                        AppFootprintCannotJudgeReason::scanResultDamaged(QCoreApplication::translate(
                            "AppFootprintEngine", "应用扫描阶段失败，本轮没有可安全使用的扫描结果。")));
    }

    // A report that has not arrived adds no records and so no gap; awaitingReports below covers
    // its absence.
    QList<ScanCoverage> records = input.applicationCoverage;
    if (input.residueReport)
        records.append(input.residueReport->coverage);
    if (input.associationReport)
        records.append(input.associationReport->coverage);
    QList<AppFootprintCoverageGap> gaps = coverageGaps(records);
    MeasuredTiers measured = measuredTiers(input);

    // Reached only after the probe found no mismatch.
    report.identityVerified = true;
    report.applicationBytes = application.allocatedBytes;
    const bool awaitingReports = !input.residueReport || !input.associationReport;
    // Gaps outrank waiting: one gap gives a partial verdict even while a report is absent. With
    // analysis disabled, a missing report does not lead to awaitingReports either.
    if (gaps.isEmpty() && input.associationAnalysisEnabled && awaitingReports) {
        report.completeness =
            AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::awaitingReports);
        // Leaves before the residue figures are copied in, so a waiting report carries the
        // application's size but no residue sum.
        return report;
    }

    report.residueEntries = std::move(measured.residueEntries);
    report.residueBytes = measured.residueBytes;
    report.dedupExclusions = std::move(measured.exclusions);
    report.sumOverflowDetected = measured.overflowDetected;
    if (!gaps.isEmpty()) {
        report.associationEntries = associationEntries(input.associationReport);
        // Copied first, because the next statement moves the gaps away.
        report.coverageGaps = gaps;
        report.completeness = AppFootprintCompleteness::partial(std::move(gaps));
    } else if (!input.associationAnalysisEnabled) {
        report.completeness =
            AppFootprintCompleteness::notChecked(AppFootprintNotCheckedReason::associationAnalysisDisabled);
    } else {
        // Here there are no gaps, analysis is enabled and both reports are present.
        report.associationEntries = associationEntries(input.associationReport);
        report.completeness = AppFootprintCompleteness::complete();
    }
    return report;
}

// One record can yield up to three gaps. A partial record whose single issue is a policySkip that
// affects completeness gives partialScope, policySkip and completenessIssue, so the counts of
// several gaps do not add up to distinct issues.
QList<AppFootprintCoverageGap> coverageGaps(const QList<ScanCoverage> &records)
{
    QList<AppFootprintCoverageGap> gaps;
    for (const ScanCoverage &record : records) {
        if (const std::optional<GapKind> kind = statusGapKind(record.status))
            gaps.append(gap(record, *kind));
        if (auto skips = issueGap(record, GapKind::policySkip, [](const ScanIssue &issue) {
                return issue.kind == ScanIssueKind::policySkip;
            }))
            gaps.append(std::move(*skips));
        // A place that is not there is a complete answer; its root's notFound issue is not a gap.
        if (auto incomplete = issueGap(record, GapKind::completenessIssue, [](const ScanIssue &issue) {
                return issue.affectsCompleteness && issue.kind != ScanIssueKind::notFound;
            }))
            gaps.append(std::move(*incomplete));
    }
    return gaps;
}

AppFootprintCoverageGap gap(const ScanCoverage &record, AppFootprintCoverageGap::Kind kind)
{
    // The count is at least 1, because the status itself is a problem: a scope cancelled before
    // any issue was recorded still reports one.
    AppFootprintCoverageGap result{
        record.scope.id, record.scope.rootPath, kind, std::max<qint64>(record.issueCount, 1), {}};
    for (const ScanIssue &issue : record.issues) {
        if (issue.path)
            result.samplePaths.append(*issue.path);
    }
    return result;
}

QList<AppFootprintSumItem> sumItems(const InstalledApplication &application,
                                    const QList<AppResidueCandidate> &residues)
{
    QList<AppFootprintSumItem> items;
    items.reserve(residues.size() + 1);
    // Paths are standardized here because deduplicatedSum compares them as text.
    items.append({AppFootprintTier::applicationBundle, StandardizedPath::of(application.path),
                  application.allocatedBytes, application.deviceID, application.inode});
    for (const AppResidueCandidate &residue : residues)
        items.append(residueSumItem(residue));
    return items;
}

AppFootprintSumItem residueSumItem(const AppResidueCandidate &residue)
{
    return {AppFootprintTier::userResidue, StandardizedPath::of(residue.path), residue.allocatedBytes,
            residue.deviceID, residue.inode};
}

// Keeps the items that add space of their own and sums them, noting for each one dropped which
// kept path covers it. With residues /L/a of 100 bytes and /L/a/b of 40, /L/a is kept, /L/a/b is
// excluded as nestedPath, and the residues add 100, not 140.
DedupResult deduplicatedSum(const QList<AppFootprintSumItem> &items)
{
    struct Addend
    {
        // Points into the caller's list, which outlives this call.
        const AppFootprintSumItem *item;
        QString canonicalPath;
    };
    std::vector<Addend> sorted;
    sorted.reserve(size_t(items.size()));
    for (const AppFootprintSumItem &item : items)
        sorted.push_back({&item, CanonicalText::canonical(item.path)});
    std::stable_sort(sorted.begin(), sorted.end(), [](const Addend &a, const Addend &b) {
        // The bundle goes first so that a residue sharing its path or file identity is the one
        // excluded.
        const bool aIsBundle = a.item->tier == AppFootprintTier::applicationBundle;
        const bool bIsBundle = b.item->tier == AppFootprintTier::applicationBundle;
        if (aIsBundle != bIsBundle)
            return aIsBundle;
        // A folder's path is a prefix of its contents' paths and so sorts before them. Within a
        // tier the folder is therefore already kept when something inside it is examined.
        return CanonicalText::compareScalars(a.canonicalPath, b.canonicalPath) < 0;
    });

    DedupResult result;
    // Kept paths in keeping order: canonical form for comparing, and the path as given.
    QList<std::pair<QString, QString>> keptPaths;
    QHash<QString, QString> keptPathByIdentity;
    for (const Addend &addend : sorted) {
        const AppFootprintSumItem &item = *addend.item;
        using Cause = AppFootprintDedupExclusion::Cause;
        // One negative size voids the whole sum: no kept items, no total, the overflow flag set,
        // and only the exclusions found so far.
        if (item.allocatedBytes < 0)
            return {{}, std::nullopt, std::move(result.exclusions), true};
        const auto samePath = std::find_if(keptPaths.cbegin(), keptPaths.cend(), [&](const auto &kept) {
            return kept.first == addend.canonicalPath;
        });
        // The checks run from same path to same file to nested path, and the first match names the
        // cause.
        if (samePath != keptPaths.cend()) {
            result.exclusions.append({item.path, samePath->second, Cause::duplicatePath});
            continue;
        }
        const QString key = identityKey(item);
        if (const auto sameFile = keptPathByIdentity.constFind(key); sameFile != keptPathByIdentity.cend()) {
            result.exclusions.append({item.path, *sameFile, Cause::duplicateFileIdentity});
            continue;
        }
        const auto holder = std::find_if(keptPaths.cbegin(), keptPaths.cend(), [&](const auto &kept) {
            const QString &folder = kept.first;
            // The slash is added so that /L/ab is not taken for something inside /L/a; a root of
            // "/" already ends in one.
            return addend.canonicalPath.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
        });
        if (holder != keptPaths.cend()) {
            result.exclusions.append({item.path, holder->second, Cause::nestedPath});
            continue;
        }
        result.keptItems.append(item);
        keptPaths.append({addend.canonicalPath, item.path});
        keptPathByIdentity.insert(key, item.path);
    }

    // Starts at 0, so an empty list has a total of 0 rather than none.
    std::optional<qint64> total = 0;
    for (const AppFootprintSumItem &item : result.keptItems)
        total = checkedAdd(total, item.allocatedBytes);
    result.total = total;
    result.overflowDetected = !total.has_value();
    return result;
}

MeasuredTiers measuredTiers(const AppFootprintEngineInput &input)
{
    // The bundle takes part in the deduplication, so a residue inside it is dropped here, although
    // only residues are summed below.
    DedupResult sum = deduplicatedSum(sumItems(input.application, input.selectableResidues));
    MeasuredTiers measured;
    // Lists the excluded residues too, so the entries' sizes may add up to more than residueBytes.
    measured.residueEntries = residueEntries(input.selectableResidues);
    std::optional<qint64> residueTotal = 0;
    for (const AppFootprintSumItem &item : sum.keptItems) {
        if (item.tier == AppFootprintTier::userResidue)
            residueTotal = checkedAdd(residueTotal, item.allocatedBytes);
    }
    // An overflow of bundle plus residues also withholds residueBytes, even where the residues
    // alone would fit.
    measured.overflowDetected = !residueTotal || sum.overflowDetected;
    if (!measured.overflowDetected)
        measured.residueBytes = residueTotal;
    measured.exclusions = std::move(sum.exclusions);
    return measured;
}

QList<AppFootprintResidueEntry> residueEntries(const QList<AppResidueCandidate> &residues)
{
    QList<AppFootprintResidueEntry> entries;
    entries.reserve(residues.size());
    for (const AppResidueCandidate &residue : residues)
        entries.append({residue.id, residue.kind, residue.path, residue.allocatedBytes});
    return entries;
}

QList<AppFootprintAssociationEntry> associationEntries(const std::optional<AppAssociationReport> &report)
{
    QList<AppFootprintAssociationEntry> entries;
    // A missing report gives the same empty list as one without items; the completeness verdict
    // tells them apart.
    if (!report)
        return entries;
    entries.reserve(report->items.size());
    for (const AppAssociatedItem &item : report->items)
        entries.append({item.id, item.kind, item.path, item.isInsideApplicationBundle});
    return entries;
}

} // namespace AppFootprintEngine
