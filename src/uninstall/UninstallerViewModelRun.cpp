/*
 * Decides when an uninstall, a plan export or a recheck may run, and carries them out.
 * startUninstall freezes the selection into a plan, switches the phase to running and starts the
 * coroutine runUninstall, which awaits the executor, builds a receipt, records the run in the
 * history and only then hands everything to publishOutcome. The recheck takes its anchor from the
 * frozen plan and the last report, so it needs a completed run that moved the application. Each
 * run and each recheck holds its own copy of a cancellation token, and late results are checked
 * against it before they touch the model.
 */
#include "UninstallerViewModel.h"

#include "DisplayNumber.h"
#include "ExecutionReceiptBuilder.h"
#include "ExecutionResultSet.h"
#include "HistorySinkRecording.h"
#include "IgnoreListStore.h"
#include "OperationPlanBuilder.h"
#include "PoolJob.h"
#include "SaturatingSum.h"
#include "ScanRules.h"
#include "UiThreadPublish.h"
#include "UninstallRecheckEngine.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QUuid>

#include <exception>

namespace {

// The summary of a run as the section's list and the history keep it.
UninstallHistoryEntry historyEntryOf(const UninstallExecutionReport &report)
{
    // movedCount includes the application, so it is taken off: 5 moved items with the application
    // among them give 4 leftovers. The lower bound keeps a report with a count of 0 and
    // applicationMoved set from yielding -1.
    const qint64 residuesMoved =
        std::max<qint64>(0, qint64(report.movedCount) - (report.applicationMoved ? 1 : 0));
    return UninstallHistoryEntry{QUuid::createUuid(), report.applicationName,         report.bundleIdentifier,
                                 report.finishedAt,   report.applicationMoved,        residuesMoved,
                                 report.movedBytes,   qint64(report.failures.size()), report.cancelled};
}

// The receipt of a run, or why there is none; a failure the builder does not describe itself is
// reported against the builder.
std::expected<ExecutionReceipt, ExecutionReceiptBuildError> receiptOf(const OperationPlan &plan,
                                                                      const ExecutionResultSet &resultSet)
{
    // Nothing may escape from here: an exception would end runUninstall before the history is
    // written and before publishOutcome, the step that takes the phase out of running.
    try {
        return ExecutionReceiptBuilder{}.build(plan, resultSet, QUuid::createUuid());
    } catch (...) {
        return std::unexpected(
            ExecutionReceiptBuildError::unknownExecutionResult(QStringLiteral("receipt-builder")));
    }
}

// The recheck on the shared worker pool, its scans awaited there. It is never stopped: a recheck the
// model no longer wants only has its report dropped.
QFuture<UninstallRecheckReport> recheckOnPool(UninstallRecheckEngine engine, UninstallRecheckAnchor anchor)
{
    // The engine and the anchor are moved into the job, which therefore owns all it works on and
    // refers to nothing in the model.
    return runOnPool(*QThreadPool::globalInstance(),
                     [engine = std::move(engine), anchor = std::move(anchor)] {
                         UninstallRecheckReport report = QCoro::waitFor(engine.run(anchor));
                         // This worker runs no event loop of its own: the future watchers the scans were
                         // awaited through are released here, or they would never be.
                         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                         return report;
                     });
}

} // namespace

// --- permissions and figures

QList<AppResidueCandidate> UninstallerViewModel::tickedResidues() const
{
    // Goes through residues() and not through the ids, so an id with no matching leftover is left
    // out and the order is that of the list. The count, the byte total, the confirmation text and
    // the frozen plan all build on this one result.
    QList<AppResidueCandidate> ticked;
    for (const AppResidueCandidate &candidate : residues()) {
        if (m_selectedResidueIDs.contains(candidate.id))
            ticked.append(candidate);
    }
    return ticked;
}

int UninstallerViewModel::selectedResidueCount() const
{
    return int(tickedResidues().size());
}

qint64 UninstallerViewModel::selectedResidueBytes() const
{
    qint64 total = 0;
    for (const AppResidueCandidate &candidate : tickedResidues())
        total = SaturatingSum::add(total, candidate.allocatedBytes);
    return total;
}

QString UninstallerViewModel::confirmationPathSummary() const
{
    const std::optional<InstalledApplication> application = selectedApplication();
    if (!application)
        return {};
    const QList<AppResidueCandidate> ticked = tickedResidues();
    QStringList shown{application->path};
    // The application path comes first, then at most three leftovers. With 5 ticked, the text
    // holds four paths and ends by naming 2 more; with 3 or fewer, the joined paths are the whole
    // text.
    for (qsizetype index = 0; index < ticked.size() && index < 3; ++index)
        shown.append(ticked[index].path);
    const QString joined = shown.join(u'；');
    if (ticked.size() <= 3)
        return joined;
    // Both values go into a single arg call, which replaces the markers in one pass. With chained
    // calls, a path that itself contains "%2" would be filled with the number.
    return QCoreApplication::translate("UninstallerViewModel", "%1；另有 %2 项残留")
        .arg(joined, DisplayNumber::groupedInteger(ticked.size() - 3));
}

// Holds the rule for starting: no run in progress, a working ignore list, and a selected
// application that is not ignored and has an unrestricted bundle identifier. Scan phases play no
// part here; canExportOperationPlan adds them.
bool UninstallerViewModel::canUninstall() const
{
    if (m_executionPhase == ExecutionPhase::running || !m_ignoreList.isOperational())
        return false;
    const std::optional<InstalledApplication> application = selectedApplication();
    return application && !m_ignoreList.isIgnored(*application) && application->bundleIdentifier &&
           !ScanRules::bundleIdentifierRestriction(application->bundleIdentifier);
}

bool UninstallerViewModel::canExportOperationPlan() const
{
    return m_scanPhase == ScanPhase::completed && m_residuePhase == ResiduePhase::completed &&
           m_executionPhase == ExecutionPhase::idle && m_ignoreList.isOperational() && canUninstall();
}

bool UninstallerViewModel::canRunPostUninstallRecheck() const
{
    // The report is tested before it is read, and a run that moved only leftovers does not
    // qualify.
    return m_executionPhase == ExecutionPhase::completed && !m_recheckRunning && m_lastReport &&
           m_lastReport->applicationMoved;
}

// --- plan

std::expected<FrozenUninstallOperation, OperationPlanBuildError>
UninstallerViewModel::freeze(const InstalledApplication &application) const
{
    // The plan carries the application scan's records and the leftover scan's; the background
    // items are only shown, never moved, so their records stay out.
    QList<ScanCoverage> coverage = m_scanReport ? m_scanReport->coverage : QList<ScanCoverage>{};
    if (m_residueReport)
        coverage.append(m_residueReport->coverage);
    return OperationPlanBuilder{}.freezeUninstall(application, tickedResidues(), coverage,
                                                  QUuid::createUuid(), m_services.clock());
}

std::expected<OperationPlanTextExport, OperationPlanExportError>
UninstallerViewModel::makeOperationPlanExport() const
{
    using Preparation = OperationPlanExportPreparationError;
    // The order of these checks decides which reason is reported when several apply: unfinished
    // scans win over a run in progress, which wins over the ignore list.
    if (m_scanPhase != ScanPhase::completed || m_residuePhase != ResiduePhase::completed)
        return std::unexpected(OperationPlanExportError{Preparation::scanNotCompleted()});
    if (m_executionPhase == ExecutionPhase::running)
        return std::unexpected(OperationPlanExportError{Preparation::executionInProgress()});
    if (!m_ignoreList.isOperational())
        return std::unexpected(OperationPlanExportError{Preparation::ignoreListUnavailable()});
    const std::optional<InstalledApplication> application = selectedApplication();
    // The run and the ignore list were ruled out above, so a refusal by canUninstall now comes
    // down to the selection itself: none, ignored, or without a usable bundle identifier.
    if (!canUninstall() || !application)
        return std::unexpected(OperationPlanExportError{Preparation::noEligibleSelection()});
    return exportFrozenPlan(freeze(*application));
}

QVariantMap UninstallerViewModel::exportOperationPlan() const
{
    return operationPlanExportReply(makeOperationPlanExport());
}

// --- uninstall

void UninstallerViewModel::startUninstall()
{
    if (!canUninstall())
        return;
    const std::optional<InstalledApplication> application = selectedApplication();
    if (!application || m_ignoreList.isIgnored(*application))
        return;
    std::expected<FrozenUninstallOperation, OperationPlanBuildError> frozen = freeze(*application);
    // A plan that cannot be frozen stops here, before anything is moved; the previous outcome, the
    // progress and the phase stay as they were.
    if (!frozen) {
        m_planError = frozen.error();
        Q_EMIT operationPlanBuildErrorChanged();
        return;
    }
    m_planError.reset();
    Q_EMIT operationPlanBuildErrorChanged();
    // Kept beyond the run, because runPostUninstallRecheck extracts its anchor from this plan.
    m_frozenPlan = frozen->plan;
    Q_EMIT frozenOperationPlanChanged();
    setExecutionProgress(
        UninstallProgress{QCoreApplication::translate("UninstallerViewModel", "正在复核应用身份"), 0,
                          int(frozen->executionCandidates.size()), 0, 0});
    clearOutcome();
    // A recheck of the previous run must not end up under this run's completion card.
    m_recheckCancellation.cancel();
    clearRecheck();
    // Has to come before runUninstall: progress records are dropped unless the phase is running,
    // and the running phase is also what makes canUninstall refuse a second start.
    setExecutionPhase(ExecutionPhase::running);

    // A new token for each run, since the old one may already be cancelled and would stop this run
    // at once.
    m_executionCancellation = CancellationToken();
    // The returned task is not kept: a QCoro task starts right away and goes on after its handle
    // is dropped.
    runUninstall(std::move(*frozen), m_executionCancellation);
}

void UninstallerViewModel::cancelUninstall()
{
    // Only signals the run. The phase stays running until the executor returns and publishOutcome
    // is reached, so the outcome of a cancelled run is still recorded and shown.
    m_executionCancellation.cancel();
}

// The plan and the token are taken by value, so they live in the coroutine's frame across every
// co_await. After the first suspension the model may be gone, so members are reached again only
// once self has been checked.
QCoro::Task<> UninstallerViewModel::runUninstall(FrozenUninstallOperation frozen,
                                                 CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    // The run holds its collaborators itself: it reaches the history sink even when the model is gone.
    const std::shared_ptr<UninstallExecuting> executor = m_services.executor;
    const std::shared_ptr<UninstallHistoryStoring> historyStore = m_historyStore;
    auto progress = [self, cancellation](const UninstallProgress &record) {
        if (cancellation.isCancelled())
            return;
        // Checked a second time on delivery, because the run can be cancelled or finished between
        // posting the record and handling it; a late record would otherwise overwrite the newer
        // state.
        publishOnUiThread(self, [cancellation, record](UninstallerViewModel &model) {
            if (cancellation.isCancelled() || model.m_executionPhase != ExecutionPhase::running)
                return;
            model.setExecutionProgress(record);
        });
    };

    const UninstallExecutionReport report =
        co_await executor->moveToTrash(frozen.executionCandidates, cancellation, std::move(progress));

    const ExecutionResultSet resultSet{OperationPlanDomain::uninstall, report.startedAt, report.finishedAt,
                                       report.cancelled, report.itemResults};
    // Exactly one of the two is filled: a run has either a receipt or the reason why there is
    // none, and the history is given both.
    std::optional<ExecutionReceipt> receipt;
    std::optional<ExecutionReceiptBuildError> receiptError;
    if (auto built = receiptOf(frozen.plan, resultSet))
        receipt = std::move(*built);
    else
        receiptError = built.error();
    const UninstallHistoryEntry entry = historyEntryOf(report);
    const std::optional<QString> receiptErrorText =
        receiptError ? std::optional<QString>(receiptError->description()) : std::nullopt;
    const std::optional<QString> warning =
        co_await recordRunInHistory(historyStore, entry, frozen.plan, receipt, receiptErrorText, resultSet);

    // The history step lies behind this point, so a destroyed model costs only the display of the
    // outcome.
    if (!self)
        co_return;
    publishOutcome(report, std::move(receipt), std::move(receiptError), warning, entry);
}

void UninstallerViewModel::publishOutcome(UninstallExecutionReport report,
                                          std::optional<ExecutionReceipt> receipt,
                                          std::optional<ExecutionReceiptBuildError> receiptError,
                                          std::optional<QString> historyWarning,
                                          const UninstallHistoryEntry &entry)
{
    // The report, receipt and error are stored before the phase turns to completed, so that
    // whoever reads them on that change, as canRunPostUninstallRecheck does with the report, finds
    // this run's data.
    m_lastReport = std::move(report);
    m_lastReceipt = std::move(receipt);
    m_receiptError = std::move(receiptError);
    setExecutionPhase(ExecutionPhase::completed);
    m_historyWarning = std::move(historyWarning);
    Q_EMIT outcomeChanged();
    // The newest entry goes to the front, so cutting the list at historyLimit drops the oldest
    // one.
    m_history.prepend(entry);
    if (m_history.size() > historyLimit)
        m_history.resize(historyLimit);
    Q_EMIT uninstallHistoryChanged();
    // Ticks do not carry over to the next run, not even those of leftovers that failed to move.
    m_selectedResidueIDs.clear();
    Q_EMIT selectionChanged();
    Q_EMIT derivedValuesChanged();
}

void UninstallerViewModel::returnToSelection()
{
    if (m_executionPhase == ExecutionPhase::running)
        return;
    setExecutionPhase(ExecutionPhase::idle);
    setExecutionProgress(UninstallProgress::idle());
    clearOutcome();
    // Cancelled as well as cleared: a recheck still on the pool would otherwise publish its report
    // after the screen has been reset.
    m_recheckCancellation.cancel();
    clearRecheck();
}

// --- recheck

void UninstallerViewModel::runPostUninstallRecheck()
{
    if (!canRunPostUninstallRecheck())
        return;
    const std::optional<UninstallRecheckAnchor> anchor =
        UninstallRecheckAnchor::extract(m_frozenPlan, m_lastReport);
    if (!anchor)
        return;
    m_recheckCancellation.cancel();
    m_recheck.reset();
    // Set before the recheck starts; canRunPostUninstallRecheck refuses while it is true, so two
    // rechecks are not started side by side.
    m_recheckRunning = true;
    Q_EMIT recheckChanged();
    Q_EMIT derivedValuesChanged();
    m_recheckCancellation = CancellationToken();
    runRecheck(*anchor, m_recheckCancellation);
}

QCoro::Task<> UninstallerViewModel::runRecheck(UninstallRecheckAnchor anchor, CancellationToken cancellation)
{
    QPointer<UninstallerViewModel> self(this);
    QFuture<UninstallRecheckReport> finished = recheckOnPool(
        UninstallRecheckEngine(m_services.residueScanner, m_services.associationScanner, m_services.clock),
        std::move(anchor));
    UninstallRecheckReport report = co_await finished;
    // startUninstall and returnToSelection clear the recheck state themselves after cancelling. A
    // cancelled result is therefore dropped without touching m_recheckRunning, which may already
    // belong to a newer recheck.
    if (cancellation.isCancelled() || !self)
        co_return;
    m_recheck = std::move(report);
    m_recheckRunning = false;
    Q_EMIT recheckChanged();
    Q_EMIT derivedValuesChanged();
}
