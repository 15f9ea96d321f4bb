/*
 * Passes each named point of the updater to the function a test installed for it. The points share
 * the one `installedHooks`, which install() replaces as a whole and without a lock, so install()
 * has to come before another thread can reach a point.
 */
#include "UpdateFaultHooks.h"

namespace UpdateFaultHooks {

namespace {

// Set once, before main, by the test executable; read only after.
Hooks installedHooks;

} // namespace

void install(const Hooks &hooks)
{
    installedHooks = hooks;
}

void afterRelaunchGate(const std::vector<std::string> &arguments, std::optional<qint64> build)
{
    if (installedHooks.afterRelaunchGate)
        installedHooks.afterRelaunchGate(arguments, build);
}

void whileOpeningTheWindowOfACheckRun(std::optional<qint64> build)
{
    if (installedHooks.whileOpeningTheWindowOfACheckRun)
        installedHooks.whileOpeningTheWindowOfACheckRun(build);
}

void beforeFileSystemCall(const char *call, const QByteArray &path)
{
    if (installedHooks.beforeFileSystemCall)
        installedHooks.beforeFileSystemCall(call, path);
}

std::optional<QByteArray> bootIdentity()
{
    return installedHooks.bootIdentity ? installedHooks.bootIdentity() : std::nullopt;
}

} // namespace UpdateFaultHooks
