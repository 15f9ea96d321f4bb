/*
 * Extends a candidate detail's own map with the display values the inspector needs. The tick state
 * selects a text, symbol and tone together, the coverage status supplies the badge, and a coverage
 * record, when there is one, adds the issue figures.
 */
#include "CandidateInspectorContent.h"

#include "CoverageStatusBadgeText.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

namespace CandidateInspectorContent {

namespace {

// The context string is part of the translation lookup, so it has to match the one in the
// translation files.
QString trCandidateDetailInspector(const char *text)
{
    return QCoreApplication::translate("CandidateDetailInspector", text);
}

QVariantMap metric(const QString &title, qint64 value)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("value"), DisplayNumber::groupedInteger(value)}};
}

} // namespace

QVariantMap make(const CleanupCandidateDetail &detail, bool isSelectedForCleanup)
{
    QVariantMap content = detail.toVariantMap();
    // QVariantMap::insert replaces an existing value, so a key added here must not reuse one from
    // toVariantMap.
    content.insert(QStringLiteral("selectionText"), isSelectedForCleanup ? trCandidateDetailInspector("已勾选清理") : trCandidateDetailInspector("仅查看，未勾选"));
    content.insert(QStringLiteral("selectionSymbol"),
                   isSelectedForCleanup ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
    content.insert(QStringLiteral("selectionTone"),
                   isSelectedForCleanup ? QStringLiteral("accent") : QStringLiteral("secondaryText"));

    const CoverageStatusBadgeText badge = CoverageStatusBadgeText::of(detail.coverageStatus());
    content.insert(QStringLiteral("coverageBadgeSymbol"), badge.symbol);
    content.insert(QStringLiteral("coverageBadgeTone"), badge.tone);
    // Without a record the issueMetrics key is absent, not an empty list.
    if (const std::optional<ScanCoverage> &coverage = detail.coverage) {
        // The sample can be smaller than the total: 35 issues with 20 kept shows 15 omitted.
        const qint64 retained = coverage->issues.size();
        content.insert(QStringLiteral("issueMetrics"),
                       QVariantList{metric(trCandidateDetailInspector("问题总数"), coverage->issueCount),
                                    metric(trCandidateDetailInspector("权限投影"), coverage->accessIssueCount),
                                    metric(trCandidateDetailInspector("保留样本"), retained),
                                    metric(trCandidateDetailInspector("省略数量"), coverage->issueCount - retained)});
    }
    return content;
}

} // namespace CandidateInspectorContent
