#pragma once

#include <QString>

// Every folder the application writes, reads or scans, in one table.
//
// The application's own files follow the desktop's standard places (XDG here). The places it scans
// or cleans are its own rules and keep their fixed names, relative to the home folder or absolute.
// Components take the folders they need as constructor parameters, defaulting to live() values;
// tests build a StandardLocations over a temporary home instead.
class StandardLocations
{
public:
    // The live folders: the home folder from $HOME, the rest from QStandardPaths (which reads the
    // XDG variables), falling back to the usual places under the home folder.
    static StandardLocations live();

    StandardLocations(QString homeDirectory, QString applicationSupportDirectory, QString cachesDirectory,
                      QString configurationDirectory);

    // --- The application's own places ---
    QString homeDirectory() const { return m_home; }
    // The per-user data folder (~/.local/share).
    QString applicationSupportDirectory() const { return m_applicationSupport; }
    // "<data folder>/Mirelune": history, space-change and health files.
    QString mireluneDataDirectory() const;
    // "<data folder>/Mire Lune": the ignore rules, deliberately a separate folder.
    QString ignoreRulesDirectory() const;
    // A path as the interface shows it: inside the home folder, the home folder is written "~".
    QString shownPath(const QString &path) const;
    // The per-user cache folder ("Caches").
    QString cachesDirectory() const { return m_caches; }
    // "<Caches>/Mirelune".
    QString mireluneCachesDirectory() const;
    // The file that holds the user defaults.
    QString userDefaultsFile() const;
    // The user's Trash folder.
    QString trashDirectory() const;

    // --- Places the application scans or cleans ---
    QString libraryDirectory() const;          // ~/Library
    QString userCachesDirectory() const;       // ~/Library/Caches
    QString userLogsDirectory() const;         // ~/Library/Logs
    QString crashReportsDirectory() const;     // ~/Library/Application Support/CrashReporter
    QString downloadsDirectory() const;        // ~/Downloads
    QString userApplicationsDirectory() const; // ~/Applications

    // --- Common folders offered for space analysis ---
    QString documentsDirectory() const; // ~/Documents
    QString desktopDirectory() const;   // ~/Desktop

    // /Applications; tests point it elsewhere.
    QString systemApplicationsDirectory() const { return m_systemApplications; }
    void setSystemApplicationsDirectory(QString path) { m_systemApplications = std::move(path); }

    // --- Leftover folders below ~/Library (with Caches and Logs above) ---
    QString preferencesDirectory() const;               // ~/Library/Preferences
    QString savedApplicationStateDirectory() const;     // ~/Library/Saved Application State
    QString libraryApplicationSupportDirectory() const; // ~/Library/Application Support
    QString containersDirectory() const;                // ~/Library/Containers
    QString httpStoragesDirectory() const;              // ~/Library/HTTPStorages
    QString webKitDirectory() const;                    // ~/Library/WebKit
    QString applicationScriptsDirectory() const;        // ~/Library/Application Scripts

    // --- Background-item folders; only read. The system ones are absolute and
    // usually missing here; tests point them elsewhere. ---
    QString userLaunchAgentsDirectory() const; // ~/Library/LaunchAgents
    struct SystemBackgroundItemDirectories
    {
        QString launchAgents = QStringLiteral("/Library/LaunchAgents");
        QString launchDaemons = QStringLiteral("/Library/LaunchDaemons");
        QString privilegedHelperTools = QStringLiteral("/Library/PrivilegedHelperTools");
        QString packageReceipts = QStringLiteral("/var/db/receipts");
    };
    const SystemBackgroundItemDirectories &systemBackgroundItemDirectories() const { return m_backgroundItems; }
    void setSystemBackgroundItemDirectories(SystemBackgroundItemDirectories directories)
    {
        m_backgroundItems = std::move(directories);
    }

private:
    QString m_home;
    QString m_applicationSupport;
    QString m_caches;
    QString m_configuration;
    QString m_systemApplications = QStringLiteral("/Applications");
    SystemBackgroundItemDirectories m_backgroundItems;
};
