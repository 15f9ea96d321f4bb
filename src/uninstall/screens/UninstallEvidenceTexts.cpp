/*
 * Maps the enumerations of scan evidence to the translated words shown to the user. Each function
 * is a stateless lookup on its argument, independent of the others. The last enumerator of each
 * switch breaks to the return after it, so that text also serves a value that has no case. With no
 * default label, compilers that warn about unhandled enumerators can point out where a new one
 * needs a text.
 */
#include "UninstallEvidenceTexts.h"

#include <QCoreApplication>

namespace {

// All the functions share this one context, so equal source texts share one catalogue entry:
// "本轮未选择" serves both a restriction and a coverage status, and cannot be translated differently
// for each.
QString trEvidence(const char *text)
{
    return QCoreApplication::translate("UninstallEvidenceTexts", text);
}

} // namespace

namespace UninstallEvidenceTexts {

QString impactLevelTitle(ImpactLevel value)
{
    switch (value) {
    case ImpactLevel::review:
        return trEvidence("需要核对");
    case ImpactLevel::caution:
        return trEvidence("谨慎处理");
    case ImpactLevel::readOnly:
        break;
    }
    return trEvidence("只读信息");
}

// Says how an item could be put back, in conditional wording, because the text is shown before
// anything has been moved.
QString recoverabilityText(Recoverability value)
{
    switch (value) {
    case Recoverability::trashManual:
        return trEvidence("若本项被移入废纸篓，可在文件管理器中手动放回。");
    case Recoverability::withApplicationBundle:
        return trEvidence("本项位于 APP 包内，可随应用本体一起从废纸篓放回。");
    case Recoverability::notApplicable:
        break;
    }
    return trEvidence("只读核对项，不适用独立恢复。");
}

// One list serves both the limits of an item and those of a scan issue, so the wording has to fit
// either place.
QString restrictionText(RestrictionReason value)
{
    switch (value) {
    case RestrictionReason::readOnlyExternal:
        return trEvidence("外部关联项仅供核对");
    case RestrictionReason::movesWithApplication:
        return trEvidence("位于 APP 包内部");
    case RestrictionReason::missingBundleIdentifier:
        return trEvidence("缺少 Bundle Identifier");
    case RestrictionReason::invalidBundleIdentifier:
        return trEvidence("Bundle Identifier 非法");
    case RestrictionReason::symbolicLink:
        return trEvidence("符号链接安全跳过");
    case RestrictionReason::unsupportedType:
        return trEvidence("文件类型不受支持");
    case RestrictionReason::packageBoundary:
        return trEvidence("到达包边界");
    case RestrictionReason::depthLimit:
        return trEvidence("达到扫描深度限制");
    case RestrictionReason::sizeLimit:
        return trEvidence("达到读取大小限制");
    case RestrictionReason::notSelected:
        break;
    }
    return trEvidence("本轮未选择");
}

// Keeps failures apart from deliberate skips: access, timeout, read and parse problems are worded
// as failures, while the safety and policy cases say that something was passed over.
QString scanIssueKindTitle(ScanIssueKind value)
{
    switch (value) {
    case ScanIssueKind::accessFailure:
        return trEvidence("访问失败");
    case ScanIssueKind::timeout:
        return trEvidence("读取超时");
    case ScanIssueKind::readFailure:
        return trEvidence("读取失败");
    case ScanIssueKind::parseFailure:
        return trEvidence("解析或核验失败");
    case ScanIssueKind::safetySkip:
        return trEvidence("安全跳过");
    case ScanIssueKind::policySkip:
        return trEvidence("策略跳过");
    case ScanIssueKind::notFound:
        break;
    }
    return trEvidence("路径不存在");
}

// Short headline for a status; the explanation below covers the same statuses in a full sentence,
// so a new status needs an entry in both.
QString coverageStatusTitle(CoverageStatus value)
{
    switch (value) {
    case CoverageStatus::notStarted:
        return trEvidence("尚未开始");
    case CoverageStatus::inProgress:
        return trEvidence("进行中");
    case CoverageStatus::completed:
        return trEvidence("已完成");
    case CoverageStatus::partial:
        return trEvidence("部分完成");
    case CoverageStatus::notSelected:
        return trEvidence("本轮未选择");
    case CoverageStatus::inaccessible:
        return trEvidence("无法访问");
    case CoverageStatus::skipped:
        return trEvidence("已跳过");
    case CoverageStatus::notFound:
        return trEvidence("路径不存在");
    case CoverageStatus::cancelled:
        break;
    }
    return trEvidence("已取消");
}

// Each sentence speaks of the scope the item was found in, not of the item. The partial case says
// so outright, since an item can have been read although its scope has gaps.
QString coverageStatusExplanation(CoverageStatus value)
{
    switch (value) {
    case CoverageStatus::notStarted:
        return trEvidence("所属扫描范围尚未开始。");
    case CoverageStatus::inProgress:
        return trEvidence("所属扫描范围仍在进行，结果尚未冻结。");
    case CoverageStatus::completed:
        return trEvidence("所属扫描范围已完整结束。");
    case CoverageStatus::partial:
        return trEvidence("所属扫描范围存在覆盖缺口；这不表示当前项目本身未被读取。");
    case CoverageStatus::notSelected:
        return trEvidence("所属扫描范围没有纳入本轮扫描。");
    case CoverageStatus::inaccessible:
        return trEvidence("所属扫描范围无法访问，请根据结构化问题处理后重新扫描。");
    case CoverageStatus::skipped:
        return trEvidence("所属扫描范围因记录的安全或策略限制被跳过。");
    case CoverageStatus::notFound:
        return trEvidence("本轮记录的扫描路径不存在。");
    case CoverageStatus::cancelled:
        break;
    }
    return trEvidence("所属扫描范围在完成前被取消。");
}

// The scanner and phase words are joined as "%1 / %2" by the evidence sheet, so both must read
// well as short labels.
QString scannerKindTitle(ScannerKind value)
{
    switch (value) {
    case ScannerKind::disk:
        return trEvidence("磁盘扫描");
    case ScannerKind::application:
        return trEvidence("应用扫描");
    case ScannerKind::residue:
        return trEvidence("残留扫描");
    case ScannerKind::association:
        break;
    }
    return trEvidence("关联扫描");
}

QString scanPhaseTitle(ScanPhase value)
{
    switch (value) {
    case ScanPhase::discover:
        return trEvidence("发现");
    case ScanPhase::measure:
        return trEvidence("测量");
    case ScanPhase::inspect:
        return trEvidence("核对");
    case ScanPhase::associate:
        break;
    }
    return trEvidence("关联");
}

} // namespace UninstallEvidenceTexts
