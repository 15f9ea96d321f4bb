/*
 * Holds the ticked paths and carries them through one move. execute() freezes the ticked entries
 * into a plan, and a coroutine hands its items to the executor one after another, collecting a
 * receipt. publishReceipt() then unticks what was moved and ends the phase. Changing the selection
 * drops the frozen plan, so a plan never outlives the ticks it was made from. The ignore rules are
 * read afresh for each check, both at ticking and at freezing.
 */
#include "SpaceAnalysisTrashViewModel.h"

#include "DisplayNumber.h"
#include "IgnoreListStore.h"
#include "SaturatingSum.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisLargeFiles.h"
#include "SpaceAnalysisTrashCandidateFactory.h"
#include "SpaceAnalysisTrashExecutor.h"
#include "StandardizedPath.h"

#include <QCoroFuture>

#include <algorithm>

QString SpaceAnalysisTrashViewModel::phaseTitle(Phase phase)
{
    switch (phase) {
    case Phase::idle:
        return tr("未开始");
    case Phase::executing:
        return tr("正在移入废纸篓");
    case Phase::finished:
        return tr("执行结束");
    }
    return {};
}

SpaceAnalysisTrashViewModel::SpaceAnalysisTrashViewModel(std::shared_ptr<SpaceAnalysisTrashExecutor> executor,
                                                         IgnoreListStore *ignoreList, Clock clock,
                                                         QObject *parent)
    : QObject(parent), m_executor(std::move(executor)), m_ignoreList(ignoreList), m_clock(std::move(clock))
{
}

SpaceAnalysisTrashViewModel::~SpaceAnalysisTrashViewModel()
{
    // A run asks the executor for one item at a time: after the stop, only the item under way can
    // still be moving, and it is not cut off mid-move when the application quits.
    if (m_execution) {
        m_execution->cancel();
        m_executor->waitForIdle();
    }
}

QString SpaceAnalysisTrashViewModel::phaseId() const
{
    switch (m_phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::executing:
        return QStringLiteral("executing");
    case Phase::finished:
        return QStringLiteral("finished");
    }
    return {};
}

void SpaceAnalysisTrashViewModel::setReceipt(std::optional<SpaceAnalysisTrashReceipt> receipt)
{
    if (m_receipt == receipt)
        return;
    m_receipt = std::move(receipt);
    Q_EMIT receiptChanged();
}

void SpaceAnalysisTrashViewModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
    // canExecute() depends on the phase as well as on the selection, so both signals go together.
    Q_EMIT canExecuteChanged();
}

QSet<QString> SpaceAnalysisTrashViewModel::ignoredPathSet() const
{
    if (!m_ignoreList)
        return {};
    return SpaceAnalysisLargeFiles::ignoredPathSet(m_ignoreList->rules());
}

bool SpaceAnalysisTrashViewModel::isIgnored(const SpaceAnalysisEntry &entry) const
{
    const QSet<QString> ignored = ignoredPathSet();
    return !ignored.isEmpty() && ignored.contains(StandardizedPath::of(entry.path));
}

void SpaceAnalysisTrashViewModel::toggleSelection(const SpaceAnalysisEntry &entry)
{
    if (isIgnored(entry))
        return;
    // remove() returns false when the path was not ticked; only then is it inserted.
    if (!m_selection.remove(entry.path))
        m_selection.insert(entry.path);
    Q_EMIT selectionChanged();
    Q_EMIT canExecuteChanged();
    dropPlan();
    // Sent even if there was no plan to drop, because the note also states the number of ticked
    // files.
    Q_EMIT reviewNoteChanged();
}

void SpaceAnalysisTrashViewModel::clearSelection()
{
    const bool hadSelection = !m_selection.isEmpty();
    m_selection.clear();
    if (hadSelection) {
        Q_EMIT selectionChanged();
        Q_EMIT canExecuteChanged();
    }
    dropPlan();
    Q_EMIT reviewNoteChanged();
}

bool SpaceAnalysisTrashViewModel::canExecute() const
{
    return m_phase != Phase::executing && !m_selection.isEmpty();
}

void SpaceAnalysisTrashViewModel::dropPlan()
{
    setPlan({}, 0, std::nullopt);
}

void SpaceAnalysisTrashViewModel::setPlan(QList<SpaceAnalysisTrashPlanItem> items, int excludedCount,
                                          std::optional<QDateTime> frozenAt)
{
    if (m_planItems == items && m_planExcludedCount == excludedCount && m_planFrozenAt == frozenAt)
        return;
    m_planItems = std::move(items);
    m_planExcludedCount = excludedCount;
    m_planFrozenAt = std::move(frozenAt);
    Q_EMIT planChanged();
    Q_EMIT reviewNoteChanged();
}

// Follows the order of the entries, not of the ticks. A ticked entry that is ignored or cannot be
// frozen counts as excluded; a ticked path absent from the entries counts nowhere. With 3 ticked
// entries, one of them ignored, 2 are frozen and 1 is excluded.
qsizetype SpaceAnalysisTrashViewModel::freezePlan(const QList<SpaceAnalysisEntry> &entries)
{
    const QSet<QString> ignored = ignoredPathSet();
    QList<SpaceAnalysisTrashPlanItem> items;
    int excluded = 0;
    for (const SpaceAnalysisEntry &entry : entries) {
        if (!m_selection.contains(entry.path))
            continue;
        if (!ignored.isEmpty() && ignored.contains(StandardizedPath::of(entry.path))) {
            ++excluded;
            continue;
        }
        if (auto item = SpaceAnalysisTrashCandidateFactory::planItem(entry))
            items.append(std::move(*item));
        else
            ++excluded;
    }
    const qsizetype frozen = items.size();
    // Stored even when nothing could be frozen, so that the review note can report the exclusions
    // although execute() then stops.
    setPlan(std::move(items), excluded, m_clock());
    return frozen;
}

void SpaceAnalysisTrashViewModel::execute(const QList<SpaceAnalysisEntry> &entries)
{
    if (!canExecute())
        return;
    // A plan that still has items is used as it stands; freezing happens only when there is none.
    if (m_planItems.isEmpty() && freezePlan(entries) == 0)
        return;

    SpaceAnalysisTrashPlan plan;
    plan.frozenAt = m_planFrozenAt.value_or(m_clock());
    plan.items = m_planItems;
    plan.deduplicatedBytes = deduplicatedBytes(m_planItems);
    for (const SpaceAnalysisTrashPlanItem &item : m_planItems)
        plan.allowedRootPaths.insert(item.rootPath);

    setPhase(Phase::executing);
    setReceipt(std::nullopt);
    // A new token for each run, so an earlier stop cannot affect this one. The run gets its own
    // copy, and cancelExecution() signals through the one kept here.
    m_execution = CancellationToken();
    runExecution(std::move(plan), *m_execution);
}

void SpaceAnalysisTrashViewModel::cancelExecution()
{
    if (m_execution)
        m_execution->cancel();
}

// Takes both arguments by value, because the coroutine goes on after execute() has returned and
// references to its locals would dangle.
QCoro::Task<> SpaceAnalysisTrashViewModel::runExecution(SpaceAnalysisTrashPlan plan,
                                                        CancellationToken cancellation)
{
    // The run holds what it needs itself and the model only weakly: when the model goes, the run
    // still works through the plan (every later item then sees the stop) and drops the receipt.
    const QPointer<SpaceAnalysisTrashViewModel> self(this);
    const std::shared_ptr<SpaceAnalysisTrashExecutor> executor = m_executor;
    const Clock clock = m_clock;

    SpaceAnalysisTrashReceipt receipt;
    receipt.planFrozenAt = plan.frozenAt;
    receipt.startedAt = clock();
    for (const SpaceAnalysisTrashPlanItem &item : std::as_const(plan.items)) {
        // Checked between items only. If the stop comes during item 2 of 5, item 2 keeps its real
        // outcome and items 3 to 5 are recorded as not executed. A stop during the last item
        // leaves `cancelled` false, since nothing was skipped.
        if (cancellation.isCancelled()) {
            receipt.items.append({item.path, item.displayName,
                                  ExecutionResultReasonCode::notExecutedAfterUserCancellation,
                                  tr("已取消，该项未执行。"), item.allocatedBytes, false, clock()});
            receipt.cancelled = true;
            continue;
        }
        receipt.items.append(co_await executor->move(item, plan.allowedRootPaths));
    }
    receipt.finishedAt = clock();

    if (self)
        self->publishReceipt(std::move(receipt));
}

void SpaceAnalysisTrashViewModel::publishReceipt(SpaceAnalysisTrashReceipt receipt)
{
    bool selectionChanges = false;
    for (const SpaceAnalysisTrashReceiptItem &item : receipt.items)
        if (item.movedToTrash)
            selectionChanges = m_selection.remove(item.path) || selectionChanges;
    // Cleared before the signals below, so that their listeners no longer find a run to cancel.
    m_execution.reset();
    setReceipt(std::move(receipt));
    setPhase(Phase::finished);
    if (selectionChanges) {
        Q_EMIT selectionChanged();
        Q_EMIT canExecuteChanged();
    }
    // Emptying the items makes the next execute() freeze again from the disk. The excluded count
    // stays, so the note can still mention it after the move.
    setPlan({}, m_planExcludedCount, std::nullopt);
    Q_EMIT reviewNoteChanged();
}

qint64 SpaceAnalysisTrashViewModel::deduplicatedBytes(const QList<SpaceAnalysisTrashPlanItem> &items)
{
    QSet<QString> counted;
    qint64 total = 0;
    for (const SpaceAnalysisTrashPlanItem &item : items) {
        // Device and inode together identify a physical file, and the colon keeps pairs apart: 1
        // and 23 give "1:23", 12 and 3 give "12:3". Two hard links of 100 bytes each add 100 here
        // but 200 in selectedRawBytes().
        const QString key = QString::number(item.deviceID) + u':' + QString::number(item.inode);
        if (counted.contains(key))
            continue;
        counted.insert(key);
        total = SaturatingSum::add(total, item.allocatedBytes);
    }
    return total;
}

qint64 SpaceAnalysisTrashViewModel::selectedRawBytes() const
{
    qint64 total = 0;
    for (const SpaceAnalysisTrashPlanItem &item : m_planItems)
        total = SaturatingSum::add(total, item.allocatedBytes);
    return total;
}

QString SpaceAnalysisTrashViewModel::reviewNote() const
{
    QStringList lines{tr("已选择 %1 项").arg(DisplayNumber::groupedInteger(m_selection.size()))};
    if (m_planFrozenAt)
        lines.append(tr("计划已冻结：去重后合计 %1，含重复成员合计 %2")
                         .arg(SpaceAnalysisByteCount::text(deduplicatedBytes(m_planItems)),
                              SpaceAnalysisByteCount::text(selectedRawBytes())));
    if (m_planExcludedCount > 0)
        lines.append(tr("%1 项因忽略列表或已非常规文件被排除")
                         .arg(DisplayNumber::groupedInteger(m_planExcludedCount)));
    // Takes a pointer to a flag of the item, so one search serves both warnings below. It gives
    // false for an empty plan, which therefore adds no warning.
    const auto any = [this](bool SpaceAnalysisTrashPlanItem::*flag) {
        return std::any_of(m_planItems.cbegin(), m_planItems.cend(),
                           [flag](const SpaceAnalysisTrashPlanItem &item) { return item.*flag; });
    };
    if (any(&SpaceAnalysisTrashPlanItem::sharesPhysicalFile))
        lines.append(tr("含硬链接成员：与另一路径共享同一物理文件，移入废纸篓后另一路径仍指向该文件"));
    if (any(&SpaceAnalysisTrashPlanItem::isDatalessPlaceholder))
        lines.append(tr("含云端占位：移入废纸篓可能触发下载或占用额外空间"));
    return lines.join(QStringLiteral(" · "));
}
