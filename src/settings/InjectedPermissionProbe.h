#pragma once

#include "PermissionStatusProbing.h"

#include <mutex>

// A permission probe that answers from memory, for tests and previews; the application never builds
// one. The answer is read and replaced under a lock, so it may be queried from any thread.
class InjectedPermissionProbe final : public PermissionStatusProbing
{
public:
    explicit InjectedPermissionProbe(PermissionStatusSnapshot snapshot = {}) : m_snapshotValue(snapshot) {}

    QCoro::Task<PermissionStatusSnapshot> snapshot() override { co_return currentSnapshot(); }

    PermissionStatusSnapshot currentSnapshot() const
    {
        std::lock_guard guard(m_lock);
        return m_snapshotValue;
    }

    void setSnapshot(PermissionStatusSnapshot snapshot)
    {
        std::lock_guard guard(m_lock);
        m_snapshotValue = snapshot;
    }

private:
    mutable std::mutex m_lock;
    PermissionStatusSnapshot m_snapshotValue;
};
