#pragma once

#include "CleanupHistoryStoring.h"
#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationPlan.h"
#include "UninstallHistoryEntry.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// Why a finished uninstall could not be recorded: the sink's own sentence, shown by the uninstaller
// as its history warning unchanged, exactly as for a cleanup run.
using UninstallHistoryAppendError = CleanupHistoryAppendError;

// Where the uninstaller's model records every finished run and reads past ones. The application
// hands it the operation history's adapter (whose list of past runs is empty; the history page reads
// the store itself); the older file store is UninstallHistoryStore. Implementations are serialised or
// thread-safe; callers await the futures.
class UninstallHistoryStoring
{
public:
    virtual ~UninstallHistoryStoring() = default;

    // Past runs, newest first; never fails (an unreadable source gives an empty list).
    virtual QFuture<QList<UninstallHistoryEntry>> load() = 0;

    // Records one finished run: its summary, the frozen plan, the receipt or, without one, the text
    // of the receipt error, and the executor's results.
    virtual QFuture<std::expected<void, UninstallHistoryAppendError>>
    append(UninstallHistoryEntry entry, OperationPlan plan, std::optional<ExecutionReceipt> receipt,
           std::optional<QString> receiptError, ExecutionResultSet resultSet) = 0;
};
