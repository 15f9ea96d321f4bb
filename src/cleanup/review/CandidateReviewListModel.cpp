/*
 * Serves the candidate rows of the review sheet to QML, one value per role. update() passes the
 * candidates' ids and the ticks to the base class, which keeps the tick state that data() reads
 * back through isTicked. Ids and candidates must stay in the same order, because one row number
 * looks up both.
 */
#include "CandidateReviewListModel.h"

#include "CandidateReviewRowText.h"

QVariant CandidateReviewListModel::data(const QModelIndex &index, int role) const
{
    // Invalid, foreign and child indexes stop here, so the subscript below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CleanupFileCandidate &candidate = m_candidates[index.row()];
    // A role outside the enum, such as Qt::DisplayRole, matches no case and gives an empty
    // QVariant.
    switch (Role(role)) {
    case Role::candidateID:
        return candidate.id();
    case Role::fileName:
        return CandidateReviewRowText::fileName(candidate);
    case Role::path:
        return candidate.path();
    case Role::sizeText:
        return CandidateReviewRowText::sizeText(candidate);
    case Role::toggleLabel:
        return CandidateReviewRowText::toggleLabel(candidate);
    case Role::isSelected:
        return isTicked(index.row());
    }
    return {};
}

QHash<int, QByteArray> CandidateReviewListModel::roleNames() const
{
    return {
        {int(Role::candidateID), "candidateID"}, {int(Role::fileName), "fileName"},
        {int(Role::path), "path"},               {int(Role::sizeText), "sizeText"},
        {int(Role::toggleLabel), "toggleLabel"}, {int(Role::isSelected), "isSelected"},
    };
}

void CandidateReviewListModel::update(const QList<CleanupFileCandidate> &candidates, const QSet<QString> &tickedIDs)
{
    QStringList ids;
    ids.reserve(candidates.size());
    for (const CleanupFileCandidate &candidate : candidates)
        ids.append(candidate.id());
    // The candidates are replaced inside the callback, not before the call, so that the rows do
    // not change ahead of the base's own update.
    TickedRowListModel::update(ids, tickedIDs, int(Role::isSelected), [&] { m_candidates = candidates; });
}
