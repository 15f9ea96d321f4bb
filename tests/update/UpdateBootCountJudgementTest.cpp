// Which counted starts are failed ones, who may undo, and what a start does when it cannot take the
// journal's lock or is ended by the session or the user.

#include "UpdateBootCount.h"
#include "UpdateExchangedUpdate.h"
#include "UpdateInstaller.h"
#include "UpdateJournalHold.h"
#include "UpdateStartWithdrawal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray anotherBoot = "0b5e2f64-7c1d-4e3a-9f80-1a2b3c4d5e6f";

// A child of the test that runs `body`, then waits to be ended; ended and reaped when destroyed.
class HoldingChild
{
public:
    template <typename Body> explicit HoldingChild(Body body)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            body();
            for (;;)
                ::pause();
        }
    }
    ~HoldingChild() { end(); }
    void end()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

bool journalLockTaken(const QString &backup)
{
    const int journal = ::open(QFile::encodeName(backup + u".journal").constData(), O_RDONLY | O_CLOEXEC);
    const bool taken = ::flock(journal, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(journal);
    return taken;
}

} // namespace

// An earlier start whose process is gone failed only when it was counted in this boot and in this
// start's namespace: one of an earlier boot was interrupted (and leaves the count), one of another
// namespace may still run where this start cannot see it (and stays counted).
TEST(UpdateBootCountJudgement, AGoneStartFailedOnlyInThisBootAndANamespaceThisStartSees)
{
    struct Case
    {
        const char *name;
        std::function<void(UpdateBootCount::CountedStart &)> counted;
        bool undone;
        qsizetype countedAfter;
    };
    const Case cases[] = {
        {"this boot, this namespace", [](UpdateBootCount::CountedStart &) {}, true, 0},
        {"an earlier boot", [](UpdateBootCount::CountedStart &s) { s.boot = anotherBoot; }, false, 1},
        {"another namespace", [](UpdateBootCount::CountedStart &s) { s.pidNamespace += 1; }, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExchangedUpdate update;
        StartProcess first;
        UpdateBootCount::CountedStart earlier = first.counted();
        c.counted(earlier);
        ASSERT_EQ(update.start(earlier), std::nullopt);
        first.end();
        StartProcess second;
        EXPECT_EQ(update.start(second.counted()).has_value(), c.undone);
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()) == update.old, c.undone);
        if (!c.undone) {
            EXPECT_EQ(update.counted().size(), c.countedAfter);
            EXPECT_TRUE(update.counted().contains(second.counted()));
            EXPECT_TRUE(update.fixture.logCategories().isEmpty());
        }
    }
}

// A start undoes only for a home no other copy runs on, and never while the copy that installed the
// update holds its journal; once that copy has gone, the next start undoes. A start of the backup
// (its program fixed before the exchange) is held to the same.
TEST(UpdateBootCountJudgement, OnlyAStartThatMayActForItsHomeUndoes)
{
    {
        SCOPED_TRACE("another copy runs on the home");
        ExchangedUpdate update;
        StartProcess first;
        update.start(first.counted());
        first.end();
        StartProcess second;
        EXPECT_EQ(update.start(second.counted(), 42, false, false), std::nullopt);
        EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
        EXPECT_EQ(update.counted().size(), 2);
    }
    {
        SCOPED_TRACE("the installing copy holds the journal");
        ExchangedUpdate update;
        StartProcess first;
        update.start(first.counted());
        first.end();
        HoldingChild installer([&update] { UpdateJournalHold::keep(update.backup()); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateJournalHold::isKept(update.backup()); }));
        StartProcess second;
        EXPECT_EQ(update.start(second.counted()), std::nullopt);
        EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
        installer.end();
        EXPECT_FALSE(UpdateJournalHold::isKept(update.backup()));
        second.end();
        StartProcess third;
        EXPECT_EQ(update.start(third.counted()), update.fixture.currentBundle());
        EXPECT_EQ(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
    }
    for (const bool homeIsFree : {false, true}) {
        SCOPED_TRACE(homeIsFree ? "a start of the backup while the installing copy runs"
                                : "a start of the backup while another copy runs on the home");
        ExchangedUpdate update;
        std::optional<HoldingChild> installer;
        if (homeIsFree) {
            installer.emplace([&update] { UpdateJournalHold::keep(update.backup()); });
            ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateJournalHold::isKept(update.backup()); }));
        }
        // The backup holds the old build 41 here.
        EXPECT_EQ(UpdateInstaller::returnToInstalledPath(update.backup(), 41, UpdateRollbackLog(update.logPath()),
                                                         QDateTime::currentDateTimeUtc(), homeIsFree),
                  std::nullopt);
        EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
        EXPECT_TRUE(update.fixture.logCategories().isEmpty());
    }
}

// While another process holds the journal's lock past the wait, a start neither counts nor
// withdraws (and the rollback log says it was not counted), the new build writes no ready mark, and
// an undo changes nothing.
TEST(UpdateBootCountJudgement, WithoutTheJournalsLockNothingIsCountedMarkedOrUndone)
{
    ExchangedUpdate update;
    StartProcess counted;
    ASSERT_EQ(update.start(counted.counted()), std::nullopt);
    const QByteArray countBefore = [&] {
        QFile file(update.count());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(countBefore.isEmpty());
    HoldingChild holder([&update] {
        const int journal = ::open(QFile::encodeName(update.backup() + u".journal").constData(), O_RDONLY);
        ::flock(journal, LOCK_EX);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return journalLockTaken(update.backup()); }));

    StartProcess later;
    EXPECT_EQ(update.start(later.counted()), std::nullopt);
    UpdateBootCount::withdrawStart(update.fixture.currentBundle(), counted.counted());
    EXPECT_FALSE(UpdateInstaller::markReady(update.backup()));
    EXPECT_FALSE(UpdateInstaller::isMarkedReady(update.backup()));
    counted.end();
    const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(update.fixture.currentBundle(), 42, {});
    EXPECT_FALSE(undone.restored);

    QFile file(update.count());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), countBefore);
    EXPECT_NE(UpdateInstallerFixture::snapshot(update.fixture.currentBundle()), update.old);
    EXPECT_EQ(update.fixture.logCategories(), QStringList{QStringLiteral("boot-count-skipped")});
}

// A counted start ended by SIGTERM, SIGHUP or SIGINT takes its line out of the count (the count goes
// when it was the only one) and ends by that signal.
TEST(UpdateBootCountJudgement, ASignalFromTheSessionOrTheUserTakesTheStartBackBeforeItEnds)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        for (const bool alone : {true, false}) {
            SCOPED_TRACE(std::string(::strsignal(signal)) + (alone ? ", counted alone" : ", beside another start"));
            ExchangedUpdate update;
            StartProcess other;
            if (!alone) {
                ASSERT_EQ(update.start(other.counted()), std::nullopt);
            }
            const QString installed = update.fixture.currentBundle();
            const QString log = update.logPath();
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const std::optional<UpdateBootCount::CountedStart> me = UpdateBootCount::thisStart();
                if (!me)
                    std::_Exit(2);
                const UpdateBootCount::CountOutcome outcome = UpdateBootCount::countStart(
                    installed, 42, *me, UpdateRollbackLog(log), QDateTime::currentDateTimeUtc(),
                    [](const QString &) { return false; }, true);
                if (outcome.countedIn.isEmpty())
                    std::_Exit(3);
                UpdateStartWithdrawal::arm(outcome.countedIn, *me);
                ::raise(signal);
                std::_Exit(4);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(update.counted(), alone ? QList<UpdateBootCount::CountedStart>{} : QList{other.counted()});
            EXPECT_EQ(QFileInfo::exists(update.count()), !alone);
        }
    }
}
