/*
 * Builds the table of places to look for an application's leftovers from one bundle identifier.
 * specifications walks the stored-word table of kinds and asks rootFolder for the folder and
 * entryName for the entry of each; path later joins the two. Nothing here reads the disk or checks
 * the identifier, which goes into the entry name unchanged.
 */
#include "ResidueSpecification.h"

CandidateRuleCode ResidueSpecification::ruleCode() const
{
    return CandidateRuleCodes::forResidueKind(kind);
}

QString ResidueSpecification::path() const
{
    return rootPath + u'/' + relativePath;
}

QString ResidueSpecification::rootFolder(AppResidueKind kind, const StandardLocations &locations)
{
    switch (kind) {
    case AppResidueKind::cache:
        return locations.userCachesDirectory();
    case AppResidueKind::logs:
        return locations.userLogsDirectory();
    case AppResidueKind::preferences:
        return locations.preferencesDirectory();
    case AppResidueKind::savedState:
        return locations.savedApplicationStateDirectory();
    case AppResidueKind::applicationSupport:
        return locations.libraryApplicationSupportDirectory();
    case AppResidueKind::container:
        return locations.containersDirectory();
    case AppResidueKind::httpStorage:
        return locations.httpStoragesDirectory();
    case AppResidueKind::webKit:
        return locations.webKitDirectory();
    case AppResidueKind::applicationScripts:
        return locations.applicationScriptsDirectory();
    }
    // Reached only by a value outside the cases above; the null root then adds nothing in front of
    // the "/" that path inserts.
    return {};
}

QString ResidueSpecification::entryName(AppResidueKind kind, const QString &bundleIdentifier)
{
    switch (kind) {
    case AppResidueKind::preferences:
        return bundleIdentifier + u".plist";
    case AppResidueKind::savedState:
        return bundleIdentifier + u".savedState";
    // The remaining kinds use the bare identifier: "com.example.app" stays as it is for a cache,
    // but becomes "com.example.app.plist" for preferences.
    default:
        return bundleIdentifier;
    }
}

QList<ResidueSpecification> ResidueSpecification::specifications(const StandardLocations &locations,
                                                                  const QString &bundleIdentifier)
{
    QList<ResidueSpecification> places;
    // The table sets both the order and the membership of the result, so a kind without a stored
    // word would get no place.
    for (const StoredWord<AppResidueKind> &word : StoredWords<AppResidueKind>::table)
        places.append({word.value, rootFolder(word.value, locations), entryName(word.value, bundleIdentifier)});
    return places;
}
