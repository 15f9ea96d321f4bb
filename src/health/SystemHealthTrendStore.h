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
// A stored document of any version whose series decode is taken as it is, and the next recorded
// sample writes it back in the current version. One that cannot be read or decoded is moved aside
// once (its bytes kept beside it), logged, and the store starts empty without a word; the next
// recorded sample writes a new document. Only when it cannot even be moved aside is it kept byte
// for byte: the store then records in memory and reports every record as a failed save until
// clear() replaces the file.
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
    // A stored file that cannot be used nor moved aside is kept until the user clears the trends.
    bool m_keepsStoredFile = false;
    SerialExecutor m_executor{QStringLiteral("SystemHealthTrendStore")};
};
