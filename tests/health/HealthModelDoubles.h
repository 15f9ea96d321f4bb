#pragma once

#include "FixedClock.h"
#include "InMemorySystemHealthDocumentAccess.h"
#include "SystemHealthDocumentAccessing.h"
#include "SystemHealthLoopSleep.h"
#include "SystemHealthSampling.h"

#include <QCoroFuture>
#include <QList>
#include <QMutex>
#include <QPromise>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <stop_token>

// Hands out copies of one sample stamped by a fixed clock that moves `stepMilliseconds` after each.
// While held, answers wait until released, so a test can act in the middle of a pass. UI thread only.
class ScriptedHealthSampler : public SystemHealthSampling
{
public:
    QFuture<SystemHealthSample> sample() override
    {
        ++m_calls;
        SystemHealthSample next = m_sample;
        next.capturedAt = m_clock.now();
        m_clock.advance(m_stepMilliseconds);
        auto promise = std::make_shared<QPromise<SystemHealthSample>>();
        promise->start();
        promise->addResult(next);
        if (m_holding)
            m_held.append(promise);
        else
            promise->finish();
        return promise->future();
    }

    void setSample(const SystemHealthSample &sample) { m_sample = sample; }
    void setStep(qint64 milliseconds) { m_stepMilliseconds = milliseconds; }
    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        for (const auto &promise : std::as_const(m_held))
            promise->finish();
        m_held.clear();
    }
    int calls() const { return m_calls; }
    int heldCount() const { return int(m_held.size()); }
    FixedClock &clock() { return m_clock; }

private:
    SystemHealthSample m_sample;
    FixedClock m_clock;
    qint64 m_stepMilliseconds = 5000;
    bool m_holding = false;
    int m_calls = 0;
    QList<std::shared_ptr<QPromise<SystemHealthSample>>> m_held;
};

// The loop's wait, ended by the test: records each requested interval; a cancellation ends a wait
// at once. UI thread only.
class ManualHealthLoopSleep
{
public:
    SystemHealthLoopSleep function()
    {
        return [state = m_state](double seconds, CancellationToken cancellation) -> QCoro::Task<> {
            auto promise = std::make_shared<QPromise<void>>();
            promise->start();
            state->requested.append(seconds);
            state->pending.append(promise);
            ++state->active;
            const auto finish = [promise] {
                if (!promise->future().isFinished())
                    promise->finish();
            };
            std::stop_callback onCancel(cancellation.stopToken(), finish);
            co_await promise->future();
            --state->active;
        };
    }

    // Ends the oldest wait still pending; false when none is.
    bool wake()
    {
        while (!m_state->pending.isEmpty()) {
            const auto promise = m_state->pending.takeFirst();
            if (!promise->future().isFinished()) {
                promise->finish();
                return true;
            }
        }
        return false;
    }
    const QList<double> &requested() const { return m_state->requested; }
    // Waits begun and not yet over.
    int active() const { return m_state->active; }

private:
    struct State
    {
        QList<double> requested;
        QList<std::shared_ptr<QPromise<void>>> pending;
        int active = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// The trend document in memory, whose writes can be held at a gate so that a test can act while a
// recording is on its way. Writes happen on the trend store's worker.
class GatedHealthDocumentAccess : public SystemHealthDocumentAccessing
{
public:
    std::expected<std::optional<QByteArray>, int> read() override { return m_memory.read(); }
    bool write(const QByteArray &bytes) override
    {
        QMutexLocker locker(&m_mutex);
        ++m_writesStarted;
        while (m_closed)
            m_opened.wait(&m_mutex);
        locker.unlock();
        return m_memory.write(bytes);
    }
    std::optional<QString> setAside() override { return m_memory.setAside(); }
    QString locationDescription() const override { return QStringLiteral("内存中的趋势文档"); }

    void close()
    {
        QMutexLocker locker(&m_mutex);
        m_closed = true;
    }
    void open()
    {
        QMutexLocker locker(&m_mutex);
        m_closed = false;
        m_opened.wakeAll();
    }
    int writesStarted() const
    {
        QMutexLocker locker(&m_mutex);
        return m_writesStarted;
    }
    InMemorySystemHealthDocumentAccess &memory() { return m_memory; }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_opened;
    bool m_closed = false;
    int m_writesStarted = 0;
    InMemorySystemHealthDocumentAccess m_memory;
};
