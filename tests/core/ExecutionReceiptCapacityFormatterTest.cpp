/*
 * Checks, row by row in one table, the text a byte count is turned into, from zero and negative
 * counts up to the qint64 limit.
 */
#include "ExecutionReceiptCapacityFormatter.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ExecutionReceiptCapacityFormatter, WritesBytesInUnitsOf1024WithAtMostTwoDecimals)
{
    const qint64 KB = 1024;
    const qint64 MB = KB * 1024;
    const qint64 GB = MB * 1024;
    const qint64 TB = GB * 1024;
    // The unit is picked before rounding: MB - 1 is 1023.999 KB, so it stays in KB and prints as
    // 1024 KB. One byte would round to 0 but is shown as 1 KB, and TB is the last unit.
    const struct
    {
        qint64 bytes;
        const char16_t *text;
    } table[]{
        {0, u"0 KB"},
        {-5, u"0 KB"},
        {std::numeric_limits<qint64>::min(), u"0 KB"},
        {1, u"1 KB"},
        {1023, u"1 KB"},
        {KB, u"1 KB"},
        {1280, u"1.25 KB"},
        {1536, u"1.5 KB"},
        {KB + 10, u"1.01 KB"},
        // 1.125 KB: half a hundredth rounds away from zero.
        {1152, u"1.13 KB"},
        {MB - 1, u"1024 KB"},
        {MB, u"1 MB"},
        {1572864, u"1.5 MB"},
        {GB - 1, u"1024 MB"},
        {GB, u"1 GB"},
        {1288490189, u"1.2 GB"},
        {TB - 1, u"1024 GB"},
        {TB, u"1 TB"},
        {TB * 1024, u"1024 TB"},
        {std::numeric_limits<qint64>::max(), u"8388608 TB"},
    };
    for (const auto &row : table)
        EXPECT_EQ(ExecutionReceiptCapacityFormatter::string(row.bytes), QString::fromUtf16(row.text))
            << row.bytes;
}
