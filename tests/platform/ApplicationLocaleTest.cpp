/*
 * Checks that ApplicationLocale::install makes Chinese for China the default locale and supplies
 * Chinese wording for Qt's own button texts.
 */
#include "ApplicationLocale.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct ApplicationLocaleReset
{
    // The default locale belongs to the whole process, so it is put back to C even when a failed
    // assertion leaves the test early.
    ~ApplicationLocaleReset() { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(ApplicationLocale, ChineseNumbersDatesAndQtWordsWhateverTheSystemSays)
{
    ApplicationLocaleReset reset;
    // As on a system set to English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDate day(2026, 12, 14);
    // Proves that the English default is in force first, so the Chinese results below are due to
    // install.
    ASSERT_EQ(QLocale().toString(day, QStringLiteral("d MMM yyyy")), QStringLiteral("14 Dec 2026"));

    ApplicationLocale::install();

    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().territory(), QLocale::China);
    EXPECT_EQ(QLocale().toString(day, QLocale::LongFormat), QStringLiteral("2026年12月14日星期一"));
    struct Case
    {
        const char *context;
        const char *source;
        const char16_t *chinese;
    };
    for (const Case &c :
         {Case{"QPlatformTheme", "Cancel", u"取消"}, Case{"QPlatformTheme", "Save", u"保存"}}) {
        EXPECT_EQ(QCoreApplication::translate(c.context, c.source), QString::fromUtf16(c.chinese))
            << c.context << '/' << c.source;
    }
    // Words nobody translates stay as they are.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Mirelune"), QStringLiteral("Mirelune"));
}
