/*
 * Turns the two folder switches into the application roots to scan and the standard roots left
 * out. The second list is derived from the first, so both follow the same fallback.
 */
#include "ApplicationScanConfiguration.h"

#include "StandardizedPath.h"

namespace {

QStringList applicationScanStandardRoots(const StandardLocations &locations)
{
    return {locations.systemApplicationsDirectory(), locations.userApplicationsDirectory()};
}

} // namespace

QStringList ApplicationScanConfiguration::applicationRoots(const StandardLocations &locations) const
{
    QStringList roots;
    // With both switches off the second test holds and the system folder stands in; with only the
    // user's on, both tests fail and it is skipped.
    if (includeSystemApplications || !includeUserApplications)
        roots.append(locations.systemApplicationsDirectory());
    if (includeUserApplications)
        roots.append(locations.userApplicationsDirectory());
    return roots;
}

QStringList
ApplicationScanConfiguration::notSelectedApplicationRoots(const StandardLocations &locations) const
{
    QStringList selected;
    // Both sides are compared in standardised form, while the returned roots keep their original
    // spelling.
    for (const QString &root : applicationRoots(locations))
        selected.append(StandardizedPath::of(root));
    QStringList left;
    for (const QString &root : applicationScanStandardRoots(locations)) {
        if (!selected.contains(StandardizedPath::of(root)))
            left.append(root);
    }
    return left;
}
