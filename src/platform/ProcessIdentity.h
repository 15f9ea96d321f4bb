#pragma once

#include <QtGlobal>

#include <optional>
#include <sys/types.h>

// Who a running process is, asked of the kernel by process id: when it started and as which user it
// runs. A process id alone names whichever process holds it now; with its start time it names one
// process for good, since the kernel never gives one id to two processes that started at the same
// tick. Read from /proc, so usable before any Qt application exists; any thread.
namespace ProcessIdentity {

// The process's start time: field 22 of /proc/<pid>/stat, in clock ticks since boot. Nothing when
// the process does not exist (or has ended and been reaped).
std::optional<quint64> startTime(pid_t pid);

// This process's own start time.
std::optional<quint64> ownStartTime();

// Whether the process with that id and start time still runs (a zombie has ended).
bool isRunning(pid_t pid, quint64 startTime);

// Whether the process runs as this process's user: its real and effective user ids (the "Uid:" line
// of /proc/<pid>/status) are this process's.
bool runsAsThisUser(pid_t pid);

} // namespace ProcessIdentity
