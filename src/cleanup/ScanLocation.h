#pragma once

#include "CandidateRuleCode.h"
#include "CleanupRisk.h"
#include "ScanMatchRule.h"

#include <QList>
#include <QString>
#include <QStringView>

class StandardLocations;

// One place the cleanup scan walks: its stable identifier (kept in candidates, ignore rules, plans
// and history), its display texts, its root folder, the risk of everything found there and which
// regular files become candidates. Plain value, any thread.
struct ScanLocation
{
    QString id;
    QString name;
    QString description;
    // The root folder, as the file system spells it, without a trailing slash.
    QString rootPath;
    CleanupRisk risk = CleanupRisk::safe;
    ScanMatchRule matchRule = ScanMatchRule::allRegularFiles();

    // The rule code stamped on this location's candidates. The four fixed locations have codes of
    // their own; a location configured from elsewhere gets one of the two configured codes, decided
    // on the whole, case-sensitive identifier and the match rule.
    CandidateRuleCode evidenceRule() const;

    // The four fixed cleanup locations below the given home, in scan order: user caches, user logs,
    // crash reports and the installer archives in Downloads. The scanner, the executor's allowed
    // roots and the screens all read this one table.
    static QList<ScanLocation> defaultLocations(const StandardLocations &locations);

    bool operator==(const ScanLocation &) const = default;
};

// The identifiers of the four fixed locations.
namespace ScanLocationID {
inline constexpr QStringView userCaches = u"user-caches";
inline constexpr QStringView userLogs = u"user-logs";
inline constexpr QStringView crashReports = u"crash-reports";
inline constexpr QStringView downloadedInstallers = u"downloaded-installers";
} // namespace ScanLocationID
