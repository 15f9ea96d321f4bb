/*
 * Turns Qt's application state changes into becameActive() and answers isActive() from the current
 * state.
 */
#include "SystemApplicationActivation.h"

#include <QGuiApplication>

SystemApplicationActivation::SystemApplicationActivation(QObject *parent) : ApplicationActivation(parent)
{
    // Looked up only here: an application created later is not connected, though isActive() looks
    // again on each call.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Q_EMIT becameActive();
    });
}

bool SystemApplicationActivation::isActive() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
