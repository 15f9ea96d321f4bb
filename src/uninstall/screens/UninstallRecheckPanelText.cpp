/*
 * Works out what the recheck panel shows from two flags, an optional report and the byte count of
 * the uninstall. of() first settles the state and fills in the rest only for a result: the subject
 * line, one row for each category, and the sentence on found bytes. categoryRow() takes the counts
 * of its headings from the category but the listed entries from the report, so it needs both from
 * the same recheck.
 */
#include "UninstallRecheckPanelText.h"

#include "AppAssociationKind.h"
#include "AppResidueKind.h"
#include "DisplayDate.h"
#include "UninstallScreenNumbers.h"

#include <QCoreApplication>

namespace {

using UninstallScreenNumbers::byteCount;
using UninstallScreenNumbers::count;

QString trRecheckPanel(const char *text)
{
    return QCoreApplication::translate("UninstallRecheckPanel", text);
}

} // namespace

UninstallRecheckPanelText::State UninstallRecheckPanelText::stateOf(bool canRunRecheck, bool isRunning,
                                                                    bool hasReport)
{
    // The order of the tests is the priority: a running check wins over a held report, and a
    // report wins over permission to run. For example, (true, true, true) gives running and (true,
    // false, true) gives result.
    if (isRunning)
        return State::running;
    if (hasReport)
        return State::result;
    return canRunRecheck ? State::offered : State::hidden;
}

QString UninstallRecheckPanelText::reasonText(const UninstallRecheckIncompleteReason &reason)
{
    switch (reason.kind()) {
    case UninstallRecheckIncompleteReason::Kind::coverageGap:
        // The number is how many gaps the reason holds, not how many items were missed.
        return trRecheckPanel("复查不完整：%1 个范围未能核对（不可读、超时、取消或策略跳过）。")
            .arg(count(reason.gaps().size()));
    case UninstallRecheckIncompleteReason::Kind::anchoredIdentityUnavailable:
        return trRecheckPanel("复查不完整：原卸载身份的 Bundle Identifier 已不可用，无法安全重跑精确规则。");
    }
    return {};
}

UninstallRecheckCategoryRow UninstallRecheckPanelText::categoryRow(const UninstallRecheckCategory &category,
                                                                   const UninstallRecheckReport &report)
{
    UninstallRecheckCategoryRow row;
    row.kind = category.kind();
    switch (category.kind()) {
    case UninstallRecheckCategory::Kind::foundUserResidues:
        // The visible text ends in a colon because the entry lines follow it; the accessibility
        // label below leaves the colon out.
        row.label = {trRecheckPanel("仍发现用户级残留 %1 项：").arg(count(category.count())),
                     QStringLiteral("exclamationmark.triangle.fill"), ThemeTone::warning};
        row.accessibilityLabel = trRecheckPanel("仍发现用户级残留 %1 项").arg(count(category.count()));
        for (const AppFootprintResidueEntry &entry : report.foundResidueEntries) {
            row.lines << trRecheckPanel("%1（%2，%3）")
                             .arg(entry.path, AppResidueKinds::localizedDisplayName(entry.kind),
                                  byteCount(entry.allocatedBytes));
        }
        break;
    case UninstallRecheckCategory::Kind::foundReadOnlyAssociations:
        row.label = {trRecheckPanel("仍发现只读关联 %1 项：").arg(count(category.count())),
                     QStringLiteral("eye"), ThemeTone::accent};
        row.accessibilityLabel = trRecheckPanel("仍发现只读关联 %1 项").arg(count(category.count()));
        // Associations list only path and kind, with no size as leftovers have, and the note tells
        // the user that they are not removed automatically.
        for (const AppFootprintAssociationEntry &entry : report.foundAssociationEntries)
            row.lines << trRecheckPanel("%1（%2，只读）")
                             .arg(entry.path, AppAssociationKinds::localizedDisplayName(entry.kind));
        row.note = trRecheckPanel("外部后台项目与安装收据不会被自动移除。");
        break;
    case UninstallRecheckCategory::Kind::incomplete:
        // A category without a reason gives an empty label, and the accessibility label copied
        // from it is then empty too.
        row.label = {category.reason() ? reasonText(*category.reason()) : QString(),
                     QStringLiteral("exclamationmark.shield.fill"), ThemeTone::warning};
        row.accessibilityLabel = row.label.text;
        // An incomplete check may still have found something. One non-empty list is enough for the
        // note, which then gives both counts: two leftovers and no associations read as 2 and 0.
        // The warning itself stays the main conclusion.
        if (!report.foundResidueEntries.isEmpty() || !report.foundAssociationEntries.isEmpty()) {
            row.note = trRecheckPanel("复查已核对的部分有发现（残留 %1 项、只读关联 %2 "
                                      "项，见下方清单），但主结论仍为复查不完整。")
                           .arg(count(report.foundResidueEntries.size()),
                                count(report.foundAssociationEntries.size()));
        }
        break;
    case UninstallRecheckCategory::Kind::notFoundInCheckedScope:
        row.label = {trRecheckPanel("在本次已检查范围内未发现残留或只读关联项目。"),
                     QStringLiteral("checkmark.circle"), ThemeTone::healthy};
        row.accessibilityLabel = row.label.text;
        break;
    }
    return row;
}

QString UninstallRecheckPanelText::foundBytesSentenceOf(const UninstallRecheckReport &report,
                                                        std::optional<qint64> receiptMovedBytes)
{
    // An absent total and a total of 0 or less both give an empty string, so no sentence claims a
    // find of nothing.
    if (!report.foundResidueBytes || *report.foundResidueBytes <= 0)
        return {};
    // The moved part sits between two Chinese phrases: a byte count gets a space on each side, the
    // word that stands in for it gets none.
    const QString movedPart = receiptMovedBytes ? QStringLiteral(" %1 ").arg(byteCount(*receiptMovedBytes))
                                                : trRecheckPanel("容量");
    // No space surrounds %2 in the sentence because movedPart brings its own. A moved count of 0
    // is still a present value and is written as a number; only an absent one becomes "容量".
    return trRecheckPanel("复查发现项目合计 %1。该数字与本次卸载已移入废纸篓的%2是两套独立数字，互不对账。")
        .arg(byteCount(*report.foundResidueBytes), movedPart);
}

UninstallRecheckPanelText UninstallRecheckPanelText::of(bool canRunRecheck, bool isRunning,
                                                        const std::optional<UninstallRecheckReport> &report,
                                                        std::optional<qint64> receiptMovedBytes)
{
    UninstallRecheckPanelText text;
    text.state = stateOf(canRunRecheck, isRunning, report.has_value());
    // State::result requires has_value(), so past this return the report is present for each
    // dereference below. In the other states the texts and rows keep their empty defaults, even if
    // a report is held while a new check runs.
    if (text.state != State::result)
        return text;
    text.subjectLine = trRecheckPanel("复查对象：%1（%2）；复查于 %3。")
                           .arg(report->anchor.applicationName, report->anchor.bundleIdentifier,
                                DisplayDate::abbreviated(report->ranAt, DisplayDate::TimeStyle::shortened));
    for (const UninstallRecheckCategory &category : report->categories)
        text.rows << categoryRow(category, *report);
    text.foundBytesSentence = foundBytesSentenceOf(*report, receiptMovedBytes);
    return text;
}
