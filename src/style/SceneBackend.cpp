#include "SceneBackend.h"

#include <QQuickWindow>

bool SceneBackend::software()
{
    // The backend asked for, by name: QQuickWindow::setGraphicsApi(Software) asks for it so, as
    // QT_QUICK_BACKEND does.
    return QQuickWindow::sceneGraphBackend() == u"software";
}

SceneBackend *SceneBackend::create(QQmlEngine *, QJSEngine *)
{
    return new SceneBackend;
}
