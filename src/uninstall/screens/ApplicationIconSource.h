#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The address of an application's icon for QML; creating it (once per engine) installs the icon
// provider on that engine, so every screen that shows icons works in whatever engine loads it.
// UI thread.
class ApplicationIconSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ApplicationIconSource *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE static QUrl url(const QString &bundlePath);

private:
    // Not default-constructible, so that the engine builds the singleton through create() (Qt 6.4
    // prefers a default constructor over create()).
    ApplicationIconSource() = default;
};
