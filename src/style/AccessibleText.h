#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Names that assistive technology reads for controls repeated once per row: the control's own label
// first, then what it acts on ("逐项复核：用户与应用缓存"), so that a list of them can be told apart.
// The label shown on screen stays as it is.
class AccessibleText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // `label` alone when `target` is empty.
    Q_INVOKABLE static QString targeted(const QString &label, const QString &target);
    // The parts of one reading (a value and a hint) in order, each after a comma, or straight after
    // one that ends its sentence ("…任何文件。" then "移入前请逐项确认"); empty parts left out.
    Q_INVOKABLE static QString joined(const QStringList &parts);

    static AccessibleText *create(class QQmlEngine *, class QJSEngine *);
};
