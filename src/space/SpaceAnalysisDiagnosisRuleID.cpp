/*
 * Maps each rule to its category and to the sentence that explains it, with no state and no look
 * at the item itself. Several rules can share a category, so the category alone does not tell why
 * an item landed there; the sentence keeps that difference. Both functions switch over all rules
 * and have to be extended together when a rule is added.
 */
#include "SpaceAnalysisDiagnosisRuleID.h"

#include <QCoreApplication>

namespace SpaceAnalysisDiagnosisRules {

// The rule has already been chosen by precedence, so this is a plain lookup. A file below
// DerivedData/Caches arrives as `cacheDir` and therefore counts as caches, not as development
// data.
SpaceAnalysisDiagnosisCategoryID category(SpaceAnalysisDiagnosisRuleID rule)
{
    using Rule = SpaceAnalysisDiagnosisRuleID;
    using Category = SpaceAnalysisDiagnosisCategoryID;
    switch (rule) {
    case Rule::cacheDir:
    case Rule::logsDir:
    case Rule::crashDir:
        return Category::cachesAndLogs;
    case Rule::mailLibrary:
    case Rule::messagesLibrary:
        return Category::communicationsAndContent;
    case Rule::mobilesyncDir:
    case Rule::deriveddataDir:
    case Rule::coresimulatorDir:
    case Rule::dockerContainerDir:
    case Rule::xcodeDevDir:
    // Chosen by file extension, yet it shares the category of the folder rules above it.
    case Rule::vmDiskExt:
        return Category::devicesAndDevelopment;
    case Rule::applicationsDir:
    case Rule::appsupportDir:
    case Rule::containersDir:
    case Rule::packageBundle:
        return Category::appsAndAppData;
    case Rule::installerArchiveExt:
        return Category::installersAndArchives;
    case Rule::userContent:
        return Category::userFiles;
    // Leaves the switch to reach the return below, which also catches a value outside the enum.
    // With no `default`, a compiler can warn about a rule that has no case.
    case Rule::fallbackOther:
        break;
    }
    return Category::otherScannedContent;
}

QString explanation(SpaceAnalysisDiagnosisRuleID rule)
{
    // Each sentence is also its lookup key: after an edit here, the old translation no longer
    // matches and the source text appears until the catalogs follow.
    const auto translated = [](const char *text) {
        return QCoreApplication::translate("SpaceAnalysisDiagnosis", text);
    };
    using Rule = SpaceAnalysisDiagnosisRuleID;
    switch (rule) {
    case Rule::cacheDir:
        return translated("位于名为 Caches 的缓存目录内（按路径组件精确匹配）");
    case Rule::logsDir:
        return translated("位于名为 Logs 的日志目录内（按路径组件精确匹配）");
    case Rule::crashDir:
        return translated("位于名为 CrashReporter 的崩溃报告目录内");
    case Rule::mailLibrary:
        return translated("位于个人资料库的 Mail（邮件）数据目录内");
    case Rule::messagesLibrary:
        return translated("位于个人资料库的 Messages（信息）数据目录内");
    case Rule::mobilesyncDir:
        return translated("位于 MobileSync（设备备份）目录内");
    case Rule::deriveddataDir:
        return translated("位于 DerivedData（Xcode 构建产物）目录内");
    case Rule::coresimulatorDir:
        return translated("位于 CoreSimulator（模拟器）目录内");
    case Rule::dockerContainerDir:
        return translated("位于 Docker 数据容器目录（com.docker.docker）内");
    case Rule::xcodeDevDir:
        return translated("位于 Xcode 的归档或设备支持目录内");
    case Rule::vmDiskExt:
        return translated("虚拟机磁盘文件（按文件类型）");
    case Rule::applicationsDir:
        return translated("位于 Applications（应用程序）目录内");
    case Rule::appsupportDir:
        return translated("位于 Application Support（应用支持）目录内");
    case Rule::containersDir:
        return translated("位于 Containers／Group Containers（应用容器）目录内");
    case Rule::packageBundle:
        return translated("应用包（.app 等包类型条目）");
    case Rule::installerArchiveExt:
        return translated("安装包或压缩归档文件（按扩展名）");
    case Rule::userContent:
        return translated("位于您选择的范围内、系统管理目录之外");
    case Rule::fallbackOther:
        return translated("规则无法确认归属");
    }
    // Reached only by a value outside the enum; the result is then an empty sentence.
    return {};
}

} // namespace SpaceAnalysisDiagnosisRules
