#pragma once

#include "ApplicationBundle.h"

#include <string>
#include <vector>

// Decides at process start, before any Qt application object exists, whether this process may run.
namespace UpdateRelaunchGate {

inline constexpr const char *relaunchFlag = "--mirelune-update-relaunch";

// True at once for a launch without the relaunch flag.
bool enter(const std::vector<std::string> &arguments, const ApplicationBundle &bundle);

} // namespace UpdateRelaunchGate
