#pragma once

#include "SpaceAnalysisRowListModel.h"
#include "SpaceAnalysisTreeNode.h"

#include <QSet>

// The visible rows of the results page's directory tree, each with whether it is expanded. Kept in
// step by SpaceAnalysisResultsViewModel, which owns it; UI thread.
class SpaceAnalysisTreeRowListModel final : public SpaceAnalysisRowListModel
{
    Q_OBJECT

public:
    enum class Role
    {
        path = Qt::UserRole + 1,
        displayName,
        depth,
        totalBytes,
        sizeText,
        ownFileBytes,
        childDirectoryCount,
        fileCount,
        isReadable,
        pathIsExact,
        hasChildren,
        isExpanded,
    };

    using SpaceAnalysisRowListModel::SpaceAnalysisRowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SpaceAnalysisTreeNode> &rows() const { return m_rows; }
    void update(QList<SpaceAnalysisTreeNode> rows, QSet<QString> expandedPaths);

private:
    QList<SpaceAnalysisTreeNode> m_rows;
    QSet<QString> m_expandedPaths;
};
