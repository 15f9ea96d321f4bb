#pragma once

#include "ExecutionItemResult.h"
#include "ToneLabel.h"

// The fixed title, symbol and colour of a receipt item status, used alike by the status grid and the
// item rows. Pure; any thread.
namespace ReceiptStatusStyle {

ToneLabel of(ExecutionReceiptItemStatus status);

} // namespace ReceiptStatusStyle
