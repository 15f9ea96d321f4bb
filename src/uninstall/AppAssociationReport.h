#pragma once

#include "AppAssociatedItem.h"
#include "ScanCoverage.h"

#include <QList>
#include <QStringList>

// The read-only background items found for one application, with the coverage of every place the
// association scan looked at. Plain value, any thread.
struct AppAssociationReport
{
    QList<AppAssociatedItem> items;
    QList<ScanCoverage> coverage;

    // The first 20 texts of the older access-problem list (AccessIssueTexts).
    QStringList accessIssues() const;

    bool operator==(const AppAssociationReport &) const = default;
};
