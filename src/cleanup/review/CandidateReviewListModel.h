#pragma once

#include "CleanupFileCandidate.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// The rows of the review sheet's candidate list: the candidates the search keeps, each with its
// texts and whether it is ticked. A new set of candidates resets the list; a change of ticks alone
// only refreshes the tick role, so the list keeps its scroll position. Owned by CandidateReviewModel;
// UI thread.
class CandidateReviewListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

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

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<CleanupFileCandidate> &candidates() const { return m_candidates; }
    void update(const QList<CleanupFileCandidate> &candidates, const QSet<QString> &tickedIDs);

Q_SIGNALS:
    void countChanged();

private:
    QList<CleanupFileCandidate> m_candidates;
    QSet<QString> m_tickedIDs;
};
