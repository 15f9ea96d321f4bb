#pragma once

#include "CancellationToken.h"
#include "CandidateIDSet.h"
#include "CleanupExecuting.h"
#include "CleanupExecutionProgress.h"
#include "CleanupExecutionReport.h"
#include "CleanupHistoryEntry.h"
#include "CleanupHistoryStoring.h"
#include "CleanupPlanExportError.h"
#include "CleanupScanProgress.h"
#include "CleanupScanReport.h"
#include "Clock.h"
#include "DiskScanning.h"
#include "ExecutionReceipt.h"
#include "ExecutionReceiptBuildError.h"
#include "FrozenCleanupOperation.h"
#include "OperationPlan.h"
#include "OperationPlanBuildError.h"
#include "OperationPlanTextExport.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <expected>
#include <memory>
#include <optional>

class IgnoreListStore;

// The state of the cleanable-items page and the only driver of the cleanup engine: runs one scan at
// a time and keeps its report, holds the user's selection with the ignore list applied at every use,
// freezes the selection into a plan, has the executor move the plan's files to the Trash, turns the
// run into a verified receipt, records it through the history sink and publishes the outcome; it also
// renders the selection as a read-only plan export.
//
// Scans and runs are coroutines that resume on the UI thread; each kind of work has its own
// cancellation token. A run always reaches the history sink, even when the model is destroyed
// meanwhile (the coroutine holds the executor and the sink itself); only publishing stops then.
//
// Owned by the cleanable-items page; confined to the UI thread.
class CleanupViewModel : public QObject
{
    Q_OBJECT
    // "idle", "scanning", "completed", "cancelled" or "failed".
    Q_PROPERTY(QString phase READ phaseId NOTIFY phaseChanged)
    // The failed scan's sentence; empty otherwise.
    Q_PROPERTY(QString scanFailureText READ scanFailureText NOTIFY phaseChanged)
    // {currentLocation, completedLocations, totalLocations, inspectedFileCount, candidateBytes}
    Q_PROPERTY(QVariantMap progress READ progressMap NOTIFY progressChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QStringList selectedCandidateIDs READ selectedCandidateIDList NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectedFileCount READ selectedFileCount NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectedReviewFileCount READ selectedReviewFileCount NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedPathSummary READ selectedPathSummary NOTIFY selectionChanged)
    Q_PROPERTY(int ignoredCandidateCount READ ignoredCandidateCount NOTIFY selectionChanged)
    // "idle", "running" or "completed".
    Q_PROPERTY(QString cleanupPhase READ cleanupPhaseId NOTIFY cleanupPhaseChanged)
    // {currentPath, completedCount, totalCount, movedBytes, failureCount}
    Q_PROPERTY(QVariantMap cleanupProgress READ cleanupProgressMap NOTIFY cleanupProgressChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY outcomeChanged)
    Q_PROPERTY(QString receiptBuildErrorText READ receiptBuildErrorText NOTIFY outcomeChanged)
    Q_PROPERTY(QString historySaveWarning READ historySaveWarningText NOTIFY historySaveWarningChanged)
    Q_PROPERTY(bool canExportOperationPlan READ canExportOperationPlan NOTIFY exportAvailabilityChanged)

public:
    enum class Phase { idle, scanning, completed, cancelled, failed };
    enum class CleanupPhase { idle, running, completed };

    // The most run summaries kept in memory.
    static constexpr qsizetype historyLimit = 50;

    // `executor` defaults to the live Trash executor over the user's cleanup locations; without an
    // ignore list the model keeps a private, empty one that is ready at once.
    CleanupViewModel(std::shared_ptr<DiskScanning> scanner, std::shared_ptr<CleanupHistoryStoring> historyStore,
                     std::shared_ptr<CleanupExecuting> executor = nullptr, IgnoreListStore *ignoreList = nullptr,
                     Clock clock = systemClock(), QObject *parent = nullptr);
    ~CleanupViewModel() override;

    Phase phase() const { return m_phase; }
    const CleanupScanProgress &progress() const { return m_progress; }
    const std::optional<CleanupScanReport> &report() const { return m_report; }
    const CandidateIDSet &selectedCandidateIDSet() const { return m_selectedIDs; }
    qint64 selectedBytes() const { return m_selectedBytes; }
    qint64 selectedFileCount() const { return m_selectedFileCount; }
    qint64 selectedReviewFileCount() const { return m_selectedReviewFileCount; }
    CleanupPhase cleanupPhase() const { return m_cleanupPhase; }
    const CleanupExecutionProgress &cleanupProgress() const { return m_cleanupProgress; }
    const std::optional<CleanupExecutionReport> &lastExecutionReport() const { return m_lastReport; }
    const std::optional<ExecutionReceipt> &lastExecutionReceipt() const { return m_lastReceipt; }
    const std::optional<ExecutionReceiptBuildError> &executionReceiptBuildError() const { return m_receiptError; }
    const QList<CleanupHistoryEntry> &cleanupHistory() const { return m_history; }
    const std::optional<QString> &historySaveWarning() const { return m_historyWarning; }
    const std::optional<OperationPlan> &frozenOperationPlan() const { return m_frozenPlan; }
    const std::optional<OperationPlanBuildError> &operationPlanBuildError() const { return m_planError; }
    IgnoreListStore &ignoreList() const { return *m_ignoreList; }

    QList<CleanupScanResult> results() const;
    int ignoredCandidateCount() const;
    QList<CleanupFileCandidate> visibleCandidates(const CleanupScanResult &result) const;
    int selectedCount(const CleanupScanResult &result) const;
    int ignoredCount(const CleanupScanResult &result) const;
    // The first three selected paths joined by "；", then how many more there are.
    QString selectedPathSummary() const;
    bool canExportOperationPlan() const;

    void setSelected(bool selected, const CleanupScanResult &result);
    void setSelected(bool selected, const CleanupFileCandidate &candidate);
    // Freezes the current selection into a fresh plan and renders it; changes nothing.
    std::expected<OperationPlanTextExport, CleanupPlanExportError> makeOperationPlanExport() const;

    Q_INVOKABLE void startScan();
    Q_INVOKABLE void cancelScan();
    // Drops ignored candidates from the selection; the page calls it whenever the rules change.
    Q_INVOKABLE void reconcileIgnoredSelection();
    Q_INVOKABLE void startCleanup();
    Q_INVOKABLE void cancelCleanup();
    // The screens' forms of the selection commands, by result or candidate id.
    Q_INVOKABLE void setResultSelected(const QString &resultID, bool selected);
    Q_INVOKABLE void setCandidateSelected(const QString &candidateID, bool selected);
    // {ok, text, suggestedFilename} or {ok: false, message}.
    Q_INVOKABLE QVariantMap exportOperationPlan() const;

    QString phaseId() const;
    QString scanFailureText() const { return m_failureText; }
    QVariantMap progressMap() const;
    bool hasReport() const { return m_report.has_value(); }
    QStringList selectedCandidateIDList() const;
    QString cleanupPhaseId() const;
    QVariantMap cleanupProgressMap() const;
    bool hasReceipt() const { return m_lastReceipt.has_value(); }
    QString receiptBuildErrorText() const;
    QString historySaveWarningText() const { return m_historyWarning.value_or(QString()); }

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    void reportChanged();
    void selectionChanged();
    void cleanupPhaseChanged();
    void cleanupProgressChanged();
    // The last run's report, receipt and receipt error.
    void outcomeChanged();
    void cleanupHistoryChanged();
    void historySaveWarningChanged();
    void frozenOperationPlanChanged();
    void operationPlanBuildErrorChanged();
    void exportAvailabilityChanged();

private:
    QCoro::Task<> loadHistory();
    QCoro::Task<> runScan(quint64 generation, CancellationToken cancellation);
    QCoro::Task<> runCleanup(FrozenCleanupOperation frozen, CancellationToken cancellation);
    void publishOutcome(const CleanupExecutionReport &report, std::optional<ExecutionReceipt> receipt,
                        std::optional<ExecutionReceiptBuildError> receiptError,
                        std::optional<QString> historyWarning, const CleanupHistoryEntry &entry);

    QList<CleanupFileCandidate> selectedCandidatesSnapshot() const;
    std::expected<FrozenCleanupOperation, OperationPlanBuildError> freezeSelection() const;
    void resetSelection();
    void updateSelectionSummary();
    void setPhase(Phase phase, const QString &failureText = {});
    void setCleanupPhase(CleanupPhase phase);

    std::shared_ptr<DiskScanning> m_scanner;
    std::shared_ptr<CleanupHistoryStoring> m_historyStore;
    std::shared_ptr<CleanupExecuting> m_executor;
    IgnoreListStore *m_ignoreList = nullptr;
    Clock m_clock;

    CancellationToken m_scanCancellation;
    CancellationToken m_cleanupCancellation;
    // Counts started scans, so that only the latest one publishes.
    quint64 m_scanGeneration = 0;

    Phase m_phase = Phase::idle;
    QString m_failureText;
    CleanupScanProgress m_progress = CleanupScanProgress::idle();
    std::optional<CleanupScanReport> m_report;
    CandidateIDSet m_selectedIDs;
    qint64 m_selectedBytes = 0;
    qint64 m_selectedFileCount = 0;
    qint64 m_selectedReviewFileCount = 0;
    CleanupPhase m_cleanupPhase = CleanupPhase::idle;
    CleanupExecutionProgress m_cleanupProgress = CleanupExecutionProgress::idle();
    std::optional<CleanupExecutionReport> m_lastReport;
    std::optional<ExecutionReceipt> m_lastReceipt;
    std::optional<ExecutionReceiptBuildError> m_receiptError;
    QList<CleanupHistoryEntry> m_history;
    std::optional<QString> m_historyWarning;
    std::optional<OperationPlan> m_frozenPlan;
    std::optional<OperationPlanBuildError> m_planError;
};
