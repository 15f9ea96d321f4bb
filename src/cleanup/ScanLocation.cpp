/*
 * Builds the table of fixed cleanup locations and decides which rule code a location's candidates
 * carry. Both use the same installer extension set, so the installer row made by the table is
 * recognised later by comparing its rule with that set.
 */
#include "ScanLocation.h"

#include "StandardLocations.h"

#include <QCoreApplication>

namespace {

// Entries stay lower-case and without a dot, because ScanMatchRule::matches looks up an extension
// that is already lower-cased.
QSet<QString> installerExtensions()
{
    return {QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("zip"), QStringLiteral("xip"),
            QStringLiteral("iso")};
}

} // namespace

CandidateRuleCode ScanLocation::evidenceRule() const
{
    if (!matchRule.isAllRegularFiles()) {
        // Identifier and set must both agree: a downloaded-installers location limited to dmg and
        // pkg gets configuredExtensions instead.
        if (id == ScanLocationID::downloadedInstallers && matchRule.extensions() == installerExtensions())
            return CandidateRuleCode::downloadedInstallers;
        return CandidateRuleCode::configuredExtensions;
    }
    if (id == ScanLocationID::userCaches)
        return CandidateRuleCode::userCaches;
    if (id == ScanLocationID::userLogs)
        return CandidateRuleCode::userLogs;
    if (id == ScanLocationID::crashReports)
        return CandidateRuleCode::crashReports;
    // Also reached by downloaded-installers when its rule accepts all regular files.
    return CandidateRuleCode::configuredRegularFiles;
}

QList<ScanLocation> ScanLocation::defaultLocations(const StandardLocations &locations)
{
    // Values follow the field order of ScanLocation, so reordering its fields means reordering
    // every row here.
    return {
        {ScanLocationID::userCaches.toString(), QCoreApplication::translate("ScanLocation", "用户与应用缓存"),
         QCoreApplication::translate("ScanLocation", "应用可重新生成的缓存文件"),
         locations.userCachesDirectory(), CleanupRisk::safe, ScanMatchRule::allRegularFiles()},
        {ScanLocationID::userLogs.toString(), QCoreApplication::translate("ScanLocation", "用户日志"),
         QCoreApplication::translate("ScanLocation", "应用运行日志与诊断记录"), locations.userLogsDirectory(),
         CleanupRisk::safe, ScanMatchRule::allRegularFiles()},
        {ScanLocationID::crashReports.toString(), QCoreApplication::translate("ScanLocation", "崩溃报告"),
         QCoreApplication::translate("ScanLocation", "系统为当前用户保存的应用崩溃记录"),
         locations.crashReportsDirectory(), CleanupRisk::safe, ScanMatchRule::allRegularFiles()},
        {ScanLocationID::downloadedInstallers.toString(),
         QCoreApplication::translate("ScanLocation", "下载的安装包"),
         QCoreApplication::translate("ScanLocation", "DMG、PKG、ZIP、XIP 与 ISO 文件，默认不勾选"),
         locations.downloadsDirectory(), CleanupRisk::review,
         ScanMatchRule::fileExtensions(installerExtensions())},
    };
}
