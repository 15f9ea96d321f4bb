// The updater's fault hooks, linked only into the application executable built for the tests
// (mirelune_application_with_faults): each reads one environment variable of the test's and does
// nothing without it.

#include "UpdateFaultHooks.h"
#include "UpdateRelaunchProtocol.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Every start of a build reads "MIRELUNE_TEST_START_FAULT": "abort:<build>" ends it at once when it
// is that build; "hold:<build>" holds it there, before it claims the home or opens a window, until it
// is ended, once it has created the file named by "MIRELUNE_TEST_HELD_MARK". A relaunched start (and no other), after its handshake, reads
// "MIRELUNE_TEST_RELAUNCH_FAULT": "abort" ends it at once, "stall" keeps it from ever reaching ready.
void afterRelaunchGate(const std::vector<std::string> &arguments, std::optional<qint64> build)
{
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

const bool installed = [] {
    UpdateFaultHooks::install({afterRelaunchGate, whileOpeningTheWindowOfACheckRun});
    return true;
}();

} // namespace
