#pragma once

#include "SpaceAnalysisEntry.h"
#include "SpaceAnalysisRowListModel.h"

// A list of measured files as the results page and the manual trash show them: the large files,
// or the shown selection of them. Kept in step by SpaceAnalysisResultsViewModel, which owns it;
// UI thread.
class SpaceAnalysisEntryListModel final : public SpaceAnalysisRowListModel
{
    Q_OBJECT

public:
    enum class Role
    {
        path = Qt::UserRole + 1,
        displayName,
        kindTitle,
        allocatedBytes,
        sizeText,
        logicalBytes,
        modifiedAt,
        rootPath,
        isHardLinked,
        isDatalessPlaceholder,
        pathIsExact,
    };

    using SpaceAnalysisRowListModel::SpaceAnalysisRowListModel;

    int count() const override { return int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<SpaceAnalysisEntry> &rows() const { return m_rows; }
    void update(QList<SpaceAnalysisEntry> rows) { replaceRows(m_rows, std::move(rows)); }

private:
    QList<SpaceAnalysisEntry> m_rows;
};
