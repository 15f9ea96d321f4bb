#pragma once

#include "CancellationToken.h"
#include "Clock.h"
#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisTrashPlan.h"
#include "SpaceAnalysisTrashPlanItem.h"
#include "SpaceAnalysisTrashReceipt.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class IgnoreListStore;
class SpaceAnalysisTrashExecutor;

// The manual trash of large files: which scanned files the user has ticked (by path, as scanned),
// the plan frozen from them at the press of the button, whether a move is running and the receipt of
// the last one. A run freezes the ticked entries on offer (ignored ones, and those no longer regular
// files, are counted as excluded), then moves the items one by one through the executor; the user's
// stop is honoured between items, the item under way always completes. Moved items leave the
// selection; the rest stay ticked for another try. Nothing is written for a manual move but the move
// itself: selection, plan and receipt live in memory only.
// Built once by the composition root over the one executor and the application's ignore list;
// confined to the UI thread.
class SpaceAnalysisTrashViewModel : public QObject
{
    Q_OBJECT
    // "idle", "executing" or "finished".
    Q_PROPERTY(QString phase READ phaseId NOTIFY phaseChanged)
    Q_PROPERTY(QString phaseTitle READ phaseTitle NOTIFY phaseChanged)
    Q_PROPERTY(bool canExecute READ canExecute NOTIFY canExecuteChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(int planExcludedCount READ planExcludedCount NOTIFY planChanged)
    Q_PROPERTY(QString reviewNote READ reviewNote NOTIFY reviewNoteChanged)

public:
    enum class Phase
    {
        idle,
        executing,
        finished,
    };
    static QString phaseTitle(Phase phase);

    // `ignoreList` may be null (nothing counts as ignored); it must outlive the model when given.
    SpaceAnalysisTrashViewModel(std::shared_ptr<SpaceAnalysisTrashExecutor> executor,
                                IgnoreListStore *ignoreList, Clock clock = systemClock(),
                                QObject *parent = nullptr);
    // Asks a running move to stop after the item under way and waits for that item only.
    ~SpaceAnalysisTrashViewModel() override;

    const QSet<QString> &selection() const { return m_selection; }
    Phase phase() const { return m_phase; }
    const std::optional<SpaceAnalysisTrashReceipt> &receipt() const { return m_receipt; }
    const QList<SpaceAnalysisTrashPlanItem> &planItems() const { return m_planItems; }
    int planExcludedCount() const { return m_planExcludedCount; }
    const std::optional<QDateTime> &planFrozenAt() const { return m_planFrozenAt; }
    // Whether a move is running that the user can stop.
    bool hasExecutionTask() const { return m_execution.has_value(); }

    // The receipt's "clear": the panel sets the receipt to none and the phase to idle.
    void setReceipt(std::optional<SpaceAnalysisTrashReceipt> receipt);
    void setPhase(Phase phase);

    // The standardised paths of the fixed-path and application-path rules as they stand now.
    QSet<QString> ignoredPathSet() const;
    bool isIgnored(const SpaceAnalysisEntry &entry) const;

    // Ticks or unticks the entry and drops a frozen plan; an ignored entry changes nothing at all.
    void toggleSelection(const SpaceAnalysisEntry &entry);
    void clearSelection();
    bool canExecute() const;
    // Freezes the ticked entries among those on offer, in their order; returns how many were frozen.
    qsizetype freezePlan(const QList<SpaceAnalysisEntry> &entries);
    // Freezes (when no plan is frozen) and starts the move; returns at once.
    void execute(const QList<SpaceAnalysisEntry> &entries);
    // The panel's stop button: the items after the one under way are not executed.
    Q_INVOKABLE void cancelExecution();

    // Each physical file (device and inode) counted once; a sum past the 64-bit limit stays there.
    static qint64 deduplicatedBytes(const QList<SpaceAnalysisTrashPlanItem> &items);
    // Every frozen item's allocated bytes, duplicates included.
    qint64 selectedRawBytes() const;
    QString reviewNote() const;

    QString phaseId() const;
    QString phaseTitle() const { return phaseTitle(m_phase); }
    int selectedCount() const { return int(m_selection.size()); }

Q_SIGNALS:
    void selectionChanged();
    void phaseChanged();
    void receiptChanged();
    void planChanged();
    void canExecuteChanged();
    void reviewNoteChanged();

private:
    void dropPlan();
    void setPlan(QList<SpaceAnalysisTrashPlanItem> items, int excludedCount,
                 std::optional<QDateTime> frozenAt);
    QCoro::Task<> runExecution(SpaceAnalysisTrashPlan plan, CancellationToken cancellation);
    void publishReceipt(SpaceAnalysisTrashReceipt receipt);

    std::shared_ptr<SpaceAnalysisTrashExecutor> m_executor;
    QPointer<IgnoreListStore> m_ignoreList;
    const Clock m_clock;
    QSet<QString> m_selection;
    Phase m_phase = Phase::idle;
    std::optional<SpaceAnalysisTrashReceipt> m_receipt;
    QList<SpaceAnalysisTrashPlanItem> m_planItems;
    int m_planExcludedCount = 0;
    std::optional<QDateTime> m_planFrozenAt;
    // The running move's stop request.
    std::optional<CancellationToken> m_execution;
};
