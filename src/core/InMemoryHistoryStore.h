#pragma once

#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationPlan.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QString>

#include <expected>
#include <optional>

// A history sink for tests, for any sink interface shaped like CleanupHistoryStoring (load, and
// append of an entry with its plan, receipt or receipt error, and results): keeps its entries in
// memory (newest first), records every append with everything it was given, and answers appends
// with the failure set for it, if any (a failed append keeps nothing). Futures are ready at once.
// Thread-safe.
template <typename Storing, typename Entry, typename AppendError>
class InMemoryHistoryStore final : public Storing
{
public:
    // One append as it was asked for.
    struct AppendCall
    {
        Entry entry;
        OperationPlan plan;
        std::optional<ExecutionReceipt> receipt;
        std::optional<QString> receiptError;
        ExecutionResultSet resultSet;
    };

    explicit InMemoryHistoryStore(QList<Entry> entries = {}) : m_entries(std::move(entries)) {}

    QFuture<QList<Entry>> load() override { return QtFuture::makeReadyFuture(entries()); }

    QFuture<std::expected<void, AppendError>> append(Entry entry, OperationPlan plan,
                                                     std::optional<ExecutionReceipt> receipt,
                                                     std::optional<QString> receiptError,
                                                     ExecutionResultSet resultSet) override
    {
        const QMutexLocker locker(&m_lock);
        std::expected<void, AppendError> result;
        if (m_failure)
            result = std::unexpected(*m_failure);
        else
            m_entries.prepend(entry);
        m_calls.append({std::move(entry), std::move(plan), std::move(receipt), std::move(receiptError),
                        std::move(resultSet)});
        return QtFuture::makeReadyFuture(result);
    }

    void setAppendFailure(std::optional<AppendError> failure)
    {
        const QMutexLocker locker(&m_lock);
        m_failure = std::move(failure);
    }

    QList<AppendCall> appendCalls() const
    {
        const QMutexLocker locker(&m_lock);
        return m_calls;
    }

    QList<Entry> entries() const
    {
        const QMutexLocker locker(&m_lock);
        return m_entries;
    }

private:
    mutable QMutex m_lock;
    QList<Entry> m_entries;
    QList<AppendCall> m_calls;
    std::optional<AppendError> m_failure;
};
