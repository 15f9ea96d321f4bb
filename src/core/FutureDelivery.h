#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

// Hands a worker's result to `take` on the thread of `context`, from its event loop, once the future
// has finished: exactly once, and never inside this call, even when the work finished before it. Work
// that failed or was cancelled hands nothing over, and nothing comes once `context` is gone. Call it on
// the thread of `context`.
//
// QFuture::then is no substitute, with a context or without: where the work finishes as the
// continuation is attached, Qt 6.4 runs that continuation at once inside then(), and its worker then
// runs the same continuation a second time, emptied by the first run, which ends the process. Work
// whose result is made into another future makes it in the same job instead.
template <typename T, typename Take>
void deliverWhenFinished(const QFuture<T> &future, QObject *context, Take take)
{
    auto *watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, take = std::move(take)]() mutable {
                         watcher->deleteLater();
                         if (!watcher->isCanceled() && watcher->future().resultCount() > 0)
                             take(watcher->result());
                     });
    watcher->setFuture(future);
}
