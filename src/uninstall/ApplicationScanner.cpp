/*
 * Runs a whole application scan as one job: it records the unselected roots, walks the chosen ones
 * into a single list of bundles, hands that list in batches to a thread pool and sorts what comes
 * back. Only the job itself touches the coverage and application lists; pool tasks pass their
 * results through a locked queue. Cancellation skips work but not bookkeeping, so the loops go on
 * to write a cancelled record for what remains.
 */
#include "ApplicationScanner.h"

#include "ApplicationDiscovery.h"
#include "ApplicationInspection.h"
#include "ApplicationSortOption.h"
#include "ScanObservation.h"
#include "SystemCodeSignatureReader.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

constexpr int applicationScanIssueLimit = 30;

ScanScope applicationDiscoveryScope(const QString &root, const ApplicationScanner::Options &options)
{
    ScanScope scope;
    scope.id = root;
    scope.scanner = ScannerKind::application;
    scope.phase = ScanPhase::discover;
    scope.rootPath = root;
    scope.policy.recursive = true;
    scope.policy.maximumDepth = options.maximumDiscoveryDepth;
    scope.policy.skipsHiddenFiles = true;
    scope.policy.acceptedTypes = {QStringLiteral("directory")};
    scope.policy.extensions = {QStringLiteral("app")};
    scope.policy.matching =
        QStringLiteral("app directory; app boundary stops discovery; depth starts at zero");
    scope.policy.directoryOpenTimeout = options.directoryOpenTimeout;
    scope.policy.measurementConcurrency = options.measurementConcurrency;
    return scope;
}

ApplicationScanner::Options applicationScannerOptions(ApplicationScanner::Options options)
{
    // The floor of 1 matters beyond speed: this number is also the batch step in run(), and a step
    // of 0 would never reach the end. Thus 0 becomes 1 and 20 becomes 8.
    options.measurementConcurrency = std::clamp(options.measurementConcurrency, 1, 8);
    if (!options.signatures)
        options.signatures = std::make_shared<SystemCodeSignatureReader>();
    return options;
}

// The inspections of one batch hand their results over here as they finish.
struct ApplicationBatchResults
{
    std::mutex lock;
    std::condition_variable finished;
    std::deque<ApplicationInspection> results;
};

} // namespace

ApplicationScanner::ApplicationScanner(const StandardLocations &locations, Options options)
    : ApplicationScanner({locations.systemApplicationsDirectory(), locations.userApplicationsDirectory()}, {},
                         std::move(options))
{
}

ApplicationScanner::ApplicationScanner(QStringList applicationRoots, QStringList notSelectedRoots,
                                       Options options)
    : m_applicationRoots(std::move(applicationRoots)),
      m_options(applicationScannerOptions(std::move(options))), m_executor(QStringLiteral("application-scan"))
{
    // A root given in both lists is scanned and not also reported as left out.
    for (const QString &root : notSelectedRoots) {
        if (!m_applicationRoots.contains(root))
            m_notSelectedRoots.append(root);
    }
    // As many threads as a full batch has bundles, so no bundle has to wait for another of its
    // batch to finish.
    m_measurementPool.setMaxThreadCount(m_options.measurementConcurrency);
    m_measurementPool.setObjectName(QStringLiteral("application-measurement"));
}

ApplicationScanner::~ApplicationScanner()
{
    // The executor goes first because its job still starts pool tasks; waiting on the pool before
    // that could return between two batches. Pool tasks use the signature reader held by
    // m_options, so they must end before the members go.
    m_executor.waitForIdle();
    m_measurementPool.waitForDone();
}

QFuture<ApplicationScanReport> ApplicationScanner::scan(CancellationToken cancellation,
                                                        ApplicationScanProgressHandler progress)
{
    // Token and handler are captured by value because the job may run after scan() has returned;
    // the wait in the destructor keeps this valid for it.
    return m_executor.run(
        [this, cancellation, progress = std::move(progress)] { return run(cancellation, progress); });
}

ApplicationScanReport ApplicationScanner::run(const CancellationToken &cancellation,
                                              const ApplicationScanProgressHandler &progress)
{
    const auto report = [&progress](const QString &path, qsizetype discovered, qsizetype measured) {
        if (progress)
            progress({path, int(discovered), int(measured)});
    };
    const Clock &clock = m_options.clock;
    const ScanContext context = ScanContext::begin(clock());
    QList<ScanCoverage> coverage;
    QList<DiscoveredApplication> discovered;
    QList<InstalledApplication> applications;

    for (const QString &root : m_notSelectedRoots) {
        ScanObservation observation(context, applicationDiscoveryScope(root, m_options),
                                    applicationScanIssueLimit, clock);
        // Finished without begin(), since nothing was looked at.
        observation.finish(CoverageStatus::notSelected);
        coverage.append(observation.coverage());
    }

    ApplicationDiscovery::Settings discovery{
        m_options.maximumDiscoveryDepth, std::chrono::duration<double>(m_options.directoryOpenTimeout),
        m_options.directoryOpenCall, cancellation,
        [&report](const DiscoveredApplication &bundle, qsizetype count) { report(bundle.path, count, 0); }};
    for (const QString &root : m_applicationRoots) {
        ScanObservation observation(context, applicationDiscoveryScope(root, m_options),
                                    applicationScanIssueLimit, clock);
        // Moves on instead of breaking out, so each remaining root gets its own cancelled record.
        if (cancellation.isCancelled()) {
            observation.finish(CoverageStatus::cancelled);
            coverage.append(observation.coverage());
            continue;
        }
        observation.begin();
        report(root, discovered.size(), 0);
        const DirectoryOpenResult opened = TimedDirectoryOpen::open(
            AT_FDCWD, QFile::encodeName(root), discovery.directoryOpenTimeout, m_options.directoryOpenCall);
        if (opened.descriptor < 0) {
            observation.recordPOSIX(root, opened.errorCode, true, std::nullopt, true);
        } else {
            // walk() takes the descriptor over, so it is not closed here, even after a cancelled
            // walk.
            const bool walked =
                ApplicationDiscovery::walk(opened.descriptor, root, discovered, observation, discovery);
            observation.finish(walked ? std::nullopt : std::optional(CoverageStatus::cancelled));
        }
        coverage.append(observation.coverage());
    }

    const ApplicationInspection::Settings inspection{
        {discovery.directoryOpenTimeout, m_options.directoryOpenCall, cancellation},
        m_options.signatures.get()};
    const qsizetype batchSize = m_options.measurementConcurrency;
    // Ten bundles at a concurrency of 4 give batches of 4, 4 and 2, as mid() stops at the list's
    // end.
    for (qsizetype start = 0; start < discovered.size(); start += batchSize) {
        const QList<DiscoveredApplication> batch = discovered.mid(start, batchSize);
        if (cancellation.isCancelled()) {
            // Skipped bundles get a measurement record but no inspection record and no
            // application.
            for (const DiscoveredApplication &bundle : batch) {
                ScanObservation skipped(
                    context,
                    ApplicationInspection::measurementScope(bundle.path, m_options.directoryOpenTimeout),
                    applicationScanIssueLimit, clock);
                skipped.finish(CoverageStatus::cancelled);
                coverage.append(skipped.coverage());
            }
            continue;
        }
        // Shared ownership keeps the queue alive for a task that is still releasing the lock after
        // its result has been taken here.
        auto results = std::make_shared<ApplicationBatchResults>();
        for (const DiscoveredApplication &bundle : batch) {
            m_measurementPool.start([results, bundle, context, inspection] {
                ApplicationInspection inspected = ApplicationInspection::inspect(bundle, context, inspection);
                std::lock_guard lock(results->lock);
                results->results.push_back(std::move(inspected));
                results->finished.notify_one();
            });
        }
        // Takes one result per started task, so the loop ends once the batch has delivered. The
        // predicate covers results queued before the wait began as well as spurious wakeups.
        for (qsizetype taken = 0; taken < batch.size(); ++taken) {
            std::unique_lock lock(results->lock);
            results->finished.wait(lock, [&results] { return !results->results.empty(); });
            ApplicationInspection inspected = std::move(results->results.front());
            results->results.pop_front();
            // Released before the progress handler runs, otherwise a slow handler would keep the
            // other tasks from delivering.
            lock.unlock();
            coverage.append(inspected.coverage);
            applications.append(std::move(inspected.application));
            report(applications.back().path, discovered.size(), applications.size());
        }
    }

    applications = ApplicationSorting::sorted(std::move(applications), ApplicationSortOption::name);
    // Both counts are the applications produced, so a cancel after 4 of 10 bundles ends the
    // progress at 4 and 4.
    report(QCoreApplication::translate("ApplicationScanner", "应用扫描完成"), applications.size(),
           applications.size());
    return {applications, boundedIssueSamples(coverage, applicationScanIssueLimit), context.startedAt,
            clock()};
}
