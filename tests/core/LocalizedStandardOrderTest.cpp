/*
 * Checks that the comparison orders embedded numbers by value and treats letter case as equal. The
 * same pairs run twice, first in the locale the process has and then while a ChineseLocale object
 * is alive.
 */
#include "LocalizedStandardOrder.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each pair in the order people expect, in the process's own locale and in a Chinese one.
void localizedOrderExpectListed(const char *where)
{
    // The second pair mixes both rules: 9 is below 10, although a plain character comparison would
    // put the capital F first.
    const QPair<QString, QString> ordered[] = {
        {u"file2"_qs, u"file10"_qs},
        {u"file9.txt"_qs, u"File10.txt"_qs},
        {u"a"_qs, u"B"_qs},
        {u"photo 7"_qs, u"photo 12"_qs},
    };
    for (const auto &[first, second] : ordered) {
        EXPECT_LT(LocalizedStandardOrder::compare(first, second), 0) << where << ": " << first.toStdString();
        EXPECT_GT(LocalizedStandardOrder::compare(second, first), 0) << where << ": " << first.toStdString();
    }
    EXPECT_EQ(LocalizedStandardOrder::compare(u"Report"_qs, u"report"_qs), 0) << where << ": letter case is level";
}

} // namespace

TEST(LocalizedStandardOrder, ListsNumbersByValueAndIgnoresLetterCase)
{
    localizedOrderExpectListed("process locale");
    const ChineseLocale chinese;
    localizedOrderExpectListed("zh_CN");
}
