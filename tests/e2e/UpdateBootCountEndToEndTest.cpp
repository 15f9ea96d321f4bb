// Boot counting of an update's new build, tried with the real application (the executable built for
// the tests) from outside: only a start that owned the home and ended without reaching ready counts
// as failed, a watch is only the application's own executable, and nothing planted beside the
// bundle stops a start.

#include "TemporaryHome.h"
#include "UpdateJourneyFixture.h"
#include "UpdateJourneyProcesses.h"
#include "UpdateRelaunchWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using namespace UpdateJourneyProcesses;

// The update is finished as a healthy new build finishes it: the new build at the installed path
// with nothing beside it, and no line in the rollback log.
void expectTheUpdateStayed(const UpdateJourneyFixture &journey, const QMap<QString, QString> &newBundle)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; },
                                60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), newBundle);
    EXPECT_EQ(journey.logLines(), QStringList{}) << journey.logLines().join(u'\n').toStdString();
}

} // namespace

// While the copy that installed the update still runs, the installed application is started once
// more from the desktop: that start of the new build hands its request over and ends. Then
// "重新打开": the relaunched new build runs, becomes ready and removes the backup; nothing is undone
// or logged, and the new copy is no start of a restored build.
TEST(UpdateBootCountJourney, AStartThatHandsOverBeforeTheRelaunchIsNoFailedStart)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    journey.publish();
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    UpdateJourneyProcesses::DriverOptions options;
    options.startInstalledOnce = true;
    ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey, options));

    const QString executable = QFileInfo(executableIn(journey.installedBundle())).canonicalFilePath();
    pid_t copy = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (copy = childRunning(executable)) != 0; }, 60'000));
    expectTheUpdateStayed(journey, newBundle);
    EXPECT_EQ(childrenOf(executable).size(), 1);
    EXPECT_NE(stateOf(copy), 'Z');
    EXPECT_FALSE(hasArgument(copy, UpdateRelaunchWatch::restoredSwitch));

    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    EXPECT_EQ(::waitpid(copy, nullptr, 0), copy);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The update installed and the application quit without "重新打开": two starts of the new build a
// moment apart, the first held before it claims the home or shows anything. The second is a second
// launch, not the failure of the first: it owns the home, reaches its first frame and the update
// stays.
TEST(UpdateBootCountJourney, TwoStartsAMomentApartLeaveTheUpdateInPlace)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    journey.exchangeByHand(QStringLiteral("4E5F6A7B-8C9D-4E0F-A1B2-C3D4E5F60718"));

    const QString held = journey.root() + u"/held";
    Start first(executableIn(journey.installedBundle()), journey.root(),
                {{"MIRELUNE_TEST_START_FAULT", "hold:" + QByteArray::number(journey.newBuild)},
                 {"MIRELUNE_TEST_HELD_MARK", QFile::encodeName(held)}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(held); }, 120'000));
    Start second(executableIn(journey.installedBundle()), journey.root());
    ASSERT_TRUE(second.waitForFirstFrame());
    expectTheUpdateStayed(journey, newBundle);
    EXPECT_EQ(stateOf(first.pid()), 'S');
}

// A new build that aborts on every start, its watch gone, while a process of another program poses
// as the watch with the watch's arguments: its first start is counted and dies; its second start
// undoes the update itself and starts the old build from the installed path, which reaches its
// first frame having logged the undo once.
TEST(UpdateBootCountJourney, ANewBuildThatAbortsOnEveryStartIsUndoneByItsOwnSecondStart)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    const QString backup = journey.exchangeByHand(QStringLiteral("2B3C4D5E-6F70-4182-93A4-B5C6D7E8F901"));

    QStringList posed{QStringLiteral("-c"), QStringLiteral("sleep 600; true")};
    for (const std::string &argument :
         UpdateRelaunchWatch::arguments({journey.installedBundle(), backup, journey.newBuild, 4242, 60.0}))
        posed.append(QString::fromStdString(argument));
    QProcess poser;
    poser.start(QStringLiteral("/bin/sh"), posed);
    ASSERT_TRUE(poser.waitForStarted());

    const QMap<QByteArray, QByteArray> dies{{"MIRELUNE_TEST_START_FAULT", "abort:" + QByteArray::number(journey.newBuild)}};
    {
        Start first(executableIn(journey.installedBundle()), journey.root(), dies);
        const std::optional<int> status = first.waitForEnd();
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGABRT);
    }
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), newBundle);
    EXPECT_TRUE(QFileInfo::exists(backup));

    Start second(executableIn(journey.installedBundle()), journey.root(), dies);
    ASSERT_TRUE(second.waitForFirstFrame());
    EXPECT_TRUE(hasArgument(second.pid(), UpdateRelaunchWatch::restoredSwitch));
    EXPECT_EQ(linkTarget(QStringLiteral("/proc/%1/exe").arg(second.pid())),
              QFile::encodeName(QFileInfo(executableIn(journey.installedBundle())).canonicalFilePath()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; }))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
    EXPECT_EQ(journey.logLines().filter(QStringLiteral("category=boot-count-restored")).size(), 1)
        << journey.logLines().join(u'\n').toStdString();
    poser.kill();
    poser.waitForFinished();
}

// A named pipe or a link (to a file holding a count) at the count's name: the new build's start
// neither waits on it nor reads through it, reaches its first frame, and the update stays.
TEST(UpdateBootCountJourney, WhatLiesAtTheCountsNameNeverStopsAStart)
{
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a named pipe" : "a link to a file holding 1");
        const TemporaryHome home;
        UpdateJourneyFixture journey;
        const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
        const QString backup = journey.exchangeByHand(QStringLiteral("6A7B8C9D-0E1F-4A2B-8C3D-4E5F6A7B8C9D"));
        const QByteArray count = QFile::encodeName(backup + u".journal.boots");
        const QString target = journey.root() + u"/elsewhere";
        if (pipe) {
            ASSERT_EQ(::mkfifo(count.constData(), 0600), 0);
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("1") == 1);
            file.close();
            ASSERT_TRUE(QFile::link(target, QFile::decodeName(count)));
        }

        Start start(executableIn(journey.installedBundle()), journey.root());
        ASSERT_TRUE(start.waitForFirstFrame());
        expectTheUpdateStayed(journey, newBundle);
        if (!pipe) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), QByteArrayLiteral("1"));
        }
    }
}
