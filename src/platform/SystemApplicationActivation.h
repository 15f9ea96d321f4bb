#pragma once

#include "ApplicationActivation.h"

// The application's state as the windowing system reports it (QGuiApplication::applicationState).
// Without a GUI application (a command-line tool, a test) the application counts as active and never
// becomes active again. Confined to the UI thread.
class SystemApplicationActivation final : public ApplicationActivation
{
    Q_OBJECT

public:
    explicit SystemApplicationActivation(QObject *parent = nullptr);

    bool isActive() const override;
};
