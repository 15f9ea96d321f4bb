// Starts like the application's main(): the relaunch gate decides first. The deadline comes from
// MIRELUNE_TEST_GATE_DEADLINE so tests need not wait the full half minute. A refused start ends
// with 64; a start that goes on ends with 0 when standard input and output point at /dev/null,
// else with 65. When MIRELUNE_TEST_PROBE_RESULT names a file, the status is also written there, for
// tests whose probe is not their own child.
#include "ApplicationBundle.h"
#include "UpdateRelaunchGate.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string descriptorTarget(int fd)
{
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, std::size_t(length)) : std::string();
}

int finish(int status)
{
    if (const char *path = std::getenv("MIRELUNE_TEST_PROBE_RESULT")) {
        if (std::FILE *file = std::fopen(path, "we")) {
            std::fprintf(file, "%d\n", status);
            std::fclose(file);
        }
    }
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    UpdateRelaunchGate::Timing timing;
    if (const char *deadline = std::getenv("MIRELUNE_TEST_GATE_DEADLINE"))
        timing.deadline = std::atof(deadline);
    const std::vector<std::string> arguments(argv, argv + argc);
    if (!UpdateRelaunchGate::enter(arguments, ApplicationBundle::main(), timing))
        return finish(64);
    return finish(descriptorTarget(0) == "/dev/null" && descriptorTarget(1) == "/dev/null" ? 0 : 65);
}
