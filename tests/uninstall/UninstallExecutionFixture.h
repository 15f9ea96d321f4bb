#pragma once

#include "ExecutionResultSet.h"
#include "FrozenUninstallOperation.h"
#include "ProgressRecorder.h"
#include "StandardLocations.h"
#include "UninstallExecuting.h"

#include <QDateTime>
#include <QStringList>

// Helpers shared by the uninstall executor's tests: a fixture application with its leftovers on disk,
// the plan the plan builder freezes from what the real scanners find, the run's results as the
// uninstaller's model hands them to the receipt builder, and running the executor to its end.
namespace UninstallExecutionFixture {

// The fixture application's bundle identifier.
QString identifier();

// What makeApplication() put on disk: the bundle and the leftovers, in plan order.
struct FixtureApplication
{
    QString bundlePath;
    QStringList leftoverPaths;
};

// "<home>/Applications/Fixture.app" of the fixture identifier with its executable "Fixture", and the
// first `leftoverCount` (at most five) of these leftovers, one per place, in plan order: a cache
// folder, a log folder, the preferences file, a saved-state folder and an application-support folder.
FixtureApplication makeApplication(const StandardLocations &locations, int leftoverCount);

// Scans the home folder's "Applications" and the leftover places with the real scanners and freezes
// the one application found with every leftover found. A scan that finds anything else, or a plan
// that cannot be frozen, fails the current test.
FrozenUninstallOperation scanAndFreeze(const StandardLocations &locations, const QDateTime &frozenAt);

ExecutionResultSet resultSetOf(const UninstallExecutionReport &report);

// Runs the executor and waits for its report with the event loop turning.
UninstallExecutionReport runToEnd(UninstallExecuting &executor,
                                  const QList<UninstallItemCandidate> &candidates,
                                  const CancellationToken &cancellation = {},
                                  const UninstallProgressHandler &progress = {});

} // namespace UninstallExecutionFixture

using UninstallProgressLog = ProgressRecorder<UninstallProgress>;
