/*
 * Checks which absolute paths a locations object gives and how a path is shortened for display.
 * The first test asks the live object while a temporary home exists and builds its expected values
 * from that home's path. The second passes in four fixed folders for home, data, cache and
 * configuration, so its results do not depend on the machine.
 */
#include "StandardLocations.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

TEST(StandardLocations, OwnFilesFollowTheDesktopPlacesAndScannedPlacesKeepTheirFixedNames)
{
    // Must come before the call to live(): the paths expected below hang from this folder, and it
    // has to outlive the comparisons.
    TemporaryHome home;
    const StandardLocations locations = StandardLocations::live();
    const QString h = home.path();

    const std::pair<QString, QString> table[] = {
        {locations.homeDirectory(), h},
        {locations.mireluneDataDirectory(), h + u"/.local/share/Mirelune"},
        {locations.ignoreRulesDirectory(), h + u"/.local/share/Mire Lune"},
        {locations.mireluneCachesDirectory(), h + u"/.cache/Mirelune"},
        {locations.userDefaultsFile(), h + u"/.config/Mirelune/defaults.json"},
        {locations.trashDirectory(), h + u"/.local/share/Trash"},
        {locations.userCachesDirectory(), h + u"/Library/Caches"},
        {locations.userLogsDirectory(), h + u"/Library/Logs"},
        {locations.crashReportsDirectory(), h + u"/Library/Application Support/CrashReporter"},
        {locations.downloadsDirectory(), h + u"/Downloads"},
        {locations.userApplicationsDirectory(), h + u"/Applications"},
        {locations.documentsDirectory(), h + u"/Documents"},
        {locations.desktopDirectory(), h + u"/Desktop"},
        {locations.systemApplicationsDirectory(), QStringLiteral("/Applications")},
    };
    for (const auto &[actual, expected] : table)
        EXPECT_EQ(actual, expected);
}

TEST(StandardLocations, ShownPathsWriteTheHomeFolderAsATilde)
{
    const StandardLocations locations(QStringLiteral("/home/lin"), QStringLiteral("/home/lin/.local/share"),
                                      QStringLiteral("/home/lin/.cache"),
                                      QStringLiteral("/home/lin/.config"));
    // Each row is an input path and its shown form. With home "/home/lin",
    // "/home/lin/.local/share/Mirelune" becomes "~/.local/share/Mirelune", and the home itself
    // becomes a bare "~" without a slash.
    const std::pair<QString, QString> table[] = {
        {locations.mireluneDataDirectory(), QStringLiteral("~/.local/share/Mirelune")},
        {locations.ignoreRulesDirectory(), QStringLiteral("~/.local/share/Mire Lune")},
        {QStringLiteral("/home/lin"), QStringLiteral("~")},
        // A neighbour whose name starts like the home folder is not inside it.
        {QStringLiteral("/home/linda/.local/share"), QStringLiteral("/home/linda/.local/share")},
        {QStringLiteral("/srv/data/Mirelune"), QStringLiteral("/srv/data/Mirelune")},
    };
    for (const auto &[path, shown] : table)
        EXPECT_EQ(locations.shownPath(path), shown) << path.toStdString();
    // With the root as home, nothing is abbreviated.
    const StandardLocations atRoot(QStringLiteral("/"), QStringLiteral("/.local/share"),
                                   QStringLiteral("/.cache"), QStringLiteral("/.config"));
    // Every absolute path starts with "/", so a plain prefix match on this home would shorten them
    // all; the path has to come back unchanged.
    EXPECT_EQ(atRoot.shownPath(QStringLiteral("/.local/share/Mirelune")),
              QStringLiteral("/.local/share/Mirelune"));
}
