/*
 * Measures child processes and the calling process through the kernel's own accounting, and
 * reduces repeated timings to medians. A child is spawned directly, its output drained or
 * discarded, and then reaped with wait4, which gives the usage of that one child. Figures about
 * the calling process come from getrusage and /proc/self. No state is kept between calls, so a
 * caller takes a reading before and after its work and subtracts.
 */
#include "BenchMeasure.h"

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

namespace {

qint64 benchMilliseconds(const timeval &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
}

qint64 benchProcessorMilliseconds(const rusage &usage)
{
    // Each part is cut to whole milliseconds before the sum: 1.9 ms user and 1.9 ms system give 2.
    return benchMilliseconds(usage.ru_utime) + benchMilliseconds(usage.ru_stime);
}

} // namespace

namespace BenchMeasure {

qint64 selfProcessorMilliseconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return benchProcessorMilliseconds(usage);
}

ChildRun runChild(const std::vector<const char *> &arguments, QByteArray *output)
{
    std::vector<char *> argv;
    for (const char *argument : arguments)
        argv.push_back(const_cast<char *>(argument));
    // posix_spawnp finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of the child's program; the copy that dup2 puts on
    // standard output does not carry the flag and stays open.
    if (output && ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        std::perror("pipe2");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    // Returns the error number instead of setting errno, hence strerror on the result below.
    const int failure = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(failure));
        std::exit(1);
    }
    // The parent's write end is closed first, or the read loop would never reach the end of the
    // output. The pipe is emptied before wait4, because a child blocked on a full pipe would never
    // exit.
    if (output) {
        ::close(pipeEnds[1]);
        char buffer[4096];
        for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, qsizetype(count));
        ::close(pipeEnds[0]);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    return {{timer.elapsed(), benchProcessorMilliseconds(usage)}, usage.ru_maxrss, status};
}

qint64 statusKilobytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The key includes its colon. From "VmRSS:   1234 kB" the rest is trimmed and split at the
        // space, giving 1234; a key that is not found gives 0.
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; with an
// even count the upper middle value is returned, the third of four.
qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two medians are independent, so the wall and processor times returned may come from
// different runs.
Timing median(const std::vector<Timing> &timings)
{
    std::vector<qint64> walls;
    std::vector<qint64> processors;
    for (const Timing &timing : timings) {
        walls.push_back(timing.wall);
        processors.push_back(timing.processor);
    }
    return {median(walls), median(processors)};
}

double loadAverage()
{
    double load = 0;
    ::getloadavg(&load, 1);
    return load;
}

void writeFixtureFile(const QByteArray &path, const char *data, int size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size_t(size)) < 0) {
        std::perror(path.constData());
        std::exit(1);
    }
    ::close(fd);
}

} // namespace BenchMeasure
