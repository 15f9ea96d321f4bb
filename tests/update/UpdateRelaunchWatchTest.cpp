#include "UpdateRelaunchWatch.h"
#include "TemporaryHome.h"
#include "UpdateFlowModel.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "UpdateLaunchStart.h"
#include "UpdateUndoRecord.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const QString watchTransaction = QStringLiteral("5A0C2E1B-3D4F-4A6B-8C7D-9E0F1A2B3C4D");

// An update to build 42 exchanged in: the new bundle at the installed path, the old one (build 41)
// under the backup name with the journal beside it, and, running from the installed bundle, the
// new copy (a copy of sleep there, as it is the installed bundle's executable that tells the copy).
class WatchedUpdate
{
public:
    WatchedUpdate()
    {
        fixture.writePackage();
        UpdateInstaller::writeJournal(backup(),
                                      {watchTransaction, installed(), QStringLiteral("rc"),
                                       QStringLiteral("2.1.0"), 42, QStringLiteral("2026-12-14T20:30:05Z"),
                                       QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
        oldSnapshot = UpdateInstallerFixture::snapshot(installed());
        newSnapshot = UpdateInstallerFixture::snapshot(fixture.newBundleSource());
        EXPECT_FALSE(UpdateInstaller::moveWithoutReplacing(installed(), backup()).has_value());
        std::filesystem::copy(QFile::encodeName(fixture.newBundleSource()).toStdString(),
                              QFile::encodeName(installed()).toStdString(),
                              std::filesystem::copy_options::recursive);
    }
    ~WatchedUpdate()
    {
        if (copy > 0) {
            ::kill(copy, SIGKILL);
            ::waitpid(copy, nullptr, 0);
        }
    }

    QString installed() const { return fixture.currentBundle(); }
    QString backup() const
    {
        return fixture.applications() + u'/' + UpdateInstaller::backupPrefix + watchTransaction;
    }
    QString logPath() const { return fixture.root() + u"/update-rollback.log"; }

    // Starts the new copy from the installed bundle.
    void startCopy()
    {
        const QByteArray sleeper = QFile::encodeName(installed() + u"/Contents/MacOS/sleeper");
        std::filesystem::copy_file("/bin/sleep", sleeper.toStdString());
        char *argv[] = {const_cast<char *>(sleeper.constData()), const_cast<char *>("600"), nullptr};
        ASSERT_EQ(::posix_spawn(&copy, sleeper.constData(), nullptr, nullptr, argv, environ), 0);
    }
    // Ends the new copy and reaps it, as its parent.
    void endCopy()
    {
        ::kill(copy, SIGKILL);
        ::waitpid(copy, nullptr, 0);
    }
    // The watch over the copy, with `deadline` seconds to the ready mark; the installed bundle it
    // started the old build from, if it did.
    std::pair<int, QString> watch(double deadline)
    {
        QString started;
        std::vector<std::string> arguments{"Mirelune"};
        const std::vector<std::string> rest =
            UpdateRelaunchWatch::arguments({installed(), backup(), 42, copy, deadline});
        arguments.insert(arguments.end(), rest.begin(), rest.end());
        // The old build's start logs the undo and tells it, as main does once it owns the home.
        const int status = UpdateRelaunchWatch::run(arguments, {0.02, 0.5}, [&](const QString &bundle) {
            started = bundle;
            UpdateLaunchStart::tellWhatWasUndone(ApplicationBundle::atPath(bundle), StandardLocations::live(),
                                                 QDateTime::currentDateTimeUtc());
            told = UpdateRelaunchWatch::takeRestoredNotice();
        });
        return {status, started};
    }

    UpdateInstallerFixture fixture;
    QMap<QString, QString> oldSnapshot;
    QMap<QString, QString> newSnapshot;
    pid_t copy = 0;
    bool told = false;
};

} // namespace

// A new copy that ends before it marks the update ready, or that never marks it, is rolled back by
// the watch: the old build is at the installed path again and started from there, the new build,
// the journal and the mark are gone, and the rollback log says why. A marked update is never touched.
TEST(UpdateRelaunchWatch, AnUpdateNeverMarkedReadyIsUndoneAndAMarkedOneKept)
{
    enum class Copy
    {
        endsEarly,
        stalls,
        marksReady
    };
    for (const Copy behaviour : {Copy::endsEarly, Copy::stalls, Copy::marksReady}) {
        SCOPED_TRACE(int(behaviour));
        const TemporaryHome home;
        WatchedUpdate update;
        update.startCopy();
        if (behaviour == Copy::endsEarly)
            update.endCopy();
        if (behaviour == Copy::marksReady) {
            ASSERT_TRUE(UpdateInstaller::markReady(update.backup()));
        }

        const auto [status, started] = update.watch(behaviour == Copy::marksReady ? 60.0 : 1.0);

        EXPECT_EQ(status, 0);
        if (behaviour == Copy::marksReady) {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(UpdateInstallerFixture::snapshot(update.backup()), update.oldSnapshot);
            EXPECT_EQ(::kill(update.copy, 0), 0) << "a copy that marked ready is left running";
            continue;
        }
        EXPECT_EQ(started, update.installed());
        EXPECT_TRUE(update.told);
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.installed()), update.oldSnapshot);
        EXPECT_TRUE(UpdateInstallerFixture::starts(update.installed()));
        EXPECT_EQ(update.fixture.backupNames(), QStringList());
        // The watch logs where the application does, in the home's data folder.
        QFile log(UpdateFlowModel::rollbackLogPath(StandardLocations::live()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray lines = log.readAll();
        EXPECT_TRUE(
            lines.contains(behaviour == Copy::stalls
                               ? "category=relaunch-watch-restored reason=ready-deadline-passed"
                               : "category=relaunch-watch-restored reason=new-copy-exited-before-ready"))
            << lines.constData();
        if (behaviour == Copy::stalls) {
            int waited = 0;
            EXPECT_EQ(::waitpid(update.copy, &waited, WNOHANG), update.copy) << "the stalled copy was ended";
            update.copy = 0;
        }
    }
}

// Double faults end at the next start of either bundle. The watch killed before it undid anything:
// a start of the backup (the old build) takes the installed path back. A kill during the undo,
// after the exchange: a start of the installed path (the old build) removes the unused new build,
// and a start of the backup (the new build) changes nothing. Each leaves a build that starts at the
// installed path.
TEST(UpdateRelaunchWatch, ADoubleFaultIsSettledByTheNextStartOfEitherBundle)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        SCOPED_TRACE("the watch killed before the undo; the backup starts");
        WatchedUpdate update;
        const UpdateRollbackLog log(update.logPath());
        // Its own launch resolution leaves the journal alone.
        UpdateInstaller::finishAtLaunch(update.backup(), 41, log, now, update.fixture.locations());
        EXPECT_EQ(update.fixture.backupNames().size(), 2);
        EXPECT_FALSE(
            UpdateInstaller::handleResidueAtLaunch(update.backup(), log, UpdateChannel::rc, now).found());
        EXPECT_EQ(UpdateInstaller::returnToInstalledPath(update.backup(), 41, log, now, true), update.installed());
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.installed()), update.oldSnapshot);
        EXPECT_TRUE(UpdateInstallerFixture::starts(update.installed()));
        // The start over from the installed path tells the undo.
        EXPECT_TRUE(UpdateUndoRecord::tellAtStart(update.installed(), [&log] { return log; }, [] { return true; }, now));
        EXPECT_EQ(update.fixture.backupNames(), QStringList());
    }
    {
        SCOPED_TRACE("the watch killed before the undo; the update was marked ready meanwhile");
        WatchedUpdate update;
        ASSERT_TRUE(UpdateInstaller::markReady(update.backup()));
        EXPECT_EQ(UpdateInstaller::returnToInstalledPath(update.backup(), 41,
                                                         UpdateRollbackLog(update.logPath()), now, true),
                  std::nullopt);
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.installed()), update.newSnapshot);
    }
    for (const bool backupStarts : {false, true}) {
        SCOPED_TRACE(backupStarts ? "killed after the undo's exchange; the backup starts"
                                  : "killed after the undo's exchange; the installed path starts");
        WatchedUpdate update;
        ASSERT_FALSE(UpdateInstaller::exchangeItems(update.backup(), update.installed()).has_value());
        const UpdateRollbackLog log(update.logPath());
        if (backupStarts) {
            EXPECT_EQ(UpdateInstaller::returnToInstalledPath(update.backup(), 42, log, now, true), std::nullopt);
            UpdateInstaller::finishAtLaunch(update.backup(), 42, log, now, update.fixture.locations());
        } else {
            UpdateInstaller::finishAtLaunch(update.installed(), 41, log, now, update.fixture.locations());
            EXPECT_EQ(update.fixture.backupNames(), QStringList());
        }
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.installed()), update.oldSnapshot);
        EXPECT_TRUE(UpdateInstallerFixture::starts(update.installed()));
    }
}

// Only a complete watch request is a watch; anything else is refused before it looks at a file.
TEST(UpdateRelaunchWatch, OnlyACompleteRequestIsAWatch)
{
    const std::vector<std::string> good =
        UpdateRelaunchWatch::arguments({u"/a/Mirelune.app"_qs, u"/a/Mirelune.app.backup-X"_qs, 42, 1234, 60});
    std::vector<std::string> complete{"Mirelune"};
    complete.insert(complete.end(), good.begin(), good.end());
    EXPECT_TRUE(UpdateRelaunchWatch::isWatchRun(complete));
    const auto withArgument = [&](std::size_t index, const std::string &value) {
        std::vector<std::string> changed = complete;
        changed[index] = value;
        return changed;
    };
    for (const std::vector<std::string> &refused :
         {withArgument(3, "/elsewhere/Mirelune.app.backup-X"), withArgument(3, "/a/Other.app"),
          withArgument(4, "x"), withArgument(5, "1"), withArgument(6, "0"),
          withArgument(2, "relative/Mirelune.app")})
        EXPECT_EQ(UpdateRelaunchWatch::run(refused), 64);
    EXPECT_FALSE(UpdateRelaunchWatch::isWatchRun({"Mirelune", UpdateRelaunchWatch::watchSwitch}));
}
