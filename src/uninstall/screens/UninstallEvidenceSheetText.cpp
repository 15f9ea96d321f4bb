/*
 * Turns one evidence detail into a single variant map that QML can read without further logic. The
 * entry point computes the evidence once, lets small builders produce the row lists, and fills
 * every key except the leftover's with a value or an empty default. It then overwrites the size
 * keys when the item has sizes and the coverage keys when a record exists. Absent data therefore
 * shows up as empty lists, empty strings or fallback words. Since the later steps assign to
 * existing keys, they must follow the creation of the map.
 */
#include "UninstallEvidenceSheetText.h"

#include "AppAssociationRelationship.h"
#include "ByteCountFormatter.h"
#include "DisplayDate.h"
#include "DisplayNumber.h"
#include "ThemeTone.h"
#include "UninstallCoverageSummary.h"
#include "UninstallEvidenceTexts.h"

#include <QCoreApplication>
#include <QVariantList>

namespace {

// The context is named without the "Text" suffix of the enclosing namespace, so renaming either
// one calls for care: the catalogues are searched by this exact string.
QString trSheet(const char *text)
{
    return QCoreApplication::translate("UninstallEvidenceSheet", text);
}

// The common shape of a row in the identity, rule, impact, size and coverage lists. Changing a key
// here changes it for all of them, and QML has to follow.
QVariantMap valueRow(const QString &title, const QString &value, bool monospaced)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("value"), value},
            {QStringLiteral("monospaced"), monospaced}};
}

// The fallback comes from the caller because a missing date means different things: not recorded
// for a modification, not started or not ended for a scan.
QString dateText(const std::optional<QDateTime> &date, const QString &fallback)
{
    return date ? DisplayDate::abbreviated(*date, DisplayDate::TimeStyle::standard) : fallback;
}

QVariantList identityRows(const UninstallEvidenceDetail &detail, const CandidateEvidence &evidence)
{
    // These four rows exist for each kind of item. Only the label of the last one varies, since
    // for a leftover or background item the identifier belongs to the parent application.
    QVariantList rows{
        valueRow(trSheet("类别"), detail.categoryName(), false),
        valueRow(trSheet("类别标识"), detail.categoryIdentifier(), true),
        valueRow(trSheet("完整路径"), evidence.sourcePath, true),
        valueRow(detail.source.application() ? QStringLiteral("Bundle Identifier")
                                             : trSheet("父应用 Bundle Identifier"),
                 evidence.associatedBundleIdentifier.value_or(trSheet("未记录")), true),
    };
    if (const AppAssociatedItem *item = detail.source.association()) {
        // An item without an identifier of its own loses the row altogether, whereas a missing
        // parent identifier above keeps its row and shows a fallback.
        if (item->identifier)
            rows.append(valueRow(trSheet("项目自身 identifier"), *item->identifier, true));
        rows.append(valueRow(trSheet("关系类型"),
                             AppAssociationRelationships::localizedName(item->relationship), false));
    }
    // Leftovers and background items exclude each other, so at most one of these two blocks adds
    // rows.
    if (const AppResidueCandidate *residue = detail.source.residue())
        rows.append(valueRow(trSheet("扫描器匹配说明"), residue->matchReason, false));
    return rows;
}

QVariantList ruleRows(const CandidateEvidence &evidence)
{
    // The reason code appears in its stored form and the reason text beside it as readable words,
    // so a reader can compare the two.
    return {
        valueRow(trSheet("固定 reasonCode"), storedForm(evidence.origin.reasonCode), true),
        valueRow(QStringLiteral("reasonText"), evidence.reasonText(), false),
        valueRow(trSheet("实际匹配值"), evidence.origin.matchedValue.value_or(QStringLiteral("未单独记录")),
                 true),
        valueRow(trSheet("规则版本"), evidence.origin.context.ruleVersion, true),
    };
}

// The allocated and logical sizes of the application or a leftover; none for a background item.
std::optional<std::pair<qint64, qint64>> sizes(const UninstallEvidenceSource &source)
{
    if (const InstalledApplication *application = source.application())
        return std::pair{application->allocatedBytes, application->logicalBytes};
    if (const AppResidueCandidate *residue = source.residue())
        return std::pair{residue->allocatedBytes, residue->logicalBytes};
    // The caller reads no value as "no size section": the rows stay empty and the size note stays
    // off.
    return std::nullopt;
}

QVariantList impactRows(const UninstallEvidenceDetail &detail, const CandidateEvidence &evidence)
{
    // The impact level and recoverability come from the detail, which rebuilds the evidence from
    // the same item, so they agree with the evidence passed in.
    QVariantList rows{
        valueRow(trSheet("扫描时修改时间"), dateText(evidence.lastModifiedAt, trSheet("未记录")), false),
        valueRow(trSheet("影响级别"), UninstallEvidenceTexts::impactLevelTitle(detail.impactLevel()), false),
        valueRow(trSheet("可能影响"), evidence.impactText(), false),
        valueRow(trSheet("恢复方式"), UninstallEvidenceTexts::recoverabilityText(detail.recoverability()),
                 false),
    };
    // The optional must be tested before it is dereferenced; an unrestricted item simply has no
    // such row.
    if (evidence.restrictionReason) {
        rows.append(valueRow(trSheet("处理限制"),
                             UninstallEvidenceTexts::restrictionText(*evidence.restrictionReason), false));
    }
    return rows;
}

QVariantMap issueRow(const ScanIssue &issue)
{
    // Each key is present for each issue, with an empty string where the issue has no path,
    // restriction or error, so QML need not test for missing keys.
    QVariantMap row{
        {QStringLiteral("kindTitle"), UninstallEvidenceTexts::scanIssueKindTitle(issue.kind)},
        {QStringLiteral("badge"),
         issue.projectsToLegacyAccessIssues ? trSheet("进入原有权限提示") : trSheet("仅结构化记录")},
        {QStringLiteral("badgeTone"),
         themeToneName(issue.projectsToLegacyAccessIssues ? ThemeTone::warning : ThemeTone::accent)},
        {QStringLiteral("path"), issue.path.value_or(QString())},
        {QStringLiteral("message"), issue.message},
        {QStringLiteral("restriction"),
         issue.restrictionReason
             ? trSheet("限制：%1").arg(UninstallEvidenceTexts::restrictionText(*issue.restrictionReason))
             : QString()},
        {QStringLiteral("errorLine"), QString()},
    };
    // Both parts are required, because a code has meaning only within its domain. Domain
    // "NSPOSIXErrorDomain" with code 13 gives "NSPOSIXErrorDomain · 13"; with either part absent
    // the line stays empty. The explicit QString gives the map a finished string whatever type the
    // concatenation yields.
    if (issue.underlyingErrorDomain && issue.underlyingErrorCode) {
        row[QStringLiteral("errorLine")] = QString(*issue.underlyingErrorDomain + QStringLiteral(" · ") +
                                                   QString::number(*issue.underlyingErrorCode));
    }
    return row;
}

// Replaces the three empty lists that the entry point put under the coverage keys. Call it only
// with an existing record, after the map has been created.
void addCoverage(QVariantMap &sheet, const ScanCoverage &coverage)
{
    const ScanScope &scope = coverage.scope;
    // The context identifier is written without braces and in upper case, so the same scan always
    // reads the same when two sheets are compared.
    QVariantList rows{
        valueRow(trSheet("扫描上下文"), coverage.context.id.toString(QUuid::WithoutBraces).toUpper(), true),
        valueRow(QStringLiteral("scopeID"), scope.id, true),
        valueRow(trSheet("扫描器 / 阶段"),
                 trSheet("%1 / %2").arg(UninstallEvidenceTexts::scannerKindTitle(scope.scanner),
                                        UninstallEvidenceTexts::scanPhaseTitle(scope.phase)),
                 false),
        valueRow(trSheet("根路径"), scope.rootPath, true),
    };
    // The target row goes between the root path and the times, which is why the times are appended
    // later and not listed in the initializer.
    if (scope.targetPath)
        rows.append(valueRow(trSheet("目标路径"), *scope.targetPath, true));
    rows.append(valueRow(trSheet("开始时间"), dateText(coverage.startedAt, QStringLiteral("未开始")), false));
    rows.append(
        valueRow(trSheet("结束时间"), dateText(coverage.finishedAt, QStringLiteral("未结束")), false));
    sheet[QStringLiteral("coverageRows")] = rows;

    // Serves both the sample metric and the omitted one: with 12 issues and 5 retained samples,
    // the sheet shows 12, 5 and 7 beside the access count.
    const qint64 retained = coverage.issues.size();
    auto metric = [](const QString &title, qint64 value) {
        return QVariantMap{{QStringLiteral("title"), title},
                           {QStringLiteral("value"), DisplayNumber::groupedInteger(value)}};
    };
    sheet[QStringLiteral("metrics")] = QVariantList{
        metric(trSheet("问题总数"), coverage.issueCount),
        metric(trSheet("权限投影"), coverage.accessIssueCount),
        metric(trSheet("保留样本"), retained),
        metric(trSheet("省略"), coverage.issueCount - retained),
    };
    QVariantList issues;
    // Keeps the record's order, and yields an empty list when no sample was retained, even if the
    // issue count is positive.
    for (const ScanIssue &issue : coverage.issues)
        issues.append(issueRow(issue));
    sheet[QStringLiteral("issues")] = issues;
}

} // namespace

namespace UninstallEvidenceSheetText {

QString coverageSymbol(std::optional<CoverageStatus> status)
{
    // Tested first because the switch below dereferences the status. No record gets a question
    // mark, distinct from the symbol of each real status.
    if (!status)
        return QStringLiteral("questionmark.circle");
    switch (*status) {
    case CoverageStatus::notStarted:
        return QStringLiteral("circle.dashed");
    case CoverageStatus::inProgress:
        return QStringLiteral("progress.indicator");
    case CoverageStatus::completed:
        return QStringLiteral("checkmark.circle.fill");
    case CoverageStatus::partial:
        return QStringLiteral("circle.lefthalf.filled");
    case CoverageStatus::notSelected:
        return QStringLiteral("minus.circle");
    case CoverageStatus::inaccessible:
        return QStringLiteral("lock.trianglebadge.exclamationmark");
    case CoverageStatus::skipped:
        return QStringLiteral("forward.end.circle");
    case CoverageStatus::notFound:
        return QStringLiteral("questionmark.folder");
    case CoverageStatus::cancelled:
        break;
    }
    return QStringLiteral("xmark.circle");
}

// The evidence is built once and shared by the row builders, so the sections describe the same
// values.
QVariantMap of(const UninstallEvidenceDetail &detail)
{
    const CandidateEvidence evidence = detail.evidence();
    const bool background = detail.source.association() != nullptr;
    // Lifts the status out of the optional record, so that the symbol and tone functions receive
    // "no record" as an empty optional and choose their unknown look themselves.
    const std::optional<CoverageStatus> status =
        detail.coverage ? std::optional(detail.coverage->status) : std::nullopt;
    // The list keys that depend on sizes or coverage start out empty, so QML finds them for each
    // kind of item.
    QVariantMap sheet{
        {QStringLiteral("id"), detail.id()},
        {QStringLiteral("headerSymbol"),
         background ? QStringLiteral("eye.fill") : QStringLiteral("doc.text.magnifyingglass")},
        {QStringLiteral("headerTone"), themeToneName(background ? ThemeTone::accent : ThemeTone::warning)},
        {QStringLiteral("subtitle"), detail.presentationSubtitle()},
        {QStringLiteral("identityRows"), identityRows(detail, evidence)},
        {QStringLiteral("ruleRows"), ruleRows(evidence)},
        {QStringLiteral("impactRows"), impactRows(detail, evidence)},
        {QStringLiteral("sizeRows"), QVariantList()},
        {QStringLiteral("showsSizeNote"), false},
        {QStringLiteral("coverageTitle"), detail.coverageTitle()},
        {QStringLiteral("coverageSymbol"), coverageSymbol(status)},
        {QStringLiteral("coverageTone"), themeToneName(uninstallCoverageTone(status))},
        {QStringLiteral("coverageExplanation"), detail.coverageExplanation()},
        {QStringLiteral("hasCoverage"), detail.coverage.has_value()},
        {QStringLiteral("coverageRows"), QVariantList()},
        {QStringLiteral("metrics"), QVariantList()},
        {QStringLiteral("issues"), QVariantList()},
        {QStringLiteral("boundary"), detail.processingBoundary()},
        {QStringLiteral("boundarySymbol"),
         background ? QStringLiteral("eye.fill") : QStringLiteral("hand.raised.fill")},
    };
    if (const std::optional<std::pair<qint64, qint64>> bytes = sizes(detail.source)) {
        const ByteCountFormatter formatter = ByteCountFormatter::gigabytesAndTerabytes();
        sheet[QStringLiteral("sizeRows")] = QVariantList{
            valueRow(trSheet("磁盘占用"), formatter.string(bytes->first), false),
            valueRow(trSheet("逻辑大小"), formatter.string(bytes->second), false),
        };
        // Compares raw bytes, not the formatted strings: 4096 allocated against 1000 logical turns
        // the note on, and so does a difference too small to show after rounding.
        sheet[QStringLiteral("showsSizeNote")] = bytes->first != bytes->second;
    }
    // The leftover goes back to the owner with either ignore request.
    if (const AppResidueCandidate *residue = detail.source.residue())
        sheet[QStringLiteral("residue")] = QVariant::fromValue(*residue);
    if (detail.coverage)
        addCoverage(sheet, *detail.coverage);
    return sheet;
}

} // namespace UninstallEvidenceSheetText
