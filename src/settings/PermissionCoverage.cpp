/*
 * Reduces a scan summary to three facts and picks the sentence that explains them. The choice runs
 * from no result, through completed scans, to cancelled ones, each of the latter two split by
 * whether the count is zero.
 */
#include "PermissionCoverage.h"

#include "DisplayNumber.h"
#include "PermissionGuidance.h"

#include <QCoreApplication>

#include <algorithm>

PermissionCoverage PermissionCoverage::ofScanSummary(bool hasSummary, qint64 unreadableDirectoryCount,
                                                     bool cancelled)
{
    // scanCompleted is false here but true in a default-constructed value, so the two compare
    // unequal although summary() gives the same sentence for both.
    if (!hasSummary)
        return {0, false, false};
    // A count of -3 becomes 0, which for a scan that was not cancelled leads to the "已全部统计"
    // sentence.
    return {std::max<qint64>(unreadableDirectoryCount, 0), true, !cancelled};
}

QString PermissionCoverage::summary() const
{
    if (!hasScanResult)
        return QCoreApplication::translate("PermissionCoverage", "尚未进行扫描，无法给出覆盖情况。");
    const QString count = DisplayNumber::groupedInteger(unreadableDirectoryCount);
    const QString &recheck = PermissionGuidance::recheckButtonTitle();
    if (scanCompleted) {
        if (unreadableDirectoryCount == 0)
            return QCoreApplication::translate("PermissionCoverage",
                                               "已全部统计：本次扫描没有未能完成统计的目录。");
        // Both values go in with one arg() call, which fills %1 with the count and %2 with the
        // button title in a single pass; translations may reorder the markers but must keep them.
        return QCoreApplication::translate(
                   "PermissionCoverage",
                   "%1 个目录未能完成统计；授权或调整访问条件后可重新扫描，覆盖情况以实际扫描结果为准。"
                   "回到本应用时会自动重新检测权限状态（也可点「%2」）。")
            .arg(count, recheck);
    }
    // Only cancelled scans get here. A zero count proves nothing about full coverage in that case,
    // so the sentence asks for a new scan instead of reporting success.
    if (unreadableDirectoryCount == 0)
        return QCoreApplication::translate("PermissionCoverage",
                                           "本次扫描未完成；重新扫描可获得完整覆盖情况。"
                                           "回到本应用时会自动重新检测权限状态（也可点「%1」）。")
            .arg(recheck);
    return QCoreApplication::translate("PermissionCoverage",
                                       "本次扫描未完成，%1 个目录未能完成统计；重新扫描可获得完整覆盖情况。"
                                       "回到本应用时会自动重新检测权限状态（也可点「%2」）。")
        .arg(count, recheck);
}
