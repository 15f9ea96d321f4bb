/*
 * Derives a receipt's totals from its items at each call, so they cannot disagree with the list.
 * Items that were not moved add nothing to either total.
 */
#include "SpaceAnalysisTrashReceipt.h"

#include "SaturatingSum.h"

#include <algorithm>

qsizetype SpaceAnalysisTrashReceipt::movedCount() const
{
    return std::count_if(items.cbegin(), items.cend(),
                         [](const SpaceAnalysisTrashReceiptItem &item) { return item.movedToTrash; });
}

qint64 SpaceAnalysisTrashReceipt::movedBytes() const
{
    qint64 total = 0;
    for (const SpaceAnalysisTrashReceiptItem &item : items)
        if (item.movedToTrash)
            total = SaturatingSum::add(total, item.bytes);
    return total;
}
