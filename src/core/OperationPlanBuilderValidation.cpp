/*
 * Checks plan items before they may be frozen and adds up their bytes. validateAndTotal walks the
 * list, tests position and uniqueness, and passes each item to checkBundleIdentifier and then to
 * validateIdentity, which ends with a fit test chosen by the item's category. The first failure
 * ends the walk, so the order of the checks decides which error is reported when several apply.
 */
#include "OperationPlanBuilderValidation.h"

#include "CanonicalText.h"
#include "ScanRules.h"

#include <QSet>
#include <QtNumeric>

namespace OperationPlanBuilderValidation {

namespace {

using Error = OperationPlanBuildError;
using Field = OperationPlanIdentityField;
using ItemType = IdentitySnapshotItemType;
using Boundary = OperationPlanSafetyBoundary;

// Looks at the first character only, so an empty path counts as not absolute.
bool isAbsolute(const QString &path)
{
    return path.startsWith(u'/');
}

// Both absent, or both present and canonically equal.
bool sameBundleIdentifier(const std::optional<QString> &a, const std::optional<QString> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Presence is the same on both sides here, so an absent `a` means both are absent; otherwise
    // both can be dereferenced.
    return !a || CanonicalText::equal(*a, *b);
}

// The evidence kind is tested first, so its location is read only when it is a cleanup category.
bool fitsCleanupCategory(const OperationPlanItem &item)
{
    const CandidateCategory &evidenceCategory = item.evidence.category;
    return evidenceCategory.kind() == CandidateCategory::Kind::cleanup &&
           CanonicalText::equal(evidenceCategory.locationID(), item.category.locationID()) &&
           item.identity.itemType == ItemType::cleanupRegularFile && !item.parentApplication &&
           item.safetyBoundary == Boundary::cleanupRegularFileOnly;
}

bool fitsResidueCategory(const OperationPlanItem &item)
{
    const IdentitySnapshot &identity = item.identity;
    if (item.evidence.category.kind() != CandidateCategory::Kind::residue ||
        item.evidence.category.residueKind() != item.category.residueKind())
        return false;
    if (identity.itemType != ItemType::residueFile && identity.itemType != ItemType::residueDirectory)
        return false;
    // A residue without a parent yields no identifier here. In an uninstall the residue's own
    // identifier is known to be present by then, so such an item does not fit.
    const std::optional<QString> parentBundleIdentifier =
        item.parentApplication ? std::optional(item.parentApplication->bundleIdentifier) : std::nullopt;
    // Links three identifiers: evidence equals identity, and identity equals the parent
    // application's.
    return sameBundleIdentifier(identity.bundleIdentifier, parentBundleIdentifier) &&
           item.safetyBoundary == Boundary::residueOnlyAfterApplicationSucceeds &&
           sameBundleIdentifier(item.evidence.associatedBundleIdentifier, identity.bundleIdentifier);
}

bool fitsApplicationCategory(const OperationPlanItem &item)
{
    return item.evidence.category.kind() == CandidateCategory::Kind::applicationBundle &&
           item.identity.itemType == ItemType::applicationBundle && !item.parentApplication &&
           item.safetyBoundary == Boundary::applicationBundleMustSucceedFirst &&
           sameBundleIdentifier(item.evidence.associatedBundleIdentifier, item.identity.bundleIdentifier);
}

// The helpers do not test the item's own kind again; they rely on being chosen here.
bool fitsCategory(const OperationPlanItem &item)
{
    switch (item.category.kind()) {
    case OperationPlanItemCategory::Kind::cleanup:
        return fitsCleanupCategory(item);
    case OperationPlanItemCategory::Kind::residue:
        return fitsResidueCategory(item);
    case OperationPlanItemCategory::Kind::applicationBundle:
        return fitsApplicationCategory(item);
    }
    // A kind that none of the cases handles counts as not fitting.
    return false;
}

std::optional<Error> checkBundleIdentifier(const OperationPlanItem &item, OperationPlanDomain domain,
                                           const std::optional<QString> &parentBundleIdentifier)
{
    const std::optional<QString> &bundleIdentifier = item.identity.bundleIdentifier;
    switch (domain) {
    case OperationPlanDomain::uninstall:
        // Must precede the comparison below, which dereferences the identifier.
        if (ScanRules::bundleIdentifierRestriction(bundleIdentifier))
            return Error::invalidBundleIdentifier(item.id);
        // A missing expected identifier is reported as a mismatch too.
        if (!parentBundleIdentifier || !CanonicalText::equal(*parentBundleIdentifier, *bundleIdentifier))
            return Error::bundleIdentifierMismatch(item.id);
        return std::nullopt;
    case OperationPlanDomain::cleanup:
        // Tests presence and not content, so even an empty identifier is refused.
        if (bundleIdentifier)
            return Error::evidenceMismatch(item.id);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<OperationPlanBuildError> validateIdentity(const OperationPlanItem &item)
{
    const IdentitySnapshot &identity = item.identity;
    if (item.id.isEmpty())
        return Error::incompleteIdentity(item.id, Field::itemID);
    if (!isAbsolute(identity.originalPath))
        return Error::incompleteIdentity(item.id, Field::originalPath);
    if (!isAbsolute(identity.scanRootPath))
        return Error::incompleteIdentity(item.id, Field::scanRootPath);
    if (identity.deviceID == 0)
        return Error::incompleteIdentity(item.id, Field::deviceID);
    if (identity.inode == 0)
        return Error::incompleteIdentity(item.id, Field::inode);
    // The bounds are inclusive: 999'999'999 passes, while 1'000'000'000 would be a whole second
    // and fails.
    if (identity.modifiedNanoseconds < 0 || identity.modifiedNanoseconds > 999'999'999)
        return Error::incompleteIdentity(item.id, Field::modifiedNanoseconds);
    // The total adds `estimatedBytes`, so this equality also proves that each summand is not
    // negative. Allocated 4096, logical 100 and estimated 4096 pass; an estimate of 100 fails, and
    // the error carries 4096 and 100.
    if (identity.allocatedBytes < 0 || identity.logicalBytes < 0 ||
        identity.allocatedBytes != item.estimatedBytes)
        return Error::invalidCapacity(item.id, identity.allocatedBytes, identity.logicalBytes);
    // The category test comes last, after the plain field checks, so a missing field is reported
    // under its own name and not as an evidence mismatch.
    if (!CanonicalText::equal(item.evidence.sourcePath, identity.originalPath) || !fitsCategory(item))
        return Error::evidenceMismatch(item.id);
    return std::nullopt;
}

std::expected<qint64, OperationPlanBuildError>
validateAndTotal(const QList<OperationPlanItem> &items, OperationPlanDomain domain,
                 const std::optional<QString> &parentBundleIdentifier)
{
    if (items.isEmpty())
        return std::unexpected(Error::emptyPlan(domain));
    qint64 total = 0;
    QSet<QString> seenIDs;
    QSet<QString> seenPaths;
    seenIDs.reserve(items.size());
    seenPaths.reserve(items.size());
    for (qsizetype position = 0; position < items.size(); ++position) {
        const OperationPlanItem &item = items[position];
        // Orders must run 0, 1, 2 without gaps or repeats.
        if (item.order != position)
            return std::unexpected(Error::evidenceMismatch(item.id));
        // The sets hold canonical forms, so two spellings of one text count as duplicates; the
        // error carries the text as the item holds it.
        const QString id = CanonicalText::canonical(item.id);
        if (seenIDs.contains(id))
            return std::unexpected(Error::duplicateItemID(item.id));
        seenIDs.insert(id);
        const QString path = CanonicalText::canonical(item.identity.originalPath);
        if (seenPaths.contains(path))
            return std::unexpected(Error::duplicatePath(item.identity.originalPath));
        seenPaths.insert(path);
        // Runs before the identity checks, so an uninstall item with both a restricted bundle
        // identifier and a relative path reports the identifier.
        if (auto error = checkBundleIdentifier(item, domain, parentBundleIdentifier))
            return std::unexpected(*error);
        if (auto error = validateIdentity(item))
            return std::unexpected(*error);
        // qAddOverflow returns true when the sum does not fit into qint64. Sizes of 4096 and 8192
        // bring the total to 12288; as no summand is negative here, only the upper limit can be
        // passed.
        if (qAddOverflow(total, item.estimatedBytes, &total))
            return std::unexpected(Error::capacityOverflow());
    }
    return total;
}

} // namespace OperationPlanBuilderValidation
