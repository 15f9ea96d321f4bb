/*
 * Runs the residue scanner over temporary home folders and checks the records, candidates and
 * access issues it reports. With a usable identifier, a scan visits nine places under Library in a
 * fixed order; each gives a record, and a folder found there also gives a measurement record just
 * before it. The usual path is to build files, construct the scanner over the home's locations,
 * wait in runResidueScan and compare the report as short strings. Some tests replace the scanner's
 * status or open call through its options to count calls, block one, cancel in the middle or look
 * as an ordinary user.
 */
#include "AppResidueScanner.h"
#include "ApplicationScanTestSupport.h"

#include "FileTreeBuilder.h"
#include "HostilePropertyLists.h"
#include "OpenDescriptors.h"
#include "PropertyListReader.h"
#include "UnprivilegedCall.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

namespace {

const QString residueBundleIdentifier = QStringLiteral("com.example.notes");

// A home folder of its own, the scanner's locations over it and a tree builder rooted there.
struct ResidueHome
{
    // Declared first because the tree and the locations are built from its path, and destroyed
    // last for the same reason.
    QTemporaryDir dir;
    FileTreeBuilder tree{dir.path()};
    // All four paths lie in the temporary folder, so the scanner is pointed at nothing in the
    // account's real home.
    StandardLocations locations{dir.path(), dir.path() + u"/data", dir.path() + u"/cache", dir.path() + u"/config"};

    QString library(const QString &inside) const { return dir.path() + u"/Library/" + inside; }
};

// The record is only data: no bundle is created at its path. Its id returns in the reports as the
// associated application's id, and its path heads the message for a refused identifier.
InstalledApplication residueApplication(std::optional<QString> bundleIdentifier = residueBundleIdentifier)
{
    InstalledApplication application;
    application.id = QStringLiteral("1|2|/Applications/Notes.app");
    application.name = QStringLiteral("Notes");
    application.path = QStringLiteral("/Applications/Notes.app");
    application.bundleIdentifier = std::move(bundleIdentifier);
    return application;
}

ResidueScanReport runResidueScan(AppResidueScanner &scanner, const InstalledApplication &application,
                                 CancellationToken cancellation = {})
{
    QFuture<ResidueScanReport> scanned = scanner.scan(application, std::move(cancellation));
    // Waits with the event loop running, so that work delivered to this thread can proceed. EXPECT
    // is used because the function returns a value; after a timeout the failure is recorded and
    // result() still blocks until the future finishes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 30000));
    return scanned.result();
}

// Each record as "<scope id>=<status>", in report order.
QStringList residueRecordSummary(const ResidueScanReport &report)
{
    QStringList records;
    for (const ScanCoverage &record : report.coverage)
        records.append(record.scope.id + u'=' + storedForm(record.status));
    return records;
}

// The expected size on disk: st_blocks counts units of 512 bytes, whatever the file system's block
// size. With 4096-byte blocks a file of 10000 bytes takes three blocks, or 24 units, which gives
// 12288. An entry that reports no blocks falls back to its length.
qint64 residueAllocatedBytes(const QString &path)
{
    struct stat status;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_blocks > 0 ? qint64(status.st_blocks) * 512 : qint64(status.st_size);
}

// A place status call that counts its calls.
AppResidueScannerOptions residueCountingOptions(std::shared_ptr<std::atomic<int>> statusCalls,
                                                std::shared_ptr<std::atomic<int>> openCalls)
{
    // Both replacements count and then forward to the real call, so the scan's outcome stays the
    // same. The counters are atomic and held by shared pointers captured by value, so they stay
    // valid for a call made from another thread or after the caller has returned.
    AppResidueScannerOptions options;
    options.placeStatusCall = [statusCalls](const char *path, struct stat *status) {
        ++*statusCalls;
        return ::lstat(path, status);
    };
    options.directoryOpenCall = [openCalls](int parent, const char *name, int flags) {
        ++*openCalls;
        return ::openat(parent, name, flags);
    };
    return options;
}

} // namespace

TEST(AppResidueScanner, NothingPresentGivesNineNotFoundPlacesInTableOrderAndNoAccessIssue)
{
    ResidueHome home;
    AppResidueScanner scanner(home.locations);
    const ResidueScanReport report = runResidueScan(scanner, residueApplication());
    EXPECT_TRUE(report.candidates.isEmpty());
    // There are no measurement records here, because only a folder that was found is measured.
    const QStringList expected{
        u"residue.cache.exactBundlePath=notFound"_qs,        u"residue.logs.exactBundlePath=notFound"_qs,
        u"residue.preferences.exactBundlePlist=notFound"_qs, u"residue.savedState.exactBundlePath=notFound"_qs,
        u"residue.applicationSupport.exactBundlePath=notFound"_qs, u"residue.container.exactBundlePath=notFound"_qs,
        u"residue.httpStorage.exactBundlePath=notFound"_qs,  u"residue.webKit.exactBundlePath=notFound"_qs,
        u"residue.applicationScripts.exactBundlePath=notFound"_qs,
    };
    EXPECT_EQ(residueRecordSummary(report), expected);
    const QStringList targets{
        home.library(u"Caches/com.example.notes"_qs),
        home.library(u"Logs/com.example.notes"_qs),
        home.library(u"Preferences/com.example.notes.plist"_qs),
        home.library(u"Saved Application State/com.example.notes.savedState"_qs),
        home.library(u"Application Support/com.example.notes"_qs),
        home.library(u"Containers/com.example.notes"_qs),
        home.library(u"HTTPStorages/com.example.notes"_qs),
        home.library(u"WebKit/com.example.notes"_qs),
        home.library(u"Application Scripts/com.example.notes"_qs),
    };
    // The targets are listed in the same order as the records, so one index serves both lists.
    for (qsizetype i = 0; i < report.coverage.size(); ++i) {
        const ScanCoverage &record = report.coverage[i];
        EXPECT_EQ(record.scope.targetPath, targets[i]);
        EXPECT_EQ(record.scope.scanner, ScannerKind::residue);
        EXPECT_EQ(record.scope.associatedApplicationID, residueApplication().id);
        ASSERT_EQ(record.issues.size(), 1);
        // An absent place carries an issue but not an access issue, so nine of them still leave
        // the report's access issues empty.
        EXPECT_EQ(record.issues[0].kind, ScanIssueKind::notFound);
        EXPECT_EQ(record.accessIssueCount, 0);
    }
    EXPECT_TRUE(report.accessIssues().isEmpty());
}

TEST(AppResidueScanner, AnAbsentOrUnsafeIdentifierGivesOneSkippedRecordAndReadsNothing)
{
    ResidueHome home;
    // What a scan with a usable identifier would find stays unseen.
    home.tree.file(u"Library/Caches/a b"_qs, "x").file(u"Library/Caches/com.example.notes"_qs, "x");
    // Only nullopt is reported as missing; text of an unusable shape is invalid. The last row
    // shows what such text could do: joined to Library/Logs it would lead to Library/Caches,
    // outside the place being looked at.
    const struct
    {
        std::optional<QString> identifier;
        RestrictionReason restriction;
    } table[]{
        {std::nullopt, RestrictionReason::missingBundleIdentifier},
        {u""_qs, RestrictionReason::invalidBundleIdentifier},
        {u".com.example"_qs, RestrictionReason::invalidBundleIdentifier},
        {u"com.example."_qs, RestrictionReason::invalidBundleIdentifier},
        {u"com..example"_qs, RestrictionReason::invalidBundleIdentifier},
        {u"a b"_qs, RestrictionReason::invalidBundleIdentifier},
        {u"../Caches"_qs, RestrictionReason::invalidBundleIdentifier},
    };
    for (const auto &row : table) {
        const QString name = row.identifier.value_or(u"<none>"_qs);
        auto statusCalls = std::make_shared<std::atomic<int>>(0);
        auto openCalls = std::make_shared<std::atomic<int>>(0);
        AppResidueScanner scanner(home.locations, residueCountingOptions(statusCalls, openCalls));
        const InstalledApplication application = residueApplication(row.identifier);
        const ResidueScanReport report = runResidueScan(scanner, application);
        EXPECT_TRUE(report.candidates.isEmpty()) << name.toStdString();
        ASSERT_EQ(report.coverage.size(), 1) << name.toStdString();
        const ScanCoverage &record = report.coverage[0];
        // For this application the id is "residue|1|2|/Applications/Notes.app". It names no single
        // place, since the one record stands for the whole scan, and its root is the Library
        // folder.
        EXPECT_EQ(record.scope.id, u"residue|" + application.id);
        EXPECT_EQ(record.scope.rootPath, home.locations.libraryDirectory());
        EXPECT_EQ(record.status, CoverageStatus::skipped);
        // A skipped record has no start time because its work never began.
        EXPECT_FALSE(record.startedAt.has_value());
        EXPECT_EQ(record.issueCount, 1);
        // Unlike an absent place, a refused identifier counts as an access issue and so reaches
        // the report's messages.
        EXPECT_EQ(record.accessIssueCount, 1);
        ASSERT_EQ(record.issues.size(), 1);
        EXPECT_EQ(record.issues[0].restrictionReason, row.restriction) << name.toStdString();
        EXPECT_EQ(record.issues[0].path, application.path);
        EXPECT_EQ(report.accessIssues(),
                  QStringList{application.path + u"：应用没有可安全使用的 Bundle Identifier，未扫描关联残留。"});
        // Zero calls show that the identifier is judged before the disk is touched; an empty
        // candidate list alone would not prove that.
        EXPECT_EQ(statusCalls->load(), 0) << name.toStdString();
        EXPECT_EQ(openCalls->load(), 0) << name.toStdString();
    }
}

TEST(AppResidueScanner, WhatStandsAtAPlaceDecidesItsCandidateAndRecords)
{
    struct Row
    {
        const char *name;
        std::function<void(FileTreeBuilder &)> build;
        // The one place looked at, by its scope id, and its records (the measurement first).
        QStringList records;
        // The candidate, when one is offered.
        std::optional<QString> candidate;
        // Checked only for rows that expect a candidate.
        bool isDirectory;
        QStringList issues;
    };
    // A regular file gives one record, since there is nothing to walk. A folder gives its
    // measurement first and the place's own record second, even when it is empty.
    const QList<Row> table{
        {"a regular file",
         [](FileTreeBuilder &t) { t.fileOfSize(u"Library/Caches/com.example.notes"_qs, 10000); },
         {u"residue.cache.exactBundlePath=completed"_qs},
         u"Caches/com.example.notes"_qs,
         false,
         {}},
        {"a folder, measured",
         [](FileTreeBuilder &t) {
             // The second file lies one level down, so the total is right only if the walk enters
             // subfolders. With 4096-byte blocks the two files take 8192 bytes each, 16384
             // together.
             t.fileOfSize(u"Library/Logs/com.example.notes/a.log"_qs, 5000)
                 .fileOfSize(u"Library/Logs/com.example.notes/old/b.log"_qs, 7000);
         },
         {u"measure|residue.logs.exactBundlePath=completed"_qs, u"residue.logs.exactBundlePath=completed"_qs},
         u"Logs/com.example.notes"_qs,
         true,
         {}},
        {"a folder named like the preferences list",
         [](FileTreeBuilder &t) { t.directory(u"Library/Preferences/com.example.notes.plist"_qs); },
         {u"measure|residue.preferences.exactBundlePlist=completed"_qs,
          u"residue.preferences.exactBundlePlist=completed"_qs},
         u"Preferences/com.example.notes.plist"_qs,
         true,
         {}},
        {"a link to a folder is never a candidate",
         [](FileTreeBuilder &t) {
             t.directory(u"elsewhere"_qs).symlink(u"Library/WebKit/com.example.notes"_qs, t.path(u"elsewhere"_qs));
         },
         {u"residue.webKit.exactBundlePath=skipped"_qs},
         std::nullopt,
         false,
         {u"safetySkip/symbolicLink/com.example.notes"_qs}},
        {"a named pipe",
         [](FileTreeBuilder &t) {
             // mkfifo creates no parent folders, so Containers must exist first. The pipe itself
             // is refused for its type and, like the link, gets no measurement record.
             t.directory(u"Library/Containers"_qs);
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.path(u"Library/Containers/com.example.notes"_qs)).constData(),
                                0644),
                       0);
         },
         {u"residue.container.exactBundlePath=skipped"_qs},
         std::nullopt,
         false,
         {u"safetySkip/unsupportedType/com.example.notes"_qs}},
        {"a folder holding a link is partial and the link's target is not counted",
         [](FileTreeBuilder &t) {
             // The linked file lies outside the measured folder and is far larger than data, so
             // following the link would show at once in the total. The link makes the measurement
             // partial while the place's own record stays completed.
             t.fileOfSize(u"Library/Application Support/com.example.notes/data"_qs, 3000)
                 .fileOfSize(u"big"_qs, 100000)
                 .symlink(u"Library/Application Support/com.example.notes/link"_qs, t.path(u"big"_qs));
         },
         {u"measure|residue.applicationSupport.exactBundlePath=partial"_qs,
          u"residue.applicationSupport.exactBundlePath=completed"_qs},
         u"Application Support/com.example.notes"_qs,
         true,
         {u"safetySkip/symbolicLink/link"_qs}},
    };
    for (const Row &row : table) {
        ResidueHome home;
        row.build(home.tree);
        AppResidueScanner scanner(home.locations);
        const ResidueScanReport report = runResidueScan(scanner, residueApplication());
        QStringList records = residueRecordSummary(report);
        // The other eight places are absent in each row; dropping them leaves just the records of
        // the place under test.
        records.removeIf([](const QString &record) { return record.endsWith(u"=notFound"); });
        EXPECT_EQ(records, row.records) << row.name;
        QStringList issues;
        for (const ScanCoverage &record : report.coverage) {
            // Absent places each carry a notFound issue, which would otherwise drown the ones a
            // row expects.
            if (record.status != CoverageStatus::notFound)
                issues += applicationScanIssueSummary(record);
        }
        EXPECT_EQ(issues, row.issues) << row.name;
        // Safety skips are not access issues, so even the skipped and partial rows leave this list
        // empty.
        EXPECT_EQ(report.accessIssues(), QStringList()) << row.name;
        ASSERT_EQ(report.candidates.size(), row.candidate ? 1 : 0) << row.name;
        if (!row.candidate)
            continue;
        const AppResidueCandidate &candidate = report.candidates[0];
        const QString path = home.library(*row.candidate);
        struct stat status;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(candidate.path, path) << row.name;
        // The id joins identifier, device, inode and path, so another entry put at the same path
        // under a new inode gets a different id.
        EXPECT_EQ(candidate.id, u"com.example.notes|" + QString::number(status.st_dev) + u'|' +
                                    QString::number(status.st_ino) + u'|' + path);
        // Sections 0 to -2 drop the last path component: for
        // ".../Library/Caches/com.example.notes" the root is ".../Library/Caches".
        EXPECT_EQ(candidate.rootPath, path.section(u'/', 0, -2)) << row.name;
        EXPECT_EQ(candidate.isDirectory, row.isDirectory) << row.name;
        // This is the length of the entry itself. For a folder it is the directory's own st_size
        // and not the sum of its contents, which goes into allocatedBytes.
        EXPECT_EQ(candidate.logicalBytes, qint64(status.st_size)) << row.name;
        EXPECT_EQ(candidate.modifiedNanoseconds, qint64(status.st_mtim.tv_nsec)) << row.name;
        EXPECT_EQ(candidate.matchReason, u"路径与 Bundle Identifier 完全一致"_qs);
        // The last record of a row is the place's own, and cutting it at "=" leaves the scope id.
        // The evidence must point there and not to the "measure|" record before it.
        EXPECT_EQ(candidate.evidenceOrigin.scopeID, row.records.back().section(u'=', 0, 0)) << row.name;
        EXPECT_EQ(storedForm(candidate.evidenceOrigin.reasonCode), candidate.evidenceOrigin.scopeID);
        qint64 expected = 0;
        if (!row.isDirectory) {
            expected = residueAllocatedBytes(path);
        } else {
            // The files that the folder rows create; those a row lacks are passed over, so the
            // empty preferences folder expects 0. The blocks of the folders themselves, and of the
            // link, are not part of the total.
            for (const char *inside : {"a.log", "old/b.log", "data"}) {
                const QString file = path + u'/' + QString::fromUtf8(inside);
                if (QFile::exists(file))
                    expected += residueAllocatedBytes(file);
            }
        }
        EXPECT_EQ(candidate.allocatedBytes, expected) << row.name;
        // Once the future has finished, the scan must hold no descriptor open under the home
        // folder.
        EXPECT_EQ(descriptorsOpenOn(home.dir.path(), true), 0) << row.name;
    }
}

TEST(AppResidueScanner, CandidatesComeLargestFirstAndEqualSizesKeepTheTableOrder)
{
    ResidueHome home;
    // The three equal files are created in the reverse of their table order, so creation order
    // cannot produce the expected result by accident. The WebKit folder comes late in the table
    // and is listed first purely for its size.
    home.tree.fileOfSize(u"Library/Application Scripts/com.example.notes"_qs, 4000)
        .fileOfSize(u"Library/Logs/com.example.notes"_qs, 4000)
        .fileOfSize(u"Library/Caches/com.example.notes"_qs, 4000)
        .fileOfSize(u"Library/WebKit/com.example.notes/big"_qs, 200000);
    AppResidueScanner scanner(home.locations);
    const ResidueScanReport report = runResidueScan(scanner, residueApplication());
    QList<AppResidueKind> kinds;
    for (const AppResidueCandidate &candidate : report.candidates)
        kinds.append(candidate.kind);
    EXPECT_EQ(kinds, (QList<AppResidueKind>{AppResidueKind::webKit, AppResidueKind::cache, AppResidueKind::logs,
                                            AppResidueKind::applicationScripts}));
}

TEST(AppResidueScanner, AFolderWhoseOpenHangsIsACandidateOfNothingWithATimeout)
{
    ResidueHome home;
    home.tree.fileOfSize(u"Library/Caches/com.example.notes/data"_qs, 10000);
    struct Hang
    {
        std::mutex lock;
        std::condition_variable released;
        bool free = false;
    };
    // Shared ownership is needed because the blocked open outlives the scanner and the block
    // below; the lambda keeps the lock and the condition alive for it.
    auto hang = std::make_shared<Hang>();
    AppResidueScannerOptions options;
    options.directoryOpenTimeout = 0.05;
    options.directoryOpenCall = [hang](int parent, const char *name, int flags) {
        std::unique_lock lock(hang->lock);
        // The predicate covers spurious wake-ups and an open that arrives after the release, which
        // then does not wait at all.
        hang->released.wait(lock, [&] { return hang->free; });
        return ::openat(parent, name, flags);
    };
    {
        // The scanner is destroyed at the end of this block while the open is still waiting. Its
        // destructor must not wait for that call, because the release comes only afterwards and
        // the test would hang.
        AppResidueScanner scanner(home.locations, options);
        const ResidueScanReport report = runResidueScan(scanner, residueApplication());
        // The status call has already shown a folder, so the candidate is offered although its
        // contents could not be measured; its size is then 0.
        ASSERT_EQ(report.candidates.size(), 1);
        EXPECT_EQ(report.candidates[0].allocatedBytes, 0);
        EXPECT_TRUE(report.candidates[0].isDirectory);
        const ScanCoverage &measurement = report.coverage[0];
        EXPECT_EQ(measurement.scope.id, u"measure|residue.cache.exactBundlePath"_qs);
        EXPECT_EQ(measurement.scope.policy.directoryOpenTimeout, 0.05);
        EXPECT_EQ(measurement.status, CoverageStatus::inaccessible);
        EXPECT_EQ(applicationScanIssueSummary(measurement), QStringList{u"timeout/-/com.example.notes"_qs});
        // The place's own record stays completed: the timeout belongs to the measurement before
        // it, and counts as the report's single access issue.
        EXPECT_EQ(report.coverage[1].status, CoverageStatus::completed);
        EXPECT_EQ(report.accessIssues().size(), 1);
    }
    {
        // The flag is set under the lock, so the change cannot fall between the waiter's check and
        // its sleep, where the notification would be lost.
        std::lock_guard lock(hang->lock);
        hang->free = true;
    }
    hang->released.notify_all();
    // The late descriptor is closed by the open's gate.
    EXPECT_TRUE(QTest::qWaitFor([&] { return descriptorsOpenOn(home.dir.path(), true) == 0; }, 5000));
}

TEST(AppResidueScanner, ACancelDuringTheThirdPlaceKeepsWhatWasFoundAndTouchesNothingAfter)
{
    ResidueHome home;
    // Cache, logs and preferences are the first three places in table order. WebKit comes later
    // and holds a file that must stay unfound.
    home.tree.fileOfSize(u"Library/Caches/com.example.notes"_qs, 4000)
        .fileOfSize(u"Library/Logs/com.example.notes/a.log"_qs, 8000)
        .fileOfSize(u"Library/Preferences/com.example.notes.plist/inside"_qs, 100000)
        .fileOfSize(u"Library/WebKit/com.example.notes"_qs, 4000);
    CancellationToken cancellation;
    auto statusCalls = std::make_shared<std::atomic<int>>(0);
    auto openCalls = std::make_shared<std::atomic<int>>(0);
    AppResidueScannerOptions options = residueCountingOptions(statusCalls, openCalls);
    // Cancels at the moment the third place's folder is opened and then still performs the open. A
    // captured token is const inside the lambda, so a copy is cancelled; this reaches the scan
    // because copies of a token share one state.
    options.directoryOpenCall = [cancellation](int parent, const char *name, int flags) {
        if (QByteArrayView(name).endsWith("com.example.notes.plist"))
            CancellationToken(cancellation).cancel();
        return ::openat(parent, name, flags);
    };
    AppResidueScanner scanner(home.locations, options);
    const ResidueScanReport report = runResidueScan(scanner, residueApplication(), cancellation);

    // The preferences folder was recognised before the cancel, so its place is completed and only
    // its measurement is cancelled. Places not yet reached still get a record each, which keeps
    // all nine accounted for.
    const QStringList expected{
        u"residue.cache.exactBundlePath=completed"_qs,
        u"measure|residue.logs.exactBundlePath=completed"_qs,
        u"residue.logs.exactBundlePath=completed"_qs,
        u"measure|residue.preferences.exactBundlePlist=cancelled"_qs,
        u"residue.preferences.exactBundlePlist=completed"_qs,
        u"residue.savedState.exactBundlePath=cancelled"_qs,
        u"residue.applicationSupport.exactBundlePath=cancelled"_qs,
        u"residue.container.exactBundlePath=cancelled"_qs,
        u"residue.httpStorage.exactBundlePath=cancelled"_qs,
        u"residue.webKit.exactBundlePath=cancelled"_qs,
        u"residue.applicationScripts.exactBundlePath=cancelled"_qs,
    };
    EXPECT_EQ(residueRecordSummary(report), expected);
    // One record for the cache and two each for logs and preferences fill indexes 0 to 4; from 5
    // on come the six places that never started.
    for (qsizetype i = 5; i < report.coverage.size(); ++i)
        EXPECT_FALSE(report.coverage[i].startedAt.has_value());
    // One status call each for cache, logs and preferences, and none after the cancel.
    EXPECT_EQ(statusCalls->load(), 3);
    ASSERT_EQ(report.candidates.size(), 3);
    // The log's 8000 bytes outweigh the cache file's 4000, so the order is by size even after a
    // cancel. The preferences folder comes last with 0, since the 100000 bytes inside it were
    // never counted.
    EXPECT_EQ(report.candidates[0].kind, AppResidueKind::logs);
    EXPECT_EQ(report.candidates[1].kind, AppResidueKind::cache);
    EXPECT_EQ(report.candidates[2].kind, AppResidueKind::preferences);
    EXPECT_EQ(report.candidates[2].allocatedBytes, 0);
}

TEST(AppResidueScanner, MoreThanTwentyIssuesKeepTwentySamplesAndWholeCounts)
{
    ResidueHome home;
    // 25 links already pass the limit of 20 within one record, and the three in the logs show that
    // the limit spans the whole report.
    for (int i = 0; i < 25; ++i)
        home.tree.symlink(u"Library/Caches/com.example.notes/link" + QString::number(i), u"/"_qs);
    for (int i = 0; i < 3; ++i)
        home.tree.symlink(u"Library/Logs/com.example.notes/link" + QString::number(i), u"/"_qs);
    AppResidueScanner scanner(home.locations);
    const ResidueScanReport report = runResidueScan(scanner, residueApplication());
    qint64 samples = 0;
    qint64 counted = 0;
    for (const ScanCoverage &record : report.coverage) {
        samples += record.issues.size();
        // Only measurements are summed, because the records of absent places have issues of their
        // own that are not among the 28 links.
        if (record.scope.phase == ScanPhase::measure)
            counted += record.issueCount;
    }
    // The limit covers notFound samples too: the seven absent places would otherwise add one each,
    // as they do in a scan that finds nothing.
    EXPECT_EQ(samples, 20);
    EXPECT_EQ(counted, 28);
    EXPECT_EQ(report.coverage[0].issueCount, 25);
    // Skipped links do not cost a folder its candidacy, so both the cache and the logs folder are
    // offered.
    EXPECT_EQ(report.candidates.size(), 2);
}

TEST(AppResidueScanner, APlaceAnOrdinaryUserMayNotLookAtIsInaccessible)
{
    ResidueHome home;
    home.tree.file(u"Library/Caches/com.example.notes"_qs, "x").directory(u"Library/Logs"_qs);
    // Looking up an entry needs search permission on its parent folder, and mode 0700 leaves that
    // to the owner alone.
    home.tree.mode(u"Library/Caches"_qs, 0700);
    // The temporary folder itself is the test's own; only the caches folder refuses.
    ASSERT_EQ(::chmod(QFile::encodeName(home.dir.path()).constData(), 0755), 0);
    AppResidueScannerOptions options;
    options.placeStatusCall = [](const char *path, struct stat *status) {
        int result = -1;
        int error = 0;
        UnprivilegedCall::run([&] {
            result = ::lstat(path, status);
            // errno is saved directly after lstat, inside the call, because whatever runs before
            // the wrapper returns may overwrite it. It is put back just before returning so that
            // the scanner sees the failure of lstat itself.
            error = errno;
        });
        errno = error;
        return result;
    };
    AppResidueScanner scanner(home.locations, options);
    const ResidueScanReport report = runResidueScan(scanner, residueApplication());
    EXPECT_TRUE(report.candidates.isEmpty());
    // No measurement record comes first here: the refused status call leaves the entry's type
    // unknown, so there is no folder to measure.
    EXPECT_EQ(report.coverage[0].status, CoverageStatus::inaccessible);
    EXPECT_EQ(applicationScanIssueSummary(report.coverage[0]), QStringList{u"accessFailure/-/com.example.notes"_qs});
    // The logs folder can be searched and is empty, which shows that the refusal is limited to the
    // caches folder.
    EXPECT_EQ(report.coverage[1].status, CoverageStatus::notFound);
    EXPECT_EQ(report.accessIssues().size(), 1);
}

// The leftover scan lists a preferences file by its place and never parses it: a hostile list
// there is one more leftover file, found quickly.
TEST(AppResidueScanner, AHostilePreferencesListIsListedWithoutBeingRead)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        ResidueHome home;
        home.tree.file(u"Library/Preferences/com.example.notes.plist"_qs, row.bytes);
        AppResidueScanner scanner(home.locations);
        QElapsedTimer timer;
        timer.start();
        // The counter is read before and after the scan and only the difference matters, so lists
        // parsed earlier in the same process do not disturb the check.
        const std::uint64_t parsedBefore = propertyListsParsed();
        const ResidueScanReport report = runResidueScan(scanner, residueApplication());
        EXPECT_EQ(propertyListsParsed(), parsedBefore) << row.name;
        EXPECT_LT(timer.elapsed(), 1000) << row.name;
        ASSERT_EQ(report.candidates.size(), 1) << row.name;
        EXPECT_EQ(report.candidates[0].path, home.library(u"Preferences/com.example.notes.plist"_qs))
            << row.name;
        // The size comes from the file's status and equals the number of bytes written, whatever
        // those bytes contain.
        EXPECT_EQ(report.candidates[0].logicalBytes, row.bytes.size()) << row.name;
    }
}
