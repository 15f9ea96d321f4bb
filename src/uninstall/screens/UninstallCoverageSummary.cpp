/*
 * Reduces a list of scan coverage records to one verdict that can stand in for an empty result
 * list. The factory first sums the issue counts, then ranks the record statuses by a fixed
 * priority table and picks the title and message for the winner. Without records the sums stay
 * zero and the status stays unset. The counts line, the tone and the map are derived from the
 * finished value on demand, so they need nothing but its fields.
 */
#include "UninstallCoverageSummary.h"

#include "DisplayNumber.h"

#include <QCoreApplication>

#include <array>

namespace {

// The context string is part of the lookup key, so it must equal the context in the translation
// catalogues; Qt returns the source text when no entry matches.
QString trSummary(const char *text)
{
    return QCoreApplication::translate("UninstallCoverageSummary", text);
}

// Most significant first: one inaccessible scope outweighs any number of completed ones.
constexpr std::array statusPriority{
    CoverageStatus::inaccessible, CoverageStatus::partial,    CoverageStatus::cancelled,
    CoverageStatus::skipped,      CoverageStatus::inProgress, CoverageStatus::notStarted,
    CoverageStatus::notSelected,  CoverageStatus::notFound,   CoverageStatus::completed,
};

// The priorities form the outer loop, so rank decides and list order does not: for completed,
// partial, completed, the inaccessible pass finds nothing and the partial pass returns.
CoverageStatus mostSignificantStatus(const QList<ScanCoverage> &records)
{
    for (CoverageStatus status : statusPriority) {
        for (const ScanCoverage &record : records) {
            if (record.status == status)
                return status;
        }
    }
    // Reached for an empty list, which the factory handles before calling, or when no record's
    // status is in the table.
    return CoverageStatus::notStarted;
}

// The first retained issue sample of the records in list order, whatever its record's status.
QString skippedMessage(const QList<ScanCoverage> &records)
{
    for (const ScanCoverage &record : records) {
        if (!record.issues.isEmpty())
            return record.issues.constFirst().message;
    }
    // Reached when no record retained a sample, even if some issue counts are positive.
    return trSummary("该范围因记录的安全或策略限制未执行。");
}

} // namespace

UninstallCoverageSummary UninstallCoverageSummary::of(const QList<ScanCoverage> &records,
                                                      const QString &emptyResultTitle)
{
    UninstallCoverageSummary summary;
    for (const ScanCoverage &record : records) {
        summary.issueCount += record.issueCount;
        summary.accessIssueCount += record.accessIssueCount;
        summary.sampledIssueCount += record.issues.size();
        // A record with 12 issues and 5 retained samples adds 12 to the total, 5 to the samples
        // and 7 here.
        summary.omittedIssueCount += record.issueCount - record.issues.size();
    }
    // Must come before the ranking, whose fallback would otherwise report an empty list as not
    // started.
    if (records.isEmpty()) {
        summary.title = trSummary("覆盖状态未知");
        summary.message = trSummary("没有找到本轮扫描覆盖记录，建议重新扫描。");
        return summary;
    }
    const CoverageStatus status = mostSignificantStatus(records);
    summary.status = status;
    switch (status) {
    case CoverageStatus::notStarted:
        summary.title = trSummary("扫描尚未开始");
        summary.message = trSummary("该范围尚未开始核对。");
        break;
    case CoverageStatus::inProgress:
        summary.title = trSummary("扫描正在进行");
        summary.message = trSummary("该范围仍在核对中，当前结果尚未冻结。");
        break;
    case CoverageStatus::completed:
        // Completed ranks last, so it wins only when no record has another status from the table;
        // that is what allows the caller's title for a genuine empty result.
        summary.title = emptyResultTitle;
        summary.message = trSummary("相关扫描范围已完成，候选数量为零。");
        break;
    case CoverageStatus::partial:
        summary.title = trSummary("扫描范围部分完成");
        summary.message = trSummary("部分位置未能完成核对；当前空结果不能代表没有相关项目。");
        break;
    case CoverageStatus::notSelected:
        summary.title = trSummary("本轮未选择此范围");
        summary.message = trSummary("该范围未纳入本轮扫描；当前没有可用于判断候选的结果。");
        break;
    case CoverageStatus::inaccessible:
        summary.title = trSummary("扫描范围无法访问");
        summary.message = trSummary("该范围未能访问；请处理覆盖记录中的具体问题后重新扫描。");
        break;
    case CoverageStatus::skipped:
        summary.title = trSummary("扫描范围已跳过");
        summary.message = skippedMessage(records);
        break;
    case CoverageStatus::notFound:
        summary.title = trSummary("扫描路径不存在");
        summary.message = trSummary("本轮记录的扫描路径不存在；这与候选数量为零是不同状态。");
        break;
    case CoverageStatus::cancelled:
        summary.title = trSummary("扫描已取消");
        summary.message = trSummary("该范围没有完成核对，建议重新扫描。");
        break;
    }
    return summary;
}

QString UninstallCoverageSummary::countsLine() const
{
    if (issueCount < 1)
        return {};
    // The multi-argument form fills the four markers in one pass, so inserted text is not searched
    // for markers again.
    return trSummary("结构化问题 %1 · 权限提示投影 %2 · 保留样本 %3 · 省略 %4")
        .arg(DisplayNumber::groupedInteger(issueCount), DisplayNumber::groupedInteger(accessIssueCount),
             DisplayNumber::groupedInteger(sampledIssueCount),
             DisplayNumber::groupedInteger(omittedIssueCount));
}

QVariantMap UninstallCoverageSummary::toVariantMap() const
{
    return {
        {QStringLiteral("title"), title},
        {QStringLiteral("message"), message},
        {QStringLiteral("tone"), themeToneName(uninstallCoverageTone(status))},
        {QStringLiteral("countsLine"), countsLine()},
    };
}

ThemeTone uninstallCoverageTone(std::optional<CoverageStatus> status)
{
    if (!status)
        return ThemeTone::accent;
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when a status is added.
    switch (*status) {
    case CoverageStatus::partial:
    case CoverageStatus::inaccessible:
    case CoverageStatus::skipped:
    case CoverageStatus::cancelled:
        return ThemeTone::warning;
    case CoverageStatus::completed:
        return ThemeTone::healthy;
    case CoverageStatus::notStarted:
    case CoverageStatus::inProgress:
    case CoverageStatus::notSelected:
    case CoverageStatus::notFound:
        break;
    }
    return ThemeTone::accent;
}
