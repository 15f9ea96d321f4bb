/*
 * Runs the scanner over real directory trees and checks the whole report: which applications are
 * listed and in what order, which coverage record each root gets, and which progress calls arrive.
 * Most tests build a tree in a temporary directory, give the scanner its selected and not-selected
 * roots, and let runApplicationScan wait for the report. The batch test keeps the future itself,
 * because it has to act while inspections are held in the gate reader. Options replace single
 * parts of the scan, such as the signature reader, the batch size or the call that opens
 * directories.
 */
#include "ApplicationScanner.h"
#include "ApplicationScanTestSupport.h"
#include "CodeSignatureReading.h"

#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "HostilePropertyLists.h"
#include "PropertyListReader.h"
#include "TemporaryHome.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

QStringList scannerApplicationNames(const ApplicationScanReport &report)
{
    QStringList names;
    for (const InstalledApplication &application : report.applications)
        names.append(application.name);
    return names;
}

// Returns null if no record matches. The pointer refers into the report's own list, so the report
// must outlive it and stay unchanged.
const ScanCoverage *scannerCoverageFor(const ApplicationScanReport &report, const QString &scopeID,
                                       qsizetype occurrence = 0)
{
    for (const ScanCoverage &record : report.coverage) {
        // The counter goes down only on a matching id, because && skips its right side otherwise.
        // With occurrence 1 the first match is passed over and the second returned.
        if (record.scope.id == scopeID && occurrence-- == 0)
            return &record;
    }
    return nullptr;
}

// A signature reader that lets a test hold the inspections of a batch: each call waits until the
// test releases it, and the reader counts how many wait at once.
class ScannerGateSignatureReader final : public CodeSignatureReading
{
public:
    std::optional<StaticCodeAnswers> read(const QString &) const override
    {
        std::unique_lock lock(m_lock);
        ++m_waiting;
        m_changed.notify_all();
        // m_released counts permits, and each call that passes uses up one. So release(4) lets
        // four calls through, and a permit given before a call arrives is not lost.
        m_changed.wait(lock, [this] { return m_released > 0; });
        --m_released;
        --m_waiting;
        return std::nullopt;
    }

    int waiting() const
    {
        std::lock_guard lock(m_lock);
        return m_waiting;
    }

    void release(int count)
    {
        std::lock_guard lock(m_lock);
        m_released += count;
        // Wakes every waiter, since one release can let several pass; those that find no permit
        // left go back to waiting.
        m_changed.notify_all();
    }

private:
    // The members are mutable because read() is const in the interface but has to change the
    // counts.
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable int m_waiting = 0;
    mutable int m_released = 0;
};

} // namespace

TEST(ApplicationScanner, DiscoveryFindsBundlesToItsDepthAndRecordsWhatItDoesNotFollow)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder(tree, u"A/Tool.APP"_qs)
        .standardInfo(u"com.example.tool"_qs, u"Tool"_qs)
        .executable();
    // Neither listed nor reported: the leading dot keeps it out of the names and out of the issues
    // below.
    FakeApplicationBuilder(tree, u"A/.Hidden.app"_qs).standardInfo(u"com.example.hidden"_qs);
    FakeApplicationBuilder(tree, u"A/Utilities/Util.app"_qs).standardInfo(u"com.example.util"_qs);
    FakeApplicationBuilder(tree, u"A/a/b/c/Deep.app"_qs).standardInfo(u"com.example.deep"_qs);
    // Deep.app in A/a/b/c is still found, but folder d beside it is not entered. The issue
    // therefore names d, and Deeper.app appears nowhere.
    tree.directory(u"A/a/b/c/d/Deeper.app"_qs);
    // Inner is not listed, which shows that the search does not look for applications inside a
    // bundle.
    FakeApplicationBuilder(tree, u"A/Outer.app"_qs).nestedApplication(u"Inner"_qs, u"com.example.inner"_qs);
    tree.symlink(u"A/Link.app"_qs, tree.path(u"A/Tool.APP"_qs));
    tree.file(u"A/notes.app"_qs, "a file, not a bundle");
    // The byte 0xff is not valid UTF-8, so the name is put together from raw bytes; a QString
    // could not carry it to mkdir. In the report it shows up as U+FFFD.
    const QByteArray notUtf8 = QFile::encodeName(tree.path(u"A"_qs)) + QByteArray("/Bad\xff.app");
    ASSERT_EQ(::mkdir(notUtf8.constData(), 0755), 0);
    tree.symlink(u"Linked"_qs, tree.path(u"A"_qs));
    const QString rootA = tree.path(u"A"_qs);
    const QString missing = tree.path(u"Missing"_qs);
    const QString linked = tree.path(u"Linked"_qs);

    // Missing stands in both lists. Being selected wins, so it is reported as notFound and not as
    // notSelected.
    ApplicationScanner scanner({rootA, missing, linked}, {missing, tree.path(u"Off"_qs)});
    const ApplicationScanReport report = runApplicationScan(scanner);

    // The order is by name and not by folder: Deep lies deepest in the tree but comes first.
    EXPECT_EQ(scannerApplicationNames(report),
              (QStringList{u"Deep"_qs, u"Outer"_qs, u"Tool"_qs, u"Util"_qs}));
    const ScanCoverage *off = scannerCoverageFor(report, tree.path(u"Off"_qs));
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->status, CoverageStatus::notSelected);
    EXPECT_EQ(report.coverage[0].scope.id, tree.path(u"Off"_qs)) << "not-selected roots come first, once";

    const ScanCoverage *a = scannerCoverageFor(report, rootA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, CoverageStatus::partial);
    QStringList issues = applicationScanIssueSummary(*a);
    // Directory entries arrive in no fixed order, so the issues are sorted before the comparison.
    issues.sort();
    EXPECT_EQ(issues, (QStringList{u"policySkip/depthLimit/d"_qs, u"safetySkip/-/Bad\uFFFD.app"_qs,
                                   u"safetySkip/symbolicLink/Link.app"_qs}));
    EXPECT_EQ(a->accessIssueCount, 0);

    const ScanCoverage *gone = scannerCoverageFor(report, missing);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->status, CoverageStatus::notFound);
    EXPECT_EQ(applicationScanIssueSummary(*gone), QStringList{u"notFound/-/Missing"_qs});
    EXPECT_EQ(gone->accessIssueCount, 0);

    const ScanCoverage *link = scannerCoverageFor(report, linked);
    ASSERT_NE(link, nullptr);
    // A root that is itself a link is not followed, even though its target A is scanned as a root
    // of its own.
    EXPECT_EQ(link->status, CoverageStatus::inaccessible);
    EXPECT_EQ(applicationScanIssueSummary(*link), QStringList{u"readFailure/-/Linked"_qs});

    const InstalledApplication &tool = report.applications[2];
    EXPECT_EQ(tool.rootPath, rootA);
    EXPECT_EQ(tool.evidenceOrigin.scopeID, rootA);
    EXPECT_EQ(tool.evidenceOrigin.reasonCode, CandidateRuleCode::applicationDirectory);
    EXPECT_EQ(tool.version, u"1.2.3"_qs);
    EXPECT_EQ(tool.signatureState, ApplicationSignatureState::unavailable);
    EXPECT_GT(tool.allocatedBytes, 0);
    // Only the linked root is an access issue. The missing root and the skips under A are left
    // out, in line with their accessIssueCount of 0.
    EXPECT_EQ(report.accessIssues(), QStringList{linked + u'：' + link->issues[0].message});
}

TEST(ApplicationScanner, ReportsDiscoveryEveryTenthBundleAndMeasuresInBatchesOfItsConcurrency)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    for (int i = 0; i < 25; ++i)
        FakeApplicationBuilder(tree, u"Apps/App "_qs + QString::number(i) + u".app"_qs).executable();
    ApplicationScanner::Options options;
    options.measurementConcurrency = 12;
    ApplicationScanner scanner({tree.path(u"Apps"_qs)}, {}, options);
    QList<ApplicationScanProgress> seen;
    const ApplicationScanReport report = runApplicationScan(
        scanner, {}, [&seen](const ApplicationScanProgress &progress) { seen.append(progress); });

    QList<int> discoveryCounts;
    QList<int> measuredCounts;
    // Drops the first call, which announces the root, and the last, which announces the end. Of 29
    // calls 27 remain: two from discovery and one for each of the 25 bundles.
    for (const ApplicationScanProgress &progress : seen.mid(1, seen.size() - 2)) {
        if (progress.measuredCount == 0)
            discoveryCounts.append(progress.discoveredCount);
        else
            measuredCounts.append(progress.measuredCount);
    }
    EXPECT_EQ(seen.first(), (ApplicationScanProgress{tree.path(u"Apps"_qs), 0, 0}));
    // Calls come at 10 and 20. The remaining five bundles do not fill another ten, so discovery
    // reports no 25.
    EXPECT_EQ(discoveryCounts, (QList<int>{10, 20}));
    EXPECT_EQ(measuredCounts.size(), 25);
    EXPECT_EQ(measuredCounts.last(), 25);
    EXPECT_EQ(seen.last(), (ApplicationScanProgress{u"应用扫描完成"_qs, 25, 25}));
    EXPECT_EQ(report.applications.size(), 25);
    // Digits are compared as numbers. Plain text order would put "App 10" at index 2, right after
    // "App 0" and "App 1".
    EXPECT_EQ(report.applications[2].name, u"App 2"_qs);
    EXPECT_EQ(report.applications[24].name, u"App 24"_qs);
}

TEST(ApplicationScanner, OneBatchAtATimeNeverMoreThanItsConcurrency)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    for (int i = 0; i < 10; ++i)
        FakeApplicationBuilder(tree, u"Apps/B"_qs + QString::number(i) + u".app"_qs);
    auto signatures = std::make_shared<ScannerGateSignatureReader>();
    ApplicationScanner::Options options;
    options.measurementConcurrency = 4;
    options.signatures = signatures;
    ApplicationScanner scanner({tree.path(u"Apps"_qs)}, {}, options);
    // Atomic because the handler may run on the scanner's worker while this thread reads the
    // value.
    std::atomic<int> measured = 0;
    // Started directly, since runApplicationScan returns only once the scan is over, and this scan
    // cannot end before the loop below releases it.
    QFuture<ApplicationScanReport> scanned = scanner.scan(
        {}, [&measured](const ApplicationScanProgress &progress) { measured = progress.measuredCount; });

    QList<int> batches;
    // Ten bundles at four a batch make 4, 4 and 2.
    for (int expected : {4, 4, 2}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return signatures->waiting() == expected; }, 10000)) << expected;
        // The batch is full: no bundle of the next batch starts while this one is held.
        QTest::qWait(50);
        // Counted again after the pause, so that a bundle starting too early would show up as 5
        // instead of 4.
        batches.append(signatures->waiting());
        // Must be read before the release, because the held bundles can report progress as soon as
        // they are let go.
        const int before = measured;
        signatures->release(expected);
        // The measured count goes 0, 4, 8, 10. Waiting for it keeps the next round from mistaking
        // calls of the old batch, not yet woken, for a new full one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return measured == before + expected; }, 10000));
    }
    EXPECT_EQ(batches, (QList<int>{4, 4, 2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 10000));
    EXPECT_EQ(scanned.result().applications.size(), 10);
}

TEST(ApplicationScanner, ACancelDuringDiscoveryMarksTheRestCancelledAndListsNoApplication)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    for (int i = 0; i < 30; ++i)
        FakeApplicationBuilder(tree, u"First/C"_qs + QString::number(i) + u".app"_qs);
    FakeApplicationBuilder(tree, u"Second/Late.app"_qs);
    CancellationToken cancellation;
    ApplicationScanner scanner({tree.path(u"First"_qs), tree.path(u"Second"_qs)}, {});
    const ApplicationScanReport report =
        runApplicationScan(scanner, cancellation, [&cancellation](const ApplicationScanProgress &progress) {
            // Ten is the first count discovery reports, so the cancel arrives with the first root
            // part way through its 30 bundles. The scan holds its own copy of the token and still
            // sees the cancel.
            if (progress.discoveredCount == 10)
                cancellation.cancel();
        });

    EXPECT_TRUE(report.applications.isEmpty());
    // Two roots plus one measurement record for each of the ten bundles found before the cancel;
    // no inspection records are added.
    ASSERT_EQ(report.coverage.size(), 12);
    EXPECT_EQ(report.coverage[0].status, CoverageStatus::cancelled);
    EXPECT_EQ(report.coverage[1].status, CoverageStatus::cancelled);
    // The second root was never begun, so it has no start time, though it is still recorded as
    // cancelled.
    EXPECT_FALSE(report.coverage[1].startedAt.has_value());
    for (const ScanCoverage &record : report.coverage.mid(2)) {
        EXPECT_EQ(record.scope.phase, ScanPhase::measure);
        EXPECT_EQ(record.status, CoverageStatus::cancelled);
    }
}

TEST(ApplicationScanner, RootListsAreTakenAsGiven)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder(tree, u"Apps/Twice.app"_qs);
    const QString apps = tree.path(u"Apps"_qs);

    // The same root given twice is scanned twice and lists its bundle twice. Naming it as not
    // selected as well has no effect, because the selected list wins.
    ApplicationScanner twice({apps, apps}, {apps});
    const ApplicationScanReport doubled = runApplicationScan(twice);
    EXPECT_EQ(scannerApplicationNames(doubled), (QStringList{u"Twice"_qs, u"Twice"_qs}));
    EXPECT_TRUE(twice.notSelectedRoots().isEmpty());
    EXPECT_EQ(doubled.coverage[0].scope.id, apps);
    EXPECT_EQ(doubled.coverage[0].status, CoverageStatus::completed);

    ApplicationScanner none({}, {apps});
    QList<ApplicationScanProgress> seen;
    const ApplicationScanReport empty = runApplicationScan(
        none, {}, [&seen](const ApplicationScanProgress &progress) { seen.append(progress); });
    EXPECT_TRUE(empty.applications.isEmpty());
    ASSERT_EQ(empty.coverage.size(), 1);
    EXPECT_EQ(empty.coverage[0].status, CoverageStatus::notSelected);
    // With no selected root there is no call to announce one; only the final call arrives.
    EXPECT_EQ(seen, (QList<ApplicationScanProgress>{{u"应用扫描完成"_qs, 0, 0}}));

    ApplicationScanner::Options many;
    many.measurementConcurrency = 40;
    ApplicationScanner clamped({}, {}, many);
    // A request for 40 is cut to the upper limit of 8.
    EXPECT_EQ(clamped.measurementConcurrency(), 8);
}

TEST(ApplicationScanner, TheStandardFoldersMissingHereGiveTwoNotFoundRecordsAndNothingElse)
{
    TemporaryHome home;
    StandardLocations locations = home.locations();
    QTemporaryDir system;
    // Points the system folder at a path that was never created. Otherwise the scan would read the
    // applications of the machine running the test.
    locations.setSystemApplicationsDirectory(system.path() + u"/Applications");
    ApplicationScanner scanner(locations);
    const ApplicationScanReport report = runApplicationScan(scanner);
    EXPECT_TRUE(report.applications.isEmpty());
    // Exactly one record for each standard folder, the system one first, and none for roots that
    // were not selected.
    ASSERT_EQ(report.coverage.size(), 2);
    EXPECT_EQ(report.coverage[0].scope.id, locations.systemApplicationsDirectory());
    EXPECT_EQ(report.coverage[1].scope.id, locations.userApplicationsDirectory());
    for (const ScanCoverage &record : report.coverage)
        EXPECT_EQ(record.status, CoverageStatus::notFound);
}

TEST(ApplicationScanner, AFolderAnOrdinaryUserCannotOpenIsAnAccessIssueOfItsRoot)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder(tree, u"Apps/Open.app"_qs);
    FakeApplicationBuilder(tree, u"Apps/Private/Hidden.app"_qs);
    // Mode 0700 gives group and others no rights, so the folder opens for its owner and refuses
    // another user. QTemporaryDir creates its folder with owner-only rights too, which is why that
    // one is opened up next.
    tree.mode(u"Apps/Private"_qs, 0700);
    // The temporary folder itself is the test's own; only the locked folder refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ApplicationScanner::Options unprivileged;
    unprivileged.directoryOpenCall = UnprivilegedCall::openat;
    ApplicationScanner scanner({tree.path(u"Apps"_qs)}, {}, unprivileged);
    const ApplicationScanReport report = runApplicationScan(scanner);
    // The refusal costs only the locked folder's contents: Open.app beside it is still listed, and
    // the root becomes partial and not inaccessible.
    EXPECT_EQ(scannerApplicationNames(report), QStringList{u"Open"_qs});
    EXPECT_EQ(report.coverage[0].status, CoverageStatus::partial);
    EXPECT_EQ(applicationScanIssueSummary(report.coverage[0]), QStringList{u"accessFailure/-/Private"_qs});
    EXPECT_EQ(report.accessIssues().size(), 1);
}

// A bundle with a hostile Info.plist: the list is a parse issue of the bundle's inspection, refused
// before the parser sees it; the application is still listed, and the scan stays quick. One scan
// per list, so that every issue stays among the report's samples.
TEST(ApplicationScanner, HostileInfoPlistsAreUnreadableAndTheScanStaysQuick)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        FakeApplicationBuilder(tree, u"Apps/Hostile.app"_qs).executable().rawInfo(row.bytes);
        ApplicationScanner scanner({tree.path(u"Apps"_qs)}, {});
        QElapsedTimer timer;
        timer.start();
        // The counter is compared with its value before the scan and not with zero, because other
        // tests in the same process may have parsed lists already.
        const std::uint64_t parsedBefore = propertyListsParsed();
        const ApplicationScanReport report = runApplicationScan(scanner);
        EXPECT_EQ(propertyListsParsed(), parsedBefore) << row.name;
        // The limit of one second covers the whole scan, with discovery and measurement, and not
        // just the refusal of the list.
        EXPECT_LT(timer.elapsed(), 1000) << row.name;
        EXPECT_EQ(report.applications.size(), 1) << row.name;
        const ScanCoverage *inspection =
            scannerCoverageFor(report, u"inspect|"_qs + tree.path(u"Apps/Hostile.app"_qs));
        ASSERT_NE(inspection, nullptr) << row.name;
        // Checks for this one entry and not the full list, since an unreadable dictionary brings
        // further issues for the bundle itself.
        EXPECT_TRUE(applicationScanIssueSummary(*inspection).contains(u"parseFailure/-/Info.plist"_qs))
            << row.name;
    }
}
