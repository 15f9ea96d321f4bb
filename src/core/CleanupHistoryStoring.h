#pragma once

#include "CleanupHistoryEntry.h"
#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationPlan.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// Why a finished run could not be recorded: the sink's own sentence, which the cleanup screen shows
// as its history warning unchanged.
struct CleanupHistoryAppendError
{
    QString text;

    QString description() const { return text; }

    bool operator==(const CleanupHistoryAppendError &) const = default;
};

// Where the cleanup screen's model records every finished run and reads past ones. The application
// hands it the operation history's adapter (whose list of past runs is empty; the history page reads
// the store itself); the older file store is CleanupHistoryStore. Implementations are serialised or
// thread-safe; callers await the futures.
class CleanupHistoryStoring
{
public:
    virtual ~CleanupHistoryStoring() = default;

    // Past runs, newest first; never fails (an unreadable source gives an empty list).
    virtual QFuture<QList<CleanupHistoryEntry>> load() = 0;

    // Records one finished run: its summary, the frozen plan, the receipt or, without one, the text
    // of the receipt error, and the executor's results.
    virtual QFuture<std::expected<void, CleanupHistoryAppendError>>
    append(CleanupHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) = 0;
};
