/*
 * Checks how selected candidates become a frozen operation plan, and which selections are refused.
 * The two freeze helpers call the builder with a fixed plan identifier and freezing time, so
 * results depend on the candidates and coverage records alone and can be compared as whole values.
 * A successful result pairs the plan with execution candidates in the same order; a refused one
 * carries a single error, so several tests also settle which fault is reported first. The last
 * test bypasses the builder and hands altered items straight to the validation step, to reach
 * mismatches that the builder's own output does not contain.
 */
#include "OperationPlanBuilder.h"
#include "OperationPlanBuilderValidation.h"
#include "OperationPlanFixtures.h"
#include "StoredDate.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace OperationPlanFixtures;

namespace {

using Error = OperationPlanBuildError;
using Field = OperationPlanIdentityField;

const QUuid planID = QUuid::fromString(QLatin1String("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QDateTime frozenAt = utc(2025, 3, 8, 1, 0, 0);
// The three scans start at 00:10, 00:20 and 00:30, before the freezing time of 01:00, and have
// different identifiers. Application, residue and disk evidence therefore stay distinguishable in
// a plan.
const ScanContext diskScan = context("11111111-2222-3333-4444-555555555555", utc(2025, 3, 8, 0, 30, 0));
const ScanContext appScan = context("AAAAAAAA-0000-0000-0000-000000000001", utc(2025, 3, 8, 0, 10, 0));
const ScanContext residueScan = context("BBBBBBBB-0000-0000-0000-000000000002", utc(2025, 3, 8, 0, 20, 0));

// The two overloads are told apart by their first argument. An empty cleanup selection has to be
// written as a typed QList.
std::expected<FrozenCleanupOperation, Error> freeze(const QList<CleanupFileCandidate> &candidates,
                                                    const QList<ScanCoverage> &coverageRecords = {})
{
    return OperationPlanBuilder{}.freezeCleanup(candidates, coverageRecords, planID, frozenAt);
}

std::expected<FrozenUninstallOperation, Error> freeze(const std::optional<InstalledApplication> &app,
                                                      const QList<AppResidueCandidate> &residues,
                                                      const QList<ScanCoverage> &coverageRecords = {})
{
    return OperationPlanBuilder{}.freezeUninstall(app, residues, coverageRecords, planID, frozenAt);
}

// Location and scan are the same for each file made here, so tests vary just the path and the
// inode and then change single fields through the setters.
CleanupFileCandidate cacheFile(const QString &path, quint64 inode)
{
    return cleanupFile(u"user-caches"_qs, path, inode, diskScan);
}

// Turns success into nullopt, so comparing the result with an expected error fails cleanly when a
// freeze succeeds by mistake, without reading an error that is not there.
template <typename T> std::optional<Error> errorOf(const std::expected<T, Error> &result)
{
    if (result)
        return std::nullopt;
    return result.error();
}

// Keeps the order of the items and the exact spelling of each path, so one list comparison checks
// both.
QStringList pathsOf(const OperationPlan &plan)
{
    QStringList paths;
    for (const OperationPlanItem &item : plan.items)
        paths.append(item.identity.originalPath);
    return paths;
}

} // namespace

TEST(OperationPlanBuilder, CleanupItemsAreOrderedByLocationPathAndIdentifier)
{
    const CleanupFileCandidate logsB = cleanupFile(u"user-logs"_qs, u"/b"_qs, 1, diskScan);
    const CleanupFileCandidate cachesZ = cacheFile(u"/z"_qs, 2);
    const CleanupFileCandidate cachesA = cacheFile(u"/a"_qs, 3);

    // The input is in none of the expected places. The location decides first, which puts /z from
    // user-caches ahead of /b from user-logs; the path then puts /a ahead of /z.
    const auto frozen = freeze({logsB, cachesZ, cachesA});
    ASSERT_TRUE(frozen);
    EXPECT_EQ(frozen->executionCandidates, (QList{cachesA, cachesZ, logsB}));
    ASSERT_EQ(frozen->plan.items.size(), 3);
    // Order numbers start at 0 without gaps, and the item at a position has the identifier of the
    // execution candidate at that position. The two lists can therefore be walked together.
    for (qsizetype n = 0; n < 3; ++n) {
        EXPECT_EQ(frozen->plan.items[n].order, n);
        EXPECT_EQ(frozen->plan.items[n].id, frozen->executionCandidates[n].id());
    }

    // Scalar order of composed forms, case-sensitive: "Z" < "a", and a decomposed "é" sorts as the
    // composed U+00E9, after "f".
    const CleanupFileCandidate upper = cacheFile(u"/x/Z"_qs, 4);
    const CleanupFileCandidate lower = cacheFile(u"/x/a"_qs, 5);
    // Stored as a plain e followed by U+0301. Compared in this raw form it would land before f,
    // because e is below f, so its place at the end proves that composition happens before
    // sorting.
    const CleanupFileCandidate decomposed = cacheFile(u"/x/e\u0301"_qs, 6);
    const CleanupFileCandidate f = cacheFile(u"/x/f"_qs, 7);
    const auto sorted = freeze({decomposed, f, lower, upper});
    ASSERT_TRUE(sorted);
    // The expected path is still the decomposed spelling: composition serves the comparison, and
    // the plan keeps the path as the candidate gave it.
    EXPECT_EQ(pathsOf(sorted->plan), (QStringList{u"/x/Z"_qs, u"/x/a"_qs, u"/x/f"_qs, u"/x/e\u0301"_qs}));
}

TEST(OperationPlanBuilder, CleanupPlanCarriesTheCandidateIdentityEvidenceAndTotal)
{
    CleanupFileCandidate candidate = cacheFile(u"/Users/me/Library/Caches/a.bin"_qs, 42);
    // Half a second, which a date of whole seconds could not show. It returns below as the 0.5
    // added to the modification time.
    candidate.setModifiedNanoseconds(500'000'000);
    CleanupFileCandidate second = cacheFile(u"/Users/me/Library/Caches/b.bin"_qs, 43);
    // One byte beside the 4096 of the other file gives the expected total of 4097.
    second.setAllocatedBytes(1);

    // Passed in reverse: a.bin sorts before b.bin, so the first item of the plan is the one made
    // from candidate.
    const auto frozen = freeze({second, candidate});
    ASSERT_TRUE(frozen);
    const OperationPlan &plan = frozen->plan;
    EXPECT_EQ(plan.id, planID);
    EXPECT_EQ(plan.state, OperationPlanState::frozen);
    EXPECT_EQ(plan.domain, OperationPlanDomain::cleanup);
    // Creation and freezing share the one time that was passed in, so the builder takes neither
    // from the clock.
    EXPECT_EQ(plan.createdAt, frozenAt);
    EXPECT_EQ(plan.frozenAt, frozenAt);
    EXPECT_EQ(plan.estimatedBytes, 4097);
    EXPECT_EQ(plan.warnings, (QList{OperationPlanWarning::trashOnly,
                                    OperationPlanWarning::executionIdentityRevalidationRequired}));

    const OperationPlanItem &item = plan.items.first();
    EXPECT_EQ(item.id, candidate.id());
    EXPECT_EQ(item.state, OperationPlanItemState::planned);
    EXPECT_EQ(item.category, OperationPlanItemCategory::cleanup(u"user-caches"_qs));
    // Filled by position, so this list has to follow the field order of IdentitySnapshot.
    // Comparing the whole value also catches two fields that were swapped.
    const IdentitySnapshot expectedIdentity{candidate.path(),
                                            candidate.rootPath(),
                                            IdentitySnapshotItemType::cleanupRegularFile,
                                            candidate.deviceID(),
                                            42,
                                            4096,
                                            1000,
                                            candidate.modifiedSeconds(),
                                            500'000'000,
                                            std::nullopt};
    EXPECT_EQ(item.identity, expectedIdentity);
    EXPECT_EQ(item.evidence.category, CandidateCategory::cleanup(u"user-caches"_qs));
    EXPECT_EQ(item.evidence.origin, candidate.evidenceOrigin());
    EXPECT_EQ(item.evidence.sourcePath, candidate.path());
    // A cleanup file belongs to no application, so the evidence names no bundle identifier, and
    // further down the item has no parent application.
    EXPECT_FALSE(item.evidence.associatedBundleIdentifier);
    EXPECT_FALSE(item.evidence.restrictionReason);
    // Made from the two integer fields, not from the candidate's whole-second date.
    EXPECT_EQ(item.evidence.lastModifiedAt,
              StoredDate::fromUnixSeconds(double(candidate.modifiedSeconds()) + 0.5));
    EXPECT_EQ(item.estimatedBytes, 4096);
    EXPECT_FALSE(item.parentApplication);
    EXPECT_EQ(item.safetyBoundary, OperationPlanSafetyBoundary::cleanupRegularFileOnly);

    // Freezing a second time compares plan and execution candidates together. A generated
    // identifier or a clock reading anywhere in the result would make the two differ.
    EXPECT_EQ(freeze({second, candidate}), frozen) << "the same input gives the same plan";
}

TEST(OperationPlanBuilder, RefusesEmptySelectionsAndDuplicates)
{
    // The error names the domain, because an empty selection can be refused for cleanup as well as
    // for uninstalling.
    EXPECT_EQ(errorOf(freeze(QList<CleanupFileCandidate>{})), Error::emptyPlan(OperationPlanDomain::cleanup));

    // Same location and path, other identifiers: the smaller identifier sorts first, then the path
    // repeats.
    CleanupFileCandidate first = cacheFile(u"/c/a"_qs, 1);
    CleanupFileCandidate second = first;
    // The suffix makes this identifier longer than the first one, which is its prefix, so it sorts
    // second. With the identifier and inode changed, the path is the repeated key that remains.
    second.setId(first.id() + u"-2"_qs);
    second.setInode(2);
    EXPECT_EQ(errorOf(freeze({second, first})), Error::duplicatePath(u"/c/a"_qs));

    // The reverse case: the path and inode are new and the identifier is repeated, so the
    // duplicate identifier is what gets reported.
    CleanupFileCandidate sameID = cacheFile(u"/c/b"_qs, 3);
    sameID.setId(first.id());
    EXPECT_EQ(errorOf(freeze({first, sameID})), Error::duplicateItemID(first.id()));

    // Canonically equivalent paths are the same path.
    const CleanupFileCandidate composed = cacheFile(u"/c/\u00e9"_qs, 4);
    const CleanupFileCandidate decomposed = cacheFile(u"/c/e\u0301"_qs, 5);
    const auto equivalent = freeze({composed, decomposed});
    ASSERT_FALSE(equivalent);
    // Compares just the kind, which leaves open which of the two spellings the error carries.
    EXPECT_EQ(equivalent.error().kind, Error::Kind::duplicatePath);
}

TEST(OperationPlanBuilder, RefusesIncompleteIdentitiesAndInvalidSizes)
{
    using Change = std::function<void(CleanupFileCandidate &)>;
    // Each row changes a valid candidate and states one of three outcomes: a field means an
    // incomplete identity naming that field, invalidCapacity means a size error, and neither means
    // that the freeze must succeed. The last two rows are the accepted ends of the nanosecond
    // range, 0 and 999,999,999; the values just outside it, -1 and 1,000,000,000, are refused.
    const struct
    {
        const char *name;
        Change change;
        std::optional<Field> field;
        bool invalidCapacity;
    } table[]{
        {"empty id", [](auto &c) { c.setId(QString()); }, Field::itemID, false},
        {"relative path", [](auto &c) { c.setPath(u"c/a"_qs); }, Field::originalPath, false},
        {"empty path", [](auto &c) { c.setPath(QString()); }, Field::originalPath, false},
        {"path before inode",
         [](auto &c) {
             // Breaks two fields at once. The expected field is the path, which fixes the order of
             // the checks: the path is looked at before the inode.
             c.setPath(u"c/a"_qs);
             c.setInode(0);
         },
         Field::originalPath, false},
        {"relative root", [](auto &c) { c.setRootPath(u"Library"_qs); }, Field::scanRootPath, false},
        {"device 0", [](auto &c) { c.setDeviceID(0); }, Field::deviceID, false},
        {"inode 0", [](auto &c) { c.setInode(0); }, Field::inode, false},
        {"a second of nanoseconds", [](auto &c) { c.setModifiedNanoseconds(1'000'000'000); },
         Field::modifiedNanoseconds, false},
        {"negative nanoseconds", [](auto &c) { c.setModifiedNanoseconds(-1); }, Field::modifiedNanoseconds,
         false},
        {"negative allocated", [](auto &c) { c.setAllocatedBytes(-1); }, std::nullopt, true},
        {"negative logical", [](auto &c) { c.setLogicalBytes(-5); }, std::nullopt, true},
        {"largest nanoseconds", [](auto &c) { c.setModifiedNanoseconds(999'999'999); }, std::nullopt, false},
        {"zero nanoseconds", [](auto &c) { c.setModifiedNanoseconds(0); }, std::nullopt, false},
    };
    for (const auto &row : table) {
        // Starts from a fresh valid candidate in each round, so changes from one row cannot leak
        // into the next.
        CleanupFileCandidate candidate = cacheFile(u"/c/a"_qs, 9);
        row.change(candidate);
        const std::optional<Error> error = errorOf(freeze({candidate}));
        // The expected error is built from the changed candidate. The row with the empty
        // identifier therefore expects an error that carries the empty identifier, and the size
        // rows expect the negative numbers themselves.
        if (row.field)
            EXPECT_EQ(error, Error::incompleteIdentity(candidate.id(), *row.field)) << row.name;
        else if (row.invalidCapacity)
            EXPECT_EQ(error, Error::invalidCapacity(candidate.id(), candidate.allocatedBytes(),
                                                    candidate.logicalBytes()))
                << row.name;
        else
            EXPECT_FALSE(error) << row.name;
    }
}

TEST(OperationPlanBuilder, TotalsUpToTheLargestInt64AndNoFurther)
{
    CleanupFileCandidate a = cacheFile(u"/c/a"_qs, 1);
    CleanupFileCandidate b = cacheFile(u"/c/b"_qs, 2);
    // This is 2^62, and the other file has 2^62 - 1. Together they make 2^63 - 1, the largest
    // qint64, which must still be accepted.
    a.setAllocatedBytes(4'611'686'018'427'387'904);
    b.setAllocatedBytes(4'611'686'018'427'387'903);
    const auto largest = freeze({a, b});
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->plan.estimatedBytes, std::numeric_limits<qint64>::max());

    // One byte more makes the sum 2^63, which no longer fits. Each size is valid by itself, so the
    // error has to come from adding them up.
    b.setAllocatedBytes(4'611'686'018'427'387'904);
    EXPECT_EQ(errorOf(freeze({a, b})), Error::capacityOverflow());
}

TEST(OperationPlanBuilder, UninstallPutsTheApplicationFirstAndOrdersResiduesByKind)
{
    const InstalledApplication app = application(appScan);
    // The logs are passed around the cache folder and in the wrong path order. Kind decides before
    // path, so /c comes first as a cache, followed by /a and /b as logs.
    const auto logsB = residue(AppResidueKind::logs, u"/b"_qs, 11, false, residueScan);
    const auto cacheC = residue(AppResidueKind::cache, u"/c"_qs, 12, true, residueScan);
    const auto logsA = residue(AppResidueKind::logs, u"/a"_qs, 13, true, residueScan);

    const auto frozen = freeze(app, {logsB, cacheC, logsA});
    ASSERT_TRUE(frozen);
    const OperationPlan &plan = frozen->plan;
    EXPECT_EQ(plan.domain, OperationPlanDomain::uninstall);
    EXPECT_EQ(pathsOf(plan), (QStringList{app.path, u"/c"_qs, u"/a"_qs, u"/b"_qs}));
    // The two folders count 8192 bytes each and the single file 4096, on top of the application's
    // own size.
    EXPECT_EQ(plan.estimatedBytes, app.allocatedBytes + 8192 + 8192 + 4096);
    EXPECT_EQ(plan.warnings.size(), 4);

    const OperationPlanItem &appItem = plan.items[0];
    EXPECT_EQ(appItem.order, 0);
    EXPECT_EQ(appItem.category, OperationPlanItemCategory::applicationBundle());
    EXPECT_EQ(appItem.identity.itemType, IdentitySnapshotItemType::applicationBundle);
    EXPECT_EQ(appItem.identity.bundleIdentifier, app.bundleIdentifier);
    EXPECT_EQ(appItem.evidence.associatedBundleIdentifier, app.bundleIdentifier);
    // The application is the parent of the residues and has none itself. Its boundary states the
    // dependency from the other side: it must succeed before any residue is handled.
    EXPECT_FALSE(appItem.parentApplication);
    EXPECT_EQ(appItem.safetyBoundary, OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst);

    // Dereferences the optional bundle identifier, so the application from the fixture must have
    // one. Each residue is expected to carry this same description of its application.
    const OperationPlanParentApplication parent{app.id, app.name, app.path, *app.bundleIdentifier};
    // Starts at 1 because item 0 is the application; the rest of the list is residues.
    for (qsizetype n = 1; n < plan.items.size(); ++n) {
        const OperationPlanItem &item = plan.items[n];
        EXPECT_EQ(item.order, n);
        EXPECT_EQ(item.parentApplication, parent);
        EXPECT_EQ(item.safetyBoundary, OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds);
    }
    EXPECT_EQ(plan.items[1].category, OperationPlanItemCategory::residue(AppResidueKind::cache));
    // The item type follows the directory flag of the residue: /c was made as a folder and /b, at
    // position 3, as a file.
    EXPECT_EQ(plan.items[1].identity.itemType, IdentitySnapshotItemType::residueDirectory);
    EXPECT_EQ(plan.items[3].identity.itemType, IdentitySnapshotItemType::residueFile);
    EXPECT_EQ(plan.items[3].evidence.category, CandidateCategory::residue(AppResidueKind::logs));

    ASSERT_EQ(frozen->executionCandidates.size(), 4);
    const UninstallItemCandidate &first = frozen->executionCandidates[0];
    EXPECT_EQ(first.id, app.id);
    EXPECT_EQ(first.kind, UninstallItemKind::applicationBundle);
    // A residue kind would make no sense for the bundle itself, so the optional stays empty.
    EXPECT_FALSE(first.residueKind);
    EXPECT_EQ(first.allocatedBytes, app.allocatedBytes);
    const UninstallItemCandidate &last = frozen->executionCandidates[3];
    // The execution candidate joins two sources: the application's name and bundle identifier, and
    // the path, sizes, times and file identity of the residue. The values are given by position
    // and have to follow the field order of UninstallItemCandidate.
    const UninstallItemCandidate expectedLast{logsB.id,
                                              u"Editor"_qs,
                                              u"com.example.Editor"_qs,
                                              UninstallItemKind::residueFile,
                                              AppResidueKind::logs,
                                              logsB.path,
                                              logsB.rootPath,
                                              logsB.allocatedBytes,
                                              logsB.logicalBytes,
                                              logsB.modifiedSeconds,
                                              logsB.modifiedNanoseconds,
                                              logsB.deviceID,
                                              logsB.inode,
                                              logsB.folderTree};
    EXPECT_EQ(last, expectedLast);
    EXPECT_EQ(frozen->executionCandidates[1].kind, UninstallItemKind::residueDirectory);

    // An application without residues is a valid plan, and it still gets all four warnings,
    // including the one about blocked residues. The warnings thus do not depend on whether
    // residues were selected.
    const auto alone = freeze(app, {});
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->plan.items.size(), 1);
    EXPECT_EQ(alone->plan.warnings, (QList{OperationPlanWarning::trashOnly,
                                           OperationPlanWarning::executionIdentityRevalidationRequired,
                                           OperationPlanWarning::applicationFailureBlocksAllResidues,
                                           OperationPlanWarning::readOnlyAssociationsExcluded}));
}

TEST(OperationPlanBuilder, UninstallRefusesMissingApplicationsAndForeignBundleIdentifiers)
{
    InstalledApplication app = application(appScan);
    const auto cache = residue(AppResidueKind::cache, u"/Users/me/Library/Caches/com.example.Editor"_qs, 20,
                               true, residueScan);

    // The residue is valid here, yet it cannot be planned without the application it belongs to.
    EXPECT_EQ(errorOf(freeze(std::nullopt, {cache})), Error::missingApplication());

    // No identifier at all, an empty part between two dots, an empty text, and an empty part after
    // the last dot. The same error is expected for each, naming the application.
    for (const std::optional<QString> &bad : {std::optional<QString>(), std::optional(u"com..example"_qs),
                                              std::optional(u""_qs), std::optional(u"com.example."_qs)}) {
        InstalledApplication broken = app;
        broken.bundleIdentifier = bad;
        auto badResidue = cache;
        badResidue.allocatedBytes = -1; // never looked at: the application fails first
        EXPECT_EQ(errorOf(freeze(broken, {badResidue})), Error::invalidBundleIdentifier(app.id));
    }

    auto foreign = cache;
    // Well formed but belonging to another application, so the error is a mismatch and names the
    // residue.
    foreign.bundleIdentifier = u"com.example.Other"_qs;
    EXPECT_EQ(errorOf(freeze(app, {foreign})), Error::bundleIdentifierMismatch(foreign.id));

    auto spaced = cache;
    // This identifier is malformed and also differs from the application's. The expected error
    // shows that the form is checked before the two are compared.
    spaced.bundleIdentifier = u"com.example Editor"_qs;
    EXPECT_EQ(errorOf(freeze(app, {spaced})), Error::invalidBundleIdentifier(spaced.id));

    // The application counts as an item.
    auto atApplicationPath = cache;
    atApplicationPath.path = app.path;
    EXPECT_EQ(errorOf(freeze(app, {atApplicationPath})), Error::duplicatePath(app.path));
    auto withApplicationID = cache;
    // The path stays that of the residue, so the identifier is the one thing shared with the
    // application.
    withApplicationID.id = app.id;
    EXPECT_EQ(errorOf(freeze(app, {withApplicationID})), Error::duplicateItemID(app.id));

    auto huge = cache;
    // Valid by itself, since it fits in qint64. Adding the application's own bytes is what takes
    // the total past the limit.
    huge.allocatedBytes = std::numeric_limits<qint64>::max();
    EXPECT_EQ(errorOf(freeze(app, {huge})), Error::capacityOverflow());

    // Changes the shared application itself, so this case has to stay last; the cases above need
    // it intact.
    app.inode = 0;
    EXPECT_EQ(errorOf(freeze(app, {cache})), Error::incompleteIdentity(app.id, Field::inode));
}

TEST(OperationPlanBuilder, SourceContextsAreListedOnceInTimeOrder)
{
    const ScanContext early = context("FFFFFFFF-0000-0000-0000-000000000000", utc(2025, 3, 1, 8, 0, 0));
    // This context and the next start at the same moment, so the identifier decides between them:
    // 0A sorts before cc.
    const ScanContext tieHigh = context("cccccccc-0000-0000-0000-000000000000", utc(2025, 3, 2, 8, 0, 0));
    const ScanContext tieLow = context("0AAAAAAA-0000-0000-0000-000000000000", utc(2025, 3, 2, 8, 0, 0));
    // The same run as diskScan, with the same identifier and start but another rule version. The
    // file /c/a brings in the original and a coverage record brings in this copy, so the plan has
    // to choose one.
    ScanContext restamped = diskScan;
    restamped.ruleVersion = u"fixed-rules-2"_qs;

    const auto frozen =
        freeze({cacheFile(u"/c/a"_qs, 1), cleanupFile(u"user-caches"_qs, u"/c/b"_qs, 2, tieHigh)},
               {coverage(restamped, u"user-caches"_qs, ScannerKind::disk, ScanPhase::discover, u"/c"_qs,
                         CoverageStatus::completed),
                coverage(tieLow, u"user-logs"_qs, ScannerKind::disk, ScanPhase::discover, u"/l"_qs,
                         CoverageStatus::completed),
                coverage(early, u"downloads"_qs, ScannerKind::disk, ScanPhase::discover, u"/d"_qs,
                         CoverageStatus::completed)});
    ASSERT_TRUE(frozen);
    // Five differing contexts go in and four come out, because diskScan and its restamped copy are
    // one run. By start the order is 1 March, the two tied runs of 2 March, then 8 March.
    const QList<OperationPlanScanContextSnapshot> expected{
        OperationPlanScanContextSnapshot::of(early), OperationPlanScanContextSnapshot::of(tieLow),
        OperationPlanScanContextSnapshot::of(tieHigh), OperationPlanScanContextSnapshot::of(restamped)};
    EXPECT_EQ(frozen->plan.sourceScanContexts, expected)
        << "one entry per run, the coverage record's values winning, ordered by start then identifier text";
}

TEST(OperationPlanBuilder, CoverageRecordsAreFlattenedAndOrderedKeyByKey)
{
    // Has the smallest identifier of the three runs but the latest start. It sorts last, which
    // shows that the start outranks the identifier.
    const ScanContext later = context("00000000-0000-0000-0000-00000000000A", utc(2025, 3, 9, 0, 0, 0));
    // Starts together with diskScan, so just the identifier, beginning with 2 and not 1, places it
    // behind that run.
    const ScanContext otherID = context("22222222-0000-0000-0000-000000000000", diskScan.startedAt);
    const auto record = [](const ScanContext &scan, const QString &scope, ScannerKind scanner,
                           ScanPhase phase, const QString &root, CoverageStatus status) {
        return coverage(scan, scope, scanner, phase, root, status);
    };
    using S = ScannerKind;
    using P = ScanPhase;
    using C = CoverageStatus;
    ScanCoverage withTarget = record(diskScan, u"s"_qs, S::disk, P::measure, u"/r"_qs, C::completed);
    withTarget.scope.targetPath = u"/r/t"_qs;
    ScanCoverage withEmptyTarget = withTarget;
    // An empty target is not the same as no target: this record is expected behind those without a
    // target and ahead of the one with /r/t.
    withEmptyTarget.scope.targetPath = QString();
    // Has 57 issues against none given for its neighbours, yet it is expected before the record
    // with the empty target. The target therefore outranks the counts, and the counts separate
    // this record from the otherwise equal one before it.
    const ScanCoverage counted =
        coverage(diskScan, u"s"_qs, S::disk, P::measure, u"/r"_qs, C::completed, 57, 3, 20);

    // Each record sorts after its predecessor by the first key in which the two differ, whatever the
    // later keys say.
    const QList<ScanCoverage> ordered{
        record(diskScan, u"a"_qs, S::disk, P::discover, u"/r"_qs, C::completed),
        record(diskScan, u"b"_qs, S::application, P::discover, u"/r"_qs, C::completed),
        record(diskScan, u"b"_qs, S::disk, P::associate, u"/r"_qs, C::completed),
        record(diskScan, u"b"_qs, S::disk, P::discover, u"/r"_qs, C::completed),
        record(diskScan, u"s"_qs, S::disk, P::measure, u"/r"_qs, C::cancelled),
        record(diskScan, u"s"_qs, S::disk, P::measure, u"/r"_qs, C::completed),
        counted,
        withEmptyTarget,
        withTarget,
        record(otherID, u"a"_qs, S::disk, P::discover, u"/r"_qs, C::completed),
        record(later, u"a"_qs, S::disk, P::discover, u"/r"_qs, C::completed),
    };
    QList<ScanCoverage> shuffled;
    // Contains each index from 0 to 10 once, so no record is lost or doubled. Record 6 comes
    // before its near twin 5 here, so a sort that took the two as equal and kept their input order
    // would fail.
    for (qsizetype i : {8, 3, 10, 0, 6, 5, 9, 1, 7, 4, 2})
        shuffled.append(ordered[i]);

    const auto frozen = freeze({cacheFile(u"/c/a"_qs, 1)}, shuffled);
    ASSERT_TRUE(frozen);
    QList<OperationPlanCoverageRecord> expected;
    for (const ScanCoverage &entry : ordered)
        expected.append(OperationPlanCoverageRecord::of(entry));
    // Compares the flattened records in sequence, so a wrong order and a wrongly copied field both
    // show up here.
    EXPECT_EQ(frozen->plan.coverageSummary.records, expected);

    // Position 6 is the record with counts. The omitted number is derived: 57 issues less the 20
    // retained samples leaves 37.
    const OperationPlanCoverageRecord &flat = frozen->plan.coverageSummary.records[6];
    EXPECT_EQ(flat.issueCount, 57);
    EXPECT_EQ(flat.accessIssueCount, 3);
    EXPECT_EQ(flat.retainedIssueSampleCount, 20);
    EXPECT_EQ(flat.omittedIssueCount, 37);
}

TEST(OperationPlanBuilder, ValidationRefusesItemsThatDoNotFitTheirCategory)
{
    const auto frozen = freeze(
        application(appScan),
        {residue(AppResidueKind::cache, u"/u/Library/Caches/com.example.Editor"_qs, 30, true, residueScan)});
    ASSERT_TRUE(frozen);
    // Two items, the application at position 0 and its cache folder at position 1. The rows below
    // rely on these positions.
    const QList<OperationPlanItem> valid = frozen->plan.items;
    const std::optional<QString> parent = u"com.example.Editor"_qs;

    using Change = std::function<void(QList<OperationPlanItem> &)>;
    // Each row disturbs one relation in a plan that was valid before, so the expected kind can be
    // traced to that change. Most disturb the agreement between an item and its category, evidence
    // or place; the last two touch the estimate and the bundle identifier.
    const struct
    {
        const char *name;
        Change change;
        Error::Kind kind;
    } table[]{
        {"order out of place", [](auto &items) { items[1].order = 5; }, Error::Kind::evidenceMismatch},
        {"evidence elsewhere", [](auto &items) { items[1].evidence.sourcePath = u"/other"_qs; },
         Error::Kind::evidenceMismatch},
        {"evidence of another kind",
         [](auto &items) { items[1].evidence.category = CandidateCategory::residue(AppResidueKind::logs); },
         Error::Kind::evidenceMismatch},
        {"residue typed as a bundle",
         [](auto &items) { items[1].identity.itemType = IdentitySnapshotItemType::applicationBundle; },
         Error::Kind::evidenceMismatch},
        {"residue without parent", [](auto &items) { items[1].parentApplication.reset(); },
         Error::Kind::evidenceMismatch},
        {"residue with the wrong boundary",
         [](auto &items) { items[1].safetyBoundary = OperationPlanSafetyBoundary::cleanupRegularFileOnly; },
         Error::Kind::evidenceMismatch},
        {"evidence names another application",
         [](auto &items) { items[1].evidence.associatedBundleIdentifier = u"com.example.Other"_qs; },
         Error::Kind::evidenceMismatch},
        {"bundle with a parent", [](auto &items) { items[0].parentApplication = items[1].parentApplication; },
         Error::Kind::evidenceMismatch},
        {"estimate other than allocated", [](auto &items) { items[1].estimatedBytes += 1; },
         Error::Kind::invalidCapacity},
        {"residue without bundle identifier", [](auto &items) { items[1].identity.bundleIdentifier.reset(); },
         Error::Kind::invalidBundleIdentifier},
    };
    for (const auto &row : table) {
        // Works on a copy, because valid is needed unchanged by the next row and by the checks
        // after the loop.
        QList<OperationPlanItem> items = valid;
        row.change(items);
        // Calls the validation directly, since order numbers, boundaries and parents are filled in
        // by the builder and cannot be set wrongly through the candidates.
        const auto result =
            OperationPlanBuilderValidation::validateAndTotal(items, OperationPlanDomain::uninstall, parent);
        // Has to stop the test on an unexpected success, because reading the error of a result
        // that holds a value is undefined.
        ASSERT_FALSE(result) << row.name;
        EXPECT_EQ(result.error().kind, row.kind) << row.name;
    }

    // The items are untouched here, and what is withheld is the bundle identifier they should
    // match. The application comes first in the list, so the error names it.
    EXPECT_EQ(
        OperationPlanBuilderValidation::validateAndTotal(valid, OperationPlanDomain::uninstall, std::nullopt)
            .error(),
        Error::bundleIdentifierMismatch(valid[0].id));
    // Validation refuses an empty list by itself, even though a valid parent identifier is passed
    // along.
    EXPECT_EQ(
        OperationPlanBuilderValidation::validateAndTotal({}, OperationPlanDomain::uninstall, parent).error(),
        Error::emptyPlan(OperationPlanDomain::uninstall));

    // A cleanup item never carries a bundle identifier.
    const auto cleanup = freeze({cacheFile(u"/c/a"_qs, 1)});
    ASSERT_TRUE(cleanup);
    QList<OperationPlanItem> items = cleanup->plan.items;
    items[0].identity.bundleIdentifier = u"com.example.Editor"_qs;
    // The third argument is nullopt because a cleanup has no parent application. The unwanted
    // identifier is reported as an evidence mismatch, not as an invalid bundle identifier,
    // although its form is valid.
    EXPECT_EQ(
        OperationPlanBuilderValidation::validateAndTotal(items, OperationPlanDomain::cleanup, std::nullopt)
            .error(),
        Error::evidenceMismatch(items[0].id));
}
