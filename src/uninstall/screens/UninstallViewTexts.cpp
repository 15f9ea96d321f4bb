/*
 * Gives QML locale-grouped counts, alone or inside the coverage notice, both through the same
 * formatter so they look alike.
 */
#include "UninstallViewTexts.h"

#include "DisplayNumber.h"

#include <QCoreApplication>

QString UninstallViewTexts::scanCoverageNoticeTitle(qint64 unreadCount)
{
    return QCoreApplication::translate("UninstallViewTexts", "扫描完成，但有 %1 个位置未能读取")
        .arg(DisplayNumber::groupedInteger(unreadCount));
}

QString UninstallViewTexts::count(qint64 value)
{
    return DisplayNumber::groupedInteger(value);
}
