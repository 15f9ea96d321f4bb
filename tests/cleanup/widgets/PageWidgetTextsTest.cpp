/*
 * Checks the texts that the cleanup widgets show, without creating any widget. Plain values such
 * as a risk, a file date or a progress count go in, and the finished Chinese strings, symbols and
 * tones are compared with fixed expectations. Tests that format dates or numbers first create a
 * ChineseLocale, because separators and date order follow the locale.
 */
#include "CleanupProgressText.h"
#include "ChineseLocale.h"
#include "CleanupWidgetTexts.h"
#include "FileCandidateRowText.h"
#include "RiskBadgeStyle.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

TEST(RiskBadgeStyle, EachRiskHasItsTextSymbolAndColour)
{
    struct Row
    {
        CleanupRisk risk;
        const char16_t *text;
        const char *symbol;
        const char *tone;
    };
    // The lookup key is the stored form of the risk, not the enumerator's name; the name "safe" is
    // used below as an unknown word.
    const Row rows[]{
        {CleanupRisk::safe, u"安全清理", "checkmark.shield.fill", "healthy"},
        {CleanupRisk::review, u"建议确认", "questionmark.diamond.fill", "warning"},
        {CleanupRisk::caution, u"谨慎处理", "exclamationmark.triangle.fill", "danger"},
    };
    for (const Row &row : rows) {
        const QVariantMap badge = CleanupWidgetTexts::riskBadge(storedForm(row.risk));
        EXPECT_EQ(badge.value(QStringLiteral("text")).toString(), QString::fromUtf16(row.text));
        EXPECT_EQ(badge.value(QStringLiteral("symbol")).toString(), QLatin1String(row.symbol));
        EXPECT_EQ(badge.value(QStringLiteral("tone")).toString(), QLatin1String(row.tone));
    }
    // A word that is not a risk hides the badge instead of guessing one.
    EXPECT_TRUE(CleanupWidgetTexts::riskBadge(QStringLiteral("safe")).value(QStringLiteral("text")).toString().isEmpty());
}

TEST(PageWidgetTexts, EyebrowCapitalisesLatinLettersAndKeepsChinese)
{
    EXPECT_EQ(CleanupWidgetTexts::eyebrowText(QStringLiteral("Safe cleanup · 可恢复")), u"SAFE CLEANUP · 可恢复");
    // Chinese has no letter case, so this text must come back unchanged.
    EXPECT_EQ(CleanupWidgetTexts::eyebrowText(QStringLiteral("安全清理 · 可恢复")), u"安全清理 · 可恢复");
}

TEST(FileCandidateRowText, ShowsTheDateLineOnlyForAFileWithADate)
{
    ChineseLocale locale;
    // Built in the machine's own time zone so that the clock time shown is 14:05 wherever the test
    // runs. The nine seconds are dropped from the text.
    const QDateTime modified(QDate(2024, 5, 3), QTime(14, 5, 9), QTimeZone::systemTimeZone());
    EXPECT_EQ(FileCandidateRowText::modifiedText(modified), u"修改于 2024年5月3日 14:05");
    EXPECT_TRUE(FileCandidateRowText::modifiedText(std::nullopt).isEmpty());
    // Sizes use decimal units: 2,500,000,000 / 1,000,000,000 = 2.5.
    EXPECT_EQ(FileCandidateRowText::sizeText(2'500'000'000), u"2.5 GB");

    CleanupFileCandidate file;
    file.setPath(QStringLiteral("/home/u/Library/Caches/a.bin"));
    file.setAllocatedBytes(4096);
    QVariantMap value = FileCandidateRowText::rowValue(file);
    // Without a date the key is left out of the map. Looking it up then gives an invalid QVariant,
    // which has to become an empty line.
    EXPECT_FALSE(value.contains(QStringLiteral("modifiedAt")));
    EXPECT_TRUE(CleanupWidgetTexts::fileModifiedText(value.value(QStringLiteral("modifiedAt"))).isEmpty());
    file.setModifiedAt(modified);
    value = FileCandidateRowText::rowValue(file);
    EXPECT_EQ(CleanupWidgetTexts::fileModifiedText(value.value(QStringLiteral("modifiedAt"))),
              u"修改于 2024年5月3日 14:05");
}

TEST(CleanupProgressText, CountsBarAndPercentageFollowTheProgress)
{
    ChineseLocale locale;
    struct Row
    {
        qint64 completed, total;
        const char16_t *countLine;
        double fraction;
        const char *percent;
    };
    // A total of 0 gives the fraction 0 instead of a division by zero. The percentage is cut, not
    // rounded: 2 / 3 is 66.67 %, shown as 66%, so 100% cannot appear before the last file is done.
    const Row rows[]{
        {0, 0, u"已处理 0 / 0 个文件", 0.0, "0%"},
        {1, 3, u"已处理 1 / 3 个文件", 1.0 / 3.0, "33%"},
        {2, 3, u"已处理 2 / 3 个文件", 2.0 / 3.0, "66%"},
        {1234, 1234, u"已处理 1,234 / 1,234 个文件", 1.0, "100%"},
    };
    for (const Row &row : rows) {
        const CleanupProgressText text = CleanupProgressText::of(row.completed, row.total, 0, 0);
        EXPECT_EQ(text.countLine, QString::fromUtf16(row.countLine));
        EXPECT_DOUBLE_EQ(text.fraction, row.fraction);
        EXPECT_EQ(text.percentText, QLatin1String(row.percent));
    }
    // The moved size stays in GB even when small: 1,500,000 / 1,000,000,000 = 0.0015. The failure
    // count is grouped in thousands like the file counts.
    const CleanupProgressText text = CleanupProgressText::of(5, 10, 1'500'000, 12'345);
    EXPECT_EQ(text.movedBytesText, u"0.0015 GB");
    EXPECT_EQ(text.failureCountText, u"12,345");
}
