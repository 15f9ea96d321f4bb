/*
 * Maps the values of the planning enums to the wording of the exported plan. The lookups go
 * through trExportTitle(), which uses the same translation context as absent() and the exporter,
 * so the document's strings belong to one group for translators. The argument's type picks the
 * mapping: title() gives a short name, text() a phrase stating a rule or reason. No state is kept
 * between calls, and withStoredForm() then ties a translated wording to the value behind it.
 */
#include "OperationPlanTextExportTitles.h"

#include "OperationPlanTextExportFormat.h"

#include <QCoreApplication>

namespace OperationPlanTextExportTitles {

namespace {

// The source text is both the lookup key and the fallback result, so editing one of the Chinese
// literals below detaches it from its existing translation.
QString trExportTitle(const char *source)
{
    return QCoreApplication::translate("OperationPlanTextExporter", source);
}

} // namespace

QString title(OperationPlanDomain domain)
{
    switch (domain) {
    case OperationPlanDomain::cleanup:
        return trExportTitle("磁盘清理");
    case OperationPlanDomain::uninstall:
        return trExportTitle("应用卸载");
    }
    // Only a value outside the enumerators gets here, and the document would then show a label
    // with nothing after it. The switches in this namespace have no default label, which lets a
    // compiler warn when an enumerator is added without wording.
    return {};
}

QString title(ScannerKind scanner)
{
    switch (scanner) {
    case ScannerKind::disk:
        return trExportTitle("磁盘扫描");
    case ScannerKind::application:
        return trExportTitle("应用扫描");
    case ScannerKind::residue:
        return trExportTitle("残留扫描");
    case ScannerKind::association:
        return trExportTitle("关联扫描");
    }
    return {};
}

QString title(ScanPhase phase)
{
    switch (phase) {
    case ScanPhase::discover:
        return trExportTitle("发现");
    case ScanPhase::measure:
        return trExportTitle("测量");
    case ScanPhase::inspect:
        return trExportTitle("检查");
    case ScanPhase::associate:
        return trExportTitle("关联");
    }
    return {};
}

QString title(CoverageStatus status)
{
    switch (status) {
    case CoverageStatus::notStarted:
        return trExportTitle("未开始");
    case CoverageStatus::inProgress:
        return trExportTitle("进行中");
    case CoverageStatus::completed:
        return trExportTitle("已完成");
    case CoverageStatus::partial:
        return trExportTitle("部分完成");
    case CoverageStatus::notSelected:
        return trExportTitle("未选择");
    case CoverageStatus::inaccessible:
        return trExportTitle("无法访问");
    case CoverageStatus::skipped:
        return trExportTitle("已跳过");
    case CoverageStatus::notFound:
        return trExportTitle("未找到");
    case CoverageStatus::cancelled:
        return trExportTitle("已取消");
    }
    return {};
}

// Keeps residue files and residue directories apart; the category title names only the residue
// kind, so this wording is what tells a reader whether a whole directory is concerned.
QString title(IdentitySnapshotItemType itemType)
{
    switch (itemType) {
    case IdentitySnapshotItemType::cleanupRegularFile:
        return trExportTitle("清理普通文件");
    case IdentitySnapshotItemType::applicationBundle:
        return trExportTitle("应用包目录");
    case IdentitySnapshotItemType::residueFile:
        return trExportTitle("残留普通文件");
    case IdentitySnapshotItemType::residueDirectory:
        return trExportTitle("残留目录");
    }
    return {};
}

QString title(ImpactLevel impact)
{
    switch (impact) {
    case ImpactLevel::review:
        return trExportTitle("需要复核");
    case ImpactLevel::caution:
        return trExportTitle("谨慎处理");
    case ImpactLevel::readOnly:
        return trExportTitle("只读");
    }
    return {};
}

// The kind is tested first because each payload belongs to one kind.
QString title(const OperationPlanItemCategory &category)
{
    using OperationPlanTextExportFormat::escaped;
    switch (category.kind()) {
    case OperationPlanItemCategory::Kind::cleanup:
        // Escaping comes before the insertion, so a line feed inside the identifier is written as
        // a backslash and n and cannot begin a line of its own.
        return trExportTitle("磁盘清理候选（locationID：%1）").arg(escaped(category.locationID()));
    case OperationPlanItemCategory::Kind::residue:
        // The dereference depends on this case label: residueKind() is empty exactly when the kind
        // is not residue, so moving the expression out of the case would read an empty optional.
        return trExportTitle("卸载残留（%1）")
            .arg(escaped(AppResidueKinds::localizedDisplayName(*category.residueKind())));
    case OperationPlanItemCategory::Kind::applicationBundle:
        return trExportTitle("应用本体");
    }
    return {};
}

QString text(OperationPlanSafetyBoundary boundary)
{
    switch (boundary) {
    case OperationPlanSafetyBoundary::cleanupRegularFileOnly:
        return trExportTitle("仅允许处理扫描根路径内、身份复验通过的普通文件");
    case OperationPlanSafetyBoundary::applicationBundleMustSucceedFirst:
        return trExportTitle("应用本体必须最先处理并成功，之后才允许处理残留");
    case OperationPlanSafetyBoundary::residueOnlyAfterApplicationSucceeds:
        return trExportTitle("仅在父应用本体成功移入废纸篓后才允许处理");
    }
    return {};
}

QString text(Recoverability recoverability)
{
    switch (recoverability) {
    case Recoverability::trashManual:
        return trExportTitle("移入废纸篓后可由用户手动恢复");
    case Recoverability::withApplicationBundle:
        return trExportTitle("随应用本体一起移动和恢复");
    case Recoverability::notApplicable:
        return trExportTitle("不适用；本项不进入执行计划");
    }
    return {};
}

// Has no wording for an unrestricted item: the exporter calls it only when the evidence carries a
// restriction and otherwise leaves the line out.
QString text(RestrictionReason restriction)
{
    switch (restriction) {
    case RestrictionReason::readOnlyExternal:
        return trExportTitle("外部关联只读，不单独处理");
    case RestrictionReason::movesWithApplication:
        return trExportTitle("位于应用包内，只随应用本体移动");
    case RestrictionReason::missingBundleIdentifier:
        return trExportTitle("缺少 Bundle Identifier");
    case RestrictionReason::invalidBundleIdentifier:
        return trExportTitle("Bundle Identifier 无效");
    case RestrictionReason::symbolicLink:
        return trExportTitle("符号链接已拒绝");
    case RestrictionReason::unsupportedType:
        return trExportTitle("文件类型不受支持");
    case RestrictionReason::packageBoundary:
        return trExportTitle("应用包边界停止下探");
    case RestrictionReason::depthLimit:
        return trExportTitle("达到扫描深度上限");
    case RestrictionReason::sizeLimit:
        return trExportTitle("达到读取大小上限");
    case RestrictionReason::notSelected:
        return trExportTitle("扫描范围未选择");
    }
    return {};
}

QString text(OperationPlanWarning warning)
{
    switch (warning) {
    case OperationPlanWarning::trashOnly:
        return trExportTitle("所有获准项目只允许移入废纸篓，不允许永久删除。");
    case OperationPlanWarning::executionIdentityRevalidationRequired:
        // The adjacent literals are joined at compile time into one lookup key, so the place of
        // the split does not matter but the space before the first closing quote does.
        return trExportTitle("执行前仍须复验路径、符号链接、文件类型、deviceID、inode、容量、修改时间及适用的 Bundle "
                  "Identifier。");
    case OperationPlanWarning::applicationFailureBlocksAllResidues:
        return trExportTitle("应用本体失败时，全部残留必须保持不动。");
    case OperationPlanWarning::readOnlyAssociationsExcluded:
        return trExportTitle("外部后台关联和安装收据不进入执行计划；APP 包内关联不作为独立项目。");
    }
    return {};
}

// The stored word is added after translation and is never translated itself, so the value stays
// recognisable in any locale: the title 待处理 with the word planned gives 待处理（planned）.
QString withStoredForm(const QString &title, QStringView storedWord)
{
    return title + u'（' + storedWord + u'）';
}

} // namespace OperationPlanTextExportTitles
