#include "ExecutionReceiptBuilder.h"
#include "FixedClock.h"
#include "TemporaryHome.h"
#include "UninstallCompletionText.h"
#include "UninstallExecutionFixture.h"
#include "UninstallExecutor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace UninstallExecutionFixture;

// The completion card decides "the bundle moved" from the receipt's first item, while the section
// decides whether to place the recheck panel from the report's applicationMoved. On every verified
// receipt of a real run the two must agree, or the card would offer "返回所选应用" beside a recheck of a
// bundle that is gone (or the reverse).
TEST(UninstallCompletionAgreement, TheCardAndTheReportAgreeOnWhetherTheBundleMoved)
{
    enum class Disturbance
    {
        none,
        bundleGone,
        leftoverGone,
        stoppedBeforeStart,
    };
    struct Row
    {
        const char *name;
        Disturbance disturbance;
        bool moved;
    };
    const Row rows[]{
        {"everything moved", Disturbance::none, true},
        {"the bundle vanished before its move", Disturbance::bundleGone, false},
        {"a leftover vanished before its move", Disturbance::leftoverGone, true},
        {"stopped before the first item", Disturbance::stoppedBeforeStart, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryHome home;
        const StandardLocations locations = home.locations();
        FixedClock clock;
        const FixtureApplication application = makeApplication(locations, 2);
        const FrozenUninstallOperation frozen = scanAndFreeze(locations, clock.now());
        ASSERT_EQ(frozen.executionCandidates.size(), 3);
        CancellationToken cancellation;
        switch (row.disturbance) {
        case Disturbance::none:
            break;
        case Disturbance::bundleGone:
            ASSERT_TRUE(QDir(application.bundlePath).removeRecursively());
            break;
        case Disturbance::leftoverGone:
            ASSERT_TRUE(QDir(application.leftoverPaths.first()).removeRecursively());
            break;
        case Disturbance::stoppedBeforeStart:
            cancellation.cancel();
            break;
        }

        UninstallExecutor executor(locations, nullptr, clock.clock());
        const UninstallExecutionReport report = runToEnd(executor, frozen.executionCandidates, cancellation);
        const auto receipt =
            ExecutionReceiptBuilder().build(frozen.plan, resultSetOf(report), QUuid::createUuid());
        ASSERT_TRUE(receipt) << receipt.error().description().toStdString();

        const UninstallCompletionText card = UninstallCompletionText::of(*receipt, report.applicationName);
        EXPECT_EQ(report.applicationMoved, row.moved);
        EXPECT_EQ(card.applicationMoved, report.applicationMoved);
        EXPECT_EQ(card.offersReturn, !report.applicationMoved);
        if (row.moved) {
            EXPECT_FALSE(QFile::exists(application.bundlePath));
        }
    }
}
