#include "SystemHealthLoopSleep.h"

#include <QCoroFuture>
#include <QPromise>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <stop_token>

namespace {

QCoro::Task<> healthLoopTimerWait(double seconds, CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        co_return;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> done = promise->future();
    const auto finish = [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    };
    QTimer timer;
    timer.setSingleShot(true);
    // Passes are seconds apart; letting the system group the wake-up with others costs nothing.
    timer.setTimerType(Qt::CoarseTimer);
    timer.setInterval(std::chrono::milliseconds(qint64(std::max(seconds, 0.0) * 1000)));
    QObject::connect(&timer, &QTimer::timeout, &timer, finish);
    // A cancel (on the UI thread) ends the wait at once.
    const std::stop_callback wake(cancellation.stopToken(), finish);
    timer.start();
    co_await done;
}

} // namespace

SystemHealthLoopSleep timerLoopSleep()
{
    return healthLoopTimerWait;
}
