/*
 * Drives the cleanup screen: a scan fills the report, the user selects candidates from it, and the
 * selection is frozen into a plan that is either exported or moved to the Trash. Scan and cleanup
 * run as coroutines that hold a copy of their cancellation token and check that the model still
 * exists before they touch it. Report, selection set and ignore list together decide what counts
 * as selected, and selectedCandidatesSnapshot is where they meet. A cleanup blocks new scans and
 * selection changes until its outcome is published.
 */
#include "CleanupViewModel.h"

#include "DisplayNumber.h"
#include "ExecutionReceiptBuilder.h"
#include "ExecutionResultSet.h"
#include "FutureOutcome.h"
#include "HistorySinkRecording.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "OperationPlanBuilder.h"
#include "SaturatingSum.h"
#include "TrashCleanupExecutor.h"
#include "UiThreadPublish.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QUuid>

#include <exception>

// A null executor or ignore list gets a default, but the history store must be set: loadHistory
// calls it before the constructor ends.
CleanupViewModel::CleanupViewModel(std::shared_ptr<DiskScanning> scanner,
                                   std::shared_ptr<CleanupHistoryStoring> historyStore,
                                   std::shared_ptr<CleanupExecuting> executor, IgnoreListStore *ignoreList,
                                   Clock clock, QObject *parent)
    : QObject(parent),
      m_scanner(std::move(scanner)),
      m_historyStore(std::move(historyStore)),
      m_executor(executor ? std::move(executor) : std::make_shared<TrashCleanupExecutor>()),
      m_ignoreList(ignoreList),
      m_clock(std::move(clock))
{
    // The fallback list is a child of this model and is deleted with it.
    if (!m_ignoreList)
        m_ignoreList = new IgnoreListStore(std::make_shared<InMemoryIgnoreRuleRepository>(), {}, false, this);
    // Export depends on the ignore list being operational, so its changes are passed on as changes
    // of export availability.
    connect(m_ignoreList, &IgnoreListStore::isOperationalChanged, this,
            &CleanupViewModel::exportAvailabilityChanged);
    loadHistory();
}

// Asks both runs to stop but does not wait for them; their coroutines may resume later and find
// their QPointer null.
CleanupViewModel::~CleanupViewModel()
{
    m_scanCancellation.cancel();
    m_cleanupCancellation.cancel();
}

QCoro::Task<> CleanupViewModel::loadHistory()
{
    QPointer<CleanupViewModel> self(this);
    // The local pointer keeps the store alive across the await even if the model is destroyed
    // meanwhile.
    const std::shared_ptr<CleanupHistoryStoring> store = m_historyStore;
    QList<CleanupHistoryEntry> loaded = co_await store->load();
    if (!self)
        co_return;
    m_history = std::move(loaded);
    Q_EMIT cleanupHistoryChanged();
}

// --- queries

QList<CleanupScanResult> CleanupViewModel::results() const
{
    return m_report ? m_report->results : QList<CleanupScanResult>{};
}

// Counts over the whole report, whether or not the ignored candidates were ever selected.
int CleanupViewModel::ignoredCandidateCount() const
{
    if (!m_report)
        return 0;
    int count = 0;
    for (const CleanupScanResult &result : m_report->results)
        count += ignoredCount(result);
    return count;
}

QList<CleanupFileCandidate> CleanupViewModel::visibleCandidates(const CleanupScanResult &result) const
{
    QList<CleanupFileCandidate> visible;
    for (const CleanupFileCandidate &candidate : result.candidates) {
        if (!m_ignoreList->isIgnored(candidate))
            visible.append(candidate);
    }
    return visible;
}

// Tests the ignore list as well as the set, because an id can stay in the set after its candidate
// becomes ignored.
int CleanupViewModel::selectedCount(const CleanupScanResult &result) const
{
    return int(std::ranges::count_if(result.candidates, [this](const CleanupFileCandidate &candidate) {
        return m_selectedIDs.contains(candidate) && !m_ignoreList->isIgnored(candidate);
    }));
}

int CleanupViewModel::ignoredCount(const CleanupScanResult &result) const
{
    return int(std::ranges::count_if(result.candidates, [this](const CleanupFileCandidate &candidate) {
        return m_ignoreList->isIgnored(candidate);
    }));
}

QString CleanupViewModel::selectedPathSummary() const
{
    const QList<CleanupFileCandidate> snapshot = selectedCandidatesSnapshot();
    QStringList shown;
    // Shows at most three paths: with five selected, three are listed and the suffix counts the
    // other 2.
    for (qsizetype index = 0; index < snapshot.size() && index < 3; ++index)
        shown.append(snapshot[index].path());
    const QString joined = shown.join(u'；');
    if (snapshot.size() <= 3)
        return joined;
    return QCoreApplication::translate("CleanupViewModel", "%1；另有 %2 个文件")
        .arg(joined, DisplayNumber::groupedInteger(snapshot.size() - 3));
}

// After a cleanup has completed this stays false until startScan sets the cleanup phase back to
// idle. It reads the cached file count, so updateSelectionSummary must follow every selection
// change.
bool CleanupViewModel::canExportOperationPlan() const
{
    return m_phase == Phase::completed && m_cleanupPhase == CleanupPhase::idle && m_ignoreList->isOperational()
        && m_selectedFileCount > 0;
}

// --- selection

QList<CleanupFileCandidate> CleanupViewModel::selectedCandidatesSnapshot() const
{
    // Walks the report rather than the id set, so the result keeps report order and an id without
    // a candidate in the report contributes nothing. Without a report it is empty.
    QList<CleanupFileCandidate> snapshot;
    if (!m_report)
        return snapshot;
    for (const CleanupFileCandidate &candidate : m_report->allCandidates()) {
        if (m_selectedIDs.contains(candidate) && !m_ignoreList->isIgnored(candidate))
            snapshot.append(candidate);
    }
    return snapshot;
}

// Recomputes the cached totals from the snapshot, so ignored candidates do not count even while
// their ids remain in the set.
void CleanupViewModel::updateSelectionSummary()
{
    const QList<CleanupFileCandidate> snapshot = selectedCandidatesSnapshot();
    qint64 bytes = 0;
    qint64 review = 0;
    for (const CleanupFileCandidate &candidate : snapshot) {
        // The sum stops at the 64-bit limit instead of overflowing, which would be undefined for
        // signed integers.
        bytes = SaturatingSum::add(bytes, candidate.allocatedBytes());
        // Every risk level other than safe counts as needing review.
        if (candidate.risk() != CleanupRisk::safe)
            ++review;
    }
    m_selectedFileCount = snapshot.size();
    m_selectedBytes = bytes;
    m_selectedReviewFileCount = review;
    Q_EMIT selectionChanged();
    Q_EMIT exportAvailabilityChanged();
}

// Clears the set and its cached totals together; no snapshot is needed, so it also works without a
// report.
void CleanupViewModel::resetSelection()
{
    m_selectedIDs.clear();
    m_selectedBytes = 0;
    m_selectedFileCount = 0;
    m_selectedReviewFileCount = 0;
    Q_EMIT selectionChanged();
    Q_EMIT exportAvailabilityChanged();
}

// Applies to the location's visible candidates only. Clearing a location therefore leaves the id
// of an ignored candidate in the set, where the snapshot filters it out.
void CleanupViewModel::setSelected(bool selected, const CleanupScanResult &result)
{
    // While a cleanup runs the selection stays as it was at the start; publishOutcome clears it at
    // the end.
    if (m_cleanupPhase == CleanupPhase::running || !m_ignoreList->isOperational())
        return;
    for (const CleanupFileCandidate &candidate : visibleCandidates(result)) {
        if (selected)
            m_selectedIDs.insert(candidate);
        else
            m_selectedIDs.remove(candidate);
    }
    updateSelectionSummary();
}

void CleanupViewModel::setSelected(bool selected, const CleanupFileCandidate &candidate)
{
    if (m_cleanupPhase == CleanupPhase::running || !m_ignoreList->isOperational())
        return;
    if (selected) {
        // Only selecting is refused for an ignored candidate; deselecting one still removes its
        // id.
        if (m_ignoreList->isIgnored(candidate))
            return;
        m_selectedIDs.insert(candidate);
    } else {
        m_selectedIDs.remove(candidate);
    }
    updateSelectionSummary();
}

// An unknown id changes nothing. Each result with a matching id is handled, and each one updates
// the summary.
void CleanupViewModel::setResultSelected(const QString &resultID, bool selected)
{
    for (const CleanupScanResult &result : results()) {
        if (result.id == resultID)
            setSelected(selected, result);
    }
}

void CleanupViewModel::setCandidateSelected(const QString &candidateID, bool selected)
{
    if (!m_report)
        return;
    for (const CleanupFileCandidate &candidate : m_report->allCandidates()) {
        // Stops at the first candidate with this id; the guards for a running cleanup and the
        // ignore list are in setSelected.
        if (candidate.id() == candidateID) {
            setSelected(selected, candidate);
            return;
        }
    }
}

void CleanupViewModel::reconcileIgnoredSelection()
{
    if (!m_report) {
        resetSelection();
        return;
    }
    // Removes the ids for good instead of relying on the snapshot's filter: otherwise a candidate
    // would become selected again as soon as its ignore rule was lifted.
    for (const CleanupFileCandidate &candidate : m_report->allCandidates()) {
        if (m_ignoreList->isIgnored(candidate))
            m_selectedIDs.remove(candidate);
    }
    updateSelectionSummary();
}

// --- scan

void CleanupViewModel::startScan()
{
    // A cleanup in progress keeps its report and outcome fields; a new scan would clear them under
    // it.
    if (m_cleanupPhase == CleanupPhase::running)
        return;
    // The old token is cancelled before it is replaced, since no later call could reach the
    // earlier scan. The new scan needs its own token, as the old one stays cancelled.
    m_scanCancellation.cancel();
    m_scanCancellation = CancellationToken();
    // Marks every earlier scan as superseded: runScan compares its own number with this counter
    // before it publishes.
    const quint64 generation = ++m_scanGeneration;

    resetSelection();
    m_report.reset();
    Q_EMIT reportChanged();
    m_lastReport.reset();
    m_lastReceipt.reset();
    m_receiptError.reset();
    Q_EMIT outcomeChanged();
    setCleanupPhase(CleanupPhase::idle);
    m_cleanupProgress = CleanupExecutionProgress::idle();
    Q_EMIT cleanupProgressChanged();
    m_historyWarning.reset();
    Q_EMIT historySaveWarningChanged();
    m_progress = CleanupScanProgress::idle();
    Q_EMIT progressChanged();
    // The phase changes last, so a listener that reacts to scanning finds the previous report,
    // outcome and warning already cleared.
    setPhase(Phase::scanning);

    runScan(generation, m_scanCancellation);
}

// Only requests the stop. The phase becomes cancelled when runScan resumes after the scanner has
// finished.
void CleanupViewModel::cancelScan()
{
    m_scanCancellation.cancel();
}

QCoro::Task<> CleanupViewModel::runScan(quint64 generation, CancellationToken cancellation)
{
    // The coroutine can outlive the model, so it goes through this pointer after the await and
    // keeps the scanner alive by its own reference.
    QPointer<CleanupViewModel> self(this);
    const std::shared_ptr<DiskScanning> scanner = m_scanner;
    // A superseded scan publishes nothing at all, so it can never overwrite the newer scan's state.
    const auto isCurrent = [generation](const CleanupViewModel &model) {
        return model.m_scanGeneration == generation;
    };
    auto progress = [self, cancellation, isCurrent](const CleanupScanProgress &record) {
        if (cancellation.isCancelled())
            return;
        // Checked again on the UI thread, because a cancel or a newer scan can come between
        // posting the record and handling it.
        publishOnUiThread(self, [cancellation, isCurrent, record](CleanupViewModel &model) {
            if (cancellation.isCancelled() || !isCurrent(model))
                return;
            model.m_progress = record;
            Q_EMIT model.progressChanged();
        });
    };

    QFuture<CleanupScanReport> scanned = scanner->scan(cancellation, std::move(progress));
    const std::expected<CleanupScanReport, QString> report = co_await awaitOutcome(
        std::move(scanned), QCoreApplication::translate("CleanupViewModel", "扫描意外中止。"));
    // The null check must come first, as isCurrent dereferences the model.
    if (!self || !isCurrent(*self))
        co_return;
    // Cancellation wins even over a report that arrived: it is dropped, and m_report stays empty
    // as startScan left it.
    if (cancellation.isCancelled()) {
        setPhase(Phase::cancelled);
    } else if (report) {
        // The report is stored before the phase changes, so a listener that sees completed can
        // already read the results.
        m_report = *report;
        Q_EMIT reportChanged();
        setPhase(Phase::completed);
        Q_EMIT selectionChanged();
    } else {
        setPhase(Phase::failed, report.error());
    }
}

// --- cleanup

std::expected<FrozenCleanupOperation, OperationPlanBuildError> CleanupViewModel::freezeSelection() const
{
    // Every call passes a fresh UUID and the current clock time, so freezing the same selection
    // twice does not give the builder the same inputs.
    const QList<ScanCoverage> coverage = m_report ? m_report->coverage() : QList<ScanCoverage>{};
    return OperationPlanBuilder{}.freezeCleanup(selectedCandidatesSnapshot(), coverage, QUuid::createUuid(),
                                                m_clock());
}

void CleanupViewModel::startCleanup()
{
    // This also keeps a cleanup from starting during a scan: startScan drops the report, which
    // leaves the snapshot empty until the scan completes.
    if (m_cleanupPhase == CleanupPhase::running || !m_ignoreList->isOperational()
        || selectedCandidatesSnapshot().isEmpty())
        return;
    std::expected<FrozenCleanupOperation, OperationPlanBuildError> frozen = freezeSelection();
    // A refused plan sets only the plan error; the phase and the previous run's outcome stay as
    // they were.
    if (!frozen) {
        m_planError = frozen.error();
        Q_EMIT operationPlanBuildErrorChanged();
        return;
    }
    m_planError.reset();
    Q_EMIT operationPlanBuildErrorChanged();
    m_frozenPlan = frozen->plan;
    Q_EMIT frozenOperationPlanChanged();
    // The total comes from the frozen candidates, the same list the executor receives, so the
    // count shown matches the work handed over.
    m_cleanupProgress = CleanupExecutionProgress{
        QCoreApplication::translate("CleanupViewModel", "正在复核所选文件"), 0,
        qint64(frozen->executionCandidates.size()), 0, 0};
    Q_EMIT cleanupProgressChanged();
    m_lastReport.reset();
    m_lastReceipt.reset();
    m_receiptError.reset();
    Q_EMIT outcomeChanged();
    m_historyWarning.reset();
    Q_EMIT historySaveWarningChanged();
    // Set before runCleanup starts, because progress records are dropped unless the phase is
    // running.
    setCleanupPhase(CleanupPhase::running);

    // A token left cancelled by an earlier run would stop this one before its first item.
    m_cleanupCancellation = CancellationToken();
    runCleanup(std::move(*frozen), m_cleanupCancellation);
}

// Only requests the stop; the phase stays running until runCleanup publishes the outcome.
void CleanupViewModel::cancelCleanup()
{
    m_cleanupCancellation.cancel();
}

QCoro::Task<> CleanupViewModel::runCleanup(FrozenCleanupOperation frozen, CancellationToken cancellation)
{
    QPointer<CleanupViewModel> self(this);
    // The run holds its collaborators itself: it reaches the history sink even when the model is gone.
    const std::shared_ptr<CleanupExecuting> executor = m_executor;
    // Taken from the members before the first await, since those members may be gone afterwards.
    const std::shared_ptr<CleanupHistoryStoring> historyStore = m_historyStore;
    auto progress = [self, cancellation](const CleanupExecutionProgress &record) {
        if (cancellation.isCancelled())
            return;
        publishOnUiThread(self, [cancellation, record](CleanupViewModel &model) {
            // The phase check drops a record that is handled after the outcome, so it cannot
            // change the progress of a completed run.
            if (cancellation.isCancelled() || model.m_cleanupPhase != CleanupPhase::running)
                return;
            model.m_cleanupProgress = record;
            Q_EMIT model.cleanupProgressChanged();
        });
    };

    const CleanupExecutionReport report =
        co_await executor->moveToTrash(frozen.executionCandidates, cancellation, std::move(progress));

    // Built from the executor's report, including its times and stop flag, so a partial run is
    // recorded as such.
    const ExecutionResultSet resultSet{OperationPlanDomain::cleanup, report.startedAt, report.finishedAt,
                                       report.cancelled, report.itemResults};
    std::optional<ExecutionReceipt> receipt;
    std::optional<ExecutionReceiptBuildError> receiptError;
    // Either the receipt or its error is set, never both. A failed build does not end the run: the
    // history entry is still written, with the error text in place of a receipt.
    if (auto built = ExecutionReceiptBuilder{}.build(frozen.plan, resultSet, QUuid::createUuid()))
        receipt = std::move(*built);
    else
        receiptError = built.error();

    const CleanupHistoryEntry entry{QUuid::createUuid(), report.finishedAt,  report.requestedCount,
                                    report.movedCount,   report.failures.size(), report.movedBytes,
                                    report.cancelled};
    const std::optional<QString> receiptErrorText =
        receiptError ? std::optional<QString>(receiptError->description()) : std::nullopt;
    // The history write is awaited before the outcome is published, so the screen stays in the
    // running phase until the write has ended.
    const std::optional<QString> warning =
        co_await recordRunInHistory(historyStore, entry, frozen.plan, receipt, receiptErrorText, resultSet);

    // A stop that came too late to reach the executor still ends the run on screen: every outcome is
    // published while the model exists, or the page would stay "running" and refuse new scans.
    if (!self)
        co_return;
    publishOutcome(report, std::move(receipt), std::move(receiptError), warning, entry);
}

void CleanupViewModel::publishOutcome(const CleanupExecutionReport &report, std::optional<ExecutionReceipt> receipt,
                                      std::optional<ExecutionReceiptBuildError> receiptError,
                                      std::optional<QString> historyWarning, const CleanupHistoryEntry &entry)
{
    // Report, receipt and receipt error are stored before the completed phase is announced, so its
    // listeners read this run's values.
    m_lastReport = report;
    m_lastReceipt = std::move(receipt);
    m_receiptError = std::move(receiptError);
    Q_EMIT outcomeChanged();
    setCleanupPhase(CleanupPhase::completed);
    m_historyWarning = std::move(historyWarning);
    Q_EMIT historySaveWarningChanged();
    // The new entry goes into the list in memory without a reload, and also when a history warning
    // is set.
    m_history.prepend(entry);
    if (m_history.size() > historyLimit)
        m_history.resize(historyLimit);
    Q_EMIT cleanupHistoryChanged();
    // The report still lists the files just moved; clearing the selection keeps them from being
    // handed over again unless the user reselects them.
    resetSelection();
}

// --- export

std::expected<OperationPlanTextExport, CleanupPlanExportError> CleanupViewModel::makeOperationPlanExport() const
{
    using Preparation = OperationPlanExportPreparationError;
    // The checks run in a fixed order and the first that fails gives the reason: with no completed
    // scan, the empty selection is not mentioned.
    if (m_phase != Phase::completed)
        return std::unexpected(CleanupPlanExportError{Preparation::scanNotCompleted()});
    if (m_cleanupPhase == CleanupPhase::running)
        return std::unexpected(CleanupPlanExportError{Preparation::executionInProgress()});
    if (!m_ignoreList->isOperational())
        return std::unexpected(CleanupPlanExportError{Preparation::ignoreListUnavailable()});
    if (selectedCandidatesSnapshot().isEmpty())
        return std::unexpected(CleanupPlanExportError{Preparation::noEligibleSelection()});
    // Freezes a plan for the export alone; m_frozenPlan still holds the plan of the last cleanup
    // started.
    return exportFrozenPlan(freezeSelection());
}

QVariantMap CleanupViewModel::exportOperationPlan() const
{
    return operationPlanExportReply(makeOperationPlanExport());
}

// --- published state

void CleanupViewModel::setPhase(Phase phase, const QString &failureText)
{
    // Phase and failure text are replaced together before the signal, so a listener never sees a
    // new phase with the previous text.
    m_phase = phase;
    m_failureText = failureText;
    Q_EMIT phaseChanged();
    Q_EMIT exportAvailabilityChanged();
}

void CleanupViewModel::setCleanupPhase(CleanupPhase phase)
{
    m_cleanupPhase = phase;
    Q_EMIT cleanupPhaseChanged();
    // canExportOperationPlan depends on this phase too, so both signals are needed.
    Q_EMIT exportAvailabilityChanged();
}

QString CleanupViewModel::phaseId() const
{
    switch (m_phase) {
    case Phase::idle: return QStringLiteral("idle");
    case Phase::scanning: return QStringLiteral("scanning");
    case Phase::completed: return QStringLiteral("completed");
    case Phase::cancelled: return QStringLiteral("cancelled");
    case Phase::failed: return QStringLiteral("failed");
    }
    // Reached only for a value outside the enumeration. With no default label, compilers can warn
    // when a new phase lacks an id.
    return {};
}

QString CleanupViewModel::cleanupPhaseId() const
{
    switch (m_cleanupPhase) {
    case CleanupPhase::idle: return QStringLiteral("idle");
    case CleanupPhase::running: return QStringLiteral("running");
    case CleanupPhase::completed: return QStringLiteral("completed");
    }
    // As in phaseId, an empty id for a value outside the enumeration.
    return {};
}

QVariantMap CleanupViewModel::progressMap() const
{
    // The keys repeat the record's field names; a renamed key has to be changed wherever the map
    // is read.
    return {{QStringLiteral("currentLocation"), m_progress.currentLocation},
            {QStringLiteral("completedLocations"), m_progress.completedLocations},
            {QStringLiteral("totalLocations"), m_progress.totalLocations},
            {QStringLiteral("inspectedFileCount"), m_progress.inspectedFileCount},
            {QStringLiteral("candidateBytes"), m_progress.candidateBytes}};
}

QVariantMap CleanupViewModel::cleanupProgressMap() const
{
    return {{QStringLiteral("currentPath"), m_cleanupProgress.currentPath},
            {QStringLiteral("completedCount"), m_cleanupProgress.completedCount},
            {QStringLiteral("totalCount"), m_cleanupProgress.totalCount},
            {QStringLiteral("movedBytes"), m_cleanupProgress.movedBytes},
            {QStringLiteral("failureCount"), m_cleanupProgress.failureCount}};
}

QStringList CleanupViewModel::selectedCandidateIDList() const
{
    QStringList ids = m_selectedIDs.ids();
    // Sorting makes the list independent of the order in which the set returns its ids. Ids of
    // ignored candidates may be included, unlike in the snapshot.
    ids.sort();
    return ids;
}

QString CleanupViewModel::receiptBuildErrorText() const
{
    // An empty string stands for no error.
    return m_receiptError ? m_receiptError->description() : QString();
}
