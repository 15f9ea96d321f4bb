// The updater's fault hooks, linked only into the application executable built for the tests
// (mirelune_application_with_faults): each reads one environment variable of the test's and does
// nothing without it.

#include "UpdateFaultHooks.h"
#include "UpdateRelaunchProtocol.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The build of this start once the relaunch gate has let it go on; nothing before.
std::optional<qint64> startedBuild;
long long callsOfTheStartedBuild = 0;

// Every start of a build reads "MIRELUNE_TEST_START_FAULT": "abort:<build>" ends it at once when it
// is that build; "hold:<build>" holds it there, before it claims the home or opens a window, until it
// is ended, once it has created the file named by "MIRELUNE_TEST_HELD_MARK". A relaunched start (and no other), after its handshake, reads
// "MIRELUNE_TEST_RELAUNCH_FAULT": "abort" ends it at once, "stall" keeps it from ever reaching ready.
void afterRelaunchGate(const std::vector<std::string> &arguments, std::optional<qint64> build)
{
    startedBuild = build;
    if (build && qgetenv("MIRELUNE_TEST_START_FAULT") == "abort:" + QByteArray::number(*build))
        std::abort();
    if (build && qgetenv("MIRELUNE_TEST_START_FAULT") == "hold:" + QByteArray::number(*build)) {
        ::close(::open(qgetenv("MIRELUNE_TEST_HELD_MARK").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        for (;;)
            ::pause();
    }
    if (std::find(arguments.begin(), arguments.end(), UpdateRelaunchProtocol::flag) == arguments.end())
        return;
    const QByteArray fault = qgetenv("MIRELUNE_TEST_RELAUNCH_FAULT");
    if (fault == "abort")
        std::abort();
    if (fault == "stall") {
        for (;;)
            ::pause();
    }
}

// A check run of build `build`, as its main window opens, reads "MIRELUNE_TEST_CHECK_RUN_FAULT":
// "abort:<build>" ends it when it is that build.
void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build)
{
    if (build && qgetenv("MIRELUNE_TEST_CHECK_RUN_FAULT") == "abort:" + QByteArray::number(*build))
        std::abort();
}

// "MIRELUNE_TEST_KILL_AT_CALL=<n>:<build>": a start of that build is ended by SIGKILL just before the
// n-th of the updater's file-system calls it makes after the relaunch gate let it go on.
void beforeFileSystemCall(const char *, const QByteArray &)
{
    const QList<QByteArray> fault = qgetenv("MIRELUNE_TEST_KILL_AT_CALL").split(':');
    if (fault.size() != 2 || !startedBuild || fault.at(1) != QByteArray::number(*startedBuild))
        return;
    if (++callsOfTheStartedBuild == fault.at(0).toLongLong())
        ::kill(::getpid(), SIGKILL);
}

// "MIRELUNE_TEST_BOOT_ID=<text>": the start takes that text for the identity of the running boot, so
// that a test can show a start what an earlier boot left behind.
std::optional<QByteArray> bootIdentity()
{
    const QByteArray identity = qgetenv("MIRELUNE_TEST_BOOT_ID");
    return identity.isEmpty() ? std::nullopt : std::optional<QByteArray>(identity);
}

// "MIRELUNE_TEST_HOLD_BEFORE_MAIN=<file>": the process stops itself before main, having created that
// file, until it is sent SIGCONT; the executable it runs is already fixed by then. Its own children
// do not inherit the hold.
const bool heldBeforeMain = [] {
    const QByteArray mark = qgetenv("MIRELUNE_TEST_HOLD_BEFORE_MAIN");
    if (mark.isEmpty())
        return false;
    ::unsetenv("MIRELUNE_TEST_HOLD_BEFORE_MAIN");
    ::close(::open(mark.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    ::raise(SIGSTOP);
    return true;
}();

const bool installed = [] {
    UpdateFaultHooks::install({afterRelaunchGate, whileOpeningTheWindowOfACheckRun, beforeFileSystemCall, bootIdentity});
    return true;
}();

} // namespace
