#pragma once

// What the application scanner is asked to do, produced from the app-wide settings: which
// application folders to scan ("/Applications" and the user's own Applications folder), whether to
// analyse background items, and how many application measurements run at once.
struct ApplicationScanConfiguration
{
    bool includeSystemApplications = true;
    bool includeUserApplications = true;
    bool analyzeAssociatedComponents = true;
    int measurementConcurrency = 4;

    bool operator==(const ApplicationScanConfiguration &) const = default;
};
