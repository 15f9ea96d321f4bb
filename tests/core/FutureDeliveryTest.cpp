#include "FutureDelivery.h"
#include "SteppedWork.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

enum class Attached
{
    beforeTheWorkFinishes,
    betweenTheWorkersTwoSteps,
    afterTheWorkFinished
};

// Every event posted so far, and those they post in turn, delivered.
void settleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

// The result reaches the context once, from the event loop, however the work's end falls against the
// moment it is asked for; in particular when the work is marked finished but its worker has still to
// run what is attached to it.
TEST(FutureDelivery, HandsTheResultOverOnceFromTheEventLoopWhereverTheWorksEndFalls)
{
    for (const Attached attached : {Attached::beforeTheWorkFinishes, Attached::betweenTheWorkersTwoSteps,
                                    Attached::afterTheWorkFinished}) {
        SCOPED_TRACE(int(attached));
        QObject context;
        SteppedWork<int> work;
        QList<int> delivered;
        if (attached == Attached::afterTheWorkFinished)
            work.finish(7);
        if (attached == Attached::betweenTheWorkersTwoSteps)
            work.markFinished(7);
        deliverWhenFinished(work.future(), &context, [&delivered](int result) { delivered.append(result); });
        EXPECT_TRUE(delivered.isEmpty()) << "handed over inside the call that asked for it";
        if (attached == Attached::beforeTheWorkFinishes)
            work.finish(7);
        if (attached == Attached::betweenTheWorkersTwoSteps)
            work.runContinuations();
        ASSERT_TRUE(QTest::qWaitFor([&delivered] { return !delivered.isEmpty(); }, 5000));
        settleEvents();
        EXPECT_EQ(delivered, QList<int>{7});
    }
}

// Work that failed hands nothing over, nor does work that ends after its context has gone.
TEST(FutureDelivery, HandsNothingOverForFailedWorkOrAGoneContext)
{
    QObject context;
    SteppedWork<int> failed;
    int delivered = 0;
    deliverWhenFinished(failed.future(), &context, [&delivered](int) { ++delivered; });
    failed.reportException(std::make_exception_ptr(std::runtime_error("listing failed")));
    failed.reportFinished();

    auto gone = std::make_unique<QObject>();
    SteppedWork<int> orphaned;
    deliverWhenFinished(orphaned.future(), gone.get(), [&delivered](int) { ++delivered; });
    gone.reset();
    orphaned.finish(7);

    // A third piece of work, handed over after both, shows that the event loop has come past them.
    SteppedWork<int> last;
    bool lastDelivered = false;
    deliverWhenFinished(last.future(), &context, [&lastDelivered](int) { lastDelivered = true; });
    last.finish(1);
    ASSERT_TRUE(QTest::qWaitFor([&lastDelivered] { return lastDelivered; }, 5000));
    settleEvents();
    EXPECT_EQ(delivered, 0);
}
