/*
 * Converts dates to and from Unix seconds, seconds since the 2001 reference date, and ISO 8601
 * text. The numeric forms go through whole milliseconds, while the text form carries whole
 * seconds. Dates are built in UTC, and bad input gives an invalid date or no value.
 */
#include "StoredDate.h"

#include <QRegularExpression>

#include <cmath>

namespace StoredDate {

namespace {
constexpr double referenceOffset = 978307200.0; // 2001-01-01T00:00:00Z in Unix seconds
}

double toUnixSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime fromUnixSeconds(double seconds)
{
    // Rounding NaN or an infinity to an integer has no meaningful result, so these become an
    // invalid date. fromReferenceSeconds relies on this too, as adding the offset leaves them
    // non-finite.
    if (!std::isfinite(seconds))
        return {};
    // Rounding, not truncating, recovers the millisecond when the product falls just below a whole
    // number.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

double toReferenceSeconds(const QDateTime &date)
{
    // Subtracting in whole milliseconds and dividing once keeps 0.123 as 0.123 rather than
    // 0.12299990654 after the offset is taken from an already rounded double.
    return double(date.toMSecsSinceEpoch() - qint64(referenceOffset) * 1000) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    return fromUnixSeconds(seconds + referenceOffset);
}

QString toIso8601(const QDateTime &date)
{
    // Going through whole seconds drops any fraction, so a date with milliseconds does not survive
    // a round trip through text exactly.
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(date.toSecsSinceEpoch(), Qt::UTC);
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

std::optional<QDateTime> fromIso8601(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(Z|([+-])(\d{2}):(\d{2}))$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The pattern checks only digits and layout; "2023-02-30" or hour 24 matches it and is refused
    // here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (match.captured(7) != u"Z") {
        const int hours = match.captured(9).toInt();
        const int minutes = match.captured(10).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 3600 + minutes * 60) * (match.captured(8) == u"-" ? -1 : 1);
    }
    const QDateTime local(day, time, Qt::UTC);
    // The written time is first taken as UTC, then the offset is removed: 12:00:00+02:00 has an
    // offset of 7200 seconds and becomes 10:00:00 UTC.
    return local.addSecs(-offsetSeconds);
}

} // namespace StoredDate
