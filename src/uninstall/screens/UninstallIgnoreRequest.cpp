/*
 * Turns a request to ignore an application, a leftover or a leftover's path into confirmation
 * wording and, once confirmed, into an ignore rule. The factories pair a kind with the item type
 * it needs, and the texts and rule() switch on that kind before they read the item. For an
 * application the wording also depends on hasUsableBundleIdentifier, which all three texts ask, so
 * title, button and message describe the same kind of match.
 */
#include "UninstallIgnoreRequest.h"

#include "AppResidueKind.h"
#include "ScanRules.h"

#include <QCoreApplication>

namespace {

QString trRequest(const char *text)
{
    return QCoreApplication::translate("UninstallIgnoreRequest", text);
}

} // namespace

UninstallIgnoreRequest UninstallIgnoreRequest::application(InstalledApplication application)
{
    // The kind and the held type must agree: applicationItem() and residueItem() use std::get,
    // which throws std::bad_variant_access for the other type.
    return {Kind::application, std::move(application)};
}

UninstallIgnoreRequest UninstallIgnoreRequest::residueCandidate(AppResidueCandidate residue)
{
    return {Kind::residueCandidate, std::move(residue)};
}

UninstallIgnoreRequest UninstallIgnoreRequest::fixedPath(AppResidueCandidate residue)
{
    // Holds the same item type as residueCandidate(), so only the kind tells the two requests
    // apart, in the switches and in operator==.
    return {Kind::fixedPath, std::move(residue)};
}

bool UninstallIgnoreRequest::hasUsableBundleIdentifier(const InstalledApplication &application)
{
    // Presence is tested first; a present identifier then counts only if the rule reports no
    // restriction for it.
    return application.bundleIdentifier &&
           !ScanRules::bundleIdentifierRestriction(application.bundleIdentifier);
}

QString UninstallIgnoreRequest::title() const
{
    switch (m_kind) {
    case Kind::application:
        return hasUsableBundleIdentifier(applicationItem())
                   ? trRequest("忽略 Bundle Identifier 完全相同的应用？")
                   : trRequest("仅忽略这个精确应用路径？");
    case Kind::residueCandidate:
        return trRequest("仅忽略这个卸载残留候选？");
    case Kind::fixedPath:
        return trRequest("忽略这个精确固定路径？");
    }
    return {};
}

QString UninstallIgnoreRequest::actionTitle() const
{
    switch (m_kind) {
    case Kind::application:
        return hasUsableBundleIdentifier(applicationItem()) ? trRequest("忽略同 Bundle ID 应用")
                                                            : trRequest("忽略此应用路径");
    case Kind::residueCandidate:
        return trRequest("仅忽略这个残留候选");
    case Kind::fixedPath:
        return trRequest("忽略这个精确路径");
    }
    return {};
}

QString UninstallIgnoreRequest::message() const
{
    switch (m_kind) {
    case Kind::application: {
        const InstalledApplication &application = applicationItem();
        // The two-value arg() fills both places in one pass, so a "%1" inside a path is left as it
        // is.
        if (hasUsableBundleIdentifier(application))
            return trRequest("只匹配 Bundle Identifier 与 %1 "
                             "完全相等的应用；不匹配前缀、后缀、相似名称或大小写差异。"
                             "原始应用路径记录为 %2。")
                .arg(*application.bundleIdentifier, application.path);
        return trRequest("Bundle Identifier 缺失或无效，因此只匹配统一格式后与 %1 "
                         "完全相等的应用路径；不会扩大到父目录、子目录或相似名称。")
            .arg(application.path);
    }
    case Kind::residueCandidate: {
        const AppResidueCandidate &residue = residueItem();
        return trRequest("只匹配 Bundle Identifier %1、残留类别 %2 与完整路径同时相等的候选：%3。")
            .arg(residue.bundleIdentifier, AppResidueKinds::localizedDisplayName(residue.kind), residue.path);
    }
    case Kind::fixedPath:
        return trRequest(
                   "只匹配统一格式后与 %1 完全相等的路径；不会匹配父目录、子目录、相似名称，不解析符号链接。")
            .arg(residueItem().path);
    }
    return {};
}

IgnoreRule UninstallIgnoreRequest::rule(const Clock &clock) const
{
    switch (m_kind) {
    case Kind::application:
        return IgnoreRule::application(applicationItem(), clock);
    case Kind::residueCandidate:
        return IgnoreRule::residueCandidate(residueItem(), clock);
    case Kind::fixedPath:
        // Falls to the shared return below, which takes only the leftover's path; its identifier
        // and kind are not passed on.
        break;
    }
    return IgnoreRule::fixedPath(residueItem().path, std::nullopt, clock);
}
