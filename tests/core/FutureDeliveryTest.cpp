#include "FutureDelivery.h"

#include <QCoreApplication>
#include <QFutureInterface>
#include <QTest>

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A worker's future finished by hand in the two steps a pool thread takes: the future is marked
// finished (and a waiting thread wakes), then the continuations attached to it run. A caller on the UI
// thread may come between the two.
class SteppedWork : public QFutureInterface<int>
{
public:
    SteppedWork() { reportStarted(); }
    void markFinished(int result)
    {
        reportResult(result);
        QFutureInterfaceBase::reportFinished();
    }
    void runContinuations() const { runContinuation(); }
    void finish(int result)
    {
        markFinished(result);
        runContinuations();
    }
};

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
        SteppedWork work;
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
    SteppedWork failed;
    int delivered = 0;
    deliverWhenFinished(failed.future(), &context, [&delivered](int) { ++delivered; });
    failed.reportException(std::make_exception_ptr(std::runtime_error("listing failed")));
    failed.reportFinished();

    auto gone = std::make_unique<QObject>();
    SteppedWork orphaned;
    deliverWhenFinished(orphaned.future(), gone.get(), [&delivered](int) { ++delivered; });
    gone.reset();
    orphaned.finish(7);

    // A third piece of work, handed over after both, shows that the event loop has come past them.
    SteppedWork last;
    bool lastDelivered = false;
    deliverWhenFinished(last.future(), &context, [&lastDelivered](int) { lastDelivered = true; });
    last.finish(1);
    ASSERT_TRUE(QTest::qWaitFor([&lastDelivered] { return lastDelivered; }, 5000));
    settleEvents();
    EXPECT_EQ(delivered, 0);
}
