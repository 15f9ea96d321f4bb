/*
 * Keeps history entries and a log of append() calls in memory behind one lock, and answers with
 * futures that are already finished. While setAppendFailure() has a failure set, append() reports
 * it and leaves the entries alone, but still logs the call.
 */
#include "InMemoryUninstallHistoryStore.h"

InMemoryUninstallHistoryStore::InMemoryUninstallHistoryStore(QList<UninstallHistoryEntry> entries)
    : m_entries(std::move(entries))
{
}

QFuture<QList<UninstallHistoryEntry>> InMemoryUninstallHistoryStore::load()
{
    // entries() takes the lock itself, so it is not taken here.
    return QtFuture::makeReadyFuture(entries());
}

QFuture<std::expected<void, UninstallHistoryAppendError>>
InMemoryUninstallHistoryStore::append(UninstallHistoryEntry entry, OperationPlan plan,
                                      std::optional<ExecutionReceipt> receipt,
                                      std::optional<QString> receiptError, ExecutionResultSet resultSet)
{
    const QMutexLocker locker(&m_lock);
    const bool keep = !m_failure;
    // The entry is copied here because the log below moves it away. Newest goes first: appending A
    // and then B leaves B, A.
    if (keep)
        m_entries.prepend(entry);
    m_calls.append({std::move(entry), std::move(plan), std::move(receipt), std::move(receiptError),
                    std::move(resultSet)});
    if (!keep)
        return QtFuture::makeReadyFuture(std::expected<void, UninstallHistoryAppendError>(
            std::unexpected(*m_failure)));
    return QtFuture::makeReadyFuture(std::expected<void, UninstallHistoryAppendError>());
}

void InMemoryUninstallHistoryStore::setAppendFailure(std::optional<UninstallHistoryAppendError> failure)
{
    const QMutexLocker locker(&m_lock);
    m_failure = std::move(failure);
}

QList<InMemoryUninstallHistoryStore::AppendCall> InMemoryUninstallHistoryStore::appendCalls() const
{
    const QMutexLocker locker(&m_lock);
    return m_calls;
}

QList<UninstallHistoryEntry> InMemoryUninstallHistoryStore::entries() const
{
    const QMutexLocker locker(&m_lock);
    return m_entries;
}
