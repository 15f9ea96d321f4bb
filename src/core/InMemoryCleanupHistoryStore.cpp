/*
 * Keeps cleanup history in memory, newest first, and logs each append with its arguments whether
 * it succeeds or fails. One mutex guards the entries, the log and the failure setting.
 */
#include "InMemoryCleanupHistoryStore.h"

#include <QFuture>

InMemoryCleanupHistoryStore::InMemoryCleanupHistoryStore(QList<CleanupHistoryEntry> entries)
    : m_entries(std::move(entries))
{
}

QFuture<QList<CleanupHistoryEntry>> InMemoryCleanupHistoryStore::load()
{
    // The lock is taken inside entries(); taking it here as well would deadlock, because QMutex is
    // not recursive.
    return QtFuture::makeReadyFuture(entries());
}

QFuture<std::expected<void, CleanupHistoryAppendError>>
InMemoryCleanupHistoryStore::append(CleanupHistoryEntry entry, OperationPlan plan,
                                    std::optional<ExecutionReceipt> receipt,
                                    std::optional<QString> receiptError, ExecutionResultSet resultSet)
{
    const QMutexLocker locker(&m_lock);
    // The entry is copied because it may still be moved into m_entries below; the other arguments
    // are not needed again.
    m_calls.append(
        {entry, std::move(plan), std::move(receipt), std::move(receiptError), std::move(resultSet)});
    std::expected<void, CleanupHistoryAppendError> result;
    if (m_failure)
        result = std::unexpected(*m_failure);
    else
        m_entries.prepend(std::move(entry));
    return QtFuture::makeReadyFuture(result);
}

void InMemoryCleanupHistoryStore::setAppendFailure(std::optional<CleanupHistoryAppendError> failure)
{
    const QMutexLocker locker(&m_lock);
    // The failure applies to every later append until it is replaced, or cleared with nullopt.
    m_failure = std::move(failure);
}

QList<InMemoryCleanupHistoryStore::AppendCall> InMemoryCleanupHistoryStore::appendCalls() const
{
    const QMutexLocker locker(&m_lock);
    return m_calls;
}

QList<CleanupHistoryEntry> InMemoryCleanupHistoryStore::entries() const
{
    const QMutexLocker locker(&m_lock);
    return m_entries;
}
