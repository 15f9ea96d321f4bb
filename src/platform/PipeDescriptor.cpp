/*
 * Queries and changes the modes of a descriptor with plain system calls, reporting any failure as
 * false.
 */
#include "PipeDescriptor.h"

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

namespace PipeDescriptor {

bool isPipe(int fd)
{
    struct stat status
    {
    };
    return ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
}

bool addNonBlocking(int fd)
{
    // F_SETFL replaces the status flags as a set, so the present ones are read first and kept.
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1;
}

bool suppressSigpipe(int fd)
{
    // Checked first, so that a descriptor that is no pipe leaves the process's signal handling
    // unchanged.
    if (!isPipe(fd))
        return false;
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

} // namespace PipeDescriptor
