#include "CandidateReviewListModel.h"

#include "CandidateReviewRowText.h"

#include <algorithm>

int CandidateReviewListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_candidates.size());
}

QVariant CandidateReviewListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CleanupFileCandidate &candidate = m_candidates[index.row()];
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
        return m_tickedIDs.contains(candidate.id());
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
    const bool sameRows = std::ranges::equal(candidates, m_candidates, {}, &CleanupFileCandidate::id,
                                             &CleanupFileCandidate::id);
    if (!sameRows) {
        const qsizetype oldCount = m_candidates.size();
        beginResetModel();
        m_candidates = candidates;
        m_tickedIDs = tickedIDs;
        endResetModel();
        if (oldCount != m_candidates.size())
            Q_EMIT countChanged();
        return;
    }
    if (tickedIDs == m_tickedIDs)
        return;
    m_tickedIDs = tickedIDs;
    if (!m_candidates.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_candidates.size()) - 1), {int(Role::isSelected)});
}
