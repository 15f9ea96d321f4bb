/*
 * Chains a record's JSON form into the document's entry layout, keeping nothing.
 */
#include "OperationHistoryRecordEncoder.h"

#include "OperationHistoryDocumentText.h"

QByteArray OperationHistoryRecordEncoder::encoded(const OperationHistoryRecord &record) const
{
    return OperationHistoryDocumentText::entryText(record.toJson());
}
