#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// Failures the updater's own tests make a real build of the application suffer, so that the watch
// and the check run are tried against builds that fail where they must be caught. Each reads one
// environment variable of the test's and does nothing without it; no other start is affected.
namespace UpdateFaultsForTests {

// A relaunched start (and no other), after its handshake, reads "MIRELUNE_TEST_RELAUNCH_FAULT":
// "abort" ends it at once, "stall" keeps it from ever reaching ready.
void afterRelaunchGate(const std::vector<std::string> &arguments);

// A check run of build `build`, as its main window opens, reads "MIRELUNE_TEST_CHECK_RUN_FAULT":
// "abort:<build>" ends it when it is that build.
void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build);

} // namespace UpdateFaultsForTests
