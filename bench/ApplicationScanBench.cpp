// Times the application scanner against find(1) over the same tree of about 300 fake application
// bundles of about 1,000 files each, with a warm cache, at measurement concurrency 1, 2, 4, 6 and 8,
// in wall and processor time; checks the summed allocated bytes against find's block count and
// reports the scan's peak descriptors and threads. See bench/README.md.

#include "ApplicationScanner.h"
#include "BenchMeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

// Each bundle: Info.plist, an executable, a framework with three internal links, and
// Contents/Resources with 10 folders of 10 folders of 10 files of 1 byte to 8 KiB (all written, no
// sparse file): 1,004 regular files per bundle.
constexpr int bundles = 300;
constexpr int folders = 10;
constexpr int subfolders = 10;
constexpr int filesPerFolder = 10;
// Each figure in the report is the median of this many runs. With an odd count the median is a
// real middle value, the second of three.
constexpr int runs = 3;

void buildBundles(const QString &root)
{
    // The fixed seed gives the same sequence of sizes on each build with the same standard
    // library, so trees built at different times can be compared.
    std::mt19937 random(22);
    std::uniform_int_distribution<int> size(1, 8192);
    // As long as the largest size drawn below, because each file is written from the start of this
    // one buffer.
    const QByteArray data(8192, 'a');
    for (int b = 0; b < bundles; ++b) {
        // Spreads the bundles over ten group folders by the last digit of their number: bundle 23
        // becomes "Group 3/App 23.app".
        const QString bundle = QStringLiteral("%1/Group %2/App %3.app").arg(root).arg(b % 10).arg(b);
        const QByteArray contents = QFile::encodeName(bundle) + "/Contents";
        // The folders have to exist before the files and links, since opening a file for writing
        // does not create its parents.
        QDir().mkpath(bundle + u"/Contents/MacOS");
        QDir().mkpath(bundle + u"/Contents/Frameworks/Kit.framework/Versions/A");
        const QByteArray info =
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
            "<string>com.example.bench" +
            QByteArray::number(b) + "</string></dict></plist>";
        writeFixtureFile(contents + "/Info.plist", info.constData(), int(info.size()));
        writeFixtureFile(contents + "/MacOS/App", data.constData(), 8192);
        writeFixtureFile(contents + "/Frameworks/Kit.framework/Versions/A/Kit", data.constData(), 8192);
        // The link targets are relative to the folder that holds each link, so the tree still
        // works when it is moved or passed in under another path. find's "-type f" does not count
        // the links themselves.
        const QByteArray framework = contents + "/Frameworks/Kit.framework";
        ::symlink("A", QByteArray(framework + "/Versions/Current").constData());
        ::symlink("Versions/Current/Kit", QByteArray(framework + "/Kit").constData());
        ::symlink("Versions/Current/Resources", QByteArray(framework + "/Resources").constData());
        for (int f = 0; f < folders; ++f) {
            for (int s = 0; s < subfolders; ++s) {
                const QString folder =
                    QStringLiteral("%1/Contents/Resources/part%2/sub%3").arg(bundle).arg(f).arg(s);
                QDir().mkpath(folder);
                const QByteArray prefix = QFile::encodeName(folder) + "/resource-";
                for (int i = 0; i < filesPerFolder; ++i)
                    writeFixtureFile(prefix + QByteArray::number(i), data.constData(), size(random));
            }
        }
    }
}

// The allocated bytes of every regular file below `root`, as find counts its blocks.
qint64 findAllocatedBytes(const QString &root)
{
    QProcess find;
    // No shell is involved: find receives a backslash and an n, and turns them into the line break
    // itself.
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-printf"), QStringLiteral("%b\\n")});
    // -1 lifts QProcess's default limit of 30 seconds, which a cold walk of a large tree could
    // exceed.
    find.waitForFinished(-1);
    qint64 blocks = 0;
    // The output ends with a line break, so the last piece is empty and adds 0. "8\n16\n" gives 8
    // + 16 + 0 = 24 blocks, or 12,288 bytes at 512 bytes a block.
    for (const QByteArray &line : find.readAllStandardOutput().split('\n'))
        blocks += line.toLongLong();
    return blocks * 512;
}

int openDescriptors()
{
    // The entries are links, some to pipes or sockets that have no path, and QDir::System keeps
    // those in the list. One is taken off for the descriptor that reading this folder itself
    // opens.
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                   .size()) -
           1;
}

int threads()
{
    // The helper returns the first number after the key whatever its unit, so it serves for this
    // plain count as well.
    return int(statusKilobytes("Threads:"));
}

struct ScanRun
{
    Timing timing;
    qint64 allocatedBytes = 0;
    qsizetype applications = 0;
    // Both peaks stay 0 unless the run was made with sampling on.
    int peakDescriptors = 0;
    int peakThreads = 0;
};

// Runs one complete scan and blocks until its report is there. With `sample` set, each progress
// call also reads the descriptor and thread counts from /proc, which costs time, so main takes the
// timings from runs without it.
ScanRun scanOnce(const QString &root, int concurrency, bool sample)
{
    ApplicationScanner::Options options;
    options.measurementConcurrency = concurrency;
    ApplicationScanner scanner({root}, {}, options);
    ScanRun run;
    // Read before the timer starts, and read again after the elapsed time is taken, so that
    // neither reading counts towards the wall time.
    const qint64 processorBefore = selfProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    const ApplicationScanReport report = scanner
                                             .scan({},
                                                   [&run, sample](const ApplicationScanProgress &) {
                                                       if (!sample)
                                                           return;
                                                       // The peak is the highest value seen at a progress
                                                       // call; a rise and fall between two calls goes
                                                       // unnoticed.
                                                       run.peakDescriptors =
                                                           std::max(run.peakDescriptors, openDescriptors());
                                                       run.peakThreads = std::max(run.peakThreads, threads());
                                                   })
                                             .result();
    // Braced initialisers are evaluated from left to right, so the wall time is fixed before the
    // processor time is read. Summing the report comes later and is in neither.
    run.timing = {timer.elapsed(), selfProcessorMilliseconds() - processorBefore};
    for (const InstalledApplication &application : report.applications)
        run.allocatedBytes += application.allocatedBytes;
    run.applications = report.applications.size();
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Removed with its contents when main returns. A tree built at a path given as an argument
    // lies outside it and stays for the next run.
    QTemporaryDir temporary;
    // An existing tree from an earlier run may be passed to skip building it.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path() + u"/Applications";
    // Only the existence of the root is tested. A tree that is already there is used as it stands,
    // whatever its size, and a path that does not exist yet is built.
    if (!QFileInfo::exists(root)) {
        std::printf("building %d bundles of %d files under %s …\n", bundles,
                    folders * subfolders * filesPerFolder + 4, qPrintable(root));
        buildBundles(root);
    }
    const QByteArray rootBytes = QFile::encodeName(root);
    // Holds bare pointers, so `rootBytes` must live as long as this list. The format asks for
    // size, time, inode and device, which makes find read each entry's metadata instead of only
    // listing names.
    const std::vector<const char *> findArguments{"find", rootBytes.constData(), "-printf", "%b %s %T@ %i %D\\n"};
    const auto timeFind = [](const std::vector<const char *> &arguments) { return runChild(arguments).timing; };
    // The result is dropped: this run only fills the cache, so that the first measured run has no
    // disadvantage.
    timeFind(findArguments);
    // Taken once, which is enough as long as nothing changes the tree during the benchmark.
    const qint64 expectedBytes = findAllocatedBytes(root);

    // The resting counts are taken before the first scan, as the base against which to read the
    // peaks printed below.
    std::printf("load average (1 min) before the runs: %.2f; threads at rest: %d, descriptors at rest: %d\n",
                loadAverage(), threads(), openDescriptors());
    for (const int concurrency : {1, 2, 4, 6, 8}) {
        // A run of its own for the peaks and the byte total; its timing is not used.
        const ScanRun sampled = scanOnce(root, concurrency, true);
        std::vector<Timing> findTimes;
        std::vector<Timing> scanTimes;
        // find and the scanner take turns, so a change in the machine's load falls on both and
        // distorts their ratio less.
        for (int run = 0; run < runs; ++run) {
            findTimes.push_back(timeFind(findArguments));
            scanTimes.push_back(scanOnce(root, concurrency, false).timing);
        }
        const Timing find = median(findTimes);
        const Timing scan = median(scanTimes);
        // The divisors are raised to at least 1, because a find run of under a millisecond reads
        // as 0. A scan of 300 ms against a find of 200 ms prints a wall ratio of 1.50.
        std::printf(
            "concurrency %d: find %lld ms (%lld ms), scanner %lld ms (%lld ms); ratio wall %.2f, processor "
            "%.2f; %lld applications, allocated bytes %s find's (%lld); peak %d descriptors, %d threads\n",
            concurrency, find.wall, find.processor, scan.wall, scan.processor,
            double(scan.wall) / double(std::max<qint64>(find.wall, 1)),
            double(scan.processor) / double(std::max<qint64>(find.processor, 1)),
            qint64(sampled.applications),
            sampled.allocatedBytes == expectedBytes ? "equal to" : "DIFFERENT FROM", sampled.allocatedBytes,
            sampled.peakDescriptors, sampled.peakThreads);
    }
    std::printf("load average (1 min) after the runs: %.2f\n", loadAverage());
    std::printf("aims: wall ratio at most 1.5 at concurrency 1 and 0.75 at 4\n");
    // The exit code is 0 even when the bytes differ or an aim is missed; the outcome is in the
    // printed lines alone.
    return 0;
}
