#pragma once

#include <QObject>
#include <QSize>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQuickWindow;
class QQuickItem;

// Loads QML screens offscreen for a test and collects every QML warning, so that a test can fail
// on any of them. The engine finds the application's modules under qrc:/qt/qml.
class QmlTestHarness
{
public:
    QmlTestHarness();
    ~QmlTestHarness();

    QQmlEngine &engine() { return *m_engine; }

    // Creates `source` (QML text, e.g. "import Mirelune.App\nRootView { … }") with the given initial
    // properties. A visual item is placed in an offscreen window of the given size and shown.
    QObject *create(const QByteArray &source, const QVariantMap &properties = {}, QSize windowSize = QSize(1180, 760));

    QQuickWindow *window() const { return m_window.get(); }
    // Every warning the engine or Qt Quick reported since the harness was created.
    QStringList warnings() const { return m_warnings; }

    // Finds a descendant item by objectName.
    static QQuickItem *findItem(QObject *root, const QString &objectName);
    // Scrolls the flickable until `target`, somewhere in its content, stands wholly in view, waiting
    // for a page that is still settling its layout; false when it never does.
    static bool scrollIntoView(QQuickItem *flickable, QQuickItem *target);

private:
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_object;
    QStringList m_warnings;
};
