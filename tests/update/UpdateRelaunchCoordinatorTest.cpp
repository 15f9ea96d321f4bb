/*
 * Drives UpdateRelaunchCoordinator through whole relaunch attempts against a fake host, without
 * starting a process. A HostScript shared by the test and the host holds the scripted answers, the
 * clock and a log of calls; each pause advances that clock, so timeouts pass without real waiting.
 * A run goes through prepare, launch, polling for the child's report, a liveness check, commit, a
 * second check and the terminate request. The fake only logs that request, so a run where nothing
 * else goes wrong ends as terminationBlocked.
 */
#include "UpdateRelaunchCoordinator.h"
#include "UpdateRelaunchPrinters.h"

#include <QCoroTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr qint32 parentPid = 500;
// Must differ from the parent's pid, as must childPid + 1, which one case uses as a wrong pid.
constexpr qint32 childPid = 4242;
const QString token = QStringLiteral("0F2C7D1E-5B7A-4C3B-9E55-3A4F1C2B6D70");
const QString bundle = QStringLiteral("/Applications/Mirelune.app");

// Returns the same value on each call, so the fake's cancel can check by equality that it was
// given the request prepare handed out.
UpdateRelaunchRequest request()
{
    return {UpdateRelaunchTicket{token, parentPid, bundle, 42, 1.0e9}};
}

// Agrees with the request in token, bundle and build, and with the default launch reply in pid.
// The rejection cases change one of these fields at a time.
UpdateRelaunchChild goodChild()
{
    return {token, childPid, bundle, 42};
}

using Ready = std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure>;

// What the fake host does and what it was asked; the test keeps it while the coordinator owns the host.
struct HostScript
{
    // Seconds, as returned by uptime(). Only a pause moves it.
    double now = 1000;
    // How far each pause moves the clock.
    double step = 0.05;
    std::optional<UpdateRelaunchFailure> prepareFailure;
    // Checked before prepareFailure, so the exception wins if both are set.
    bool prepareThrows = false;
    // Nothing: the launch never reports.
    std::optional<UpdateRelaunchHost::LaunchResult> launchReply = UpdateRelaunchHost::LaunchResult(childPid);
    // One answer per call; when they run out the child is silent.
    std::deque<Ready> readies{Ready(goodChild())};
    bool readyThrows = false;
    // Default construction of this expected means success, so commit passes unless a case replaces
    // it.
    std::expected<void, UpdateRelaunchFailure> commitResult;
    // One answer per call; when they run out the last one holds.
    std::deque<bool> liveness{true};

    // Calls in the order they were made, pauses included; uptime() is not logged.
    QStringList calls;
    int cancels = 0;
};

// A free coroutine that holds its own reference to the script in its frame, so it can resume after
// the host that started it is gone.
QCoro::Task<> advancingPause(std::shared_ptr<HostScript> script)
{
    script->calls.append(QStringLiteral("pause"));
    script->now += script->step;
    // Even a zero sleep goes back to the event loop, which lets the test's wait conditions run and
    // lets it cancel or destroy the coordinator between polls.
    co_await QCoro::sleepFor(0ms);
}

class FakeRelaunchHost : public UpdateRelaunchHost
{
public:
    explicit FakeRelaunchHost(std::shared_ptr<HostScript> script) : m_script(std::move(script)) {}

    double uptime() const override { return m_script->now; }
    // The build is only logged; the returned request is fixed at build 42, the number the tests
    // pass to run().
    std::expected<UpdateRelaunchRequest, UpdateRelaunchFailure> prepare(qint64 build) override
    {
        m_script->calls.append(u"prepare " + QString::number(build));
        if (m_script->prepareThrows)
            throw std::runtime_error("Info.plist unreadable");
        if (m_script->prepareFailure)
            return std::unexpected(*m_script->prepareFailure);
        return request();
    }
    // The completion is called before launch returns, so the coordinator must cope with a reply
    // that arrives that early. With no reply scripted it is dropped uncalled.
    void launch(const UpdateRelaunchRequest &, LaunchCompletion completion) override
    {
        m_script->calls.append(QStringLiteral("launch"));
        if (m_script->launchReply)
            completion(*m_script->launchReply);
    }
    // An empty optional means that no report has arrived yet, an error ends the attempt, and a
    // child is a report still to be checked against the request.
    Ready ready(const UpdateRelaunchRequest &) override
    {
        m_script->calls.append(QStringLiteral("ready"));
        if (m_script->readyThrows)
            throw std::runtime_error("not JSON");
        if (m_script->readies.empty())
            return std::nullopt;
        Ready next = m_script->readies.front();
        m_script->readies.pop_front();
        return next;
    }
    std::expected<void, UpdateRelaunchFailure> commit(const UpdateRelaunchRequest &) override
    {
        m_script->calls.append(QStringLiteral("commit"));
        return m_script->commitResult;
    }
    void cancel(const UpdateRelaunchRequest &cancelled) override
    {
        EXPECT_EQ(cancelled, request());
        m_script->calls.append(QStringLiteral("cancel"));
        ++m_script->cancels;
    }
    bool isLive(const UpdateRelaunchChild &child) override
    {
        // Liveness must be asked about the child that was accepted, with no field altered.
        EXPECT_EQ(child, goodChild());
        m_script->calls.append(QStringLiteral("isLive"));
        const bool live = m_script->liveness.front();
        // Keeps the last answer in place, so {true, false} means alive once and then gone for
        // good. The deque must not be empty, since front() is read without a check.
        if (m_script->liveness.size() > 1)
            m_script->liveness.pop_front();
        return live;
    }
    void requestTermination() override { m_script->calls.append(QStringLiteral("terminate")); }
    QCoro::Task<> pause(CancellationToken) override { return advancingPause(m_script); }

private:
    std::shared_ptr<HostScript> m_script;
};

// The result is shared because the callback that fills it can run long after start() has returned
// its copy.
struct Started
{
    std::shared_ptr<std::optional<UpdateRelaunchFailure>> result =
        std::make_shared<std::optional<UpdateRelaunchFailure>>();
};

// The run proceeds at once up to its first suspension, so its early calls are already logged when
// this returns. The coordinator is also the context of the connection: if it is destroyed first,
// the callback is dropped and the result stays empty.
Started start(UpdateRelaunchCoordinator &coordinator, CancellationToken cancellation = {})
{
    Started started;
    QCoro::connect(coordinator.run(42, cancellation), &coordinator,
                   [result = started.result](UpdateRelaunchFailure failure) { *result = failure; });
    return started;
}

// Seconds on the scripted clock. With the default step of 0.05, the preparation limit takes about
// 40 pauses and the termination limit about 20.
constexpr double preparationTimeout = 2.0;
constexpr double terminationTimeout = 1.0;

std::unique_ptr<UpdateRelaunchCoordinator> coordinatorOver(const std::shared_ptr<HostScript> &script)
{
    return std::make_unique<UpdateRelaunchCoordinator>(std::make_unique<FakeRelaunchHost>(script),
                                                       preparationTimeout, terminationTimeout);
}

// The 10,000 ms are real time and only bound a run that hangs. In that case busy is returned,
// which none of the callers expects, so the comparison fails as well.
UpdateRelaunchFailure runToEnd(const std::shared_ptr<HostScript> &script, CancellationToken cancellation = {})
{
    const auto coordinator = coordinatorOver(script);
    const Started started = start(*coordinator, cancellation);
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.result->has_value(); }, 10000));
    EXPECT_FALSE(coordinator->isRunning());
    return started.result->value_or(UpdateRelaunchFailure::busy);
}

// The change is a plain function pointer, so the lambdas passed in must not capture anything.
UpdateRelaunchChild childWith(void (*change)(UpdateRelaunchChild &))
{
    UpdateRelaunchChild child = goodChild();
    change(child);
    return child;
}

} // namespace

// Once prepare has succeeded, each way of failing must end with exactly one cancel, as the last
// call, after a single launch.
TEST(UpdateRelaunchCoordinator, EveryFailureAfterPrepareAbandonsTheAttemptOnce)
{
    using F = UpdateRelaunchFailure;
    const struct
    {
        const char *name;
        void (*setUp)(HostScript &);
        F expected;
    } cases[] = {
        {"launch fails", [](HostScript &s) { s.launchReply = std::unexpected(F::launchFailed); },
         F::launchFailed},
        {"launched the parent itself", [](HostScript &s) { s.launchReply = parentPid; }, F::invalidChild},
        {"output ends",
         [](HostScript &s) {
             // The first poll finds nothing and the second finds the output closed, so the failure
             // has to surface from a later poll too.
             s.readies = {Ready(std::nullopt), Ready(std::unexpected(F::childExited))};
         },
         F::childExited},
        {"line too long", [](HostScript &s) { s.readies = {Ready(std::unexpected(F::invalidChild))}; },
         F::invalidChild},
        {"line unreadable", [](HostScript &s) { s.readyThrows = true; }, F::evidenceIO},
        {"silent child", [](HostScript &s) { s.readies.clear(); }, F::preparationTimedOut},
        {"another token",
         [](HostScript &s) {
             // Differs from the right token only in letter case, so the comparison must be exact.
             s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.token = c.token.toLower(); }))};
         },
         F::invalidChild},
        {"pid 0",
         [](HostScript &s) { s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.pid = 0; }))}; },
         F::invalidChild},
        {"pid of the parent",
         [](HostScript &s) {
             s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.pid = parentPid; }))};
             // Without a launch reply there is no launched pid to compare with, so only the check
             // against the parent's own pid can reject this child.
             s.launchReply = std::nullopt;
         },
         F::invalidChild},
        {"another pid than launched",
         [](HostScript &s) {
             s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.pid = childPid + 1; }))};
         },
         F::invalidChild},
        {"another bundle",
         [](HostScript &s) {
             // A trailing slash names the same folder but must still be refused: the path is
             // compared as text.
             s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.bundlePath += u'/'; }))};
         },
         F::invalidChild},
        {"another build",
         [](HostScript &s) { s.readies = {Ready(childWith([](UpdateRelaunchChild &c) { c.build = 41; }))}; },
         F::invalidChild},
        {"gone before commit", [](HostScript &s) { s.liveness = {false}; }, F::childExited},
        {"commit refused", [](HostScript &s) { s.commitResult = std::unexpected(F::invalidChild); },
         F::invalidChild},
        {"gone after commit",
         [](HostScript &s) {
             // The first answer serves the check before commit, the second the check after it.
             s.liveness = {true, false};
         },
         F::childExited},
        {"gone while terminating",
         [](HostScript &s) {
             // Two answers are used up around commit and two more while waiting after the
             // terminate request; the fifth reports the child gone during that wait.
             s.liveness = {true, true, true, true, false};
         },
         F::childExited},
        {"never terminates", [](HostScript &) {}, F::terminationBlocked},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = std::make_shared<HostScript>();
        c.setUp(*script);
        EXPECT_EQ(runToEnd(script), c.expected);
        EXPECT_EQ(script->cancels, 1);
        EXPECT_EQ(script->calls.last(), u"cancel");
        EXPECT_EQ(script->calls.count(u"launch"_qs), 1);
        // Termination may be requested only once the child has passed both liveness checks, which
        // just these two cases reach. The view compares the characters of the name; comparing the
        // pointers would not.
        EXPECT_EQ(script->calls.contains(u"terminate"_qs),
                  c.expected == F::terminationBlocked || QByteArrayView(c.name) == "gone while terminating");
    }
}

TEST(UpdateRelaunchCoordinator, TheDeadlinesCountFromLaunchAndFromTheTerminateRequest)
{
    const auto silent = std::make_shared<HostScript>();
    silent->readies.clear();
    EXPECT_EQ(runToEnd(silent), UpdateRelaunchFailure::preparationTimedOut);
    // The tolerance is one step of 0.05 plus a little for rounding, as the deadline is noticed
    // only between pauses.
    EXPECT_NEAR(silent->now, 1000 + preparationTimeout, 0.051);
    // Equal counts show that each poll is followed by one pause and that no extra poll is made
    // once the deadline has passed.
    EXPECT_EQ(silent->calls.count(u"ready"_qs), silent->calls.count(u"pause"_qs));

    const auto blocked = std::make_shared<HostScript>();
    EXPECT_EQ(runToEnd(blocked), UpdateRelaunchFailure::terminationBlocked);
    // The child reports on the first poll, before any pause, so the terminate request falls at
    // 1000 and the run ends near 1001.
    EXPECT_NEAR(blocked->now, 1000 + terminationTimeout, 0.051);
    EXPECT_EQ(blocked->calls.mid(0, 7),
              (QStringList{u"prepare 42"_qs, u"launch"_qs, u"ready"_qs, u"isLive"_qs, u"commit"_qs,
                           u"isLive"_qs, u"terminate"_qs}));

    // A line that arrives on the last poll before the deadline is still taken.
    const auto late = std::make_shared<HostScript>();
    // After 39 empty polls and their pauses the clock is near 1001.95, just short of the limit at
    // 1002, when the 40th poll delivers the child. Ending as terminationBlocked shows that it was
    // accepted.
    late->readies = std::deque<Ready>(39, Ready(std::nullopt));
    late->readies.push_back(Ready(goodChild()));
    EXPECT_EQ(runToEnd(late), UpdateRelaunchFailure::terminationBlocked);
}

TEST(UpdateRelaunchCoordinator, PrepareRefusalsReturnWithoutAnAttempt)
{
    const auto refused = std::make_shared<HostScript>();
    refused->prepareFailure = UpdateRelaunchFailure::unsupportedTarget;
    EXPECT_EQ(runToEnd(refused), UpdateRelaunchFailure::unsupportedTarget);
    // No cancel is logged, because without a request there is nothing to abandon.
    EXPECT_EQ(refused->calls, QStringList{u"prepare 42"_qs});

    const auto throwing = std::make_shared<HostScript>();
    throwing->prepareThrows = true;
    EXPECT_EQ(runToEnd(throwing), UpdateRelaunchFailure::evidenceIO);
    EXPECT_EQ(throwing->calls, QStringList{u"prepare 42"_qs});
}

TEST(UpdateRelaunchCoordinator, ASecondRunIsBusyAndLeavesTheFirstAlone)
{
    const auto script = std::make_shared<HostScript>();
    // A silent child keeps the first run polling while the second one is tried.
    script->readies.clear();
    const auto coordinator = coordinatorOver(script);
    CancellationToken cancellation;
    const Started first = start(*coordinator, cancellation);
    ASSERT_TRUE(coordinator->isRunning());
    // The event loop does not run between this copy and the comparison, so any new entry would
    // come from the second run.
    const QStringList before = script->calls;

    const Started second = start(*coordinator);
    ASSERT_TRUE(second.result->has_value());
    EXPECT_EQ(*second.result, UpdateRelaunchFailure::busy);
    EXPECT_EQ(script->calls, before);
    EXPECT_TRUE(coordinator->isRunning());
    EXPECT_FALSE(first.result->has_value());

    // The first goes on until its own end.
    script->readies = {Ready(goodChild())};
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.result->has_value(); }, 10000));
    EXPECT_EQ(*first.result, UpdateRelaunchFailure::terminationBlocked);
    EXPECT_EQ(script->cancels, 1);
    EXPECT_FALSE(coordinator->isRunning());
}

TEST(UpdateRelaunchCoordinator, CancellationEndsEachWait)
{
    // Already cancelled: prepared and launched, then given up at the first check.
    const auto early = std::make_shared<HostScript>();
    CancellationToken cancelled;
    cancelled.cancel();
    EXPECT_EQ(runToEnd(early, cancelled), UpdateRelaunchFailure::preparationTimedOut);
    // The token is checked before the first poll, so ready is missing, yet the launched attempt is
    // still cancelled.
    EXPECT_EQ(early->calls, (QStringList{u"prepare 42"_qs, u"launch"_qs, u"cancel"_qs}));

    for (const bool whileTerminating : {false, true}) {
        const auto script = std::make_shared<HostScript>();
        // With the clock stopped no deadline can pass. This matters because cancellation gives the
        // same failure codes as the timeouts, and only this rules the timeouts out.
        script->step = 0;
        if (!whileTerminating)
            script->readies.clear();
        const auto coordinator = coordinatorOver(script);
        CancellationToken cancellation;
        const Started started = start(*coordinator, cancellation);
        // Three pauses show that the run is inside the intended wait. With a good child no pause
        // comes before the terminate request, so these belong to the termination wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return script->calls.count(u"pause"_qs) >= 3; }, 10000));
        // The run was given a copy of this token, so the test relies on copies sharing their
        // cancelled state.
        cancellation.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return started.result->has_value(); }, 10000));
        EXPECT_EQ(*started.result, whileTerminating ? UpdateRelaunchFailure::terminationBlocked
                                                    : UpdateRelaunchFailure::preparationTimedOut);
        EXPECT_EQ(script->calls.contains(u"terminate"_qs), whileTerminating);
        EXPECT_EQ(script->cancels, 1);
    }
}

TEST(UpdateRelaunchCoordinator, ACoordinatorDestroyedMidAttemptEndsItsRunSafely)
{
    const auto script = std::make_shared<HostScript>();
    script->readies.clear();
    auto coordinator = coordinatorOver(script);
    auto result = std::make_shared<std::optional<UpdateRelaunchFailure>>();
    // A separate receiver, because with the coordinator as context its destruction would drop the
    // callback and the result would not arrive.
    QObject receiver;
    QCoro::connect(coordinator->run(42, {}), &receiver,
                   [result](UpdateRelaunchFailure failure) { *result = failure; });
    // The run is suspended in its first pause here. When it resumes it must notice that the
    // coordinator is gone and finish without another call to ready, so the count below stays at 1.
    coordinator.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, 10000));
    EXPECT_EQ(*result, UpdateRelaunchFailure::preparationTimedOut);
    EXPECT_EQ(script->calls.count(u"ready"_qs), 1);
}
