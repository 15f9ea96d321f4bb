#pragma once

#include <QString>
#include <QtGlobal>

// Byte counts on receipts, in units of 1024: "0 KB" for nothing, "1 KB" below one kilobyte, otherwise
// the largest unit (TB, GB, MB, KB) not above the count, rounded to two decimals and written with no,
// one or two decimals as the rounded value needs ("1.5 MB", "1.25 KB", "1024 MB"). Pure, thread-safe.
namespace ExecutionReceiptCapacityFormatter {

QString string(qint64 byteCount);

} // namespace ExecutionReceiptCapacityFormatter
