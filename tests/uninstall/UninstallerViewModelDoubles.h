/*
 * Lets a test decide when each asynchronous scan, uninstall run or identity probe ends. The
 * scanner and executor doubles record a call in a LatchedCalls list and hand back an unfinished
 * future; the test later picks the call by index and ends it with a report or an exception. The
 * footprint probe instead blocks its calling thread on a semaphore while closed. Lists and probe
 * state are guarded because calls can arrive on workers while the test reads.
 */
#pragma once

#include "AppAssociationScanning.h"
#include "AppFootprintIdentityProbing.h"
#include "AppResidueScanning.h"
#include "ApplicationScanning.h"
#include "UninstallExecuting.h"

#include <QList>
#include <QMutex>
#include <QPromise>
#include <QSemaphore>

#include <atomic>
#include <exception>
#include <memory>
#include <tuple>

// The calls of one scripted operation: each call's arguments, its token and a promise that the test
// fulfils with finish() or fail(). Calls may come from any thread (the recheck scans from a worker);
// the test reads and ends them on its own. Thread-safe.
template <typename Report, typename... Arguments> class LatchedCalls
{
public:
    struct Call
    {
        // Leaves out the token and keeps the order of the template parameters, so a test reads an
        // argument with std::get by position.
        std::tuple<Arguments...> arguments;
        CancellationToken cancellation;
        // Shared because QPromise is move-only, while a Call is copied out of the list on each
        // read.
        std::shared_ptr<QPromise<Report>> promise;
    };

    // Appends the call before the future is handed out, so indexes follow the order of arrival,
    // starting at 0.
    QFuture<Report> add(CancellationToken cancellation, Arguments... arguments)
    {
        auto promise = std::make_shared<QPromise<Report>>();
        promise->start();
        const QMutexLocker locker(&m_lock);
        m_calls.append({std::tuple<Arguments...>(std::move(arguments)...), std::move(cancellation), promise});
        return promise->future();
    }

    void finish(qsizetype index, const Report &report)
    {
        // The promise is copied out first, so the lock is free again when finishing runs a
        // continuation. One that calls add() would otherwise deadlock on this non-recursive mutex.
        const std::shared_ptr<QPromise<Report>> promise = (*this)[index].promise;
        promise->addResult(report);
        promise->finish();
    }

    void fail(qsizetype index, std::exception_ptr error)
    {
        const std::shared_ptr<QPromise<Report>> promise = (*this)[index].promise;
        promise->setException(std::move(error));
        promise->finish();
    }

    // Ends every call still open with an empty report, so that no flow is left suspended.
    void finishPending()
    {
        // size() is read anew each round, so a call added while an earlier one is being finished
        // is ended too.
        for (qsizetype index = 0; index < size(); ++index) {
            if (!(*this)[index].promise->future().isFinished())
                finish(index, Report{});
        }
    }

    qsizetype size() const
    {
        const QMutexLocker locker(&m_lock);
        return m_calls.size();
    }
    // Returns a copy, so the list may grow on another thread while the test uses it. The index
    // must be below size().
    Call operator[](qsizetype index) const
    {
        const QMutexLocker locker(&m_lock);
        return m_calls[index];
    }
    Call last() const
    {
        const QMutexLocker locker(&m_lock);
        return m_calls.last();
    }

private:
    mutable QMutex m_lock;
    QList<Call> m_calls;
};

class LatchedApplicationScanner final : public ApplicationScanning
{
public:
    QFuture<ApplicationScanReport> scan(CancellationToken cancellation,
                                        ApplicationScanProgressHandler progress) override
    {
        return calls.add(std::move(cancellation), std::move(progress));
    }

    LatchedCalls<ApplicationScanReport, ApplicationScanProgressHandler> calls;
};

class LatchedResidueScanner final : public AppResidueScanning
{
public:
    QFuture<ResidueScanReport> scan(InstalledApplication application, CancellationToken cancellation) override
    {
        return calls.add(std::move(cancellation), std::move(application));
    }

    LatchedCalls<ResidueScanReport, InstalledApplication> calls;
};

class LatchedAssociationScanner final : public AppAssociationScanning
{
public:
    QFuture<AppAssociationReport> scan(InstalledApplication application, bool enabled,
                                       CancellationToken cancellation) override
    {
        return calls.add(std::move(cancellation), std::move(application), enabled);
    }

    LatchedCalls<AppAssociationReport, InstalledApplication, bool> calls;
};

class LatchedUninstallExecutor final : public UninstallExecuting
{
public:
    QFuture<UninstallExecutionReport> moveToTrash(QList<UninstallItemCandidate> candidates,
                                                  CancellationToken cancellation,
                                                  UninstallProgressHandler progress) override
    {
        return calls.add(std::move(cancellation), std::move(candidates), std::move(progress));
    }

    LatchedCalls<UninstallExecutionReport, QList<UninstallItemCandidate>, UninstallProgressHandler> calls;
};

// An identity probe that reports the scanned bundle unchanged. While closed, each probe waits on the
// worker until the test opens one more; the destructor opens every waiting one. Thread-safe.
class LatchedFootprintProbe
{
public:
    ~LatchedFootprintProbe() { open(); }

    // Lets every probe through, waiting or not.
    void open()
    {
        // Cleared before the release: a probe that still saw the gate closed finds a permit, and
        // later ones skip the gate.
        m_state->closed = false;
        m_state->gate.release(1 << 20);
    }

    void close() { m_state->closed = true; }
    void releaseOne() { m_state->gate.release(1); }

    // Includes probes still waiting at the gate, so a test can see that a worker has arrived
    // before it releases it.
    int probeCount() const
    {
        const QMutexLocker locker(&m_state->lock);
        return m_state->count;
    }

    AppFootprintIdentityProbing probing() const
    {
        // The lambda owns a share of the state, so a probe still running on a worker keeps the
        // gate and lock alive after this object is gone.
        return {[state = m_state](const InstalledApplication &application) {
            {
                // Unlocked again before the gate, so probeCount() does not block while a probe
                // waits.
                const QMutexLocker locker(&state->lock);
                ++state->count;
            }
            if (state->closed)
                state->gate.acquire();
            AppFootprintIdentityProbe probe;
            probe.exists = true;
            probe.isDirectory = true;
            probe.deviceID = application.deviceID;
            probe.inode = application.inode;
            probe.logicalBytes = application.logicalBytes;
            probe.modifiedSeconds = application.modifiedSeconds;
            probe.modifiedNanoseconds = application.modifiedNanoseconds;
            probe.bundleIdentifierReread = application.bundleIdentifier;
            return probe;
        }};
    }

private:
    struct State
    {
        std::atomic_bool closed = false;
        QSemaphore gate;
        mutable QMutex lock;
        int count = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
