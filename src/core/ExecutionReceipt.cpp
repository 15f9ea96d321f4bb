/*
 * Counts items by status with a fresh scan, independent of the stored succeededCount.
 */
#include "ExecutionReceipt.h"

#include <algorithm>

qint64 ExecutionReceipt::count(ExecutionReceiptItemStatus status) const
{
    return std::count_if(items.cbegin(), items.cend(),
                         [status](const ExecutionReceiptItem &item) { return item.status == status; });
}
