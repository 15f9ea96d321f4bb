/*
 * Builds scan findings and coverage records from constants and the caller's arguments. The
 * cleanup, application and residue builders share one device number and one modification time, and
 * findings given the same context belong to the same scan. Their ids are spelled from the same
 * device, inode and path that go into the fields, so the two agree. Nothing is validated: a path
 * outside its location's root is stored as given.
 */
#include "OperationPlanFixtures.h"

#include "CandidateRuleCode.h"

#include <algorithm>

namespace OperationPlanFixtures {

namespace {

constexpr quint64 device = 16777220;
// Worked out from a UTC date, giving 1741338300 whatever the machine's time zone.
const qint64 modifiedSeconds = QDateTime(QDate(2025, 3, 7), QTime(9, 5, 0), Qt::UTC).toSecsSinceEpoch();

struct Location
{
    CandidateRuleCode rule;
    QString rootPath;
};

Location locationOf(const QString &locationID)
{
    if (locationID == u"user-logs")
        return {CandidateRuleCode::userLogs, u"/Users/me/Library/Logs"_qs};
    if (locationID == u"crash-reports")
        return {CandidateRuleCode::crashReports, u"/Users/me/Library/Application Support/CrashReporter"_qs};
    if (locationID == u"downloads")
        return {CandidateRuleCode::downloadedInstallers, u"/Users/me/Downloads"_qs};
    // Every id not matched above lands here, "user-caches" included; the candidate still keeps the
    // id it was given.
    return {CandidateRuleCode::userCaches, u"/Users/me/Library/Caches"_qs};
}

} // namespace

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

ScanContext context(const char *uuid, const QDateTime &startedAt)
{
    return {QUuid::fromString(QLatin1String(uuid)), startedAt, ScanContext::fixedRulesVersion()};
}

CleanupFileCandidate cleanupFile(const QString &locationID, const QString &path, quint64 inode,
                                 const ScanContext &scan, qint64 nanoseconds)
{
    CleanupFileCandidate candidate;
    // One arg call inserts all four values, so a "%1" inside a path is not taken for a marker.
    // Inode 7 in "user-logs" gives "user-logs|16777220|7|<path>".
    candidate.setId(
        QStringLiteral("%1|%2|%3|%4").arg(locationID, QString::number(device), QString::number(inode), path));
    candidate.setLocationID(locationID);
    candidate.setRootPath(locationOf(locationID).rootPath);
    candidate.setPath(path);
    candidate.setAllocatedBytes(4096);
    candidate.setLogicalBytes(1000);
    candidate.setModifiedSeconds(modifiedSeconds);
    candidate.setModifiedNanoseconds(nanoseconds);
    // Whole seconds only: candidates that differ just in nanoseconds have equal modifiedAt values.
    candidate.setModifiedAt(QDateTime::fromSecsSinceEpoch(modifiedSeconds, Qt::UTC));
    candidate.setDeviceID(device);
    candidate.setInode(inode);
    candidate.setEvidenceOrigin({scan, locationID, locationOf(locationID).rule, std::nullopt});
    return candidate;
}

InstalledApplication application(const ScanContext &scan)
{
    InstalledApplication app;
    app.path = QStringLiteral("/Applications/Editor.app");
    // The "500" must stay equal to the inode set below.
    app.id = QStringLiteral("%1|%2|%3").arg(QString::number(device), QStringLiteral("500"), app.path);
    app.name = QStringLiteral("Editor");
    app.rootPath = QStringLiteral("/Applications");
    app.bundleIdentifier = QStringLiteral("com.example.Editor");
    app.allocatedBytes = 52428800;
    app.logicalBytes = 96;
    app.modifiedSeconds = modifiedSeconds;
    app.modifiedNanoseconds = 123456789;
    app.deviceID = device;
    app.inode = 500;
    app.evidenceOrigin = {scan, QStringLiteral("applications"), CandidateRuleCode::applicationDirectory,
                          app.path};
    return app;
}

AppResidueCandidate residue(AppResidueKind kind, const QString &path, quint64 inode, bool isDirectory,
                            const ScanContext &scan)
{
    AppResidueCandidate candidate;
    candidate.bundleIdentifier = QStringLiteral("com.example.Editor");
    candidate.id =
        QStringLiteral("%1|%2|%3|%4")
            .arg(candidate.bundleIdentifier, QString::number(device), QString::number(inode), path);
    candidate.kind = kind;
    candidate.path = path;
    // Cuts the path before its last slash: "/a/b/c" gives "/a/b". The minimum of 1 keeps the slash
    // for an entry directly under the root, so "/c" gives "/" and not an empty string.
    candidate.rootPath = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
    candidate.allocatedBytes = isDirectory ? 8192 : 4096;
    candidate.logicalBytes = isDirectory ? 128 : 2048;
    candidate.modifiedSeconds = modifiedSeconds;
    candidate.modifiedNanoseconds = 0;
    candidate.deviceID = device;
    candidate.inode = inode;
    candidate.isDirectory = isDirectory;
    candidate.evidenceOrigin = {scan, storedForm(kind), CandidateRuleCodes::forResidueKind(kind), path};
    return candidate;
}

ScanCoverage coverage(const ScanContext &scan, const QString &scopeID, ScannerKind scanner, ScanPhase phase,
                      const QString &rootPath, CoverageStatus status, qint64 issueCount,
                      qint64 accessIssueCount, qsizetype retained)
{
    ScanCoverage record;
    record.context = scan;
    record.scope.id = scopeID;
    record.scope.scanner = scanner;
    record.scope.phase = phase;
    record.scope.rootPath = rootPath;
    record.status = status;
    // Makes `retained` default-constructed issues; only their number carries meaning. It is not
    // checked against issueCount, so callers keep it no larger.
    record.issues = QList<ScanIssue>(retained);
    record.issueCount = issueCount;
    record.accessIssueCount = accessIssueCount;
    return record;
}

} // namespace OperationPlanFixtures
