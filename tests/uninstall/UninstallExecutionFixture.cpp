/*
 * Puts an application with leftovers on disk, turns it into a frozen uninstall plan by way of the
 * real scanners and the plan builder, and runs an executor on the plan's candidates to the end. A
 * test first makes the application, then scans and freezes, then runs, and may finally turn the
 * report into the result set a receipt is built from. The scan reads what is on disk at that
 * moment, so changes meant to be part of the plan must be made before it.
 */
#include "UninstallExecutionFixture.h"

#include "AppResidueScanner.h"
#include "ApplicationScanner.h"
#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "FinishedFuture.h"
#include "OperationPlanBuilder.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace UninstallExecutionFixture {

QString identifier()
{
    return QStringLiteral("com.example.Fixture");
}

FixtureApplication makeApplication(const StandardLocations &locations, int leftoverCount)
{
    FileTreeBuilder applications(locations.userApplicationsDirectory());
    FakeApplicationBuilder bundle(applications, QStringLiteral("Fixture.app"));
    bundle.standardInfo(identifier(), QStringLiteral("Fixture"))
        .executable()
        .file(u"Contents/Resources/data.bin"_qs, 6000);

    FileTreeBuilder library(locations.libraryDirectory());
    // The order matters: callers get the first few entries, and the header promises them in plan
    // order.
    const QString leftovers[]{u"Caches/"_qs + identifier() + u"/cache.db",
                              u"Logs/"_qs + identifier() + u"/run.log",
                              u"Preferences/"_qs + identifier() + u".plist",
                              u"Saved Application State/"_qs + identifier() + u".savedState/window.data",
                              u"Application Support/"_qs + identifier() + u"/store.json"};
    FixtureApplication made{bundle.path(), {}};
    // The bound of five matches the array above; a larger count is cut down to it.
    for (int k = 0; k < qMin(leftoverCount, 5); ++k) {
        library.file(leftovers[k], QByteArray(100 * (k + 1), 'x'));
        // A folder leftover is the folder named after the identifier, not the file inside it.
        const QString relative =
            leftovers[k].count(u'/') == 2 ? leftovers[k].section(u'/', 0, 1) : leftovers[k];
        // "Caches/com.example.Fixture/cache.db" has two slashes and is cut to
        // "Caches/com.example.Fixture", while the preferences file has one slash and is kept
        // whole.
        made.leftoverPaths.append(library.path(relative));
    }
    return made;
}

FrozenUninstallOperation scanAndFreeze(const StandardLocations &locations, const QDateTime &frozenAt)
{
    ApplicationScanner applications({locations.userApplicationsDirectory()}, {});
    const ApplicationScanReport found = finishedResult(applications.scan({}, {}));
    if (found.applications.size() != 1) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty operation returned. Callers stop at their own check of the
        // candidate count.
        ADD_FAILURE() << "the scan found " << found.applications.size() << " applications";
        return {};
    }
    AppResidueScanner residues(locations);
    const ResidueScanReport leftovers = finishedResult(residues.scan(found.applications.first(), {}));
    // The coverage of both scans goes into the plan, the application scan's records first.
    const auto frozen = OperationPlanBuilder{}.freezeUninstall(
        found.applications.first(), leftovers.candidates, found.coverage + leftovers.coverage,
        QUuid::createUuid(), frozenAt);
    if (!frozen) {
        ADD_FAILURE() << frozen.error().description().toStdString();
        return {};
    }
    return *frozen;
}

ExecutionResultSet resultSetOf(const UninstallExecutionReport &report)
{
    return {OperationPlanDomain::uninstall, report.startedAt, report.finishedAt, report.cancelled,
            report.itemResults};
}

UninstallExecutionReport runToEnd(UninstallExecuting &executor,
                                  const QList<UninstallItemCandidate> &candidates,
                                  const CancellationToken &cancellation,
                                  const UninstallProgressHandler &progress)
{
    // Waiting here keeps the arguments passed by reference alive until the run is over.
    return finishedResult(executor.moveToTrash(candidates, cancellation, progress));
}

} // namespace UninstallExecutionFixture
