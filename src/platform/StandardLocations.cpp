/*
 * Builds paths by adding fixed names to four base folders: home, data, caches and configuration.
 * live() takes these from the platform, while the constructor accepts them as given. The methods
 * only compose text; they neither create a folder nor check that it exists.
 */
#include "StandardLocations.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString firstOr(QStandardPaths::StandardLocation location, const QString &fallback)
{
    // Qt returns an empty path when it cannot determine the location.
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? fallback : QDir::cleanPath(path);
}

} // namespace

StandardLocations StandardLocations::live()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    // The generic locations carry no application name; the methods below add it, as in "~/.cache"
    // to "~/.cache/Mirelune".
    return StandardLocations(home, firstOr(QStandardPaths::GenericDataLocation, home + u"/.local/share"),
                             firstOr(QStandardPaths::GenericCacheLocation, home + u"/.cache"),
                             firstOr(QStandardPaths::GenericConfigLocation, home + u"/.config"));
}

// The paths are stored uncleaned. A home with a trailing slash would keep shownPath() from
// recognising the paths inside it.
StandardLocations::StandardLocations(QString homeDirectory, QString applicationSupportDirectory,
                                     QString cachesDirectory, QString configurationDirectory)
    : m_home(std::move(homeDirectory)), m_applicationSupport(std::move(applicationSupportDirectory)),
      m_caches(std::move(cachesDirectory)), m_configuration(std::move(configurationDirectory))
{
}

QString StandardLocations::mireluneDataDirectory() const
{
    return m_applicationSupport + u"/Mirelune";
}

QString StandardLocations::ignoreRulesDirectory() const
{
    // Differs from mireluneDataDirectory() by the space alone; merging the two names would leave
    // existing rules unread.
    return m_applicationSupport + u"/Mire Lune";
}

QString StandardLocations::shownPath(const QString &path) const
{
    // With "/" as home there is no useful prefix to shorten.
    if (m_home.isEmpty() || m_home == u"/")
        return path;
    if (path == m_home)
        return QStringLiteral("~");
    // The slash test keeps out siblings: with home "/home/me", "/home/me/a" becomes "~/a" but
    // "/home/mel/a" stays. The home itself has returned above, so at() has a character to read.
    if (path.startsWith(m_home) && path.at(m_home.size()) == u'/')
        return u'~' + path.mid(m_home.size());
    return path;
}

QString StandardLocations::mireluneCachesDirectory() const
{
    return m_caches + u"/Mirelune";
}

QString StandardLocations::userDefaultsFile() const
{
    return m_configuration + u"/Mirelune/defaults.json";
}

QString StandardLocations::trashDirectory() const
{
    // Beside the application's own folder, not in it: this is the trash the desktop shares.
    return m_applicationSupport + u"/Trash";
}

QString StandardLocations::libraryDirectory() const
{
    // Hangs on the home folder alone, so XDG variables do not move it or the folders below it.
    return m_home + u"/Library";
}

QString StandardLocations::userCachesDirectory() const
{
    return libraryDirectory() + u"/Caches";
}

QString StandardLocations::userLogsDirectory() const
{
    return libraryDirectory() + u"/Logs";
}

QString StandardLocations::crashReportsDirectory() const
{
    return libraryDirectory() + u"/Application Support/CrashReporter";
}

QString StandardLocations::downloadsDirectory() const
{
    return m_home + u"/Downloads";
}

QString StandardLocations::userApplicationsDirectory() const
{
    return m_home + u"/Applications";
}

QString StandardLocations::preferencesDirectory() const
{
    return libraryDirectory() + u"/Preferences";
}

QString StandardLocations::savedApplicationStateDirectory() const
{
    return libraryDirectory() + u"/Saved Application State";
}

QString StandardLocations::libraryApplicationSupportDirectory() const
{
    // Not applicationSupportDirectory(), which is the data folder the application writes to.
    return libraryDirectory() + u"/Application Support";
}

QString StandardLocations::containersDirectory() const
{
    return libraryDirectory() + u"/Containers";
}

QString StandardLocations::httpStoragesDirectory() const
{
    return libraryDirectory() + u"/HTTPStorages";
}

QString StandardLocations::webKitDirectory() const
{
    return libraryDirectory() + u"/WebKit";
}

QString StandardLocations::applicationScriptsDirectory() const
{
    return libraryDirectory() + u"/Application Scripts";
}

QString StandardLocations::userLaunchAgentsDirectory() const
{
    return libraryDirectory() + u"/LaunchAgents";
}

QString StandardLocations::documentsDirectory() const
{
    // A fixed name, as for Downloads and Desktop: a folder the user has renamed or moved is not
    // followed.
    return m_home + u"/Documents";
}

QString StandardLocations::desktopDirectory() const
{
    return m_home + u"/Desktop";
}
