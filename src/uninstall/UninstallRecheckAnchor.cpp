/*
 * Turns the frozen plan and report of a finished uninstall into an identity, and that identity
 * into an application record the scanners accept. Both steps only copy recorded values and never
 * look at the disk, where the bundle is expected to be gone.
 */
#include "UninstallRecheckAnchor.h"

#include "StandardizedPath.h"

#include <algorithm>

std::optional<UninstallRecheckAnchor>
UninstallRecheckAnchor::extract(const std::optional<OperationPlan> &plan,
                                const std::optional<UninstallExecutionReport> &report)
{
    if (!plan || !report)
        return std::nullopt;
    // The category and the frozen item type must both say application bundle; an item where only
    // one of them does is passed over.
    const auto bundle =
        std::find_if(plan->items.cbegin(), plan->items.cend(), [](const OperationPlanItem &item) {
            return item.category.kind() == OperationPlanItemCategory::Kind::applicationBundle &&
                   item.identity.itemType == IdentitySnapshotItemType::applicationBundle;
        });
    if (bundle == plan->items.cend())
        return std::nullopt;
    const IdentitySnapshot &identity = bundle->identity;
    // The plan and the report must name the same application, otherwise the recheck would search
    // for the leftovers of another one.
    if (!identity.bundleIdentifier || *identity.bundleIdentifier != report->bundleIdentifier)
        return std::nullopt;
    return UninstallRecheckAnchor{report->applicationName,  *identity.bundleIdentifier,
                                  identity.originalPath,    identity.deviceID,
                                  identity.inode,           identity.logicalBytes,
                                  identity.modifiedSeconds, identity.modifiedNanoseconds};
}

InstalledApplication UninstallRecheckAnchor::makeSyntheticApplication(const Clock &clock) const
{
    InstalledApplication application;
    application.id = u"recheck|" + bundleIdentifier;
    application.name = applicationName;
    application.path = applicationPath;
    // The parent is reached through "..": "/Applications/Foo.app" gives
    // "/Applications/Foo.app/..", which standardises to "/Applications".
    application.rootPath = StandardizedPath::of(applicationPath + u"/..");
    application.bundleIdentifier = bundleIdentifier;
    application.signatureState = ApplicationSignatureState::unavailable;
    application.allocatedBytes = 0;
    application.logicalBytes = logicalBytes;
    application.modifiedSeconds = modifiedSeconds;
    application.modifiedNanoseconds = modifiedNanoseconds;
    application.deviceID = deviceID;
    application.inode = inode;
    application.evidenceOrigin = {ScanContext::begin(clock()), QStringLiteral("uninstall-recheck"),
                                  CandidateRuleCode::applicationDirectory, std::nullopt};
    return application;
}
