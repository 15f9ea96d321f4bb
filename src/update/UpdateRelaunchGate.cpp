/*
 * Decides whether a newly started process may go on to become the application. A relaunched
 * process validates its arguments, bundle and pipes before it writes anything, then announces
 * itself, waits for the parent's grant, waits for the parent to exit and finally drops the pipes.
 * Each step depends on the one before, and the first refusal ends the sequence. Both waits poll
 * against one shared deadline. The send and receive primitives used here also define how a
 * transfer counts as failed.
 */
#include "UpdateRelaunchGate.h"

#include "ExecutableCheckRun.h"
#include "PipeDescriptor.h"
#include "ProcessExecutable.h"
#include "UpdateRelaunchChild.h"
#include "UuidText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace UpdateRelaunchGate {

namespace {

struct RelaunchArguments
{
    std::string token;
    pid_t parent = 0;
    qint64 build = 0;
};

std::optional<qint64> decimalArgument(const std::string &argument)
{
    return UpdateRelaunchProtocol::parseDecimal(QString::fromUtf8(argument));
}

// Accepts only five trailing arguments in fixed order: flag, version, token, parent id, build.
// With the flag at index 1, the list must hold exactly 6 entries.
std::optional<RelaunchArguments> readArguments(const std::vector<std::string> &arguments)
{
    const std::string flag = UpdateRelaunchProtocol::flag;
    if (std::count(arguments.begin(), arguments.end(), flag) != 1)
        return std::nullopt;
    const auto index = std::size_t(std::find(arguments.begin(), arguments.end(), flag) - arguments.begin());
    // This also guarantees that the indexes used below exist.
    if (index + 5 != arguments.size())
        return std::nullopt;
    if (arguments[index + 1] != UpdateRelaunchProtocol::version)
        return std::nullopt;

    RelaunchArguments result;
    result.token = arguments[index + 2];
    if (!UuidText::parse(QString::fromUtf8(result.token)))
        return std::nullopt;

    // An adopted process reports 1 (or a reaper's id) as its parent; that is never the updater.
    const auto parent = decimalArgument(arguments[index + 3]);
    // The upper bound is tested before the cast; otherwise 4294967796 would narrow to 500 and
    // could match a real parent.
    if (!parent || *parent < 2 || *parent > std::numeric_limits<qint32>::max() ||
        pid_t(*parent) != ::getppid())
        return std::nullopt;
    result.parent = pid_t(*parent);

    const auto build = decimalArgument(arguments[index + 4]);
    if (!build)
        return std::nullopt;
    result.build = *build;
    return result;
}

// Input must not block, or a read in awaitGrant() could hold the process past its deadline.
bool pipesReady()
{
    using namespace PipeDescriptor;
    return isPipe(STDIN_FILENO) && addNonBlocking(STDIN_FILENO) && isPipe(STDOUT_FILENO) &&
           addNonBlocking(STDOUT_FILENO) && suppressSigpipe(STDOUT_FILENO);
}

void pause(double seconds)
{
    // Splits the time into whole seconds and nanoseconds, so 2.5 becomes 2 and 500000000. After a
    // signal, the sleep resumes with what was left.
    timespec remaining{};
    remaining.tv_sec = time_t(seconds);
    remaining.tv_nsec = long(std::fmod(seconds, 1.0) * 1e9);
    while (::nanosleep(&remaining, &remaining) == -1 && errno == EINTR) {
    }
}

// An exited parent that its own parent has not reaped yet still answers kill(pid, 0), and its id
// may be reused by then; being handed to another parent is the reliable sign that it has gone.
bool parentGone(pid_t parent)
{
    if (::getppid() != parent)
        return true;
    // Only ESRCH counts as gone; EPERM would mean that the process exists but may not be
    // signalled.
    return ::kill(parent, 0) == -1 && errno == ESRCH;
}

// The grant may arrive in pieces, so the bytes are collected and must remain a prefix of the
// expected text. For a 10-byte grant, reads of 4 and 6 bytes succeed, while a wrong byte or an
// eleventh one refuses at once. A closed pipe also refuses.
bool awaitGrant(const QByteArray &expected, double deadline, double pollInterval)
{
    QByteArray received;
    for (;;) {
        const auto bytes = receive(STDIN_FILENO);
        if (!bytes)
            return false;
        if (*bytes) {
            received += **bytes;
            if (received.size() > expected.size() || !expected.startsWith(received))
                return false;
            if (received == expected)
                return true;
        }
        pause(pollInterval);
        if (UpdateRelaunchProtocol::uptime() >= deadline)
            return false;
    }
}

// Looks before sleeping, so a parent that has already gone costs no delay.
bool awaitParentExit(pid_t parent, double deadline, double pollInterval)
{
    while (!parentGone(parent)) {
        pause(pollInterval);
        if (UpdateRelaunchProtocol::uptime() >= deadline)
            return false;
    }
    return true;
}

bool detachStandardStreams()
{
    // Descriptors 0 and 1 are still open pipes here, so this one gets a different number and can
    // be closed after the duplication. The duplicates do not inherit close-on-exec.
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null == -1)
        return false;
    if (::dup2(null, STDIN_FILENO) == -1) {
        ::close(null);
        return false;
    }
    const bool detached = ::dup2(null, STDOUT_FILENO) != -1;
    ::close(null);
    return detached;
}

bool handshake(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
               const Timing &timing)
{
    const auto relaunch = readArguments(arguments);
    if (!relaunch)
        return false;
    if (!UpdateRelaunchProtocol::declaresBuild(bundle.info(), relaunch->build) ||
        !UpdateRelaunchProtocol::declaresProtocol(bundle.info()))
        return false;
    if (!pipesReady())
        return false;

    const QString token = QString::fromUtf8(relaunch->token);
    // The parent compares path and build for exact equality with its ticket, hence the resolved
    // path.
    const UpdateRelaunchChild child{token, qint32(::getpid()),
                                    UpdateRelaunchProtocol::resolvedPath(bundle.bundlePath()),
                                    relaunch->build};
    const auto line = child.readyLine();
    if (!line || !send(*line, STDOUT_FILENO))
        return false;

    // Set once for both waits: with 20 seconds, a grant after 15 leaves 5 for the parent's exit.
    const double deadline = UpdateRelaunchProtocol::uptime() + timing.deadline;
    if (UpdateRelaunchProtocol::uptime() >= deadline)
        return false;
    if (!awaitGrant(UpdateRelaunchProtocol::grant(token), deadline, timing.pollInterval))
        return false;
    if (UpdateRelaunchProtocol::uptime() >= deadline)
        return false;
    if (!awaitParentExit(relaunch->parent, deadline, timing.pollInterval))
        return false;
    // Done last, since the grant arrives through standard input.
    return detachStandardStreams();
}

} // namespace

bool enter(const std::vector<std::string> &arguments, const ApplicationBundle &bundle, const Timing &timing)
{
    if (std::find(arguments.begin(), arguments.end(), std::string(UpdateRelaunchProtocol::flag)) ==
        arguments.end())
        return true;
    // An exception counts as a refusal, so it cannot let the process continue.
    try {
        return handshake(arguments, bundle, timing);
    } catch (...) {
        return false;
    }
}

bool isCheckRun(const std::vector<std::string> &arguments)
{
    return arguments.size() == 2 && arguments[1] == ExecutableCheckRun::checkModeFlag;
}

std::expected<void, UpdateRelaunchFailure> send(QByteArrayView data, int fd)
{
    if (data.size() > UpdateRelaunchProtocol::maximumLineBytes)
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    const ssize_t written = ::write(fd, data.data(), std::size_t(data.size()));
    // A short write is not resumed, because the peer would hold only part of a line.
    if (written != ssize_t(data.size()))
        return std::unexpected(UpdateRelaunchFailure::evidenceIO);
    return {};
}

std::expected<std::optional<QByteArray>, UpdateRelaunchFailure> receive(int fd)
{
    char buffer[UpdateRelaunchProtocol::readChunkBytes];
    const ssize_t length = ::read(fd, buffer, sizeof buffer);
    // A length of 0 is end of file and falls through to childExited, whereas an interrupted read
    // merely asks the caller to poll again.
    if (length > 0)
        return QByteArray(buffer, qsizetype(length));
    if (length == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return std::optional<QByteArray>();
    return std::unexpected(UpdateRelaunchFailure::childExited);
}

std::optional<QString> processExecutable(pid_t pid)
{
    const auto path = ProcessExecutable::pathOf(pid);
    if (!path)
        return std::nullopt;
    // Uses the same resolution as the path in the ready line, so the two forms are comparable.
    return UpdateRelaunchProtocol::resolvedPath(QString::fromUtf8(*path));
}

} // namespace UpdateRelaunchGate
