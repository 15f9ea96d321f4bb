#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

// Runs one job on a thread pool and hands back its future; an exception the job throws is stored
// in the future. Callers await the future (co_await from a coroutine on the UI thread resumes there).
template <typename Job>
auto runOnPool(QThreadPool &pool, Job &&job) -> QFuture<std::invoke_result_t<std::decay_t<Job> &>>
{
    using Result = std::invoke_result_t<std::decay_t<Job> &>;
    auto promise = std::make_shared<QPromise<Result>>();
    auto task = std::make_shared<std::decay_t<Job>>(std::forward<Job>(job));
    QFuture<Result> future = promise->future();
    promise->start();
    pool.start([promise, task] {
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
