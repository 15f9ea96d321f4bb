/*
 * Checks the map of texts, symbols and flags that the evidence sheet of an uninstall item is built
 * from. Fixtures supply an application, a leftover or a background item; sheetOf turns one of
 * them, with or without a scan record, into the map, and rows and titles reduce a list inside it
 * to something easy to compare. rows serves checks of single values, titles checks of order and
 * completeness. Tests that compare Chinese text hold a ChineseLocale while they build their
 * sheets.
 */
#include "UninstallEvidenceSheetText.h"
#include "ChineseLocale.h"
#include "Symbols.h"
#include "UninstallEvidenceFixtures.h"

#include <gtest/gtest.h>

using namespace UninstallEvidenceFixtures;

namespace {

// Takes both parts by value, so a caller can go on changing its own record and build a second
// sheet from it, as the last test does. Leaving out the coverage gives a detail without a scan
// record.
QVariantMap sheetOf(UninstallEvidenceSource source, std::optional<ScanCoverage> coverage = std::nullopt)
{
    return UninstallEvidenceSheetText::of(UninstallEvidenceDetail{std::move(source), std::move(coverage)});
}

// "title" → "value" of a list of rows.
QMap<QString, QString> rows(const QVariantMap &sheet, const char *key)
{
    QMap<QString, QString> values;
    // A missing key gives an empty list and so an empty map. If a title occurs twice, insert keeps
    // only the later value; use titles where order or repetition matters.
    for (const QVariant &row : sheet.value(QString::fromLatin1(key)).toList())
        values.insert(row.toMap().value(QStringLiteral("title")).toString(),
                      row.toMap().value(QStringLiteral("value")).toString());
    return values;
}

// Keeps the row order and repeated titles, which the sorted map from rows loses, so comparing with
// a full list also catches an extra, missing or moved row.
QStringList titles(const QVariantMap &sheet, const char *key)
{
    QStringList list;
    for (const QVariant &row : sheet.value(QString::fromLatin1(key)).toList())
        list.append(row.toMap().value(QStringLiteral("title")).toString());
    return list;
}

TEST(UninstallEvidenceSheetTextTest, EveryCoverageStatusHasItsKnownSymbol)
{
    using S = CoverageStatus;
    // The optional lets the no-record case stand beside the real statuses: nullopt must give
    // questionmark.circle, while notFound gives questionmark.folder. A new status needs its own
    // row here.
    const std::pair<std::optional<S>, const char *> cases[]{
        {std::nullopt, "questionmark.circle"},
        {S::notStarted, "circle.dashed"},
        {S::inProgress, "progress.indicator"},
        {S::completed, "checkmark.circle.fill"},
        {S::partial, "circle.lefthalf.filled"},
        {S::notSelected, "minus.circle"},
        {S::inaccessible, "lock.trianglebadge.exclamationmark"},
        {S::skipped, "forward.end.circle"},
        {S::notFound, "questionmark.folder"},
        {S::cancelled, "xmark.circle"},
    };
    for (const auto &[status, symbol] : cases) {
        EXPECT_EQ(UninstallEvidenceSheetText::coverageSymbol(status), QLatin1String(symbol));
        EXPECT_TRUE(Symbols::isKnown(QLatin1String(symbol))) << symbol;
    }
    // None of these names is in the status table, so the loop above does not cover them. Some,
    // such as eye.fill, return as header symbols in the next test.
    for (const char *symbol :
         {"eye.fill", "doc.text.magnifyingglass", "xmark", "eye.slash", "folder.badge.minus", "tag",
          "checklist", "arrow.uturn.backward.circle", "scope", "hand.raised.fill", "exclamationmark.shield"})
        EXPECT_TRUE(Symbols::isKnown(QLatin1String(symbol))) << symbol;
}

TEST(UninstallEvidenceSheetTextTest, EachItemKindShowsItsOwnHeaderSizesIgnoreAndBoundary)
{
    ChineseLocale chinese;
    struct Case
    {
        const char *name;
        UninstallEvidenceSource source;
        const char *headerSymbol;
        const char *headerTone;
        const char *boundarySymbol;
        // The length of the size list, 0 for a background item. The note is a separate flag:
        // application and leftover both have 2 size rows, but the leftover's sizes are equal and
        // it gets no note.
        int sizeRows;
        bool sizeNote;
        bool leftover;
    } cases[]{
        {"application",
         {application()},
         "doc.text.magnifyingglass",
         "warning",
         "hand.raised.fill",
         2,
         true,
         false},
        {"leftover of equal sizes",
         {residue()},
         "doc.text.magnifyingglass",
         "warning",
         "hand.raised.fill",
         2,
         false,
         true},
        {"background item", {association(true)}, "eye.fill", "accent", "eye.fill", 0, false, false},
    };
    for (const Case &test : cases) {
        const QVariantMap sheet = sheetOf(test.source);
        EXPECT_EQ(sheet.value(QStringLiteral("headerSymbol")).toString(), QLatin1String(test.headerSymbol))
            << test.name;
        EXPECT_EQ(sheet.value(QStringLiteral("headerTone")).toString(), QLatin1String(test.headerTone))
            << test.name;
        EXPECT_EQ(sheet.value(QStringLiteral("boundarySymbol")).toString(),
                  QLatin1String(test.boundarySymbol))
            << test.name;
        EXPECT_EQ(sheet.value(QStringLiteral("sizeRows")).toList().size(), test.sizeRows) << test.name;
        EXPECT_EQ(sheet.value(QStringLiteral("showsSizeNote")).toBool(), test.sizeNote) << test.name;
        // Tests for the key itself: on the other kinds the residue entry must be absent, not
        // merely empty.
        EXPECT_EQ(sheet.contains(QStringLiteral("residue")), test.leftover) << test.name;
    }
    const QVariantMap leftover = sheetOf({residue()});
    EXPECT_EQ(leftover.value(QStringLiteral("residue")).value<AppResidueCandidate>(), residue());
    EXPECT_EQ(rows(leftover, "sizeRows").value(u"磁盘占用"_qs), u"0.12 GB");
    EXPECT_EQ(rows(leftover, "identityRows").value(u"扫描器匹配说明"_qs), u"Bundle Identifier 精确匹配");
    // A leftover has five identity rows, the last being the scanner's match note. The background
    // item below has its own identifier and the relation in place of that note, which makes six.
    EXPECT_EQ(titles(leftover, "identityRows"),
              (QStringList{u"类别"_qs, u"类别标识"_qs, u"完整路径"_qs, u"父应用 Bundle Identifier"_qs,
                           u"扫描器匹配说明"_qs}));

    const QVariantMap background = sheetOf({association(false)});
    EXPECT_EQ(titles(background, "identityRows"),
              (QStringList{u"类别"_qs, u"类别标识"_qs, u"完整路径"_qs, u"父应用 Bundle Identifier"_qs,
                           u"项目自身 identifier"_qs, u"关系类型"_qs}));
    EXPECT_EQ(rows(background, "impactRows").value(u"扫描时修改时间"_qs), u"未记录");
    EXPECT_EQ(rows(background, "impactRows").value(u"影响级别"_qs), u"只读信息");
    EXPECT_EQ(rows(background, "impactRows").value(u"处理限制"_qs), u"外部关联项仅供核对");
}

// A missing identifier must show both among the identity rows, as not recorded, and among the
// impact rows, as the restriction. The second sheet, built with the fixture's default identifier,
// shows that the restriction row depends on it.
TEST(UninstallEvidenceSheetTextTest, AnApplicationWithoutIdentifierSaysSoTwice)
{
    ChineseLocale chinese;
    const QVariantMap sheet = sheetOf({application(std::nullopt)});
    EXPECT_EQ(rows(sheet, "identityRows").value(u"Bundle Identifier"_qs), u"未记录");
    EXPECT_EQ(rows(sheet, "impactRows").value(u"处理限制"_qs), u"缺少 Bundle Identifier");
    EXPECT_EQ(rows(sheet, "impactRows").value(u"影响级别"_qs), u"谨慎处理");
    EXPECT_EQ(rows(sheet, "impactRows").value(u"恢复方式"_qs),
              u"若本项被移入废纸篓，可在文件管理器中手动放回。");
    // With a valid identifier there is no restriction row.
    EXPECT_FALSE(titles(sheetOf({application()}), "impactRows").contains(u"处理限制"_qs));

    const QMap<QString, QString> rules = rows(sheet, "ruleRows");
    EXPECT_EQ(rules.value(u"固定 reasonCode"_qs), u"application.discoveredAppDirectory");
    EXPECT_EQ(rules.value(u"实际匹配值"_qs), u"未单独记录");
    EXPECT_EQ(rules.value(u"规则版本"_qs), u"rules-3");
    // Only the presence of this row is checked, so its wording can change without touching the
    // test.
    EXPECT_TRUE(rules.contains(u"reasonText"_qs));
}

// Without a ScanCoverage, title, symbol and tone take their unknown form, and rows and metrics
// stay empty instead of being filled from the item.
TEST(UninstallEvidenceSheetTextTest, WithoutARecordNothingIsBorrowed)
{
    ChineseLocale chinese;
    const QVariantMap sheet = sheetOf({residue()});
    EXPECT_FALSE(sheet.value(QStringLiteral("hasCoverage")).toBool());
    EXPECT_EQ(sheet.value(QStringLiteral("coverageTitle")).toString(), u"覆盖状态未知");
    EXPECT_EQ(sheet.value(QStringLiteral("coverageSymbol")).toString(), u"questionmark.circle");
    EXPECT_EQ(sheet.value(QStringLiteral("coverageTone")).toString(), u"accent");
    EXPECT_TRUE(sheet.value(QStringLiteral("coverageRows")).toList().isEmpty());
    EXPECT_TRUE(sheet.value(QStringLiteral("metrics")).toList().isEmpty());
}

TEST(UninstallEvidenceSheetTextTest, ARecordShowsItsRowsCountsAndSamplesInOrder)
{
    ChineseLocale chinese;
    ScanCoverage coverage = record(QStringLiteral("scope-caches"), CoverageStatus::partial);
    // The totals are set by hand and exceed the samples attached below, which gives the omitted
    // count something to show: 12 issues less 3 samples leaves 9.
    coverage.issueCount = 12;
    coverage.accessIssueCount = 4;
    ScanIssue withError = issue(QStringLiteral("权限不足"), true);
    withError.path = QStringLiteral("/home/u/Library/Caches/locked");
    withError.underlyingErrorDomain = QStringLiteral("NSPOSIXErrorDomain");
    withError.underlyingErrorCode = 13;
    withError.restrictionReason = RestrictionReason::symbolicLink;
    // Has a domain but no code. That is not enough for an error line, so the second sample is
    // expected to have an empty one instead of a lone domain.
    ScanIssue domainOnly = issue(QStringLiteral("读取失败"));
    domainOnly.underlyingErrorDomain = QStringLiteral("NSCocoaErrorDomain");
    coverage.issues = {withError, domainOnly, issue(QStringLiteral("第三个"))};

    const QVariantMap sheet = sheetOf({residue()}, coverage);
    EXPECT_EQ(sheet.value(QStringLiteral("coverageTitle")).toString(), u"部分完成");
    EXPECT_EQ(sheet.value(QStringLiteral("coverageTone")).toString(), u"warning");
    QStringList metrics;
    for (const QVariant &metric : sheet.value(QStringLiteral("metrics")).toList())
        metrics << metric.toMap().value(QStringLiteral("title")).toString() + u'=' +
                       metric.toMap().value(QStringLiteral("value")).toString();
    EXPECT_EQ(metrics, (QStringList{u"问题总数=12"_qs, u"权限投影=4"_qs, u"保留样本=3"_qs, u"省略=9"_qs}));

    const QVariantList issues = sheet.value(QStringLiteral("issues")).toList();
    // Has to stop the test on failure, because the lines below index samples 0 to 2.
    ASSERT_EQ(issues.size(), 3);
    const QVariantMap first = issues[0].toMap();
    EXPECT_EQ(first.value(QStringLiteral("kindTitle")).toString(), u"访问失败");
    EXPECT_EQ(first.value(QStringLiteral("badge")).toString(), u"进入原有权限提示");
    EXPECT_EQ(first.value(QStringLiteral("badgeTone")).toString(), u"warning");
    EXPECT_EQ(first.value(QStringLiteral("errorLine")).toString(), u"NSPOSIXErrorDomain · 13");
    EXPECT_EQ(first.value(QStringLiteral("restriction")).toString(), u"限制：符号链接安全跳过");
    const QVariantMap second = issues[1].toMap();
    EXPECT_EQ(second.value(QStringLiteral("badge")).toString(), u"仅结构化记录");
    EXPECT_TRUE(second.value(QStringLiteral("errorLine")).toString().isEmpty());
    EXPECT_TRUE(second.value(QStringLiteral("path")).toString().isEmpty());
    EXPECT_EQ(issues[2].toMap().value(QStringLiteral("message")).toString(), u"第三个");

    // Six rows without a target path, seven with one; the context in capitals; missing times named.
    EXPECT_EQ(titles(sheet, "coverageRows"),
              (QStringList{u"扫描上下文"_qs, u"scopeID"_qs, u"扫描器 / 阶段"_qs, u"根路径"_qs, u"开始时间"_qs,
                           u"结束时间"_qs}));
    const QMap<QString, QString> values = rows(sheet, "coverageRows");
    EXPECT_EQ(values.value(u"扫描上下文"_qs), u"6F1C2A3B-0D4E-4F5A-9B8C-7D6E5F4A3B2C");
    EXPECT_EQ(values.value(u"扫描器 / 阶段"_qs), u"残留扫描 / 核对");
    EXPECT_EQ(values.value(u"结束时间"_qs), u"未结束");
    // The target path brings the seventh row. The start time is cleared as well, and its row must
    // stay and say that the scan has not started.
    coverage.scope.targetPath = QStringLiteral("/home/u/Library/Caches/com.example.notes");
    coverage.startedAt.reset();
    const QVariantMap targeted = sheetOf({residue()}, coverage);
    EXPECT_EQ(titles(targeted, "coverageRows").size(), 7);
    EXPECT_EQ(rows(targeted, "coverageRows").value(u"开始时间"_qs), u"未开始");
}

} // namespace
