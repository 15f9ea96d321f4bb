#pragma once

#include "CleanupFileCandidate.h"
#include "TickedRowListModel.h"

#include <QList>
#include <QSet>
#include <QString>

// The rows of the review sheet's candidate list: the candidates the search keeps, each with its
// texts and whether it is ticked. A new set of candidates resets the list; a change of ticks alone
// only refreshes the tick role, so the list keeps its scroll position. Owned by CandidateReviewModel;
// UI thread.
class CandidateReviewListModel : public TickedRowListModel
{
    Q_OBJECT

public:
    enum class Role
    {
        candidateID = Qt::UserRole + 1,
        fileName,
        path,
        sizeText,
        toggleLabel,
        isSelected,
    };

    using TickedRowListModel::TickedRowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<CleanupFileCandidate> &candidates() const { return m_candidates; }
    void update(const QList<CleanupFileCandidate> &candidates, const QSet<QString> &tickedIDs);

private:
    QList<CleanupFileCandidate> m_candidates;
};
