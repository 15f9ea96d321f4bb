/*
 * Turns an optional footprint report into all the texts the panel shows: badge, conclusion, tier
 * rows, total, and the lines on de-duplication and gaps. The entry point is of(), which calls the
 * other functions and copies their results into one value; it changes nothing in the report.
 * Without a report only the badge is filled. When the report cannot be judged, the tier rows and
 * the total are left out, while the de-duplication and gap lines are still built.
 */
#include "AppFootprintPanelText.h"

#include "AppFootprintDisplayText.h"
#include "UninstallScreenNumbers.h"

#include <QCoreApplication>

namespace {

using UninstallScreenNumbers::byteCount;
using UninstallScreenNumbers::count;

// Uses the same translation context as AppFootprintDisplayText, so both files draw on one set of
// entries.
QString trFootprintPanel(const char *text)
{
    return QCoreApplication::translate("AppFootprintPanel", text);
}

ToneLabel badgeOf(const std::optional<AppFootprintReport> &report)
{
    // A missing report means the figures are still being gathered, so the badge stays neutral and
    // does not warn.
    if (!report)
        return {trFootprintPanel("正在汇总"), {}, ThemeTone::secondary};
    switch (report->completeness.kind()) {
    case AppFootprintCompleteness::Kind::partial:
        return {trFootprintPanel("部分检查"), {}, ThemeTone::warning};
    case AppFootprintCompleteness::Kind::cannotJudge:
        return {trFootprintPanel("无法安全判断"), {}, ThemeTone::danger};
    case AppFootprintCompleteness::Kind::notChecked:
        return {trFootprintPanel("未检查"), {}, ThemeTone::secondary};
    case AppFootprintCompleteness::Kind::complete:
        return {trFootprintPanel("完整检查"), {}, ThemeTone::healthy};
    }
    return {trFootprintPanel("正在汇总"), {}, ThemeTone::secondary};
}

bool associationAnalysisDisabled(const AppFootprintCompleteness &completeness)
{
    // Shared by conclusionText and readOnlyAssociationSummary, so that the conclusion and the
    // association row agree on whether the analysis was switched off.
    return completeness.notCheckedReason() == AppFootprintNotCheckedReason::associationAnalysisDisabled;
}

AppFootprintTierRow tierRow(AppFootprintTier tier, const char *symbol, std::optional<QString> value,
                            std::optional<QString> countText)
{
    // The symbol name is read as Latin-1, so it has to stay plain ASCII. The last field is left
    // empty here and filled on the next line from the same value and count that the row shows.
    AppFootprintTierRow row{
        tier, AppFootprintDisplayText::rowTitle(tier), QString::fromLatin1(symbol), value, countText, {}};
    row.accessibilityValue = AppFootprintPanelText::tierAccessibilityValue(tier, value, countText);
    return row;
}

} // namespace

QString AppFootprintPanelText::conclusionText(const AppFootprintCompleteness &completeness)
{
    switch (completeness.kind()) {
    case AppFootprintCompleteness::Kind::partial:
        return trFootprintPanel("部分检查：%1 个范围未能完整核对，容量为其可靠部分。")
            .arg(count(completeness.gaps().size()));
    case AppFootprintCompleteness::Kind::cannotJudge:
        // The reason is dereferenced without a test: a completeness of this kind must carry one.
        // The advice to scan again is appended here, so cannotJudgeText can also be used without
        // it.
        return cannotJudgeText(*completeness.cannotJudgeReason()) +
               trFootprintPanel("请重新扫描应用后再查看占用全景。");
    case AppFootprintCompleteness::Kind::notChecked:
        // Any reason other than the switched-off analysis reads as a check still in progress.
        return associationAnalysisDisabled(completeness)
                   ? trFootprintPanel("关联分析已关闭，关联范围未检查。")
                   : trFootprintPanel("正在检查，占用全景尚未完成。");
    case AppFootprintCompleteness::Kind::complete:
        return trFootprintPanel("已完整核对本版本声明的扫描范围。");
    }
    return {};
}

QString AppFootprintPanelText::cannotJudgeText(const AppFootprintCannotJudgeReason &reason)
{
    switch (reason.kind()) {
    case AppFootprintCannotJudgeReason::Kind::applicationIdentityChanged:
        // If the reason names no particular change, the text for a missing path is used.
        return trFootprintPanel("应用身份已变化（%1），无法安全判断。")
            .arg(AppFootprintDisplayText::identityChangeText(
                reason.identityChange().value_or(AppFootprintIdentityChangeDetail::pathMissing)));
    case AppFootprintCannotJudgeReason::Kind::scanResultDamaged:
        return trFootprintPanel("扫描结果损坏：%1").arg(reason.detail());
    case AppFootprintCannotJudgeReason::Kind::missingBundleIdentifier:
        return trFootprintPanel("应用没有可安全使用的 Bundle Identifier，无法安全判断。");
    case AppFootprintCannotJudgeReason::Kind::invalidBundleIdentifier:
        return trFootprintPanel("应用的 Bundle Identifier 不符合安全规则，无法安全判断。");
    }
    return {};
}

QString AppFootprintPanelText::readOnlyAssociationSummary(const AppFootprintReport &report)
{
    if (associationAnalysisDisabled(report.completeness))
        return trFootprintPanel("关联分析已关闭，未检查");
    qint64 inside = 0;
    for (const AppFootprintAssociationEntry &entry : report.associationEntries)
        inside += entry.isInsideApplicationBundle ? 1 : 0;
    // Entries inside the bundle are counted apart because they move with it. Of 5 entries with 2
    // inside, the text names 3 external items and then 2 inside the bundle. The external part is
    // shown even when it is 0, the inner part only when it is above 0.
    const qint64 outside = report.associationEntries.size() - inside;
    QStringList parts{trFootprintPanel("%1 项外部项目（只读，不进入卸载清单）").arg(count(outside))};
    if (inside > 0)
        parts << trFootprintPanel("%1 项位于应用包内，随本体移动").arg(count(inside));
    return parts.join(trFootprintPanel("；"));
}

QString AppFootprintPanelText::unattributableSummary(const AppFootprintReport &report)
{
    QStringList parts;
    if (!report.coverageGaps.isEmpty())
        parts << trFootprintPanel("%1 个范围未能完整核对").arg(count(report.coverageGaps.size()));
    if (report.ignoredResidueCount > 0)
        parts << trFootprintPanel("%1 项残留被忽略规则排除").arg(count(report.ignoredResidueCount));
    // With neither gaps nor ignored leftovers the row says that nothing was found, so it is never
    // blank.
    return parts.isEmpty() ? trFootprintPanel("本轮未发现") : parts.join(trFootprintPanel("；"));
}

QString AppFootprintPanelText::tierAccessibilityValue(AppFootprintTier tier,
                                                      const std::optional<QString> &value,
                                                      const std::optional<QString> &countText)
{
    switch (tier) {
    case AppFootprintTier::applicationBundle:
    case AppFootprintTier::userResidue: {
        // Joins whichever of size and count is present: the application row has no count and reads
        // as its size alone. If both are missing the result is an empty string.
        QStringList parts;
        if (value)
            parts << *value;
        if (countText)
            parts << *countText;
        return parts.join(trFootprintPanel("，"));
    }
    case AppFootprintTier::readOnlyAssociation:
    case AppFootprintTier::unattributableScope:
        // These tiers carry no size, so the value is not looked at; without a count the text says
        // that no capacity is shown.
        return countText ? *countText : trFootprintPanel("未显示容量");
    }
    return {};
}

AppFootprintTotal AppFootprintPanelText::totalOf(const AppFootprintReport &report)
{
    AppFootprintTotal total;
    const QString failed = trFootprintPanel("合计校验失败");
    qint64 sum = 0;
    // A total exists only if both halves are known, the addition does not overflow and the sum is
    // not negative: 100 and 40 give 140, while a missing half gives no total at all. The order
    // matters, since the optionals must be tested before they are read, and the sum counts only if
    // the builtin reports no overflow.
    if (report.applicationBytes && report.residueBytes &&
        !__builtin_add_overflow(*report.applicationBytes, *report.residueBytes, &sum) && sum >= 0) {
        total.bytes = sum;
        total.visibleText = byteCount(sum);
        total.accessibilityValue = total.visibleText;
        return total;
    }
    // The visible warning depends on the report's own overflow flag. A half that is merely missing
    // leaves the visible text at its default, while the accessibility text names the failure in
    // both cases.
    if (report.sumOverflowDetected) {
        total.visibleText = failed;
        total.visibleIsWarning = true;
    }
    total.accessibilityValue = failed;
    return total;
}

AppFootprintPanelText AppFootprintPanelText::of(const std::optional<AppFootprintReport> &report)
{
    AppFootprintPanelText text;
    text.badge = badgeOf(report);
    // The remaining fields keep their defaults, and hasReport tells the panel not to read them as
    // results.
    if (!report)
        return text;
    text.hasReport = true;
    text.conclusion = conclusionText(report->completeness);
    text.showsTiers = report->completeness.kind() != AppFootprintCompleteness::Kind::cannotJudge;
    if (text.showsTiers) {
        // An unknown size stays absent and is not turned into "0", which would read as a measured
        // result.
        const auto bytes = [](const std::optional<qint64> &value) -> std::optional<QString> {
            return value ? std::optional(byteCount(*value)) : std::nullopt;
        };
        text.tierRows = {
            tierRow(AppFootprintTier::applicationBundle, "shippingbox", bytes(report->applicationBytes),
                    std::nullopt),
            tierRow(AppFootprintTier::userResidue, "folder.badge.gearshape", bytes(report->residueBytes),
                    trFootprintPanel("%1 项").arg(count(report->residueEntries.size()))),
            tierRow(AppFootprintTier::readOnlyAssociation, "eye", std::nullopt,
                    readOnlyAssociationSummary(*report)),
            tierRow(AppFootprintTier::unattributableScope, "questionmark.square.dashed", std::nullopt,
                    unattributableSummary(*report)),
        };
        text.total = totalOf(*report);
    }
    if (!report->dedupExclusions.isEmpty()) {
        text.dedupNote =
            trFootprintPanel(
                "合计已确定性去重：排除 %1 项（重复路径、同一文件身份或父子路径）；详见「依据与限制」。")
                .arg(count(report->dedupExclusions.size()));
    }
    for (const AppFootprintDedupExclusion &exclusion : report->dedupExclusions) {
        // One arg call fills all three markers in a single pass, so a path that contains something
        // like "%2" is shown as it is. The gap lines below rely on the same behaviour.
        text.dedupLines << trFootprintPanel("%1（%2，保留 %3）")
                               .arg(exclusion.excludedPath,
                                    AppFootprintDisplayText::dedupText(exclusion.cause), exclusion.keptPath);
    }
    for (const AppFootprintCoverageGap &gap : report->coverageGaps)
        text.gapLines
            << trFootprintPanel("%1（%2）").arg(gap.rootPath, AppFootprintDisplayText::gapKindText(gap.kind));
    return text;
}
