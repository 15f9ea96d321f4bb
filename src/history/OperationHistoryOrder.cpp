/*
 * Sorts history records newest first and cuts the list to a limit. Equal times are told apart by
 * domain, plan ID, receipt ID and at last the record's own ID, so the result does not depend on
 * the order of arrival unless all of these agree.
 */
#include "OperationHistoryOrder.h"

#include "UuidText.h"

#include <algorithm>

namespace OperationHistoryOrder {

namespace {

QString idText(const std::optional<QUuid> &id)
{
    return id ? UuidText::of(*id) : QString();
}

} // namespace

bool comesBefore(const OperationHistoryRecord &a, const OperationHistoryRecord &b)
{
    if (a.completedAt != b.completedAt)
        return a.completedAt > b.completedAt;
    if (a.domain != b.domain)
        return a.domain < b.domain;
    // A missing ID compares as an empty string and so comes before a present one.
    if (const QString planA = idText(a.planID), planB = idText(b.planID); planA != planB)
        return planA < planB;
    if (const QString receiptA = idText(a.receiptID), receiptB = idText(b.receiptID); receiptA != receiptB)
        return receiptA < receiptB;
    return UuidText::of(a.id) < UuidText::of(b.id);
}

QList<OperationHistoryRecord> sortedAndLimited(QList<OperationHistoryRecord> records, qsizetype limit)
{
    std::stable_sort(records.begin(), records.end(), comesBefore);
    // A limit below zero counts as zero, so -1 empties the list instead of passing a negative size
    // to resize.
    if (records.size() > limit)
        records.resize(std::max<qsizetype>(limit, 0));
    return records;
}

} // namespace OperationHistoryOrder
