#pragma once

#include "SerialExecutor.h"
#include "SystemHealthDocumentAccessing.h"
#include "SystemHealthTrendPersistenceError.h"
#include "SystemHealthTrends.h"

#include <QFuture>

#include <expected>
#include <memory>
#include <optional>

// The serialised holder of the trend document. It loads the stored document when built, records one
// sample at a time (saving the whole document after each) and clears on request, remembering whether
// the last save of a record failed. Every call runs on its own worker in the order made; callers
// await the futures.
//
// A stored file it cannot use (unreadable, undecodable or of another version) is never overwritten
// by a record: the store starts empty, keeps recording in memory, reports every record as a failed
// save, and leaves the file byte for byte until clear() replaces it; saving resumes from then on.
// Only a missing file starts a fresh document.
class SystemHealthTrendStore
{
public:
    explicit SystemHealthTrendStore(std::shared_ptr<SystemHealthDocumentAccessing> access);

    QFuture<void> record(const SystemHealthSample &sample);
    // The new, empty document; or the failure, with the held document and the file unchanged.
    QFuture<std::expected<SystemHealthTrends, SystemHealthTrendPersistenceError>> clear();
    QFuture<SystemHealthTrends> current();
    QFuture<std::optional<SystemHealthTrendPersistenceError>> currentPersistFailure();
    QString storageLocation() const { return m_access->locationDescription(); }

private:
    void load();
    std::optional<SystemHealthTrendPersistenceError>
    persist(const SystemHealthTrends &trends, SystemHealthTrendPersistenceError::Operation operation);

    std::shared_ptr<SystemHealthDocumentAccessing> m_access;
    SystemHealthTrends m_cached;
    std::optional<SystemHealthTrendPersistenceError> m_lastPersistFailure;
    // A stored file that cannot be used is kept until the user clears the trends.
    bool m_keepsStoredFile = false;
    SerialExecutor m_executor{QStringLiteral("SystemHealthTrendStore")};
};
