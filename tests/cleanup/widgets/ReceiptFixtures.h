#pragma once

#include "ExecutionReceipt.h"

// Receipts the widget tests show: nothing planned, all moved, a mixed run, a run the user stopped,
// and a large run. All of the cleanup domain, started and completed on 3 May 2024.
namespace ReceiptFixtures {

ExecutionReceipt empty();
// Three files, all moved, with the Trash-space warning.
ExecutionReceipt allMoved();
// One moved, one failed, one skipped, one not executed; the warning.
ExecutionReceipt mixed();
// One moved, one aborted at the boundary, two not executed; stopped by the user.
ExecutionReceipt aborted();
// `count` moved files.
ExecutionReceipt large(int count);

ExecutionReceiptItem item(qint64 order, ExecutionReceiptItemStatus status, qint64 estimatedBytes = 2048);

} // namespace ReceiptFixtures
