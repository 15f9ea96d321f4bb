/*
 * Checks how the permission model publishes the answers of an asynchronous probe. One probe
 * answers with a preset snapshot; the other keeps its queries open so that a test can settle them
 * in a chosen order or after the model is gone. Each refresh is a coroutine task that the test
 * holds and waits for through the event loop. Coverage is set separately and has to survive the
 * refreshes unchanged.
 */
#include "PermissionStatusViewModel.h"
#include "FixedClock.h"
#include "InjectedPermissionProbe.h"

#include <QCoroFuture>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The future is taken by value, so it lives in the coroutine frame for as long as the task is
// suspended.
QCoro::Task<PermissionStatusSnapshot> permissionGatedAnswer(QFuture<PermissionStatusSnapshot> answer)
{
    co_return co_await answer;
}

// A probe whose queries stay open until the test answers them, in any order.
class GatedPermissionProbe final : public PermissionStatusProbing
{
public:
    QCoro::Task<PermissionStatusSnapshot> snapshot() override
    {
        // The promise is shared with m_open because a QPromise that is destroyed before it
        // finishes cancels its future, which would end the query without an answer.
        auto promise = std::make_shared<QPromise<PermissionStatusSnapshot>>();
        promise->start();
        m_open.push_back(promise);
        return permissionGatedAnswer(promise->future());
    }

    std::size_t openQueries() const { return m_open.size(); }

    // Queries are numbered from 0 in the order of the snapshot calls. The result goes in before
    // finish, since a finished promise accepts no more results. A number that was never opened
    // makes at() throw.
    void answer(std::size_t query, PermissionStatusSnapshot snapshot)
    {
        m_open.at(query)->addResult(snapshot);
        m_open.at(query)->finish();
    }

private:
    std::vector<std::shared_ptr<QPromise<PermissionStatusSnapshot>>> m_open;
};

// Waiting with qWaitFor keeps the event loop running, so a suspended task can resume. After ten
// seconds without completion the expectation fails instead of hanging the run.
void permissionRefreshFinished(QCoro::Task<> &refresh)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return refresh.isReady(); }, 10000));
}

constexpr PermissionStatusSnapshot permissionBothGranted{PermissionStatus::granted,
                                                         PermissionStatus::granted};
constexpr PermissionStatusSnapshot permissionDiskDenied{PermissionStatus::denied, PermissionStatus::granted};

} // namespace

TEST(PermissionStatusViewModel, StartsUnknownWithoutAQueryAndKeepsTheCoverageThroughARefresh)
{
    FixedClock clock;
    auto probe = std::make_shared<InjectedPermissionProbe>(permissionDiskDenied);
    PermissionStatusViewModel model(probe, clock.clock());
    EXPECT_EQ(model.snapshot(),
              (PermissionStatusSnapshot{PermissionStatus::unknown, PermissionStatus::unknown}));
    // Building the model asks nothing: without a refresh there is no query time, and both statuses
    // stay unknown.
    EXPECT_FALSE(model.lastQueriedAt().has_value());
    EXPECT_EQ(model.coverageSummary(), QStringLiteral("尚未进行扫描，无法给出覆盖情况。"));

    // Seven directories unread, a scan result present, the scan not completed.
    const PermissionCoverage written{7, true, false};
    model.setCoverage(written);
    // The spies come after setCoverage, so its own signal is not counted and the expected 0 speaks
    // for the refresh alone.
    QSignalSpy coverageChanges(&model, &PermissionStatusViewModel::coverageChanged);
    QSignalSpy snapshotChanges(&model, &PermissionStatusViewModel::snapshotChanged);
    QCoro::Task<> refresh = model.refresh();
    permissionRefreshFinished(refresh);

    EXPECT_EQ(model.snapshot(), permissionDiskDenied);
    EXPECT_EQ(model.fullDiskAccessStatusWord(), QStringLiteral("denied"));
    EXPECT_EQ(model.lastQueriedAt(), clock.now());
    EXPECT_EQ(model.coverage(), written);
    EXPECT_EQ(coverageChanges.count(), 0);
    EXPECT_EQ(snapshotChanges.count(), 1);

    // A later query replaces the earlier answer and its time.
    probe->setSnapshot(permissionBothGranted);
    // Moving the clock makes a query time left over from the first refresh differ from now().
    clock.advance(5000);
    QCoro::Task<> again = model.refresh();
    permissionRefreshFinished(again);
    EXPECT_EQ(model.snapshot(), permissionBothGranted);
    EXPECT_EQ(model.lastQueriedAt(), clock.now());
    EXPECT_EQ(model.coverage(), written);
}

TEST(PermissionStatusViewModel, OverlappingRefreshesAllPublishAndTheLastToFinishStands)
{
    FixedClock clock;
    auto probe = std::make_shared<GatedPermissionProbe>();
    PermissionStatusViewModel model(probe, clock.clock());
    const PermissionCoverage written{3, true, true};
    model.setCoverage(written);
    QSignalSpy snapshotChanges(&model, &PermissionStatusViewModel::snapshotChanged);

    QCoro::Task<> first = model.refresh();
    QCoro::Task<> second = model.refresh();
    // Two open queries show that the second refresh neither waits for the first nor joins it. The
    // answers below need both to exist, hence the ASSERT.
    ASSERT_EQ(probe->openQueries(), 2u);

    // The later query finishes first; the earlier one, finishing last, decides.
    probe->answer(1, permissionBothGranted);
    permissionRefreshFinished(second);
    EXPECT_EQ(model.snapshot(), permissionBothGranted);
    clock.advance(1000);
    probe->answer(0, permissionDiskDenied);
    permissionRefreshFinished(first);

    EXPECT_EQ(model.snapshot(), permissionDiskDenied);
    // The clock moved on after the second refresh had finished, so this match shows that the time
    // is taken when the answer arrives, not when refresh was called.
    EXPECT_EQ(model.lastQueriedAt(), clock.now());
    EXPECT_EQ(snapshotChanges.count(), 2);
    EXPECT_EQ(model.coverage(), written);
}

TEST(PermissionStatusViewModel, AQueryOutlivingItsModelPublishesNothing)
{
    auto probe = std::make_shared<GatedPermissionProbe>();
    auto model = std::make_unique<PermissionStatusViewModel>(probe);
    QCoro::Task<> refresh = model->refresh();
    // The model goes while its query is still open. The task must nevertheless reach its end once
    // the answer comes, so code after the await must not touch the model unless it knows that it
    // still exists.
    model.reset();
    probe->answer(0, permissionBothGranted);
    permissionRefreshFinished(refresh);
}
