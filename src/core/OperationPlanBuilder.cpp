/*
 * Turns a selection into a frozen plan together with the list of candidates to execute. Both
 * freeze functions take the same path: sort the input, build one plan item per entry with its list
 * position as `order`, let validateAndTotal check the items and add up their bytes, then assemble
 * the plan. The candidates come from the same sorted list as the items, so index i means the same
 * entry in both. The sort keys are canonical texts and end with the identifier, so the result does
 * not hang on the order in which the caller passes the selection.
 */
#include "OperationPlanBuilder.h"

#include "CanonicalText.h"
#include "OperationPlanBuilderValidation.h"
#include "ScanRules.h"
#include "StoredDate.h"
#include "UuidText.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Error = OperationPlanBuildError;

// A sort key of canonical texts, compared by scalar values after `rank`.
struct SortKey
{
    // The residue kind's number for residues; a constant 0 for cleanup files, which leaves their
    // order to the texts alone.
    int rank = 0;
    QString first;
    QString second;
    QString third;

    // Compares field by field and moves on only while the fields are equal: {0, "a", "z"} goes
    // before {0, "b", "a"} because `first` already decides. The texts must be canonical when the
    // key is made, as nothing is normalised here.
    bool operator<(const SortKey &other) const
    {
        if (rank != other.rank)
            return rank < other.rank;
        if (const int order = CanonicalText::compareScalars(first, other.first))
            return order < 0;
        if (const int order = CanonicalText::compareScalars(second, other.second))
            return order < 0;
        return CanonicalText::compareScalars(third, other.third) < 0;
    }
};

// Stable: elements with equal keys keep their input order. Each key is made (and normalised) once.
template <typename T, typename KeyOf> QList<T> stableSorted(const QList<T> &values, KeyOf keyOf)
{
    // Each key travels with the index of its value, so the sort moves keys and indices, not the
    // values, and T needs no ordering of its own.
    std::vector<std::pair<SortKey, qsizetype>> keyed;
    keyed.reserve(size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i)
        keyed.emplace_back(keyOf(values[i]), i);
    // The index stays out of the comparison; stable_sort itself keeps entries with equal keys in
    // input order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<T> sorted;
    sorted.reserve(values.size());
    // Reads the values back through the sorted indices: keys c, a, b at 0, 1, 2 leave the indices
    // 1, 2, 0, so values[1] comes out first.
    for (const auto &entry : keyed)
        sorted.append(values[entry.second]);
    return sorted;
}

// Two candidates share a key only when location, path and identifier are all canonically equal.
// validateAndTotal refuses such a pair as a duplicate identifier, so a plan that passes has one
// possible order.
QList<CleanupFileCandidate> cleanupOrder(const QList<CleanupFileCandidate> &candidates)
{
    return stableSorted(candidates, [](const CleanupFileCandidate &c) {
        return SortKey{0, CanonicalText::canonical(c.locationID()), CanonicalText::canonical(c.path()),
                       CanonicalText::canonical(c.id())};
    });
}

// The residue kinds' declaration order is the order of residues in a plan.
QList<AppResidueCandidate> residueOrder(const QList<AppResidueCandidate> &residues)
{
    return stableSorted(residues, [](const AppResidueCandidate &r) {
        // The rank is the enumerator's number, so reordering the kinds' declaration changes the
        // order of items in new plans. Path and identifier already tell residues apart, and
        // `third` stays empty.
        return SortKey{int(r.kind), CanonicalText::canonical(r.path), CanonicalText::canonical(r.id), {}};
    });
}

// Seconds and nanoseconds as one instant, the nanoseconds divided first, in double precision.
QDateTime modificationInstant(qint64 seconds, qint64 nanoseconds)
{
    // 10 seconds and 500'000'000 nanoseconds give 10.5. A double cannot hold every nanosecond at
    // present-day times, so this serves only as the evidence date; the item's identity keeps both
    // integers as they are.
    return StoredDate::fromUnixSeconds(double(seconds) + double(nanoseconds) / 1'000'000'000.0);
}

// Negative, zero or positive like the text comparisons, so that dates, texts and counts can stand
// in one list in coverageOrder.
int compareDates(const QDateTime &a, const QDateTime &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Orders by the stored words and not by the enumerators' numbers, so reordering an enum's
// declaration leaves the order of records as it was.
template <typename E> int compareStoredForms(E a, E b)
{
    return CanonicalText::compareScalars(storedWordView(a), storedWordView(b));
}

// An absent target orders as the empty string; when the other one is present and empty, the absent
// one goes first, so that records that differ are never taken as equal here.
int compareTargetPaths(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // Past this line at most one of the two is present.
    if (a && b)
        return CanonicalText::compare(*a, *b);
    // Equal flags can now only mean that both are absent.
    if (a.has_value() == b.has_value())
        return 0;
    if (const int order = CanonicalText::compare(a.value_or(QString()), b.value_or(QString())))
        return order;
    // Reached only when the present path compares equal to the empty string. With `a` absent and
    // `b` present but empty the result is -1, and with the two swapped it is 1.
    return a ? 1 : -1;
}

// Compares instead of subtracting, since the difference of two qint64 values can overflow or lose
// its sign when narrowed to int.
int compareCounts(qint64 a, qint64 b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Works through the record's fields from the scan's start time down to the issue counts; a later
// field matters only when all earlier ones are equal. Two records of the same run with scopes "a"
// and "b" give 0, 0, -1, and the third entry puts "a" first.
bool coverageOrder(const OperationPlanCoverageRecord &a, const OperationPlanCoverageRecord &b)
{
    const int comparisons[] = {
        compareDates(a.contextStartedAt, b.contextStartedAt),
        CanonicalText::compareScalars(UuidText::of(a.contextID), UuidText::of(b.contextID)),
        CanonicalText::compare(a.scopeID, b.scopeID),
        compareStoredForms(a.scanner, b.scanner),
        compareStoredForms(a.phase, b.phase),
        CanonicalText::compare(a.rootPath, b.rootPath),
        compareTargetPaths(a.targetPath, b.targetPath),
        compareStoredForms(a.status, b.status),
        compareCounts(a.issueCount, b.issueCount),
        compareCounts(a.accessIssueCount, b.accessIssueCount),
        compareCounts(a.retainedIssueSampleCount, b.retainedIssueSampleCount),
        compareCounts(a.omittedIssueCount, b.omittedIssueCount),
    };
    for (const int order : comparisons) {
        if (order != 0)
            return order < 0;
    }
    // Records equal in all compared fields must give false both ways round, as std::stable_sort
    // requires of its ordering.
    return false;
}

// Keeps one record for each coverage entry, repeated ones included, whereas makeSourceContexts
// merges by identifier.
QList<OperationPlanCoverageRecord> makeCoverageRecords(const QList<ScanCoverage> &coverage)
{
    QList<OperationPlanCoverageRecord> records;
    records.reserve(coverage.size());
    for (const ScanCoverage &entry : coverage)
        records.append(OperationPlanCoverageRecord::of(entry));
    std::stable_sort(records.begin(), records.end(), coverageOrder);
    return records;
}

// Every scan run behind the items and the coverage, once each (the last occurrence of an identifier
// gives the values), by start time and then identifier text.
QList<OperationPlanScanContextSnapshot> makeSourceContexts(const QList<OperationPlanItem> &items,
                                                           const QList<ScanCoverage> &coverage)
{
    // The hash has no dependable iteration order, so this list remembers the identifiers in the
    // order they first appear.
    QList<QUuid> identifiers;
    QHash<QUuid, ScanContext> latest;
    // Lists an identifier once but overwrites its context each time. Items are visited before the
    // coverage, so when both name the same run, the values from the coverage are the ones kept.
    const auto keep = [&](const ScanContext &context) {
        if (!latest.contains(context.id))
            identifiers.append(context.id);
        latest.insert(context.id, context);
    };
    for (const OperationPlanItem &item : items)
        keep(item.evidence.origin.context);
    for (const ScanCoverage &entry : coverage)
        keep(entry.context);

    QList<OperationPlanScanContextSnapshot> contexts;
    contexts.reserve(identifiers.size());
    for (const QUuid &id : identifiers)
        contexts.append(OperationPlanScanContextSnapshot::of(latest.value(id)));
    // Identifiers are unique by now, so runs that started at the same instant still get a fixed
    // order from the identifier text.
    std::stable_sort(
        contexts.begin(), contexts.end(),
        [](const OperationPlanScanContextSnapshot &a, const OperationPlanScanContextSnapshot &b) {
            if (const int order = compareDates(a.startedAt, b.startedAt))
                return order < 0;
            return CanonicalText::compareScalars(UuidText::of(a.id), UuidText::of(b.id)) < 0;
        });
    return contexts;
}

// Only assembles: it checks nothing, so the items and their total must already have come through
// validateAndTotal.
OperationPlan makePlan(const QUuid &id, OperationPlanDomain domain, const QDateTime &frozenAt,
                       QList<OperationPlanItem> items, qint64 estimatedBytes,
                       const QList<ScanCoverage> &coverageRecords, QList<OperationPlanWarning> warnings)
{
    OperationPlan plan;
    plan.id = id;
    plan.state = OperationPlanState::frozen;
    plan.domain = domain;
    // The plan is made already frozen, so both times are the one instant the caller gave.
    plan.createdAt = frozenAt;
    plan.frozenAt = frozenAt;
    // Must run before `items` is moved into the plan below; afterwards the list could no longer be
    // relied on to hold the items' scan contexts.
    plan.sourceScanContexts = makeSourceContexts(items, coverageRecords);
    plan.coverageSummary.records = makeCoverageRecords(coverageRecords);
    plan.items = std::move(items);
    plan.estimatedBytes = estimatedBytes;
    plan.warnings = std::move(warnings);
    return plan;
}

OperationPlanItem cleanupItem(const CleanupFileCandidate &c, qint64 order)
{
    OperationPlanItem item;
    item.id = c.id();
    item.state = OperationPlanItemState::planned;
    item.category = OperationPlanItemCategory::cleanup(c.locationID());
    item.order = order;
    // Filled by position, so the values must follow the field order of IdentitySnapshot; swapping
    // neighbours of one type, such as the two paths, would still compile. The closing nullopt is
    // the bundle identifier, which validation requires to be absent in a cleanup.
    item.identity = {c.path(),         c.rootPath(),        IdentitySnapshotItemType::cleanupRegularFile,
                     c.deviceID(),     c.inode(),           c.allocatedBytes(),
                     c.logicalBytes(), c.modifiedSeconds(), c.modifiedNanoseconds(),
                     std::nullopt};
    // Repeats the location of the item's category, because fitsCleanupCategory compares the two.
    item.evidence.category = CandidateCategory::cleanup(c.locationID());
    item.evidence.origin = c.evidenceOrigin();
    item.evidence.sourcePath = c.path();
    item.evidence.lastModifiedAt = modificationInstant(c.modifiedSeconds(), c.modifiedNanoseconds());
    // Has to equal the identity's allocated bytes, or validation answers invalidCapacity. The
    // logical size is recorded but does not enter the total.
    item.estimatedBytes = c.allocatedBytes();
    item.safetyBoundary = OperationPlanSafetyBoundary::cleanupRegularFileOnly;
    return item;
}

// The order is fixed at 0 because freezeUninstall appends this item first. No parent application
// is set, as fitsApplicationCategory demands.
OperationPlanItem applicationItem(const InstalledApplication &a)
{
    OperationPlanItem item;
    item.id = a.id;
    item.state = OperationPlanItemState::planned;
    item.category = OperationPlanItemCategory::applicationBundle();
    item.order = 0;
    item.identity = {a.path,
                     a.rootPath,
                     IdentitySnapshotItemType::applicationBundle,
                     a.deviceID,
                     a.inode,
                     a.allocatedBytes,
                     a.logicalBytes,
                     a.modifiedSeconds,
                     a.modifiedNanoseconds,
                     a.bundleIdentifier};
    item.evidence.category = CandidateCategory::applicationBundle();
    item.evidence.origin = a.evidenceOrigin;
    item.evidence.sourcePath = a.path;
    item.evidence.associatedBundleIdentifier = a.bundleIdentifier;
    item.evidence.lastModifiedAt = modificationInstant(a.modifiedSeconds, a.modifiedNanoseconds);
    // freezeUninstall has already returned if this identifier is restricted, so the evidence
    // records here that there is no restriction.
    item.evidence.restrictionReason = ScanRules::bundleIdentifierRestriction(a.bundleIdentifier);
    item.estimatedBytes = a.allocatedBytes;
    item.safetyBoundary = OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst;
    return item;
}

// residueCandidate makes the same choice from the same flag, so the plan and the execution
// candidate agree on file or directory.
IdentitySnapshotItemType residueItemType(const AppResidueCandidate &r)
{
    return r.isDirectory ? IdentitySnapshotItemType::residueDirectory : IdentitySnapshotItemType::residueFile;
}

OperationPlanItem residueItem(const AppResidueCandidate &r, qint64 order,
                              const OperationPlanParentApplication &parent)
{
    OperationPlanItem item;
    item.id = r.id;
    item.state = OperationPlanItemState::planned;
    item.category = OperationPlanItemCategory::residue(r.kind);
    item.order = order;
    // Carries the residue's own bundle identifier, not the application's, so that validation
    // really compares the two.
    item.identity = {r.path,
                     r.rootPath,
                     residueItemType(r),
                     r.deviceID,
                     r.inode,
                     r.allocatedBytes,
                     r.logicalBytes,
                     r.modifiedSeconds,
                     r.modifiedNanoseconds,
                     r.bundleIdentifier};
    item.evidence.category = CandidateCategory::residue(r.kind);
    item.evidence.origin = r.evidenceOrigin;
    item.evidence.sourcePath = r.path;
    item.evidence.associatedBundleIdentifier = r.bundleIdentifier;
    item.evidence.lastModifiedAt = modificationInstant(r.modifiedSeconds, r.modifiedNanoseconds);
    item.estimatedBytes = r.allocatedBytes;
    // fitsResidueCategory checks the residue's bundle identifier against the one in this parent.
    item.parentApplication = parent;
    item.safetyBoundary = OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds;
    return item;
}

// Takes the bundle identifier unwrapped, as freezeUninstall has dealt with a missing one. The
// nullopt stands where residueCandidate puts the residue kind.
UninstallItemCandidate applicationCandidate(const InstalledApplication &a, const QString &bundleIdentifier)
{
    return {a.id,
            a.name,
            bundleIdentifier,
            UninstallItemKind::applicationBundle,
            std::nullopt,
            a.path,
            a.rootPath,
            a.allocatedBytes,
            a.logicalBytes,
            a.modifiedSeconds,
            a.modifiedNanoseconds,
            a.deviceID,
            a.inode,
            a.bundleTree};
}

// Validation has proved the residue's bundle identifier equal to the application's, which is the one
// handed on.
UninstallItemCandidate residueCandidate(const AppResidueCandidate &r, const InstalledApplication &a,
                                        const QString &bundleIdentifier)
{
    // The name comes from the application; path, sizes and file identity come from the residue.
    // Equality of bundle identifiers is canonical, so passing on the application's text gives all
    // candidates the same spelling.
    return {r.id,
            a.name,
            bundleIdentifier,
            r.isDirectory ? UninstallItemKind::residueDirectory : UninstallItemKind::residueFile,
            r.kind,
            r.path,
            r.rootPath,
            r.allocatedBytes,
            r.logicalBytes,
            r.modifiedSeconds,
            r.modifiedNanoseconds,
            r.deviceID,
            r.inode,
            r.folderTree};
}

} // namespace

std::expected<FrozenCleanupOperation, OperationPlanBuildError>
OperationPlanBuilder::freezeCleanup(const QList<CleanupFileCandidate> &candidates,
                                    const QList<ScanCoverage> &coverageRecords, const QUuid &planID,
                                    const QDateTime &frozenAt) const
{
    if (candidates.isEmpty())
        return std::unexpected(Error::emptyPlan(OperationPlanDomain::cleanup));
    QList<CleanupFileCandidate> sorted = cleanupOrder(candidates);
    QList<OperationPlanItem> items;
    items.reserve(sorted.size());
    // The sorted position becomes the item's `order`, which validateAndTotal compares with the
    // list position again.
    for (qsizetype position = 0; position < sorted.size(); ++position)
        items.append(cleanupItem(sorted[position], position));

    // A cleanup has no parent application, and the cleanup rule does not look at this argument.
    const auto total =
        OperationPlanBuilderValidation::validateAndTotal(items, OperationPlanDomain::cleanup, std::nullopt);
    if (!total)
        return std::unexpected(total.error());
    OperationPlan plan = makePlan(
        planID, OperationPlanDomain::cleanup, frozenAt, std::move(items), *total, coverageRecords,
        {OperationPlanWarning::trashOnly, OperationPlanWarning::executionIdentityRevalidationRequired});
    // Making the items only read `sorted`, so it can be handed over whole, in the order of the
    // plan's items.
    return FrozenCleanupOperation{std::move(plan), std::move(sorted)};
}

// An application without residues is a valid selection and gives a plan of one item. With two
// residues the orders are 0, 1 and 2, and sizes of 100, 20 and 5 bytes give an estimate of 125.
std::expected<FrozenUninstallOperation, OperationPlanBuildError> OperationPlanBuilder::freezeUninstall(
    const std::optional<InstalledApplication> &application, const QList<AppResidueCandidate> &residues,
    const QList<ScanCoverage> &coverageRecords, const QUuid &planID, const QDateTime &frozenAt) const
{
    if (!application)
        return std::unexpected(Error::missingApplication());
    const InstalledApplication &app = *application;
    // Has to come before the identifier is dereferenced below, which relies on an absent
    // identifier counting as restricted.
    if (ScanRules::bundleIdentifierRestriction(app.bundleIdentifier))
        return std::unexpected(Error::invalidBundleIdentifier(app.id));
    const QString &bundleIdentifier = *app.bundleIdentifier;

    const QList<AppResidueCandidate> sorted = residueOrder(residues);
    const OperationPlanParentApplication parent{app.id, app.name, app.path, bundleIdentifier};
    QList<OperationPlanItem> items;
    items.reserve(sorted.size() + 1);
    items.append(applicationItem(app));
    // The application holds order 0, so the residue at position 0 gets order 1.
    for (qsizetype position = 0; position < sorted.size(); ++position)
        items.append(residueItem(sorted[position], position + 1, parent));

    // The application's own identifier is the one expected of all items, so the comparison tells
    // something only about the residues.
    const auto total = OperationPlanBuilderValidation::validateAndTotal(items, OperationPlanDomain::uninstall,
                                                                        app.bundleIdentifier);
    if (!total)
        return std::unexpected(total.error());
    OperationPlan plan = makePlan(
        planID, OperationPlanDomain::uninstall, frozenAt, std::move(items), *total, coverageRecords,
        {OperationPlanWarning::trashOnly, OperationPlanWarning::executionIdentityRevalidationRequired,
         OperationPlanWarning::applicationFailureBlocksAllResidues,
         OperationPlanWarning::readOnlyAssociationsExcluded});

    // Built after validation and in the order of the plan: the application first, then the
    // residues from the same sorted list.
    QList<UninstallItemCandidate> candidates;
    candidates.reserve(sorted.size() + 1);
    candidates.append(applicationCandidate(app, bundleIdentifier));
    for (const AppResidueCandidate &residue : sorted)
        candidates.append(residueCandidate(residue, app, bundleIdentifier));
    return FrozenUninstallOperation{std::move(plan), std::move(candidates)};
}
