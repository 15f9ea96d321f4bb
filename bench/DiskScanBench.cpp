// Times the cleanup disk scan against find(1) over the same tree of 200,000 files (or 1,000,000 with
// --million) in nested folders under Library/Caches of a generated home, with a warm cache, in wall
// and processor time, and measures the scan's peak and held memory per candidate. See
// bench/README.md.

#include "BenchMeasure.h"
#include "DiskScanner.h"
#include "StandardLocations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// 50 application folders (250 with --million), each with 20 folders of 4 folders of 50 files:
// 200,000 files in 5,050 folders (1,000,000 in 25,250), of 0 to 8 KiB.
constexpr int defaultApplications = 50;
constexpr int millionApplications = 250;
constexpr int folders = 20;
constexpr int subfolders = 4;
constexpr int filesPerFolder = 50;
constexpr int runs = 5;

void buildTree(const QString &caches, int applications)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<int> size(0, 8192);
    const QByteArray data(8192, 'c');
    for (int a = 0; a < applications; ++a) {
        for (int f = 0; f < folders; ++f) {
            for (int s = 0; s < subfolders; ++s) {
                const QString folder =
                    QStringLiteral("%1/com.example.app%2/Cache.%3/part-%4").arg(caches).arg(a).arg(f).arg(s);
                QDir().mkpath(folder);
                const QByteArray prefix = QFile::encodeName(folder) + "/entry-";
                for (int i = 0; i < filesPerFolder; ++i) {
                    const QByteArray path = prefix + QByteArray::number(i) + ".cache";
                    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0 || ::write(fd, data.constData(), size(random)) < 0) {
                        std::perror(path.constData());
                        std::exit(1);
                    }
                    ::close(fd);
                }
            }
        }
    }
}

using BenchMeasure::Timing;

// find with its output to /dev/null; its processor time comes from wait4.
Timing timeFind(const QString &root)
{
    const QByteArray rootBytes = QFile::encodeName(root);
    return BenchMeasure::runChild({"find", rootBytes.constData(), "-type", "f", "-printf", "%b %s %T@ %i %D\\n"}).timing;
}

// Microseconds per open of one folder through the timed open (a hop to a worker and back) and
// directly, which says how much each hop costs on this machine at the moment.
std::pair<double, double> openMicroseconds(const QString &caches)
{
    constexpr int opens = 2000;
    const int parent = ::open(QFile::encodeName(caches).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < opens; ++i)
        ::close(TimedDirectoryOpen::open(parent, "com.example.app0", std::chrono::seconds(1)).descriptor);
    const double timed = double(timer.nsecsElapsed()) / opens / 1000;
    timer.start();
    for (int i = 0; i < opens; ++i)
        ::close(::openat(parent, "com.example.app0", TimedDirectoryOpen::openFlags));
    const double direct = double(timer.nsecsElapsed()) / opens / 1000;
    ::close(parent);
    return {timed, direct};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool million = arguments.removeAll(QStringLiteral("--million")) > 0;
    const int applications = million ? millionApplications : defaultApplications;
    QTemporaryDir temporary;
    // An existing home from an earlier run may be passed to skip building the tree.
    const QString home = !arguments.isEmpty() ? arguments.first() : temporary.path() + u"/home";
    const StandardLocations locations(home, home + u"/.local/share", home + u"/.cache", home + u"/.config");
    const QString caches = locations.userCachesDirectory();
    if (!QFileInfo::exists(caches)) {
        std::printf("building %d files under %s …\n", applications * folders * subfolders * filesPerFolder,
                    qPrintable(caches));
        buildTree(caches, applications);
    }

    DiskScanner scanner(locations);
    const auto scanOnce = [&scanner] {
        const qint64 processorBefore = BenchMeasure::selfProcessorMilliseconds();
        QElapsedTimer timer;
        timer.start();
        const CleanupScanReport report = scanner.scan({}, [](const CleanupScanProgress &) {}).result();
        return Timing{timer.elapsed(), BenchMeasure::selfProcessorMilliseconds() - processorBefore};
    };

    // Warm the cache, then measure memory on the process's first scan, before any earlier report
    // has left freed memory in the heap: the peak above the resting size while the scan runs, and
    // what its report still holds afterwards.
    timeFind(caches);
    {
        const qint64 before = BenchMeasure::statusKilobytes("VmRSS:");
        BenchMeasure::resetPeakMemory();
        const CleanupScanReport report = scanner.scan({}, [](const CleanupScanProgress &) {}).result();
        qint64 candidates = 0;
        for (const CleanupScanResult &result : report.results)
            candidates += result.candidates.size();
        const qint64 peak = BenchMeasure::statusKilobytes("VmHWM:");
        const qint64 held = BenchMeasure::statusKilobytes("VmRSS:");
        std::printf("candidates: %lld\n", candidates);
        std::printf(
            "memory: peak %lld KiB above rest (%.0f bytes per candidate); held by the report %lld KiB "
            "(%.0f bytes per candidate)\n",
            peak - before, (peak - before) * 1024.0 / std::max<qint64>(candidates, 1), held - before,
            (held - before) * 1024.0 / std::max<qint64>(candidates, 1));
    }

    const double loadBefore = BenchMeasure::loadAverage();
    std::vector<Timing> findTimes;
    std::vector<Timing> scanTimes;
    for (int run = 0; run < runs; ++run) {
        findTimes.push_back(timeFind(caches));
        scanTimes.push_back(scanOnce());
    }
    const auto [timedOpen, directOpen] = openMicroseconds(caches);
    std::printf("one folder open: %.1f us through the worker, %.1f us directly\n", timedOpen, directOpen);
    const Timing find = BenchMeasure::median(findTimes);
    const Timing scan = BenchMeasure::median(scanTimes);
    std::printf("load average (1 min): %.2f before the runs, %.2f after\n", loadBefore, BenchMeasure::loadAverage());
    std::printf("medians of %d warm runs, wall (processor, all threads):\n", runs);
    std::printf("find: %lld ms (%lld ms), DiskScanner: %lld ms (%lld ms)\n", find.wall, find.processor,
                scan.wall, scan.processor);
    // Wall times favour the scanner on a busy machine (it overlaps its opens with its walk while find
    // waits for a processor), so the processor ratio is the one judged.
    std::printf("ratio: processor %.2f (aim: at most 1.10), wall %.2f\n",
                double(scan.processor) / double(std::max<qint64>(find.processor, 1)),
                double(scan.wall) / double(std::max<qint64>(find.wall, 1)));
    return 0;
}
