#pragma once

#include "PoolJob.h"

#include <QFuture>
#include <QString>
#include <QThreadPool>

// One worker thread that runs jobs one at a time, in the order they were submitted. A serialised
// object owns one and touches its state only from its jobs; callers await the returned future
// (co_await from a coroutine on the UI thread resumes there).
// The destructor waits for the queued jobs to finish; owners cancel long work first.
class SerialExecutor
{
public:
    explicit SerialExecutor(const QString &name = {});
    ~SerialExecutor();

    SerialExecutor(const SerialExecutor &) = delete;
    SerialExecutor &operator=(const SerialExecutor &) = delete;

    template <typename Job> auto run(Job &&job) { return runOnPool(m_pool, std::forward<Job>(job)); }

    // Blocks until every job submitted so far has finished.
    void waitForIdle();

private:
    QThreadPool m_pool;
};
