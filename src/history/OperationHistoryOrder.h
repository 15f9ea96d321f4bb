#pragma once

#include "OperationHistoryRecord.h"

#include <QList>
#include <QtGlobal>

// The one order of the history and its cap. Pure, thread-safe.
namespace OperationHistoryOrder {

// Whether `a` comes before `b`: the later completion first; then "cleanup" before "uninstall" (plain
// string order of the domain); then by plan id, receipt id and record id as upper-case UUID text,
// an absent id as the empty text, the smaller first.
bool comesBefore(const OperationHistoryRecord &a, const OperationHistoryRecord &b);

// The records in that order (a stable sort) with only the first `limit` kept.
QList<OperationHistoryRecord> sortedAndLimited(QList<OperationHistoryRecord> records, qsizetype limit);

} // namespace OperationHistoryOrder
