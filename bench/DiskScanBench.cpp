// Times the cleanup disk scan against find(1) over the same tree of 200,000 files in nested folders
// under Library/Caches of a generated home, with a warm cache, in wall and processor time, and
// measures the scan's peak memory per candidate. See bench/README.md.

#include "BenchSupport.h"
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
#include <cstring>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace BenchSupport;

namespace {

// 50 application folders, each with 20 folders of 4 folders of 50 files: 200,000 files in 5,050
// folders, of 0 to 8 KiB.
constexpr int applications = 50;
constexpr int folders = 20;
constexpr int subfolders = 4;
constexpr int filesPerFolder = 50;
constexpr int runs = 5;

void buildTree(const QString &caches)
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

// find over the regular files below `root`, printing what a scan reads of each.
Timing timeFindFiles(const QString &root)
{
    return timeFind({QFile::encodeName(root), "-type", "f", "-printf", "%b %s %T@ %i %D\\n"});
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
    QTemporaryDir temporary;
    // An existing home from an earlier run may be passed to skip building the tree.
    const QString home = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path() + u"/home";
    const StandardLocations locations(home, home + u"/.local/share", home + u"/.cache", home + u"/.config");
    const QString caches = locations.userCachesDirectory();
    if (!QFileInfo::exists(caches)) {
        std::printf("building %d files under %s …\n", applications * folders * subfolders * filesPerFolder,
                    qPrintable(caches));
        buildTree(caches);
    }

    DiskScanner scanner(locations);
    const auto scanOnce = [&scanner] {
        const qint64 processorBefore = selfProcessorMilliseconds();
        QElapsedTimer timer;
        timer.start();
        const CleanupScanReport report = scanner.scan({}, [](const CleanupScanProgress &) {}).result();
        return Timing{timer.elapsed(), selfProcessorMilliseconds() - processorBefore};
    };

    // Warm the cache, then measure memory on the process's first scan, before any earlier report
    // has left freed memory in the heap: the peak above the resting size while the scan runs, and
    // what its report still holds afterwards.
    timeFindFiles(caches);
    {
        const qint64 before = statusKilobytes("VmRSS:");
        resetPeakMemory();
        const CleanupScanReport report = scanner.scan({}, [](const CleanupScanProgress &) {}).result();
        const qint64 candidates = report.allCandidates().size();
        const qint64 peak = statusKilobytes("VmHWM:");
        const qint64 held = statusKilobytes("VmRSS:");
        std::printf("candidates: %lld\n", candidates);
        std::printf(
            "memory: peak %lld KiB above rest (%.0f bytes per candidate); held by the report %lld KiB "
            "(%.0f bytes per candidate)\n",
            peak - before, (peak - before) * 1024.0 / std::max<qint64>(candidates, 1), held - before,
            (held - before) * 1024.0 / std::max<qint64>(candidates, 1));
    }

    const double loadBefore = loadAverage();
    std::vector<Timing> findTimes;
    std::vector<Timing> scanTimes;
    for (int run = 0; run < runs; ++run) {
        findTimes.push_back(timeFindFiles(caches));
        scanTimes.push_back(scanOnce());
    }
    const auto [timedOpen, directOpen] = openMicroseconds(caches);
    std::printf("one folder open: %.1f us through the worker, %.1f us directly\n", timedOpen, directOpen);
    const Timing find = median(findTimes);
    const Timing scan = median(scanTimes);
    std::printf("load average (1 min): %.2f before the runs, %.2f after\n", loadBefore, loadAverage());
    std::printf("medians of %d warm runs, wall (processor, all threads):\n", runs);
    std::printf("find: %lld ms (%lld ms), DiskScanner: %lld ms (%lld ms)\n", find.wall, find.processor,
                scan.wall, scan.processor);
    std::printf("ratio: wall %.2f (aim: at most 1.30), processor %.2f\n",
                double(scan.wall) / double(std::max<qint64>(find.wall, 1)),
                double(scan.processor) / double(std::max<qint64>(find.processor, 1)));
    return 0;
}
