#pragma once

#include "AppResidueCandidate.h"
#include "TickedRowListModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The leftover rows of the application detail pane: each visible leftover with its row texts
// (UninstallItemRowText::residueRow) and whether it is ticked. A tick only refreshes the tick of the
// rows, so that each row, its tick box and the keyboard on it stay where they are. Owned by
// ApplicationDetailPresenter; UI thread.
class ResidueRowListModel : public TickedRowListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by ApplicationDetailPresenter")

public:
    enum class Role
    {
        residueID = Qt::UserRole + 1,
        residue,
        isSelected,
    };

    using TickedRowListModel::TickedRowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(const QList<AppResidueCandidate> &residues, const QSet<QString> &tickedIDs);

private:
    QList<AppResidueCandidate> m_residues;
};
