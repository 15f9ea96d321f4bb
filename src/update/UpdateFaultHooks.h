#pragma once

#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// Points in a start where an executable built for the updater's tests makes the start fail, so that
// the watch, the check run and the launch's recovery are tried against builds that fail where they
// must be caught. The application installs none: each point then does nothing, and its executable
// carries no code that could fail a start. The test executable installs its hooks before main runs.
namespace UpdateFaultHooks {

struct Hooks
{
    // After the relaunch gate let a start of build `build` go on; `arguments` are the start's own.
    void (*afterRelaunchGate)(const std::vector<std::string> &arguments, std::optional<qint64> build) = nullptr;
    // As the main window of a check run of build `build` opens.
    void (*whileOpeningTheWindowOfACheckRun)(std::optional<qint64> build) = nullptr;
};

void install(const Hooks &hooks);

void afterRelaunchGate(const std::vector<std::string> &arguments, std::optional<qint64> build);
void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build);

} // namespace UpdateFaultHooks
