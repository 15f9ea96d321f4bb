/*
 * Gives QML the icon addresses and makes sure the engine can answer them.
 */
#include "ApplicationIconSource.h"

#include "ApplicationIconProvider.h"

#include <QQmlEngine>

ApplicationIconSource *ApplicationIconSource::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine takes ownership of the provider. One already installed under this name is kept.
    if (!engine->imageProvider(ApplicationIconProvider::providerName()))
        engine->addImageProvider(ApplicationIconProvider::providerName(), new ApplicationIconProvider);
    return new ApplicationIconSource;
}

QUrl ApplicationIconSource::url(const QString &bundlePath)
{
    return ApplicationIconProvider::sourceFor(bundlePath);
}
