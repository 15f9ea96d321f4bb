/*
 * Checks the text of numbers and dates shown to the user. Numbers are grouped in thousands
 * whatever the locale's defaults, and dates are converted to local time before they are written in
 * one of two time styles.
 */
#include "DisplayDate.h"
#include "DisplayNumber.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(DisplayNumber, GroupsThousandsEvenWhereTheLocaleLeavesThemOut)
{
    EXPECT_EQ(DisplayNumber::groupedInteger(1234, QLocale(QLocale::Chinese, QLocale::China)), u"1,234");
    // QLocale::c() omits group separators by default, so the commas must be asked for explicitly.
    EXPECT_EQ(DisplayNumber::groupedInteger(1234567, QLocale::c()), u"1,234,567");
    EXPECT_EQ(DisplayNumber::groupedInteger(0, QLocale::c()), u"0");
    EXPECT_EQ(DisplayNumber::groupedInteger(-1000, QLocale::c()), u"-1,000");
}

TEST(DisplayDate, WritesTheAbbreviatedDateWithEitherTimeStyleInLocalTime)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    // Built in the system's zone, so the expected clock time holds on a machine in any zone.
    const QDateTime local(QDate(2024, 5, 3), QTime(9, 5, 7), QTimeZone::systemTimeZone());
    EXPECT_EQ(DisplayDate::abbreviated(local, DisplayDate::TimeStyle::shortened, chinese), u"2024年5月3日 09:05");
    EXPECT_EQ(DisplayDate::abbreviated(local, DisplayDate::TimeStyle::standard, chinese), u"2024年5月3日 09:05:07");
    // A moment given in UTC is shown in local time.
    EXPECT_EQ(DisplayDate::abbreviated(local.toUTC(), DisplayDate::TimeStyle::standard, chinese),
              u"2024年5月3日 09:05:07");
    // An invalid moment gives empty text, not a made-up date.
    EXPECT_TRUE(DisplayDate::abbreviated(QDateTime(), DisplayDate::TimeStyle::standard, chinese).isEmpty());
}

TEST(DisplayDate, WritesTheTimeOfDayAloneInEitherStyleInLocalTime)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QDateTime local(QDate(2024, 5, 3), QTime(9, 5, 7), QTimeZone::systemTimeZone());
    EXPECT_EQ(DisplayDate::timeOfDay(local, DisplayDate::TimeStyle::standard, chinese), u"09:05:07");
    // The UTC value must come back as local 09:05, with the hour padded and the seconds dropped.
    EXPECT_EQ(DisplayDate::timeOfDay(local.toUTC(), DisplayDate::TimeStyle::shortened, chinese), u"09:05");
    EXPECT_TRUE(DisplayDate::timeOfDay(QDateTime(), DisplayDate::TimeStyle::standard, chinese).isEmpty());
}
