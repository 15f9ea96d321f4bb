#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

// Runs `publish` with the model on the UI thread if the model still exists by then. Screen models
// hand their workers' progress on with it; callable from any thread.
template <typename Model, typename Publish>
void publishOnUiThread(const QPointer<Model> &model, Publish publish)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [model, publish = std::move(publish)] {
            if (model)
                publish(*model);
        },
        Qt::QueuedConnection);
}
