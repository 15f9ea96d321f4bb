#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The common ground of lists whose rows the user ticks one by one: rows known by an identifier that
// names their content, and the set of identifiers ticked. A new set of rows (other identifiers, or
// another order) resets the list; a change of ticks alone refreshes the tick role of the rows, so
// that a view keeps its row items, its place in the list and the keyboard on the box just ticked.
// UI thread.
class TickedRowListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;

Q_SIGNALS:
    void countChanged();

protected:
    bool isTicked(int row) const;
    // Takes the rows known by `rowIDs`, in order, with `tickedIDs` ticked. `putRows` stores the rows'
    // own content; it runs only when the identifiers changed, inside the reset. When only the ticks
    // changed, the rows' `tickRole` is refreshed.
    void update(const QStringList &rowIDs, const QSet<QString> &tickedIDs, int tickRole,
                const std::function<void()> &putRows);

private:
    QStringList m_rowIDs;
    QSet<QString> m_tickedIDs;
};
