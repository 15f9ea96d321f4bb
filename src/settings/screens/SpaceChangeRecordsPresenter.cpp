/*
 * Presents the state of the space change history and leads the user through clearing it. Texts and
 * the clearing rule are static functions of a count and a condition, and the instance methods feed
 * them from the current store. Store signals are forwarded as one change signal, so QML reads the
 * values again. Clearing runs from requestClear to either confirmClear or dismissConfirmation.
 */
#include "SpaceChangeRecordsPresenter.h"

#include "DisplayNumber.h"

SpaceChangeRecordsPresenter::SpaceChangeRecordsPresenter(QObject *parent) : QObject(parent) {}

QString SpaceChangeRecordsPresenter::conditionText(SpaceChangeStoreCondition condition)
{
    switch (condition) {
    case SpaceChangeStoreCondition::ready:
        return {};
    case SpaceChangeStoreCondition::corrupt:
        return tr("历史记录文件无法读取或校验失败；原文件已保留，可在确认后清除并重新开始。");
    case SpaceChangeStoreCondition::migrationFailed:
        return tr("记录由更新版本的 Mire Lune 生成，本版本无法安全读取；原文件已保留，可在确认后清除。");
    case SpaceChangeStoreCondition::saltMissing:
        return tr("本地随机盐缺失，无法核对范围可比性；记录文件已保留，可在确认后清除并重新开始。");
    }
    // Reached only by a value outside the named conditions, which then reads like a ready store.
    return {};
}

QString SpaceChangeRecordsPresenter::countLine(qint64 count)
{
    return tr("已保留 %1 条记录").arg(DisplayNumber::groupedInteger(count));
}

QString SpaceChangeRecordsPresenter::clearAccessibleValue(qint64 count)
{
    return tr("当前 %1 条记录").arg(DisplayNumber::groupedInteger(count));
}

QString SpaceChangeRecordsPresenter::confirmationTitle(qint64 count)
{
    return tr("清除全部 %1 条空间变化记录？").arg(DisplayNumber::groupedInteger(count));
}

bool SpaceChangeRecordsPresenter::canClear(qint64 count, SpaceChangeStoreCondition condition)
{
    // A store that is not ready can be cleared even when it counts no records: 0 with corrupt
    // gives true, 0 with ready gives false.
    return count > 0 || condition != SpaceChangeStoreCondition::ready;
}

void SpaceChangeRecordsPresenter::setHistory(SpaceChangeHistoryStore *history)
{
    if (m_history == history)
        return;
    // Removes all connections from the old store to this object, so its later changes are not
    // reported as the new store's.
    if (m_history)
        disconnect(m_history, nullptr, this, nullptr);
    m_history = history;
    if (m_history) {
        connect(m_history, &SpaceChangeHistoryStore::snapshotsChanged, this,
                &SpaceChangeRecordsPresenter::recordsChanged);
        connect(m_history, &SpaceChangeHistoryStore::conditionChanged, this,
                &SpaceChangeRecordsPresenter::recordsChanged);
    }
    Q_EMIT historyChanged();
    // Count, condition text and clearability all depend on the store, so replacing it counts as a
    // change of records too.
    Q_EMIT recordsChanged();
}

int SpaceChangeRecordsPresenter::recordCount() const
{
    return m_history ? m_history->snapshotCount() : 0;
}

QString SpaceChangeRecordsPresenter::conditionText() const
{
    return m_history ? conditionText(m_history->condition()) : QString();
}

bool SpaceChangeRecordsPresenter::canClear() const
{
    return m_history && canClear(recordCount(), m_history->condition());
}

void SpaceChangeRecordsPresenter::requestClear()
{
    // A failure from an earlier attempt is withdrawn before the question is asked again.
    setClearFailed(false);
    setShowsConfirmation(true);
}

void SpaceChangeRecordsPresenter::confirmClear()
{
    // Closed before the store is touched, so the confirmation goes away whether clearing succeeds,
    // fails or finds no store.
    setShowsConfirmation(false);
    if (!m_history)
        return;
    // Only the failed result is recorded here; changed records reach QML through the store's own
    // signals.
    if (m_history->clear() == SpaceChangeHistoryStore::ClearResult::failed)
        setClearFailed(true);
}

void SpaceChangeRecordsPresenter::dismissConfirmation()
{
    setShowsConfirmation(false);
}

void SpaceChangeRecordsPresenter::setShowsConfirmation(bool shows)
{
    if (m_showsConfirmation == shows)
        return;
    m_showsConfirmation = shows;
    Q_EMIT showsConfirmationChanged();
}

void SpaceChangeRecordsPresenter::setClearFailed(bool failed)
{
    if (m_clearFailed == failed)
        return;
    m_clearFailed = failed;
    Q_EMIT clearFailedChanged();
}
