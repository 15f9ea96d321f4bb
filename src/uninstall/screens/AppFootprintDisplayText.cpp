#include "AppFootprintDisplayText.h"

#include <QCoreApplication>

namespace AppFootprintDisplayText {

namespace {

QString trPanel(const char *text)
{
    return QCoreApplication::translate("AppFootprintPanel", text);
}

} // namespace

QString rowTitle(AppFootprintTier tier)
{
    switch (tier) {
    case AppFootprintTier::applicationBundle:
        return trPanel("应用本体");
    case AppFootprintTier::userResidue:
        return trPanel("可归属用户级残留");
    case AppFootprintTier::readOnlyAssociation:
        return trPanel("只读关联项目");
    case AppFootprintTier::unattributableScope:
        return trPanel("未能读取或无法安全归属");
    }
    return storedForm(tier);
}

QString dedupText(AppFootprintDedupExclusion::Cause cause)
{
    using Cause = AppFootprintDedupExclusion::Cause;
    switch (cause) {
    case Cause::duplicatePath:
        return trPanel("重复路径");
    case Cause::duplicateFileIdentity:
        return trPanel("同一文件身份");
    case Cause::nestedPath:
        return trPanel("父子路径");
    }
    return storedForm(cause);
}

QString gapKindText(AppFootprintCoverageGap::Kind kind)
{
    using Kind = AppFootprintCoverageGap::Kind;
    switch (kind) {
    case Kind::inaccessibleScope:
        return trPanel("不可读");
    case Kind::partialScope:
        return trPanel("部分核对");
    case Kind::skippedScope:
        return trPanel("被跳过");
    case Kind::cancelledScope:
        return trPanel("已取消");
    case Kind::completenessIssue:
        return trPanel("存在影响完整性的问题");
    case Kind::policySkip:
        return trPanel("策略跳过");
    }
    return storedForm(kind);
}

QString identityChangeText(AppFootprintIdentityChangeDetail detail)
{
    switch (detail) {
    case AppFootprintIdentityChangeDetail::pathMissing:
        return trPanel("应用路径已不存在");
    case AppFootprintIdentityChangeDetail::notADirectory:
        return trPanel("应用路径已不是应用目录");
    case AppFootprintIdentityChangeDetail::deviceIDDiffer:
        return trPanel("设备号与选择时不一致");
    case AppFootprintIdentityChangeDetail::inodeDiffer:
        return trPanel("inode 与选择时不一致");
    case AppFootprintIdentityChangeDetail::logicalBytesDiffer:
        return trPanel("逻辑大小与选择时不一致");
    case AppFootprintIdentityChangeDetail::modifiedSecondsDiffer:
    case AppFootprintIdentityChangeDetail::modifiedNanosecondsDiffer:
        return trPanel("修改时间与选择时不一致");
    case AppFootprintIdentityChangeDetail::bundleIdentifierRereadMismatch:
        return trPanel("Bundle Identifier 复读不一致");
    }
    return storedForm(detail);
}

} // namespace AppFootprintDisplayText
