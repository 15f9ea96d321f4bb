#pragma once

#include "SystemSettingsOpening.h"

#include <QStringList>

#include <functional>

// Opens the settings addresses in the desktop's settings program: GNOME's gnome-control-center when
// it is installed, else Plasma's systemsettings, at the matching panel. The program is started
// detached with an argument list. Full Disk Access has no counterpart on this system and is never
// opened. Confined to the UI thread.
class DesktopSystemSettingsOpener final : public SystemSettingsOpening
{
public:
    // The full path of an installed program by name, or empty.
    using ProgramFinder = std::function<QString(const QString &name)>;
    // Starts the program detached; false when it could not be started.
    using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

    explicit DesktopSystemSettingsOpener(ProgramFinder findProgram = liveProgramFinder(),
                                         ProcessStarter startProcess = liveProcessStarter());

    bool open(const QString &address) override;

    static ProgramFinder liveProgramFinder();
    static ProcessStarter liveProcessStarter();

private:
    ProgramFinder m_findProgram;
    ProcessStarter m_startProcess;
};
