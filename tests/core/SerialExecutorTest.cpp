/*
 * Tests the executor that runs submitted jobs one after another on another thread and hands back a
 * future for each, along with the token used to stop a running job. Results are taken either by
 * blocking on the future or by awaiting it in a coroutine, which needs a running event loop to
 * resume.
 */
#include "CancellationToken.h"
#include "SerialExecutor.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(SerialExecutor, RunsJobsOneAtATimeInSubmissionOrderOffTheCallingThread)
{
    SerialExecutor executor(QStringLiteral("test"));
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running = 0;
    std::atomic<int> overlap = 0;
    std::vector<QFuture<int>> futures;
    for (int i = 0; i < 20; ++i) {
        futures.push_back(executor.run([&, i] {
            // fetch_add() returns the value before the addition, so anything but 0 means another
            // job was still between here and the fetch_sub() below.
            if (running.fetch_add(1) != 0)
                ++overlap;
            EXPECT_NE(QThread::currentThread(), QCoreApplication::instance()->thread());
            // Keeps each job busy for a moment, so jobs running side by side would have time to
            // overlap.
            QThread::usleep(200);
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            running.fetch_sub(1);
            return i * i;
        }));
    }
    // result() blocks until that job is done. After this loop no job is left running, and order
    // can be read without the mutex.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(futures[i].result(), i * i);
    EXPECT_EQ(overlap.load(), 0);
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

TEST(SerialExecutor, CoroutineResumesOnTheUiThreadWithTheResult)
{
    SerialExecutor executor;
    QThread *uiThread = QThread::currentThread();
    bool done = false;
    int value = 0;
    bool resumedOnUiThread = false;
    // The lambda needs a name that outlives the coroutine: its captures live in the closure
    // object, not in the coroutine frame.
    auto flow = [&]() -> QCoro::Task<> {
        value = co_await executor.run([] { return 41 + 1; });
        resumedOnUiThread = QThread::currentThread() == uiThread;
        done = true;
    };
    flow();
    // Processes events while waiting. Blocking this thread instead would keep the coroutine from
    // resuming on it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(resumedOnUiThread);
}

TEST(SerialExecutor, AJobThatThrowsFailsOnlyItsOwnFuture)
{
    SerialExecutor executor;
    // The return type is spelled out because a body that only throws would be deduced as void.
    auto failing = executor.run([]() -> int { throw std::runtime_error("boom"); });
    auto next = executor.run([] { return 7; });
    EXPECT_THROW(failing.waitForFinished(), std::runtime_error);
    EXPECT_EQ(next.result(), 7);
}

TEST(CancellationToken, CopiesShareOneStopRequest)
{
    CancellationToken token;
    // Copied before cancel() is called, so the job can see the request only if copies share their
    // state.
    const CancellationToken workerCopy = token;
    SerialExecutor executor;
    std::atomic<bool> started = false;
    auto work = executor.run([workerCopy, &started] {
        started = true;
        int spins = 0;
        // The bound ends the loop after 10000 sleeps of at least 100 microseconds, about a second,
        // so a lost request fails the test instead of hanging it.
        while (!workerCopy.isCancelled() && spins < 10000) {
            QThread::usleep(100);
            ++spins;
        }
        return workerCopy.isCancelled();
    });
    // Waits for the job to be running; otherwise the token might be cancelled before the loop is
    // reached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 5000));
    token.cancel();
    EXPECT_TRUE(work.result());
    EXPECT_FALSE(CancellationToken().isCancelled());
}
