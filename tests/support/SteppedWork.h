#pragma once

#include <QFutureInterface>

// A worker's future finished by hand in the two steps a pool thread takes: the future is marked
// finished (and a waiting thread wakes), then the continuations attached to it run. A caller on
// another thread may come between the two.
template <typename T> class SteppedWork : public QFutureInterface<T>
{
public:
    SteppedWork() { this->reportStarted(); }
    void markFinished(const T &result)
    {
        this->reportResult(result);
        QFutureInterfaceBase::reportFinished();
    }
    void runContinuations() const { this->runContinuation(); }
    void finish(const T &result)
    {
        markFinished(result);
        runContinuations();
    }
};
