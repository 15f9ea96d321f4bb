#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// Measurements shared by the benchmarks: wall and processor times, resident memory, children run
// with their output thrown away, the load around the runs.
namespace BenchMeasure {

// Wall and processor time (user and system, all threads) of one run, in milliseconds.
struct Timing
{
    qint64 wall = 0;
    qint64 processor = 0;
};

// What a child process took, from wait4.
struct ChildRun
{
    Timing timing;
    // Peak resident size, KiB.
    qint64 peakKilobytes = 0;
    int exitStatus = 0;
};

// Processor time of this process so far, all threads.
qint64 selfProcessorMilliseconds();

// Runs the program (found on PATH) with the arguments (an argument list, no shell), its standard
// output read into `output` when one is given, else thrown away; exits the benchmark when it cannot
// start.
ChildRun runChild(const std::vector<const char *> &arguments, QByteArray *output = nullptr);

// Kilobytes of the given line ("VmRSS:", "VmHWM:") of /proc/self/status.
qint64 statusKilobytes(const char *key);
// Starts the peak resident size (VmHWM) afresh from the current one.
void resetPeakMemory();

qint64 median(std::vector<qint64> values);
Timing median(const std::vector<Timing> &timings);

// The one-minute load average.
double loadAverage();

// Writes a fixture file of the first `size` bytes of `data` (created or truncated); exits the
// benchmark when it cannot.
void writeFixtureFile(const QByteArray &path, const char *data, int size);

} // namespace BenchMeasure
