/*
 * Narrows the application list by the search text and hands the kept copies to ApplicationSorting,
 * which alone decides their order.
 */
#include "ApplicationBrowserFilter.h"

namespace ApplicationBrowserFilter {

QList<InstalledApplication> filteredApplications(const QList<InstalledApplication> &applications,
                                                 const QString &searchText, ApplicationSortOption order)
{
    QList<InstalledApplication> kept;
    kept.reserve(applications.size());
    for (const InstalledApplication &application : applications) {
        // The bundle identifier is tested before it is dereferenced; an application without one
        // can match by its name only.
        const bool matches = searchText.isEmpty() ||
                             application.name.contains(searchText, Qt::CaseInsensitive) ||
                             (application.bundleIdentifier &&
                              application.bundleIdentifier->contains(searchText, Qt::CaseInsensitive));
        if (matches)
            kept.append(application);
    }
    return ApplicationSorting::sorted(std::move(kept), order);
}

} // namespace ApplicationBrowserFilter
