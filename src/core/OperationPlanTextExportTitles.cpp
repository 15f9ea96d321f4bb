#include "OperationPlanTextExportTitles.h"

#include "OperationPlanTextExportFormat.h"

#include <QCoreApplication>

namespace OperationPlanTextExportTitles {

namespace {

QString tr(const char *source)
{
    return QCoreApplication::translate("OperationPlanTextExporter", source);
}

} // namespace

QString title(OperationPlanDomain domain)
{
    switch (domain) {
    case OperationPlanDomain::cleanup:
        return tr("磁盘清理");
    case OperationPlanDomain::uninstall:
        return tr("应用卸载");
    }
    return {};
}

QString title(ScannerKind scanner)
{
    switch (scanner) {
    case ScannerKind::disk:
        return tr("磁盘扫描");
    case ScannerKind::application:
        return tr("应用扫描");
    case ScannerKind::residue:
        return tr("残留扫描");
    case ScannerKind::association:
        return tr("关联扫描");
    }
    return {};
}

QString title(ScanPhase phase)
{
    switch (phase) {
    case ScanPhase::discover:
        return tr("发现");
    case ScanPhase::measure:
        return tr("测量");
    case ScanPhase::inspect:
        return tr("检查");
    case ScanPhase::associate:
        return tr("关联");
    }
    return {};
}

QString title(CoverageStatus status)
{
    switch (status) {
    case CoverageStatus::notStarted:
        return tr("未开始");
    case CoverageStatus::inProgress:
        return tr("进行中");
    case CoverageStatus::completed:
        return tr("已完成");
    case CoverageStatus::partial:
        return tr("部分完成");
    case CoverageStatus::notSelected:
        return tr("未选择");
    case CoverageStatus::inaccessible:
        return tr("无法访问");
    case CoverageStatus::skipped:
        return tr("已跳过");
    case CoverageStatus::notFound:
        return tr("未找到");
    case CoverageStatus::cancelled:
        return tr("已取消");
    }
    return {};
}

QString title(IdentitySnapshotItemType itemType)
{
    switch (itemType) {
    case IdentitySnapshotItemType::cleanupRegularFile:
        return tr("清理普通文件");
    case IdentitySnapshotItemType::applicationBundle:
        return tr("应用包目录");
    case IdentitySnapshotItemType::residueFile:
        return tr("残留普通文件");
    case IdentitySnapshotItemType::residueDirectory:
        return tr("残留目录");
    }
    return {};
}

QString title(ImpactLevel impact)
{
    switch (impact) {
    case ImpactLevel::review:
        return tr("需要复核");
    case ImpactLevel::caution:
        return tr("谨慎处理");
    case ImpactLevel::readOnly:
        return tr("只读");
    }
    return {};
}

QString title(const OperationPlanItemCategory &category)
{
    using OperationPlanTextExportFormat::escaped;
    switch (category.kind()) {
    case OperationPlanItemCategory::Kind::cleanup:
        return tr("磁盘清理候选（locationID：%1）").arg(escaped(category.locationID()));
    case OperationPlanItemCategory::Kind::residue:
        return tr("卸载残留（%1）")
            .arg(escaped(AppResidueKinds::localizedDisplayName(*category.residueKind())));
    case OperationPlanItemCategory::Kind::applicationBundle:
        return tr("应用本体");
    }
    return {};
}

QString text(OperationPlanSafetyBoundary boundary)
{
    switch (boundary) {
    case OperationPlanSafetyBoundary::cleanupRegularFileOnly:
        return tr("仅允许处理扫描根路径内、身份复验通过的普通文件");
    case OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst:
        return tr("应用本体必须最先处理并成功，之后才允许处理残留");
    case OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds:
        return tr("仅在父应用本体成功移入废纸篓后才允许处理");
    }
    return {};
}

QString text(Recoverability recoverability)
{
    switch (recoverability) {
    case Recoverability::trashManual:
        return tr("移入废纸篓后可由用户手动恢复");
    case Recoverability::withApplicationBundle:
        return tr("随应用本体一起移动和恢复");
    case Recoverability::notApplicable:
        return tr("不适用；本项不进入执行计划");
    }
    return {};
}

QString text(RestrictionReason restriction)
{
    switch (restriction) {
    case RestrictionReason::readOnlyExternal:
        return tr("外部关联只读，不单独处理");
    case RestrictionReason::movesWithApplication:
        return tr("位于应用包内，只随应用本体移动");
    case RestrictionReason::missingBundleIdentifier:
        return tr("缺少 Bundle Identifier");
    case RestrictionReason::invalidBundleIdentifier:
        return tr("Bundle Identifier 无效");
    case RestrictionReason::symbolicLink:
        return tr("符号链接已拒绝");
    case RestrictionReason::unsupportedType:
        return tr("文件类型不受支持");
    case RestrictionReason::packageBoundary:
        return tr("应用包边界停止下探");
    case RestrictionReason::depthLimit:
        return tr("达到扫描深度上限");
    case RestrictionReason::sizeLimit:
        return tr("达到读取大小上限");
    case RestrictionReason::notSelected:
        return tr("扫描范围未选择");
    }
    return {};
}

QString text(OperationPlanWarning warning)
{
    switch (warning) {
    case OperationPlanWarning::trashOnly:
        return tr("所有获准项目只允许移入废纸篓，不允许永久删除。");
    case OperationPlanWarning::executionIdentityRevalidationRequired:
        return tr("执行前仍须复验路径、符号链接、文件类型、deviceID、inode、容量、修改时间及适用的 Bundle "
                  "Identifier。");
    case OperationPlanWarning::applicationFailureBlocksAllResidues:
        return tr("应用本体失败时，全部残留必须保持不动。");
    case OperationPlanWarning::readOnlyAssociationsExcluded:
        return tr("外部后台关联和安装收据不进入执行计划；APP 包内关联不作为独立项目。");
    }
    return {};
}

QString withStoredForm(const QString &title, QStringView storedWord)
{
    return title + u'（' + storedWord + u'）';
}

} // namespace OperationPlanTextExportTitles
