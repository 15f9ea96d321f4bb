/*
 * Times find as a child process and reads the calling process's own processor time, memory and
 * load. The child's usage comes from wait4, so it covers that run of find and not earlier
 * children. Repeated timings are meant to be collected by the caller and passed to the median
 * functions. Nothing is stored between calls, except that resetting the peak changes what a later
 * reading of VmHWM returns.
 */
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchSupport {

namespace {

qint64 milliseconds(const timeval &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

qint64 processorMilliseconds(const rusage &usage)
{
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

} // namespace

qint64 selfProcessorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return processorMilliseconds(usage);
}

Timing timeFind(const std::vector<QByteArray> &arguments)
{
    // The program name takes the first place, as argv expects, so callers pass only what follows
    // it. The pointers refer to the caller's byte arrays, which outlive the call.
    std::vector<char *> argv{const_cast<char *>("find")};
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The output is discarded inside the child, so the time includes find's formatting but no
    // terminal or reader.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int failure = ::posix_spawnp(&child, "find", &actions, nullptr, argv.data(), environ);
    if (failure != 0) {
        std::fprintf(stderr, "find: %s\n", std::strerror(failure));
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // Read straight after the child is reaped, so the clean-up below is not timed.
    const qint64 wall = timer.elapsed();
    posix_spawn_file_actions_destroy(&actions);
    return {wall, processorMilliseconds(usage)};
}

// Kilobytes of the given line ("VmRSS:", "VmHWM:") of /proc/self/status.
qint64 statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The first number after the key is returned: "VmHWM:   2048 kB" gives 2048.
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // If the file cannot be opened, the old peak stays in place and no error is reported.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value. Five values give the third in order, four also the third.
    return values[values.size() / 2];
}

Timing median(const std::vector<Timing> &timings)
{
    std::vector<qint64> walls;
    std::vector<qint64> processors;
    for (const Timing &timing : timings) {
        walls.push_back(timing.wall);
        processors.push_back(timing.processor);
    }
    // Wall and processor times are ranked separately, so one slow run cannot pull either figure
    // far.
    return {median(walls), median(processors)};
}

double loadAverage()
{
    double load = 0;
    ::getloadavg(&load, 1);
    return load;
}

} // namespace BenchSupport
