/*
 * Looks a process up by id for one call, passing on an empty result from either step.
 */
#include "ProcessExecutable.h"

#include "ProcessDirectory.h"

namespace ProcessExecutable {

std::optional<QByteArray> pathOf(pid_t pid)
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
    return process ? process->executable() : std::nullopt;
}

} // namespace ProcessExecutable
