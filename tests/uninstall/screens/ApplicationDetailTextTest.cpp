/*
 * Checks the pane's wording and its ignore requests as plain values, without a window, model or
 * scan. Two builders supply the input: an application at a fixed path whose identifier varies, and
 * a cache leftover whose ID and path are derived from an identifier. Tests of texts create the
 * Chinese locale before asking for any string, because the expected values are Chinese; the rule
 * test compares kinds and paths and does without it. The request tests cover both sides of one
 * object, what it tells the user and the rule it makes, and the two must describe the same match.
 */
#include "ApplicationDetailText.h"
#include "ApplicationSignatureState.h"
#include "ChineseLocale.h"
#include "UninstallIgnoreRequest.h"

#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

// An empty optional means a missing identifier, which is a different input from a malformed one.
// Version, build, signer and team are not set here, so a test sees the fallback texts unless it
// fills them in.
InstalledApplication applicationWith(std::optional<QString> bundleIdentifier)
{
    InstalledApplication application;
    application.id = QStringLiteral("1|7|/Applications/Atlas.app");
    application.name = QStringLiteral("Atlas");
    application.path = QStringLiteral("/Applications/Atlas.app");
    application.bundleIdentifier = std::move(bundleIdentifier);
    application.allocatedBytes = 250'000'000;
    return application;
}

AppResidueCandidate cacheOf(const QString &bundleIdentifier)
{
    AppResidueCandidate residue;
    // The ID spells out the full path that is built again below from rootPath. Whoever changes the
    // folder has to change both, or the ID and the path will disagree.
    residue.id = bundleIdentifier + u"|1|9|/home/u/Library/Caches/" + bundleIdentifier;
    residue.bundleIdentifier = bundleIdentifier;
    residue.kind = AppResidueKind::cache;
    residue.rootPath = QStringLiteral("/home/u/Library/Caches");
    residue.path = residue.rootPath + u'/' + bundleIdentifier;
    return residue;
}

} // namespace

TEST(ApplicationDetailTextTest, VersionLineNamesWhatIsKnown)
{
    ChineseLocale chinese;
    struct Case
    {
        std::optional<QString> version;
        std::optional<QString> build;
        QString expected;
    };
    // The first four rows cover every mix of a present and a missing part; the separator appears
    // only when both are there. The last row tells empty from missing: a check for emptiness would
    // drop the version part and leave the build alone.
    const Case cases[]{
        {std::nullopt, std::nullopt, u"版本信息无法读取"_qs},
        {std::nullopt, u"42"_qs, u"构建 42"_qs},
        {u"2.1"_qs, std::nullopt, u"版本 2.1"_qs},
        {u"2.1"_qs, u"42"_qs, u"版本 2.1 · 构建 42"_qs},
        // An empty version is still a known one, and a placeholder-like value is shown as it is.
        {u""_qs, u"%1"_qs, u"版本  · 构建 %1"_qs},
    };
    for (const Case &c : cases) {
        InstalledApplication application = applicationWith(u"com.example.atlas"_qs);
        application.version = c.version;
        application.buildNumber = c.build;
        EXPECT_EQ(ApplicationDetailText::versionText(application), c.expected) << c.expected.toStdString();
    }
}

TEST(ApplicationDetailTextTest, SignatureLabelTakesSymbolAndToneFromItsState)
{
    ChineseLocale chinese;
    struct Case
    {
        ApplicationSignatureState state;
        const char *symbol;
        ThemeTone tone;
    };
    // Unsigned and unavailable share the warning tone, so the symbol is what tells a missing
    // signature from one that could not be read.
    const Case cases[]{
        {ApplicationSignatureState::valid, "checkmark.seal.fill", ThemeTone::healthy},
        {ApplicationSignatureState::unsigned_, "signature", ThemeTone::warning},
        {ApplicationSignatureState::invalid, "exclamationmark.triangle.fill", ThemeTone::danger},
        {ApplicationSignatureState::unavailable, "questionmark.circle", ThemeTone::warning},
    };
    for (const Case &c : cases) {
        // Names the state in a failure message, since every case runs through the same two checks.
        SCOPED_TRACE(storedForm(c.state).toStdString());
        EXPECT_EQ(ApplicationDetailText::signatureSymbol(c.state), QLatin1String(c.symbol));
        EXPECT_EQ(ApplicationDetailText::signatureTone(c.state), c.tone);
    }
}

TEST(ApplicationDetailTextTest, IdentityCardNeverHidesARow)
{
    ChineseLocale chinese;
    // Flattens each row to title=value, so that one list comparison checks the number of rows,
    // their order and their contents together.
    const auto values = [](const InstalledApplication &application) {
        QStringList lines;
        for (const QVariant &row : ApplicationDetailText::identityRows(application))
            lines << row.toMap().value(u"title"_qs).toString() + u'=' +
                         row.toMap().value(u"value"_qs).toString();
        return lines;
    };
    // Every optional field shown on the card is filled here; the second comparison leaves all of
    // them out. Both must give four rows, so a missing value changes a row's text but never
    // removes the row.
    InstalledApplication known = applicationWith(u"com.example.atlas"_qs);
    known.signer = u"Example Signer"_qs;
    known.teamIdentifier = u"TEAM123"_qs;
    EXPECT_EQ(values(known),
              (QStringList{u"Bundle Identifier=com.example.atlas"_qs, u"签名者=Example Signer"_qs,
                           u"Team Identifier=TEAM123"_qs, u"应用路径=/Applications/Atlas.app"_qs}));
    EXPECT_EQ(values(applicationWith(std::nullopt)),
              (QStringList{u"Bundle Identifier=无法读取"_qs, u"签名者=无法读取"_qs, u"Team Identifier=无"_qs,
                           u"应用路径=/Applications/Atlas.app"_qs}));
}

TEST(ApplicationDetailTextTest, IdentifierWarningsCoverEveryRestriction)
{
    ChineseLocale chinese;
    EXPECT_EQ(
        ApplicationDetailText::bundleIdentifierWarning(RestrictionReason::missingBundleIdentifier),
        u"缺少 Bundle Identifier，无法进行可解释的残留与关联分析。可以继续查看应用信息，但卸载按钮已关闭。"_qs);
    EXPECT_EQ(
        ApplicationDetailText::bundleIdentifierWarning(RestrictionReason::invalidBundleIdentifier),
        u"Bundle Identifier 格式不符合固定规则，残留与关联范围已保留为结构化跳过记录。请修复应用元数据后重新扫描。"_qs);
    // Reasons without a text of their own share a general one. These three stand as samples for
    // that fallback.
    for (RestrictionReason other : {RestrictionReason::symbolicLink, RestrictionReason::notSelected,
                                    RestrictionReason::readOnlyExternal})
        EXPECT_EQ(ApplicationDetailText::bundleIdentifierWarning(other),
                  u"Bundle Identifier 无法用于本轮关联分析，请查看覆盖记录后重新扫描。"_qs);
}

// The ignore button, its help, its accessibility label and the scope line all follow the one test
// of a usable identifier; an identifier the rule rejects falls back to the exact path like a
// missing one.
TEST(ApplicationDetailTextTest, IgnoreScopeTextsFollowTheUsableIdentifierTest)
{
    ChineseLocale chinese;
    // With a usable identifier the accessibility label and the explanation quote it in full, while
    // the button title and the help describe only the kind of match.
    const InstalledApplication usable = applicationWith(u"com.example.atlas"_qs);
    EXPECT_EQ(ApplicationDetailText::applicationIgnoreButtonTitle(usable), u"忽略同 Bundle ID 应用"_qs);
    EXPECT_EQ(ApplicationDetailText::applicationIgnoreHelp(usable),
              u"只忽略 Bundle Identifier 完全相同的应用"_qs);
    EXPECT_EQ(ApplicationDetailText::applicationIgnoreAccessibilityLabel(usable),
              u"忽略 Bundle Identifier 完全相同的应用：com.example.atlas"_qs);
    EXPECT_EQ(
        ApplicationDetailText::applicationIgnoreExplanation(usable),
        u"忽略范围：仅 Bundle Identifier 与 com.example.atlas 完全相等的应用；不做前缀、后缀或大小写折叠。"_qs);

    // One identifier is absent, the other is malformed by its space, slash and percent sign. Both
    // must give the same four texts, which quote at most the application path and never the
    // rejected identifier.
    for (const std::optional<QString> &identifier :
         {std::optional<QString>(), std::optional(u"bad id/%1"_qs)}) {
        SCOPED_TRACE(identifier.value_or(u"(none)"_qs).toStdString());
        // Only the identifier differs from the usable application above, so any change in the
        // texts comes from the identifier test alone.
        const InstalledApplication pathOnly = applicationWith(identifier);
        EXPECT_EQ(ApplicationDetailText::applicationIgnoreButtonTitle(pathOnly), u"忽略此应用路径"_qs);
        EXPECT_EQ(ApplicationDetailText::applicationIgnoreHelp(pathOnly),
                  u"Bundle Identifier 缺失或无效，只能按精确应用路径忽略"_qs);
        EXPECT_EQ(ApplicationDetailText::applicationIgnoreAccessibilityLabel(pathOnly),
                  u"忽略精确应用路径：/Applications/Atlas.app"_qs);
        EXPECT_EQ(
            ApplicationDetailText::applicationIgnoreExplanation(pathOnly),
            u"此应用的 Bundle Identifier 缺失或无效，忽略范围已退化为精确应用路径：/Applications/Atlas.app。"_qs);
    }
}

TEST(ApplicationDetailTextTest, PlanRowTextsCountAndSumWithTheLocale)
{
    ChineseLocale chinese;
    // The title depends only on whether anything is ticked, so 0 and 1 are the two sides of the
    // switch.
    EXPECT_EQ(ApplicationDetailText::uninstallButtonTitle(0), u"仅卸载 APP"_qs);
    EXPECT_EQ(ApplicationDetailText::uninstallButtonTitle(1), u"卸载 APP 与所选残留"_qs);
    // Four digits are the smallest count that shows the grouping: 1234 has to come out as 1,234.
    EXPECT_EQ(ApplicationDetailText::planTitle(1234), u"本次方案：应用本体 + 1,234 项残留"_qs);
    // Zero gives an empty string and not a line saying that 0 items are ignored.
    EXPECT_EQ(ApplicationDetailText::ignoredCountText(0), QString());
    EXPECT_EQ(ApplicationDetailText::ignoredCountText(2), u"已忽略 2 项"_qs);
    EXPECT_EQ(ApplicationDetailText::accessIssuesTitle(27), u"查看原有扫描提示（27）"_qs);
    // Both amounts count, and a total past the 64-bit limit stays at the limit instead of wrapping.
    EXPECT_EQ(ApplicationDetailText::planBytesText(1'000'000'000, 500'000'000),
              ApplicationDetailText::planBytesText(1'500'000'000, 0));
    // The equality above would also hold for a text that left out both amounts. This check rules
    // that out: 1,500,000,000 and 1,000,000,000 bytes must read differently.
    EXPECT_NE(ApplicationDetailText::planBytesText(1'000'000'000, 500'000'000),
              ApplicationDetailText::planBytesText(1'000'000'000, 0));
    // Only the beginning is compared, so the test does not fix how the amount itself is formatted.
    EXPECT_TRUE(ApplicationDetailText::planBytesText(1'000'000'000, 0).startsWith(u"预计移入废纸篓 "_qs));
    // The largest qint64 is 9,223,372,036,854,775,807, and adding 1 would overflow, which is
    // undefined for signed integers. The sum has to be capped before it is formatted, so adding 1
    // and adding 0 give the same text.
    EXPECT_EQ(ApplicationDetailText::planBytesText(std::numeric_limits<qint64>::max(), 1),
              ApplicationDetailText::planBytesText(std::numeric_limits<qint64>::max(), 0));
    EXPECT_EQ(ApplicationDetailText::exportHelp(true), u"导出应用本体与已勾选残留的只读计划，不执行卸载"_qs);
    EXPECT_EQ(ApplicationDetailText::exportHelp(false), u"请等待扫描完成并选择可卸载的应用"_qs);
    // The reason contains a placeholder of its own and must come through untouched, so it has to
    // be inserted as a value and never be used as a pattern for further arguments.
    EXPECT_EQ(ApplicationDetailText::uninstallRefusal(u"残留 %1 不属于此应用"_qs),
              u"未能开始卸载：残留 %1 不属于此应用"_qs);
}

// The dialog is where the user learns how far a rule reaches, so the full wording is compared,
// including what the rule does not match.
TEST(UninstallIgnoreRequestTest, EachRequestSaysExactlyWhatItsRuleMatches)
{
    ChineseLocale chinese;
    struct Case
    {
        UninstallIgnoreRequest request;
        QString title;
        QString actionTitle;
        QString message;
    };
    const AppResidueCandidate cache = cacheOf(u"com.example.atlas"_qs);
    // The first two cases call the same factory; only the identifier decides whether the request
    // speaks of an identifier or of a path. Their action titles equal the button titles tested
    // above, so the button and its dialog name the same action. Adjacent literals are joined
    // before the suffix applies, so each message is a single string without line breaks.
    const Case cases[]{
        {UninstallIgnoreRequest::application(applicationWith(u"com.example.atlas"_qs)),
         u"忽略 Bundle Identifier 完全相同的应用？"_qs, u"忽略同 Bundle ID 应用"_qs,
         u"只匹配 Bundle Identifier 与 com.example.atlas "
         u"完全相等的应用；不匹配前缀、后缀、相似名称或大小写差异。"
         u"原始应用路径记录为 /Applications/Atlas.app。"_qs},
        {UninstallIgnoreRequest::application(applicationWith(std::nullopt)), u"仅忽略这个精确应用路径？"_qs,
         u"忽略此应用路径"_qs,
         u"Bundle Identifier 缺失或无效，因此只匹配统一格式后与 /Applications/Atlas.app "
         u"完全相等的应用路径；不会扩大到父目录、子目录或相似名称。"_qs},
        {UninstallIgnoreRequest::residueCandidate(cache), u"仅忽略这个卸载残留候选？"_qs,
         u"仅忽略这个残留候选"_qs,
         u"只匹配 Bundle Identifier com.example.atlas、残留类别 缓存 与完整路径同时相等的候选："
         u"/home/u/Library/Caches/com.example.atlas。"_qs},
        {UninstallIgnoreRequest::fixedPath(cache), u"忽略这个精确固定路径？"_qs, u"忽略这个精确路径"_qs,
         u"只匹配统一格式后与 /home/u/Library/Caches/com.example.atlas "
         u"完全相等的路径；不会匹配父目录、子目录、相似名称，不解析符号链接。"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.request.title(), c.title);
        EXPECT_EQ(c.request.actionTitle(), c.actionTitle);
        EXPECT_EQ(c.request.message(), c.message);
    }
}

TEST(UninstallIgnoreRequestTest, ConfirmedRequestsMakeExactRules)
{
    const AppResidueCandidate cache = cacheOf(u"com.example.atlas"_qs);
    using Tag = IgnoreRuleKind::KindTag;

    // Follows each request through to its rule. The whole kind is compared where possible, so a
    // rule of the right type with a wrong value fails as well.
    const IgnoreRule byIdentifier =
        UninstallIgnoreRequest::application(applicationWith(u"com.example.atlas"_qs)).rule();
    EXPECT_EQ(byIdentifier.kind, IgnoreRuleKind::applicationBundleIdentifier(u"com.example.atlas"_qs));

    // A missing or rejected identifier can only ever give the exact application path.
    for (const std::optional<QString> &identifier : {std::optional<QString>(), std::optional(u"bad id"_qs)}) {
        // The tag shows that the rule did not become an identifier rule, and the path shows that
        // it was taken over exactly, without widening to the parent folder.
        const IgnoreRule byPath = UninstallIgnoreRequest::application(applicationWith(identifier)).rule();
        EXPECT_EQ(byPath.kind.tag(), Tag::applicationPath);
        EXPECT_EQ(byPath.kind.path(), u"/Applications/Atlas.app"_qs);
    }

    // This kind carries the identifier, the category and the path together, matching the dialog's
    // promise that all three must be equal.
    const IgnoreRule candidate = UninstallIgnoreRequest::residueCandidate(cache).rule();
    EXPECT_EQ(candidate.kind,
              IgnoreRuleKind::residueCandidate(cache.bundleIdentifier, cache.kind, cache.path));

    const IgnoreRule path = UninstallIgnoreRequest::fixedPath(cache).rule();
    // Made from the same leftover as the candidate rule, but it keeps only the path, so the
    // identifier and the category play no part in the match.
    EXPECT_EQ(path.kind, IgnoreRuleKind::fixedPath(cache.path));
    // For this leftover the last part of the path and the bundle identifier are the same string,
    // com.example.atlas.
    EXPECT_EQ(path.displayName, u"com.example.atlas"_qs);
}
