#pragma once

#include "StandardLocations.h"

#include <QStringList>

// What the application scanner is asked to do, produced from the app-wide settings: which
// application folders to scan ("/Applications" and the user's own Applications folder), whether to
// analyse background items, and how many application measurements run at once. Plain value.
struct ApplicationScanConfiguration
{
    bool includeSystemApplications = true;
    bool includeUserApplications = true;
    bool analyzeAssociatedComponents = true;
    int measurementConcurrency = 4;

    // The folders to scan: the system folder when included, then the user's when included; the
    // system folder alone when neither is, never an empty list.
    QStringList applicationRoots(const StandardLocations &locations) const;
    // Of the system and the user's folder, in that order, those applicationRoots leaves out: the
    // scanner reports them as not selected.
    QStringList notSelectedApplicationRoots(const StandardLocations &locations) const;

    bool operator==(const ApplicationScanConfiguration &) const = default;
};
