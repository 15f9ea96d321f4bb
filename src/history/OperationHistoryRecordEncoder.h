#pragma once

#include "OperationHistoryRecord.h"

#include <QByteArray>

// Turns one record into its text in the history document: pretty-printed with sorted keys, as an
// element of "entries" stands there (every line after the first indented by four more spaces), so
// that the document is the records' texts in their frame. The store encodes each record once, when
// it takes it in; tests count the records that pass through here. Stateless; any thread.
class OperationHistoryRecordEncoder
{
public:
    virtual ~OperationHistoryRecordEncoder() = default;

    virtual QByteArray encoded(const OperationHistoryRecord &record) const;
};
