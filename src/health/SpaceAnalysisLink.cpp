#include "SpaceAnalysisLink.h"

#include "DisplayNumber.h"
#include "SystemHealthFormatters.h"

#include <QCoreApplication>

QString SpaceAnalysisLink::note() const
{
    if (!hasResult)
        return QCoreApplication::translate("SpaceAnalysisLink", "尚未进行空间分析，无法给出可清理估计。");
    return QCoreApplication::translate("SpaceAnalysisLink", "最近一次空间分析统计到的大文件 %1 项，合计 %2。")
        .arg(DisplayNumber::groupedInteger(largeFileCount), SystemHealthFormatters::bytes(largeFileBytes));
}
