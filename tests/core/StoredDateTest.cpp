/*
 * Checks conversion of dates to and from seconds since 2001, Unix seconds and ISO 8601 text. The
 * numeric forms keep fractions of a second, while the text form drops them and is strict when read
 * back.
 */
#include "StoredDate.h"

#include <gtest/gtest.h>

TEST(StoredDate, ConvertsTheThreeStoredForms)
{
    // The zero point of the reference form; its distance from the Unix epoch, 978307200 seconds,
    // is the offset between the two numeric forms.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_DOUBLE_EQ(StoredDate::toReferenceSeconds(reference), 0.0);
    EXPECT_DOUBLE_EQ(StoredDate::toUnixSeconds(reference), 978307200.0);

    // A quarter of a second is exact in binary, so the round trips can be compared for equality.
    const QDateTime moment(QDate(2026, 12, 14), QTime(5, 7, 1, 250), Qt::UTC);
    EXPECT_DOUBLE_EQ(StoredDate::toReferenceSeconds(moment), 818917621.25);
    EXPECT_EQ(StoredDate::fromReferenceSeconds(818917621.25), moment);
    EXPECT_EQ(StoredDate::fromUnixSeconds(StoredDate::toUnixSeconds(moment)), moment);
    // Whole seconds only, always "Z".
    EXPECT_EQ(StoredDate::toIso8601(moment), u"2026-12-14T05:07:01Z");
    EXPECT_EQ(StoredDate::toIso8601(moment.toOffsetFromUtc(8 * 3600)), u"2026-12-14T05:07:01Z");
}

TEST(StoredDate, ParsesIso8601Strictly)
{
    const QDateTime expected(QDate(2026, 12, 14), QTime(5, 7, 1), Qt::UTC);
    EXPECT_EQ(StoredDate::fromIso8601(QStringLiteral("2026-12-14T05:07:01Z")), expected);
    EXPECT_EQ(StoredDate::fromIso8601(QStringLiteral("2026-12-14T13:07:01+08:00")), expected);
    // Six hours behind UTC, so 23:07:01 on the 13th is 05:07:01 on the 14th.
    EXPECT_EQ(StoredDate::fromIso8601(QStringLiteral("2026-12-13T23:07:01-06:00")), expected);
    // Refused are a missing time or zone, a fraction, impossible dates such as 30 February, a
    // space in place of T, and leading blanks.
    for (const char *bad : {"2026-12-14", "2026-12-14T05:07:01", "2026-12-14T05:07:01.5Z", "2026-13-14T05:07:01Z",
                            "2026-02-30T05:07:01Z", "2026-12-14 05:07:01Z", " 2026-12-14T05:07:01Z", ""})
        EXPECT_FALSE(StoredDate::fromIso8601(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(StoredDate::fromUnixSeconds(std::nan("")).isValid());
}
