/*
 * Holds row identifiers and ticks for a list model, and turns each update into the smallest notice
 * that fits: a reset when the identifiers differ, a tick refresh when only the ticks do, otherwise
 * nothing.
 */
#include "TickedRowListModel.h"

int TickedRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rowIDs.size());
}

bool TickedRowListModel::isTicked(int row) const
{
    return row >= 0 && row < m_rowIDs.size() && m_tickedIDs.contains(m_rowIDs.at(row));
}

void TickedRowListModel::update(const QStringList &rowIDs, const QSet<QString> &tickedIDs, int tickRole,
                                const std::function<void()> &putRows)
{
    if (rowIDs != m_rowIDs) {
        const qsizetype oldCount = m_rowIDs.size();
        beginResetModel();
        m_rowIDs = rowIDs;
        m_tickedIDs = tickedIDs;
        putRows();
        endResetModel();
        if (oldCount != m_rowIDs.size())
            Q_EMIT countChanged();
        return;
    }
    if (tickedIDs == m_tickedIDs)
        return;
    m_tickedIDs = tickedIDs;
    // An empty list has no last row to name, so changed ticks are stored without a signal.
    if (!m_rowIDs.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rowIDs.size()) - 1), {tickRole});
}
