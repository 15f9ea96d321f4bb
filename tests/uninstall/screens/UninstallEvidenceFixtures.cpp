/*
 * Builds the applications, leftovers, background items, coverage records and issues that the
 * screen tests share. The values are constants, so tests can compare them with literal texts and
 * dates. Items and records refer to each other only through the scan context and the scope id: a
 * record made by record() belongs to an item when both are equal. Changing a scope id, path or
 * time here therefore changes what the tests expect elsewhere.
 */
#include "UninstallEvidenceFixtures.h"

#include <QTimeZone>

namespace UninstallEvidenceFixtures {

namespace {

// Places each item in the one fixed scan context, which is also the default context of record(),
// so the two match without further setup.
CandidateEvidenceOrigin origin(const QString &scopeID, CandidateRuleCode code, std::optional<QString> matched)
{
    return CandidateEvidenceOrigin{scanContext(), scopeID, code, std::move(matched)};
}

} // namespace

// The id and the start time are constants, so separate calls return equal contexts and no shared
// object is needed.
ScanContext scanContext()
{
    return ScanContext{QUuid(QStringLiteral("{6f1c2a3b-0d4e-4f5a-9b8c-7d6e5f4a3b2c}")),
                       QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc()),
                       QStringLiteral("rules-3")};
}

// Differs from the first context in its id alone. Start time and rules are the same, so only a
// comparison that includes the id tells the two scans apart.
ScanContext otherScanContext()
{
    ScanContext context = scanContext();
    context.id = QUuid(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
    return context;
}

// Passing std::nullopt gives an application without an identifier, while leaving the argument out
// gives a valid one.
InstalledApplication application(std::optional<QString> bundleIdentifier)
{
    InstalledApplication value;
    value.id = QStringLiteral("1|42|/Applications/Notes.app");
    value.name = QStringLiteral("Notes");
    value.path = QStringLiteral("/Applications/Notes.app");
    value.rootPath = QStringLiteral("/Applications");
    value.bundleIdentifier = std::move(bundleIdentifier);
    // The two sizes differ by 100,000,000 bytes, so mixing them up would be visible.
    value.allocatedBytes = 2'500'000'000;
    value.logicalBytes = 2'400'000'000;
    value.modifiedSeconds = 1'700'000'000;
    // Half a second, which makes a lost nanosecond part show up in the resulting date.
    value.modifiedNanoseconds = 500'000'000;
    value.evidenceOrigin =
        origin(QStringLiteral("scope-applications"), CandidateRuleCode::applicationDirectory, std::nullopt);
    return value;
}

AppResidueCandidate residue(AppResidueKind kind)
{
    AppResidueCandidate value;
    value.id = QStringLiteral("com.example.notes|1|77|/home/u/Library/Caches/com.example.notes");
    value.bundleIdentifier = QStringLiteral("com.example.notes");
    value.kind = kind;
    value.path = QStringLiteral("/home/u/Library/Caches/com.example.notes");
    value.rootPath = QStringLiteral("/home/u/Library/Caches");
    value.allocatedBytes = 120'000'000;
    value.logicalBytes = 120'000'000;
    value.modifiedSeconds = 1'700'000'000;
    value.isDirectory = true;
    value.matchReason = QStringLiteral("Bundle Identifier 精确匹配");
    // The rule code follows the kind, but the path and the scope stay those of the caches folder
    // for every kind.
    value.evidenceOrigin = origin(QStringLiteral("scope-caches"), CandidateRuleCodes::forResidueKind(kind),
                                  QStringLiteral("com.example.notes"));
    return value;
}

// The flag decides the id, the path, the relationship and isInsideApplicationBundle together, so
// the item stays consistent in itself. The kind is independent of it, and the caller has to choose
// one that fits.
AppAssociatedItem association(bool insideBundle, AppAssociationKind kind)
{
    AppAssociatedItem value;
    value.id = insideBundle ? QStringLiteral("inside|1") : QStringLiteral("outside|1");
    value.kind = kind;
    value.path = insideBundle
                     ? QStringLiteral("/Applications/Notes.app/Contents/Library/LoginItems/Helper.app")
                     : QStringLiteral("/home/u/Library/LaunchAgents/com.example.notes.agent.plist");
    value.identifier = QStringLiteral("com.example.notes.agent");
    value.relationship =
        insideBundle ? AppAssociationRelationship::insideApplication : AppAssociationRelationship::exactLabel;
    value.isInsideApplicationBundle = insideBundle;
    value.evidenceOrigin = origin(QStringLiteral("scope-agents"), CandidateRuleCode::launchLabelNamespace,
                                  QStringLiteral("com.example.notes.agent"));
    value.associatedBundleIdentifier = QStringLiteral("com.example.notes");
    return value;
}

// Sets neither a finish time nor any issues. Counts and samples are separate fields, so a test
// that adds samples must also set issueCount.
ScanCoverage record(const QString &scopeID, CoverageStatus status, const ScanContext &context)
{
    ScanCoverage coverage;
    coverage.context = context;
    coverage.scope.id = scopeID;
    coverage.scope.scanner = ScannerKind::residue;
    coverage.scope.phase = ScanPhase::inspect;
    coverage.scope.rootPath = QStringLiteral("/home/u/Library/Caches");
    coverage.status = status;
    coverage.startedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    return coverage;
}

// The scope is scope-caches whichever record the issue is later put into.
ScanIssue issue(const QString &message, bool projectsToAccessIssues)
{
    ScanIssue value;
    value.scopeID = QStringLiteral("scope-caches");
    value.kind = ScanIssueKind::accessFailure;
    value.message = message;
    value.projectsToLegacyAccessIssues = projectsToAccessIssues;
    return value;
}

} // namespace UninstallEvidenceFixtures
