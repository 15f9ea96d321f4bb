#include "UpdateLaunchStart.h"

#include "ReleaseInfo.h"
#include "UpdateBootCount.h"
#include "UpdateFlowModel.h"
#include "UpdateInstaller.h"
#include "UpdateRelaunchWatch.h"
#include "UpdateUndoRecord.h"

#include <QFile>

#include <unistd.h>

namespace UpdateLaunchStart {

namespace {

// The installed path when this start of an update's new build, past the count of its failed
// starts with no watch left, has just undone the update; nothing otherwise.
std::optional<QString> countThisStart(const ApplicationBundle &bundle, const StandardLocations &locations,
                                      const QDateTime &now)
{
    // Nothing is made, the log's folder included, beside a bundle with no update under way.
    if (UpdateInstaller::journaledBackups(bundle.bundlePath()).isEmpty())
        return std::nullopt;
    const std::optional<UpdateBootCount::CountedStart> start = UpdateBootCount::thisStart();
    if (!start)
        return std::nullopt;
    const QString installed = bundle.bundlePath();
    const QString executable = bundle.infoString(QStringLiteral("CFBundleExecutable"));
    return UpdateBootCount::countStart(installed, ReleaseInfo::current(bundle).buildNumberInt(), *start,
                                       UpdateFlowModel::rollbackLog(locations), now,
                                       [&installed, &executable](const QString &backup) {
                                           return UpdateRelaunchWatch::isWatching(installed, backup, executable);
                                       });
}

} // namespace

std::optional<Restart> restartInstead(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
                                      const StandardLocations &locations, const QDateTime &now)
{
    if (!bundle.isValid())
        return std::nullopt;
    if (const std::optional<QString> installed = countThisStart(bundle, locations, now)) {
        const QByteArray executable = QFile::encodeName(ApplicationBundle::atPath(*installed).executablePath());
        return Restart{executable, {executable.toStdString(), UpdateRelaunchWatch::restoredSwitch}};
    }
    if (const std::optional<QString> installed = UpdateFlowModel::returnToInstalledPath(bundle, locations, now)) {
        const QByteArray executable = QFile::encodeName(
            *installed + u"/Contents/MacOS/" + bundle.infoString(QStringLiteral("CFBundleExecutable")));
        std::vector<std::string> again = arguments;
        if (again.empty())
            again.emplace_back();
        again.front() = executable.toStdString();
        return Restart{executable, std::move(again)};
    }
    return std::nullopt;
}

void tellWhatWasUndone(const ApplicationBundle &bundle, const StandardLocations &locations, const QDateTime &now)
{
    if (bundle.isValid() &&
        UpdateUndoRecord::tellAtStart(
            bundle.bundlePath(), [&locations] { return UpdateFlowModel::rollbackLog(locations); }, now))
        UpdateRelaunchWatch::noteRestoredStart();
}

void exec(const Restart &restart)
{
    std::vector<char *> argv;
    for (const std::string &argument : restart.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(restart.executable.constData(), argv.data());
}

void withdrawCount(const ApplicationBundle &bundle)
{
    const std::optional<UpdateBootCount::CountedStart> start = UpdateBootCount::thisStart();
    if (bundle.isValid() && start)
        UpdateBootCount::withdrawStart(bundle.bundlePath(), *start);
}

} // namespace UpdateLaunchStart
