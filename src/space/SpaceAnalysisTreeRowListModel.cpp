/*
 * Serves the tree's visible rows to a Qt view and keeps each row's expanded flag beside them. The
 * rows and the set of expanded paths arrive together through update(); data() answers from both,
 * looking the flag up by path at each request, so a row itself does not carry it.
 */
#include "SpaceAnalysisTreeRowListModel.h"

#include "SpaceAnalysisByteCount.h"

QVariant SpaceAnalysisTreeRowListModel::data(const QModelIndex &index, int role) const
{
    // An index of another model, one out of range or one with a parent gets an empty variant and
    // never reaches at().
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SpaceAnalysisTreeNode &node = m_rows.at(index.row());
    // The roles start above Qt::UserRole, so Qt's built-in roles match no case and drop to the
    // DisplayRole test below.
    switch (Role(role)) {
    case Role::path:
        return node.path;
    case Role::displayName:
        return node.displayName;
    case Role::depth:
        return qlonglong(node.depth);
    case Role::totalBytes:
        return qlonglong(node.totalBytes);
    case Role::sizeText:
        return SpaceAnalysisByteCount::text(node.totalBytes);
    case Role::ownFileBytes:
        return qlonglong(node.ownFileBytes);
    case Role::childDirectoryCount:
        return qlonglong(node.childDirectoryCount);
    case Role::fileCount:
        return qlonglong(node.fileCount);
    case Role::isReadable:
        return node.isReadable;
    case Role::pathIsExact:
        return node.pathIsExact;
    case Role::hasChildren:
        return node.childDirectoryCount > 0;
    case Role::isExpanded:
        return m_expandedPaths.contains(node.path);
    }
    if (role == Qt::DisplayRole)
        return node.displayName;
    return {};
}

QHash<int, QByteArray> SpaceAnalysisTreeRowListModel::roleNames() const
{
    return {
        {int(Role::path), "path"},
        {int(Role::displayName), "displayName"},
        {int(Role::depth), "depth"},
        {int(Role::totalBytes), "totalBytes"},
        {int(Role::sizeText), "sizeText"},
        {int(Role::ownFileBytes), "ownFileBytes"},
        {int(Role::childDirectoryCount), "childDirectoryCount"},
        {int(Role::fileCount), "fileCount"},
        {int(Role::isReadable), "isReadable"},
        {int(Role::pathIsExact), "pathIsExact"},
        {int(Role::hasChildren), "hasChildren"},
        {int(Role::isExpanded), "isExpanded"},
    };
}

void SpaceAnalysisTreeRowListModel::update(QList<SpaceAnalysisTreeNode> rows, QSet<QString> expandedPaths)
{
    replaceRows(m_rows, std::move(rows));
    // The old set is kept for the comparison below: a row whose path was expanded before and is
    // not now, or the reverse, announces its isExpanded role alone. The new set must be in place
    // before the signal, because a view may call data() from within it.
    const QSet<QString> previous = std::exchange(m_expandedPaths, std::move(expandedPaths));
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        const QString &path = m_rows.at(row).path;
        if (previous.contains(path) != m_expandedPaths.contains(path)) {
            const QModelIndex changed = index(int(row));
            Q_EMIT dataChanged(changed, changed, {int(Role::isExpanded)});
        }
    }
}
