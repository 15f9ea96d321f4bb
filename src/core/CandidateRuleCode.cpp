/*
 * Turns a rule code into its translated sentence and a residue kind into its rule code. The two
 * meet in residue evidence: a kind gives a code, and the code gives the sentence that
 * CandidateEvidence::reasonText starts with. Both are plain switches without a default, so a new
 * enumerator needs a case in each switch that takes its type.
 */
#include "CandidateRuleCode.h"

#include <QCoreApplication>

namespace CandidateRuleCodes {

// Each sentence is looked up on every call, so the result follows the translators installed at
// that moment. The Chinese literals are the lookup keys: rewording one loses its translation until
// the catalogue is updated too.
QString explanation(CandidateRuleCode code)
{
    switch (code) {
    case CandidateRuleCode::userCaches:
        return QCoreApplication::translate("CandidateRuleCode", "用户 Caches 扫描范围内的普通文件。");
    case CandidateRuleCode::userLogs:
        return QCoreApplication::translate("CandidateRuleCode", "用户 Logs 扫描范围内的普通文件。");
    case CandidateRuleCode::crashReports:
        return QCoreApplication::translate("CandidateRuleCode", "用户 CrashReporter 扫描范围内的普通文件。");
    case CandidateRuleCode::downloadedInstallers:
        // The extensions are spelled out in the sentence, so a change to the set this rule matches
        // has to be repeated here.
        return QCoreApplication::translate(
            "CandidateRuleCode", "Downloads 扫描范围内的普通文件，扩展名命中 dmg/pkg/zip/xip/iso 规则。");
    case CandidateRuleCode::configuredRegularFiles:
        return QCoreApplication::translate("CandidateRuleCode", "注入扫描范围内命中普通文件规则。");
    case CandidateRuleCode::configuredExtensions:
        return QCoreApplication::translate("CandidateRuleCode",
                                           "注入扫描范围内的普通文件，扩展名命中本轮配置。");
    case CandidateRuleCode::applicationDirectory:
        return QCoreApplication::translate("CandidateRuleCode",
                                           "在本轮应用发现范围及深度内发现扩展名为 app 的目录。");
    // The shared sentence claims an exact match on the Bundle Identifier and says that content and
    // sole ownership were not judged. A residue rule that matches more loosely needs a sentence of
    // its own.
    case CandidateRuleCode::residueCache:
    case CandidateRuleCode::residueLogs:
    case CandidateRuleCode::residuePreferences:
    case CandidateRuleCode::residueSavedState:
    case CandidateRuleCode::residueApplicationSupport:
    case CandidateRuleCode::residueContainer:
    case CandidateRuleCode::residueHTTPStorage:
    case CandidateRuleCode::residueWebKit:
    case CandidateRuleCode::residueApplicationScripts:
        // The adjacent literals are joined into one string, and that whole string is the lookup
        // key.
        return QCoreApplication::translate("CandidateRuleCode",
                                           "本类别固定路径与 Bundle Identifier "
                                           "精确匹配，目标为普通文件或目录；未据此判断内容或独占所有权。");
    case CandidateRuleCode::embeddedLoginApp:
        return QCoreApplication::translate(
            "CandidateRuleCode",
            "应用包 Contents/Library/LoginItems 中发现 app 目录；未检查注册或运行状态。");
    case CandidateRuleCode::launchLabelNamespace:
        return QCoreApplication::translate(
            "CandidateRuleCode", "Launch plist 的 Label 等于应用 Bundle Identifier 或属于其点分命名空间。");
    case CandidateRuleCode::launchApplicationPathReference:
        return QCoreApplication::translate(
            "CandidateRuleCode",
            "Launch plist 的 Program 或 ProgramArguments 中存在引用应用路径或其后代的绝对路径。");
    case CandidateRuleCode::helperNamespace:
        return QCoreApplication::translate(
            "CandidateRuleCode", "辅助工具文件或目录名称命中应用 Bundle Identifier 的点分命名空间。");
    case CandidateRuleCode::receiptNamespace:
        return QCoreApplication::translate(
            "CandidateRuleCode",
            "plist/bom 收据名称去除扩展名后命中应用 Bundle Identifier 的点分命名空间；未解析安装所有权。");
    }
    // Reached only by a value outside the enumerators; reasonText would then show the matched
    // value alone, or nothing.
    return {};
}

// For example webKit gives residueWebKit, whose stored form is "residue.webKit.exactBundlePath".
CandidateRuleCode forResidueKind(AppResidueKind kind)
{
    switch (kind) {
    case AppResidueKind::cache:
        return CandidateRuleCode::residueCache;
    case AppResidueKind::logs:
        return CandidateRuleCode::residueLogs;
    case AppResidueKind::preferences:
        return CandidateRuleCode::residuePreferences;
    case AppResidueKind::savedState:
        return CandidateRuleCode::residueSavedState;
    case AppResidueKind::applicationSupport:
        return CandidateRuleCode::residueApplicationSupport;
    case AppResidueKind::container:
        return CandidateRuleCode::residueContainer;
    case AppResidueKind::httpStorage:
        return CandidateRuleCode::residueHTTPStorage;
    case AppResidueKind::webKit:
        return CandidateRuleCode::residueWebKit;
    case AppResidueKind::applicationScripts:
        return CandidateRuleCode::residueApplicationScripts;
    }
    // The return type has no empty value, so a kind outside the enumerators is reported as the
    // cache rule.
    return CandidateRuleCode::residueCache;
}

} // namespace CandidateRuleCodes
