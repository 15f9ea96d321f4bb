#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>
#include <sys/types.h>

// Who a running process is, asked of the kernel: when it started and as which user it runs, and in
// which boot and process-id namespace a process id means anything. A process id alone names
// whichever process holds it now; with its start time it names one process for good within one
// boot and one namespace, since the kernel never gives one id to two processes that started at the
// same tick. Read from /proc, so usable before any Qt application exists; any thread.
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

// The identity of the running boot (/proc/sys/kernel/random/boot_id), new at every start of the
// system; nothing when it cannot be read.
std::optional<QByteArray> bootIdentity();

// The process-id namespace this process runs in.
std::optional<quint64> ownPidNamespace();

// Whether /proc shows this process's own namespace: it shows this process under the id the process
// has, so that any id of that namespace can be looked up there. False in a namespace whose /proc is
// another one's (a sandbox that did not mount its own).
bool seesOwnNamespace();

} // namespace ProcessIdentity
