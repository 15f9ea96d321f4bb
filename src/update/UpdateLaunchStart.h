#pragma once

#include "ApplicationBundle.h"
#include "StandardLocations.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

// What a start of the application does about updates before anything that could crash, first in
// main (a watch run and a check run excepted). A start of an update's new build is counted
// (UpdateBootCount); a start that undoes an update is replaced by a start of the old build from the
// installed path: the new build's start past its count with no watch left, which starts the old
// build with the restored switch, or a start of the backup whose new build never became ready
// (UpdateInstaller::returnToInstalledPath), which starts over with its own arguments.
namespace UpdateLaunchStart {

// A start to run in this one's place: the executable and its complete argument list.
struct Restart
{
    QByteArray executable;
    std::vector<std::string> arguments;
};

// `arguments` are the start's own, program path first; `bundle` the bundle it runs from.
std::optional<Restart> restartInstead(const std::vector<std::string> &arguments, const ApplicationBundle &bundle,
                                      const StandardLocations &locations, const QDateTime &now);

// Replaces this process with the restart; returns only when that failed.
void exec(const Restart &restart);

} // namespace UpdateLaunchStart
