#include "UpdateLaunchStart.h"

#include "UpdateFlowModel.h"
#include "UpdateRelaunchWatch.h"

#include <QFile>

#include <unistd.h>

namespace UpdateLaunchStart {

std::optional<Restart> restartInstead(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
                                      const StandardLocations &locations, const QDateTime &now)
{
    if (const std::optional<QString> installed = UpdateFlowModel::countStart(bundle, locations, now)) {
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

void exec(const Restart &restart)
{
    std::vector<char *> argv;
    for (const std::string &argument : restart.arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(restart.executable.constData(), argv.data());
}

} // namespace UpdateLaunchStart
