/*
 * Builds the display strings of a history record from its stored fields. The row's spoken name is
 * composed from the other functions here, so a change to the domain title, status line, list date
 * or capacity text also changes what is read aloud. Nothing is cached, so each call follows the
 * translation and locale in force at that moment.
 */
#include "OperationHistoryRecordText.h"

#include "DisplayDate.h"
#include "DisplayNumber.h"
#include "ExecutionReceiptCapacityFormatter.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

QString trOperationHistoryView(const char *text)
{
    // The context name is part of the translation lookup, so changing it would leave these texts
    // untranslated.
    return QCoreApplication::translate("OperationHistoryView", text);
}

QString count(const std::optional<qint64> &value)
{
    // A known 0 is shown as a number; only an absent count becomes the word for unknown.
    return value ? DisplayNumber::groupedInteger(*value) : trOperationHistoryView("未知");
}

} // namespace

namespace OperationHistoryRecordText {

QString domainTitle(const OperationHistoryRecord &record)
{
    return record.domain == u"uninstall" ? trOperationHistoryView("应用卸载") : trOperationHistoryView("磁盘清理");
}

QString domainSymbol(const OperationHistoryRecord &record)
{
    return record.domain == u"uninstall" ? QStringLiteral("shippingbox") : QStringLiteral("internaldrive");
}

QString statusLine(const OperationHistoryStatusCounts &counts)
{
    return trOperationHistoryView("成功 %1 · 失败 %2 · 跳过 %3 · 中止 %4 · 未执行 %5")
        .arg(count(counts.succeeded), count(counts.failed), count(counts.skipped), count(counts.aborted),
             count(counts.notExecuted));
}

QString succeededBytesText(const OperationHistoryRecord &record)
{
    return ExecutionReceiptCapacityFormatter::string(record.summary.actualSucceededBytes);
}

QString listCompletedAtText(const OperationHistoryRecord &record)
{
    return DisplayDate::abbreviated(record.completedAt, DisplayDate::TimeStyle::standard);
}

QString detailCompletedAtText(const OperationHistoryRecord &record)
{
    if (!record.completedAt.isValid())
        return {};
    // Converted once, so date and time come from the same local moment, even when local midnight
    // lies between UTC and local time.
    const QDateTime local = record.completedAt.toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::LongFormat) + u' '
           + locale.toString(local.time(), QStringLiteral("HH:mm:ss"));
}

QString rowAccessibleName(const OperationHistoryRecord &record)
{
    // A title that opens with the domain says it already.
    const QString domain = domainTitle(record);
    const QString title = record.summary.title;
    // Whitespace is normalised for this test only; the title itself is spoken unchanged. A title
    // with a leading space before the domain still matches.
    if (title.simplified().startsWith(domain))
        return trOperationHistoryView("%1，完成于 %2，%3，实际成功 %4")
            .arg(title, listCompletedAtText(record), statusLine(record.summary.statusCounts),
                 succeededBytesText(record));
    // All values go into one arg() call, which fills the places in a single pass. A title
    // containing "%2" therefore stays as written and is not replaced by a later value.
    return trOperationHistoryView("%1，%2，完成于 %3，%4，实际成功 %5")
        .arg(domain, title, listCompletedAtText(record), statusLine(record.summary.statusCounts),
             succeededBytesText(record));
}

bool isCorruptionNotice(const QString &notice)
{
    // Matches anywhere in the notice, so "Corrupted file" counts through "corrupt".
    for (const QString &word : {QStringLiteral("损坏"), QStringLiteral("損壞"), QStringLiteral("corrupt")}) {
        if (notice.contains(word, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace OperationHistoryRecordText
