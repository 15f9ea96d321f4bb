#include "UnprivilegedCall.h"
#include "UpdateInstaller.h"
#include "UpdateUndoRecord.h"
#include "UpdateBundleFolderLock.h"
#include "UpdateInstallerFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <utime.h>

namespace {

const QString launchTransaction = QStringLiteral("0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5");

// An installation in one of the states an update passes through, with the journal of the update
// to build 42 beside it; the new bundle is made by the fixture's package source.
class LaunchState
{
public:
    LaunchState() { fixture.writePackage(); }

    UpdateInstallerFixture fixture;

    QString backup() const { return fixture.applications() + u'/' + UpdateInstaller::backupPrefix + launchTransaction; }
    QString logPath() const { return fixture.root() + u"/update-rollback.log"; }

    void writeJournal() const
    {
        UpdateInstaller::writeJournal(backup(), {launchTransaction, fixture.currentBundle(), QStringLiteral("rc"),
                                                 QStringLiteral("2.1.0"), 42, QStringLiteral("2026-12-14T20:30:05Z"),
                                                 QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
    }
    // Copies the new bundle (build 42) to `path`.
    void copyNewBundle(const QString &path) const
    {
        std::filesystem::copy(QFile::encodeName(fixture.newBundleSource()).toStdString(),
                              QFile::encodeName(path).toStdString(), std::filesystem::copy_options::recursive);
    }
    void moveInstalledTo(const QString &path) const
    {
        ASSERT_FALSE(UpdateInstaller::moveWithoutReplacing(fixture.currentBundle(), path).has_value());
    }
};

QStringList launchCategories(const QString &logPath)
{
    QFile file(logPath);
    QStringList categories;
    if (!file.open(QIODevice::ReadOnly))
        return categories;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype start = line.indexOf(u" category=") + 10;
        categories.append(line.mid(start, line.indexOf(u" reason=") - start));
    }
    return categories;
}

} // namespace

TEST(UpdateInstallerLaunch, FinishesOrUndoesTheJournaledUpdate)
{
    enum class Installed { old, next };
    const struct
    {
        const char *name;
        std::function<void(const LaunchState &)> arrange;
        std::optional<qint64> runningBuild;
        // What the installed path holds afterwards, and whether the backup and journal stay.
        Installed installed;
        bool backupStays;
        QStringList categories;
    } cases[] = {
        {"no bundle at the installed path",
         [](const LaunchState &s) {
             s.writeJournal();
             s.moveInstalledTo(s.backup());
         },
         41, Installed::old, false, {QStringLiteral("launch-restored")}},
        {"the update in place and its build running",
         [](const LaunchState &s) {
             s.writeJournal();
             s.moveInstalledTo(s.backup());
             s.copyNewBundle(s.fixture.currentBundle());
         },
         42, Installed::next, false, {}},
        {"the update in place and the old copy still running",
         [](const LaunchState &s) {
             s.writeJournal();
             s.moveInstalledTo(s.backup());
             s.copyNewBundle(s.fixture.currentBundle());
         },
         41, Installed::next, true, {}},
        {"the update never exchanged",
         [](const LaunchState &s) {
             s.writeJournal();
             s.copyNewBundle(s.backup());
         },
         41, Installed::old, false, {}},
        {"a journal without its backup",
         [](const LaunchState &s) { s.writeJournal(); },
         41, Installed::old, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LaunchState state;
        const QMap<QString, QString> old = UpdateInstallerFixture::snapshot(state.fixture.currentBundle());
        const QMap<QString, QString> next = UpdateInstallerFixture::snapshot(state.fixture.newBundleSource());
        c.arrange(state);

        UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), c.runningBuild, UpdateRollbackLog(state.logPath()),
                                        QDateTime::currentDateTimeUtc(), state.fixture.locations());

        EXPECT_EQ(UpdateInstallerFixture::snapshot(state.fixture.currentBundle()),
                  c.installed == Installed::old ? old : next);
        EXPECT_TRUE(UpdateInstallerFixture::starts(state.fixture.currentBundle()));
        EXPECT_EQ(state.fixture.backupNames().size(), c.backupStays ? 2 : 0);
        EXPECT_EQ(launchCategories(state.logPath()), c.categories);
        // A journaled backup is never reported as one nobody accounts for.
        EXPECT_FALSE(UpdateInstaller::handleResidueAtLaunch(state.fixture.currentBundle(), UpdateRollbackLog(state.logPath()),
                                                            UpdateChannel::rc, QDateTime::currentDateTimeUtc())
                         .found());
    }
}

TEST(UpdateInstallerLaunch, ABackupThatCannotBeRemovedIsLoggedAndShownWithItsPathAndKeepsItsJournal)
{
    LaunchState state;
    state.writeJournal();
    state.moveInstalledTo(state.backup());
    state.copyNewBundle(state.fixture.currentBundle());
    // As when the old bundle belongs to another user: its folders are root's, the folder beside it
    // and the log are anyone's.
    ASSERT_EQ(::chmod(QFile::encodeName(state.fixture.root()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(state.fixture.applications()).constData(), 0777), 0);
    {
        QFile log(state.logPath());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(state.logPath()).constData(), 0666), 0);

    UnprivilegedCall::run([&] {
        UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                        QDateTime::currentDateTimeUtc(), state.fixture.locations());
    });

    EXPECT_TRUE(QFile::exists(state.backup() + u".journal"));
    EXPECT_EQ(launchCategories(state.logPath()), QStringList{QStringLiteral("backup-remove-failed")});
    EXPECT_TRUE(state.fixture.logLines().value(0).endsWith(u"reason=无法删除 " + state.backup()))
        << state.fixture.logLines().value(0).toStdString();
    // The About page shows it, by the path of what is left: the backup under its doomed name.
    EXPECT_EQ(UpdateInstaller::handleResidueAtLaunch(state.fixture.currentBundle(),
                                                     UpdateRollbackLog(state.logPath()), UpdateChannel::rc,
                                                     QDateTime::currentDateTimeUtc())
                  .backupNames,
              QStringList{UpdateInstaller::doomedPath(state.backup())});
    EXPECT_FALSE(QFile::exists(state.backup()));

    // Once it can be removed, the next launch finishes the update.
    UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                    QDateTime::currentDateTimeUtc(), state.fixture.locations());
    EXPECT_TRUE(state.fixture.backupNames().isEmpty());
}

TEST(UpdateInstallerLaunch, RemovesAttemptFoldersOlderThanADay)
{
    UpdateInstallerFixture fixture;
    const QString root = fixture.root() + u"/Caches/Mirelune/Updates";
    const QString stale = root + u"/11111111-0000-0000-0000-000000000000";
    ASSERT_TRUE(QDir().mkpath(stale + u"/extracted"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 dayAndAMinute = now.toSecsSinceEpoch() - UpdateInstaller::staleAttemptSeconds - 60;
    const struct utimbuf old{dayAndAMinute, dayAndAMinute};
    ASSERT_EQ(::utime(QFile::encodeName(stale).constData(), &old), 0);
    const StandardLocations locations(fixture.root(), fixture.root() + u"/data", fixture.root() + u"/Caches",
                                      fixture.root() + u"/config");

    UpdateInstaller::finishAtLaunch(fixture.currentBundle(), 41, UpdateRollbackLog(fixture.root() + u"/update-rollback.log"),
                                    now, locations);

    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{fixture.staging().section(u'/', -1)});
}

namespace {

// The update exchanged (state 3 of UpdateInstaller's table): the new bundle at the installed path,
// the old one under the backup name, the journal beside it.
void arrangeExchanged(const LaunchState &state)
{
    state.writeJournal();
    state.moveInstalledTo(state.backup());
    state.copyNewBundle(state.fixture.currentBundle());
}

} // namespace

// A new build that cannot write its ready mark keeps its backup and journal, so the watch can still
// put a whole old build back; its next start writes the mark and removes the backup.
TEST(UpdateInstallerLaunch, ABackupGoesOnlyAfterTheReadyMarkIsDurable)
{
    LaunchState state;
    const QMap<QString, QString> old = UpdateInstallerFixture::snapshot(state.fixture.currentBundle());
    arrangeExchanged(state);
    // A folder where the mark's file would go: the mark cannot be made.
    ASSERT_TRUE(QDir().mkpath(UpdateInstaller::readyMarkPath(state.backup())));

    UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                    QDateTime::currentDateTimeUtc(), state.fixture.locations());
    EXPECT_EQ(launchCategories(state.logPath()), QStringList{QStringLiteral("ready-mark-failed")});
    EXPECT_EQ(UpdateInstallerFixture::snapshot(state.backup()), old);
    EXPECT_TRUE(QFile::exists(state.backup() + u".journal"));
    // As the watch does when the new copy ends before the mark: the whole old build goes back.
    const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(state.fixture.currentBundle(), 42, std::nullopt);
    EXPECT_TRUE(undone.restored);
    EXPECT_EQ(UpdateInstallerFixture::snapshot(state.fixture.currentBundle()), old);
    EXPECT_TRUE(UpdateInstallerFixture::starts(state.fixture.currentBundle()));

    // With the mark possible again, the next start of the new build writes it and the backup goes.
    LaunchState again;
    arrangeExchanged(again);
    ASSERT_TRUE(QDir().mkpath(UpdateInstaller::readyMarkPath(again.backup())));
    UpdateInstaller::finishAtLaunch(again.fixture.currentBundle(), 42, UpdateRollbackLog(again.logPath()),
                                    QDateTime::currentDateTimeUtc(), again.fixture.locations());
    ASSERT_TRUE(QDir(UpdateInstaller::readyMarkPath(again.backup())).removeRecursively());
    UpdateInstaller::finishAtLaunch(again.fixture.currentBundle(), 42, UpdateRollbackLog(again.logPath()),
                                    QDateTime::currentDateTimeUtc(), again.fixture.locations());
    EXPECT_TRUE(again.fixture.backupNames().isEmpty());
    EXPECT_TRUE(UpdateInstallerFixture::starts(again.fixture.currentBundle()));
}

// While another process holds the bundle folder (another home's launch, an install), the new build
// still marks its update ready, so the watch stands down; the backup goes at a start that gets the
// folder.
TEST(UpdateInstallerLaunch, TheReadyMarkIsWrittenWhileAnotherProcessHoldsTheFolder)
{
    LaunchState state;
    arrangeExchanged(state);
    {
        const UpdateBundleFolderLock held(state.fixture.currentBundle(), UpdateBundleFolderLock::Wait::yes);
        ASSERT_TRUE(held.isHeld());
        UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                        QDateTime::currentDateTimeUtc(), state.fixture.locations());
        EXPECT_TRUE(UpdateInstaller::isMarkedReady(state.backup()));
        EXPECT_TRUE(QFile::exists(state.backup()));
        // The watch's undo, had it begun, leaves a ready update alone.
    }
    const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(state.fixture.currentBundle(), 42, std::nullopt);
    EXPECT_FALSE(undone.restored);
    EXPECT_FALSE(undone.error.has_value());
    EXPECT_TRUE(UpdateInstallerFixture::starts(state.fixture.currentBundle()));
    UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                    QDateTime::currentDateTimeUtc(), state.fixture.locations());
    EXPECT_TRUE(state.fixture.backupNames().isEmpty());
}

// A removal renames the backup to its doomed name first: cut short, it leaves no half-removed tree
// under the backup's name for an undo to put back, and the next start finishes it. About shows a
// backup as kept only when its removal failed and was recorded, and only while something is left.
TEST(UpdateInstallerLaunch, ARemovalCutShortLeavesNoHalfTreeUnderTheBackupName)
{
    LaunchState state;
    arrangeExchanged(state);
    ASSERT_TRUE(UpdateInstaller::markReady(state.backup()));
    const auto residue = [&] {
        return UpdateInstaller::handleResidueAtLaunch(state.fixture.currentBundle(), UpdateRollbackLog(state.logPath()),
                                                      UpdateChannel::rc, QDateTime::currentDateTimeUtc())
            .backupNames;
    };
    // Ready, the removal not begun: nothing is kept yet.
    EXPECT_EQ(residue(), QStringList());

    // The process ends halfway through the tree.
    struct CutShort
    {
    };
    EXPECT_THROW(UpdateInstaller::stageCleanup(state.backup(),
                                               [](const QString &path) -> bool {
                                                   QFile::remove(path + u"/Contents/Info.plist");
                                                   throw CutShort{};
                                               }),
                 CutShort);
    EXPECT_FALSE(QFile::exists(state.backup()));
    EXPECT_TRUE(QFile::exists(UpdateInstaller::doomedPath(state.backup())));
    EXPECT_EQ(residue(), QStringList());
    EXPECT_FALSE(UpdateInstaller::undoInstall(state.fixture.currentBundle(), 42, std::nullopt).restored);
    EXPECT_TRUE(UpdateInstallerFixture::starts(state.fixture.currentBundle()));

    // A removal that fails is recorded and shown, by what is left.
    EXPECT_FALSE(UpdateInstaller::stageCleanup(state.backup(), [](const QString &) { return false; }));
    EXPECT_EQ(residue(), QStringList{UpdateInstaller::doomedPath(state.backup())});
    // The next start of the new build finishes it; nothing is shown any more.
    UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                    QDateTime::currentDateTimeUtc(), state.fixture.locations());
    EXPECT_TRUE(state.fixture.backupNames().isEmpty());
    EXPECT_EQ(residue(), QStringList());
}

// The rows of the durable-state table not walked above, each with the start that finishes it: a
// removal whose tree is gone but whose journal and mark stay (6), a doomed tree whose journal is
// gone, and a start of the backup while the update is exchanged and not ready (3).
TEST(UpdateInstallerLaunch, TheLastRowsOfTheTableAreFinishedByTheNextStart)
{
    {
        LaunchState state;
        arrangeExchanged(state);
        ASSERT_TRUE(UpdateInstaller::markReady(state.backup()));
        ASSERT_TRUE(QDir(state.backup()).removeRecursively());
        UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 42, UpdateRollbackLog(state.logPath()),
                                        QDateTime::currentDateTimeUtc(), state.fixture.locations());
        EXPECT_TRUE(state.fixture.backupNames().isEmpty()) << state.fixture.backupNames().join(u' ').toStdString();
    }
    {
        LaunchState state;
        state.copyNewBundle(UpdateInstaller::doomedPath(state.backup()));
        UpdateInstaller::finishAtLaunch(state.fixture.currentBundle(), 41, UpdateRollbackLog(state.logPath()),
                                        QDateTime::currentDateTimeUtc(), state.fixture.locations());
        EXPECT_TRUE(state.fixture.backupNames().isEmpty()) << state.fixture.backupNames().join(u' ').toStdString();
    }
    {
        LaunchState state;
        const QMap<QString, QString> old = UpdateInstallerFixture::snapshot(state.fixture.currentBundle());
        arrangeExchanged(state);
        const std::optional<QString> installed = UpdateInstaller::returnToInstalledPath(
            state.backup(), 41, UpdateRollbackLog(state.logPath()), QDateTime::currentDateTimeUtc(), true);
        EXPECT_EQ(installed, state.fixture.currentBundle());
        EXPECT_EQ(UpdateInstallerFixture::snapshot(state.fixture.currentBundle()), old);
        // The start over from the installed path logs the undo and tells it.
        EXPECT_TRUE(UpdateUndoRecord::tellAtStart(
            state.fixture.currentBundle(), [&state] { return UpdateRollbackLog(state.logPath()); },
            [] { return true; }, QDateTime::currentDateTimeUtc()));
        EXPECT_EQ(state.fixture.logCategories(), QStringList{u"backup-start-restored"_qs});
        EXPECT_TRUE(state.fixture.backupNames().isEmpty()) << state.fixture.backupNames().join(u' ').toStdString();
    }
}
