#pragma once

#include <QObject>

// Whether this application is the active one, and the moment it becomes active again. Confined to the
// UI thread. Implementations: SystemApplicationActivation (live), InjectedApplicationActivation.
class ApplicationActivation : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isActive() const = 0;

Q_SIGNALS:
    // The application has returned to the foreground.
    void becameActive();
};
