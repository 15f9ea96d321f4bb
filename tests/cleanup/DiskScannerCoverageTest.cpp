/*
 * Checks what the scanner reports about things it cannot or must not read: unusable roots,
 * undecodable names, links, a pipe, an open that hangs, and a Trash inside the scanned place. Each
 * test builds a tree in the fixture's home, scans one location at a time, and compares the
 * candidates with the coverage status and its issues. Failures and delays are brought in by
 * replacing the directory-open call in the options, which must be done before the scanner is
 * constructed from them.
 */
#include "DiskScannerFixture.h"
#include "OpenDescriptors.h"
#include "SystemErrorText.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// An openat that fails with `code` for entries called `name`, and opens everything else.
DirectoryOpenCall failingFor(const QByteArray &name, int code)
{
    // The name is captured by value because the call is kept in the scanner's options. It must
    // match the string handed to openat exactly: the tests give the full path for a root and the
    // bare entry name for a folder below it. An injected error also works when the tests run as
    // root, whom file permissions would not stop.
    return [name, code](int parent, const char *entry, int flags) {
        if (name == entry) {
            errno = code;
            return -1;
        }
        return ::openat(parent, entry, flags);
    };
}

// Takes raw bytes and uses the system calls directly, so that a name that is not valid UTF-8
// reaches the disk unchanged.
void makeFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    ASSERT_EQ(::write(fd, "data", 4), 4);
    ::close(fd);
}

} // namespace

TEST_F(DiskScannerFixture, ARootThatIsNotAnOpenableDirectoryEndsTheLocationWithOneIssue)
{
    m_tree.directory(u"real"_qs)
        .file(u"real/inside.log"_qs, "x")
        .file(u"plain"_qs, "x")
        .symlink(u"linkToDirectory"_qs, home(u"real"_qs))
        .symlink(u"linkToFile"_qs, home(u"plain"_qs))
        .directory(u"denied"_qs);

    // One kind of root with the status and the single issue expected for it. The last field tells
    // whether that issue also counts as an access issue, which makes accessIssueCount 1 instead of
    // 0.
    struct Case
    {
        QString root;
        CoverageStatus status;
        ScanIssueKind kind;
        std::optional<RestrictionReason> restriction;
        std::optional<qint64> code;
        bool projects;
    };
    const Case cases[]{
        {u"missing"_qs, CoverageStatus::notFound, ScanIssueKind::notFound, std::nullopt, ENOENT, false},
        // The existence test follows the link, the open does not (Linux reports ENOTDIR for a link
        // opened with O_NOFOLLOW | O_DIRECTORY).
        {u"linkToDirectory"_qs, CoverageStatus::inaccessible, ScanIssueKind::readFailure, std::nullopt,
         ENOTDIR, true},
        {u"linkToFile"_qs, CoverageStatus::skipped, ScanIssueKind::safetySkip,
         RestrictionReason::symbolicLink, std::nullopt, false},
        {u"plain"_qs, CoverageStatus::skipped, ScanIssueKind::safetySkip, RestrictionReason::unsupportedType,
         std::nullopt, false},
        {u"denied"_qs, CoverageStatus::inaccessible, ScanIssueKind::accessFailure, std::nullopt, EACCES,
         true},
    };
    DiskScanner::Options denying = options();
    // Fails only for the full path of the denied root; the other rows go through the real openat,
    // so one set of options serves the whole table.
    denying.directoryOpenCall = failingFor(QFile::encodeName(home(u"denied"_qs)), EACCES);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.root.toStdString());
        DiskScanner diskScanner(QList<ScanLocation>{location(u"place"_qs, home(c.root))}, denying);
        const CleanupScanReport report = scan(diskScanner);
        ASSERT_EQ(report.results.size(), 1);
        const CleanupScanResult &result = report.results[0];
        const ScanCoverage &coverage = result.coverage[0];
        EXPECT_TRUE(result.candidates.isEmpty());
        EXPECT_EQ(coverage.status, c.status);
        EXPECT_TRUE(coverage.startedAt.has_value());
        ASSERT_EQ(coverage.issues.size(), 1);
        const ScanIssue &issue = coverage.issues[0];
        EXPECT_EQ(issue.path, home(c.root));
        EXPECT_EQ(issue.kind, c.kind);
        EXPECT_EQ(issue.restrictionReason, c.restriction);
        EXPECT_EQ(issue.underlyingErrorCode, c.code);
        EXPECT_EQ(issue.projectsToLegacyAccessIssues, c.projects);
        EXPECT_EQ(coverage.issueCount, 1);
        EXPECT_EQ(coverage.accessIssueCount, c.projects ? 1 : 0);
        if (c.kind == ScanIssueKind::safetySkip) {
            EXPECT_EQ(issue.message, u"范围入口不是可扫描目录"_qs);
        }
        // A root that could not be entered does not count as an inspected file, not even when it
        // is a regular file itself.
        EXPECT_EQ(m_progress.back().inspectedFileCount, 0);
    }
}

TEST_F(DiskScannerFixture, NamesThatAreNotUtf8AreSkippedAndNeverBecomeCandidates)
{
    m_tree.fileOfSize(u"Logs/good.log"_qs, 10);
    const QByteArray root = QFile::encodeName(home(u"Logs"_qs));
    // The bytes 0xFF and 0xFE never occur in UTF-8. The hex escape ends at the dot here and at the
    // slash or closing quote below; a hex digit right after it would be read as part of the
    // escape.
    makeFile(root + "/bad\xff.log");
    ASSERT_EQ(::mkdir(QByteArray(root + "/folder\xfe").constData(), 0755), 0);
    makeFile(root + "/folder\xfe/inside.log");

    DiskScanner diskScanner(QList<ScanLocation>{location(u"logs"_qs, home(u"Logs"_qs))}, options());
    const CleanupScanReport report = scan(diskScanner);
    const CleanupScanResult &result = report.results[0];
    ASSERT_EQ(result.candidates.size(), 1);
    EXPECT_EQ(result.candidates[0].path(), home(u"Logs/good.log"_qs));

    const ScanCoverage &coverage = result.coverage[0];
    EXPECT_EQ(coverage.status, CoverageStatus::partial);
    // Two issues, not three: the file inside the badly named folder is not reported, because the
    // folder was never opened.
    ASSERT_EQ(coverage.issues.size(), 2);
    QStringList paths;
    for (const ScanIssue &issue : coverage.issues) {
        EXPECT_EQ(issue.kind, ScanIssueKind::safetySkip);
        EXPECT_TRUE(issue.affectsCompleteness);
        EXPECT_FALSE(issue.projectsToLegacyAccessIssues);
        paths.append(issue.path.value_or(QString()));
    }
    // Directory order is not fixed, so the paths are sorted before comparing. Each undecodable
    // byte shows up as one U+FFFD replacement character.
    paths.sort();
    EXPECT_EQ(paths, (QStringList{home(u"Logs/bad\uFFFD.log"_qs), home(u"Logs/folder\uFFFD"_qs)}));
    // The regular file was seen; the folder was not entered.
    EXPECT_EQ(m_progress.back().inspectedFileCount, 2);
}

TEST_F(DiskScannerFixture, SkippedEntriesAreCountedInFullWhileAccessProblemsStayInTheSample)
{
    m_tree.fileOfSize(u"Caches/keep.db"_qs, 10).file(u"Caches/locked/secret.db"_qs, "x");
    // These 24 links and the locked folder make 25 issues, more than the 20 kept in the list. The
    // total must still say 25, and the access problem must be among those kept wherever the folder
    // turns up in the directory order.
    for (int i = 0; i < 24; ++i)
        m_tree.symlink(QStringLiteral("Caches/link-%1").arg(i), u"keep.db"_qs);
    DiskScanner::Options denying = options();
    denying.directoryOpenCall = failingFor("locked", EACCES);
    DiskScanner diskScanner(QList<ScanLocation>{location(u"caches"_qs, home(u"Caches"_qs))}, denying);
    const CleanupScanResult result = scan(diskScanner).results[0];
    const ScanCoverage &coverage = result.coverage[0];

    EXPECT_EQ(result.candidates.size(), 1);
    EXPECT_EQ(coverage.status, CoverageStatus::partial);
    EXPECT_EQ(coverage.issueCount, 25);
    EXPECT_EQ(coverage.issues.size(), 20);
    EXPECT_EQ(coverage.accessIssueCount, 1);
    EXPECT_EQ(result.accessIssues(),
              QStringList{home(u"Caches/locked"_qs) + u'：' + SystemErrorText::forErrno(EACCES)});
}

TEST_F(DiskScannerFixture, EntriesThatAreNeitherFoldersNorRegularFilesAreSkipped)
{
    m_tree.directory(u"Other"_qs);
    // A plain read-only open of a pipe without a writer would block, so the scanner has to
    // recognise the type and pass over it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home(u"Other/pipe"_qs)).constData(), 0644), 0);
    DiskScanner diskScanner(QList<ScanLocation>{location(u"other"_qs, home(u"Other"_qs))}, options());
    const ScanCoverage coverage = scan(diskScanner).results[0].coverage[0];
    EXPECT_EQ(coverage.status, CoverageStatus::partial);
    ASSERT_EQ(coverage.issues.size(), 1);
    EXPECT_EQ(coverage.issues[0].path, home(u"Other/pipe"_qs));
    EXPECT_EQ(coverage.issues[0].kind, ScanIssueKind::safetySkip);
    EXPECT_EQ(coverage.issues[0].restrictionReason, RestrictionReason::unsupportedType);
    EXPECT_EQ(coverage.issues[0].message, u"不是普通文件，按现有类型规则跳过"_qs);
    EXPECT_EQ(coverage.accessIssueCount, 0);
}

TEST_F(DiskScannerFixture, ADirectoryOpenThatHangsBecomesATimeOutAndItsLateDescriptorIsClosed)
{
    m_tree.fileOfSize(u"Caches/stuck/never.db"_qs, 10)
        .fileOfSize(u"Caches/fine/found.db"_qs, 10)
        .fileOfSize(u"Caches/top.db"_qs, 10);

    // Shared between the test and the open call, which may still be blocked after the scan has
    // returned. Holding it through a shared_ptr in the lambda keeps the lock and the condition
    // alive until the last user is gone.
    struct Hang
    {
        std::mutex lock;
        std::condition_variable released;
        bool isReleased = false;
        std::atomic<bool> returned = false;
    };
    auto hang = std::make_shared<Hang>();
    DiskScanner::Options hanging = options();
    hanging.directoryOpenCall = [hang](int parent, const char *name, int flags) {
        if (std::strcmp(name, "stuck") == 0) {
            std::unique_lock guard(hang->lock);
            // The predicate guards against spurious wake-ups, and against a release that comes
            // before the wait begins.
            hang->released.wait(guard, [&] { return hang->isReleased; });
        }
        const int fd = ::openat(parent, name, flags);
        // Set after openat has returned, so once the test sees it the late descriptor has already
        // been opened, or the open has failed.
        if (std::strcmp(name, "stuck") == 0)
            hang->returned = true;
        return fd;
    };
    DiskScanner diskScanner(QList<ScanLocation>{location(u"caches"_qs, home(u"Caches"_qs))}, hanging);

    const auto started = std::chrono::steady_clock::now();
    const CleanupScanResult result = scan(diskScanner).results[0];
    const auto took = std::chrono::steady_clock::now() - started;
    // The stuck open is released only further down, so the scan must give up on it by itself: not
    // before one second, and before two and a half.
    EXPECT_GE(took, std::chrono::milliseconds(1000));
    EXPECT_LT(took, std::chrono::milliseconds(2500));

    // The neighbours of the stuck folder are still found: one hanging open costs its own subtree,
    // not the rest of the walk.
    EXPECT_EQ(sortedPathsOf(result.candidates),
              (QStringList{home(u"Caches/fine/found.db"_qs), home(u"Caches/top.db"_qs)}));
    const ScanCoverage &coverage = result.coverage[0];
    EXPECT_EQ(coverage.status, CoverageStatus::partial);
    ASSERT_EQ(coverage.issues.size(), 1);
    EXPECT_EQ(coverage.issues[0].kind, ScanIssueKind::timeout);
    EXPECT_EQ(coverage.issues[0].path, home(u"Caches/stuck"_qs));
    EXPECT_EQ(coverage.issues[0].underlyingErrorCode, ETIMEDOUT);
    EXPECT_EQ(coverage.accessIssueCount, 1);

    {
        std::lock_guard guard(hang->lock);
        hang->isReleased = true;
    }
    hang->released.notify_all();
    ASSERT_TRUE(QTest::qWaitFor([&] { return hang->returned.load(); }, 5000));
    // The open has returned, but closing its descriptor may take a little longer, so the count is
    // polled. The parent folder is checked too, since its descriptor had to stay open for the late
    // call.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return descriptorsOpenOn(home(u"Caches/stuck"_qs)) == 0 &&
                   descriptorsOpenOn(home(u"Caches"_qs)) == 0;
        },
        5000));
}

TEST_F(DiskScannerFixture, TheHomeTrashIsNeverEnteredWhereverItLies)
{
    // A home Trash below a scanned place (a data folder moved into the caches, say) keeps its
    // entries; a folder merely named like a volume's Trash, away from a volume's top, is ordinary.
    m_tree.fileOfSize(u"Caches/keep.db"_qs, 10)
        .fileOfSize(u"Caches/Trash/files/old.db"_qs, 10)
        .file(u"Caches/Trash/info/old.db.trashinfo"_qs, "[Trash Info]")
        .fileOfSize(u"Caches/.Trash-1000/files/named.db"_qs, 10);
    DiskScanner::Options withTrashInside = options();
    // Only this path marks the folder as the home Trash; its place inside the caches does not
    // matter.
    withTrashInside.homeTrashDirectory = home(u"Caches/Trash"_qs);
    DiskScanner diskScanner(QList<ScanLocation>{location(u"caches"_qs, home(u"Caches"_qs))}, withTrashInside);
    const CleanupScanResult result = scan(diskScanner).results[0];

    EXPECT_EQ(sortedPathsOf(result.candidates),
              (QStringList{home(u"Caches/.Trash-1000/files/named.db"_qs), home(u"Caches/keep.db"_qs)}));
    const ScanCoverage &coverage = result.coverage[0];
    // A policy skip does not affect completeness, so the status is completed, whereas the safety
    // skips in the tests above give partial.
    EXPECT_EQ(coverage.status, CoverageStatus::completed);
    // One issue stands for the whole folder; the files below it are not listed one by one.
    ASSERT_EQ(coverage.issues.size(), 1);
    EXPECT_EQ(coverage.issues[0].path, home(u"Caches/Trash"_qs));
    EXPECT_EQ(coverage.issues[0].kind, ScanIssueKind::policySkip);
    EXPECT_FALSE(coverage.issues[0].restrictionReason.has_value());
    EXPECT_EQ(coverage.issues[0].message, u"废纸篓文件夹中的项目不作为清理候选，已停止下探"_qs);
    EXPECT_FALSE(coverage.issues[0].affectsCompleteness);
    EXPECT_EQ(coverage.accessIssueCount, 0);
}
