/*
 * Answers each question with a fresh look at /proc, keeping no state between calls. Questions
 * about this process go through self() rather than its id, which /proc may show differently. The
 * boot identity belongs to no process and is read from its own file.
 */
#include "ProcessIdentity.h"

#include "ProcessDirectory.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace ProcessIdentity {

std::optional<quint64> startTime(pid_t pid)
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
    return process ? process->startTime() : std::nullopt;
}

std::optional<quint64> ownStartTime()
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::self();
    return process ? process->startTime() : std::nullopt;
}

bool isRunning(pid_t pid, quint64 startTime)
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
    if (!process)
        return false;
    const std::optional<char> state = process->state();
    // Both reads go through one descriptor, so they concern one process; an id since reused has
    // another start time, and a start time that could not be read equals no number.
    return state && *state != 'Z' && *state != 'X' && process->startTime() == startTime;
}

bool runsAsThisUser(pid_t pid)
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
    return process && process->runsAsThisUser();
}

std::optional<QByteArray> bootIdentity()
{
    const UniqueFileDescriptor file(::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), 4096);
    if (!bytes || bytes->trimmed().isEmpty())
        return std::nullopt;
    return bytes->trimmed();
}

std::optional<quint64> ownPidNamespace()
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::self();
    return process ? process->pidNamespace() : std::nullopt;
}

bool seesOwnNamespace()
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::self();
    // If /proc lists this process as 5000 while getpid() gives 2, this is false, as it is when no
    // id could be read.
    return process && process->pid() == ::getpid();
}

} // namespace ProcessIdentity
