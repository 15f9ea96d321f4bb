/*
 * Ends or stalls this process on purpose when a test's environment variable asks for it. Both
 * functions return without effect for a value they do not know.
 */
#include "UpdateFaultsForTests.h"

#include "UpdateRelaunchProtocol.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace UpdateFaultsForTests {

void afterRelaunchGate(const std::vector<std::string> &arguments)
{
    if (std::find(arguments.begin(), arguments.end(), UpdateRelaunchProtocol::flag) == arguments.end())
        return;
    const QByteArray fault = qgetenv("MIRELUNE_TEST_RELAUNCH_FAULT");
    if (fault == "abort")
        std::abort();
    if (fault == "stall") {
        // pause() returns after a handled signal, so only the loop keeps the process stalled.
        for (;;)
            ::pause();
    }
}

void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build)
{
    if (build && qgetenv("MIRELUNE_TEST_CHECK_RUN_FAULT") == "abort:" + QByteArray::number(*build))
        std::abort();
}

} // namespace UpdateFaultsForTests
