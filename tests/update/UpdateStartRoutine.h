#pragma once

#include <QString>

#include <string>
#include <vector>

// A start of the application as far as updates go, for the crash-consistency table: what main does
// before any window, in main's order. A watch run is the watch, a check run ends at once, any other
// start goes through UpdateLaunchStart (and may be replaced by a start of the installed path, which
// execs the bundle's script), takes the home's one-copy claim (a start that does not get it takes
// its count back and ends with 1), then, at the ready point, finishes updates. The watch starts the
// old build in a child of its own and waits for it, so that the table knows when it is done.
// `arguments` are the start's own, the bundle executable's path first.
//
// Environment read:
//   HOME (and the XDG folders)        the home whose log and staging folders the start uses
//   MIRELUNE_TEST_STARTS=<file>       each start that gets past UpdateLaunchStart appends
//                                     "<build> restored|plain|handed-over <bundle name>"; restored
//                                     when its About page would say that the update was undone
//   MIRELUNE_TEST_START_FAULT=abort:<build>
//                                     a start of that build ends with 134 once it is counted
struct StandInFault
{
    // Ends the process with SIGKILL just before the updater's n-th file-system call (from 1); 0 never.
    long long killAt = 0;
    // Appends each call as "<call> <path>" to this file; none when empty.
    QString calls;
};

// Installs the updater's fault hook for this process: it ends it or lists its calls as `fault` says.
void installStandInFault(const StandInFault &fault);

int runStandInStart(const std::vector<std::string> &arguments, const StandInFault &fault = {});
