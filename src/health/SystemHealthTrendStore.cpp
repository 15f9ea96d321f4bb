/*
 * Keeps the trend document in memory and writes it to storage after a recorded sample. The held
 * document, the last failure and the keep flag are touched only by jobs on the one executor, so
 * they need no lock. Reads are queued as well and therefore see the outcome of records requested
 * before them. Saving goes through persist(), which returns a failure as a value and leaves it to
 * the caller whether to remember it.
 */
#include "SystemHealthTrendStore.h"

#include "HealthLogging.h"

#include <cstring>

using PersistenceOperation = SystemHealthTrendPersistenceError::Operation;
using PersistenceReason = SystemHealthTrendPersistenceError::Reason;

SystemHealthTrendStore::SystemHealthTrendStore(std::shared_ptr<SystemHealthDocumentAccessing> access)
    : m_access(std::move(access))
{
    // Queued first, so the load runs before any caller's job. The executor is the last member
    // declared, so the fields load() uses are already constructed.
    m_executor.run([this] { load(); });
}

void SystemHealthTrendStore::load()
{
    // An error means the read failed; a success holding nothing means there is no document yet,
    // which keeps the empty default and is not logged.
    const std::expected<std::optional<QByteArray>, int> stored = m_access->read();
    if (stored && !stored->has_value())
        return;
    // Any version is taken as it is; the next recorded sample writes it back in the current one.
    const std::optional<SystemHealthTrends> decoded =
        stored ? SystemHealthTrends::fromJson(**stored) : std::optional<SystemHealthTrends>();
    if (decoded) {
        m_cached = *decoded;
        return;
    }
    const char *why = stored ? "cannot be decoded" : std::strerror(stored.error());
    if (const std::optional<QString> aside = m_access->setAside()) {
        qCWarning(lcHealth, "The trend document in %s %s; it was moved to %s and trends start empty.",
                  qUtf8Printable(m_access->locationDescription()), why, qUtf8Printable(*aside));
        return;
    }
    qCWarning(lcHealth,
              "The trend document in %s %s and cannot be moved aside; it is kept and samples are not saved "
              "until the trends are cleared.",
              qUtf8Printable(m_access->locationDescription()), why);
    m_keepsStoredFile = true;
}

QFuture<void> SystemHealthTrendStore::record(const SystemHealthSample &sample)
{
    return m_executor.run([this, sample] {
        // Memory is updated before the save, so a failed write loses no point: the next successful
        // save writes the whole document. That success also resets the failure, as persist() then
        // returns nothing.
        m_cached = m_cached.recording(sample);
        m_lastPersistFailure = m_keepsStoredFile
                                   ? SystemHealthTrendPersistenceError{PersistenceOperation::record,
                                                                       PersistenceReason::writeFailed}
                                   : persist(m_cached, PersistenceOperation::record);
    });
}

QFuture<std::expected<SystemHealthTrends, SystemHealthTrendPersistenceError>> SystemHealthTrendStore::clear()
{
    return m_executor.run([this]() -> std::expected<SystemHealthTrends, SystemHealthTrendPersistenceError> {
        const SystemHealthTrends empty = SystemHealthTrends::empty();
        // Saved before any member changes, so the early return leaves the cache, the keep flag and
        // the last record failure as they were. This failure goes to the caller alone.
        if (const std::optional<SystemHealthTrendPersistenceError> failure =
                persist(empty, PersistenceOperation::clear))
            return std::unexpected(*failure);
        m_cached = empty;
        m_lastPersistFailure.reset();
        m_keepsStoredFile = false;
        return empty;
    });
}

QFuture<SystemHealthTrends> SystemHealthTrendStore::current()
{
    return m_executor.run([this] { return m_cached; });
}

QFuture<std::optional<SystemHealthTrendPersistenceError>> SystemHealthTrendStore::currentPersistFailure()
{
    return m_executor.run([this] { return m_lastPersistFailure; });
}

std::optional<SystemHealthTrendPersistenceError>
SystemHealthTrendStore::persist(const SystemHealthTrends &trends, PersistenceOperation operation)
{
    // Encoded before the write, so a document that cannot be encoded never reaches the file.
    const std::optional<QByteArray> bytes = trends.toJson();
    if (!bytes)
        return SystemHealthTrendPersistenceError{operation, PersistenceReason::encodeFailed};
    if (!m_access->write(*bytes))
        return SystemHealthTrendPersistenceError{operation, PersistenceReason::writeFailed};
    return std::nullopt;
}
