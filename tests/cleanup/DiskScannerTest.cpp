/*
 * Runs DiskScanner over a small generated home on disk and checks the report, the progress records
 * and the effect of cancelling. Each case builds its tree first, constructs a scanner from the
 * fixture's options and passes it to scan(), which waits for the future, so report and m_progress
 * are read only once the scanner has finished. Expected identifiers are computed with lstat from
 * the same files, so these must stay in place until the comparison. Sizes compared are allocated
 * bytes, and order within equal sizes comes from readdir.
 */
#include "DiskScannerFixture.h"
#include "OpenDescriptors.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps the report's order, so comparing the result with a list also checks how the candidates are
// sorted.
QStringList idsOf(const QList<CleanupFileCandidate> &candidates)
{
    QStringList ids;
    for (const CleanupFileCandidate &candidate : candidates)
        ids.append(candidate.id());
    return ids;
}

// The part of a ScanIssue the cases compare as a whole. The underlying error code is not in it, so
// a case that cares about errno has to check that on the issue itself.
struct IssueSummary
{
    ScanIssueKind kind;
    QString path;
    std::optional<RestrictionReason> restriction;
    bool affectsCompleteness;
    bool projects;

    bool operator==(const IssueSummary &) const = default;
};

// GoogleTest finds this by argument-dependent lookup when an assertion fails. It prints only kind
// and path, so two summaries that differ just in restriction or in a flag look the same in the
// output.
void PrintTo(const IssueSummary &issue, std::ostream *out)
{
    *out << storedForm(issue.kind).toStdString() << " " << issue.path.toStdString();
}

// An issue without a path becomes an empty string here, so the comparison does not tell a missing
// path from an empty one.
QList<IssueSummary> summaries(const QList<ScanIssue> &issues)
{
    QList<IssueSummary> list;
    for (const ScanIssue &issue : issues)
        list.append({issue.kind, issue.path.value_or(QString()), issue.restrictionReason,
                     issue.affectsCompleteness, issue.projectsToLegacyAccessIssues});
    return list;
}

// The names of a directory in the order readdir gives them, which is the order the walk meets them.
QStringList readdirOrder(const QString &directory)
{
    QStringList names;
    DIR *stream = ::opendir(QFile::encodeName(directory).constData());
    while (const dirent *entry = ::readdir(stream)) {
        // decodeName reverses the encodeName used for opening, so the names can be joined to a
        // QString path and compared with those in the report.
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u"..")
            names.append(name);
    }
    ::closedir(stream);
    return names;
}

} // namespace

// The generated home used by most cases:
//   Library/Caches: two app folders (one nested five deep), a hidden file, a file of holes only, a
//     sparse file with data at its end, a framework folder (not entered) and a link (skipped).
//   Library/Logs: two logs of equal size.
//   Library/Application Support/CrashReporter: missing.
//   Downloads: an upper-case .DMG, a .zip, a .txt (inspected, not a candidate) and a .APP folder
//     holding a .dmg (not entered).
class DiskScannerHomeTest : public DiskScannerFixture
{
protected:
    // The tree builder runs before writeSparse because open() with O_CREAT makes the file but not
    // its parent folders. Library/Application Support is created empty, so that for the crash
    // reports only the last folder of the path is missing.
    void SetUp() override
    {
        m_tree.fileOfSize(QStringLiteral("Library/Caches/com.example.editor/Cache.db"), 20000)
            .fileOfSize(QStringLiteral("Library/Caches/com.example.editor/fsCachedData/a/b/c/d/blob"), 9000)
            .fileOfSize(QStringLiteral("Library/Caches/.hidden-index"), 600)
            .fileOfSize(QStringLiteral("Library/Caches/Widget.framework/Versions/A/Widget"), 5000)
            .symlink(QStringLiteral("Library/Caches/latest"), QStringLiteral("com.example.editor/Cache.db"))
            .fileOfSize(QStringLiteral("Library/Logs/first.log"), 3000)
            .fileOfSize(QStringLiteral("Library/Logs/second.log"), 3000)
            .fileOfSize(QStringLiteral("Downloads/Setup.DMG"), 7000)
            .fileOfSize(QStringLiteral("Downloads/photos.zip"), 12000)
            .fileOfSize(QStringLiteral("Downloads/notes.txt"), 100)
            .fileOfSize(QStringLiteral("Downloads/Tool.APP/Contents/payload.dmg"), 4000)
            .directory(QStringLiteral("Library/Application Support"));
        writeSparse(QStringLiteral("Library/Caches/holes-only"), 1 << 20, false);
        writeSparse(QStringLiteral("Library/Caches/sparse-tail"), 1 << 20, true);
    }

    // Makes a file of `size` bytes of hole, with 8192 bytes of data after it if `dataAtEnd` is
    // set. For 1 << 20 the logical size is then 1048576 + 8192 = 1056768, while only the tail
    // needs blocks.
    void writeSparse(const QString &relative, off_t size, bool dataAtEnd)
    {
        const int fd =
            ::open(QFile::encodeName(home(relative)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Growing a file with ftruncate moves its end without writing data, which is what leaves
        // the hole.
        ASSERT_EQ(::ftruncate(fd, size), 0);
        if (dataAtEnd) {
            const QByteArray data(8192, 'x');
            // Writing at offset `size`, the current end, extends the file and leaves the hole
            // before it untouched.
            ASSERT_EQ(::pwrite(fd, data.constData(), data.size(), size), data.size());
        }
        ::close(fd);
    }
};

TEST_F(DiskScannerHomeTest, EachLocationEndsWithItsStatusIssuesAndCandidatesLargestFirst)
{
    DiskScanner diskScanner(m_temporaryHome.locations(), options());
    const CleanupScanReport report = scan(diskScanner);
    // The cases index results by position: 0 caches, 1 logs, 2 crash reports, 3 downloads. A fatal
    // assertion stops here if the count is wrong, before the references below would reach past the
    // list.
    ASSERT_EQ(report.results.size(), 4);
    const CleanupScanResult &caches = report.results[0];
    const CleanupScanResult &logs = report.results[1];
    const CleanupScanResult &crashes = report.results[2];
    const CleanupScanResult &downloads = report.results[3];

    // Caches: everything regular below the root, hidden and nested included, largest first.
    const QString cachesRoot = home(QStringLiteral("Library/Caches"));
    EXPECT_EQ(caches.sourcePath, cachesRoot);
    // The order follows allocated, not logical, size. With 4 KiB blocks: holes-only counts its
    // full 1048576, Cache.db takes 20480, the blob 12288, sparse-tail 8192 and .hidden-index 4096.
    // By logical size sparse-tail, at 1056768, would come first.
    EXPECT_EQ(idsOf(caches.candidates),
              (QStringList{candidateID(u"user-caches"_qs, cachesRoot + u"/holes-only"),
                           candidateID(u"user-caches"_qs, cachesRoot + u"/com.example.editor/Cache.db"),
                           candidateID(u"user-caches"_qs,
                                       cachesRoot + u"/com.example.editor/fsCachedData/a/b/c/d/blob"),
                           candidateID(u"user-caches"_qs, cachesRoot + u"/sparse-tail"),
                           candidateID(u"user-caches"_qs, cachesRoot + u"/.hidden-index")}));
    ASSERT_EQ(caches.coverage.size(), 1);
    // The skipped link makes this partial, as its issue affects completeness. The framework folder
    // alone would not, which Downloads shows below: it has only a package skip and ends completed.
    EXPECT_EQ(caches.coverage[0].status, CoverageStatus::partial);
    // Matched without order, because the walk meets the framework folder and the link in whatever
    // order the file system lists them.
    EXPECT_THAT(summaries(caches.coverage[0].issues),
                ::testing::UnorderedElementsAre(
                    IssueSummary{ScanIssueKind::policySkip, cachesRoot + u"/Widget.framework",
                                 RestrictionReason::packageBoundary, false, false},
                    IssueSummary{ScanIssueKind::safetySkip, cachesRoot + u"/latest",
                                 RestrictionReason::symbolicLink, true, false}));
    EXPECT_EQ(caches.coverage[0].issueCount, 2);
    // Neither issue projects to the legacy access issues, so this count stays 0 although
    // issueCount is 2.
    EXPECT_EQ(caches.coverage[0].accessIssueCount, 0);
    EXPECT_TRUE(caches.accessIssues().isEmpty());

    // Logs: equal sizes keep the order in which the walk met them.
    const QString logsRoot = home(QStringLiteral("Library/Logs"));
    // Both logs are 3000 bytes, so size cannot decide their order. Reading the folder again gives
    // the expected one, provided nothing has been added or removed there since the scan.
    QStringList logIDs;
    for (const QString &name : readdirOrder(logsRoot))
        logIDs.append(candidateID(u"user-logs"_qs, logsRoot + u'/' + name));
    EXPECT_EQ(idsOf(logs.candidates), logIDs);
    EXPECT_EQ(logs.coverage[0].status, CoverageStatus::completed);
    EXPECT_TRUE(logs.coverage[0].issues.isEmpty());

    // Crash reports: the folder does not exist.
    const QString crashRoot = home(QStringLiteral("Library/Application Support/CrashReporter"));
    EXPECT_TRUE(crashes.candidates.isEmpty());
    EXPECT_EQ(crashes.coverage[0].status, CoverageStatus::notFound);
    ASSERT_EQ(crashes.coverage[0].issues.size(), 1);
    // A missing root counts against completeness, yet it is not projected as an access issue, so
    // both access checks below expect nothing.
    EXPECT_EQ(summaries(crashes.coverage[0].issues)[0],
              (IssueSummary{ScanIssueKind::notFound, crashRoot, std::nullopt, true, false}));
    EXPECT_EQ(crashes.coverage[0].issues[0].underlyingErrorCode, ENOENT);
    EXPECT_EQ(crashes.coverage[0].accessIssueCount, 0);
    EXPECT_TRUE(crashes.accessIssues().isEmpty());

    // Downloads: extensions compared lower-cased; the .APP folder is not entered and only noted.
    const QString downloadsRoot = home(QStringLiteral("Downloads"));
    EXPECT_EQ(idsOf(downloads.candidates),
              (QStringList{candidateID(u"downloaded-installers"_qs, downloadsRoot + u"/photos.zip"),
                           candidateID(u"downloaded-installers"_qs, downloadsRoot + u"/Setup.DMG")}));
    EXPECT_EQ(downloads.coverage[0].status, CoverageStatus::completed);
    EXPECT_EQ(summaries(downloads.coverage[0].issues),
              (QList<IssueSummary>{{ScanIssueKind::policySkip, downloadsRoot + u"/Tool.APP",
                                    RestrictionReason::packageBoundary, false, false}}));

    // Totals must be sums of allocated bytes, the same measure used for sorting. The empty crash
    // result takes part too, with a total and a count of 0.
    for (const CleanupScanResult &result : report.results) {
        qint64 total = 0;
        for (const CleanupFileCandidate &candidate : result.candidates)
            total += candidate.allocatedBytes();
        EXPECT_EQ(result.totalBytes, total) << result.id.toStdString();
        EXPECT_EQ(result.fileCount, result.candidates.size()) << result.id.toStdString();
    }
    // Inspected: five caches, two logs, three regular files in Downloads.
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.back().inspectedFileCount, 10);
}

TEST_F(DiskScannerHomeTest, CandidatesCarryTheFileIdentityAndAllocatedBytesFromBlockCounts)
{
    DiskScanner diskScanner(m_temporaryHome.locations(), options());
    const CleanupScanReport report = scan(diskScanner);
    const QList<CleanupFileCandidate> all = report.allCandidates();
    // Five caches, two logs, no crash reports and two installers.
    ASSERT_EQ(all.size(), 9);

    for (const CleanupFileCandidate &candidate : all) {
        SCOPED_TRACE(candidate.path().toStdString());
        const struct stat status = statusOf(candidate.path());
        EXPECT_EQ(candidate.logicalBytes(), status.st_size);
        // st_blocks counts units of 512 bytes whatever the file system's own block size is, so 8
        // blocks mean 4096 bytes. With no blocks at all the logical size is used instead, which is
        // how a file of holes only gets a size.
        EXPECT_EQ(candidate.allocatedBytes(),
                  status.st_blocks > 0 ? qint64(status.st_blocks) * 512 : status.st_size);
        EXPECT_EQ(candidate.deviceID(), quint64(status.st_dev));
        EXPECT_EQ(candidate.inode(), quint64(status.st_ino));
        EXPECT_EQ(candidate.modifiedSeconds(), status.st_mtim.tv_sec);
        EXPECT_EQ(candidate.modifiedNanoseconds(), status.st_mtim.tv_nsec);
        // Whole seconds only: the nanoseconds are dropped here and are available just through
        // modifiedNanoseconds().
        EXPECT_EQ(candidate.modifiedAt(), QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec, Qt::UTC));
        // Candidates from all locations are compared with the first location's context, so one
        // scan must share a single context id across its locations.
        EXPECT_EQ(candidate.evidenceOrigin().context.id, report.results[0].coverage[0].context.id);
        EXPECT_EQ(candidate.evidenceOrigin().scopeID, candidate.locationID());
        EXPECT_EQ(candidate.evidenceOrigin().matchedValue, std::nullopt);
    }
    // Index 1 is Setup.DMG: at 7000 bytes it sorts after photos.zip with 12000.
    const CleanupFileCandidate &setup = report.results[3].candidates[1];
    EXPECT_EQ(setup.locationID(), u"downloaded-installers"_qs);
    EXPECT_EQ(setup.rootPath(), home(QStringLiteral("Downloads")));
    EXPECT_EQ(setup.risk(), CleanupRisk::review);
    EXPECT_EQ(setup.evidenceOrigin().reasonCode, CandidateRuleCode::downloadedInstallers);
    EXPECT_EQ(report.results[1].candidates[0].evidenceOrigin().reasonCode, CandidateRuleCode::userLogs);
    EXPECT_EQ(report.results[1].candidates[0].risk(), CleanupRisk::safe);

    // A file of holes only has no blocks and counts its size; a sparse file with data counts only
    // the blocks it has.
    const QString cachesRoot = home(QStringLiteral("Library/Caches"));
    const CleanupFileCandidate &holes = report.results[0].candidates[0];
    ASSERT_EQ(holes.path(), cachesRoot + u"/holes-only");
    EXPECT_EQ(holes.allocatedBytes(), 1 << 20);
    const CleanupFileCandidate &tail = report.results[0].candidates[3];
    ASSERT_EQ(tail.path(), cachesRoot + u"/sparse-tail");
    EXPECT_GT(tail.allocatedBytes(), 0);
    // Some 8 KiB of blocks against a logical size of 1056768. The exact block count depends on the
    // file system, so only the bounds are checked.
    EXPECT_LT(tail.allocatedBytes(), tail.logicalBytes());

    // The fixture's wall clock stands still, so the start times can be compared for equality even
    // though the scan has already ended.
    EXPECT_EQ(report.startedAt, m_clock.now());
    EXPECT_EQ(report.results[0].coverage[0].context.startedAt, m_clock.now());
    EXPECT_EQ(report.results[0].coverage[0].context.ruleVersion, u"fixed-rules-1"_qs);
}

TEST_F(DiskScannerHomeTest, EachLocationDeclaresItsScopeAndPolicy)
{
    DiskScanner diskScanner(m_temporaryHome.locations(), options());
    const CleanupScanReport report = scan(diskScanner);
    const ScanScope &downloads = report.results[3].coverage[0].scope;
    EXPECT_EQ(downloads.id, u"downloaded-installers"_qs);
    EXPECT_EQ(downloads.scanner, ScannerKind::disk);
    EXPECT_EQ(downloads.phase, ScanPhase::discover);
    EXPECT_EQ(downloads.rootPath, home(QStringLiteral("Downloads")));
    // Extensions are declared in lower case and without a dot, which is why Setup.DMG matches only
    // after its own extension has been lower-cased.
    EXPECT_EQ(downloads.policy.extensions,
              (QStringList{u"dmg"_qs, u"iso"_qs, u"pkg"_qs, u"xip"_qs, u"zip"_qs}));
    EXPECT_EQ(downloads.policy.excludedPackageExtensions,
              (QStringList{u"app"_qs, u"appex"_qs, u"bundle"_qs, u"framework"_qs, u"plugin"_qs,
                           u"prefpane"_qs, u"qlgenerator"_qs}));
    EXPECT_EQ(downloads.policy.matching, u"cleanup.downloads.installerExtension"_qs);
    EXPECT_TRUE(downloads.policy.recursive);
    EXPECT_FALSE(downloads.policy.skipsHiddenFiles);
    EXPECT_EQ(downloads.policy.acceptedTypes, QStringList{u"regularFile"_qs});
    EXPECT_EQ(downloads.policy.directoryOpenTimeout, 1.0);
    EXPECT_EQ(downloads.policy.maximumDepth, std::nullopt);
    // An empty extension list does not mean that nothing matches: the caches location takes
    // regular files whatever their extension.
    EXPECT_TRUE(report.results[0].coverage[0].scope.policy.extensions.isEmpty());
    EXPECT_EQ(report.results[0].coverage[0].scope.policy.matching, u"cleanup.userCaches.regularFile"_qs);
}

TEST_F(DiskScannerHomeTest, ProgressStartsEveryLocationAndEndsWithTheTotals)
{
    DiskScanner diskScanner(m_temporaryHome.locations(), options());
    const CleanupScanReport report = scan(diskScanner);
    const qint64 caches = report.results[0].totalBytes;
    const qint64 logs = report.results[1].totalBytes;
    const qint64 downloads = report.results[3].totalBytes;
    // The fields are the location's name, locations completed, locations in total, files inspected
    // and bytes found. Each location's start record carries the totals of those before it, so
    // crash reports and downloads both show 7 files. No record from inside a walk is expected, so
    // the default batch must be too large for these few files to fill.
    const std::vector<CleanupScanProgress> expected{
        {u"用户与应用缓存"_qs, 0, 4, 0, 0},
        {u"用户日志"_qs, 1, 4, 5, caches},
        {u"崩溃报告"_qs, 2, 4, 7, caches + logs},
        {u"下载的安装包"_qs, 3, 4, 7, caches + logs},
        {u"扫描完成"_qs, 4, 4, 10, caches + logs + downloads},
    };
    EXPECT_EQ(m_progress, expected);
}

TEST_F(DiskScannerHomeTest, InWalkProgressComesEveryBatchAndAtMostEveryTenthOfASecond)
{
    // Together with the two logs from SetUp this makes eight files, enough for four batches of
    // two.
    for (int i = 0; i < 6; ++i)
        m_tree.fileOfSize(QStringLiteral("Library/Logs/extra-%1.log").arg(i), 10);
    DiskScanner::Options throttled = options();
    throttled.progressBatchSize = 2;
    // The clock function in the options shares its state with the fixture, so setMonotonicStep
    // still takes effect after the scanner has been built, and between two scans.
    DiskScanner diskScanner(QList<ScanLocation>{location(u"logs"_qs, home(u"Library/Logs"_qs))}, throttled);

    // Every reading moves the clock 60 ms: the batches at 2, 4 and 6 files read 60, 120 and 180 ms,
    // so the one at 4 comes too soon after the one at 2.
    setMonotonicStep(std::chrono::milliseconds(60));
    scan(diskScanner);
    std::vector<qint64> inspected;
    for (const CleanupScanProgress &record : m_progress)
        inspected.push_back(record.inspectedFileCount);
    // 0 is the location's start. The batch at 2 reports, the one at 4 is only 60 ms later and is
    // dropped, and the one at 6 is 120 ms after the last report and passes. The batch at 8 would
    // again be 60 ms too close, so the 8 comes from the closing record.
    EXPECT_EQ(inspected, (std::vector<qint64>{0, 2, 6, 8}));
    EXPECT_EQ(m_progress[1].currentLocation, u"logs name"_qs);
    EXPECT_EQ(m_progress[1].completedLocations, 0);

    // A new scan forgets the last report: with the clock standing still, its first batch still
    // reports, and no later one does.
    setMonotonicStep(std::chrono::milliseconds(0));
    scan(diskScanner);
    inspected.clear();
    for (const CleanupScanProgress &record : m_progress)
        inspected.push_back(record.inspectedFileCount);
    // The 2 shows that the time of the previous scan's last report is not carried over. If it
    // were, no time would have passed and the first batch would be held back as well.
    EXPECT_EQ(inspected, (std::vector<qint64>{0, 2, 8}));
}

TEST_F(DiskScannerHomeTest, CancellingDuringTheSecondLocationKeepsWhatWasFoundAndCancelsTheRest)
{
    // Folders among the logs, so that opens started ahead of the walk are pending when it stops.
    for (int i = 0; i < 5; ++i)
        m_tree.fileOfSize(QStringLiteral("Library/Logs/more-%1.log").arg(i), 10)
            .fileOfSize(QStringLiteral("Library/Logs/folder-%1/inner.log").arg(i), 10);
    DiskScanner::Options everyFile = options();
    // A batch of one and a clock step of 200 ms, above the tenth of a second between reports, make
    // every inspected file give a record. The callback can then cancel at an exact file.
    everyFile.progressBatchSize = 1;
    setMonotonicStep(std::chrono::milliseconds(200));
    DiskScanner diskScanner(m_temporaryHome.locations(), everyFile);

    CancellationToken cancellation;
    const CleanupScanReport report =
        scan(diskScanner, cancellation, [cancellation](const CleanupScanProgress &record) mutable {
            // The start record of the logs also has one completed location, but still 5 files.
            // Asking for more than 5 therefore waits for the first log, the sixth file overall.
            if (record.completedLocations == 1 && record.inspectedFileCount > 5)
                cancellation.cancel();
        });

    ASSERT_EQ(report.results.size(), 4);
    // Partial because of the skipped link, as in an uncancelled scan: cancelling later does not
    // change a location that has already ended.
    EXPECT_EQ(report.results[0].coverage[0].status, CoverageStatus::partial);
    EXPECT_EQ(report.results[0].candidates.size(), 5);

    const ScanCoverage &logs = report.results[1].coverage[0];
    EXPECT_EQ(logs.status, CoverageStatus::cancelled);
    EXPECT_TRUE(logs.startedAt.has_value());
    EXPECT_TRUE(logs.finishedAt.has_value());
    // Only the count is checked, since which log the walk meets first depends on the file system.
    EXPECT_EQ(report.results[1].candidates.size(), 1);
    EXPECT_EQ(report.results[1].fileCount, 1);

    // These locations were never walked, so they have a finish time but no start time. The missing
    // crash folder is likewise reported as cancelled, not as notFound, and gives no issue.
    for (int i : {2, 3}) {
        const CleanupScanResult &skipped = report.results[i];
        EXPECT_EQ(skipped.coverage[0].status, CoverageStatus::cancelled) << i;
        EXPECT_FALSE(skipped.coverage[0].startedAt.has_value()) << i;
        EXPECT_TRUE(skipped.coverage[0].finishedAt.has_value()) << i;
        EXPECT_TRUE(skipped.candidates.isEmpty()) << i;
        EXPECT_TRUE(skipped.coverage[0].issues.isEmpty()) << i;
    }
    // The scanner drops no record: the remaining locations still start and the run still ends.
    EXPECT_EQ(m_progress.back().currentLocation, u"扫描完成"_qs);
    EXPECT_EQ(m_progress.back().inspectedFileCount, 6);
    // Every stream and every descriptor opened ahead of the walk is closed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return descriptorsOpenOn(m_temporaryHome.path(), true) == 0; }, 5000));
}

TEST_F(DiskScannerFixture, WithNoLocationsTheOnlyRecordIsTheEnd)
{
    DiskScanner diskScanner(QList<ScanLocation>{}, options());
    const CleanupScanReport report = scan(diskScanner);
    EXPECT_TRUE(report.results.isEmpty());
    EXPECT_EQ(m_progress, (std::vector<CleanupScanProgress>{{u"扫描完成"_qs, 0, 0, 0, 0}}));
    EXPECT_EQ(report.startedAt, m_clock.now());
}

TEST_F(DiskScannerFixture, NamesBeyondAsciiKeepTheirTextInPathAndIdentifier)
{
    // The last two names cover an accented letter written as one code point, which must not come
    // back decomposed, and a character beyond the 16-bit range, which takes two units in a
    // QString.
    const QStringList relatives{
        u"缓存/plain.db"_qs,
        u"缓存/图片缩略图.db"_qs,
        u"缓存/Caf\u00e9 menu.plist"_qs,
        u"缓存/\U0001F4E6 package.bin"_qs,
    };
    for (const QString &relative : relatives)
        m_tree.fileOfSize(u"Caches/"_qs + relative, 100);

    // Declared outside the block so that the paths outlive both the scanner and its report.
    QStringList paths;
    {
        DiskScanner diskScanner(QList<ScanLocation>{location(u"caches"_qs, home(u"Caches"_qs))}, options());
        const CleanupScanReport report = scan(diskScanner);
        QStringList expectedIDs;
        for (const QString &relative : relatives)
            expectedIDs.append(candidateID(u"caches"_qs, home(u"Caches/"_qs + relative)));
        QStringList ids = idsOf(report.results[0].candidates);
        // All four files are equally large, so the report has them in walk order. Sorting both
        // lists removes that dependence.
        ids.sort();
        expectedIDs.sort();
        EXPECT_EQ(ids, expectedIDs);
        for (const CleanupFileCandidate &candidate : report.results[0].candidates) {
            EXPECT_TRUE(candidate.id().endsWith(u'|' + candidate.path())) << candidate.id().toStdString();
            paths.append(candidate.path());
        }
        // Changing a copy of a path leaves the candidate as it was.
        QString changed = report.results[0].candidates[0].path();
        changed.append(u".changed"_qs);
        // `paths` has not been sorted yet, so its first entry still belongs to candidate 0.
        EXPECT_TRUE(report.results[0].candidates[0].id().endsWith(u'|' + paths[0]));
        EXPECT_FALSE(report.results[0].candidates[0].path().endsWith(u".changed"_qs));
    }
    // Paths taken from a report stay intact after the report is gone.
    paths.sort();
    QStringList expectedPaths;
    for (const QString &relative : relatives)
        expectedPaths.append(home(u"Caches/"_qs + relative));
    expectedPaths.sort();
    EXPECT_EQ(paths, expectedPaths);
}

// Enough files that the location's list outgrows its first allocations and is given room for many
// more at once: every file is still one candidate, largest first, with its own identifier and path.
TEST_F(DiskScannerFixture, AFolderOfThousandsOfFilesGivesEachFileOneCandidateLargestFirst)
{
    // The remainder by 3 picks the size: 0 gives an empty file, 1 gives 10 bytes and 2 gives 5000.
    // That makes 4667, 4667 and 4666 files, so the sort has to handle three large groups of equal
    // size.
    constexpr int fileCount = 14000;
    const QString folder = home(QStringLiteral("Library/Caches/com.example.many"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int index = 0; index < fileCount; ++index) {
        // The QFile closes at the end of each pass, which flushes its data before the scan and
        // keeps descriptors from piling up.
        QFile file(folder + QStringLiteral("/f%1").arg(index));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (index % 3 != 0)
            file.write(QByteArray(index % 3 == 1 ? 10 : 5000, 'x'));
    }

    DiskScanner diskScanner(m_temporaryHome.locations(), options());
    const CleanupScanReport report = scan(diskScanner);
    const QList<CleanupFileCandidate> &found = report.results[0].candidates;
    ASSERT_EQ(found.size(), fileCount);
    QSet<QString> paths;
    for (qsizetype index = 0; index < found.size(); ++index) {
        const CleanupFileCandidate &candidate = found[index];
        if (index > 0) {
            // Equal neighbours are allowed, as each size occurs thousands of times.
            ASSERT_GE(found[index - 1].allocatedBytes(), candidate.allocatedBytes()) << index;
        }
        ASSERT_TRUE(candidate.id().endsWith(u'|' + candidate.path())) << index;
        // A fresh lstat of the candidate's own path ties the two together, so an inode paired with
        // another file's path would show here.
        ASSERT_EQ(candidate.inode(), quint64(statusOf(candidate.path()).st_ino)) << index;
        paths.insert(candidate.path());
    }
    // With the list's length already checked, a set of the same size proves that no path occurs
    // twice and hence that no file is left out.
    EXPECT_EQ(paths.size(), fileCount);
}
