/*
 * Holds the uninstaller's state on the UI thread and feeds it from coroutines that wait for scans
 * done elsewhere. An application scan fills the list and selects the first visible application; a
 * selection starts a residue scan and an association scan, and their results together feed the
 * footprint computation. Each stage has its own cancellation token, and a coroutine checks after
 * its wait that the model still exists and that its result is still wanted. Ignore rules are
 * applied when values are read, so the stored reports stay unfiltered.
 */
#include "UninstallerViewModel.h"

#include "AppAssociationScanner.h"
#include "AppFootprintEngine.h"
#include "AppResidueScanner.h"
#include "ApplicationInspection.h"
#include "FutureOutcome.h"
#include "IgnoreListStore.h"
#include "PoolJob.h"
#include "UiThreadPublish.h"
#include "UninstallExecutor.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>

#include <exception>

namespace {

// The application scan's records that describe `application` itself: the discovery record of the
// folder it was found in and its own measurement and inspection records. Another application's
// records say nothing about this one's footprint.
QList<ScanCoverage> coverageOf(const InstalledApplication &application, const QList<ScanCoverage> &records)
{
    // A record counts only if it comes from the same scan context as the application and its scope
    // is one of the three accepted ids. The context test comes first because the measurement and
    // inspection ids are derived from the path, so another scan of the same path can produce equal
    // ones.
    const CandidateEvidenceOrigin &origin = application.evidenceOrigin;
    const QString measurement = ApplicationInspection::measurementScopeID(application.path);
    const QString inspection = ApplicationInspection::inspectionScopeID(application.path);
    QList<ScanCoverage> own;
    for (const ScanCoverage &record : records) {
        if (record.context != origin.context)
            continue;
        const QString &scope = record.scope.id;
        if (scope == origin.scopeID || scope == measurement || scope == inspection)
            own.append(record);
    }
    return own;
}

// The footprint on the shared worker pool: the bundle's identity as it is now, then the sums.
QFuture<AppFootprintReport> computeFootprint(AppFootprintIdentityProbing probing,
                                             AppFootprintEngineInput input, Clock clock)
{
    // The job owns its probe, input and clock by move, so it does not touch the model and may
    // finish after the model is gone.
    return runOnPool(*QThreadPool::globalInstance(),
                     [probing = std::move(probing), input = std::move(input), clock = std::move(clock)] {
                         // Probed inside the job, so that reading the bundle's present identity
                         // does not hold up the UI thread.
                         const AppFootprintIdentityProbe probe = probing.makeProbe(input.application);
                         return AppFootprintEngine::build(input, probe, clock);
                     });
}

ApplicationScanConfiguration defaultConfiguration()
{
    return ApplicationScanConfiguration{};
}

} // namespace

UninstallerViewModel::UninstallerViewModel(std::shared_ptr<UninstallHistoryStoring> historyStore,
                                           IgnoreListStore &ignoreList, UninstallerServices services,
                                           QObject *parent)
    : QObject(parent), m_historyStore(std::move(historyStore)), m_ignoreList(ignoreList),
      m_services(std::move(services))
{
    // Read from the member, since the `services` parameter has already been moved from. The
    // services left empty are filled in below from these locations, while those handed in are
    // kept.
    const StandardLocations &locations = m_services.locations;
    if (!m_services.applicationScanner)
        m_services.applicationScanner = std::make_shared<ApplicationScanner>(locations);
    if (!m_services.residueScanner)
        m_services.residueScanner = std::make_shared<AppResidueScanner>(locations);
    if (!m_services.associationScanner)
        m_services.associationScanner = std::make_shared<AppAssociationScanner>(locations);
    if (!m_services.executor)
        m_services.executor = std::make_shared<UninstallExecutor>(locations);
    if (!m_services.footprintProbe)
        m_services.footprintProbe = AppFootprintIdentityProbing::live();
    if (!m_services.makeApplicationScanner) {
        m_services.makeApplicationScanner = [](QStringList roots, QStringList notSelected,
                                               ApplicationScannerOptions options) {
            return std::make_shared<ApplicationScanner>(std::move(roots), std::move(notSelected),
                                                        std::move(options));
        };
    }
    // A rule change only announces that derived values differ; the filtered lists are worked out
    // anew when read. Ticks on residues that became ignored are removed by
    // `reconcileIgnoredSelection`.
    connect(&m_ignoreList, &IgnoreListStore::rulesChanged, this, &UninstallerViewModel::derivedValuesChanged);
    connect(&m_ignoreList, &IgnoreListStore::isOperationalChanged, this,
            &UninstallerViewModel::derivedValuesChanged);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, so the history arrives later through its signal.
    loadHistory();
}

UninstallerViewModel::~UninstallerViewModel()
{
    // Asks the work still under way to stop. Coroutines that resume afterwards find their QPointer
    // null and leave without touching the model.
    m_scanCancellation.cancel();
    m_residueCancellation.cancel();
    m_associationCancellation.cancel();
    m_footprintCancellation.cancel();
    m_executionCancellation.cancel();
    m_recheckCancellation.cancel();
}

QCoro::Task<> UninstallerViewModel::loadHistory()
{
    QPointer<UninstallerViewModel> self(this);
    // A local copy keeps the store alive during the load, even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<UninstallHistoryStoring> store = m_historyStore;
    QList<UninstallHistoryEntry> loaded = co_await store->load();
    if (!self)
        co_return;
    m_history = std::move(loaded);
    Q_EMIT uninstallHistoryChanged();
}

// --- derived values

QList<InstalledApplication> UninstallerViewModel::applications() const
{
    // Keeps the report's order and drops ignored applications. It is filtered anew on each call,
    // so a changed rule shows without a new scan.
    QList<InstalledApplication> visible;
    if (!m_scanReport)
        return visible;
    for (const InstalledApplication &application : m_scanReport->applications) {
        if (!m_ignoreList.isIgnored(application))
            visible.append(application);
    }
    return visible;
}

int UninstallerViewModel::rawApplicationCount() const
{
    // Counts ignored applications too: with 10 scanned and 3 ignored this gives 10, while
    // `applications()` returns 7.
    return m_scanReport ? int(m_scanReport->applications.size()) : 0;
}

int UninstallerViewModel::ignoredApplicationCount() const
{
    if (!m_scanReport)
        return 0;
    return int(
        std::ranges::count_if(m_scanReport->applications, [this](const InstalledApplication &application) {
            return m_ignoreList.isIgnored(application);
        }));
}

std::optional<InstalledApplication> UninstallerViewModel::selectedApplication() const
{
    // Searches the visible applications only, so a selected application that becomes ignored
    // yields nothing here even while its id is still stored.
    if (!m_selectedApplicationID)
        return std::nullopt;
    for (const InstalledApplication &application : applications()) {
        if (application.id == *m_selectedApplicationID)
            return application;
    }
    return std::nullopt;
}

QList<AppResidueCandidate> UninstallerViewModel::residues() const
{
    // Empty both before a residue scan has finished and when it found nothing; `m_residuePhase`
    // tells the two apart.
    QList<AppResidueCandidate> visible;
    if (!m_residueReport)
        return visible;
    for (const AppResidueCandidate &candidate : m_residueReport->candidates) {
        if (!m_ignoreList.isIgnored(candidate))
            visible.append(candidate);
    }
    return visible;
}

int UninstallerViewModel::ignoredResidueCount() const
{
    if (!m_residueReport)
        return 0;
    return int(
        std::ranges::count_if(m_residueReport->candidates, [this](const AppResidueCandidate &candidate) {
            return m_ignoreList.isIgnored(candidate);
        }));
}

// --- scan

std::shared_ptr<ApplicationScanning>
UninstallerViewModel::scannerFor(const std::optional<ApplicationScanConfiguration> &given)
{
    // Only a configuration handed in with the request builds a scanner of its own; a scan without
    // one uses the scanner the model was made with, whatever the fallback says about its switches.
    if (!given)
        return m_services.applicationScanner;
    // The depth and the timeout are fixed here; from the configuration come the concurrency and
    // the two root lists, the chosen folders and those not selected.
    ApplicationScannerOptions options;
    options.maximumDiscoveryDepth = 3;
    options.directoryOpenTimeout = 1.0;
    options.measurementConcurrency = given->measurementConcurrency;
    return m_services.makeApplicationScanner(given->applicationRoots(m_services.locations),
                                             given->notSelectedApplicationRoots(m_services.locations),
                                             std::move(options));
}

void UninstallerViewModel::startScan(std::optional<ApplicationScanConfiguration> configuration)
{
    // A new scan would clear the selection and the outcome that a running uninstall still works
    // with.
    if (m_executionPhase == ExecutionPhase::running)
        return;
    // Stops the work that depends on the old application list. The execution token is left alone,
    // as no uninstall is running at this point.
    m_scanCancellation.cancel();
    m_residueCancellation.cancel();
    m_associationCancellation.cancel();
    m_footprintCancellation.cancel();
    m_recheckCancellation.cancel();

    // The request's configuration wins, then the fallback, then the defaults. With analysis off in
    // the request and on in the fallback, it is off. Only the analysis switch is taken from this
    // value; the scanner is chosen from the request alone.
    const ApplicationScanConfiguration effective =
        configuration.value_or(m_services.fallbackScanConfiguration.value_or(defaultConfiguration()));
    m_analyzesAssociatedComponents = effective.analyzeAssociatedComponents;

    // Must follow the assignment of the analysis switch, which decides the association phase set
    // in there.
    clearSelectionState();
    m_scanReport.reset();
    Q_EMIT scanReportChanged();
    clearOutcome();
    setExecutionPhase(ExecutionPhase::idle);
    setExecutionProgress(UninstallProgress::idle());
    clearRecheck();
    m_scanProgress = ApplicationScanProgress::idle();
    Q_EMIT scanProgressChanged();
    setScanPhase(ScanPhase::scanning);

    // A fresh token, since the previous one has just been cancelled. The generation is raised in
    // the same step, which makes an earlier `runScan` out of date before the new one begins.
    m_scanCancellation = CancellationToken();
    runScan(scannerFor(configuration), ++m_scanGeneration, m_scanCancellation);
}

void UninstallerViewModel::startScanWithSettings(const QVariantMap &configuration)
{
    // A key missing from the map keeps the default of its field: a map holding only
    // "measurementConcurrency" changes that number and nothing else. The result is always an
    // explicit configuration, so this path has a scanner made for the request.
    ApplicationScanConfiguration given;
    given.includeSystemApplications =
        configuration.value(QStringLiteral("includeSystemApplications"), given.includeSystemApplications)
            .toBool();
    given.includeUserApplications =
        configuration.value(QStringLiteral("includeUserApplications"), given.includeUserApplications)
            .toBool();
    given.analyzeAssociatedComponents =
        configuration.value(QStringLiteral("analyzeAssociatedComponents"), given.analyzeAssociatedComponents)
            .toBool();
    given.measurementConcurrency =
        configuration.value(QStringLiteral("measurementConcurrency"), given.measurementConcurrency).toInt();
    startScan(given);
}

void UninstallerViewModel::cancelScan()
{
    // Only signals the token. The phase turns to cancelled when `runScan` resumes, and the list
    // stays empty because `startScan` cleared it.
    m_scanCancellation.cancel();
}

QCoro::Task<> UninstallerViewModel::runScan(std::shared_ptr<ApplicationScanning> scanner, quint64 generation,
                                            CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    // A superseded scan publishes nothing at all: its cancellation must not overwrite the newer
    // scan's "scanning" with "cancelled".
    const auto isCurrent = [generation](const UninstallerViewModel &model) {
        return model.m_scanGeneration == generation;
    };
    // Called by the scanner, possibly on another thread, so it only reads the token here and hands
    // the record over to the UI thread. The checks are repeated there, because the scan may have
    // been cancelled or superseded while the record was waiting.
    auto progress = [self, cancellation, isCurrent](const ApplicationScanProgress &record) {
        if (cancellation.isCancelled())
            return;
        publishOnUiThread(self, [cancellation, isCurrent, record](UninstallerViewModel &model) {
            if (cancellation.isCancelled() || !isCurrent(model))
                return;
            model.m_scanProgress = record;
            Q_EMIT model.scanProgressChanged();
        });
    };

    QFuture<ApplicationScanReport> scanned = scanner->scan(cancellation, std::move(progress));
    // A scan that ends abnormally comes back as the given text instead of an exception, which lets
    // the failure be shown like any other state.
    std::expected<ApplicationScanReport, QString> report = co_await awaitOutcome(
        std::move(scanned), QCoreApplication::translate("UninstallerViewModel", "应用扫描意外中止。"));
    // The pointer is tested before the generation, which is read from the model itself.
    if (!self || !isCurrent(*self))
        co_return;
    // Cancellation is tested before the outcome, so a scan that was cancelled shows as cancelled
    // even if it also failed or still delivered a report.
    if (cancellation.isCancelled()) {
        setScanPhase(ScanPhase::cancelled);
        co_return;
    }
    if (!report) {
        setScanPhase(ScanPhase::failed, report.error());
        co_return;
    }
    m_scanReport = std::move(*report);
    Q_EMIT scanReportChanged();
    setScanPhase(ScanPhase::completed);
    // The first application that is not ignored is selected, which starts its residue and
    // association scans. With no visible application nothing is selected.
    const QList<InstalledApplication> visible = applications();
    if (!visible.isEmpty())
        selectApplication(visible.first().id);
}

// --- selection

void UninstallerViewModel::clearSelectionState()
{
    // All fields are reset before the first signal, so a listener never sees the new selection
    // next to the old reports. Cancelling the scans behind those reports is left to the caller.
    m_selectedApplicationID.reset();
    m_selectedResidueIDs.clear();
    m_residueReport.reset();
    m_residuePhase = ResiduePhase::idle;
    m_associationReport.reset();
    m_associationPhase =
        m_analyzesAssociatedComponents ? AssociationPhase::scanning : AssociationPhase::disabled;
    m_footprintReport.reset();
    Q_EMIT selectionChanged();
    Q_EMIT residueReportChanged();
    Q_EMIT associationReportChanged();
    Q_EMIT footprintReportChanged();
    Q_EMIT derivedValuesChanged();
}

bool UninstallerViewModel::isStillSelected(const QString &applicationID) const
{
    // False when nothing is selected.
    return m_selectedApplicationID && *m_selectedApplicationID == applicationID;
}

void UninstallerViewModel::selectApplication(const QString &applicationID)
{
    if (m_executionPhase == ExecutionPhase::running)
        return;
    // Choosing the same application again while its residue scan runs or is done keeps the
    // results. In the idle phase the call goes through and starts afresh.
    if (isStillSelected(applicationID) && m_residuePhase != ResiduePhase::idle)
        return;
    m_residueCancellation.cancel();
    m_associationCancellation.cancel();
    m_footprintCancellation.cancel();

    // Clears the stored id as well, so the new id has to be set after it.
    clearSelectionState();
    m_selectedApplicationID = applicationID;
    m_residuePhase = ResiduePhase::scanning;
    Q_EMIT selectionChanged();

    const QList<InstalledApplication> visible = applications();
    const auto found =
        std::ranges::find_if(visible, [&applicationID](const InstalledApplication &application) {
            return application.id == applicationID;
        });
    // The id is unknown or its application is ignored: it stays stored, but no scan starts and the
    // residue phase returns to idle.
    if (found == visible.end()) {
        m_residuePhase = ResiduePhase::idle;
        Q_EMIT derivedValuesChanged();
        return;
    }
    Q_EMIT derivedValuesChanged();
    m_residueCancellation = CancellationToken();
    m_associationCancellation = CancellationToken();
    // Neither scan waits for the other. Whichever finishes calls `scheduleFootprintComputation`,
    // which holds back until both inputs are ready.
    runResidueScan(*found, m_residueCancellation);
    runAssociationScan(*found, m_analyzesAssociatedComponents, m_associationCancellation);
}

QCoro::Task<> UninstallerViewModel::runResidueScan(InstalledApplication application,
                                                   CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    const std::shared_ptr<AppResidueScanning> scanner = m_services.residueScanner;
    ResidueScanReport report = co_await scanner->scan(application, cancellation);
    // The token covers a scan replaced by a newer selection or a rescan, and the id comparison
    // makes sure that the report still belongs to the application on show. `isStillSelected` reads
    // the model, so it comes after the pointer test.
    if (cancellation.isCancelled() || !self || !isStillSelected(application.id))
        co_return;
    m_residueReport = std::move(report);
    m_residuePhase = ResiduePhase::completed;
    Q_EMIT residueReportChanged();
    Q_EMIT derivedValuesChanged();
    scheduleFootprintComputation(application.id);
}

QCoro::Task<> UninstallerViewModel::runAssociationScan(InstalledApplication application, bool enabled,
                                                       CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    const std::shared_ptr<AppAssociationScanning> scanner = m_services.associationScanner;
    AppAssociationReport report = co_await scanner->scan(application, enabled, cancellation);
    if (cancellation.isCancelled() || !self || !isStillSelected(application.id))
        co_return;
    m_associationReport = std::move(report);
    // With analysis off the scanner is still asked and its report is kept, but the phase remains
    // disabled.
    m_associationPhase = enabled ? AssociationPhase::completed : AssociationPhase::disabled;
    Q_EMIT associationReportChanged();
    Q_EMIT derivedValuesChanged();
    scheduleFootprintComputation(application.id);
}

void UninstallerViewModel::setResidueSelected(bool selected, const AppResidueCandidate &candidate)
{
    // Ticks are frozen while an uninstall runs, and also while the ignore list is not operational,
    // since it could not then be told which residues are ignored.
    if (m_executionPhase == ExecutionPhase::running || !m_ignoreList.isOperational())
        return;
    if (selected) {
        if (m_ignoreList.isIgnored(candidate))
            return;
        // Ticking twice leaves one entry in the set but still sends the signals, whereas unticking
        // an id that was not ticked returns without them.
        m_selectedResidueIDs.insert(candidate.id);
    } else if (!m_selectedResidueIDs.remove(candidate.id)) {
        return;
    }
    Q_EMIT selectionChanged();
    Q_EMIT derivedValuesChanged();
}

void UninstallerViewModel::setResidueSelectedByID(const QString &residueID, bool selected)
{
    // Only visible residues are searched, so ticking an ignored or unknown id has no effect.
    for (const AppResidueCandidate &candidate : residues()) {
        if (candidate.id == residueID) {
            setResidueSelected(selected, candidate);
            return;
        }
    }
    // An id that is no longer visible can only be unticked.
    if (!selected && m_executionPhase != ExecutionPhase::running && m_ignoreList.isOperational() &&
        m_selectedResidueIDs.remove(residueID)) {
        Q_EMIT selectionChanged();
        Q_EMIT derivedValuesChanged();
    }
}

void UninstallerViewModel::clearResidueSelection()
{
    if (m_executionPhase == ExecutionPhase::running || !m_ignoreList.isOperational())
        return;
    m_selectedResidueIDs.clear();
    Q_EMIT selectionChanged();
    Q_EMIT derivedValuesChanged();
}

void UninstallerViewModel::reconcileIgnoredSelection()
{
    // Keeps the ticks that are still visible: with a and b ticked and b now ignored, only a
    // remains. Without a residue report nothing is visible and the set becomes empty.
    QSet<QString> kept;
    for (const AppResidueCandidate &candidate : residues()) {
        if (m_selectedResidueIDs.contains(candidate.id))
            kept.insert(candidate.id);
    }
    m_selectedResidueIDs = std::move(kept);
    Q_EMIT selectionChanged();
    Q_EMIT derivedValuesChanged();
    if (!m_selectedApplicationID)
        return;

    const QString applicationID = *m_selectedApplicationID;
    // Searched in the unfiltered list, because an application that has just become ignored is
    // missing from `applications()`.
    const QList<InstalledApplication> all =
        m_scanReport ? m_scanReport->applications : QList<InstalledApplication>{};
    const auto found = std::ranges::find_if(all, [&applicationID](const InstalledApplication &application) {
        return application.id == applicationID;
    });
    if (found != all.end() && m_ignoreList.isIgnored(*found)) {
        m_residueCancellation.cancel();
        m_associationCancellation.cancel();
        m_footprintCancellation.cancel();
        clearSelectionState();
        return;
    }
    // The application stays, but the changed rules can alter its selectable residues and the
    // ignored count, both of which go into the footprint.
    scheduleFootprintComputation(applicationID);
}

// --- footprint

void UninstallerViewModel::scheduleFootprintComputation(const QString &applicationID)
{
    const QList<InstalledApplication> visible = applications();
    const auto found =
        std::ranges::find_if(visible, [&applicationID](const InstalledApplication &application) {
            return application.id == applicationID;
        });
    if (found == visible.end())
        return;
    // Waits for the residue report and for an association scan that is still running. With
    // analysis on, the scan finishing first stops here and the second one goes on. With analysis
    // off, the residue result is enough, and the later association report triggers a second
    // computation that replaces the first.
    if (m_residuePhase != ResiduePhase::completed || !m_residueReport ||
        m_associationPhase == AssociationPhase::scanning)
        return;

    // Gathers copies of all inputs on the UI thread, so the pool job works on one consistent state
    // while the model moves on.
    AppFootprintEngineInput input;
    input.application = *found;
    input.applicationScanFailed = m_scanPhase == ScanPhase::failed;
    input.residueReport = m_residueReport;
    input.associationReport = m_associationReport;
    input.associationAnalysisEnabled = m_analyzesAssociatedComponents;
    input.selectableResidues = residues();
    input.ignoredResidueCount = ignoredResidueCount();
    input.applicationCoverage =
        m_scanReport ? coverageOf(*found, m_scanReport->coverage) : QList<ScanCoverage>{};

    // Only the newest computation may publish. The token is not passed to the pool job, so an
    // older job runs to its end and its result is dropped in `runFootprint`.
    m_footprintCancellation.cancel();
    m_footprintCancellation = CancellationToken();
    runFootprint(std::move(input), m_footprintCancellation);
}

QCoro::Task<> UninstallerViewModel::runFootprint(AppFootprintEngineInput input,
                                                 CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    // Copied before `input` is moved into the job, as it is needed after the wait.
    const QString applicationID = input.application.id;
    // Started outside the co_await expression: g++ 12 mishandles temporaries with captures there.
    QFuture<AppFootprintReport> computed =
        computeFootprint(*m_services.footprintProbe, std::move(input), m_services.clock);
    AppFootprintReport report = co_await computed;
    if (cancellation.isCancelled() || !self || !isStillSelected(applicationID))
        co_return;
    m_footprintReport = std::move(report);
    Q_EMIT footprintReportChanged();
}

// --- published state

void UninstallerViewModel::setScanPhase(ScanPhase phase, const QString &failureText)
{
    // The text is replaced along with the phase, before either signal, so a message from an
    // earlier failure does not outlast the next phase change.
    m_scanPhase = phase;
    m_scanFailureText = failureText;
    Q_EMIT scanPhaseChanged();
    Q_EMIT derivedValuesChanged();
}

void UninstallerViewModel::setExecutionPhase(ExecutionPhase phase)
{
    // While this is `running`, new scans, selections and residue ticks are refused, hence the
    // signal for derived values as well.
    m_executionPhase = phase;
    Q_EMIT executionPhaseChanged();
    Q_EMIT derivedValuesChanged();
}

void UninstallerViewModel::setExecutionProgress(const UninstallProgress &progress)
{
    m_executionProgress = progress;
    Q_EMIT executionProgressChanged();
}

void UninstallerViewModel::clearOutcome()
{
    // Drops the report, the receipt and both messages together, so that no part of one run's
    // outcome stays beside another's.
    m_lastReport.reset();
    m_lastReceipt.reset();
    m_receiptError.reset();
    m_historyWarning.reset();
    Q_EMIT outcomeChanged();
}

void UninstallerViewModel::clearRecheck()
{
    // Resets the shown state only; the caller cancels a recheck in progress through its token, as
    // `startScan` does.
    m_recheck.reset();
    m_recheckRunning = false;
    Q_EMIT recheckChanged();
    Q_EMIT derivedValuesChanged();
}
