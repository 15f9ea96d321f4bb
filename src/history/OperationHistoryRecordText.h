#pragma once

#include "OperationHistoryRecord.h"

#include <QString>

// The texts a history record shows in the list and in its detail: the domain's title, the one-line
// status counts ("未知" for a count the record does not know), the completion time, the succeeded
// capacity and the row's spoken label, and the rule that tells a warning notice from an informational
// one. Pure; any thread.
namespace OperationHistoryRecordText {

// "应用卸载" for the domain "uninstall", "磁盘清理" for anything else.
QString domainTitle(const OperationHistoryRecord &record);
// "shippingbox" for an uninstall, "internaldrive" otherwise.
QString domainSymbol(const OperationHistoryRecord &record);
// "成功 a · 失败 b · 跳过 c · 中止 d · 未执行 e", counts in the locale's grouped integers.
QString statusLine(const OperationHistoryStatusCounts &counts);
// The capacity text of the summary's succeeded bytes.
QString succeededBytesText(const OperationHistoryRecord &record);
// Abbreviated date and standard time, as the list shows it.
QString listCompletedAtText(const OperationHistoryRecord &record);
// Complete date and standard time, as the detail's header shows it.
QString detailCompletedAtText(const OperationHistoryRecord &record);
// Domain, title, completion, status line and succeeded capacity in one sentence; the domain is left
// out when the title opens with it.
QString rowAccessibleName(const OperationHistoryRecord &record);
// True when the notice speaks of damage ("损坏", "損壞" or "corrupt", any case).
bool isCorruptionNotice(const QString &notice);

} // namespace OperationHistoryRecordText
