#pragma once

#include "ExecutionResultReasonCode.h"
#include "StoredWords.h"

#include <QString>
#include <QtGlobal>

// The outcome of one plan item.
enum class ExecutionReceiptItemStatus
{
    succeeded,
    failed,
    skipped,
    aborted,
    notExecuted
};

template <> struct StoredWords<ExecutionReceiptItemStatus>
{
    static constexpr StoredWord<ExecutionReceiptItemStatus> table[]{
        {ExecutionReceiptItemStatus::succeeded, u"succeeded"},
        {ExecutionReceiptItemStatus::failed, u"failed"},
        {ExecutionReceiptItemStatus::skipped, u"skipped"},
        {ExecutionReceiptItemStatus::aborted, u"aborted"},
        {ExecutionReceiptItemStatus::notExecuted, u"notExecuted"},
    };
};

// What an executor reports for one plan item: the item's id and 0-based position as it saw them, the
// path it acted on, the status with its result code and the user-facing reason sentence, and the
// bytes actually moved (0 unless it succeeded). Only the receipt builder turns it into something
// shown or stored. Plain value, any thread.
struct ExecutionItemResult
{
    QString itemID;
    qint64 order = 0;
    QString originalPath;
    ExecutionReceiptItemStatus status = ExecutionReceiptItemStatus::notExecuted;
    ExecutionResultReasonCode reasonCode = ExecutionResultReasonCode::unknownExecutorResult;
    QString reasonText;
    qint64 actualBytes = 0;

    bool operator==(const ExecutionItemResult &) const = default;
};
