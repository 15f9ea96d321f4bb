#pragma once

#include "CodeSignatureReading.h"
#include "DiscoveredApplication.h"
#include "InstalledApplication.h"
#include "ScanContext.h"
#include "ScanCoverage.h"
#include "TreeMeasurement.h"

#include <QList>

// Measures and inspects one discovered bundle: its allocated size (TreeMeasurement), its metadata
// from Contents/Info.plist (BundleInfoReader: name, version, build number, bundle identifier), the
// identifier rule, and its code signature; and builds the InstalledApplication with the coverage of
// the bundle's measurement scope and inspection scope, in that order. Nothing stops an inspection:
// every problem becomes an issue and the application is still produced, with the identity taken
// during discovery. Once started it runs to its end; a cancel only cuts the measurement short.
// Uses only its arguments; several run at once on the scanner's measurement pool.
struct ApplicationInspection
{
    InstalledApplication application;
    QList<ScanCoverage> coverage;

    struct Settings
    {
        TreeMeasurement::Settings measurement;
        const CodeSignatureReading *signatures = nullptr;
    };

    static ApplicationInspection inspect(const DiscoveredApplication &discovered, const ScanContext &context,
                                         const Settings &settings);

    // "measure|<path>" and "inspect|<path>".
    static QString measurementScopeID(const QString &bundlePath);
    static QString inspectionScopeID(const QString &bundlePath);
    // The measurement scope of a bundle, as the scan records it (also for a batch it skips).
    static ScanScope measurementScope(const QString &bundlePath, double directoryOpenTimeout);
};
