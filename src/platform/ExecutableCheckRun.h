#pragma once

#include <QString>

#include <optional>

// Runs a new application executable once in its check mode, as the last proof that a build starts
// before it replaces the installed one: the executable's only argument is `checkModeFlag`, its
// standard streams are /dev/null, and the dynamic loader binds every symbol at start
// (LD_BIND_NOW=1), so a missing library or symbol ends the run before it answers. The application
// then starts as far as its main window's first frame, which it draws on the offscreen platform
// (QT_QPA_PLATFORM=offscreen, no display), in a throwaway home whose data, cache, configuration and
// runtime folders are its own (removed afterwards) and with no session bus; it exits 0 only from
// there. The run passes only when the process exits with status 0 within the time limit; a process
// still running then is killed. Blocks the calling thread; any thread.
namespace ExecutableCheckRun {

// The hidden switch of the check mode: a process started with exactly this one argument starts as
// far as its first frame, touches nothing outside its home and exits 0.
inline constexpr const char *checkModeFlag = "--mirelune-update-check";
// Far above a start on a loaded machine; a build that hangs is refused after it.
inline constexpr int defaultTimeLimitMilliseconds = 60'000;

// An English detail when the run fails; nothing when it exits 0.
std::optional<QString> run(const QString &executablePath, int timeLimitMilliseconds = defaultTimeLimitMilliseconds);

} // namespace ExecutableCheckRun
