/*
 * Checks that installing the application's locale switches the dates of the operation history and
 * the candidate inspector from English to Chinese. The default locale belongs to the whole
 * process, so the order matters: the C locale is set and confirmed first, the locale is installed,
 * and then the texts are produced.
 */
#include "ApplicationLocale.h"
#include "CleanupCandidateDetail.h"
#include "OperationHistoryRecord.h"
#include "OperationHistoryRecordText.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct ApplicationLocaleDatesReset
{
    // Restores the C locale even when a failed ASSERT leaves the test early, so later tests do not
    // inherit the Chinese one.
    ~ApplicationLocaleDatesReset() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

// With the C locale in force (LANG=C) the history page and the candidate inspector still write
// their dates in Chinese once the application's locale is installed.
TEST(ApplicationLocaleDates, HistoryAndInspectorDatesAreChineseUnderTheCLocale)
{
    ApplicationLocaleDatesReset reset;
    QLocale::setDefault(QLocale::c());
    OperationHistoryRecord record;
    // Built from local time and stored as UTC, so the text reads 15:30:05 in whichever time zone
    // the test runs.
    record.completedAt = QDateTime(QDate(2026, 12, 14), QTime(15, 30, 5), Qt::LocalTime).toUTC();
    // Proves the starting point is English; otherwise the test could pass without install() doing
    // anything.
    ASSERT_TRUE(OperationHistoryRecordText::listCompletedAtText(record).contains(u"Dec"));

    ApplicationLocale::install();

    CleanupFileCandidate candidate;
    candidate.setLocationID(QStringLiteral("user-caches"));
    candidate.setPath(QStringLiteral("/home/u/Library/Caches/app/data.cache"));
    candidate.setModifiedSeconds(
        QDateTime(QDate(2026, 12, 14), QTime(15, 30, 5), Qt::LocalTime).toSecsSinceEpoch());
    const QString inspected = CleanupCandidateDetail::of(candidate, {})
                                  .toVariantMap()
                                  .value(QStringLiteral("modifiedAtText"))
                                  .toString();

    struct Case
    {
        const char *where;
        QString text;
        const char16_t *date;
    };
    const Case cases[] = {
        {"history list", OperationHistoryRecordText::listCompletedAtText(record), u"2026年12月14日 15:30:05"},
        {"history detail", OperationHistoryRecordText::detailCompletedAtText(record),
         u"2026年12月14日星期一 15:30:05"},
        {"inspector", inspected, u"2026/12/14 15:30:05"},
    };
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const Case &c : cases) {
        EXPECT_EQ(c.text, QString::fromUtf16(c.date)) << c.where;
        EXPECT_FALSE(c.text.contains(latin)) << c.where << ": " << c.text.toStdString();
    }
}
