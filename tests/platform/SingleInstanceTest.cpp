#include "SingleInstance.h"

#include "FileTreeBuilder.h"
#include "PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using SingleInstanceClaim = SingleInstance::Claim;

// A later launch, claiming on a thread of its own while the first copy's thread keeps answering.
std::future<SingleInstanceClaim> laterSingleInstanceLaunch(SingleInstance::Options options)
{
    return std::async(std::launch::async, [options] { return SingleInstance(options).claim(); });
}

SingleInstanceClaim awaitedClaim(std::future<SingleInstanceClaim> &claim)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return claim.wait_for(0s) == std::future_status::ready; }, 60000));
    return claim.get();
}

class SingleInstanceTest : public testing::Test
{
protected:
    // Without a session bus: the lock file in this session folder decides.
    SingleInstance::Options withoutBus() const
    {
        return {.bus = QDBusConnection(QStringLiteral("single-instance-no-bus")),
                .runtimeDirectory = runtime.path(),
                .dataDirectory = data.path()};
    }

    QTemporaryDir runtime;
    // The home's data folder, shared by every copy of a test.
    QTemporaryDir data;
};

} // namespace

TEST_F(SingleInstanceTest, WithoutABusTheLockFileDecidesAndALaterLaunchReachesTheFirst)
{
    std::optional<SingleInstance> first(std::in_place, withoutBus());
    ASSERT_EQ(first->claim(), SingleInstanceClaim::first);
    QSignalSpy activations(&*first, &SingleInstance::activationRequested);

    for (int launch = 1; launch <= 2; ++launch) {
        auto later = laterSingleInstanceLaunch(withoutBus());
        EXPECT_EQ(awaitedClaim(later), SingleInstanceClaim::handedOver) << launch;
        EXPECT_TRUE(QTest::qWaitFor([&] { return activations.size() == launch; }, 10000)) << launch;
    }

    // Gone without a word, as after a crash: the lock file and a socket nobody listens on are left
    // behind, and the next launch is the first again.
    first.reset();
    EXPECT_TRUE(QFile::exists(runtime.path() + u"/Mirelune/instance.lock"));
    FileTreeBuilder(runtime.path()).socket(QStringLiteral("Mirelune/instance.socket"));
    SingleInstance next(withoutBus());
    EXPECT_EQ(next.claim(), SingleInstanceClaim::first);
}

TEST_F(SingleInstanceTest, AHolderThatNeverAnswersLeavesTheLaunchUnanswered)
{
    SingleInstance::Options options = withoutBus();
    options.patience = 300ms;
    QDir().mkpath(runtime.path() + u"/Mirelune");
    const int held = ::open(QFile::encodeName(runtime.path() + u"/Mirelune/instance.lock").constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    SingleInstance later(options);
    EXPECT_EQ(later.claim(), SingleInstanceClaim::unanswered);
    ::close(held);
}

TEST_F(SingleInstanceTest, OnTheSessionBusTheNameDecidesAndActivateReachesTheFirst)
{
    PrivateSessionBus bus;
    const auto onBus = [&](const QString &connection) {
        return SingleInstance::Options{
            .bus = bus.connect(connection), .runtimeDirectory = runtime.path(), .dataDirectory = data.path()};
    };
    std::optional<SingleInstance> first(std::in_place, onBus(QStringLiteral("first")));
    ASSERT_EQ(first->claim(), SingleInstanceClaim::first);
    QSignalSpy activations(&*first, &SingleInstance::activationRequested);
    auto later = laterSingleInstanceLaunch(onBus(QStringLiteral("later")));
    EXPECT_EQ(awaitedClaim(later), SingleInstanceClaim::handedOver);
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations.size() == 1; }, 10000));
    // No lock file was needed.
    EXPECT_FALSE(QFile::exists(runtime.path() + u"/Mirelune/instance.lock"));

    // The copy that leaves lets go of the name with its connection; the next launch is first.
    first.reset();
    bus.disconnect(QStringLiteral("first"));
    SingleInstance next(onBus(QStringLiteral("next")));
    EXPECT_EQ(next.claim(), SingleInstanceClaim::first);

    // A holder that answers nothing is waited for only as long as the patience.
    QDBusConnection silentHolder = bus.connect(QStringLiteral("silent"));
    ASSERT_TRUE(silentHolder.interface()->registerService(QStringLiteral("app.mirelune.Silent")).isValid());
    SingleInstance::Options impatient = onBus(QStringLiteral("impatient"));
    impatient.serviceName = QStringLiteral("app.mirelune.Silent");
    impatient.patience = 300ms;
    EXPECT_EQ(SingleInstance(impatient).claim(), SingleInstanceClaim::unanswered);
}

TEST_F(SingleInstanceTest, CopiesInOtherSessionsOfTheSameHomeFindItHeldAndEnd)
{
    PrivateSessionBus firstBus;
    PrivateSessionBus otherBus;
    QTemporaryDir otherRuntime;
    const auto copyOn = [&](PrivateSessionBus &bus, const QString &connection) {
        return SingleInstance::Options{.bus = bus.connect(connection),
                                       .runtimeDirectory =
                                           &bus == &firstBus ? runtime.path() : otherRuntime.path(),
                                       .dataDirectory = data.path(),
                                       .patience = 300ms};
    };
    std::optional<SingleInstance> first(std::in_place, copyOn(firstBus, QStringLiteral("first")));
    ASSERT_EQ(first->claim(), SingleInstanceClaim::first);

    // On another bus, and with no bus at all: the name is free there, the home is not.
    QDBusConnection otherConnection = otherBus.connect(QStringLiteral("watcher"));
    SingleInstance onOtherBus(copyOn(otherBus, QStringLiteral("second")));
    EXPECT_EQ(onOtherBus.claim(), SingleInstanceClaim::heldElsewhere);
    // It let go of the name it had taken on its own bus.
    EXPECT_FALSE(
        otherConnection.interface()->isServiceRegistered(QStringLiteral("app.mirelune.Mirelune")).value());
    SingleInstance::Options noBus = withoutBus();
    noBus.patience = 300ms;
    EXPECT_EQ(SingleInstance(noBus).claim(), SingleInstanceClaim::heldElsewhere);
    EXPECT_EQ(
        SingleInstance::unreachableMessage(SingleInstanceClaim::heldElsewhere),
        QStringLiteral("Mire Lune 已在此用户的另一个会话中运行，无法切换到那个窗口。请先在那里退出 Mire "
                       "Lune，再重新打开。"));

    // Once the running copy has gone, a copy in any session is the first.
    first.reset();
    firstBus.disconnect(QStringLiteral("first"));
    SingleInstance next(copyOn(otherBus, QStringLiteral("next")));
    EXPECT_EQ(next.claim(), SingleInstanceClaim::first);
}

// Whatever stands at the home's "instance.lock" instead of a regular file, the lock cannot be taken:
// no copy runs on that home, on the bus or without one; each launch lets go of what it claimed and
// ends with a message that names the path and the cause.
TEST_F(SingleInstanceTest, ALockFileThatIsNotARegularFileStopsEveryLaunch)
{
    QTemporaryDir outside;
    const struct
    {
        const char *hazard;
        std::function<void(const QString &path)> plant;
        QString cause;
    } table[]{
        {"symbolic link",
         [&](const QString &path) { ASSERT_TRUE(QFile::link(outside.filePath(u"target"_qs), path)); },
         u"路径中有不允许跟随的符号链接，或符号链接过多"_qs},
        {"folder", [](const QString &path) { ASSERT_TRUE(QDir().mkpath(path)); },
         u"目标是文件夹，不是文件"_qs},
        {"named pipe",
         [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         u"该位置上不是普通文件"_qs},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.hazard);
        QTemporaryDir home;
        QTemporaryDir session;
        const QString lockPath = home.filePath(u"instance.lock"_qs);
        row.plant(lockPath);
        PrivateSessionBus bus;
        QDBusConnection watcher = bus.connect(QStringLiteral("watcher"));
        for (const bool onBus : {true, false}) {
            SingleInstance::Options options{
                .bus = onBus ? bus.connect(QStringLiteral("copy"))
                             : QDBusConnection(QStringLiteral("single-instance-no-bus")),
                .runtimeDirectory = session.path(),
                .dataDirectory = home.path(),
                .patience = 300ms};
            SingleInstance copy(options);
            EXPECT_EQ(copy.claim(), SingleInstanceClaim::homeLockUnavailable);
            EXPECT_EQ(
                copy.homeLockFailureMessage(),
                u"无法使用数据目录中的锁文件 "_qs + lockPath + u"："_qs + row.cause +
                    u"。为避免两个 Mire Lune 同时写入同一份记录，本次启动已停止。请移走该位置上的项目后重新打开。"_qs);
            // The name and the session's lock were let go: the next copy meets the same lock file.
            EXPECT_FALSE(
                watcher.interface()->isServiceRegistered(QStringLiteral("app.mirelune.Mirelune")).value());
            if (onBus)
                bus.disconnect(QStringLiteral("copy"));
        }
        EXPECT_FALSE(QFile::exists(outside.filePath(u"target"_qs)));
    }
}
