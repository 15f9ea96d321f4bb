// Times the update package guard's central-directory inspection of a 20,000-entry package against
// `zipinfo -1` over the same file, with a warm cache, and reports the resident growth of the
// inspection. See bench/README.md.

#include "BenchMeasure.h"
#include "UpdatePackageGuard.h"
#include "ZipArchiveWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace BenchMeasure;

namespace {

constexpr int entries = 20'000;
// An odd number, so the median is the one measured value in the middle.
constexpr int rounds = 21;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("update-package.zip"));
    ZipArchiveWriter zip;
    // A hundred entries share a folder: entry 19,999 lands in folder-199. The contents are only 64
    // bytes each, because the listing of the entries is what is measured.
    for (int i = 0; i < entries; ++i)
        zip.file("Mirelune.app/Contents/Resources/folder-" + QByteArray::number(i / 100) + "/resource-" + QByteArray::number(i)
                     + ".dat",
                 QByteArray(64, 'r'));
    QFile file(package);
    if (!file.open(QIODevice::WriteOnly) || file.write(zip.bytes()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(package));
        return 1;
    }
    // Closing flushes what QFile still buffers, so that the guard and zipinfo both see the whole
    // package.
    file.close();
    std::printf("package: %d entries, %lld bytes; load %.1f\n", entries, static_cast<long long>(file.size()), loadAverage());

    std::vector<qint64> guard;
    std::vector<qint64> zipinfo;
    qint64 growth = 0;
    for (int round = 0; round < rounds; ++round) {
        resetPeakMemory();
        const qint64 before = statusKilobytes("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const auto summary = UpdatePackageGuard::inspectZIP(package);
        // Kept in microseconds, because whole milliseconds would be too coarse for a short
        // inspection.
        guard.push_back(timer.nsecsElapsed() / 1000);
        growth = std::max(growth, statusKilobytes("VmHWM:") - before);
        // The count is compared too, so that an inspection which stopped early cannot pass as a
        // fast one.
        if (!summary || summary->entries.size() != entries) {
            std::fprintf(stderr, "inspection failed\n");
            return 1;
        }
        const ChildRun child = runChild({"zipinfo", "-1", qPrintable(package)});
        if (child.exitStatus != 0) {
            std::fprintf(stderr, "zipinfo failed\n");
            return 1;
        }
        // The child's wall time comes in milliseconds and is scaled to microseconds to match the
        // guard's. Its steps therefore remain 1000 wide.
        zipinfo.push_back(child.timing.wall * 1000);
    }
    const qint64 guardMedian = median(guard);
    const qint64 zipinfoMedian = median(zipinfo);
    std::printf("inspectZIP: median %.2f ms (min %.2f, max %.2f), peak resident growth %lld KiB\n", guardMedian / 1000.0,
                *std::min_element(guard.begin(), guard.end()) / 1000.0, *std::max_element(guard.begin(), guard.end()) / 1000.0,
                static_cast<long long>(growth));
    std::printf("zipinfo -1: median %.2f ms\n", zipinfoMedian / 1000.0);
    // Both medians are in microseconds, so the units cancel: 5,000 against 20,000 gives 0.250. The
    // lower bound of 1 avoids dividing by zero when zipinfo takes less than a millisecond.
    std::printf("ratio inspectZIP / zipinfo: %.3f (aim at most 0.25)\n", double(guardMedian) / double(std::max<qint64>(1, zipinfoMedian)));
    return 0;
}
