/*
 * Builds a QML object from source text, shows it in a window if it is visual, and gathers warnings
 * from two sources: the engine's own signal and the process-wide Qt message handler. That handler
 * is shared by the harnesses through a list of their warning lists, so each must stay registered
 * for its whole life. The static helpers search the created tree and scroll within it.
 */
#include "QmlTestHarness.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Warnings go to every harness alive, which may overlap and end in any order: the handler is put in
// place by the first and the one found before it restored by the last, so it never calls itself.
QList<QStringList *> activeWarningLists;
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // QtInfoMsg numbers above the warning levels; information is not a warning.
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        for (QStringList *warnings : std::as_const(activeWarningLists))
            warnings->append(message);
    }
    // Passes the message on, so collecting does not silence the usual output.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

QmlTestHarness::QmlTestHarness() : m_engine(std::make_unique<QQmlEngine>())
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_engine.get(),
                     [this](const QList<QQmlError> &errors) {
                         for (const QQmlError &error : errors)
                             m_warnings.append(error.toString());
                     });
    if (activeWarningLists.isEmpty())
        previousHandler = qInstallMessageHandler(collectWarnings);
    activeWarningLists.append(&m_warnings);
}

QmlTestHarness::~QmlTestHarness()
{
    // The object goes before the window that shows it, and both before the engine they depend on.
    // The warning list is taken off last, so messages logged during this teardown are still
    // collected.
    m_object.reset();
    m_window.reset();
    m_engine.reset();
    activeWarningLists.removeOne(&m_warnings);
    if (activeWarningLists.isEmpty())
        qInstallMessageHandler(previousHandler);
}

QObject *QmlTestHarness::create(const QByteArray &source, const QVariantMap &properties, QSize windowSize)
{
    QQmlComponent component(m_engine.get());
    component.setData(source, QUrl(QStringLiteral("qrc:/test/TestScreen.qml")));
    // Qt 6.4 crashes creating a component that failed to compile; report its errors instead.
    if (component.isError()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    QObject *object = component.createWithInitialProperties(properties);
    if (!object) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    // Replaces, and so destroys, the object of an earlier call.
    m_object.reset(object);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(windowSize);
        // This sets only the visual parent; the object is still owned by m_object.
        item->setParentItem(m_window->contentItem());
        item->setSize(windowSize);
        m_window->show();
    }
    return object;
}

// Searches depth first through the visual children, then falls back to the QObject children,
// because the two trees need not match. An object with the right name that is not an item ends the
// search with null.
QQuickItem *QmlTestHarness::findItem(QObject *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    if (root->objectName() == objectName)
        return qobject_cast<QQuickItem *>(root);
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findItem(child, objectName))
                return found;
        }
    }
    return root->findChild<QQuickItem *>(objectName);
}

bool QmlTestHarness::scrollIntoView(QQuickItem *flickable, QQuickItem *target)
{
    if (!flickable || !target)
        return false;
    // Position and limits are worked out anew on each try, as the layout may still move. A target
    // taller than the flickable can't fit, so the wait runs out and gives false.
    return QTest::qWaitFor([&] {
        auto *content = flickable->property("contentItem").value<QQuickItem *>();
        const qreal top = target->mapToItem(content, QPointF()).y();
        const qreal maximum =
            std::max<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height());
        // Aims to leave 80 pixels above the target, within the scroll range. With a content height
        // of 2000 and a view of 760 the maximum is 1240, so a target at 1500 gives 1240, not 1420,
        // and stands at 260 in the view.
        flickable->setProperty("contentY", std::clamp<qreal>(top - 80, 0, maximum));
        const qreal inView = target->mapToItem(flickable, QPointF()).y();
        return inView >= 0 && inView + target->height() <= flickable->height();
    });
}
