#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The two-button page switch of the cleanup section: for each page in order its title, symbol,
// shortcut and the texts of its tooltip and accessibility. Shortcuts use the Ctrl key and say so.
// Holds no state; UI thread.
class SpaceCleanupPageSwitch : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each {id, title, symbol, shortcut, toolTip, accessibleLabel, accessibleHint}.
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)

public:
    using QObject::QObject;

    static QVariantList pages();
};
