#pragma once

#include "ApplicationBundle.h"
#include "UpdateRelaunchFailure.h"
#include "UpdateRelaunchProtocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The new process's half of the relaunch handshake, run first in main() before any Qt application
// object, store or window exists, plus the two pipe primitives and the executable lookup that the
// parent's half shares. Stateless; the gate blocks the calling (main) thread while it waits.
namespace UpdateRelaunchGate {

// How long a relaunched process waits for its grant and for the parent's exit together, counted
// from sending the ready line, and how long it sleeps between polls.
struct Timing
{
    double deadline = UpdateRelaunchProtocol::childDeadline;
    double pollInterval = UpdateRelaunchProtocol::pollInterval;
};

// `arguments` is the complete argument list, program path first; `bundle` is the process's own
// bundle. Without the relaunch flag: true at once, nothing else looked at. With it: true only
// once the handshake with the parent is complete, the parent has gone and standard input and
// output point at /dev/null. False means the process must end with status 64 at once.
bool enter(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
           const Timing &timing = {});

// The check mode the updater runs a new build in before it installs it: exactly one argument after
// the program path, the hidden switch. The process then ends with status 0 at once, having loaded
// everything it links and touched nothing.
bool isCheckRun(const std::vector<std::string> &arguments);

// One write of at most 512 bytes; more data, a failed write or a short one give evidenceIO.
std::expected<void, UpdateRelaunchFailure> send(QByteArrayView data, int fd);
// One read of up to 4096 bytes: the bytes read, nothing when none are available yet (EAGAIN,
// EINTR), or childExited at end of file or on any other read error.
std::expected<std::optional<QByteArray>, UpdateRelaunchFailure> receive(int fd);

// The executable a process runs, links resolved and standardised; nothing when the process does
// not exist or cannot be inspected.
std::optional<QString> processExecutable(pid_t pid);

} // namespace UpdateRelaunchGate
