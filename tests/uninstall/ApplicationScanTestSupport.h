#pragma once

#include "ApplicationScanner.h"
#include "ScanObservation.h"
#include "TreeMeasurement.h"

#include <QList>
#include <QString>

// Runs a scan through the scanner's own worker and waits for its report on the event loop.
ApplicationScanReport runApplicationScan(ApplicationScanner &scanner, CancellationToken cancellation = {},
                                         ApplicationScanProgressHandler progress = {});

// The issues of one coverage record, in sample order, as "<kind>/<restriction or ->/<file name>".
QStringList applicationScanIssueSummary(const ScanCoverage &coverage);

// A fresh measurement observation of the bundle at `path`, as the scan makes one.
ScanObservation applicationMeasurementObservation(const QString &path);
