/*
 * Turns two row counts and the lengths of the unchanged head and tail into one insert, remove or
 * reset notice around `swap`, or runs `swap` alone when no row was added or removed.
 */
#include "SpaceAnalysisRowListModel.h"

void SpaceAnalysisRowListModel::announceChange(qsizetype oldCount, qsizetype newCount, qsizetype prefix,
                                               qsizetype suffix, const std::function<void()> &swap)
{
    const qsizetype removed = oldCount - prefix - suffix;
    const qsizetype added = newCount - prefix - suffix;
    if (removed == 0 && added == 0) {
        swap();
        return;
    }
    if (removed == 0) {
        // The last row is inclusive: prefix 2 with 3 rows added announces rows 2 to 4.
        beginInsertRows({}, int(prefix), int(prefix + added - 1));
        swap();
        endInsertRows();
    } else if (added == 0) {
        beginRemoveRows({}, int(prefix), int(prefix + removed - 1));
        swap();
        endRemoveRows();
    } else {
        beginResetModel();
        swap();
        endResetModel();
    }
    if (oldCount != newCount)
        Q_EMIT countChanged();
}
