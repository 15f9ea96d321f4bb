#include "UnprivilegedCall.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using InstallServices = UpdateInstaller::InstallServices;

// Fails every move whose source name begins with `prefix` with `code`; the rest are real.
UpdateInstaller::MoveFunction transactionFailingMove(QString prefix, int code)
{
    return [prefix = std::move(prefix), code](const QString &from,
                                              const QString &to) -> std::optional<SystemError> {
        if (QFileInfo(from).fileName().startsWith(prefix))
            return SystemError::fromErrno(code);
        return UpdateInstaller::moveWithoutReplacing(from, to);
    };
}

// Fails the move of the new bundle into place and, when `restoreFails`, the move of the backup back.
UpdateInstaller::MoveFunction transactionFailingReplace(const QString &newBundle, bool restoreFails)
{
    return [newBundle, restoreFails](const QString &from, const QString &to) -> std::optional<SystemError> {
        if (from == newBundle)
            return SystemError::fromErrno(EXDEV);
        if (restoreFails && QFileInfo(from).fileName().startsWith(UpdateInstaller::backupPrefix))
            return SystemError::fromErrno(EIO);
        return UpdateInstaller::moveWithoutReplacing(from, to);
    };
}

QString transactionReason(const QString &line)
{
    return line.mid(line.indexOf(u" reason=") + 8);
}

} // namespace

TEST(UpdateInstallerTransaction, ReplacesTheInstalledBundleAndLeavesNoBackup)
{
    for (const bool liveTrust : {false, true}) {
        SCOPED_TRACE(liveTrust ? "through this system's trust checker" : "through the trust double");
        UpdateInstallerFixture fixture;
        fixture.writePackage();
        InstallServices services = fixture.services();
        if (liveTrust)
            services.trust = nullptr;
        std::optional<UpdateBackupJournal> written;
        QString journalBytes;
        services.journalWriter = [&](const QString &backup, const UpdateBackupJournal &journal) {
            written = journal;
            UpdateInstaller::writeJournal(backup, journal);
            QFile file(backup + u".journal");
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            journalBytes = QString::fromUtf8(file.readAll());
            EXPECT_EQ(QFileInfo(backup).fileName(), UpdateInstaller::backupPrefix + journal.transactionID);
        };

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

        ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(result.error());
        EXPECT_EQ(*result, fixture.currentBundle());
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()),
                  UpdateInstallerFixture::snapshot(fixture.newBundleSource()));
        EXPECT_EQ(
            QDir(fixture.applications()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("Mirelune.app")});
        EXPECT_TRUE(fixture.logLines().isEmpty());
        // The attempt folder keeps the package and the extracted tree (now without the bundle).
        EXPECT_TRUE(QFile::exists(fixture.package()));
        EXPECT_TRUE(QDir(fixture.staging() + u"/extracted").exists());
        ASSERT_TRUE(written.has_value());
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
        if (!liveTrust) {
            EXPECT_EQ(*written, expected);
            EXPECT_EQ(journalBytes, QString::fromUtf8(*expected.encoded()));
        }
    }
}

TEST(UpdateInstallerTransaction, JournalBytesAreCompactSortedWithEscapedSlashes)
{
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
    unencodable.targetVersion = QString(QChar(0xD800));
    EXPECT_FALSE(unencodable.encoded().has_value());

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
    EXPECT_EQ(thrownBy(directory.path() + u"/Mirelune.app", journal),
              UpdateInstallError::withText(Kind::boundaryViolation,
                                           QStringLiteral("journal target not a backup name")));
    EXPECT_EQ(thrownBy(directory.path() + u"/Mirelune.app.backup-X", unencodable),
              UpdateInstallError::withText(Kind::journalWriteFailed, QStringLiteral("encode failed")));
    EXPECT_EQ(
        thrownBy(directory.path() + u"/missing/Mirelune.app.backup-X", journal),
        UpdateInstallError::withText(Kind::journalWriteFailed, SystemError::fromErrno(ENOENT).description));
    EXPECT_EQ(UpdateInstaller::thrownDescription(std::make_exception_ptr(
                  UpdateInstallError::withText(Kind::journalWriteFailed, QStringLiteral("detail")))),
              QStringLiteral("UpdateInstallError.journalWriteFailed"));
}

TEST(UpdateInstallerTransaction, RefusesABackupNameOutsideTheBundlesFolder)
{
    const QTemporaryDir directory;
    FileTreeBuilder(directory.path())
        .file(QStringLiteral("Applications/Mirelune.app/Contents/Info.plist"), "x");
    const QString current = directory.path() + u"/Applications/Mirelune.app";
    try {
        UpdateInstaller::stageBackup(current, QStringLiteral("../../escaped"), {});
        FAIL() << "no refusal";
    } catch (const UpdateInstallError &error) {
        EXPECT_EQ(error, UpdateInstallError::withText(UpdateInstallError::Kind::boundaryViolation,
                                                      u"backup path out of bounds: " + directory.path() +
                                                          u"/Applications/escaped"));
    }
    EXPECT_TRUE(QFile::exists(current + u"/Contents/Info.plist"));
    EXPECT_FALSE(QFile::exists(directory.path() + u"/Applications/escaped"));
}

TEST(UpdateInstallerTransaction, PutsTheOldBundleBackOrNamesWhereItStays)
{
    using Kind = UpdateInstallError::Kind;
    const struct
    {
        const char *name;
        // Given the fixture and the new bundle's extracted path.
        std::function<void(UpdateInstallerFixture &, const QString &, InstallServices &)> arrange;
        Kind kind;
        // The expected text and log reason, given the backup's path ("%B") and name ("%N").
        QString text;
        QString category;
        QString reason;
        bool backupKept;
        bool journalLeft;
    } cases[] = {
        {"the journal writer throws and the bundle goes back",
         [](UpdateInstallerFixture &, const QString &, InstallServices &s) {
             s.journalWriter = [](const QString &, const UpdateBackupJournal &) {
                 throw UpdateInstallError::withText(Kind::journalWriteFailed, QStringLiteral("disk full"));
             };
         },
         Kind::journalWriteFailedRestored, QStringLiteral("UpdateInstallError.journalWriteFailed"),
         QStringLiteral("journal-write-failed-restored"),
         QStringLiteral("UpdateInstallError.journalWriteFailed"), false, false},
        {"the journal writer throws a system error and the restore fails",
         [](UpdateInstallerFixture &, const QString &, InstallServices &s) {
             s.journalWriter = [](const QString &, const UpdateBackupJournal &) {
                 throw SystemError::fromErrno(ENOSPC);
             };
             s.move = transactionFailingMove(UpdateInstaller::backupPrefix.toString(), EIO);
         },
         Kind::restoreFailed, SystemError::fromErrno(ENOSPC).description + u"；备份保留于 %B",
         QStringLiteral("journal-write-failed-restore-failed"),
         SystemError::fromErrno(ENOSPC).description + u"；恢复失败：%N 保留待手动恢复", true, false},
        {"the replacement fails and the bundle goes back",
         [](UpdateInstallerFixture &, const QString &newBundle, InstallServices &s) {
             s.move = transactionFailingReplace(newBundle, false);
         },
         Kind::replaceFailed, SystemError::fromErrno(EXDEV).description,
         QStringLiteral("replace-failed-restored"), SystemError::fromErrno(EXDEV).description, false,
         true},
        {"the replacement and the restore fail",
         [](UpdateInstallerFixture &, const QString &newBundle, InstallServices &s) {
             s.move = transactionFailingReplace(newBundle, true);
         },
         Kind::restoreFailed,
         SystemError::fromErrno(EXDEV).description + u"；恢复失败：%N 保留待手动恢复",
         QStringLiteral("replace-failed-restore-failed"),
         SystemError::fromErrno(EXDEV).description + u"；恢复失败：%N 保留待手动恢复", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateInstallerFixture fixture;
        fixture.writePackage();
        InstallServices services = fixture.services();
        c.arrange(fixture, fixture.staging() + u"/extracted/Mirelune.app", services);
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

        ASSERT_FALSE(result.has_value());
        const QStringList backups = fixture.backupNames();
        const QStringList folders =
            backups.filter(QRegularExpression(QStringLiteral("^Mirelune\\.app\\.backup-[0-9A-F-]{36}$")));
        const QStringList journals = backups.filter(QRegularExpression(QStringLiteral("\\.journal$")));
        EXPECT_EQ(folders.size(), c.backupKept ? 1 : 0);
        EXPECT_EQ(journals.size(), c.journalLeft ? 1 : 0);
        const QString name = c.backupKept ? folders.value(0) : QString();
        const auto filled = [&](QString text) {
            return text.replace(QStringLiteral("%B"), fixture.applications() + u'/' + name)
                .replace(QStringLiteral("%N"), name);
        };
        EXPECT_EQ(result.error(), UpdateInstallError::withText(c.kind, filled(c.text)));
        ASSERT_EQ(fixture.logLines().size(), 1);
        EXPECT_EQ(fixture.logCategories(), QStringList{c.category});
        EXPECT_EQ(transactionReason(fixture.logLines().constFirst()), filled(c.reason));
        if (c.backupKept) {
            EXPECT_FALSE(QFileInfo::exists(fixture.currentBundle()));
            EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.applications() + u'/' + name), installed);
        } else {
            EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
        }
    }
}

TEST(UpdateInstallerTransaction, BackupFailsInAReadOnlyFolderForAnOrdinaryUser)
{
    UpdateInstallerFixture fixture;
    fixture.writePackage();
    ASSERT_EQ(::chmod(QFile::encodeName(fixture.applications()).constData(), 0555), 0);
    InstallServices services = fixture.services();
    services.move = [](const QString &from, const QString &to) {
        std::optional<SystemError> failure;
        UnprivilegedCall::run([&] { failure = UpdateInstaller::moveWithoutReplacing(from, to); });
        return failure;
    };
    const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

    const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

    ::chmod(QFile::encodeName(fixture.applications()).constData(), 0755);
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

    const std::optional<SystemError> failure =
        UpdateInstaller::moveWithoutReplacing(directory.path() + u"/new", directory.path() + u"/empty");

    EXPECT_EQ(failure, SystemError::fromErrno(EEXIST));
    EXPECT_TRUE(QFile::exists(directory.path() + u"/new/file"));
}
