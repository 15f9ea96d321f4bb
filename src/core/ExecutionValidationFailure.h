#pragma once

#include "ExecutionResultReasonCode.h"

#include <QString>

// Why the last re-check refused an item, or how a refused move is reported: the result code that
// goes into the item's result and the Chinese sentence shown to the user and kept in the receipt.
// Plain value, any thread.
struct ExecutionValidationFailure
{
    ExecutionResultReasonCode reasonCode = ExecutionResultReasonCode::unknownExecutorResult;
    QString reasonText;

    bool operator==(const ExecutionValidationFailure &) const = default;
};
