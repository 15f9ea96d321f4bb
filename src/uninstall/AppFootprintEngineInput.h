#pragma once

#include "AppAssociationReport.h"
#include "AppResidueCandidate.h"
#include "InstalledApplication.h"
#include "ResidueScanReport.h"
#include "ScanCoverage.h"

#include <QList>

#include <optional>

// What a footprint is computed from: the application as scanned, whether the application scan
// failed, the residue and association reports once they are in, whether the settings ask for the
// association scan, the leftovers the user may select (ignored ones already removed) with the count
// of the ignored ones, and the application scan's coverage records. Plain value, any thread.
struct AppFootprintEngineInput
{
    InstalledApplication application;
    bool applicationScanFailed = false;
    std::optional<ResidueScanReport> residueReport;
    std::optional<AppAssociationReport> associationReport;
    bool associationAnalysisEnabled = true;
    QList<AppResidueCandidate> selectableResidues;
    int ignoredResidueCount = 0;
    QList<ScanCoverage> applicationCoverage;
};
