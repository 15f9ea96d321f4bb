#pragma once

#include <QFuture>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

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

    template <typename Job>
    auto run(Job &&job) -> QFuture<std::invoke_result_t<std::decay_t<Job> &>>
    {
        using Result = std::invoke_result_t<std::decay_t<Job> &>;
        auto promise = std::make_shared<QPromise<Result>>();
        auto task = std::make_shared<std::decay_t<Job>>(std::forward<Job>(job));
        QFuture<Result> future = promise->future();
        promise->start();
        m_pool.start([promise, task] {
            try {
                if constexpr (std::is_void_v<Result>) {
                    (*task)();
                } else {
                    promise->addResult((*task)());
                }
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return future;
    }

    // Blocks until every job submitted so far has finished.
    void waitForIdle();

private:
    QThreadPool m_pool;
};
