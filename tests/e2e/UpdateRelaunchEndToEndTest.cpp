#include "TemporaryHome.h"
#include "UpdateInstaller.h"
#include "UpdateJourneyFixture.h"
#include "UpdateJourneyProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace UpdateJourneyProcesses;

// The whole update with a real relaunch: a driver plays the running application over the installed
// copy and relaunches into the new build, then exits; the new copy passes its gate and runs on from
// the installed bundle. This process is a child subreaper, so the new copy becomes its child when
// the driver ends, and the test ends it by its process id.
TEST(UpdateRelaunchJourney, AfterLaterANewPageRelaunchesIntoOneNewCopyThatRemovesTheBackup)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    journey.publish();
    ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey));

    const QString executable =
        QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath();
    pid_t copy = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (copy = childRunning(executable)) != 0; }, 60'000));
    EXPECT_EQ(childrenOf(executable).size(), 1);
    const QString descriptors = QStringLiteral("/proc/%1/fd/").arg(copy);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return linkTarget(descriptors + u'0') == "/dev/null" &&
                   linkTarget(descriptors + u'1') == "/dev/null";
        },
        60'000))
        << linkTarget(descriptors + u'0').constData() << " " << linkTarget(descriptors + u'1').constData();
    EXPECT_NE(stateOf(copy), 'Z');
    EXPECT_NE(stateOf(copy), '?');

    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()),
              UpdateJourneyFixture::snapshot(journey.newBundle()));
    // The old bundle stayed until the new copy had sent its ready line and the driver had gone; the
    // new copy removes it once it runs.
    QFile output(journey.root() + u"/driver.out");
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), QByteArrayLiteral("backup present at quit\n"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; }, 60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_TRUE(journey.attemptFolders().isEmpty()) << journey.attemptFolders().join(u' ').toStdString();
    EXPECT_EQ(journey.logLines(), QStringList{});

    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(copy, &status, 0), copy);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A new build that passes the check run and the handshake, then fails: it aborts at once, or it
// never reaches ready. The old build's watch, left behind by the driver as it quits, puts the old
// build back at the installed path and starts it there, with the switch that makes its About page
// say so; the journal is resolved and no backup is left.
TEST(UpdateRelaunchJourney, ANewBuildThatFailsAfterTheHandshakeIsRolledBackByTheOldBuildsWatch)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const char *fault : {"abort", "stall"}) {
        SCOPED_TRACE(fault);
        const TemporaryHome home;
        UpdateJourneyFixture journey;
        journey.publish();
        const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
        ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey, {fault, 5.0, false}));

        const QString executable =
            QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath();
        QList<pid_t> restored;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Reaped as they end: the aborted new copy, the watch.
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                restored = processesWith(executable, QByteArrayLiteral("--mirelune-update-restored"));
                return !restored.isEmpty() &&
                       journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs};
            },
            120'000))
            << journey.applicationsEntries().join(u' ').toStdString();
        EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
        const QStringList lines = journey.logLines();
        EXPECT_TRUE(lines.filter(QStringLiteral("category=relaunch-watch-restored")).size() == 1)
            << lines.join(u'\n').toStdString();
        for (const pid_t pid : restored) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The watch ended before it undid anything: the new build at the installed path, never marked
// ready, the old one under the backup name with its journal. A start of the backup takes the
// installed path back and starts over from there, as far as its first frame, having logged the undo.
TEST(UpdateRelaunchJourney, AStartOfTheBackupAfterAnUnwatchedFailureTakesTheInstalledPathBack)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
    const QString backup = journey.exchangeByHand(QStringLiteral("7C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F"));

    Start start(backup + u"/Contents/MacOS/Mirelune", journey.root());
    ASSERT_TRUE(start.waitForFirstFrame());
    EXPECT_EQ(linkTarget(QStringLiteral("/proc/%1/exe").arg(start.pid())),
              QFile::encodeName(QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; }))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
    EXPECT_EQ(journey.logLines().filter(QStringLiteral("category=backup-start-restored")).size(), 1)
        << journey.logLines().join(u'\n').toStdString();
}

} // namespace
