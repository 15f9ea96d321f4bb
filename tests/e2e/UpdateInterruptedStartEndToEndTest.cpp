// Starts of an update's new build that did not fail, tried with the real application (the executable
// built for the tests) from outside: a start that raced the exchange, one left by an earlier boot,
// one ended by the session or the user, one that found no display and one in another process
// namespace each leave a healthy update in place; an undo is told exactly once whatever step of its
// telling a kill interrupts.

#include "TemporaryHome.h"
#include "UpdateFlowModel.h"
#include "UpdateJourneyFixture.h"
#include "UpdateJourneyProcesses.h"
#include "UpdateRelaunchWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

using namespace UpdateJourneyProcesses;

// The new build at the installed path and nothing left beside it but what a start of it that has
// not reached ready keeps (the backup and its journal), and no line in the rollback log.
void expectTheUpdateInPlace(const UpdateJourneyFixture &journey, const QMap<QString, QString> &newBundle)
{
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), newBundle);
    EXPECT_EQ(journey.logLines(), QStringList{}) << journey.logLines().join(u'\n').toStdString();
}

// A later start of the installed new build reaches its first frame, marks the update ready and
// removes the backup: the update stayed.
void expectALaterStartKeepsTheUpdate(const UpdateJourneyFixture &journey, const QMap<QString, QString> &newBundle)
{
    Start later(executableIn(journey.installedBundle()), journey.root());
    ASSERT_TRUE(later.waitForFirstFrame());
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; },
                                60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    expectTheUpdateInPlace(journey, newBundle);
}

// A start of the installed application held before its main.
struct HeldStart
{
    HeldStart(const UpdateJourneyFixture &journey, const QMap<QByteArray, QByteArray> &environment)
        : mark(journey.root() + u"/held-" + QString::number(qint64(this))),
          start(executableIn(journey.installedBundle()), journey.root(), withMark(environment, mark))
    {
    }

    static QMap<QByteArray, QByteArray> withMark(QMap<QByteArray, QByteArray> environment, const QString &mark)
    {
        environment.insert("MIRELUNE_TEST_HOLD_BEFORE_MAIN", QFile::encodeName(mark));
        return environment;
    }

    bool waitUntilHeld() const
    {
        return QTest::qWaitFor([this] { return QFileInfo::exists(mark) && stateOf(start.pid()) == 'T'; }, 120'000);
    }

    QString mark;
    Start start;
};

// A start held after the relaunch gate, counted, before it claims the home or opens a window.
struct CountedStart
{
    CountedStart(const UpdateJourneyFixture &journey, QMap<QByteArray, QByteArray> environment = {})
        : mark(journey.root() + u"/counted-" + QString::number(qint64(this))),
          start(executableIn(journey.installedBundle()), journey.root(),
                [&] {
                    environment.insert("MIRELUNE_TEST_START_FAULT", "hold:" + QByteArray::number(journey.newBuild));
                    environment.insert("MIRELUNE_TEST_HELD_MARK", QFile::encodeName(mark));
                    return environment;
                }())
    {
    }

    bool waitUntilCounted() const
    {
        return QTest::qWaitFor([this] { return QFileInfo::exists(mark); }, 120'000);
    }

    QString mark;
    Start start;
};

} // namespace

// A start of the installed application whose program was fixed just before the installing copy
// exchanged the bundles (it runs the old build, now under the backup name) while that copy runs on.
// It is a second launch: it hands its request over and ends, nothing is undone, and the installing
// copy's "重新打开" relaunches into the new build, which becomes ready and removes the backup.
TEST(UpdateInterruptedStartJourney, AStartThatRacedTheExchangeIsASecondLaunch)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    journey.publish();
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());

    HeldStart raced(journey, {});
    ASSERT_TRUE(raced.waitUntilHeld());
    UpdateJourneyProcesses::DriverOptions options;
    options.releaseHeldStart = raced.start.pid();
    ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey, options));
    const std::optional<int> status = raced.start.waitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

    const QString executable = QFileInfo(executableIn(journey.installedBundle())).canonicalFilePath();
    pid_t copy = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (copy = childRunning(executable)) != 0; }, 60'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; },
                                60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    expectTheUpdateInPlace(journey, newBundle);
    EXPECT_FALSE(hasArgument(copy, UpdateRelaunchWatch::restoredSwitch));

    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    EXPECT_EQ(::waitpid(copy, nullptr, 0), copy);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The new build's first start is counted, then the machine goes down before it is ready (its
// process is gone without a trace). After the restart, in a boot of another identity, the next start
// takes that start for an interrupted one, not a failed one: the update stays.
TEST(UpdateInterruptedStartJourney, AStartCountedInAnEarlierBootIsNoFailedStart)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    journey.exchangeByHand(QStringLiteral("1C2D3E4F-5A6B-4C7D-8E9F-0A1B2C3D4E5F"));
    {
        CountedStart beforePowerLoss(journey, {{"MIRELUNE_TEST_BOOT_ID", "4f0c2d1e-0000-4000-8000-00000000b001"}});
        ASSERT_TRUE(beforePowerLoss.waitUntilCounted());
        beforePowerLoss.start.end();
    }
    expectTheUpdateInPlace(journey, newBundle);
    Start afterRestart(executableIn(journey.installedBundle()), journey.root(),
                       {{"MIRELUNE_TEST_BOOT_ID", "4f0c2d1e-0000-4000-8000-00000000b002"}});
    ASSERT_TRUE(afterRestart.waitForFirstFrame());
    EXPECT_FALSE(hasArgument(afterRestart.pid(), UpdateRelaunchWatch::restoredSwitch));
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; },
                                60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    expectTheUpdateInPlace(journey, newBundle);
}

// The new build's start ended by the session or the user before its window (logout, shutdown,
// Ctrl+C in a terminal) did not fail: it ends by that signal, and the next start keeps the update.
TEST(UpdateInterruptedStartJourney, AStartEndedByTheSessionOrTheUserIsNoFailedStart)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const TemporaryHome home;
        UpdateJourneyFixture journey;
        const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
        journey.exchangeByHand(QStringLiteral("2D3E4F5A-6B7C-4D8E-9F0A-1B2C3D4E5F60"));
        {
            CountedStart ended(journey);
            ASSERT_TRUE(ended.waitUntilCounted());
            ASSERT_EQ(::kill(ended.start.pid(), signal), 0);
            const std::optional<int> status = ended.start.waitForEnd();
            ASSERT_TRUE(status.has_value());
            EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
        }
        expectALaterStartKeepsTheUpdate(journey, newBundle);
    }
}

// A start of the new build with no display to open ends as Qt ends it, and did not fail: the next
// start, with a display, keeps the update.
TEST(UpdateInterruptedStartJourney, AStartThatFoundNoDisplayIsNoFailedStart)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    journey.exchangeByHand(QStringLiteral("3E4F5A6B-7C8D-4E9F-8A1B-2C3D4E5F6071"));
    {
        Start noDisplay(executableIn(journey.installedBundle()), journey.root(),
                        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}});
        const std::optional<int> status = noDisplay.waitForEnd();
        ASSERT_TRUE(status.has_value());
        EXPECT_FALSE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
    expectTheUpdateInPlace(journey, newBundle);
    expectALaterStartKeepsTheUpdate(journey, newBundle);
}

// A start in a process namespace of its own (a sandboxed launch) cannot see the new build's first
// start, which still runs: it never takes that start for gone. It runs as a second launch, and the
// first start runs on from the installed new build.
TEST(UpdateInterruptedStartJourney, AStartInAnotherProcessNamespaceNeverTakesALiveStartForGone)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    const QString backup = journey.exchangeByHand(QStringLiteral("4F5A6B7C-8D9E-4F0A-9B2C-3D4E5F607182"));
    CountedStart first(journey);
    ASSERT_TRUE(first.waitUntilCounted());

    Start sandboxed(QStringLiteral("/usr/bin/unshare"), journey.root(), {},
                    {QStringLiteral("--pid"), QStringLiteral("--fork"), QStringLiteral("--mount-proc"),
                     executableIn(journey.installedBundle())});
    ASSERT_TRUE(sandboxed.waitForFirstFrame());
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), newBundle);
    EXPECT_EQ(journey.logLines(), QStringList{}) << journey.logLines().join(u'\n').toStdString();
    EXPECT_EQ(stateOf(first.start.pid()), 'S');
    EXPECT_EQ(linkTarget(QStringLiteral("/proc/%1/exe").arg(first.start.pid())),
              QFile::encodeName(QFileInfo(executableIn(journey.installedBundle())).canonicalFilePath()));
    EXPECT_FALSE(QFile::exists(backup + u".journal.undone"));
}

// A new build that aborts at every start with no watch left is undone by its own next start, and the
// old build's start that follows tells it. Ended by SIGKILL before each file-system call of that
// telling in turn, and started again: the undo is logged once, and the About page opened afterwards
// says once that the update was undone.
TEST(UpdateInterruptedStartJourney, AnUndoIsToldOnceWhereverItsTellingIsInterrupted)
{
    bool reachedTheEnd = false;
    for (int call = 1; call <= 40 && !reachedTheEnd; ++call) {
        SCOPED_TRACE(QStringLiteral("killed before call %1 of the telling").arg(call).toStdString());
        const TemporaryHome home;
        UpdateJourneyFixture journey;
        const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
        journey.exchangeByHand(QStringLiteral("5A6B7C8D-9E0F-4A1B-8C3D-4E5F60718293"));
        const QByteArray dies = "abort:" + QByteArray::number(journey.newBuild);
        {
            Start first(executableIn(journey.installedBundle()), journey.root(), {{"MIRELUNE_TEST_START_FAULT", dies}});
            ASSERT_TRUE(first.waitForEnd().has_value());
        }
        {
            Start undoing(executableIn(journey.installedBundle()), journey.root(),
                          {{"MIRELUNE_TEST_START_FAULT", dies},
                           {"MIRELUNE_TEST_KILL_AT_CALL", QByteArray::number(call) + ':' +
                                                              QByteArray::number(journey.currentBuild)}});
            reachedTheEnd = undoing.waitForFirstFrame();
            if (!reachedTheEnd) {
                const std::optional<int> status = undoing.waitForEnd();
                ASSERT_TRUE(status.has_value());
                ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
            }
        }
        {
            Start again(executableIn(journey.installedBundle()), journey.root());
            ASSERT_TRUE(again.waitForFirstFrame());
        }
        EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
        EXPECT_EQ(journey.logLines().filter(QStringLiteral("category=boot-count-restored")).size(), 1)
            << journey.logLines().join(u'\n').toStdString();
        EXPECT_EQ(journey.applicationsEntries(), QStringList{u"Mirelune.app"_qs})
            << journey.applicationsEntries().join(u' ').toStdString();

        // The About page, as each new About window makes it: the first says it once.
        const UpdateFlowServices services = journey.services();
        const auto aboutPage = [&] {
            return std::make_unique<UpdateFlowModel>(UpdateFlowModel::defaultRelauncher(services.bundle),
                                                     UpdateFlowModel::rollbackLogPath(services.locations), true,
                                                     services);
        };
        const QString undone = QStringLiteral("替换失败，已自动恢复当前版本。");
        EXPECT_EQ(aboutPage()->message(), undone);
        EXPECT_FALSE(aboutPage()->message().contains(undone));
    }
    EXPECT_TRUE(reachedTheEnd);
}
