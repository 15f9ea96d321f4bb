/*
 * Scans a list of locations one after another for cleanup candidates and returns one report with a
 * result per location. scan() puts the work on the scanner's executor, where run() goes through
 * the locations in order; scanLocation() checks and opens a root, hands the open directory to
 * DiskScanWalk and turns what the walk collected into a result. Trouble at a root becomes an issue
 * and a coverage status in that location's result, so the remaining locations are still scanned.
 * Progress totals build on the locations already finished.
 */
#include "DiskScanner.h"

#include "CanonicalText.h"
#include "DiskScanWalk.h"
#include "StandardLocations.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

// The inspected count travels beside the result, which is built with candidate totals only, so
// that run() can add it to the scan's running total.
struct DiskScanner::LocationOutcome
{
    CleanupScanResult result;
    qint64 inspectedFileCount = 0;
};

namespace {

// A QSet has no dependable iteration order; sorting keeps the list recorded in each scope the same
// from one run to the next.
QStringList sortedPackageExtensions()
{
    QStringList extensions = DiskScanWalk::packageExtensions().values();
    std::stable_sort(extensions.begin(), extensions.end(), CanonicalText::less);
    return extensions;
}

// An issue about the root itself. It always affects completeness, since nothing below that root
// gets walked.
ScanIssue rootIssue(const ScanScope &scope, ScanIssueKind kind, std::optional<RestrictionReason> restriction,
                    const QString &message, bool projectsToLegacyAccessIssues)
{
    ScanIssue issue;
    issue.scopeID = scope.id;
    issue.path = scope.rootPath;
    issue.phase = ScanPhase::discover;
    issue.kind = kind;
    issue.restrictionReason = restriction;
    issue.message = message;
    issue.affectsCompleteness = true;
    issue.projectsToLegacyAccessIssues = projectsToLegacyAccessIssues;
    return issue;
}

// What the candidates of `location` found in this scan share.
QSharedDataPointer<CleanupCandidateLocation> candidateLocationOf(const ScanLocation &location,
                                                                 const ScanContext &context)
{
    QSharedDataPointer<CleanupCandidateLocation> shared(new CleanupCandidateLocation);
    shared->locationID = location.id;
    shared->rootPath = location.rootPath;
    shared->risk = location.risk;
    shared->evidenceOrigin = {context, location.id, location.evidenceRule(), std::nullopt};
    return shared;
}

// The location's result from its finished walk: candidates largest first (a stable sort, so equal
// sizes keep the walk's order) and the observation closed as completed, or partial after a gap,
// unless it already ended otherwise.
CleanupScanResult makeResult(const ScanLocation &location, ScanAccumulator &accumulator)
{
    // Moves the list out of the accumulator, so only one result can be made from it; the counters
    // and the observation stay readable.
    QList<CleanupFileCandidate> candidates =
        DiskScanWalk::candidatesLargestFirst(std::move(accumulator.found));
    ScanObservation observation = accumulator.observation;
    observation.finish();
    return {location.id,
            location.name,
            location.description,
            location.rootPath,
            location.risk,
            accumulator.candidateBytes,
            accumulator.candidateFileCount,
            std::move(candidates),
            {observation.coverage()}};
}

} // namespace

namespace {

// Fills the trash folder only when it is empty. The constructor that takes StandardLocations
// applies this before delegating, so a folder found there is not replaced when the second
// constructor applies it again with the live locations.
DiskScannerOptions withHomeTrash(DiskScannerOptions options, const StandardLocations &locations)
{
    if (options.homeTrashDirectory.isEmpty())
        options.homeTrashDirectory = locations.trashDirectory();
    return options;
}

} // namespace

DiskScanner::DiskScanner(const StandardLocations &locations, Options options)
    : DiskScanner(ScanLocation::defaultLocations(locations), withHomeTrash(std::move(options), locations))
{
}

DiskScanner::DiskScanner(QList<ScanLocation> locations, Options options)
    : m_locations(std::move(locations)),
      m_options(withHomeTrash(std::move(options), StandardLocations::live())),
      m_executor(QStringLiteral("DiskScanner"))
{
}

DiskScanner::~DiskScanner() = default;

QFuture<CleanupScanReport> DiskScanner::scan(CancellationToken cancellation,
                                             CleanupScanProgressHandler progress)
{
    // The job owns its token and handler but only borrows the scanner, which therefore has to
    // exist for as long as the job runs.
    return m_executor.run([this, cancellation = std::move(cancellation), progress = std::move(progress)] {
        return run(cancellation, progress);
    });
}

// Cancellation does not leave the loop: the remaining locations still go through scanLocation(),
// which closes them as cancelled. Of three locations cancelled during the second, the report holds
// a full result, a partly filled one and an empty one.
CleanupScanReport DiskScanner::run(const CancellationToken &cancellation,
                                   const CleanupScanProgressHandler &progress)
{
    const auto report = [&progress](const CleanupScanProgress &record) {
        if (progress)
            progress(record);
    };
    // Without the reset, the first batch of a new scan could be dropped because of a report from
    // the previous one.
    m_lastProgressReportAt.reset();
    const ScanContext context = ScanContext::begin(m_options.clock());
    const int total = int(m_locations.size());
    qint64 inspected = 0;
    qint64 candidateBytes = 0;
    CleanupScanReport scanReport;
    for (int index = 0; index < total; ++index) {
        const ScanLocation &location = m_locations[index];
        // Holds the totals from before this location. If the first location inspected 1000 files,
        // the second starts at 1000, and a batch reached after 200 of its own files reports 1200.
        const CleanupScanProgress locationStart{location.name, index, total, inspected, candidateBytes};
        report(locationStart);
        LocationOutcome outcome = scanLocation(location, context, locationStart, cancellation, progress);
        inspected += outcome.inspectedFileCount;
        candidateBytes += outcome.result.totalBytes;
        scanReport.results.append(std::move(outcome.result));
    }
    report({QCoreApplication::translate("DiskScanner", "扫描完成"), total, total, inspected, candidateBytes});
    scanReport.startedAt = context.startedAt;
    scanReport.finishedAt = m_options.clock();
    return scanReport;
}

// Describes, for the coverage record, the rules that the walk applies from its own settings and
// code. Changing a rule in only one of the two places makes the record disagree with the scan.
ScanScope DiskScanner::scopeOf(const ScanLocation &location) const
{
    static const QStringList packageExtensions = sortedPackageExtensions();
    ScanScope scope;
    scope.id = location.id;
    scope.scanner = ScannerKind::disk;
    scope.phase = ScanPhase::discover;
    scope.rootPath = location.rootPath;
    scope.policy.recursive = true;
    scope.policy.skipsHiddenFiles = false;
    scope.policy.acceptedTypes = {QStringLiteral("regularFile")};
    scope.policy.extensions = location.matchRule.sortedExtensions();
    scope.policy.excludedPackageExtensions = packageExtensions;
    scope.policy.matching = storedForm(location.evidenceRule());
    scope.policy.directoryOpenTimeout = m_options.directoryOpenTimeout.count();
    return scope;
}

DiskScanner::LocationOutcome DiskScanner::scanLocation(const ScanLocation &location,
                                                       const ScanContext &context,
                                                       const CleanupScanProgress &locationStart,
                                                       const CancellationToken &cancellation,
                                                       const CleanupScanProgressHandler &progress)
{
    ScanAccumulator accumulator(ScanObservation(context, scopeOf(location), issueLimit, m_options.clock));
    ScanObservation &observation = accumulator.observation;
    // Tested before begin() and before the file system is touched, so a location whose turn comes
    // after the cancellation costs nothing.
    if (cancellation.isCancelled()) {
        observation.finish(CoverageStatus::cancelled);
        return {makeResult(location, accumulator), 0};
    }

    observation.begin();
    const QByteArray root = QFile::encodeName(location.rootPath);
    struct stat status;
    // The existence test follows links, as a root reached through a link counts as present; the
    // open below does not, so such a root is then recorded as inaccessible.
    if (::stat(root.constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        const DirectoryOpenResult opened = TimedDirectoryOpen::open(
            AT_FDCWD, root, m_options.directoryOpenTimeout, m_options.directoryOpenCall);
        if (opened.descriptor < 0) {
            observation.recordPOSIX(location.rootPath, opened.errorCode, true, std::nullopt, true);
            return {makeResult(location, accumulator), 0};
        }
        const TrashFolderRule trashFolders(m_options.homeTrashDirectory);
        const QSharedDataPointer<CleanupCandidateLocation> candidateLocation =
            candidateLocationOf(location, context);
        // Several of these members are references, so the location block and the trash rule above
        // must outlive the walk. They do, as walk() returns only when it is done; it also closes
        // the descriptor.
        const DiskScanWalk::Settings settings{
            location,
            candidateLocation,
            m_options.directoryOpenTimeout,
            m_options.directoryOpenCall,
            m_options.progressBatchSize,
            cancellation,
            [&](const ScanAccumulator &running) { reportBatch(locationStart, running, progress); },
            trashFolders,
        };
        // Has to come before makeResult(), whose own finish() would otherwise close the
        // observation as completed or partial. Candidates found before the cancellation stay in
        // the result.
        if (!DiskScanWalk::walk(opened.descriptor, settings, accumulator))
            observation.finish(CoverageStatus::cancelled);
        const qint64 inspected = accumulator.inspectedFileCount;
        return {makeResult(location, accumulator), inspected};
    }

    // Looks at the root entry itself to tell why the test above failed. A missing root fails here
    // too and leaves an error code; a dangling link succeeds here and is recorded below as a
    // symbolic link.
    if (::lstat(root.constData(), &status) != 0) {
        observation.recordPOSIX(location.rootPath, errno, true, std::nullopt, true);
    } else if (S_ISDIR(status.st_mode)) {
        // The two calls can disagree, for instance when the entry changes between them. The first
        // call's error code was not kept, so the issue carries a message only.
        observation.recordIssue(
            rootIssue(observation.scope, ScanIssueKind::readFailure, std::nullopt,
                      QCoreApplication::translate(
                          "DiskScanner", "范围入口未通过 fileExists 目录检查；该调用未提供底层错误码"),
                      true));
        observation.finish(CoverageStatus::inaccessible);
    } else {
        observation.recordIssue(rootIssue(
            observation.scope, ScanIssueKind::safetySkip,
            S_ISLNK(status.st_mode) ? RestrictionReason::symbolicLink : RestrictionReason::unsupportedType,
            QCoreApplication::translate("DiskScanner", "范围入口不是可扫描目录"), false));
        observation.finish(CoverageStatus::skipped);
    }
    return {makeResult(location, accumulator), 0};
}

// Drops a batch that comes too soon after the last one reported. With an interval of 100 ms,
// batches at 0, 60 and 120 ms give reports at 0 and 120. Nothing is lost, because every report
// carries running totals. The time is kept across locations, so a location's first batch can be
// dropped as well.
void DiskScanner::reportBatch(const CleanupScanProgress &locationStart, const ScanAccumulator &accumulator,
                              const CleanupScanProgressHandler &progress)
{
    const std::chrono::nanoseconds now = m_options.monotonicClock();
    if (m_lastProgressReportAt && now - *m_lastProgressReportAt < minimumProgressInterval)
        return;
    m_lastProgressReportAt = now;
    if (progress) {
        progress({locationStart.currentLocation, locationStart.completedLocations,
                  locationStart.totalLocations,
                  locationStart.inspectedFileCount + accumulator.inspectedFileCount,
                  locationStart.candidateBytes + accumulator.candidateBytes});
    }
}
