#pragma once

#include <QString>

#include <optional>

// Runs a new application executable once in its check mode, as the last proof that a build starts
// before it replaces the installed one: the executable's only argument is `checkModeFlag`, its
// standard streams are /dev/null, and the dynamic loader binds every symbol at start
// (LD_BIND_NOW=1), so a missing library or symbol ends the run before it answers. The run passes
// only when the process exits with status 0 within the time limit; a process still running then is
// killed. Blocks the calling thread; any thread.
namespace ExecutableCheckRun {

// The hidden switch of the relaunch gate: a process started with exactly this one argument touches
// nothing and exits 0.
inline constexpr const char *checkModeFlag = "--mirelune-update-check";
inline constexpr int defaultTimeLimitMilliseconds = 20'000;

// An English detail when the run fails; nothing when it exits 0.
std::optional<QString> run(const QString &executablePath, int timeLimitMilliseconds = defaultTimeLimitMilliseconds);

} // namespace ExecutableCheckRun
