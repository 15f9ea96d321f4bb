/*
 * Sorts the built rows of a list by index and restacks them to match, leaving the item tree alone
 * when the order already holds.
 */
#include "ListRowOrder.h"

#include <QQuickItem>

#include <algorithm>

void ListRowOrder::restack(QQuickItem *content)
{
    if (!content)
        return;
    QList<std::pair<int, QQuickItem *>> rows;
    for (QQuickItem *child : content->childItems()) {
        bool isNumber = false;
        const int index = child->property("index").toInt(&isNumber);
        if (isNumber && index >= 0)
            rows.append({index, child});
    }
    if (std::ranges::is_sorted(rows, {}, &std::pair<int, QQuickItem *>::first))
        return;
    std::ranges::stable_sort(rows, {}, &std::pair<int, QQuickItem *>::first);
    // The lowest row stays put and each later one follows its predecessor: from 2, 0, 1, row 1
    // goes after 0, then 2 after 1.
    for (qsizetype i = 1; i < rows.size(); ++i)
        rows[i].second->stackAfter(rows[i - 1].second);
}

ListRowOrder *ListRowOrder::create(QQmlEngine *, QJSEngine *)
{
    return new ListRowOrder;
}
