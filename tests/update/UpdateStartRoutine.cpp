#include "UpdateStartRoutine.h"

#include "ApplicationBundle.h"
#include "ReleaseInfo.h"
#include "SingleInstance.h"
#include "StandardLocations.h"
#include "UpdateFaultHooks.h"
#include "UpdateFlowModel.h"
#include "UpdateLaunchStart.h"
#include "UpdateRelaunchGate.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateUndoNotice.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long long standInKillAt = 0;
long long standInCallsSoFar = 0;
QByteArray standInCallList;

void standInAppend(const QByteArray &path, const QByteArray &line)
{
    if (path.isEmpty())
        return;
    QFile file(QFile::decodeName(path));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

void standInBeforeCall(const char *call, const QByteArray &path)
{
    if (++standInCallsSoFar == standInKillAt)
        ::kill(::getpid(), SIGKILL);
    standInAppend(standInCallList, QByteArray(call) + ' ' + path);
}

// The old build from the installed path with the restored switch, as the watch starts it, waited for.
void standInStartOldBuild(const QString &installedBundle)
{
    const std::vector<std::string> arguments{
        QFile::encodeName(installedBundle + u"/Contents/MacOS/Mirelune").toStdString(),
        UpdateRelaunchWatch::restoredSwitch};
    const pid_t child = ::fork();
    if (child == 0)
        std::_Exit(runStandInStart(arguments));
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
}

} // namespace

void installStandInFault(const StandInFault &fault)
{
    standInKillAt = fault.killAt;
    standInCallsSoFar = 0;
    standInCallList = QFile::encodeName(fault.calls);
    UpdateFaultHooks::install({nullptr, nullptr, standInBeforeCall});
}

int runStandInStart(const std::vector<std::string> &arguments, const StandInFault &fault)
{
    if (arguments.empty())
        return 2;
    installStandInFault(fault);

    if (UpdateRelaunchWatch::isWatchRun(arguments))
        return UpdateRelaunchWatch::run(arguments, {}, standInStartOldBuild);
    if (UpdateRelaunchGate::isCheckRun(arguments))
        return 0;
    // ".../Mirelune.app/Contents/MacOS/Mirelune"
    const QString bundlePath = QFileInfo(QString::fromStdString(arguments.front())).absolutePath() + u"/../..";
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
    // The one-copy claim of the home, as main takes it: the home's lock, and a lock file and socket
    // in the home's runtime folder for want of a bus. A start that does not own the home takes its
    // count back and ends.
    SingleInstance::Options options;
    options.bus = QDBusConnection(QStringLiteral("mirelune-stand-in-without-bus"));
    options.runtimeDirectory = QString::fromLocal8Bit(qgetenv("HOME")) + u"/.runtime";
    options.patience = std::chrono::milliseconds(0);
    SingleInstance instance(options);
    if (instance.claim() != SingleInstance::Claim::first) {
        UpdateLaunchStart::withdrawCount(bundle);
        standInAppend(qgetenv("MIRELUNE_TEST_STARTS"),
                      QByteArray::number(build.value_or(0)) + " handed-over " +
                          QFile::encodeName(QFileInfo(bundle.bundlePath()).fileName()));
        return 1;
    }
    // What the About page would say: the update was undone (the watch's start of the old build, an
    // undo's record beside the bundle).
    if (UpdateRelaunchWatch::isRestoredStart(arguments))
        UpdateRelaunchWatch::noteRestoredStart();
    UpdateLaunchStart::tellWhatWasUndone(bundle, locations, QDateTime::currentDateTimeUtc());
    // The About page takes both notices at once.
    const bool restored = UpdateUndoNotice::take(locations) | UpdateRelaunchWatch::takeRestoredNotice();
    standInAppend(qgetenv("MIRELUNE_TEST_STARTS"),
                  QByteArray::number(build.value_or(0)) + (restored ? " restored " : " plain ") +
                      QFile::encodeName(QFileInfo(bundle.bundlePath()).fileName()));
    UpdateFlowModel::finishAtLaunch(bundle, locations, QDateTime::currentDateTimeUtc());
    return 0;
}
