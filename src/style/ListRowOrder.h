#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Keeps the rows a list view has built in list order among the items of its content, the order the
// Tab chain and assistive technology follow: a list view adds a row it builds after every other, so
// a row built later than the rows around it (a folder opened above the last row, a row taken back
// from the pool for another place) would otherwise come last. A row is a child with an int `index`
// property of zero or more; other children keep their places. UI thread only.
class ListRowOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Restacks the rows among the children of `content` by their index; does nothing when they stand
    // in order already.
    Q_INVOKABLE static void restack(QQuickItem *content);

    static ListRowOrder *create(class QQmlEngine *, class QJSEngine *);
};
