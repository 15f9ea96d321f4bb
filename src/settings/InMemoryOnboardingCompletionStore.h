#pragma once

#include "OnboardingCompletionStoring.h"

#include <QtGlobal>

#include <mutex>

// A completion record held in memory, for tests and previews; the application never builds one.
// Guarded by a lock, usable from any thread.
class InMemoryOnboardingCompletionStore final : public OnboardingCompletionStoring
{
public:
    explicit InMemoryOnboardingCompletionStore(bool completed = false) : m_completed(completed) {}

    bool isCompleted() const override
    {
        std::lock_guard guard(m_lock);
        return m_completed;
    }

    void markCompleted() override
    {
        std::lock_guard guard(m_lock);
        m_completed = true;
        ++m_writes;
    }

    qint64 writes() const
    {
        std::lock_guard guard(m_lock);
        return m_writes;
    }

private:
    mutable std::mutex m_lock;
    bool m_completed;
    qint64 m_writes = 0;
};
