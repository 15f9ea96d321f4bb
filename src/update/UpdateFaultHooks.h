#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <string>
#include <vector>

// Points where an executable built for the updater's tests makes a start fail, so that the watch,
// the check run and the launch's recovery are tried against builds that fail where they must be
// caught, and where a test may end a process before any of the updater's file-system calls, so that
// every interrupted step is tried. The application installs none: each point then does nothing, and
// its executable carries no code that could fail a start. A test executable installs its hooks
// before main runs.
namespace UpdateFaultHooks {

struct Hooks
{
    // After the relaunch gate let a start of build `build` go on; `arguments` are the start's own.
    void (*afterRelaunchGate)(const std::vector<std::string> &arguments, std::optional<qint64> build) = nullptr;
    // As the main window of a check run of build `build` opens.
    void (*whileOpeningTheWindowOfACheckRun)(std::optional<qint64> build) = nullptr;
    // Before each call that changes what lies beside the installed bundle: the journal, the moves
    // and the exchange of an install, the count of a start, the ready mark, the removal of a backup
    // (each unlink of its tree) and the undo. `call` names the system call, `path` what it changes.
    void (*beforeFileSystemCall)(const char *call, const QByteArray &path) = nullptr;
    // The identity of the running boot that a start counts itself under, in place of the kernel's.
    std::optional<QByteArray> (*bootIdentity)() = nullptr;
};

void install(const Hooks &hooks);

void afterRelaunchGate(const std::vector<std::string> &arguments, std::optional<qint64> build);
void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build);
void beforeFileSystemCall(const char *call, const QByteArray &path);
// The boot identity a test gives this process; nothing without a hook (the kernel's is used).
std::optional<QByteArray> bootIdentity();

} // namespace UpdateFaultHooks
