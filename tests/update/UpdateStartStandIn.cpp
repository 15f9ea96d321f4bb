// A start of the application as far as updates go, for the crash-consistency table. The table's
// bundles carry a script that runs this program with the script's own path first, so that the
// program stands for the bundle's executable. It does what main does before any window: a watch run
// is the watch, a check run ends at once, any other start goes through UpdateLaunchStart (and may be
// replaced by a start of the installed path); then, at the ready point, the launch's finishing of
// updates. The watch starts the old build and waits for it, so that the table knows when it is done.
//
// Environment:
//   MIRELUNE_TEST_STARTS=<file>       each start that gets past UpdateLaunchStart appends
//                                     "<build> restored|plain <bundle name>"
//   MIRELUNE_TEST_CALLS=<file>        each file-system call of the updater appends "<call> <path>"
//   MIRELUNE_TEST_KILL_AT=<n>         the process ends by SIGKILL just before its n-th such call (from
//                                     1); read once and removed, so no later process inherits it
//   MIRELUNE_TEST_START_FAULT=abort:<build>
//                                     a start of that build ends with 134 once it is counted
#include "ApplicationBundle.h"
#include "ReleaseInfo.h"
#include "StandardLocations.h"
#include "UpdateFaultHooks.h"
#include "UpdateFlowModel.h"
#include "UpdateLaunchStart.h"
#include "UpdateRelaunchGate.h"
#include "UpdateRelaunchWatch.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

long long killAt = 0;
long long callsSoFar = 0;

void appendLine(const char *variable, const QByteArray &line)
{
    const QByteArray path = qgetenv(variable);
    if (path.isEmpty())
        return;
    QFile file(QFile::decodeName(path));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

void beforeFileSystemCall(const char *call, const QByteArray &path)
{
    if (++callsSoFar == killAt)
        ::kill(::getpid(), SIGKILL);
    appendLine("MIRELUNE_TEST_CALLS", QByteArray(call) + ' ' + path);
}

// The old build from the installed path with the restored switch, as the watch starts it, waited for.
void startOldBuildAndWait(const QString &installedBundle)
{
    const std::string executable = QFile::encodeName(installedBundle + u"/Contents/MacOS/Mirelune").toStdString();
    char *const argv[]{const_cast<char *>(executable.c_str()), const_cast<char *>(UpdateRelaunchWatch::restoredSwitch),
                       nullptr};
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv, environ) == 0)
        ::waitpid(pid, &status, 0);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    killAt = qEnvironmentVariableIntValue("MIRELUNE_TEST_KILL_AT");
    qunsetenv("MIRELUNE_TEST_KILL_AT");
    UpdateFaultHooks::install({nullptr, nullptr, beforeFileSystemCall});

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (UpdateRelaunchWatch::isWatchRun(arguments))
        return UpdateRelaunchWatch::run(arguments, {}, startOldBuildAndWait);
    if (UpdateRelaunchGate::isCheckRun(arguments))
        return 0;
    // ".../Mirelune.app/Contents/MacOS/Mirelune"
    const QString bundlePath = QFileInfo(QFile::decodeName(argv[1])).absolutePath() + u"/../..";
    const ApplicationBundle bundle = ApplicationBundle::atPath(QFileInfo(bundlePath).canonicalFilePath());
    const StandardLocations locations = StandardLocations::live();
    if (const std::optional<UpdateLaunchStart::Restart> restart =
            UpdateLaunchStart::restartInstead(arguments, bundle, locations, QDateTime::currentDateTimeUtc())) {
        UpdateLaunchStart::exec(*restart);
        return 1;
    }
    const std::optional<qint64> build = ReleaseInfo::current(bundle).buildNumberInt();
    if (build && qgetenv("MIRELUNE_TEST_START_FAULT") == "abort:" + QByteArray::number(*build))
        std::_Exit(134);
    appendLine("MIRELUNE_TEST_STARTS", QByteArray::number(build.value_or(0)) +
                                           (UpdateRelaunchWatch::isRestoredStart(arguments) ? " restored " : " plain ") +
                                           QFile::encodeName(QFileInfo(bundle.bundlePath()).fileName()));
    UpdateFlowModel::finishAtLaunch(bundle, locations, QDateTime::currentDateTimeUtc());
    return 0;
}
