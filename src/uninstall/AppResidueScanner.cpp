/*
 * Turns one application's bundle identifier into a list of exact paths, checks each path on disk
 * and returns the leftovers found together with coverage records. The public call only queues the
 * work on the serial executor; run does it all there. Each place passes through the same steps:
 * cancellation check, status, type check, measurement if it is a folder, then candidate and
 * record. A place that fails a step is recorded and the loop goes on, so one unreadable place does
 * not hide the others.
 */
#include "AppResidueScanner.h"

#include "AllocatedSize.h"
#include "ResidueSpecification.h"
#include "ScanObservation.h"
#include "ScanRules.h"
#include "StandardizedPath.h"
#include "TreeMeasurement.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int residueScanIssueLimit = 20;

// Fills in what the discover and measure scopes share; callers add the target path and matching
// rule. The application's id and identifier tie each record to the application it was made for.
ScanScope residueScope(QString id, ScanPhase phase, QString rootPath, const InstalledApplication &application)
{
    ScanScope scope;
    scope.id = std::move(id);
    scope.scanner = ScannerKind::residue;
    scope.phase = phase;
    scope.rootPath = std::move(rootPath);
    scope.associatedApplicationID = application.id;
    scope.associatedBundleIdentifier = application.bundleIdentifier;
    scope.policy.acceptedTypes = {QStringLiteral("regularFile"), QStringLiteral("directory")};
    return scope;
}

QString residueMessage(const char *text)
{
    return QCoreApplication::translate("AppResidueScanner", text);
}

} // namespace

AppResidueScanner::AppResidueScanner(const StandardLocations &locations, Options options)
    : m_locations(locations), m_options(std::move(options)), m_executor(QStringLiteral("residue-scan"))
{
}

AppResidueScanner::~AppResidueScanner()
{
    // Queued work captures this and uses the members, so it must have ended before they are
    // destroyed.
    m_executor.waitForIdle();
}

QFuture<ResidueScanReport> AppResidueScanner::scan(InstalledApplication application, CancellationToken cancellation)
{
    // The application and token are captured by value because the work may run after this call has
    // returned.
    return m_executor.run([this, application = std::move(application), cancellation] {
        return run(application, cancellation);
    });
}

ResidueScanReport AppResidueScanner::run(const InstalledApplication &application,
                                         const CancellationToken &cancellation) const
{
    const Clock &clock = m_options.clock;
    const ScanContext context = ScanContext::begin(clock());

    // Must come before the identifier is dereferenced below: an application with a restricted
    // identifier leaves here with no candidates and one skipped record.
    if (const std::optional<RestrictionReason> restriction =
            ScanRules::bundleIdentifierRestriction(application.bundleIdentifier)) {
        ScanScope scope = residueScope(u"residue|" + application.id, ScanPhase::discover,
                                       m_locations.libraryDirectory(), application);
        scope.policy.matching = QStringLiteral("nine exact Bundle Identifier paths");
        ScanObservation observation(context, scope, residueScanIssueLimit, clock);
        ScanIssue issue;
        issue.scopeID = scope.id;
        issue.path = application.path;
        issue.phase = ScanPhase::discover;
        issue.kind = ScanIssueKind::safetySkip;
        issue.restrictionReason = restriction;
        issue.message = residueMessage("应用没有可安全使用的 Bundle Identifier，未扫描关联残留。");
        issue.affectsCompleteness = true;
        issue.projectsToLegacyAccessIssues = true;
        observation.recordIssue(issue);
        observation.finish(CoverageStatus::skipped);
        return {{}, {observation.coverage()}};
    }

    const QString &bundleIdentifier = *application.bundleIdentifier;
    QList<AppResidueCandidate> candidates;
    QList<ScanCoverage> coverage;
    for (const ResidueSpecification &place : ResidueSpecification::specifications(m_locations, bundleIdentifier)) {
        const QString ruleCode = storedForm(place.ruleCode());
        const QString path = place.path();
        ScanScope placeScope = residueScope(ruleCode, ScanPhase::discover, place.rootPath, application);
        placeScope.targetPath = path;
        placeScope.policy.matching = ruleCode;
        ScanObservation observation(context, placeScope, residueScanIssueLimit, clock);
        // Continues instead of leaving the loop, so the remaining places each get a cancelled
        // record too. Cancelling during the third place, for example, still leaves records for the
        // fourth and later ones.
        if (cancellation.isCancelled()) {
            observation.finish(CoverageStatus::cancelled);
            coverage.append(observation.coverage());
            continue;
        }
        observation.begin();
        struct stat status;
        if (m_options.placeStatusCall(QFile::encodeName(path).constData(), &status) != 0) {
            observation.recordPOSIX(path, errno, true, std::nullopt, true);
            coverage.append(observation.coverage());
            continue;
        }
        // The default status call is lstat, so a link shows up as a link and not as its target.
        // Only regular files and folders go on from here.
        const bool isFile = S_ISREG(status.st_mode);
        if (!isFile && !S_ISDIR(status.st_mode)) {
            const bool isLink = S_ISLNK(status.st_mode);
            observation.recordSkip(path, ScanIssueKind::safetySkip,
                                   isLink ? RestrictionReason::symbolicLink : RestrictionReason::unsupportedType,
                                   isLink ? residueMessage("检测到符号链接，已跳过")
                                          : residueMessage("目标不是普通文件或目录"),
                                   true);
            observation.finish(CoverageStatus::skipped);
            coverage.append(observation.coverage());
            continue;
        }

        // Final for a regular file. For a folder this covers only the folder's own entry and is
        // replaced by the tally's total below.
        qint64 allocatedBytes = AllocatedSize::of(status);
        std::optional<FolderTreeTally> folderTree;
        if (!isFile) {
            // A folder yields two records, this measure record first and the place's discover
            // record after it. Trouble inside the folder is thus kept apart from the question of
            // whether the place was examined.
            ScanScope measureScope = residueScope(u"measure|" + ruleCode, ScanPhase::measure, path, application);
            measureScope.targetPath = path;
            measureScope.policy.recursive = true;
            measureScope.policy.matching = QStringLiteral("sum regular file blocks; no symbolic links");
            measureScope.policy.directoryOpenTimeout = m_options.directoryOpenTimeout;
            ScanObservation measurement(context, measureScope, residueScanIssueLimit, clock);
            const TreeMeasurement::Settings settings{std::chrono::duration<double>(m_options.directoryOpenTimeout),
                                                     m_options.directoryOpenCall, cancellation};
            // The path is absolute or relative to the working directory as AT_FDCWD has it; the
            // tally reports what it meets to the measurement observation, so its record may be
            // taken only afterwards.
            folderTree = TreeMeasurement::tally(AT_FDCWD, QFile::encodeName(path), path, measurement, settings);
            allocatedBytes = folderTree->allocatedBytes;
            // A cancelled measurement says so, whatever else it met.
            if (cancellation.isCancelled())
                measurement.finish(CoverageStatus::cancelled);
            coverage.append(measurement.coverage());
        }

        AppResidueCandidate candidate;
        // Joins identifier, device, inode and path, as in com.example.app|5|42|/some/path. A
        // leftover replaced by one with another inode therefore gets a new id, even at the same
        // path.
        candidate.id = bundleIdentifier + u'|' + QString::number(quint64(status.st_dev)) + u'|' +
                       QString::number(quint64(status.st_ino)) + u'|' + path;
        candidate.bundleIdentifier = bundleIdentifier;
        candidate.kind = place.kind;
        candidate.path = path;
        candidate.rootPath = StandardizedPath::of(place.rootPath);
        candidate.allocatedBytes = allocatedBytes;
        // For a folder this is the size of the folder entry itself, not of its contents, so it can
        // be far below allocatedBytes.
        candidate.logicalBytes = qint64(status.st_size);
        candidate.modifiedSeconds = qint64(status.st_mtim.tv_sec);
        candidate.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
        candidate.deviceID = quint64(status.st_dev);
        candidate.inode = quint64(status.st_ino);
        candidate.isDirectory = !isFile;
        candidate.folderTree = folderTree;
        candidate.matchReason = residueMessage("路径与 Bundle Identifier 完全一致");
        candidate.evidenceOrigin = {context, ruleCode, place.ruleCode(), std::nullopt};
        // A folder whose measurement was cancelled is still added, with the size the tally
        // returned; its measure record tells of the cancellation.
        candidates.append(std::move(candidate));

        // Completed means that the place itself was examined, even if measuring its contents was
        // not.
        observation.finish(CoverageStatus::completed);
        coverage.append(observation.coverage());
    }

    // The sort must be stable to keep equal sizes in place order: sizes 10, 30, 10 become 30, then
    // the first 10, then the second.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const AppResidueCandidate &a, const AppResidueCandidate &b) {
                         return a.allocatedBytes > b.allocatedBytes;
                     });
    return {candidates, boundedIssueSamples(coverage, residueScanIssueLimit)};
}
