/*
 * Runs UpdateInstaller::install against real folders and checks that the installed path holds a
 * bundle that starts, whatever goes wrong on the way. Faults are injected by replacing members of
 * the fixture's InstallServices before the call, and results are read from tree snapshots, the
 * backup names beside the bundle and the rollback log. The steps under test run in the order
 * journal, stageBeside, exchange, done: the journal is written, the new bundle moves beside the
 * installed one under a backup name, and the two are exchanged. A later finishAtLaunch, given the
 * running build number, then keeps or removes what stands beside the bundle.
 */
#include "ApplicationBundle.h"
#include "ReleaseInfo.h"
#include "UnprivilegedCall.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using InstallServices = UpdateInstaller::InstallServices;

// Fails every move whose source name begins with `prefix` with `code`; the rest are real.
UpdateInstaller::MoveFunction transactionFailingMove(QString prefix, int code)
{
    // The closure owns its copy of the prefix because it is stored in the services and called
    // after this function has returned.
    return [prefix = std::move(prefix), code](const QString &from,
                                              const QString &to) -> std::optional<SystemError> {
        // Matching the source's last path component separates the two directions of a staged move:
        // the new bundle starts out under its own name, while the way back starts from a name with
        // the backup prefix.
        if (QFileInfo(from).fileName().startsWith(prefix))
            return SystemError::fromErrno(code);
        return UpdateInstaller::moveWithoutReplacing(from, to);
    };
}

// Both paths are ignored, so the failure happens without touching the disk and the two bundles
// stay where the earlier step put them.
UpdateInstaller::ExchangeFunction transactionFailingExchange(int code)
{
    return [code](const QString &, const QString &) { return std::optional<SystemError>(SystemError::fromErrno(code)); };
}

// Returns everything after the marker to the end of the line, so a reason with spaces comes back
// whole; 8 is the length of " reason=". An empty line gives an empty string.
QString transactionReason(const QString &line)
{
    return line.mid(line.indexOf(u" reason=") + 8);
}

} // namespace

TEST(UpdateInstallerTransaction, ExchangesTheBundlesAndKeepsTheOldOneUntilTheNewOneRuns)
{
    // Both passes run the same transaction. A null trust service makes install fall back on the
    // system's checker, and the exact journal comparison further down applies to the pass with the
    // double.
    for (const bool liveTrust : {false, true}) {
        SCOPED_TRACE(liveTrust ? "through this system's trust checker" : "through the trust double");
        UpdateInstallerFixture fixture;
        fixture.writePackage();
        InstallServices services = fixture.services();
        if (liveTrust)
            services.trust = nullptr;
        std::optional<UpdateBackupJournal> written;
        QString journalBytes;
        bool installedWhileJournaling = false;
        // This replaces the writer altogether, so it has to call writeJournal itself to get a file
        // on disk. It captures locals by reference, which holds because install calls it before
        // returning.
        services.journalWriter = [&](const QString &backup, const UpdateBackupJournal &journal) {
            written = journal;
            // The journal is written before anything moves.
            installedWhileJournaling = !QFileInfo::exists(backup) && UpdateInstallerFixture::starts(fixture.currentBundle());
            UpdateInstaller::writeJournal(backup, journal);
            QFile file(backup + u".journal");
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            journalBytes = QString::fromUtf8(file.readAll());
            // The folder name and the journal's id must agree: the name is the prefix followed by
            // the transaction id.
            EXPECT_EQ(QFileInfo(backup).fileName(), UpdateInstaller::backupPrefix + journal.transactionID);
        };
        // Taken before the install, because afterwards the same path holds the new bundle and the
        // old tree has to be looked for under the backup name.
        const QMap<QString, QString> old = UpdateInstallerFixture::snapshot(fixture.currentBundle());

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

        ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(result.error());
        EXPECT_EQ(*result, fixture.currentBundle());
        EXPECT_TRUE(installedWhileJournaling);
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()),
                  UpdateInstallerFixture::snapshot(fixture.newBundleSource()));
        ASSERT_TRUE(written.has_value());
        const QString backup = UpdateInstaller::backupPrefix + written->transactionID;
        // One folder and its journal are expected. The exchange swaps contents between two names,
        // so the backup name that first held the new bundle now holds the old one.
        EXPECT_EQ(fixture.backupNames(), (QStringList{backup, backup + u".journal"}));
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.applications() + u'/' + backup), old);
        EXPECT_TRUE(fixture.logLines().isEmpty());
        // The attempt folder keeps the package and the extracted tree (now without the bundle).
        EXPECT_TRUE(QFile::exists(fixture.package()));
        EXPECT_TRUE(QDir(fixture.staging() + u"/extracted").exists());
        // An uppercase UUID without braces: 8 hex digits, three groups of a hyphen and 4 digits,
        // then a hyphen and 12 more, 36 characters in all.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                        .match(written->transactionID)
                        .hasMatch());
        const UpdateBackupJournal expected{written->transactionID,
                                           fixture.currentBundle(),
                                           QStringLiteral("rc"),
                                           QStringLiteral("2.1.0"),
                                           42,
                                           QStringLiteral("2026-12-14T20:30:05Z"),
                                           QStringLiteral("VOLUME-A"),
                                           QStringLiteral("VOLUME-A")};
        // Three views must agree: the value handed to the writer, the bytes read back from disk,
        // and those bytes decoded again.
        if (!liveTrust) {
            EXPECT_EQ(*written, expected);
            EXPECT_EQ(journalBytes, QString::fromUtf8(*expected.encoded()));
            EXPECT_EQ(UpdateBackupJournal::decoded(journalBytes.toUtf8()), expected);
        }
        // Build 41 is running while the installed path already holds 42, so a relaunch is pending.
        // Asked again as build 42 further down, the same call has nothing to report.
        EXPECT_EQ(UpdateInstaller::pendingRelaunch(fixture.currentBundle(), 41),
                  (UpdateInstaller::PendingUpdate{QStringLiteral("2.1.0"), 42}));

        // The old copy still running keeps its backup; the new build's first start removes it.
        const UpdateRollbackLog log(fixture.root() + u"/update-rollback.log");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 41, log, now, fixture.locations());
        EXPECT_EQ(fixture.backupNames(), (QStringList{backup, backup + u".journal"}));
        // The running build now equals the journal's target, 42, which is the proof that the new
        // bundle starts. The backup folder and its journal go together, and no log line is written
        // for it.
        UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 42, log, now, fixture.locations());
        EXPECT_TRUE(fixture.backupNames().isEmpty());
        EXPECT_EQ(UpdateInstaller::pendingRelaunch(fixture.currentBundle(), 42), std::nullopt);
        EXPECT_TRUE(fixture.logLines().isEmpty());
    }
}

TEST(UpdateInstallerTransaction, JournalBytesAreCompactSortedWithEscapedSlashes)
{
    // The quote in the folder name, the slashes and the negative build exercise string escaping
    // and signed numbers. The expected text is a raw string, so its backslashes are literal bytes
    // of the journal.
    const UpdateBackupJournal journal{QStringLiteral("0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5"),
                                      QStringLiteral("/Applications/Mire \"Lune\"/Mirelune.app"),
                                      QStringLiteral("release"),
                                      QStringLiteral("2.1.0"),
                                      -7,
                                      QStringLiteral("2026-12-14T20:30:05Z"),
                                      QStringLiteral("mnt:12"),
                                      QStringLiteral("mnt:12")};
    EXPECT_EQ(
        journal.encoded(),
        QByteArray(
            R"({"channel":"release","id":"0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5",)"
            R"("originalPath":"\/Applications\/Mire \"Lune\"\/Mirelune.app","stagingVolume":"mnt:12",)"
            R"("startedAt":"2026-12-14T20:30:05Z","targetBuild":-7,"targetVersion":"2.1.0","targetVolume":"mnt:12"})"));

    UpdateBackupJournal unencodable = journal;
    // A lone high surrogate has no UTF-8 form, so encoding yields no value instead of bytes with a
    // replacement character.
    unencodable.targetVersion = QString(QChar(0xD800));
    EXPECT_FALSE(unencodable.encoded().has_value());

    // Turns a thrown install error into a value that EXPECT_EQ can compare. No value means that
    // the write succeeded; an exception of another type passes through and fails the test.
    const auto thrownBy = [](const QString &backup, const UpdateBackupJournal &value) {
        try {
            UpdateInstaller::writeJournal(backup, value);
        } catch (const UpdateInstallError &error) {
            return std::optional<UpdateInstallError>(error);
        }
        return std::optional<UpdateInstallError>();
    };
    const QTemporaryDir directory;
    using Kind = UpdateInstallError::Kind;
    // The journal itself encodes well here; the refusal comes from the target's name, which is the
    // bundle's own and not a backup name.
    EXPECT_EQ(thrownBy(directory.path() + u"/Mirelune.app", journal),
              UpdateInstallError::withText(Kind::boundaryViolation,
                                           QStringLiteral("journal target not a backup name")));
    // An encoding failure and a file error share the kind journalWriteFailed and differ in their
    // text: EILSEQ for a value that can't be encoded, ENOENT for a missing folder, which the
    // writer doesn't create.
    EXPECT_EQ(thrownBy(directory.path() + u"/Mirelune.app.backup-X", unencodable),
              UpdateInstallError::withText(Kind::journalWriteFailed, SystemError::fromErrno(EILSEQ).description));
    EXPECT_EQ(
        thrownBy(directory.path() + u"/missing/Mirelune.app.backup-X", journal),
        UpdateInstallError::withText(Kind::journalWriteFailed, SystemError::fromErrno(ENOENT).description));
    // The general description gives the type and kind and leaves the detail out. The journal
    // version below prefers the detail, but just for journalWriteFailed; another kind falls back
    // to the type and kind.
    EXPECT_EQ(UpdateInstaller::thrownDescription(std::make_exception_ptr(
                  UpdateInstallError::withText(Kind::journalWriteFailed, QStringLiteral("detail")))),
              QStringLiteral("UpdateInstallError.journalWriteFailed"));
    // The journal step says what the write error says.
    EXPECT_EQ(UpdateInstaller::journalFailureDescription(std::make_exception_ptr(UpdateInstallError::withText(
                  Kind::journalWriteFailed, SystemError::fromErrno(ENOSPC).description))),
              SystemError::fromErrno(ENOSPC).description);
    EXPECT_EQ(UpdateInstaller::journalFailureDescription(std::make_exception_ptr(
                  UpdateInstallError::withText(Kind::boundaryViolation, QStringLiteral("detail")))),
              QStringLiteral("UpdateInstallError.boundaryViolation"));
}

TEST(UpdateInstallerTransaction, RefusesABackupNameOutsideTheBundlesFolder)
{
    const QTemporaryDir directory;
    FileTreeBuilder(directory.path())
        .file(QStringLiteral("Applications/Mirelune.app/Contents/Info.plist"), "x");
    const QString current = directory.path() + u"/Applications/Mirelune.app";
    try {
        // The first ".." is glued to the backup prefix and forms an ordinary folder name with it;
        // the second ".." then cancels that name. The path therefore resolves to
        // Applications/escaped, still beside the bundle but without a backup name, and is refused.
        UpdateInstaller::backupPathFor(current, QStringLiteral("../../escaped"));
        FAIL() << "no refusal";
    } catch (const UpdateInstallError &error) {
        EXPECT_EQ(error, UpdateInstallError::withText(UpdateInstallError::Kind::boundaryViolation,
                                                      u"backup path out of bounds: " + directory.path() +
                                                          u"/Applications/escaped"));
    }
    EXPECT_TRUE(QFile::exists(current + u"/Contents/Info.plist"));
    EXPECT_FALSE(QFile::exists(directory.path() + u"/Applications/escaped"));
}

TEST(UpdateInstallerTransaction, EveryFailureLeavesTheOldBundleInPlace)
{
    using Kind = UpdateInstallError::Kind;
    // Each row breaks one or two services and gives the error returned to the caller, the category
    // and reason expected in the log, and what may remain beside the bundle.
    const struct
    {
        const char *name;
        std::function<void(InstallServices &)> arrange;
        UpdateInstallError error;
        QString category;
        QString reason;
        // What the next launch of the old copy finds to tidy up: the unused new bundle and its
        // journal beside the installed one.
        bool leftForTheLaunch;
    } cases[] = {
        {"the journal writer throws",
         [](InstallServices &s) {
             // The real journal is written before the throw, so a file is already on disk when the
             // failure arrives. The row expects no leftovers, which means install has to remove
             // that journal itself.
             s.journalWriter = [](const QString &backup, const UpdateBackupJournal &journal) {
                 UpdateInstaller::writeJournal(backup, journal);
                 throw UpdateInstallError::withText(Kind::journalWriteFailed,
                                                    SystemError::fromErrno(ENOSPC).description);
             };
         },
         // Nothing had moved: the sentence says the update was cancelled, not that anything was
         // restored, and ends with what the write error says.
         UpdateInstallError::withText(Kind::journalWriteFailed, SystemError::fromErrno(ENOSPC).description),
         QStringLiteral("journal-write-failed"), SystemError::fromErrno(ENOSPC).description, false},
        {"moving the new bundle beside the installed one fails",
         [](InstallServices &s) { s.move = transactionFailingMove(QStringLiteral("Mirelune.app"), EIO); },
         UpdateInstallError::withText(Kind::backupFailed, SystemError::fromErrno(EIO).description),
         QStringLiteral("backup-failed"), SystemError::fromErrno(EIO).description, false},
        {"the exchange fails", [](InstallServices &s) { s.exchange = transactionFailingExchange(EXDEV); },
         UpdateInstallError::withText(Kind::replaceFailed, SystemError::fromErrno(EXDEV).description),
         QStringLiteral("replace-failed-restored"), SystemError::fromErrno(EXDEV).description, false},
        {"the exchange fails and the new bundle cannot go back",
         [](InstallServices &s) {
             s.exchange = transactionFailingExchange(EXDEV);
             // The staging move passes, since its source doesn't begin with the backup prefix; the
             // move back does and fails. The error and the log still report the exchange's EXDEV,
             // not the EIO of the failed clean-up.
             s.move = transactionFailingMove(UpdateInstaller::backupPrefix.toString(), EIO);
         },
         UpdateInstallError::withText(Kind::replaceFailed, SystemError::fromErrno(EXDEV).description),
         QStringLiteral("replace-failed-restored"), SystemError::fromErrno(EXDEV).description, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps leftovers and log lines of one case out of the counts
        // of the next.
        UpdateInstallerFixture fixture;
        fixture.writePackage();
        InstallServices services = fixture.services();
        c.arrange(services);
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(fixture.logCategories(), QStringList{c.category});
        // value(0) gives an empty string when nothing was logged, so a missing line shows up as a
        // failed comparison and not as an out-of-range access.
        EXPECT_EQ(transactionReason(fixture.logLines().value(0)), c.reason);
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
        EXPECT_TRUE(UpdateInstallerFixture::starts(fixture.currentBundle()));
        // Two names are the unused new bundle and its journal.
        EXPECT_EQ(fixture.backupNames().size(), c.leftForTheLaunch ? 2 : 0) << fixture.backupNames().join(u' ').toStdString();
        // A journal left behind does not by itself mean a pending relaunch: in the last row it
        // names build 42, yet the installed path still holds the old bundle.
        EXPECT_EQ(UpdateInstaller::pendingRelaunch(fixture.currentBundle(), 41), std::nullopt);

        // Build 41 also launches in the success test, where the backup is kept because the
        // installed path holds the new bundle. Here the installed path holds the old one, so what
        // stands under the backup name is the unused copy and can go.
        UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 41, UpdateRollbackLog(fixture.root() + u"/update-rollback.log"),
                                        QDateTime::currentDateTimeUtc(), fixture.locations());
        EXPECT_TRUE(fixture.backupNames().isEmpty());
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
        // The one line is from the failed install; tidying up adds none.
        EXPECT_EQ(fixture.logLines().size(), 1);
    }
}

TEST(UpdateInstallerTransaction, BackupFailsInAReadOnlyFolderForAnOrdinaryUser)
{
    UpdateInstallerFixture fixture;
    fixture.writePackage();
    // Without write permission on the folder, no entry can be added to it, so moving the new
    // bundle beside the installed one fails with EACCES.
    ASSERT_EQ(::chmod(QFile::encodeName(fixture.applications()).constData(), 0555), 0);
    InstallServices services = fixture.services();
    // Root is not held back by mode bits, so the move goes through UnprivilegedCall to meet the
    // permission check. The captured variable carries its error out of the call.
    services.move = [](const QString &from, const QString &to) {
        std::optional<SystemError> failure;
        UnprivilegedCall::run([&] { failure = UpdateInstaller::moveWithoutReplacing(from, to); });
        return failure;
    };
    const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

    const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

    ::chmod(QFile::encodeName(fixture.applications()).constData(), 0755);
    // The asserts wait until the folder is writable again, because a failed ASSERT leaves the test
    // at once and would skip the second chmod.
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), UpdateInstallError::withText(UpdateInstallError::Kind::backupFailed,
                                                           SystemError::fromErrno(EACCES).description));
    EXPECT_EQ(fixture.logCategories(), QStringList{QStringLiteral("backup-failed")});
    EXPECT_EQ(transactionReason(fixture.logLines().value(0)), SystemError::fromErrno(EACCES).description);
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
    EXPECT_TRUE(fixture.backupNames().isEmpty());
}

TEST(UpdateInstallerTransaction, NeverMovesOntoAnExistingFolder)
{
    const QTemporaryDir directory;
    FileTreeBuilder(directory.path())
        .file(QStringLiteral("new/file"), "new")
        .directory(QStringLiteral("empty"));

    // The target is an empty folder on purpose: a plain rename may replace an empty directory with
    // another, so this case shows that the move refuses existing targets itself.
    const std::optional<SystemError> failure =
        UpdateInstaller::moveWithoutReplacing(directory.path() + u"/new", directory.path() + u"/empty");

    EXPECT_EQ(failure, SystemError::fromErrno(EEXIST));
    EXPECT_TRUE(QFile::exists(directory.path() + u"/new/file"));
}

TEST(UpdateInstallerTransaction, ACrashAtAnyStepLeavesABundleThatStartsAndTheNextLaunchTidiesUp)
{
    using Step = UpdateInstaller::ReplaceStep;
    // The hook runs before its step, so each value leaves a different state: nothing written, a
    // journal alone, the new bundle and journal beside the old one, and the exchange already made.
    for (const Step crashAt : {Step::journal, Step::stageBeside, Step::exchange, Step::done}) {
        SCOPED_TRACE(int(crashAt));
        UpdateInstallerFixture fixture;
        fixture.writePackage();
        InstallServices services = fixture.services();
        services.beforeStep = [crashAt](Step step) {
            if (step == crashAt)
                std::abort();
        };
        const QMap<QString, QString> old = UpdateInstallerFixture::snapshot(fixture.currentBundle());
        const QMap<QString, QString> next = UpdateInstallerFixture::snapshot(fixture.newBundleSource());

        // The abort has to kill a separate process while its files stay as a crash would leave
        // them. Neither abort nor _exit runs the child's destructors, so the fixture's folders
        // survive for the parent to examine.
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::prctl(PR_SET_DUMPABLE, 0);
            // Reaching the _exit after this means that the chosen step was never announced; the
            // parent then sees a normal exit and its SIGABRT check fails.
            UpdateInstaller::install(fixture.request(), services);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        EXPECT_TRUE(UpdateInstallerFixture::starts(fixture.currentBundle()));

        // The next launch is of whatever build the installed path holds.
        const std::optional<qint64> running =
            ReleaseInfo::current(ApplicationBundle::atPath(fixture.currentBundle())).buildNumberInt();
        UpdateInstaller::finishAtLaunch(fixture.currentBundle(), running,
                                        UpdateRollbackLog(fixture.root() + u"/update-rollback.log"),
                                        QDateTime::currentDateTimeUtc(), fixture.locations());

        EXPECT_TRUE(fixture.backupNames().isEmpty()) << fixture.backupNames().join(u' ').toStdString();
        EXPECT_TRUE(UpdateInstallerFixture::starts(fixture.currentBundle()));
        // After a crash at done the exchange has happened and the new bundle stays. At the three
        // earlier steps the old bundle was still installed and remains so.
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), crashAt == Step::done ? next : old);
        EXPECT_TRUE(fixture.logLines().isEmpty());
    }
}

TEST(UpdateInstallerTransaction, NonStartingBuildsAreRefusedBeforeTheExchange)
{
    // Each change edits the bundle before it is packed. The expected detail tells the stages
    // apart: the first case is refused on the file's mode, the other two by the exit status of a
    // check run.
    const struct
    {
        const char *name;
        std::function<void(FileTreeBuilder &)> change;
        QString detail;
    } cases[] = {
        {"no execute bit",
         [](FileTreeBuilder &t) { t.mode(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), 0644); },
         QStringLiteral("executable not executable: Mirelune")},
        {"a script that exits 1",
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "#!/bin/sh\nexit 1\n"); },
         QStringLiteral("check run exit 1")},
        {"a program with a missing library",
         [](FileTreeBuilder &t) {
             // The system's "true" program gets the name of its C library changed to one of the
             // same length, 9 bytes, so offsets in the file stay valid. The loader then can't find
             // the library and exits with 127.
             QFile program(QStandardPaths::findExecutable(QStringLiteral("true")));
             ASSERT_TRUE(program.open(QIODevice::ReadOnly));
             t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"),
                    program.readAll().replace(QByteArrayLiteral("libc.so.6"), QByteArrayLiteral("libq.so.6")));
         },
         QStringLiteral("check run exit 127")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInstallerFixture fixture;
        fixture.writePackage(c.change);
        InstallServices services = fixture.services();
        // The trust double is dropped so that the system's checker really tries to start the
        // program.
        services.trust = nullptr;
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), UpdateInstallError::guardFailed(UpdatePackageGuardError::withText(
                                      UpdatePackageGuardError::Kind::signatureInvalid, c.detail)));
        EXPECT_EQ(fixture.logCategories(), QStringList{QStringLiteral("trust-gate-rejected")});
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
        EXPECT_TRUE(UpdateInstallerFixture::starts(fixture.currentBundle()));
        EXPECT_TRUE(fixture.backupNames().isEmpty());
    }
}

// A launch resolution in another home, over the same bundle, while an install is held open at each
// of its steps: the install holds the bundle folder's lock, the launch leaves the folder alone, and
// the installed path holds a bundle that starts throughout; the install then completes.
TEST(UpdateInstallerTransaction, ALaunchResolutionNeverRacesAnInstall)
{
    UpdateInstallerFixture fixture;
    fixture.writePackage();
    InstallServices services = fixture.services();
    // The second home has its own data, cache and log paths, so the two sides share nothing but
    // the bundle's folder.
    QTemporaryDir otherHome;
    const StandardLocations other(otherHome.path(), otherHome.path() + u"/data",
                                  otherHome.path() + u"/Caches", otherHome.path() + u"/config");
    QList<UpdateInstaller::ReplaceStep> held;
    services.beforeStep = [&](UpdateInstaller::ReplaceStep step) {
        held.append(step);
        const QStringList before = fixture.backupNames();
        // This call runs inside install, on the same thread and while the lock is held, so it must
        // give up at once; waiting for the lock would hang the test.
        UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 41,
                                        UpdateRollbackLog(otherHome.path() + u"/log"),
                                        QDateTime::currentDateTimeUtc(), other);
        // In the middle steps a journal or the new bundle already stands there, which build 41
        // would tidy away at an ordinary launch. Unchanged names show that it left them alone.
        EXPECT_EQ(fixture.backupNames(), before) << int(step);
        EXPECT_TRUE(UpdateInstallerFixture::starts(fixture.currentBundle())) << int(step);
    };

    const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

    ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(result.error());
    // One call for each of journal, stageBeside, exchange and done; without this count the checks
    // in the hook could pass by not running.
    EXPECT_EQ(held.size(), 4);
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()),
              UpdateInstallerFixture::snapshot(fixture.newBundleSource()));
}

// Build 42, then build 43 before any relaunch: the second install first puts the running build back
// (42 never ran), so only one backup stands beside the bundle, and it goes once 43 is ready.
TEST(UpdateInstallerTransaction, ASecondInstallBeforeARelaunchLeavesOneBackupThatGoesWhenTheNewestRuns)
{
    UpdateInstallerFixture fixture;
    // The tree of the running build, taken before the first install; the single backup at the end
    // has to match it.
    const QMap<QString, QString> running = UpdateInstallerFixture::snapshot(fixture.currentBundle());
    fixture.writePackage();
    ASSERT_TRUE(UpdateInstaller::install(fixture.request(), fixture.services()).has_value());

    // The second attempt gets its own staging folder, since the first one still holds the earlier
    // package.
    const QString secondStaging = *UpdateInstaller::makeStagingDirectory(fixture.locations());
    fixture.writePackage(
        [](FileTreeBuilder &tree) {
            QFile info(tree.path(QStringLiteral("Mirelune.app/Contents/Info.plist")));
            ASSERT_TRUE(info.open(QIODevice::ReadOnly));
            QByteArray text = info.readAll();
            info.close();
            // If the plist lacked this exact text, replace would change nothing and the package
            // would stay at build 42; the build check at the end of the test would show it.
            tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"),
                      text.replace("<string>42</string>", "<string>43</string>"));
        },
        secondStaging + u"/update-package.zip");
    // The package path, staging folder and target build change together, so that the request
    // describes the second package.
    UpdateInstaller::InstallRequest second = fixture.request();
    second.zipFile = secondStaging + u"/update-package.zip";
    second.staging = secondStaging;
    second.targetBuild = 43;
    ASSERT_TRUE(UpdateInstaller::install(second, fixture.services()).has_value());

    EXPECT_EQ(fixture.backupNames().size(), 2) << fixture.backupNames().join(u' ').toStdString();
    const QList<UpdateInstaller::JournaledBackup> backups =
        UpdateInstaller::journaledBackups(fixture.currentBundle());
    ASSERT_EQ(backups.size(), 1);
    // Without putting the running build back first, the second exchange would have saved build 42,
    // which never ran. The journal, in contrast, belongs to the second install and targets 43.
    EXPECT_EQ(UpdateInstallerFixture::snapshot(backups.first().backupPath), running);
    EXPECT_EQ(backups.first().journal.targetBuild, 43);

    UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 43,
                                    UpdateRollbackLog(fixture.root() + u"/update-rollback.log"),
                                    QDateTime::currentDateTimeUtc(), fixture.locations());
    EXPECT_EQ(fixture.backupNames(), QStringList());
    EXPECT_EQ(ReleaseInfo::current(ApplicationBundle::atPath(fixture.currentBundle())).buildNumberInt(), 43);
}
