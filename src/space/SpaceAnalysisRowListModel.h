#pragma once

#include <QAbstractListModel>
#include <QList>

#include <functional>

// The common ground of the results page's flat lists: a `count` property and row updates that keep
// a view's place. A new list that differs from the shown one by one run of rows added or removed
// (expanding or collapsing a folder, a rule hiding one file) is announced as that insertion or
// removal; any other change resets the list. UI thread.
class SpaceAnalysisRowListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    virtual int count() const = 0;
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : count(); }

Q_SIGNALS:
    void countChanged();

protected:
    // Swaps `next` in for `current`, announcing the change as narrowly as equality of rows allows.
    template <typename Row> void replaceRows(QList<Row> &current, QList<Row> next)
    {
        const qsizetype shorter = std::min(current.size(), next.size());
        qsizetype prefix = 0;
        while (prefix < shorter && current.at(prefix) == next.at(prefix))
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix
               && current.at(current.size() - 1 - suffix) == next.at(next.size() - 1 - suffix))
            ++suffix;
        announceChange(current.size(), next.size(), prefix, suffix, [&] { current = std::move(next); });
    }

private:
    void announceChange(qsizetype oldCount, qsizetype newCount, qsizetype prefix, qsizetype suffix,
                        const std::function<void()> &swap);
};
