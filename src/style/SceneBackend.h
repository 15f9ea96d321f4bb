#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Which Qt Quick renderer draws the windows of this process, for screens that must draw differently
// on one of them. The choice is made before the first window exists and holds for the whole run.
class SceneBackend : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool software READ software CONSTANT)

public:
    // Whether Qt Quick's software backend draws the windows.
    static bool software();

    static SceneBackend *create(class QQmlEngine *, class QJSEngine *);
};
