/*
 * Runs one application's background-item scan on a serial executor and turns it into a report. A
 * scan queues a job that lists the locations, gives each its own observation, and either closes
 * that observation at once (disabled, restricted, cancelled) or lets AssociationLocationSearch
 * fill it while appending to one shared item list. The job then drops repeated ids, sorts what is
 * left and bounds the issue samples. Location order matters until the repeats are gone, because it
 * decides which finding of an item survives.
 */
#include "AppAssociationScanner.h"

#include "AssociationLocationSearch.h"
#include "LocalizedStandardOrder.h"
#include "ScanObservation.h"
#include "ScanRules.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Given to each location's observation and again to boundedIssueSamples for the whole report.
constexpr int associationScanIssueLimit = 20;

// Describes per kind what a location accepts, as data carried in its scan scope. A field that a
// case does not set keeps ScanPolicy's default: privilegedHelper, for instance, names no
// extensions, and only the launch-item kinds set a read limit.
ScanPolicy associationPolicy(AppAssociationKind kind)
{
    ScanPolicy policy;
    policy.skipsHiddenFiles = true;
    const QString namespaceMatching = QStringLiteral("exact or dot-delimited Bundle Identifier namespace");
    switch (kind) {
    case AppAssociationKind::embeddedLoginItem:
        policy.acceptedTypes = {QStringLiteral("directory")};
        policy.extensions = {QStringLiteral("app")};
        policy.matching = QStringLiteral("embedded app directory");
        break;
    case AppAssociationKind::userLaunchAgent:
    case AppAssociationKind::systemLaunchAgent:
    case AppAssociationKind::systemLaunchDaemon:
        policy.acceptedTypes = {QStringLiteral("regularFile")};
        policy.extensions = {QStringLiteral("plist")};
        policy.matching = QStringLiteral("Label namespace first, otherwise absolute application path reference");
        policy.maximumReadBytes = 2'000'000;
        break;
    case AppAssociationKind::privilegedHelper:
        policy.acceptedTypes = {QStringLiteral("regularFile"), QStringLiteral("directory")};
        policy.matching = namespaceMatching;
        break;
    case AppAssociationKind::packageReceipt:
        policy.acceptedTypes = {QStringLiteral("regularFile"), QStringLiteral("directory")};
        policy.extensions = {QStringLiteral("bom"), QStringLiteral("plist")};
        policy.matching = namespaceMatching;
        break;
    }
    return policy;
}

ScanScope associationScope(const AssociationLocation &location, const InstalledApplication &application)
{
    ScanScope scope;
    // The kind is part of the id so that two locations sharing a root path but differing in kind
    // keep separate scopes.
    scope.id = storedForm(location.kind) + u'|' + location.rootPath;
    scope.scanner = ScannerKind::association;
    scope.phase = ScanPhase::associate;
    scope.rootPath = location.rootPath;
    scope.associatedApplicationID = application.id;
    scope.associatedBundleIdentifier = application.bundleIdentifier;
    scope.policy = associationPolicy(location.kind);
    return scope;
}

// Grouped by the kind's stored word, then by path, both in the localized standard order; stable.
QList<AppAssociatedItem> sortedAssociationItems(QList<AppAssociatedItem> items)
{
    const QCollator collator = LocalizedStandardOrder::collator();
    // Sort keys are computed once per item, so the comparisons during the sort need no further
    // collation of the strings; the index leads back to the item.
    struct Keyed
    {
        QCollatorSortKey kind;
        QCollatorSortKey path;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.push_back({collator.sortKey(storedForm(items[i].kind)), collator.sortKey(items[i].path), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        const int kind = a.kind.compare(b.kind);
        // The path decides only between items whose kind words collate equal.
        return kind != 0 ? kind < 0 : a.path.compare(b.path) < 0;
    });
    QList<AppAssociatedItem> sorted;
    sorted.reserve(items.size());
    // Each index occurs once in keyed, so no item is moved from twice.
    for (const Keyed &entry : keyed)
        sorted.append(std::move(items[entry.index]));
    return sorted;
}

} // namespace

AppAssociationScanner::AppAssociationScanner(const StandardLocations &locations, Clock clock)
    : AppAssociationScanner(
          {{locations.userLaunchAgentsDirectory(), AppAssociationKind::userLaunchAgent},
           {locations.systemBackgroundItemDirectories().launchAgents, AppAssociationKind::systemLaunchAgent},
           {locations.systemBackgroundItemDirectories().launchDaemons, AppAssociationKind::systemLaunchDaemon}},
          locations.systemBackgroundItemDirectories().privilegedHelperTools,
          locations.systemBackgroundItemDirectories().packageReceipts, std::move(clock))
{
}

// The launch-item locations keep the order given here, and run places them between the embedded
// login items and the helper tools.
AppAssociationScanner::AppAssociationScanner(QList<AssociationLocation> launchItemLocations,
                                             QString privilegedHelperRoot, QString receiptRoot, Clock clock)
    : m_launchItemLocations(std::move(launchItemLocations)), m_privilegedHelperRoot(std::move(privilegedHelperRoot)),
      m_receiptRoot(std::move(receiptRoot)), m_clock(std::move(clock)),
      m_executor(QStringLiteral("association-scan"))
{
}

AppAssociationScanner::~AppAssociationScanner()
{
    // Queued jobs hold a plain pointer to this object and read its members, so they must end
    // before the members are destroyed.
    m_executor.waitForIdle();
}

QFuture<AppAssociationReport> AppAssociationScanner::scan(InstalledApplication application, bool enabled,
                                                          CancellationToken cancellation)
{
    // The application and the token are held by the job itself, so the caller's own objects need
    // not outlive the call.
    return m_executor.run([this, application = std::move(application), enabled, cancellation] {
        return run(application, enabled, cancellation);
    });
}

AppAssociationReport AppAssociationScanner::run(const InstalledApplication &application, bool enabled,
                                                const CancellationToken &cancellation) const
{
    // One context is shared by all the observations of this run, which ties their records to the
    // same scan.
    const ScanContext context = ScanContext::begin(m_clock());
    QList<AssociationLocation> locations{
        {application.path + u"/Contents/Library/LoginItems", AppAssociationKind::embeddedLoginItem}};
    locations.append(m_launchItemLocations);
    locations.append({m_privilegedHelperRoot, AppAssociationKind::privilegedHelper});
    locations.append({m_receiptRoot, AppAssociationKind::packageReceipt});
    const std::optional<RestrictionReason> restriction =
        ScanRules::bundleIdentifierRestriction(application.bundleIdentifier);
    // Built even when a restriction is set, but then no search receives it.
    const AssociationLocationSearch::Application searched{application.id, application.path,
                                                          application.bundleIdentifier.value_or(QString())};

    QList<AppAssociatedItem> items;
    QList<ScanCoverage> coverage;
    for (qsizetype index = 0; index < locations.size(); ++index) {
        ScanObservation observation(context, associationScope(locations[index], application),
                                    associationScanIssueLimit, m_clock);
        // The order of these checks decides what is reported: a disabled scan of an application
        // with a restricted identifier gives notSelected records without an issue, and a
        // restriction is reported even if the token is already cancelled.
        if (!enabled) {
            observation.finish(CoverageStatus::notSelected);
        } else if (restriction) {
            ScanIssue issue;
            issue.scopeID = observation.scope.id;
            issue.path = application.path;
            issue.phase = ScanPhase::associate;
            issue.kind = ScanIssueKind::safetySkip;
            issue.restrictionReason = restriction;
            issue.message = QCoreApplication::translate(
                "AppAssociationScanner", "应用没有可安全使用的 Bundle Identifier，未分析后台关联项目。");
            issue.affectsCompleteness = true;
            // The one problem is told once in the short access list, not six times.
            issue.projectsToLegacyAccessIssues = index == 0;
            observation.recordIssue(issue);
            observation.finish(CoverageStatus::skipped);
        } else if (cancellation.isCancelled()) {
            // The loop goes on after a cancellation, so the remaining locations still get a record
            // each.
            observation.finish(CoverageStatus::cancelled);
        } else {
            observation.begin();
            AssociationLocationSearch::search(locations[index], searched, observation, items);
            // The search may close the observation itself; that status is then kept, even if the
            // token was cancelled meanwhile. Items already appended stay in the report when a
            // location ends as cancelled.
            const bool stillRunning = observation.status == CoverageStatus::inProgress;
            if (stillRunning && cancellation.isCancelled())
                observation.finish(CoverageStatus::cancelled);
            else if (stillRunning)
                observation.finish();
        }
        coverage.append(observation.coverage());
    }

    // This must come before the sort: the list is still in location order here, so the finding
    // that is kept comes from the earliest location. After sorting, the kind's word would decide
    // instead.
    QSet<QString> seen;
    items.removeIf([&seen](const AppAssociatedItem &item) {
        if (seen.contains(item.id))
            return true;
        seen.insert(item.id);
        return false;
    });
    return {sortedAssociationItems(std::move(items)), boundedIssueSamples(coverage, associationScanIssueLimit)};
}
