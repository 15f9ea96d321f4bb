/*
 * Looks up a display text for each enum value of the footprint types, one switch per function.
 * Every text passes through one translation helper, and a value that matches no case falls back to
 * its stored form, so the panel shows a raw name instead of a blank. The switches have no default,
 * which lets a compiler report an enumerator that was added without a text.
 */
#include "AppFootprintDisplayText.h"

#include <QCoreApplication>

namespace AppFootprintDisplayText {

namespace {

// The Chinese source text is itself the lookup key, and Qt returns it unchanged when no
// translation is found. Editing a literal therefore detaches it from its existing translations, as
// does changing the context name.
QString trFootprintDisplay(const char *text)
{
    return QCoreApplication::translate("AppFootprintPanel", text);
}

} // namespace

QString rowTitle(AppFootprintTier tier)
{
    switch (tier) {
    case AppFootprintTier::applicationBundle:
        return trFootprintDisplay("应用本体");
    case AppFootprintTier::userResidue:
        return trFootprintDisplay("可归属用户级残留");
    case AppFootprintTier::readOnlyAssociation:
        return trFootprintDisplay("只读关联项目");
    case AppFootprintTier::unattributableScope:
        return trFootprintDisplay("未能读取或无法安全归属");
    }
    return storedForm(tier);
}

QString dedupText(AppFootprintDedupExclusion::Cause cause)
{
    using Cause = AppFootprintDedupExclusion::Cause;
    switch (cause) {
    case Cause::duplicatePath:
        return trFootprintDisplay("重复路径");
    case Cause::duplicateFileIdentity:
        return trFootprintDisplay("同一文件身份");
    case Cause::nestedPath:
        return trFootprintDisplay("父子路径");
    }
    // The stored form is not translated.
    return storedForm(cause);
}

QString gapKindText(AppFootprintCoverageGap::Kind kind)
{
    using Kind = AppFootprintCoverageGap::Kind;
    switch (kind) {
    case Kind::inaccessibleScope:
        return trFootprintDisplay("不可读");
    case Kind::partialScope:
        return trFootprintDisplay("部分核对");
    case Kind::skippedScope:
        return trFootprintDisplay("被跳过");
    case Kind::cancelledScope:
        return trFootprintDisplay("已取消");
    case Kind::completenessIssue:
        return trFootprintDisplay("存在影响完整性的问题");
    case Kind::policySkip:
        return trFootprintDisplay("策略跳过");
    }
    return storedForm(kind);
}

QString identityChangeText(AppFootprintIdentityChangeDetail detail)
{
    switch (detail) {
    case AppFootprintIdentityChangeDetail::pathMissing:
        return trFootprintDisplay("应用路径已不存在");
    case AppFootprintIdentityChangeDetail::notADirectory:
        return trFootprintDisplay("应用路径已不是应用目录");
    case AppFootprintIdentityChangeDetail::deviceIDDiffer:
        return trFootprintDisplay("设备号与选择时不一致");
    case AppFootprintIdentityChangeDetail::inodeDiffer:
        return trFootprintDisplay("inode 与选择时不一致");
    case AppFootprintIdentityChangeDetail::logicalBytesDiffer:
        return trFootprintDisplay("逻辑大小与选择时不一致");
    // Both parts of the timestamp lead to one text, so the detail value itself is needed to tell
    // which part differed.
    case AppFootprintIdentityChangeDetail::modifiedSecondsDiffer:
    case AppFootprintIdentityChangeDetail::modifiedNanosecondsDiffer:
        return trFootprintDisplay("修改时间与选择时不一致");
    case AppFootprintIdentityChangeDetail::bundleIdentifierRereadMismatch:
        return trFootprintDisplay("Bundle Identifier 复读不一致");
    }
    return storedForm(detail);
}

} // namespace AppFootprintDisplayText
