/*
 * Computes what the panel shows by reading the two models at the moment of each call, so there is
 * no cached copy to keep in step. A change signal from either model leads to touch(), which makes
 * the bindings read everything again. Commands take the other direction: a path from a row is
 * looked up among the large files on offer, and the entry found goes to the trash model. Without a
 * trash model the getters give idle, empty or disabled values.
 */
#include "SpaceAnalysisTrashPanelPresenter.h"

#include "AccessibleText.h"
#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisEntryListModel.h"

SpaceAnalysisTrashPanelPresenter::SpaceAnalysisTrashPanelPresenter(QObject *parent) : QObject(parent) {}

void SpaceAnalysisTrashPanelPresenter::setResults(SpaceAnalysisResultsViewModel *results)
{
    if (m_results == results)
        return;
    // The old model's connections must go before the pointer changes; otherwise it would keep
    // triggering touch(), and setting it again later would connect it twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_resultsConnections))
        disconnect(connection);
    m_results = results;
    m_resultsConnections.clear();
    if (results) {
        // A new list can hold an entry that counts as ignored now (the rules changed meanwhile).
        m_resultsConnections = {
            connect(results, &SpaceAnalysisResultsViewModel::largeFilesChanged, this,
                    &SpaceAnalysisTrashPanelPresenter::touch),
            connect(results, &QObject::destroyed, this, [this] { setResults(nullptr); }),
        };
    }
    Q_EMIT resultsChanged();
    touch();
}

void SpaceAnalysisTrashPanelPresenter::setTrash(SpaceAnalysisTrashViewModel *trash)
{
    if (m_trash == trash)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_trashConnections))
        disconnect(connection);
    m_trash = trash;
    m_trashConnections.clear();
    if (trash) {
        using Model = SpaceAnalysisTrashViewModel;
        using Self = SpaceAnalysisTrashPanelPresenter;
        // canExecuteChanged and planChanged need no connection: the trash model sends the first
        // along with a selection or phase change, and the second along with reviewNoteChanged.
        m_trashConnections = {
            connect(trash, &Model::selectionChanged, this, &Self::touch),
            connect(trash, &Model::phaseChanged, this, &Self::touch),
            connect(trash, &Model::receiptChanged, this, &Self::touch),
            connect(trash, &Model::reviewNoteChanged, this, &Self::touch),
            connect(trash, &QObject::destroyed, this, [this] { setTrash(nullptr); }),
        };
    }
    Q_EMIT trashChanged();
    touch();
}

void SpaceAnalysisTrashPanelPresenter::touch()
{
    // Raised before the signal, so a binding that reads again because of it already gets the new
    // number.
    ++m_revision;
    Q_EMIT stateChanged();
}

QList<SpaceAnalysisEntry> SpaceAnalysisTrashPanelPresenter::entriesOnOffer() const
{
    return m_results ? m_results->largeFileModel()->rows() : QList<SpaceAnalysisEntry>{};
}

QString SpaceAnalysisTrashPanelPresenter::phaseTitle() const
{
    return SpaceAnalysisTrashViewModel::phaseTitle(m_trash ? m_trash->phase()
                                                           : SpaceAnalysisTrashViewModel::Phase::idle);
}

bool SpaceAnalysisTrashPanelPresenter::isExecuting() const
{
    return m_trash && m_trash->phase() == SpaceAnalysisTrashViewModel::Phase::executing;
}

bool SpaceAnalysisTrashPanelPresenter::canClearSelection() const
{
    // Blocked during a move, because clearing also drops the frozen plan whose totals the review
    // note is showing.
    return m_trash && !m_trash->selection().isEmpty() && !isExecuting();
}

bool SpaceAnalysisTrashPanelPresenter::canExecute() const
{
    return m_trash && m_trash->canExecute();
}

QString SpaceAnalysisTrashPanelPresenter::clearSelectionValue() const
{
    const qsizetype count = m_trash ? m_trash->selection().size() : 0;
    if (count == 0)
        return tr("没有已选项目");
    return tr("将取消选择 %1 项").arg(DisplayNumber::groupedInteger(count));
}

QString SpaceAnalysisTrashPanelPresenter::executeValue() const
{
    const qsizetype count = m_trash ? m_trash->selection().size() : 0;
    if (count == 0)
        return tr("尚未选择任何项目");
    return tr("将移入废纸篓 %1 项").arg(DisplayNumber::groupedInteger(count));
}

QString SpaceAnalysisTrashPanelPresenter::cancelValue() const
{
    return isExecuting() ? tr("执行进行中") : tr("当前没有进行中的执行");
}

QString SpaceAnalysisTrashPanelPresenter::reviewNote() const
{
    return m_trash ? m_trash->reviewNote() : QString();
}

bool SpaceAnalysisTrashPanelPresenter::hasReceipt() const
{
    return m_trash && m_trash->receipt().has_value();
}

bool SpaceAnalysisTrashPanelPresenter::receiptCancelled() const
{
    return hasReceipt() && m_trash->receipt()->cancelled;
}

QString SpaceAnalysisTrashPanelPresenter::receiptCounts() const
{
    if (!hasReceipt())
        return {};
    const SpaceAnalysisTrashReceipt &receipt = *m_trash->receipt();
    // Whatever was not moved counts as the rest, whether refused or left over after a stop. With 5
    // items of which 3 moved, the line reads 3 moved, 2 not moved, and the bytes of those 3.
    const qsizetype moved = receipt.movedCount();
    return tr("已移入 %1 项 · 未移动 %2 项 · %3")
        .arg(DisplayNumber::groupedInteger(moved),
             DisplayNumber::groupedInteger(receipt.items.size() - moved),
             SpaceAnalysisByteCount::text(receipt.movedBytes()));
}

// Joins the parts in speaking order and avoids saying the outcome twice. An item skipped after a
// stop has a sentence that does not begin with the "not moved" wording, so that outcome is put in
// front, followed by the code, the sentence, the path and the size.
QString SpaceAnalysisTrashPanelPresenter::receiptRowValue(const SpaceAnalysisTrashReceiptItem &item)
{
    const QString outcome = item.movedToTrash ? tr("已移入废纸篓") : tr("未移动");
    const QString code = tr("原因码 %1").arg(item.reasonCodeText());
    const QString place = tr("路径 %1").arg(item.path);
    const QString bytes = SpaceAnalysisByteCount::text(item.bytes);
    // An item's sentence that opens with the outcome says it first, in its own words.
    if (item.text.startsWith(outcome))
        return AccessibleText::joined({item.text, code, place, bytes});
    return AccessibleText::joined({outcome, code, item.text, place, bytes});
}

QVariantList SpaceAnalysisTrashPanelPresenter::receiptRows() const
{
    if (!hasReceipt())
        return {};
    QVariantList rows;
    for (const SpaceAnalysisTrashReceiptItem &item : m_trash->receipt()->items) {
        rows.append(QVariantMap{
            {QStringLiteral("path"), item.path},
            {QStringLiteral("displayName"), item.displayName},
            {QStringLiteral("text"), item.text},
            {QStringLiteral("reasonCode"), item.reasonCodeText()},
            {QStringLiteral("moved"), item.movedToTrash},
            {QStringLiteral("accessibleValue"), receiptRowValue(item)},
        });
    }
    return rows;
}

QVariantMap SpaceAnalysisTrashPanelPresenter::itemRow(const QString &path, const QString &displayName,
                                                      int) const
{
    // Whether a file counts as ignored depends on its path alone.
    SpaceAnalysisEntry entry;
    entry.path = path;
    // Without a trash model a row is neither ignored nor checked, and it is disabled. An ignored
    // row keeps showing its tick state but cannot be changed.
    const bool ignored = m_trash && m_trash->isIgnored(entry);
    const bool checked = m_trash && m_trash->selection().contains(path);
    return {
        {QStringLiteral("checked"), checked},
        {QStringLiteral("enabled"), m_trash && !ignored && !isExecuting()},
        {QStringLiteral("accessibleName"), tr("选择 %1").arg(displayName)},
        {QStringLiteral("accessibleHint"),
         ignored ? tr("该项命中忽略列表，不可选择") : tr("逐项选择后可在本区审阅并移入系统废纸篓")},
    };
}

void SpaceAnalysisTrashPanelPresenter::toggle(const QString &path)
{
    if (!m_trash || isExecuting())
        return;
    // Walks a copy of the list, so the entry stays valid even if the signals sent by
    // toggleSelection() change the model. The first match ends the search.
    for (const SpaceAnalysisEntry &entry : entriesOnOffer()) {
        if (entry.path == path) {
            m_trash->toggleSelection(entry);
            return;
        }
    }
}

void SpaceAnalysisTrashPanelPresenter::clearSelection()
{
    if (canClearSelection())
        m_trash->clearSelection();
}

void SpaceAnalysisTrashPanelPresenter::execute()
{
    // Needs no check of its own: the model refuses to start while a move runs or when nothing is
    // ticked.
    if (m_trash)
        m_trash->execute(entriesOnOffer());
}

void SpaceAnalysisTrashPanelPresenter::cancel()
{
    // Only asks for the stop. The phase stays executing until the item under way has ended and the
    // receipt is published.
    if (m_trash && m_trash->hasExecutionTask())
        m_trash->cancelExecution();
}

void SpaceAnalysisTrashPanelPresenter::clearReceipt()
{
    // Going back to idle during a move would make canExecute() true again and allow a second run
    // beside the first.
    if (!m_trash || isExecuting())
        return;
    m_trash->setReceipt(std::nullopt);
    m_trash->setPhase(SpaceAnalysisTrashViewModel::Phase::idle);
}
