#include "SystemHealthLoopSleep.h"

#include <QCoroSignal>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <stop_token>

namespace {

QCoro::Task<> healthLoopTimerWait(double seconds, CancellationToken cancellation)
{
    if (cancellation.isCancelled())
        co_return;
    QTimer timer;
    timer.setSingleShot(true);
    // Passes are seconds apart; letting the system group the wake-up with others costs nothing.
    timer.setTimerType(Qt::CoarseTimer);
    timer.setInterval(std::chrono::milliseconds(qint64(std::max(seconds, 0.0) * 1000)));
    // A cancel on the UI thread ends the wait at once: the timer fires now instead of later.
    std::stop_callback wake(cancellation.stopToken(), [&timer] { timer.setInterval(0); timer.start(); });
    timer.start();
    co_await qCoro(&timer, &QTimer::timeout);
}

} // namespace

SystemHealthLoopSleep timerLoopSleep()
{
    return healthLoopTimerWait;
}
