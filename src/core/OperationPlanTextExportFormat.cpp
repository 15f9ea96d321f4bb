#include "OperationPlanTextExportFormat.h"

#include <QCoreApplication>

namespace OperationPlanTextExportFormat {

namespace {

// Characters besides CR, LF and tab that would end or break a line where the document is read.
bool needsCodeEscape(char16_t unit)
{
    return unit < 0x20 || unit == 0x7F || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
}

// Year, month, day, hour, minute and second of the Gregorian calendar in UTC, in this order, through
// `format`; fractions of a second are dropped.
QString inUtc(const QDateTime &date, const char *format)
{
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    return QString::asprintf(format, day.year(), day.month(), day.day(), time.hour(), time.minute(),
                             time.second());
}

} // namespace

QString escaped(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (const QChar character : value) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
            result += u"\\\\";
            break;
        case u'\r':
            result += u"\\r";
            break;
        case u'\n':
            result += u"\\n";
            break;
        case u'\t':
            result += u"\\t";
            break;
        default:
            if (needsCodeEscape(unit))
                result += QString::asprintf("\\u{%04X}", unsigned(unit));
            else
                result += character;
        }
    }
    return result;
}

QString timestamp(const QDateTime &date)
{
    if (!date.isValid())
        return absent();
    return inUtc(date, "%04d-%02d-%02dT%02d:%02d:%02dZ");
}

QString identityTimestamp(qint64 seconds, qint64 nanoseconds)
{
    const QString whole = timestamp(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
    if (!whole.endsWith(u'Z'))
        return whole;
    return whole.chopped(1) + QString::asprintf(".%09lldZ", static_cast<long long>(nanoseconds));
}

QString compactTimestamp(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return inUtc(date, "%04d%02d%02d-%02d%02d%02d");
}

QString absent()
{
    return QCoreApplication::translate("OperationPlanTextExporter", "无");
}

} // namespace OperationPlanTextExportFormat
