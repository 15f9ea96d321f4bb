#pragma once

#include "OperationHistoryRecord.h"
#include "OperationHistoryStoreError.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <expected>

// What one load of the history gives: the records, newest first and at most the store's cap, and the
// notices kept in the document (import results or the note left by clearing).
struct OperationHistoryLoadOutcome
{
    QList<OperationHistoryRecord> records;
    QStringList notices;

    bool operator==(const OperationHistoryLoadOutcome &) const = default;
};

// What the history page needs of the store: read the records and clear them. Implementations are
// serialised objects; the page awaits the futures on the UI thread.
class OperationHistoryReading
{
public:
    using LoadResult = std::expected<OperationHistoryLoadOutcome, OperationHistoryStoreError>;
    using ChangeResult = std::expected<void, OperationHistoryStoreError>;

    virtual ~OperationHistoryReading() = default;

    virtual QFuture<LoadResult> load() = 0;
    virtual QFuture<ChangeResult> clear() = 0;
};
