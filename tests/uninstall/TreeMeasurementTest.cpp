/*
 * Measures real folder trees on disk and compares the byte sum, the coverage status and the
 * recorded issues with what the file system itself reports. Bundles are built in temporary
 * folders, an observation is made for the bundle's path, and the measurement both returns the sum
 * and writes its outcome into that observation. Settings let a test replace the call that opens
 * folders, which is how a refusal and a cancel in mid-walk are staged. Several tests also count
 * the descriptors still open below the temporary folder, since the walk works through handles and
 * must give them back however it ends.
 */
#include "TreeMeasurement.h"
#include "ApplicationScanTestSupport.h"

#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "OpenDescriptors.h"
#include "UnprivilegedCall.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat describes a link itself and not its target. On Linux st_blocks counts units of 512 bytes,
// whatever the file system's own block size, so callers multiply by 512 to get bytes.
qint64 treeMeasurementBlocksOf(const QString &path)
{
    struct stat status;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return qint64(status.st_blocks);
}

// A chain of `depth` folders named "d" below `root`, made through handles (the path is far longer
// than a path may be), with one file of `fileSize` bytes at its bottom.
void treeMeasurementDeepChain(const QString &root, int depth, qint64 fileSize)
{
    int parent = ::open(QFile::encodeName(root).constData(), O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(parent, 0);
    for (int level = 0; level < depth; ++level) {
        ASSERT_EQ(::mkdirat(parent, "d", 0755), 0) << level;
        // The child is opened before its parent is closed, so at most two folder handles are held
        // at a time, whatever the depth.
        const int child = ::openat(parent, "d", O_DIRECTORY | O_CLOEXEC);
        ::close(parent);
        ASSERT_GE(child, 0);
        parent = child;
    }
    const int file = ::openat(parent, "bottom", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    const QByteArray bytes(fileSize, 'x');
    ASSERT_EQ(::write(file, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(file);
    ::close(parent);
}

} // namespace

TEST(TreeMeasurement, SumsRegularFileBlocksThroughNestedBundlesAndRecordsWhatItSkips)
{
    // The expected sum is worked out by a function called after the measurement, from the same
    // files the row built.
    struct Row
    {
        const char *name;
        std::function<void(FakeApplicationBuilder &)> build;
        // Expected bytes, given the bundle's path (sizes depend on the blocks the file system gave).
        std::function<qint64(const FakeApplicationBuilder &)> bytes;
        CoverageStatus status;
        QStringList issues;
    };
    // Kept in a std::function so that the rows which need it can capture a copy by value.
    const std::function<qint64(const FakeApplicationBuilder &, const char *)> blocks =
        [](const FakeApplicationBuilder &bundle, const char *inside) {
            return treeMeasurementBlocksOf(bundle.path(QString::fromUtf8(inside))) * 512;
        };
    const QList<Row> table{
        {"empty bundle",
         [](FakeApplicationBuilder &) {},
         [](const FakeApplicationBuilder &) { return qint64(0); },
         CoverageStatus::completed,
         {}},
        {"a file without blocks counts its size",
         [](FakeApplicationBuilder &b) { b.unallocatedFile(u"Contents/Resources/sparse"_qs, 100); },
         [](const FakeApplicationBuilder &b) {
             // Guards the premise of the row: had the file system given this file blocks, the fall
             // back to its size of 100 bytes would not be what is tested.
             EXPECT_EQ(treeMeasurementBlocksOf(b.path(u"Contents/Resources/sparse"_qs)), 0);
             return qint64(100);
         },
         CoverageStatus::completed,
         {}},
        {"8 blocks count 4,096 bytes whatever the content",
         [](FakeApplicationBuilder &b) { b.file(u"Contents/small"_qs, 10); },
         [](const FakeApplicationBuilder &b) {
             // 8 blocks of 512 bytes are 4,096 bytes for a file holding 10. A file system with
             // another allocation unit fails here, at the premise, as well as at the sum.
             EXPECT_EQ(treeMeasurementBlocksOf(b.path(u"Contents/small"_qs)), 8);
             return qint64(4096);
         },
         CoverageStatus::completed,
         {}},
        {"a hard link counts twice, hidden files count",
         [](FakeApplicationBuilder &b) {
             b.file(u"Contents/.hidden"_qs, 5000);
             // Both names lead to one inode, yet the sum takes its blocks once per name. With
             // 4,096-byte units, 5,000 bytes occupy 8,192, so the expected sum would be 16,384.
             FileTreeBuilder(b.path()).hardLink(u"Contents/again"_qs, u"Contents/.hidden"_qs);
         },
         [blocks](const FakeApplicationBuilder &b) { return 2 * blocks(b, "Contents/.hidden"); },
         CoverageStatus::completed,
         {}},
        {"a link and a named pipe are skipped",
         [](FakeApplicationBuilder &b) {
             b.file(u"Contents/real"_qs, 10);
             FileTreeBuilder(b.path()).symlink(u"Contents/link"_qs, u"real"_qs);
             // A fatal assertion returns without a value, which is allowed here because the lambda
             // returns void. It leaves the lambda, not the test that called it.
             ASSERT_EQ(::mkfifo(QFile::encodeName(b.path(u"Contents/pipe"_qs)).constData(), 0644), 0);
         },
         [blocks](const FakeApplicationBuilder &b) { return blocks(b, "Contents/real"); },
         CoverageStatus::partial,
         {u"safetySkip/symbolicLink/link"_qs, u"safetySkip/unsupportedType/pipe"_qs}},
        {"a nested bundle and a framework are counted in full",
         [](FakeApplicationBuilder &b) {
             b.executable(u"Main"_qs, 10000)
                 .framework(u"Kit"_qs, 20000)
                 .nestedApplication(u"Helper"_qs, u"a.b.helper"_qs);
         },
         [blocks](const FakeApplicationBuilder &b) {
             // The framework's files are counted once, under Versions/A. Its links Current, Kit
             // and Resources lead to the same files again, so following them would count those
             // more than once; they show up as skips instead, which makes the coverage partial.
             return blocks(b, "Contents/MacOS/Main") +
                    blocks(b, "Contents/Frameworks/Kit.framework/Versions/A/Kit") +
                    blocks(b, "Contents/Frameworks/Kit.framework/Versions/A/Resources/Info.plist") +
                    blocks(b, "Contents/Library/LoginItems/Helper.app/Contents/Info.plist") +
                    blocks(b, "Contents/Library/LoginItems/Helper.app/Contents/MacOS/Helper");
         },
         CoverageStatus::partial,
         // The framework's three internal links.
         {u"safetySkip/symbolicLink/Current"_qs, u"safetySkip/symbolicLink/Kit"_qs,
          u"safetySkip/symbolicLink/Resources"_qs}},
    };
    for (const Row &row : table) {
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        FakeApplicationBuilder bundle(tree, u"Measured.app"_qs);
        row.build(bundle);
        ScanObservation observation = applicationMeasurementObservation(bundle.path());
        const qint64 bytes = TreeMeasurement::measure(bundle.path(), observation, {});
        EXPECT_EQ(bytes, row.bytes(bundle)) << row.name;
        // No finish() is called here: measure() itself brings the observation to its final status.
        EXPECT_EQ(observation.status, row.status) << row.name;
        QStringList issues = applicationScanIssueSummary(observation.coverage());
        // The order in which a folder lists its entries is up to the file system, so the summaries
        // are sorted first. A row must therefore write its expected issues in sorted order.
        issues.sort();
        EXPECT_EQ(issues, row.issues) << row.name;
        // Skipping a link or a pipe is an issue but not an access issue, so this counter stays at
        // 0 even in the partial rows.
        EXPECT_EQ(observation.accessIssueCount, 0) << row.name;
        // A handle left open below the temporary folder would show here.
        EXPECT_EQ(descriptorsOpenOn(dir.path(), true), 0) << row.name;
    }
}

TEST(TreeMeasurement, ABundleThatCannotBeOpenedCountsNothingAndClosesItsRecordAtTheRoot)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder(tree, u"Real.app"_qs).file(u"Contents/data"_qs, 10);
    // The link leads to a bundle that does contain data, so a sum of 0 shows that the root is not
    // followed when it is a link.
    tree.symlink(u"Linked.app"_qs, tree.path(u"Real.app"_qs));
    const struct
    {
        const char *bundle;
        CoverageStatus status;
        ScanIssueKind kind;
    } table[]{
        {"Missing.app", CoverageStatus::notFound, ScanIssueKind::notFound},
        {"Linked.app", CoverageStatus::inaccessible, ScanIssueKind::readFailure},
    };
    for (const auto &row : table) {
        const QString path = tree.path(QString::fromUtf8(row.bundle));
        ScanObservation observation = applicationMeasurementObservation(path);
        EXPECT_EQ(TreeMeasurement::measure(path, observation, {}), 0) << row.bundle;
        EXPECT_EQ(observation.status, row.status) << row.bundle;
        // Fatal, because the next line reads the first issue and needs it to exist.
        ASSERT_EQ(observation.issues.size(), 1) << row.bundle;
        EXPECT_EQ(observation.issues[0].kind, row.kind) << row.bundle;
    }
}

TEST(TreeMeasurement, AFolderThatRefusesAnOrdinaryUserIsAnAccessIssueAndTheRestIsStillSummed)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder bundle(tree, u"Locked.app"_qs);
    bundle.file(u"Contents/open"_qs, 10).file(u"Contents/Locked/secret"_qs, 10);
    // Mode 0700 still admits the owner, so the refusal depends on the folder being opened as a
    // different, ordinary user, which is what the replaced open call below is for.
    tree.mode(u"Locked.app/Contents/Locked"_qs, 0700);
    // The temporary folder itself is the test's own; only the locked folder refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ScanObservation observation = applicationMeasurementObservation(bundle.path());
    TreeMeasurement::Settings settings;
    settings.directoryOpenCall = UnprivilegedCall::openat;
    const qint64 bytes = TreeMeasurement::measure(bundle.path(), observation, settings);
    EXPECT_EQ(bytes, treeMeasurementBlocksOf(bundle.path(u"Contents/open"_qs)) * 512);
    EXPECT_EQ(observation.status, CoverageStatus::partial);
    // The summary reads kind, skip type and last path component; the dash fills the type, as a
    // refused folder is not a safety skip.
    EXPECT_EQ(applicationScanIssueSummary(observation.coverage()), QStringList{u"accessFailure/-/Locked"_qs});
    // Unlike the safety skips in the table above, a refusal does raise this counter.
    EXPECT_EQ(observation.accessIssueCount, 1);
}

TEST(TreeMeasurement, AChainThousandsOfLevelsDeepIsWalkedWithoutRecursionAndRunningOutOfHandlesIsAnIssue)
{
    QTemporaryDir dir;
    const QString bundle = dir.path() + u"/Deep.app";
    ASSERT_TRUE(QDir().mkpath(bundle));
    // Each level adds the two characters "/d", so 3,000 levels make about 6,000, beyond the 4,096
    // bytes Linux allows for one path. The walk cannot reach the bottom by building full paths.
    treeMeasurementDeepChain(bundle, 3000, 10);

    ScanObservation whole = applicationMeasurementObservation(bundle);
    // The one file holds 10 bytes and is expected to take 8 blocks, so 4,096 can come out only if
    // the walk got through all 3,000 levels.
    EXPECT_EQ(TreeMeasurement::measure(bundle, whole, {}), 4096);
    EXPECT_EQ(whole.status, CoverageStatus::completed);

    // With few descriptors to spare, the walk meets EMFILE part of the way down.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit lowered = saved;
    // The soft limit alone is lowered. The hard limit keeps its value, which lets an unprivileged
    // process raise the soft one again afterwards.
    lowered.rlim_cur = 400;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    ScanObservation limited = applicationMeasurementObservation(bundle);
    const qint64 bytes = TreeMeasurement::measure(bundle, limited, {});
    // Restored before the results are checked, so that a fatal check below cannot leave later
    // tests of the same process with 400 descriptors.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    // The only file lies at the very bottom, so a walk that stops part of the way down has met
    // nothing to count.
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(limited.status, CoverageStatus::partial);
    ASSERT_EQ(limited.issues.size(), 1);
    EXPECT_EQ(limited.issues[0].underlyingErrorCode, EMFILE);
    // Running out of handles must not keep the ones already taken: the levels opened on the way
    // down are closed too.
    EXPECT_EQ(descriptorsOpenOn(dir.path(), true), 0);
}

TEST(TreeMeasurement, ACancelStopsAtTheNextEntryAndKeepsTheSumSoFar)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder bundle(tree, u"Cancelled.app"_qs);
    bundle.file(u"Contents/data"_qs, 10).file(u"Contents/A/Sub/inside"_qs, 10);
    TreeMeasurement::Settings settings;
    // The walk is cancelled while it opens Contents/A/Sub (its opens may start early, but never
    // before the walk is inside A): what it met before A in Contents is counted, nothing after.
    const DirectoryOpenCall open = TimedDirectoryOpen::systemCall();
    // The lambda owns a copy of the token, which is const inside it, so cancel() is called on a
    // further copy. The test depends on copies sharing one cancelled state with the token in the
    // settings.
    settings.directoryOpenCall = [open, token = settings.cancellation](int parent, const char *name,
                                                                       int flags) {
        if (std::strcmp(name, "Sub") == 0)
            CancellationToken(token).cancel();
        // The folder is still opened normally after the cancel, so the stop comes from the token
        // and not from a failed open.
        return open(parent, name, flags);
    };
    // Whether "data" is met before "A" depends on the file system, so the test lists Contents
    // itself and takes whichever of the two comes first. With "data" first the walk has counted
    // 4,096 bytes when it is cancelled; with "A" first it has counted 0.
    bool dataListedFirst = false;
    DIR *listing = ::opendir(QFile::encodeName(bundle.path(u"Contents"_qs)).constData());
    ASSERT_NE(listing, nullptr);
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, "data") == 0 || std::strcmp(entry->d_name, "A") == 0) {
            dataListedFirst = std::strcmp(entry->d_name, "data") == 0;
            break;
        }
    }
    ::closedir(listing);

    ScanObservation observation = applicationMeasurementObservation(bundle.path());
    EXPECT_EQ(TreeMeasurement::measure(bundle.path(), observation, settings), dataListedFirst ? 4096 : 0);
    EXPECT_EQ(observation.status, CoverageStatus::cancelled);
    // A cancel shows in the status alone and leaves no issue behind.
    EXPECT_TRUE(observation.issues.isEmpty());
    EXPECT_EQ(descriptorsOpenOn(dir.path(), true), 0);
}
