#pragma once

#include <QString>

// Opens the desktop's settings at the place a settings address names. The addresses are the
// application's own ("x-apple.systempreferences:com.apple.preference.notifications", …), taken
// verbatim. Called on the UI thread, only at the user's request.
// Implementations: DesktopSystemSettingsOpener (live), InjectedSystemSettingsOpener.
class SystemSettingsOpening
{
public:
    virtual ~SystemSettingsOpening() = default;

    // True when a settings program was started for the address; false for an address with no
    // counterpart on this desktop, an unknown one, or when no settings program could be started.
    virtual bool open(const QString &address) = 0;
};
