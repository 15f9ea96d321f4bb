/*
 * Turns durations, fractions and byte counts into short display texts, rounding the first two
 * through one shared helper.
 */
#include "SystemHealthFormatters.h"

#include "ByteCountFormatter.h"

#include <QCoreApplication>

#include <cmath>

namespace SystemHealthFormatters {

namespace {

// std::round settles halves first (2.5 becomes 3), and the 'f' format with no decimals keeps large
// values out of exponent notation.
QString healthFormattersWholeNumber(double value)
{
    return QString::number(std::round(value), 'f', 0);
}

} // namespace

// The unit is chosen before rounding, so 3599 s stays in minutes and reads "60 分钟".
QString duration(double seconds)
{
    if (seconds < 60)
        return QCoreApplication::translate("SystemHealthFormatters", "%1 秒")
            .arg(healthFormattersWholeNumber(seconds));
    if (seconds < 3600)
        return QCoreApplication::translate("SystemHealthFormatters", "%1 分钟")
            .arg(healthFormattersWholeNumber(seconds / 60));
    return QCoreApplication::translate("SystemHealthFormatters", "%1 小时")
        .arg(healthFormattersWholeNumber(seconds / 3600));
}

QString percent(double fraction)
{
    return healthFormattersWholeNumber(fraction * 100) + QLatin1Char('%');
}

QString bytes(qint64 byteCount)
{
    return ByteCountFormatter(ByteCountFormatter::kilobytes | ByteCountFormatter::megabytes |
                              ByteCountFormatter::gigabytes)
        .string(byteCount);
}

} // namespace SystemHealthFormatters
