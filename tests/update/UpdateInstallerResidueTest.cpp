/*
 * Checks what UpdateInstaller does around an install: reporting backups left beside the bundle at
 * launch, making attempt folders below the cache, and measuring trees. The residue tests build an
 * Applications folder, call handleResidueAtLaunch with a fixed date, and compare the outcome, the
 * log lines and the folder itself, which must stay as it was. The staging tests work on temporary
 * folders and include the failures: no cache location, a file in the way, and a folder that cannot
 * be read.
 */
#include "FileTreeBuilder.h"
#include "UnprivilegedCall.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

// A backup counts as residue unless a readable journal accounts for it. Its kind does not matter:
// a directory, a plain file and a dangling link are all reported, the link without being followed.
TEST(UpdateInstallerResidue, ReportsEachBackupBesideTheInstalledBundleOnce)
{
    const QString a = QStringLiteral("Mirelune.app.backup-AAAAAAAA-0000-0000-0000-000000000001");
    const QString b = QStringLiteral("Mirelune.app.backup-BBBBBBBB-0000-0000-0000-000000000002");
    // Ends every notice; it says that the backup is kept for manual handling and points to the
    // recovery steps in the incident runbook.
    const QString note = QStringLiteral("（保留待人工处置，见 incident runbook 恢复步骤）");
    const struct
    {
        const char *name;
        std::function<void(FileTreeBuilder &)> build;
        // Without a channel the log line is expected to say "internal".
        std::optional<UpdateChannel> channel;
        // Names of the backups to be reported. A set, because the order in which the folder is
        // listed is not part of the contract.
        QSet<QString> found;
        // Each line's tail from " channel=", as a set.
        QSet<QString> lines;
    } cases[] = {
        {"nothing left",
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/Info.plist")); },
         UpdateChannel::release,
         {},
         {}},
        {"two backups, one with its journal",
         [&](FileTreeBuilder &t) {
             // The journal "{}" holds none of the needed fields, so it does not excuse its backup
             // and both are reported. The journal file itself must not be listed as a third
             // backup, although its name starts like one.
             t.file(QStringLiteral("Mirelune.app/Contents/Info.plist"))
                 .file(a + u"/Contents/Info.plist")
                 .file(a + u".journal", "{}")
                 .file(b);
         },
         UpdateChannel::rc,
         {a, b},
         {u"rc target=-(0) category=residue-notice reason=" + a + u" kind=directory" + note,
          u"rc target=-(0) category=residue-notice reason=" + b + u" kind=file" + note}},
        {"a backup with a journal that reads, and one without",
         [&](FileTreeBuilder &t) {
             // This journal is complete and matches the backup: its identifier is the suffix of
             // the backup's name and its path is the installed bundle. That backup is therefore
             // left out and only the one without a journal is reported.
             const UpdateBackupJournal journal{QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001"),
                                               t.path(QStringLiteral("Mirelune.app")), QStringLiteral("rc"),
                                               QStringLiteral("2.1.0"), 42, QStringLiteral("2026-12-14T20:30:05Z"),
                                               QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")};
             t.file(QStringLiteral("Mirelune.app/Contents/Info.plist"))
                 .file(a + u"/Contents/Info.plist")
                 .file(a + u".journal", *journal.encoded())
                 .file(b + u"/Contents/Info.plist");
         },
         UpdateChannel::rc,
         {b},
         {u"rc target=-(0) category=residue-notice reason=" + b + u" kind=directory" + note}},
        {"a journal whose backup is gone",
         [&](FileTreeBuilder &t) {
             // A journal on its own is not a backup, so it gives neither a finding nor a log line.
             t.file(QStringLiteral("Mirelune.app/Contents/Info.plist")).file(a + u".journal", "{}");
         },
         UpdateChannel::release,
         {},
         {}},
        {"the installed bundle gone and no channel",
         [&](FileTreeBuilder &t) { t.symlink(a, QStringLiteral("/nonexistent")); },
         std::nullopt,
         {a},
         {u"internal target=-(0) category=residue-notice-current-missing reason=" + a + u" kind=symlink" +
          note}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir directory;
        FileTreeBuilder tree(directory.path() + u"/Applications");
        c.build(tree);
        // The log lies outside the Applications folder, so writing to it cannot disturb the before
        // and after snapshots of the tree.
        const UpdateRollbackLog log(directory.path() + u"/update-rollback.log");
        const QDateTime date(QDate(2026, 12, 14), QTime(8, 0), Qt::UTC);
        const QMap<QString, QString> before = UpdateInstallerFixture::snapshot(tree.root());

        const UpdateResidueOutcome outcome = UpdateInstaller::handleResidueAtLaunch(
            tree.path(QStringLiteral("Mirelune.app")), log, c.channel, date);

        EXPECT_EQ(outcome.found(), !c.found.isEmpty());
        EXPECT_EQ(outcome.count(), c.found.size());
        EXPECT_EQ(QSet<QString>(outcome.backupNames.cbegin(), outcome.backupNames.cend()), c.found);
        QFile file(log.filePath());
        QSet<QString> lines;
        // If the log was never created, the set stays empty, which is just what rows without
        // findings expect.
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                EXPECT_TRUE(line.startsWith(u"2026-12-14T08:00:00Z channel=")) << line.toStdString();
                // The offset 8 is the length of "channel=", so a line is kept from the channel's
                // value on, for example "rc target=-(0) category=...".
                lines.insert(line.mid(line.indexOf(u"channel=") + 8));
            }
        }
        EXPECT_EQ(lines, c.lines);
        // Reporting must not clean up: backups, journals and the bundle have to be the same
        // afterwards.
        EXPECT_EQ(UpdateInstallerFixture::snapshot(tree.root()), before);
    }
}

// The parent folder does not exist, so listing it fails. That must pass quietly at launch, without
// a finding and without creating a log.
TEST(UpdateInstallerResidue, AFolderThatCannotBeListedReportsNothing)
{
    const QTemporaryDir directory;
    const UpdateRollbackLog log(directory.path() + u"/update-rollback.log");
    const UpdateResidueOutcome outcome =
        UpdateInstaller::handleResidueAtLaunch(directory.path() + u"/missing/Mirelune.app", log,
                                               UpdateChannel::release, QDateTime::currentDateTimeUtc());
    EXPECT_FALSE(outcome.found());
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

TEST(UpdateInstallerStaging, MakesAFreshAttemptFolderBelowTheCache)
{
    const QTemporaryDir directory;
    const StandardLocations locations(directory.path(), directory.path() + u"/data",
                                      directory.path() + u"/cache", directory.path() + u"/config");
    EXPECT_EQ(UpdateInstaller::stagingRoot(locations), directory.path() + u"/cache/Mirelune/Updates");
    // Working out the root must not create anything; folders appear only once makeStagingDirectory
    // is called.
    EXPECT_FALSE(QFile::exists(directory.path() + u"/cache"));

    const UpdateInstaller::Result<QString> first = UpdateInstaller::makeStagingDirectory(locations);
    const UpdateInstaller::Result<QString> second = UpdateInstaller::makeStagingDirectory(locations);

    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    // Two calls for the same locations must give separate folders, since an install refuses one
    // that has already been used.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(first->startsWith(directory.path() + u"/cache/Mirelune/Updates/"));
    // 36 characters is a UUID without braces: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(first->section(u'/', -1).size(), 36);
    EXPECT_TRUE(QDir(*first).isEmpty());

    const StandardLocations noCache(directory.path(), directory.path() + u"/data", QString(),
                                    directory.path() + u"/config");
    EXPECT_EQ(UpdateInstaller::makeStagingDirectory(noCache),
              std::unexpected(UpdateInstallError::plain(UpdateInstallError::Kind::stagingRootUnavailable)));
    // A plain file takes the place of the Mirelune folder, so creating anything below it fails
    // with ENOTDIR, which the error must carry as text.
    FileTreeBuilder(directory.path())
        .file(QStringLiteral("blocked/Mirelune"), "a file where a folder belongs");
    const StandardLocations blocked(directory.path(), directory.path() + u"/data",
                                    directory.path() + u"/blocked", directory.path() + u"/config");
    EXPECT_EQ(UpdateInstaller::makeStagingDirectory(blocked),
              std::unexpected(UpdateInstallError::withText(UpdateInstallError::Kind::stagingCreateFailed,
                                                           SystemError::fromErrno(ENOTDIR).description)));
}

TEST(UpdateInstallerStaging, MeasuresTreesAndRefusesOnesItCannotRead)
{
    const QTemporaryDir directory;
    FileTreeBuilder tree(directory.path());
    tree.file(QStringLiteral("bundle/a"), QByteArray(100, 'a'))
        .file(QStringLiteral("bundle/sub/b"), QByteArray(23, 'b'))
        .directory(QStringLiteral("bundle/empty"))
        .directory(QStringLiteral("empty"))
        .file(QStringLiteral("closed/inner/c"), "c")
        .mode(QStringLiteral("closed/inner"), 0);
    // 100 bytes in a and 23 in sub/b make 123: files are counted at every depth and the empty
    // folder adds nothing.
    EXPECT_EQ(UpdateInstaller::directorySize(tree.path(QStringLiteral("bundle"))), 123);
    EXPECT_EQ(UpdateInstaller::directorySize(tree.path(QStringLiteral("empty"))), 0);
    // A missing tree has no size at all, which callers must be able to tell from the 0 of an empty
    // one.
    EXPECT_EQ(UpdateInstaller::directorySize(tree.path(QStringLiteral("missing"))), std::nullopt);
    // Starts at 0 so that the nullopt expected below can only come from the call.
    std::optional<qint64> closed = 0;
    // Root ignores permission bits and could list the folder with mode 0, so the measurement has
    // to run without privileges.
    UnprivilegedCall::run(
        [&] { closed = UpdateInstaller::directorySize(tree.path(QStringLiteral("closed"))); });
    // One unreadable subfolder voids the whole figure, as a partial sum would understate the space
    // needed. The mode is restored afterwards so that the temporary folder can be removed.
    EXPECT_EQ(closed, std::nullopt);
    ::chmod(QFile::encodeName(tree.path(QStringLiteral("closed/inner"))).constData(), 0755);
}
