/*
 * Checks a plan against its order, first-item and byte-total rules, then renders it as text and
 * proposes a file name. makeExport() is the entry point: validate() runs first, and its error ends
 * the export before any text exists. makeText() passes one list of lines through the append
 * functions, so their call order is the section order of the document, and joins it at the end.
 * The only state they share is that list, and the plan is read but never changed.
 */
#include "OperationPlanTextExporter.h"

#include "OperationPlanTextExportFormat.h"
#include "OperationPlanTextExportTitles.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtNumeric>

namespace {

using OperationPlanTextExportFormat::absent;
using OperationPlanTextExportFormat::escaped;
using OperationPlanTextExportFormat::identityTimestamp;
using OperationPlanTextExportFormat::timestamp;
using OperationPlanTextExportTitles::text;
using OperationPlanTextExportTitles::title;
using OperationPlanTextExportTitles::withStoredForm;

QString trOperationPlanTextExporter(const char *source)
{
    return QCoreApplication::translate("OperationPlanTextExporter", source);
}

// Takes qint64, so list sizes and byte counts share one plain decimal form, without the digit
// grouping a locale might add.
QString number(qint64 value)
{
    return QString::number(value);
}

// Works for enums that have both a title() overload and a stored word; values worded by text()
// call withStoredForm() directly instead.
template <typename E> QString titled(E value)
{
    return withStoredForm(title(value), storedWordView(value));
}

QString bytes(qint64 value)
{
    return number(value) + u" bytes";
}

// The empty strings among the lines become blank lines once the list is joined. The state has a
// fixed wording here rather than a title() overload, with its stored word beside it.
void appendSummary(QStringList &lines, const OperationPlan &plan)
{
    lines << trOperationPlanTextExporter("Mire Lune 操作计划") << trOperationPlanTextExporter("只读审阅文件，不构成执行授权。")
          << trOperationPlanTextExporter("计划领域：") + title(plan.domain) << QString() << trOperationPlanTextExporter("== 计划摘要 ==")
          << trOperationPlanTextExporter("稳定计划 ID：") + UuidText::of(plan.id) << trOperationPlanTextExporter("创建时间：") + timestamp(plan.createdAt)
          << trOperationPlanTextExporter("冻结时间：") + timestamp(plan.frozenAt)
          << trOperationPlanTextExporter("状态：") + withStoredForm(trOperationPlanTextExporter("已冻结"), storedWordView(plan.state))
          << trOperationPlanTextExporter("项目数量：") + number(plan.items.size()) << trOperationPlanTextExporter("预计总容量：") + bytes(plan.estimatedBytes);
}

void appendScanSources(QStringList &lines, const QList<OperationPlanScanContextSnapshot> &contexts)
{
    lines << QString() << trOperationPlanTextExporter("== 扫描来源 ==");
    if (contexts.isEmpty()) {
        lines << trOperationPlanTextExporter("无扫描上下文快照");
        return;
    }
    // Counts from 0 for the list but prints k + 1, so the first context is headed 1.
    for (qsizetype k = 0; k < contexts.size(); ++k) {
        const OperationPlanScanContextSnapshot &context = contexts[k];
        lines << trOperationPlanTextExporter("[扫描上下文 %1]").arg(k + 1) << trOperationPlanTextExporter("扫描上下文 ID：") + UuidText::of(context.id)
              << trOperationPlanTextExporter("扫描时间：") + timestamp(context.startedAt)
              << trOperationPlanTextExporter("规则版本：") + escaped(context.ruleVersion);
    }
}

// k is the number to print, already counted from 1 by the caller.
void appendCoverageRecord(QStringList &lines, qsizetype k, const OperationPlanCoverageRecord &record)
{
    lines << u"[Coverage "_qs + number(k) + u']' << trOperationPlanTextExporter("扫描上下文 ID：") + UuidText::of(record.contextID)
          << trOperationPlanTextExporter("扫描时间：") + timestamp(record.contextStartedAt)
          << trOperationPlanTextExporter("规则版本：") + escaped(record.ruleVersion) << u"scopeID："_qs + escaped(record.scopeID)
          << u"scanner："_qs + titled(record.scanner) << u"phase："_qs + titled(record.phase)
          << trOperationPlanTextExporter("根路径：") + escaped(record.rootPath)
          << trOperationPlanTextExporter("目标路径：") + (record.targetPath ? escaped(*record.targetPath) : absent())
          << trOperationPlanTextExporter("状态：") + titled(record.status) << trOperationPlanTextExporter("问题总数：") + number(record.issueCount)
          << trOperationPlanTextExporter("权限问题数：") + number(record.accessIssueCount)
          << trOperationPlanTextExporter("保留样本数：") + number(record.retainedIssueSampleCount)
          << trOperationPlanTextExporter("省略数量：") + number(record.omittedIssueCount);
    // Applies to every status except completed, including notSelected and notFound, so that a
    // count of 0 in such a record is not read as a finding that nothing is there.
    if (record.status != CoverageStatus::completed)
        lines << trOperationPlanTextExporter(
            "警告：此范围 Coverage 不完整或未完成，不得把不可读、跳过、取消或未扫描范围解释为零结果。");
}

void appendCoverage(QStringList &lines, const QList<OperationPlanCoverageRecord> &records)
{
    // The totals are added up from the records themselves, so the section's head agrees with the
    // records printed below it: issue counts 2, 0 and 3 give 5.
    qint64 issues = 0;
    qint64 accessIssues = 0;
    qint64 retained = 0;
    qint64 omitted = 0;
    for (const OperationPlanCoverageRecord &record : records) {
        issues += record.issueCount;
        accessIssues += record.accessIssueCount;
        retained += record.retainedIssueSampleCount;
        omitted += record.omittedIssueCount;
    }
    lines << QString() << u"== Coverage =="_qs << trOperationPlanTextExporter("范围数量：") + number(records.size())
          << trOperationPlanTextExporter("问题总数：") + number(issues) << trOperationPlanTextExporter("权限问题数：") + number(accessIssues)
          << trOperationPlanTextExporter("保留样本数：") + number(retained) << trOperationPlanTextExporter("省略数量：") + number(omitted);
    // The totals above have already been printed as zeros at this point, and the warning keeps
    // them from passing for a complete scan without problems.
    if (records.isEmpty()) {
        lines << trOperationPlanTextExporter("警告：计划没有 Coverage 记录，不能据此断言扫描范围完整或结果为零。");
        return;
    }
    for (qsizetype k = 0; k < records.size(); ++k)
        appendCoverageRecord(lines, k + 1, records[k]);
}

// Writes identity first, then the optional parent application, then the evidence. A missing bundle
// identifier, parent or restriction drops its lines, whereas a missing matched value keeps its
// label and gets the word for absent.
void appendItem(QStringList &lines, const OperationPlanItem &item)
{
    const IdentitySnapshot &identity = item.identity;
    const CandidateEvidence &evidence = item.evidence;
    // order counts from 0, so order 0 is printed as 1. After validate() this number also matches
    // the item's place in the document.
    const QString position = number(item.order + 1);
    lines << trOperationPlanTextExporter("[项目 %1]").arg(position) << trOperationPlanTextExporter("执行顺序：") + position
          << trOperationPlanTextExporter("稳定项目 ID：") + escaped(item.id)
          << trOperationPlanTextExporter("项目状态：") + withStoredForm(trOperationPlanTextExporter("待处理"), storedWordView(item.state))
          << trOperationPlanTextExporter("类别：") + title(item.category) << trOperationPlanTextExporter("安全边界：") + text(item.safetyBoundary)
          << trOperationPlanTextExporter("完整路径：") + escaped(identity.originalPath)
          << trOperationPlanTextExporter("扫描根路径：") + escaped(identity.scanRootPath)
          << trOperationPlanTextExporter("项目类型：") + titled(identity.itemType)
          << u"deviceID："_qs + QString::number(identity.deviceID)
          << u"inode："_qs + QString::number(identity.inode)
          << trOperationPlanTextExporter("磁盘占用：") + bytes(identity.allocatedBytes)
          << trOperationPlanTextExporter("逻辑大小：") + bytes(identity.logicalBytes)
          << trOperationPlanTextExporter("预计处理容量：") + bytes(item.estimatedBytes)
          << trOperationPlanTextExporter("扫描时修改时间：") +
                 identityTimestamp(identity.modifiedSeconds, identity.modifiedNanoseconds);
    if (identity.bundleIdentifier)
        lines << u"Bundle Identifier："_qs + escaped(*identity.bundleIdentifier);
    if (const auto &parent = item.parentApplication) {
        lines << trOperationPlanTextExporter("父应用 ID：") + escaped(parent->id) << trOperationPlanTextExporter("父应用名称：") + escaped(parent->name)
              << trOperationPlanTextExporter("父应用路径：") + escaped(parent->path)
              << trOperationPlanTextExporter("父应用 Bundle Identifier：") + escaped(parent->bundleIdentifier);
    }
    // The reason code is written as its bare stored word, since the reason text on the next line
    // already explains it to the reader.
    lines << u"reasonCode："_qs + storedWordView(evidence.origin.reasonCode)
          << u"reasonText："_qs + escaped(evidence.reasonText())
          << trOperationPlanTextExporter("实际匹配值：") +
                 (evidence.origin.matchedValue ? escaped(*evidence.origin.matchedValue) : absent())
          << trOperationPlanTextExporter("规则版本：") + escaped(evidence.origin.context.ruleVersion)
          << trOperationPlanTextExporter("影响级别：") + titled(evidence.impactLevel())
          << trOperationPlanTextExporter("影响说明：") + escaped(evidence.impactText())
          << trOperationPlanTextExporter("恢复方式：") +
                 withStoredForm(text(evidence.recoverability()), storedWordView(evidence.recoverability()));
    if (const auto &restriction = evidence.restrictionReason)
        lines << trOperationPlanTextExporter("处理限制：") + withStoredForm(text(*restriction), storedWordView(*restriction));
}

// The plan's own warnings come first, in list order; the two fixed statements and the end marker
// follow even when that list is empty.
void appendWarnings(QStringList &lines, const QList<OperationPlanWarning> &warnings)
{
    lines << QString() << trOperationPlanTextExporter("== 安全警告 ==");
    for (const OperationPlanWarning warning : warnings)
        lines << u"- "_qs + text(warning);
    lines << u"- "_qs + trOperationPlanTextExporter("这份文件只用于人工审阅，不能用于自动重放或重新执行旧计划。")
          << u"- "_qs + trOperationPlanTextExporter("导出本身不会清理、卸载、忽略、扫描或移动任何项目。") << QString()
          << trOperationPlanTextExporter("== 文档结束 ==");
}

} // namespace

std::expected<OperationPlanTextExport, OperationPlanTextExportError>
OperationPlanTextExporter::makeExport(const OperationPlan &plan) const
{
    // makeText() and makeFilename() check none of these rules themselves, so a caller that skips
    // this step can get a document whose numbering or total contradicts its items.
    if (auto valid = validate(plan); !valid)
        return std::unexpected(valid.error());
    // The plan is stored by value beside its text, so the result still holds exactly what was
    // rendered if the caller's plan changes later.
    return OperationPlanTextExport{plan, makeText(plan), makeFilename(plan)};
}

std::expected<void, OperationPlanTextExportError>
OperationPlanTextExporter::validate(const OperationPlan &plan) const
{
    using Error = OperationPlanTextExportError;
    // Must stay the first check: the uninstall rule below calls first(), which needs a non-empty
    // list.
    if (plan.items.isEmpty())
        return std::unexpected(Error::emptyPlan());
    // Comparing with the position rules out gaps, duplicates and swaps in one pass. Orders 0, 2, 1
    // fail at position 1 and report the item whose order is 2; orders 0, 1, 1 fail at position 2.
    for (qsizetype position = 0; position < plan.items.size(); ++position) {
        if (plan.items[position].order != position)
            return std::unexpected(Error::invalidItemOrder(plan.items[position].id));
    }
    // Only the first item is examined, and only for an uninstall; a cleanup plan passes whatever
    // its first category is.
    if (plan.domain == OperationPlanDomain::uninstall &&
        plan.items.first().category.kind() != OperationPlanItemCategory::Kind::applicationBundle)
        return std::unexpected(Error::invalidUninstallApplicationOrder());
    qint64 total = 0;
    for (const OperationPlanItem &item : plan.items) {
        // qAddOverflow returns true when the sum does not fit in qint64, where a plain addition
        // would be undefined behaviour. An overflowing total is reported as a mismatch, since no
        // plan total could equal it.
        if (qAddOverflow(total, item.estimatedBytes, &total))
            return std::unexpected(Error::capacityMismatch());
    }
    // Compares the items' expected bytes, not their allocated or logical sizes: items of 4096 and
    // 8192 need a plan total of 12288, and any other value is refused.
    if (total != plan.estimatedBytes)
        return std::unexpected(Error::capacityMismatch());
    return {};
}

QString OperationPlanTextExporter::makeText(const OperationPlan &plan) const
{
    QStringList lines;
    appendSummary(lines, plan);
    appendScanSources(lines, plan.sourceScanContexts);
    appendCoverage(lines, plan.coverageSummary.records);
    lines << QString() << trOperationPlanTextExporter("== 计划项目 ==");
    // Items are written in list order and not sorted by their order field; the two agree only
    // because validate() demands it.
    for (const OperationPlanItem &item : plan.items)
        appendItem(lines, item);
    appendWarnings(lines, plan.warnings);
    // join() puts line feeds only between lines, so the last one is added here: the lines a and b
    // become a, line feed, b, line feed.
    return lines.join(u'\n') + u'\n';
}

QString OperationPlanTextExporter::makeFilename(const OperationPlan &plan) const
{
    // Named after the freezing instant and not the time of export, so exporting the same plan
    // again proposes the same name.
    const QString instant = OperationPlanTextExportFormat::compactTimestamp(plan.frozenAt);
    if (instant.isEmpty())
        return QStringLiteral("Mirelune-operation-plan.txt");
    // Uses the domain's stored word rather than its title, which keeps the name independent of the
    // current locale. The instant has whole seconds, so two plans of one domain frozen within the
    // same second get equal names.
    return u"Mirelune-"_qs + storedWordView(plan.domain) + u"-plan-"_qs + instant + u".txt"_qs;
}
