/*
 * Sets the reason and the formatted interval into translated patterns for the visible line and its
 * spoken value. Each pattern is filled by one two-argument arg call, so a "%2" inside the reason
 * is left as it is.
 */
#include "SystemHealthCadenceLine.h"

#include "SystemHealthFormatters.h"

#include <QCoreApplication>

namespace SystemHealthCadenceLine {

namespace {

QString cadenceLineText(const char *text)
{
    return QCoreApplication::translate("SystemHealthCadenceLine", text);
}

} // namespace

QString text(const QString &reason, double intervalSeconds)
{
    return cadenceLineText("采样节奏：%1（当前间隔 %2）")
        .arg(reason, SystemHealthFormatters::duration(intervalSeconds));
}

QString accessibleValue(const QString &reason, double intervalSeconds)
{
    return cadenceLineText("%1，当前间隔 %2").arg(reason, SystemHealthFormatters::duration(intervalSeconds));
}

QString accessibleName()
{
    return cadenceLineText("采样节奏说明");
}

} // namespace SystemHealthCadenceLine
