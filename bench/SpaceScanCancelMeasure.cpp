/*
 * Measures how long a running space scan takes to stop after its cancellation token is triggered.
 * A fixture folder is built on first use and kept for later calls. One scanner then does a warm-up
 * scan, a timed whole scan that sets the cancel delay, and the cancelled runs, whose times decide
 * the result.
 */
#include "SpaceScanCancelMeasure.h"

#include "BenchMeasure.h"
#include "SpaceAnalysisScanner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int spaceCancelEntries = 300'000;
constexpr int spaceCancelRuns = 5;
constexpr qint64 spaceCancelAimMicroseconds = 100'000;

void spaceCancelBuildFolder(const QString &folder)
{
    std::printf("building a folder of %d files at %s …\n", spaceCancelEntries, qPrintable(folder));
    // Filled under a sibling name and renamed only when complete, so an interrupted build is never
    // taken for a finished folder; its leftovers are deleted here.
    const QString building = folder + u".building";
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building)) {
        std::perror(qPrintable(building));
        std::exit(1);
    }
    const QByteArray prefix = QFile::encodeName(building) + "/entry";
    for (int entry = 0; entry < spaceCancelEntries; ++entry)
        BenchMeasure::writeFixtureFile(prefix + QByteArray::number(entry), "", 0);
    if (!QDir().rename(building, folder)) {
        std::perror(qPrintable(folder));
        std::exit(1);
    }
}

} // namespace

namespace SpaceScanCancelMeasure {

bool run(const QString &folder)
{
    // Only existence is checked, so after changing spaceCancelEntries the old folder must be
    // deleted by hand.
    if (!QFileInfo::exists(folder))
        spaceCancelBuildFolder(folder);
    const SpaceAnalysisScope scope{QStringLiteral("wide"), folder, SpaceAnalysisScopeSource::chosenDirectory};
    SpaceAnalysisScanner scanner;
    // Warm the cache, then time the whole scan: the cancel falls a third of the way into the folder.
    scanner.scan({scope}, {}, {}).waitForFinished();
    QElapsedTimer whole;
    whole.start();
    // result() blocks until the scan has finished, so the elapsed time read next covers all of it.
    const qint64 inspected = scanner.scan({scope}, {}, {}).result()->summary().inspectedEntryCount;
    const qint64 wholeMilliseconds = whole.elapsed();

    std::vector<qint64> answers;
    for (int run = 0; run < spaceCancelRuns; ++run) {
        CancellationToken cancellation;
        QFuture<SpaceAnalysisSharedOutcome> scan = scanner.scan({scope}, cancellation, {});
        // Whole milliseconds: a 1000 ms scan is cancelled after 333 ms, one under 3 ms without any
        // delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(wholeMilliseconds / 3));
        QElapsedTimer answer;
        answer.start();
        cancellation.cancel();
        scan.waitForFinished();
        answers.push_back(answer.nsecsElapsed() / 1000);
        if (!scan.result()->summary().cancelled)
            std::printf("  run %d: the scan ended before the cancel\n", run + 1);
    }
    const qint64 worst = *std::ranges::max_element(answers);
    std::printf("cancel inside a folder of %lld entries (whole scan %lld ms, cancelled after %lld ms):\n",
                qlonglong(inspected), qlonglong(wholeMilliseconds), qlonglong(wholeMilliseconds / 3));
    std::printf(
        "  from the cancel to the scan's end: median %.1f ms, worst %.1f ms (aim: at most %lld ms): %s\n",
        double(BenchMeasure::median(answers)) / 1000.0, double(worst) / 1000.0,
        qlonglong(spaceCancelAimMicroseconds / 1000),
        worst <= spaceCancelAimMicroseconds ? "met" : "NOT MET");
    // The slowest run decides: four answers of 20 ms and one of 120 ms give 120,000 > 100,000, so
    // false.
    return worst <= spaceCancelAimMicroseconds;
}

} // namespace SpaceScanCancelMeasure
