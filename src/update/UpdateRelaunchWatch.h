#pragma once

#include "ApplicationBundle.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// The old build's watch over a relaunch. The handshake gives the new copy the installed path only
// once the old copy has gone, so nothing of the old copy is left to see whether the new one lives up
// to its ready point. As the old copy ends after the grant it starts its own executable, now under
// the backup name, with the hidden watch switch; main() answers that switch before anything else:
// no window, no store, no single-instance claim, no network. The watch waits for the update's ready
// mark (UpdateInstaller::markReady). When the new copy ends before the mark, or the deadline passes
// without it (the new copy is then ended), the watch exchanges the bundles back
// (UpdateInstaller::undoInstall) and starts the old build from the installed path with the restored
// switch; that start logs the undo and its About page says that the update was undone
// (UpdateUndoRecord). It never touches an update that was marked ready.
namespace UpdateRelaunchWatch {

inline constexpr char watchSwitch[] = "--mirelune-relaunch-watch";
inline constexpr char restoredSwitch[] = "--mirelune-update-restored";
// How long the new copy has to reach its ready point.
inline constexpr double readyDeadline = 60.0;

struct Request
{
    // The installed bundle, and the backup that holds the old build.
    QString installedBundle;
    QString backupBundle;
    qint64 targetBuild = 0;
    // The new copy.
    pid_t childPID = 0;
    double deadline = readyDeadline;
};

// The watch's complete argument list after the program path.
std::vector<std::string> arguments(const Request &request);
// Whether this start is a watch: the switch and its five arguments after the program path.
bool isWatchRun(const std::vector<std::string> &arguments);
// Whether a watch over the update whose backup is `backupBundle` runs now: a process of this user
// that runs the application's executable (`executableName` in the installed bundle or in the
// backup) with a watch's arguments over that backup. Arguments alone prove nothing: anyone who can
// list the folder can start a process with them.
bool isWatching(const QString &installedBundle, const QString &backupBundle, const QString &executableName);

struct Timing
{
    double pollInterval = 0.1;
    // Between asking the new copy to end and ending it.
    double terminationGrace = 3.0;
};

// The watch; its exit status. Also run by tests in their own process. `startOldBuild` starts the
// old build from the installed path once the bundles are exchanged back; the live one starts its
// executable with the restored switch, detached, in a session of its own.
int run(const std::vector<std::string> &arguments, const Timing &timing = {},
        const std::function<void(const QString &installedBundle)> &startOldBuild = {});

// Starts the watch from `request.backupBundle`'s executable (named by `bundle`'s Info.plist),
// detached in a session of its own with standard input and output on /dev/null. False when it could
// not be started.
bool start(const Request &request, const ApplicationBundle &bundle);

// A start of the old build by a watch that undid an update: the restored switch is among the
// arguments. Noted once per process, taken once by the first About page.
bool isRestoredStart(const std::vector<std::string> &arguments);
void noteRestoredStart();
bool takeRestoredNotice();

} // namespace UpdateRelaunchWatch
