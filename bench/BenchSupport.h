#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// Timing helpers shared by the benchmarks: wall and processor time of the process and of find(1),
// medians, memory and the load average. Run by hand only.
namespace BenchSupport {

// Wall and processor time (user and system, all threads) of one run, in milliseconds.
struct Timing
{
    qint64 wall = 0;
    qint64 processor = 0;
};

// Processor time this process has used so far, all threads.
qint64 selfProcessorMilliseconds();

// find with these arguments (after the program name) and its output to /dev/null; its processor
// time comes from wait4.
Timing timeFind(const std::vector<QByteArray> &arguments);

// Kilobytes of the given line ("VmRSS:", "VmHWM:") of /proc/self/status.
qint64 statusKilobytes(const char *key);
// Starts the peak resident size afresh.
void resetPeakMemory();

qint64 median(std::vector<qint64> values);
Timing median(const std::vector<Timing> &timings);

// The one-minute load average.
double loadAverage();

} // namespace BenchSupport
