/*
 * Builds the inspector's data for one candidate and turns it into display text. The factory
 * gathers the evidence and picks the matching coverage record; the text methods read only those
 * stored values, and toVariantMap calls them to fill one map for the screen. Coverage is optional
 * throughout, so each text that depends on it has an answer for a missing record. The enum titles
 * share one pattern: the last case breaks out of the switch to the return below it, which also
 * catches a value outside the enum.
 */
#include "CleanupCandidateDetail.h"

#include "ByteCountFormatter.h"
#include "CandidateRuleCode.h"
#include "CoverageStatusBadgeText.h"
#include "StoredDate.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Every text here goes through this one translation context. Changing its name would cut the texts
// off from their catalogue entries, and they would then appear untranslated.
QString trCleanupCandidateDetail(const char *text)
{
    return QCoreApplication::translate("CleanupCandidateDetail", text);
}

// Numeric date and time with seconds, in the current locale and the local time zone.
QString numericDateTime(const QDateTime &moment)
{
    const QLocale locale;
    const QDateTime local = moment.toLocalTime();
    // The long time format carries the seconds that the short one usually lacks, but also a time
    // zone marker, written as t. With the marker removed and the ends trimmed, "HH:mm:ss t"
    // becomes "HH:mm:ss".
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u't');
    return locale.toString(local.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(local.time(), timeFormat.trimmed());
}

QString issueDetailLine(const ScanIssue &issue)
{
    // An issue may have no path; its message then stands alone, without the colon.
    if (issue.path)
        return *issue.path + u"：" + issue.message;
    return issue.message;
}

} // namespace

namespace CandidateDetailTitles {

// The fallback is the read-only title, so an unexpected level never reads as something to act on.
QString impactLevel(ImpactLevel level)
{
    switch (level) {
    case ImpactLevel::review:
        return trCleanupCandidateDetail("需要复核");
    case ImpactLevel::caution:
        return trCleanupCandidateDetail("谨慎处理");
    case ImpactLevel::readOnly:
        break;
    }
    return trCleanupCandidateDetail("只读信息");
}

// The fallback says that this flow does not handle the item, so no way of restoring it is promised
// for an unexpected value.
QString recoverability(Recoverability recoverability)
{
    switch (recoverability) {
    case Recoverability::trashManual:
        return trCleanupCandidateDetail("移入废纸篓后，可在文件管理器中手动放回");
    case Recoverability::withApplicationBundle:
        return trCleanupCandidateDetail("可能随应用包一同移动和恢复");
    case Recoverability::notApplicable:
        break;
    }
    return trCleanupCandidateDetail("本流程不会处理此项目");
}

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// status. Until it gets a case here, it would read as cancelled.
QString coverageStatus(CoverageStatus status)
{
    switch (status) {
    case CoverageStatus::notStarted:
        return trCleanupCandidateDetail("尚未开始");
    case CoverageStatus::inProgress:
        return trCleanupCandidateDetail("正在扫描");
    case CoverageStatus::completed:
        return trCleanupCandidateDetail("已完成");
    case CoverageStatus::partial:
        return trCleanupCandidateDetail("部分完成");
    case CoverageStatus::notSelected:
        return trCleanupCandidateDetail("未选择");
    case CoverageStatus::inaccessible:
        return trCleanupCandidateDetail("不可访问");
    case CoverageStatus::skipped:
        return trCleanupCandidateDetail("已跳过");
    case CoverageStatus::notFound:
        return trCleanupCandidateDetail("未找到");
    case CoverageStatus::cancelled:
        break;
    }
    return trCleanupCandidateDetail("已取消");
}

// Follows the same cases as coverageStatus; a new status needs a text in both.
QString coverageStatusExplanation(CoverageStatus status)
{
    switch (status) {
    case CoverageStatus::notStarted:
        return trCleanupCandidateDetail("该范围尚未开始扫描。");
    case CoverageStatus::inProgress:
        return trCleanupCandidateDetail("该范围仍在扫描中。");
    case CoverageStatus::completed:
        return trCleanupCandidateDetail("声明的扫描策略已执行完成，候选数量可以为零。");
    case CoverageStatus::partial:
        // A partial status describes the whole scope, so the text makes clear that the candidate
        // itself may well have been read.
        return trCleanupCandidateDetail("所属扫描范围存在覆盖缺口；这不表示当前候选本身未被读取。");
    case CoverageStatus::notSelected:
        return trCleanupCandidateDetail("该范围未在本轮扫描中启用。");
    case CoverageStatus::inaccessible:
        return trCleanupCandidateDetail("扫描范围入口不可访问，未能完成读取。");
    case CoverageStatus::skipped:
        return trCleanupCandidateDetail("该范围因明确的安全限制而跳过。");
    case CoverageStatus::notFound:
        return trCleanupCandidateDetail("扫描时没有找到该范围入口。");
    case CoverageStatus::cancelled:
        break;
    }
    return trCleanupCandidateDetail("该范围的扫描已取消。");
}

// Gives the kindTitle of each issue in toVariantMap, which passes the stable stored word beside it
// as kindID.
QString scanIssueKind(ScanIssueKind kind)
{
    switch (kind) {
    case ScanIssueKind::accessFailure:
        return trCleanupCandidateDetail("权限问题");
    case ScanIssueKind::timeout:
        return trCleanupCandidateDetail("读取超时");
    case ScanIssueKind::readFailure:
        return trCleanupCandidateDetail("读取失败");
    case ScanIssueKind::parseFailure:
        return trCleanupCandidateDetail("解析问题");
    case ScanIssueKind::safetySkip:
        return trCleanupCandidateDetail("安全跳过");
    case ScanIssueKind::policySkip:
        return trCleanupCandidateDetail("策略跳过");
    case ScanIssueKind::notFound:
        break;
    }
    return trCleanupCandidateDetail("未找到");
}

} // namespace CandidateDetailTitles

// The candidate is copied into the detail, and the evidence is filled from its own record, not
// from a new look at the disk. The result therefore describes the file as the scan saw it.
CleanupCandidateDetail CleanupCandidateDetail::of(const CleanupFileCandidate &candidate,
                                                  const QList<ScanCoverage> &coverage)
{
    CleanupCandidateDetail detail;
    detail.candidate = candidate;
    detail.evidence.category = CandidateCategory::cleanup(candidate.locationID());
    detail.evidence.origin = candidate.evidenceOrigin();
    detail.evidence.sourcePath = candidate.path();
    // Joins whole seconds and nanoseconds into one number: 1700000000 s and 500000000 ns give
    // 1700000000.5. A double cannot hold every nanosecond at this size, so the date is for
    // display, while identityMismatch compares the integer parts.
    detail.evidence.lastModifiedAt = StoredDate::fromUnixSeconds(
        double(candidate.modifiedSeconds()) + double(candidate.modifiedNanoseconds()) / 1'000'000'000.0);
    // Stays empty when no record matches; policySummary and toVariantMap test for that before they
    // read the scope.
    detail.coverage = exactCoverage(candidate.evidenceOrigin(), coverage);
    return detail;
}

// Cleanup candidates are named by location, the other categories by kind alone.
QString CleanupCandidateDetail::categoryName() const
{
    const CandidateCategory &category = evidence.category;
    switch (category.kind()) {
    case CandidateCategory::Kind::cleanup: {
        const QString &location = category.locationID();
        // These strings must equal the location identifiers exactly, including case. A location
        // without a branch here still gets a name, the general one for a configured scan location.
        if (location == u"user-caches")
            return trCleanupCandidateDetail("用户与应用缓存");
        if (location == u"user-logs")
            return trCleanupCandidateDetail("用户日志");
        if (location == u"crash-reports")
            return trCleanupCandidateDetail("崩溃报告");
        if (location == u"downloaded-installers")
            return trCleanupCandidateDetail("下载的安装包");
        return trCleanupCandidateDetail("配置扫描位置");
    }
    case CandidateCategory::Kind::residue:
        return trCleanupCandidateDetail("应用残留");
    case CandidateCategory::Kind::association:
        return trCleanupCandidateDetail("只读关联项目");
    case CandidateCategory::Kind::applicationBundle:
        break;
    }
    return trCleanupCandidateDetail("应用包");
}

// Unlike categoryName, this is not translated, so it stays the same in every language. A cleanup
// category gives its bare location identifier, such as "user-logs"; the residue and association
// kinds are told apart by a prefix.
QString CleanupCandidateDetail::categoryIdentifier() const
{
    const CandidateCategory &category = evidence.category;
    switch (category.kind()) {
    case CandidateCategory::Kind::cleanup:
        return category.locationID();
    case CandidateCategory::Kind::residue:
        // The dereference relies on a residue category carrying a residue kind; the association
        // case below relies on its own kind in the same way.
        return u"residue." + storedForm(*category.residueKind());
    case CandidateCategory::Kind::association:
        return u"association." + storedForm(*category.associationKind());
    case CandidateCategory::Kind::applicationBundle:
        break;
    }
    return QStringLiteral("application-bundle");
}

// Passes the optional status on as it is, so the badge text also supplies the wording for a
// missing record.
QString CleanupCandidateDetail::coverageExplanation() const
{
    return CoverageStatusBadgeText::of(coverageStatus()).explanation;
}

std::optional<QString> CleanupCandidateDetail::policySummary() const
{
    if (!coverage)
        return std::nullopt;
    const ScanPolicy &policy = coverage->scope.policy;
    // The first part is present for every policy, so the summary of an existing record is never
    // empty.
    QStringList parts{policy.recursive ? trCleanupCandidateDetail("递归扫描") : trCleanupCandidateDetail("仅检查当前层级")};
    const QString listSeparator = QStringLiteral("、");
    // An empty list adds no part, which avoids a label with nothing after it. A recursive policy
    // with only the extensions dmg and pkg gives "递归扫描 · 扩展名：dmg、pkg" when untranslated.
    if (!policy.acceptedTypes.isEmpty())
        parts.append(trCleanupCandidateDetail("类型：") + policy.acceptedTypes.join(listSeparator));
    if (!policy.extensions.isEmpty())
        parts.append(trCleanupCandidateDetail("扩展名：") + policy.extensions.join(listSeparator));
    if (!policy.excludedPackageExtensions.isEmpty())
        parts.append(trCleanupCandidateDetail("包边界：") + policy.excludedPackageExtensions.join(listSeparator));
    return parts.join(QStringLiteral(" · "));
}

// Keys: categoryName, categoryIdentifier, sourcePath, allocatedBytesText, logicalBytesText (empty
// when the logical size equals the allocated one), modifiedAtText ("未取得" without a date), ruleCode,
// reasonText, impactLevelTitle, impactText, recoverabilityTitle, ruleVersion, hasCoverage,
// coverageStatus (the status's stable word, empty without a record), coverageStatusTitle ("覆盖状态未知"
// without a record), coverageExplanation, policySummary (empty when absent); with a coverage record
// also scopeID, rootPath, issueCount, accessIssueCount, retainedIssueCount, omittedIssueCount and
// issues, a list of {kindTitle, kindID, showsLegacyAccessTag, detailLine} in stored order.
QVariantMap CleanupCandidateDetail::toVariantMap() const
{
    const ByteCountFormatter bytes = ByteCountFormatter::gigabytesAndTerabytes();
    // These entries exist with or without a coverage record; where a value is missing, the key
    // holds an empty string or a placeholder text.
    QVariantMap map{
        {QStringLiteral("categoryName"), categoryName()},
        {QStringLiteral("categoryIdentifier"), categoryIdentifier()},
        {QStringLiteral("sourcePath"), evidence.sourcePath},
        {QStringLiteral("allocatedBytesText"), bytes.string(candidate.allocatedBytes())},
        {QStringLiteral("logicalBytesText"), candidate.logicalBytes() != candidate.allocatedBytes()
                                                 ? bytes.string(candidate.logicalBytes())
                                                 : QString()},
        {QStringLiteral("modifiedAtText"),
         evidence.lastModifiedAt ? numericDateTime(*evidence.lastModifiedAt) : trCleanupCandidateDetail("未取得")},
        {QStringLiteral("ruleCode"), storedForm(evidence.origin.reasonCode)},
        {QStringLiteral("reasonText"), evidence.reasonText()},
        {QStringLiteral("impactLevelTitle"), CandidateDetailTitles::impactLevel(evidence.impactLevel())},
        {QStringLiteral("impactText"), evidence.impactText()},
        {QStringLiteral("recoverabilityTitle"),
         CandidateDetailTitles::recoverability(evidence.recoverability())},
        {QStringLiteral("ruleVersion"), evidence.origin.context.ruleVersion},
        {QStringLiteral("hasCoverage"), coverage.has_value()},
        {QStringLiteral("coverageStatus"), coverage ? storedForm(coverage->status) : QString()},
        {QStringLiteral("coverageStatusTitle"), CoverageStatusBadgeText::of(coverageStatus()).title},
        {QStringLiteral("coverageExplanation"), coverageExplanation()},
        {QStringLiteral("policySummary"), policySummary().value_or(QString())},
    };
    // Without a record the scope and issue keys are left out altogether, not set to zero, so a
    // reader must look at hasCoverage before using them.
    if (!coverage)
        return map;
    map.insert(QStringLiteral("scopeID"), coverage->scope.id);
    map.insert(QStringLiteral("rootPath"), coverage->scope.rootPath);
    map.insert(QStringLiteral("issueCount"), coverage->issueCount);
    map.insert(QStringLiteral("accessIssueCount"), coverage->accessIssueCount);
    map.insert(QStringLiteral("retainedIssueCount"), qint64(coverage->issues.size()));
    // The record can count more issues than it keeps in its list: an issueCount of 250 with 200
    // stored issues gives 50 omitted.
    map.insert(QStringLiteral("omittedIssueCount"), coverage->issueCount - qint64(coverage->issues.size()));
    QVariantList issues;
    for (const ScanIssue &issue : coverage->issues) {
        // Each issue becomes a map of its own, so the view needs no knowledge of ScanIssue.
        // Appending in list order keeps the stored order.
        issues.append(QVariantMap{
            {QStringLiteral("kindTitle"), CandidateDetailTitles::scanIssueKind(issue.kind)},
            {QStringLiteral("kindID"), storedForm(issue.kind)},
            {QStringLiteral("showsLegacyAccessTag"), issue.projectsToLegacyAccessIssues},
            {QStringLiteral("detailLine"), issueDetailLine(issue)},
        });
    }
    map.insert(QStringLiteral("issues"), issues);
    return map;
}
