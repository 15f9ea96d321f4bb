// Times the installer's ZIP extraction against unzip: a package of 20,000 files and 400 MiB
// (half random, half repetitive text per file, so that deflate has work both ways) made once by
// `zip -r -y`, extracted alternately by UpdateInstaller::extractZIP and by `unzip -q` into fresh
// folders, five runs each (or `runs`), medians of wall time. The folders are deleted between runs,
// outside the timing.
//
//     taskset -c 0,1 mirelune_update_extraction_bench [folder] [runs]

#include "BenchMeasure.h"
#include "UpdateInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace BenchMeasure;

namespace {

// Must stay a multiple of the folder count, because the division in writeBundle drops a remainder:
// 20,000 / 100 gives 200 files in each folder.
constexpr int extractionBenchFiles = 20'000;
constexpr int extractionBenchFolders = 100;
// 20,000 files of 20,971 bytes make 419,420,000 bytes, just under the 419,430,400 of 400 MiB.
constexpr int extractionBenchFileBytes = 20'971;

// The bundle below `root`; the bytes written.
qint64 writeBundle(const QString &root)
{
    // The fixed seed gives the same contents on every run of the bench, so results from different
    // runs compare the same work.
    std::mt19937_64 random(20261214);
    QByteArray data(extractionBenchFileBytes, '\0');
    const QByteArray text = "Mirelune resource text, repeated so that it compresses. ";
    qint64 total = 0;
    for (int folder = 0; folder < extractionBenchFolders; ++folder) {
        const QString path = root + QStringLiteral("/Mirelune.app/Contents/Resources/d%1").arg(folder);
        if (!QDir().mkpath(path)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
            std::exit(1);
        }
        for (int file = 0; file < extractionBenchFiles / extractionBenchFolders; ++file) {
            // The first 10,485 bytes are drawn anew for each file, so they neither compress nor
            // repeat between files. The remaining 10,486 hold the repeated text.
            for (int i = 0; i < extractionBenchFileBytes / 2; ++i)
                data[i] = char(random());
            for (int i = extractionBenchFileBytes / 2; i < extractionBenchFileBytes; ++i)
                data[i] = text.at(i % text.size());
            writeFixtureFile(QFile::encodeName(path + QStringLiteral("/f%1").arg(file)), data.constData(),
                             int(data.size()));
            total += data.size();
        }
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/extraction-XXXXXX" : QString());
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QString source = temporary.filePath(QStringLiteral("source"));
    const QString package = temporary.filePath(QStringLiteral("update-package.zip"));
    std::printf("writing %d files to %s …\n", extractionBenchFiles, qPrintable(source));
    const qint64 bytes = writeBundle(source);
    const QByteArray packageBytes = QFile::encodeName(package);
    // zip runs inside the source folder so that the stored paths begin at Mirelune.app and not at
    // the temporary folder. The package itself lies outside that folder, so the archive does not
    // pick up its own file.
    if (!QDir::setCurrent(source) ||
        runChild({"zip", "-q", "-r", "-y", packageBytes.constData(), "."}).exitStatus != 0) {
        std::fprintf(stderr, "zip failed\n");
        return 1;
    }
    QDir::setCurrent(temporary.path());
    std::printf("package: %lld bytes of content, %lld bytes zipped\n", bytes, QFile(package).size());

    // Warm the cache with one run of each.
    const QString ownFolder = temporary.filePath(QStringLiteral("own"));
    const QString toolFolder = temporary.filePath(QStringLiteral("tool"));
    const QByteArray toolFolderBytes = QFile::encodeName(toolFolder);
    // Creates the folder before the clock starts and reads the clock before the result is checked,
    // so only the extraction is timed. A failure ends the bench, because a median over failed runs
    // would mean nothing.
    const auto ownRun = [&] {
        QDir().mkpath(ownFolder);
        QElapsedTimer timer;
        timer.start();
        const auto result = UpdateInstaller::extractZIP(package, ownFolder);
        const qint64 elapsed = timer.elapsed();
        if (!result) {
            std::fprintf(stderr, "extractZIP failed: %s\n", qPrintable(result.error().text));
            std::exit(1);
        }
        return elapsed;
    };
    // unzip asks before it overwrites a file, so the target folder has to be cleared before each
    // call. It creates the folder named by -d itself, which is why nothing is made here.
    const auto toolRun = [&] {
        const ChildRun run =
            runChild({"unzip", "-q", packageBytes.constData(), "-d", toolFolderBytes.constData()});
        if (run.exitStatus != 0) {
            std::fprintf(stderr, "unzip failed\n");
            std::exit(1);
        }
        return run.timing.wall;
    };
    // The times of these two runs are dropped. They leave both folders full, so the loop below
    // clears a folder before each run and not after it.
    ownRun();
    toolRun();
    std::printf("load average (1 min) before the runs: %.2f\n", loadAverage());
    std::vector<qint64> ownTimes;
    std::vector<qint64> toolTimes;
    // The two take turns, so a slow change in the machine's load falls on both and not on one
    // alone. Clearing happens outside both clocks.
    for (int run = 0; run < runs; ++run) {
        UpdateInstaller::clearStaging(ownFolder);
        ownTimes.push_back(ownRun());
        UpdateInstaller::clearStaging(toolFolder);
        toolTimes.push_back(toolRun());
    }
    // Both medians need at least one run, so the runs argument has to be a positive number;
    // std::atoi turns text that is no number into 0.
    const qint64 own = median(ownTimes);
    const qint64 tool = median(toolTimes);
    std::printf("UpdateInstaller::extractZIP: %lld ms (median of %d)\n", own, runs);
    std::printf("unzip -q:                    %lld ms (median of %d)\n", tool, runs);
    // Here a lower ratio is better, as it divides times: 2600 ms against 2000 ms gives 1.30. A
    // tool time of 0 ms prints 0.00 instead of dividing by zero.
    std::printf("wall-time ratio to unzip: %.2f (aim: at most 1.30)\n",
                tool > 0 ? double(own) / double(tool) : 0.0);
    return 0;
}
