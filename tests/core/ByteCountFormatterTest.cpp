/*
 * Pins the exact text that byte counts turn into under a Chinese locale. One test runs a table of
 * counts through the preset limited to GB and TB; the other builds formatters from sets of allowed
 * units and checks how the chosen unit decides the number of decimals.
 */
#include "ByteCountFormatter.h"

#include <gtest/gtest.h>

TEST(ByteCountFormatter, GigabytesAndTerabytesOnlyWriteSmallCountsAsFractions)
{
    const ByteCountFormatter formatter = ByteCountFormatter::gigabytesAndTerabytes(QLocale(QLocale::Chinese, QLocale::China));
    // Units are powers of 1000. From 1 GB up two decimals remain, so 1'234'567'890 reads 1.23 GB,
    // while smaller counts keep more digits, as in 0.0015 GB. 1,234 TB stays in TB because no
    // larger unit is allowed.
    const std::pair<qint64, const char *> cases[]{
        {0, "0 GB"},
        {1'500'000, "0.0015 GB"},
        {12'000'000, "0.012 GB"},
        {560'000'000, "0.56 GB"},
        {999'999'999, "1 GB"},
        {1'000'000'000, "1 GB"},
        {2'500'000'000, "2.5 GB"},
        {1'234'567'890, "1.23 GB"},
        {999'000'000'000, "999 GB"},
        {1'000'000'000'000, "1 TB"},
        {3'456'000'000'000, "3.46 TB"},
        {1'234'000'000'000'000, "1,234 TB"},
        {-2'500'000'000, "-2.5 GB"},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(formatter.string(bytes), QLatin1String(expected)) << bytes;
}

TEST(ByteCountFormatter, AdaptsDecimalsToTheUnitItChooses)
{
    const QLocale locale(QLocale::Chinese, QLocale::China);
    const ByteCountFormatter spaceAnalysis(ByteCountFormatter::kilobytes | ByteCountFormatter::megabytes
                                               | ByteCountFormatter::gigabytes | ByteCountFormatter::terabytes,
                                           locale);
    EXPECT_EQ(spaceAnalysis.string(0), u"0 KB");
    EXPECT_EQ(spaceAnalysis.string(500), u"0.5 KB");
    // 1.499 KB loses its fraction because KB from one upwards are whole. MB keep one decimal and
    // GB two.
    EXPECT_EQ(spaceAnalysis.string(1'499), u"1 KB");
    EXPECT_EQ(spaceAnalysis.string(12'345'678), u"12.3 MB");
    EXPECT_EQ(spaceAnalysis.string(5'000'000), u"5 MB");
    EXPECT_EQ(spaceAnalysis.string(7'891'000'000), u"7.89 GB");

    const ByteCountFormatter withBytes(ByteCountFormatter::bytes | ByteCountFormatter::megabytes, locale);
    // With KB left out, a count just short of 1 MB stays in bytes.
    EXPECT_EQ(withBytes.string(999'999), u"999,999 字节");
    EXPECT_EQ(withBytes.string(1'000'000), u"1 MB");
}
