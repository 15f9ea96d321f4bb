#pragma once

#include <QLocale>

// Formats numbers and dates as a Simplified Chinese desktop does while it lives, then puts the
// test process's default back.
struct ChineseLocale {
    ChineseLocale() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    ~ChineseLocale() { QLocale::setDefault(QLocale::c()); }
    ChineseLocale(const ChineseLocale &) = delete;
    ChineseLocale &operator=(const ChineseLocale &) = delete;
};
