#include "UpdateRelaunchGate.h"

namespace UpdateRelaunchGate {

bool enter(const std::vector<std::string> &arguments, const ApplicationBundle &bundle)
{
    // The relaunch handshake is not in place yet: every launch goes on.
    (void)arguments;
    (void)bundle;
    return true;
}

} // namespace UpdateRelaunchGate
