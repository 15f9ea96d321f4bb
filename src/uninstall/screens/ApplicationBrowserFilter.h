#pragma once

#include "ApplicationSortOption.h"
#include "InstalledApplication.h"

#include <QList>
#include <QString>

// What the application browser lists: the visible applications that match the section's search text,
// in the section's sort order. Pure; any thread.
namespace ApplicationBrowserFilter {

// An empty search keeps every application; any other text (a lone space included, nothing is
// trimmed) keeps those whose name or bundle identifier contains it, letter case ignored. The kept
// applications are then sorted stably by `order`.
QList<InstalledApplication> filteredApplications(const QList<InstalledApplication> &applications,
                                                 const QString &searchText, ApplicationSortOption order);

} // namespace ApplicationBrowserFilter
