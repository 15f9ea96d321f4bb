/*
 * Lets tests run a scan to its end, compare issues as short strings and obtain a measurement
 * observation.
 */
#include "ApplicationScanTestSupport.h"

#include "ApplicationInspection.h"

#include <QDateTime>
#include <QTest>

#include <gtest/gtest.h>

ApplicationScanReport runApplicationScan(ApplicationScanner &scanner, CancellationToken cancellation,
                                         ApplicationScanProgressHandler progress)
{
    QFuture<ApplicationScanReport> scanned = scanner.scan(std::move(cancellation), std::move(progress));
    // Waiting this way keeps events running meanwhile; result() below then blocks until the scan
    // is done.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 30000));
    return scanned.result();
}

QStringList applicationScanIssueSummary(const ScanCoverage &coverage)
{
    QStringList summary;
    for (const ScanIssue &issue : coverage.issues) {
        const QString path = issue.path.value_or(QString());
        // A link at /x/Link.app gives "safetySkip/symbolicLink/Link.app". Without a slash
        // lastIndexOf returns -1, so mid(0) keeps the whole text.
        summary.append(storedForm(issue.kind) + u'/' +
                       (issue.restrictionReason ? storedForm(*issue.restrictionReason) : u"-"_qs) + u'/' +
                       path.mid(path.lastIndexOf(u'/') + 1));
    }
    return summary;
}

ScanObservation applicationMeasurementObservation(const QString &path)
{
    return ScanObservation(ScanContext::begin(QDateTime::currentDateTimeUtc()),
                           ApplicationInspection::measurementScope(path, 1.0), 30);
}
