// Times the leftover scan of one application against find(1) over the same folder: a fake home whose
// "Library/Caches/<identifier>" holds 200,000 files in nested folders, with a warm cache, in wall and
// processor time; checks the candidate's allocated bytes against find's block count. See
// bench/README.md.

#include "AppResidueScanner.h"
#include "BenchMeasure.h"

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

using namespace BenchMeasure;

namespace {

// Builds or reuses a fake home, then compares an in-process scan of it with `find` run as a child
// process. `main` first sums the blocks `find` reports, then makes one untimed scan, then
// alternates `find` and `scanLeftovers` for `runs` rounds and prints the ratio of the medians. The
// folder that is filled and the scanner's search both come from one `StandardLocations` and
// `residueBenchIdentifier`, so these must stay in step. The size check uses the last round's
// result only.
const QString residueBenchIdentifier = QStringLiteral("com.example.bench");

// 200 folders of 10 folders of 100 files of 1 byte to 8 KiB, all written (no sparse file).
constexpr int folders = 200;
constexpr int subfolders = 10;
constexpr int filesPerFolder = 100;
constexpr int runs = 5;

void buildLeftoverFolder(const QString &root)
{
    // The fixed seed repeats the same sequence of file sizes on each build with the same standard
    // library, so runs stay comparable.
    std::mt19937 random(23);
    std::uniform_int_distribution<int> size(1, 8192);
    // As long as the largest size drawn, so a write of `size(random)` bytes never reads past the
    // buffer.
    const QByteArray data(8192, 'a');
    for (int f = 0; f < folders; ++f) {
        for (int s = 0; s < subfolders; ++s) {
            const QString folder = QStringLiteral("%1/part%2/sub%3").arg(root).arg(f).arg(s);
            QDir().mkpath(folder);
            const QByteArray prefix = QFile::encodeName(folder) + "/entry-";
            for (int i = 0; i < filesPerFolder; ++i)
                writeFixtureFile(prefix + QByteArray::number(i), data.constData(), size(random));
        }
    }
}

struct ResidueScanRun
{
    Timing timing;
    // Stays -1 when the scan finds no candidate; a sum of blocks is not negative, so that case
    // cannot pass as equal.
    qint64 allocatedBytes = -1;
    QString measurementStatus;
};

ResidueScanRun scanLeftovers(const StandardLocations &locations)
{
    AppResidueScanner scanner(locations);
    InstalledApplication application;
    application.id = QStringLiteral("1|1|/Applications/Bench.app");
    application.path = QStringLiteral("/Applications/Bench.app");
    application.bundleIdentifier = residueBenchIdentifier;
    ResidueScanRun run;
    const qint64 processorBefore = selfProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    // `result()` blocks until the scan's future has finished, so the elapsed time covers the whole
    // scan and not just its start.
    const ResidueScanReport report = scanner.scan(application, {}).result();
    run.timing = {timer.elapsed(), selfProcessorMilliseconds() - processorBefore};
    if (!report.candidates.isEmpty())
        run.allocatedBytes = report.candidates[0].allocatedBytes;
    if (!report.coverage.isEmpty())
        run.measurementStatus = storedForm(report.coverage[0].status);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    // An existing fake home from an earlier run may be passed to skip building it.
    const QString home = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path() + u"/home";
    const StandardLocations locations(home, home + u"/data", home + u"/cache", home + u"/config");
    const QString folder = locations.userCachesDirectory() + u'/' + residueBenchIdentifier;
    if (!QFileInfo::exists(folder)) {
        std::printf("building %d files under %s …\n", folders * subfolders * filesPerFolder, qPrintable(folder));
        buildLeftoverFolder(folder);
    }
    const QByteArray folderBytes = QFile::encodeName(folder);
    // The vector holds a bare pointer into `folderBytes`, which must therefore stay alive and
    // unchanged through the last `runChild`. The doubled backslash leaves the newline escape for
    // `find` to interpret.
    const std::vector<const char *> findArguments{"find", folderBytes.constData(), "-type", "f", "-printf",
                                                  "%b %s\\n"};
    QByteArray listed;
    runChild(findArguments, &listed);
    // `%b` counts 512-byte blocks, so a line "16 8000" adds 16, which is 8192 bytes in the
    // comparison below. The empty piece after the last newline converts to 0 and adds nothing.
    qint64 blocks = 0;
    for (const QByteArray &line : listed.split('\n'))
        blocks += line.split(' ').value(0).toLongLong();

    std::printf("load average (1 min) before the runs: %.2f\n", loadAverage());
    // The result is dropped: this scan takes the first-run costs, so that they don't fall on the
    // first timed round.
    scanLeftovers(locations);
    std::vector<Timing> findTimes;
    std::vector<Timing> scanTimes;
    ResidueScanRun last;
    // Alternating the two spreads a drift in machine load over both sides instead of charging it
    // to one.
    for (int run = 0; run < runs; ++run) {
        findTimes.push_back(runChild(findArguments).timing);
        last = scanLeftovers(locations);
        scanTimes.push_back(last.timing);
    }
    const Timing find = median(findTimes);
    const Timing scan = median(scanTimes);
    // The divisors are raised to at least 1, so a `find` that rounds to 0 ms doesn't cause a
    // division by zero.
    std::printf("find %lld ms (%lld ms processor), leftover scan %lld ms (%lld ms processor); ratio wall %.2f, "
                "processor %.2f; measurement %s, allocated bytes %s find's (%lld)\n",
                find.wall, find.processor, scan.wall, scan.processor,
                double(scan.wall) / double(std::max<qint64>(find.wall, 1)),
                double(scan.processor) / double(std::max<qint64>(find.processor, 1)),
                qPrintable(last.measurementStatus), last.allocatedBytes == blocks * 512 ? "equal to" : "DIFFERENT FROM",
                last.allocatedBytes);
    std::printf("load average (1 min) after the runs: %.2f\n", loadAverage());
    std::printf("aim: wall ratio at most 1.3\n");
    return 0;
}
