/*
 * Maps a fixed set of settings addresses to panels of two desktop settings programs and starts the
 * first program that is installed. open() looks the address up in the table, then asks the finder
 * for each program in order and hands the path and the panel's arguments to the starter. Finder
 * and starter are passed in as functions; the live ones use QStandardPaths and QProcess.
 */
#include "DesktopSystemSettingsOpener.h"

#include "PlatformLogging.h"

#include <QProcess>
#include <QStandardPaths>

#include <optional>

namespace {

// One known address and its panel in each settings program; a null panel means the program has
// none for it, an empty one opens the program's overview.
struct SettingsOpenerPanel
{
    const char16_t *address;
    std::optional<QStringList> gnomePanel;
    std::optional<QStringList> plasmaPanel;
};

const QList<SettingsOpenerPanel> &settingsOpenerPanels()
{
    // An empty QStringList still counts as a panel: the program is started without arguments. Only
    // std::nullopt means that there is none.
    static const QList<SettingsOpenerPanel> panels{
        {u"x-apple.systempreferences:com.apple.preference.notifications",
         QStringList{QStringLiteral("notifications")}, QStringList{QStringLiteral("kcm_notifications")}},
        {u"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension",
         QStringList{QStringLiteral("privacy")}, QStringList{}},
        {u"/System/Applications/System Settings.app", QStringList{}, QStringList{}},
        {u"file:///System/Applications/System Settings.app", QStringList{}, QStringList{}},
    };
    return panels;
}

} // namespace

DesktopSystemSettingsOpener::DesktopSystemSettingsOpener(ProgramFinder findProgram,
                                                         ProcessStarter startProcess)
    : m_findProgram(std::move(findProgram)), m_startProcess(std::move(startProcess))
{
}

bool DesktopSystemSettingsOpener::open(const QString &address)
{
    const auto &panels = settingsOpenerPanels();
    const auto known = std::find_if(panels.cbegin(), panels.cend(), [&](const SettingsOpenerPanel &panel) {
        // The whole address must match exactly, which is why the settings application is listed
        // both as a path and as a file URL.
        return address == QStringView(panel.address);
    });
    if (known == panels.cend()) {
        qCInfo(lcPlatform, "No desktop settings panel for this address; nothing opened.");
        return false;
    }
    const struct
    {
        QString name;
        // A reference is enough, since the table is static and outlives this call.
        const std::optional<QStringList> &arguments;
    } programs[]{{QStringLiteral("gnome-control-center"), known->gnomePanel},
                 {QStringLiteral("systemsettings"), known->plasmaPanel}};
    // The order is the preference. With only systemsettings installed, the notifications address
    // skips the first entry and starts it with "kcm_notifications".
    for (const auto &program : programs) {
        const QString path = m_findProgram(program.name);
        if (path.isEmpty())
            continue;
        // An installed program without a panel ends the search; the next program is not tried in
        // its place.
        if (!program.arguments)
            return false;
        return m_startProcess(path, *program.arguments);
    }
    qCInfo(lcPlatform, "No desktop settings program is installed; nothing opened.");
    return false;
}

DesktopSystemSettingsOpener::ProgramFinder DesktopSystemSettingsOpener::liveProgramFinder()
{
    return [](const QString &name) { return QStandardPaths::findExecutable(name); };
}

DesktopSystemSettingsOpener::ProcessStarter DesktopSystemSettingsOpener::liveProcessStarter()
{
    return [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
}
