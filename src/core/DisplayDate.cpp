/*
 * Formats moments for the screens by converting them to local time and writing the parts through
 * the given locale.
 */
#include "DisplayDate.h"

namespace DisplayDate {

namespace {

QString displayDateTimeFormat(TimeStyle timeStyle)
{
    return timeStyle == TimeStyle::standard ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
}

} // namespace

QString abbreviated(const QDateTime &moment, TimeStyle timeStyle, const QLocale &locale)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    // Only the date pattern depends on the language: 3 May 2024 gives "2024年5月3日" in Chinese and
    // "3 May 2024" in English.
    const QString dateFormat =
        locale.language() == QLocale::Chinese ? QStringLiteral("yyyy年M月d日") : QStringLiteral("d MMM yyyy");
    return QStringLiteral("%1 %2").arg(locale.toString(local.date(), dateFormat),
                                       locale.toString(local.time(), displayDateTimeFormat(timeStyle)));
}

QString timeOfDay(const QDateTime &moment, TimeStyle timeStyle, const QLocale &locale)
{
    if (!moment.isValid())
        return {};
    return locale.toString(moment.toLocalTime().time(), displayDateTimeFormat(timeStyle));
}

} // namespace DisplayDate
