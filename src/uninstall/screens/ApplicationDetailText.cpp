/*
 * Builds the detail pane's sentences, symbol names and tones from an application's metadata, a
 * signature state, a restriction reason or a few numbers. The functions keep no state and can be
 * called in any order; ApplicationDetailPresenter puts their results under the keys QML reads. The
 * four applicationIgnore texts branch on the same UninstallIgnoreRequest test, so the button, its
 * help, its label and its explanation name the same scope.
 */
#include "ApplicationDetailText.h"

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"
#include "SaturatingSum.h"
#include "UninstallIgnoreRequest.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariantMap>

namespace {

QString trDetail(const char *text)
{
    return QCoreApplication::translate("ApplicationDetail", text);
}

} // namespace

namespace ApplicationDetailText {

QString versionText(const InstalledApplication &application)
{
    // Only the parts that are present are joined: version 2.1 with build 210 gives "版本 2.1 · 构建
    // 210", and the build alone gives "构建 210" without a separator.
    QStringList parts;
    if (application.version)
        parts << trDetail("版本 %1").arg(*application.version);
    if (application.buildNumber)
        parts << trDetail("构建 %1").arg(*application.buildNumber);
    if (parts.isEmpty())
        return trDetail("版本信息无法读取");
    return parts.join(QStringLiteral(" · "));
}

QString signatureSymbol(ApplicationSignatureState state)
{
    // Without a default label a compiler can warn when a new state is not handled here; until then
    // such a state gets the question mark.
    switch (state) {
    case ApplicationSignatureState::valid:
        return QStringLiteral("checkmark.seal.fill");
    case ApplicationSignatureState::unsigned_:
        return QStringLiteral("signature");
    case ApplicationSignatureState::invalid:
        return QStringLiteral("exclamationmark.triangle.fill");
    case ApplicationSignatureState::unavailable:
        break;
    }
    return QStringLiteral("questionmark.circle");
}

ThemeTone signatureTone(ApplicationSignatureState state)
{
    switch (state) {
    case ApplicationSignatureState::valid:
        return ThemeTone::healthy;
    case ApplicationSignatureState::invalid:
        return ThemeTone::danger;
    // These two states share the warning tone and are told apart by their symbols. The return
    // after the switch also catches any value not listed.
    case ApplicationSignatureState::unsigned_:
    case ApplicationSignatureState::unavailable:
        break;
    }
    return ThemeTone::warning;
}

QVariantList identityRows(const InstalledApplication &application)
{
    const auto row = [](const QString &title, const QString &value) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("value"), value}};
    };
    // A missing team identifier reads as none, whereas a missing bundle identifier or signer reads
    // as unreadable.
    return {
        row(QStringLiteral("Bundle Identifier"), application.bundleIdentifier.value_or(trDetail("无法读取"))),
        row(trDetail("签名者"), application.signer.value_or(trDetail("无法读取"))),
        row(QStringLiteral("Team Identifier"), application.teamIdentifier.value_or(trDetail("无"))),
        row(trDetail("应用路径"), application.path)};
}

QString bundleIdentifierWarning(RestrictionReason reason)
{
    switch (reason) {
    case RestrictionReason::missingBundleIdentifier:
        return trDetail(
            "缺少 Bundle "
            "Identifier，无法进行可解释的残留与关联分析。可以继续查看应用信息，但卸载按钮已关闭。");
    case RestrictionReason::invalidBundleIdentifier:
        return trDetail(
            "Bundle Identifier "
            "格式不符合固定规则，残留与关联范围已保留为结构化跳过记录。请修复应用元数据后重新扫描。");
    // Every other reason gets the general sentence below, so a new restriction reason still
    // produces a warning.
    default:
        break;
    }
    return trDetail("Bundle Identifier 无法用于本轮关联分析，请查看覆盖记录后重新扫描。");
}

QString applicationIgnoreButtonTitle(const InstalledApplication &application)
{
    return UninstallIgnoreRequest::hasUsableBundleIdentifier(application) ? trDetail("忽略同 Bundle ID 应用")
                                                                          : trDetail("忽略此应用路径");
}

QString applicationIgnoreHelp(const InstalledApplication &application)
{
    return UninstallIgnoreRequest::hasUsableBundleIdentifier(application)
               ? trDetail("只忽略 Bundle Identifier 完全相同的应用")
               : trDetail("Bundle Identifier 缺失或无效，只能按精确应用路径忽略");
}

QString applicationIgnoreAccessibilityLabel(const InstalledApplication &application)
{
    // The dereference depends on hasUsableBundleIdentifier being true only when the identifier is
    // present; the explanation below depends on it too.
    if (UninstallIgnoreRequest::hasUsableBundleIdentifier(application))
        return trDetail("忽略 Bundle Identifier 完全相同的应用：%1").arg(*application.bundleIdentifier);
    return trDetail("忽略精确应用路径：%1").arg(application.path);
}

QString applicationIgnoreExplanation(const InstalledApplication &application)
{
    if (UninstallIgnoreRequest::hasUsableBundleIdentifier(application))
        return trDetail("忽略范围：仅 Bundle Identifier 与 %1 完全相等的应用；不做前缀、后缀或大小写折叠。")
            .arg(*application.bundleIdentifier);
    return trDetail("此应用的 Bundle Identifier 缺失或无效，忽略范围已退化为精确应用路径：%1。")
        .arg(application.path);
}

QString ignoredCountText(int count)
{
    // Zero or less gives an empty text, so no "0 items" line appears.
    return count >= 1 ? trDetail("已忽略 %1 项").arg(DisplayNumber::groupedInteger(count)) : QString();
}

QString accessIssuesTitle(qint64 count)
{
    return trDetail("查看原有扫描提示（%1）").arg(DisplayNumber::groupedInteger(count));
}

QString planTitle(int selectedResidueCount)
{
    return trDetail("本次方案：应用本体 + %1 项残留")
        .arg(DisplayNumber::groupedInteger(selectedResidueCount));
}

QString planBytesText(qint64 applicationBytes, qint64 residueBytes)
{
    // The sizes are added as bytes and formatted once, so the figure is not a sum of two rounded
    // ones.
    return trDetail("预计移入废纸篓 %1")
        .arg(ByteCountFormatter::gigabytesAndTerabytes().string(
            SaturatingSum::add(applicationBytes, residueBytes)));
}

QString uninstallButtonTitle(int selectedResidueCount)
{
    // With nothing ticked the button names the application alone, while planTitle still states a
    // count of 0.
    return selectedResidueCount > 0 ? trDetail("卸载 APP 与所选残留") : trDetail("仅卸载 APP");
}

QString exportHelp(bool canExport)
{
    return canExport ? trDetail("导出应用本体与已勾选残留的只读计划，不执行卸载")
                     : trDetail("请等待扫描完成并选择可卸载的应用");
}

QString uninstallRefusal(const QString &description)
{
    // There is a single substitution, so a "%1" inside the description is shown as it is.
    return trDetail("未能开始卸载：%1").arg(description);
}

} // namespace ApplicationDetailText
