/*
 * Supplies the leftovers' ids and texts for a list whose ticks the base class keeps. m_residues is
 * indexed by the same row numbers as the base's rows, so the two must change together.
 */
#include "ResidueRowListModel.h"

#include "UninstallItemRowText.h"

QVariant ResidueRowListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppResidueCandidate &residue = m_residues[index.row()];
    switch (Role(role)) {
    case Role::residueID:
        return residue.id;
    case Role::residue:
        return UninstallItemRowText::residueRow(residue);
    case Role::isSelected:
        return isTicked(index.row());
    }
    return {};
}

QHash<int, QByteArray> ResidueRowListModel::roleNames() const
{
    return {{int(Role::residueID), "residueID"},
            {int(Role::residue), "residue"},
            {int(Role::isSelected), "isSelected"}};
}

void ResidueRowListModel::update(const QList<AppResidueCandidate> &residues, const QSet<QString> &tickedIDs)
{
    QStringList ids;
    ids.reserve(residues.size());
    for (const AppResidueCandidate &residue : residues)
        ids.append(residue.id);
    // m_residues is assigned in the callback, which leaves the moment of the change to the base
    // class. The lambda refers to this call's arguments, so it must not be kept beyond the call.
    TickedRowListModel::update(ids, tickedIDs, int(Role::isSelected), [&] { m_residues = residues; });
}
