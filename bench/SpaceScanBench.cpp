// Times the space-analysis scanner against du -s and gdu over one tree of 1,000,000 entries with a
// warm cache, in wall and processor time, measures its memory per entry, times what the results
// model derives from the outcome, and checks every total against an independent count (a find script
// under the scanner's counting rules), over the tree and over the tree with a second scope that holds
// a chain deeper than 64 levels, links across the scopes and links in packages; last, the time from a
// cancel to the scan's end inside a folder of 300,000 entries (only that with --cancel). See
// bench/README.md.

#include "BenchMeasure.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "SpaceAnalysisDiagnosisEngine.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScanner.h"
#include "SpaceChangeComparisonEngine.h"
#include "SpaceChangeFingerprint.h"
#include "SpaceChangeHistoryStore.h"
#include "SpaceScanCancelMeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using BenchMeasure::Timing;

namespace {

constexpr int spaceBenchEntries = 1'000'000;
constexpr int spaceBenchFolders = 50'000;
constexpr int spaceBenchHardLinks = 10'000;
constexpr int spaceBenchSymbolicLinks = 10'000;
constexpr int spaceBenchPackages = 5;
constexpr int spaceBenchPackageFolders = 20;
constexpr int spaceBenchFilesPerPackageFolder = 50;
constexpr int spaceBenchSparseFiles = 5;
constexpr qint64 spaceBenchSparseSize = qint64(4) << 30;
constexpr int spaceBenchRuns = 5;
constexpr int spaceBenchSecondScopeDepth = 72;
constexpr int spaceBenchCrossScopeLinks = 500;
constexpr int spaceBenchSecondScopePackages = 3;

void spaceBenchFail(const QByteArray &what)
{
    std::perror(what.constData());
    std::exit(1);
}

void spaceBenchMakeFolder(const QByteArray &path)
{
    if (::mkdir(path.constData(), 0755) != 0)
        spaceBenchFail(path);
}

void spaceBenchWriteFile(const QByteArray &path, const char *data, std::size_t size)
{
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0 || (size > 0 && ::write(descriptor, data, size) != qint64(size)))
        spaceBenchFail(path);
    ::close(descriptor);
}

// A name of the tree: mostly ASCII, every 20th one not.
QByteArray spaceBenchName(const char *ascii, const char *other, int index, const char *suffix = "")
{
    return QByteArray(index % 20 == 7 ? other : ascii) + QByteArray::number(index) + suffix;
}

// Folders of varied depth (up to 40) and fan-out; files spread so that a few folders hold
// thousands and many hold a few; most files empty, the others up to 8 KiB; 1 % hard links, 1 %
// symbolic links, a few packages of 1,000 singly linked files, a few large sparse files.
void spaceBenchBuildTree(const QByteArray &root)
{
    std::mt19937 random(30);
    struct Folder
    {
        QByteArray path;
        int depth;
    };
    std::vector<Folder> folders{{root, 0}};
    spaceBenchMakeFolder(root);
    int entries = 0;
    for (int i = 0; i < spaceBenchFolders; ++i) {
        const bool deepen = random() % 10 < 6 && folders.size() > 1;
        std::size_t parent =
            deepen ? folders.size() - 1 - random() % std::min<std::size_t>(64, folders.size() - 1)
                   : random() % folders.size();
        if (folders[parent].depth >= 40)
            parent = random() % folders.size();
        const QByteArray path = folders[parent].path + '/' + spaceBenchName("d", "目录", i);
        spaceBenchMakeFolder(path);
        folders.push_back({path, folders[parent].depth + 1});
        ++entries;
    }
    const auto anyFolder = [&] { return folders[random() % folders.size()].path; };

    for (int p = 0; p < spaceBenchPackages; ++p) {
        const QByteArray package = anyFolder() + "/Tool" + QByteArray::number(p) + ".app";
        spaceBenchMakeFolder(package);
        spaceBenchMakeFolder(package + "/Contents");
        ++entries;
        for (int f = 0; f < spaceBenchPackageFolders; ++f) {
            const QByteArray folder = package + "/Contents/r" + QByteArray::number(f);
            spaceBenchMakeFolder(folder);
            for (int i = 0; i < spaceBenchFilesPerPackageFolder; ++i)
                spaceBenchWriteFile(folder + "/part" + QByteArray::number(i), "package", 7);
        }
    }
    for (int s = 0; s < spaceBenchSparseFiles; ++s) {
        const QByteArray path = anyFolder() + "/disk" + QByteArray::number(s) + ".img";
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0 || ::pwrite(descriptor, "sparse", 6, spaceBenchSparseSize - 6) != 6)
            spaceBenchFail(path);
        ::close(descriptor);
        ++entries;
    }

    const int files = spaceBenchEntries - entries - spaceBenchHardLinks - spaceBenchSymbolicLinks;
    const std::string data(8192, 'b');
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<QByteArray> linkTargets;
    for (int i = 0; i < files; ++i) {
        // Cubing a uniform number crowds the files into the first folders.
        const double u = unit(random);
        const std::size_t folder = std::size_t(u * u * u * double(folders.size()));
        const QByteArray path = folders[folder].path + '/' + spaceBenchName("f", "照片", i, ".dat");
        spaceBenchWriteFile(path, data.data(), random() % 100 < 55 ? 0 : 1 + random() % 8192);
        if (i % (files / spaceBenchHardLinks) == 0 && linkTargets.size() < std::size_t(spaceBenchHardLinks))
            linkTargets.push_back(path);
        if (i % 100'000 == 0)
            std::printf("  %d of %d files\n", i, files);
    }
    for (std::size_t i = 0; i < linkTargets.size(); ++i) {
        const QByteArray path = anyFolder() + "/h" + QByteArray::number(qulonglong(i));
        if (::link(linkTargets[i].constData(), path.constData()) != 0)
            spaceBenchFail(path);
    }
    for (int i = 0; i < spaceBenchSymbolicLinks; ++i) {
        const QByteArray path = anyFolder() + "/l" + QByteArray::number(i);
        if (::symlink(i % 2 ? ".." : "f1.dat", path.constData()) != 0)
            spaceBenchFail(path);
    }
}

// A second scope beside the tree, with what the tree lacks: a chain of folders deeper than 64 levels,
// hard links to files of the first scope, and packages whose files have links inside the package,
// from outside it and from a nested package.
void spaceBenchBuildSecondScope(const QByteArray &second, const QString &firstRoot)
{
    spaceBenchMakeFolder(second);
    const std::string data(4096, 's');
    QByteArray deep = second;
    for (int level = 0; level < spaceBenchSecondScopeDepth; ++level) {
        deep += "/level" + QByteArray::number(level);
        spaceBenchMakeFolder(deep);
        spaceBenchWriteFile(deep + "/leaf.dat", data.data(), std::size_t(1 + level * 37));
    }
    // Links across the scopes: to the first scope's first files that hold bytes.
    QDirIterator files(firstRoot, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    spaceBenchMakeFolder(second + "/shared");
    for (int linked = 0; linked < spaceBenchCrossScopeLinks && files.hasNext();) {
        const QFileInfo file(files.next());
        if (file.size() == 0)
            continue;
        const QByteArray path = second + "/shared/x" + QByteArray::number(linked++);
        if (::link(QFile::encodeName(file.filePath()).constData(), path.constData()) != 0)
            spaceBenchFail(path);
    }
    for (int p = 0; p < spaceBenchSecondScopePackages; ++p) {
        const QByteArray package = second + "/Kit" + QByteArray::number(p) + ".Framework";
        spaceBenchMakeFolder(package);
        spaceBenchMakeFolder(package + "/Resources");
        spaceBenchMakeFolder(package + "/Resources/Inner.plugin");
        for (int i = 0; i < 100; ++i) {
            const QByteArray file = package + "/Resources/r" + QByteArray::number(i);
            spaceBenchWriteFile(file, data.data(), std::size_t(100 + i * 40));
            // Inside the package every path counts; outside, the first sighting does.
            const QByteArray inside = package + "/Resources/Inner.plugin/r" + QByteArray::number(i);
            const QByteArray outside = second + "/shared/p" + QByteArray::number(p) + "_" + QByteArray::number(i);
            if ((i % 4 == 0 && ::link(file.constData(), inside.constData()) != 0) ||
                (i % 5 == 0 && ::link(file.constData(), outside.constData()) != 0))
                spaceBenchFail(file);
        }
        if (::symlink("Resources/r1", QByteArray(package + "/Current").constData()) != 0)
            spaceBenchFail(package);
    }
}

// The total of the scopes below `roots` under the scanner's counting rules, counted independently by
// a small find script (space_scan_oracle.sh); -1 when it fails.
qint64 spaceBenchOracleTotal(const QStringList &roots)
{
    QProcess oracle;
    oracle.start(QStringLiteral("bash"), QStringList{QStringLiteral(MIRELUNE_SPACE_SCAN_ORACLE)} + roots);
    if (!oracle.waitForFinished(-1) || oracle.exitStatus() != QProcess::NormalExit || oracle.exitCode() != 0) {
        std::fprintf(stderr, "the oracle failed: %s\n", oracle.readAllStandardError().constData());
        return -1;
    }
    bool ok = false;
    const qint64 total = oracle.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? total : -1;
}

Timing spaceBenchScan(SpaceAnalysisScanner &scanner, const QList<SpaceAnalysisScope> &scopes,
                      SpaceAnalysisSharedOutcome *kept = nullptr)
{
    const qint64 processorBefore = BenchMeasure::selfProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    SpaceAnalysisSharedOutcome outcome =
        scanner.scan(scopes, {}, [](const SpaceAnalysisScanProgress &) {}).result();
    const Timing timing{timer.elapsed(), BenchMeasure::selfProcessorMilliseconds() - processorBefore};
    if (kept)
        *kept = std::move(outcome);
    return timing;
}

qint64 spaceBenchNameBytes(const SpaceAnalysisScanOutcome &outcome)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < outcome.entryCount(); ++i)
        bytes += outcome.entry(i).displayName.toUtf8().size();
    for (qsizetype i = 1; i < outcome.nodeCount(); ++i)
        bytes += outcome.node(i).displayName.toUtf8().size();
    return bytes;
}

void spaceBenchPrint(const char *name, const Timing &timing)
{
    std::printf("  %-28s %6lld ms wall, %6lld ms processor\n", name, timing.wall, timing.processor);
}

void spaceBenchRatio(const char *name, const Timing &scanner, const Timing &peer)
{
    std::printf("  scanner / %-6s wall %.2f, processor %.2f\n", name,
                double(scanner.wall) / double(std::max<qint64>(peer.wall, 1)),
                double(scanner.processor) / double(std::max<qint64>(peer.processor, 1)));
}

// Hands the results model an outcome already scanned, so that only its own work is timed.
class SpaceBenchHeldScanner final : public SpaceAnalysisScanning
{
public:
    explicit SpaceBenchHeldScanner(SpaceAnalysisSharedOutcome outcome) : m_outcome(std::move(outcome)) {}

    QFuture<SpaceAnalysisSharedOutcome> scan(QList<SpaceAnalysisScope>, CancellationToken,
                                             SpaceAnalysisScanProgressHandler) override
    {
        return QtFuture::makeReadyFuture(m_outcome);
    }

private:
    SpaceAnalysisSharedOutcome m_outcome;
};

// Applying the outcome to the results model and reading what the results page reads, with ten
// fixed-path rules in force (every 1,000th regular file's path, so each is probed).
Timing spaceBenchResultsModel(const SpaceAnalysisSharedOutcome &outcome, const SpaceAnalysisScope &scope)
{
    QList<IgnoreRule> rules;
    for (qsizetype i = 0; i < outcome->entryCount() && rules.size() < 10; i += 1000) {
        if (outcome->entryKind(i) == SpaceAnalysisEntryKind::regularFile)
            rules.append(IgnoreRule::fixedPath(outcome->entryPath(i)));
    }
    IgnoreListStore ignoreList(std::make_shared<InMemoryIgnoreRuleRepository>(), rules);
    SpaceAnalysisResultsViewModel model(std::make_shared<SpaceBenchHeldScanner>(outcome), &ignoreList);

    const qint64 processorBefore = BenchMeasure::selfProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    // The held outcome is ready, so the scan task applies it before startScan returns.
    model.startScan({scope});
    const qsizetype largeFiles = model.largeFiles().size();
    const qsizetype shown = model.displaySelection().count;
    model.expandAll();
    const qsizetype rows = model.treeRows().size();
    const qsizetype segments = model.capacityBar().segments.size();
    const qsizetype noteLength = model.exclusionNote().size();
    const Timing timing{timer.elapsed(), BenchMeasure::selfProcessorMilliseconds() - processorBefore};
    std::printf("results model: %s, %lld large files (%lld shown, %lld hidden by %lld rules), %lld tree rows "
                "expanded, %lld capacity segments, a note of %lld characters\n",
                model.phase() == SpaceAnalysisResultsViewModel::Phase::finished ? "applied" : "NOT APPLIED",
                qlonglong(largeFiles), qlonglong(shown), qlonglong(model.excludedByIgnoreCount()),
                qlonglong(rules.size()), qlonglong(rows), qlonglong(segments), qlonglong(noteLength));
    return timing;
}

// The storage-destination diagnosis of the whole outcome, once, as the change card makes it for each
// delivered outcome.
Timing spaceBenchDiagnosis(const SpaceAnalysisSharedOutcome &outcome, SpaceAnalysisDiagnosisReport *report)
{
    const qint64 processorBefore = BenchMeasure::selfProcessorMilliseconds();
    QElapsedTimer timer;
    timer.start();
    *report = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
    return {timer.elapsed(), BenchMeasure::selfProcessorMilliseconds() - processorBefore};
}

// The space-change comparison against a full history of 30 snapshots of the same scope, as the card
// runs it on each drawing: the mean of 1,000 calls, in microseconds.
double spaceBenchEvaluationMicroseconds(const SpaceAnalysisSharedOutcome &outcome,
                                        const SpaceAnalysisDiagnosisReport &report)
{
    const QString salt = QString(64, u'7');
    const QString fingerprint =
        *SpaceChangeFingerprint::compute(SpaceChangeComparisonEngine::scopeRoots(*outcome), salt);
    QList<SpaceChangeSnapshot> snapshots;
    for (int index = 0; index < SpaceChangeHistoryStore::maximumSnapshotCount; ++index) {
        std::optional<SpaceChangeSnapshot> snapshot =
            SpaceChangeComparisonEngine::buildSnapshot(*outcome, report, fingerprint);
        if (!snapshot)
            return -1;
        snapshot->createdAtEpochSeconds -= 86400.0 * (30 - index);
        snapshots.append(*snapshot);
    }
    const SpaceChangeComparisonEngine::EvaluationInput input{
        outcome.get(), &report, true, SpaceChangeStoreCondition::ready, std::nullopt, snapshots, salt};
    constexpr int calls = 1000;
    int compared = 0;
    QElapsedTimer timer;
    timer.start();
    for (int call = 0; call < calls; ++call)
        compared += SpaceChangeComparisonEngine::evaluate(input).state.kind == SpaceChangeUIState::noChange;
    const double microseconds = double(timer.nsecsElapsed()) / 1000.0 / calls;
    std::printf("evaluation: %d of %d calls compared\n", compared, calls);
    return microseconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    const bool cancelOnly = argc > 1 && QByteArrayView(argv[1]) == "--cancel";
    const int treeArgument = cancelOnly ? 2 : 1;
    // A tree from an earlier run may be passed to skip building it; a missing one is built there.
    const QString root =
        argc > treeArgument
            ? QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[treeArgument])))
            : temporary.path() + u"/tree";
    // The folder of 300,000 entries the cancel is measured in, beside the tree.
    const QString wideFolder = root + u".wide"_qs;
    if (cancelOnly)
        return SpaceScanCancelMeasure::run(wideFolder) ? 0 : 1;
    if (!QFileInfo::exists(root)) {
        std::printf("building a tree of %d entries at %s …\n", spaceBenchEntries, qPrintable(root));
        const QString building = root + u".building";
        QDir(building).removeRecursively();
        spaceBenchBuildTree(QFile::encodeName(building));
        if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(root).constData()) != 0)
            spaceBenchFail(QFile::encodeName(root));
    }
    const QByteArray rootBytes = QFile::encodeName(root);
    const SpaceAnalysisScope scope{QStringLiteral("tree"), root, SpaceAnalysisScopeSource::chosenDirectory};
    const bool hasGdu = !QStandardPaths::findExecutable(QStringLiteral("gdu")).isEmpty();
    const std::vector<const char *> du{"du", "-s", rootBytes.constData()};
    const std::vector<const char *> gdu{"gdu", "-n", "-p", "-s", "-c", rootBytes.constData()};

    // Warm the cache, then measure memory on the process's first scan, before any earlier outcome
    // has left freed memory in the heap: the peak above the resting size with the outcome held, less
    // the names it keeps.
    BenchMeasure::runChild(du);
    SpaceAnalysisScanner scanner;
    SpaceAnalysisSharedOutcome outcome;
    const qint64 before = BenchMeasure::statusKilobytes("VmRSS:");
    BenchMeasure::resetPeakMemory();
    spaceBenchScan(scanner, {scope}, &outcome);
    const qint64 peak = BenchMeasure::statusKilobytes("VmHWM:");
    const qint64 inspected = outcome->summary().inspectedEntryCount;
    const qint64 names = spaceBenchNameBytes(*outcome);
    std::printf("entries inspected: %lld (%lld entries, %lld folders, %lld unreadable, %lld links skipped)\n",
                inspected, qlonglong(outcome->entryCount()), qlonglong(outcome->nodeCount()),
                qlonglong(outcome->summary().unreadableDirectoryCount),
                qlonglong(outcome->summary().skippedSymbolicLinkCount));
    std::printf("memory: peak %lld KiB above rest, names %lld KiB: %.1f bytes per entry besides names "
                "(aim: at most 80), names %.1f bytes per entry\n",
                peak - before, names / 1024,
                (double(peak - before) * 1024 - double(names)) / double(inspected),
                double(names) / double(inspected));

    const double loadBefore = BenchMeasure::loadAverage();
    std::vector<Timing> scannerTimes;
    // Each warm scan's own outcome is diagnosed right after it, as the change card does when the
    // outcome is delivered, and set against that scan's wall time.
    std::vector<Timing> diagnosisTimes;
    std::vector<qint64> diagnosisPermille;
    SpaceAnalysisDiagnosisReport report;
    std::vector<Timing> duTimes;
    std::vector<Timing> gduTimes;
    qint64 gduPeak = 0;
    for (int run = 0; run < spaceBenchRuns; ++run) {
        SpaceAnalysisSharedOutcome runOutcome;
        scannerTimes.push_back(spaceBenchScan(scanner, {scope}, &runOutcome));
        diagnosisTimes.push_back(spaceBenchDiagnosis(runOutcome, &report));
        diagnosisPermille.push_back(diagnosisTimes.back().wall * 1000 /
                                    std::max<qint64>(scannerTimes.back().wall, 1));
        runOutcome.reset();
        duTimes.push_back(BenchMeasure::runChild(du).timing);
        if (hasGdu) {
            const BenchMeasure::ChildRun gduRun = BenchMeasure::runChild(gdu);
            gduTimes.push_back(gduRun.timing);
            gduPeak = std::max(gduPeak, gduRun.peakKilobytes);
        }
    }
    SpaceAnalysisScannerOptions oneWorker;
    oneWorker.workerCount = 1;
    SpaceAnalysisScanner single(oneWorker);
    const Timing singleTime = spaceBenchScan(single, {scope});
    const double loadAfter = BenchMeasure::loadAverage();

    std::printf(
        "processors: %u; scanner workers: %d; load average (1 min): %.2f before the runs, %.2f after\n",
        std::thread::hardware_concurrency(), SpaceAnalysisScannerOptions::defaultWorkerCount(), loadBefore,
        loadAfter);
    std::printf("medians of %d warm runs, alternating:\n", spaceBenchRuns);
    const Timing scannerMedian = BenchMeasure::median(scannerTimes);
    const Timing duMedian = BenchMeasure::median(duTimes);
    spaceBenchPrint("scanner", scannerMedian);
    spaceBenchPrint("du -s", duMedian);
    if (hasGdu)
        spaceBenchPrint("gdu -n -p -s -c", BenchMeasure::median(gduTimes));
    else
        std::printf("  gdu: not installed, skipped (scripts/setup installs it)\n");
    spaceBenchPrint("scanner, one worker (once)", singleTime);
    spaceBenchRatio("du", scannerMedian, duMedian);
    if (hasGdu) {
        spaceBenchRatio("gdu", scannerMedian, BenchMeasure::median(gduTimes));
        std::printf("  gdu peak resident: %lld KiB, %.0f bytes per entry\n", gduPeak,
                    double(gduPeak) * 1024 / double(inspected));
    }

    const Timing resultsTime = spaceBenchResultsModel(outcome, scope);
    spaceBenchPrint("results model (once)", resultsTime);
    std::printf("  results model / scanner wall: %.3f (aim: at most 0.10)\n",
                double(resultsTime.wall) / double(std::max<qint64>(scannerMedian.wall, 1)));

    std::printf("diagnosis: state %d, %lld categories\n", int(report.state.kind),
                qlonglong(report.categories.size()));
    spaceBenchPrint("diagnosis (median of runs)", BenchMeasure::median(diagnosisTimes));
    std::printf("  diagnosis / the same run's scanner wall: median %.3f, worst %.3f (aim: at most 0.05)\n",
                double(BenchMeasure::median(diagnosisPermille)) / 1000.0,
                double(*std::ranges::max_element(diagnosisPermille)) / 1000.0);
    std::printf("  evaluation over 30 snapshots: %.1f µs per call (aim: under 1,000)\n",
                spaceBenchEvaluationMicroseconds(outcome, report));

    // Every total against the independent count: the one-scope scan timed above, and one scan of both
    // scopes, which adds a chain deeper than 64 levels, links across the scopes and links in packages.
    const QString secondRoot = root + u".second"_qs;
    if (!QFileInfo::exists(secondRoot)) {
        const QString building = secondRoot + u".building";
        QDir(building).removeRecursively();
        spaceBenchBuildSecondScope(QFile::encodeName(building), root);
        if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(secondRoot).constData()) != 0)
            spaceBenchFail(QFile::encodeName(secondRoot));
    }
    const SpaceAnalysisScope secondScope{QStringLiteral("second"), secondRoot,
                                         SpaceAnalysisScopeSource::chosenDirectory};
    SpaceAnalysisSharedOutcome both;
    spaceBenchScan(scanner, {scope, secondScope}, &both);
    struct
    {
        const char *name;
        qint64 scanned;
        qint64 counted;
    } totals[] = {
        {"one scope", outcome->summary().scannedTotalBytes, spaceBenchOracleTotal({root})},
        {"two scopes", both->summary().scannedTotalBytes, spaceBenchOracleTotal({root, secondRoot})},
    };
    bool agree = true;
    for (const auto &total : totals) {
        const bool equal = total.counted >= 0 && total.scanned == total.counted;
        agree = agree && equal;
        std::printf("total, %s: scanner %lld bytes, independent count %lld bytes: %s\n", total.name,
                    total.scanned, total.counted, equal ? "equal" : "DIFFERENT");
    }
    std::printf("aim: every total equal to the independent count, to the byte: %s\n", agree ? "met" : "NOT MET");
    SpaceScanCancelMeasure::run(wideFolder);
    return agree ? 0 : 1;
}
