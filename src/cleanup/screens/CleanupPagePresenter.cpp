/*
 * Turns the cleanup view model's state into the keys, texts, counts and rows that the page binds
 * to. The scan data is not cached here: getters ask the view model on each call, and the signals
 * wired up in setViewModel tell the page when to ask again. Only the export feedback and the
 * refusal text are kept as state of its own. Without a view model, rows, counts and permissions
 * fall back to empty, zero and false.
 */
#include "CleanupPagePresenter.h"

#include "ByteCountFormatter.h"
#include "CleanupConfirmationText.h"
#include "CleanupResultRowText.h"
#include "CoverageStatusBadgeText.h"
#include "DisplayNumber.h"
#include "IgnoreListStore.h"
#include "PagePresentation.h"

#include <QCoreApplication>

namespace {

QString trCleanupPage(const char *text)
{
    // One shared context for the lookups; under a different one the translations would not be
    // found and the source text would show.
    return QCoreApplication::translate("CleanupPage", text);
}

QString bytesText(qint64 bytes)
{
    return ByteCountFormatter::gigabytesAndTerabytes().string(bytes);
}

OperationPlanExportFeedback::Texts exportTexts()
{
    // The order is saved, cancelled, failed. The last text keeps its %1 unfilled here.
    return {trCleanupPage("清理计划已导出。选择、忽略规则和执行状态均未改变。"), trCleanupPage("已取消导出，没有创建计划文件或更改选择。"),
            trCleanupPage("清理计划未能导出：%1。")};
}

} // namespace

CleanupPagePresenter::CleanupPagePresenter(QObject *parent) : QObject(parent) {}

void CleanupPagePresenter::setViewModel(CleanupViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Cuts the old view model's signals to this object, including the lambdas, which were
    // connected with this object as their context.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    // This connection runs from the ignore list to the view model, so the disconnect above does
    // not cover it and its handle is needed.
    disconnect(m_rulesConnection);
    m_viewModel = viewModel;
    if (viewModel) {
        // These signals can change which presentation the page shows, while the next group affects
        // only the figures and rows within it.
        for (auto signal : {&CleanupViewModel::phaseChanged, &CleanupViewModel::cleanupPhaseChanged,
                            &CleanupViewModel::outcomeChanged})
            connect(viewModel, signal, this, &CleanupPagePresenter::presentationChanged);
        for (auto signal : {&CleanupViewModel::reportChanged, &CleanupViewModel::selectionChanged,
                            &CleanupViewModel::exportAvailabilityChanged})
            connect(viewModel, signal, this, &CleanupPagePresenter::resultsChanged);
        // The count has a signal of its own, so a change of ticks refreshes the rows without
        // announcing a new number of results.
        connect(viewModel, &CleanupViewModel::reportChanged, this, &CleanupPagePresenter::resultCountChanged);
        // A refused plan would otherwise leave the user's confirmation without any answer.
        connect(viewModel, &CleanupViewModel::operationPlanBuildErrorChanged, this, [this] {
            const auto &error = m_viewModel->operationPlanBuildError();
            // When the error is cleared the text becomes empty, which takes the refusal away
            // again.
            setCleanupRefusal(error ? trCleanupPage("未能开始清理：%1").arg(error->description()) : QString());
        });
        // A refusal belongs to the selection and phase it was given for, so a change of either
        // clears it.
        for (auto signal : {&CleanupViewModel::phaseChanged, &CleanupViewModel::selectionChanged})
            connect(viewModel, signal, this, [this] { setCleanupRefusal({}); });
        // A new rule may hide a ticked candidate: it must leave the selection at once.
        m_rulesConnection = connect(&viewModel->ignoreList(), &IgnoreListStore::rulesChanged, viewModel,
                                    &CleanupViewModel::reconcileIgnoredSelection);
        connect(&viewModel->ignoreList(), &IgnoreListStore::rulesChanged, this,
                &CleanupPagePresenter::resultsChanged);
    }
    // A refusal from the previous view model must not carry over. The signals follow the
    // assignment and the wiring, so getters called in response already read the new view model.
    setCleanupRefusal({});
    Q_EMIT viewModelChanged();
    Q_EMIT presentationChanged();
    Q_EMIT resultCountChanged();
    Q_EMIT resultsChanged();
}

QObject *CleanupPagePresenter::ignoreList() const
{
    return m_viewModel ? &m_viewModel->ignoreList() : nullptr;
}

QString CleanupPagePresenter::presentationKey() const
{
    if (!m_viewModel)
        return QStringLiteral("idle");
    // Built once and matched by position: swapping two words would make the page show the wrong
    // presentation.
    static const PagePresentation::Keys keys{
        QStringLiteral("idle"),       QStringLiteral("scanning"),  QStringLiteral("results"),
        QStringLiteral("cleaning"),   QStringLiteral("completion"), QStringLiteral("cancelled"),
        QStringLiteral("failed")};
    return PagePresentation::key(m_viewModel->phase(), m_viewModel->cleanupPhase(), keys);
}

QString CleanupPagePresenter::completionContent() const
{
    return PagePresentation::completionContent(m_viewModel.data());
}

QVariant CleanupPagePresenter::receipt() const
{
    return PagePresentation::receipt(m_viewModel.data());
}

QVariant CleanupPagePresenter::receiptBuildError() const
{
    return PagePresentation::receiptBuildError(m_viewModel.data());
}

int CleanupPagePresenter::resultCount() const
{
    return m_viewModel ? int(m_viewModel->results().size()) : 0;
}

QVariantList CleanupPagePresenter::resultRows() const
{
    QVariantList rows;
    if (!m_viewModel)
        return rows;
    // Each row combines the stored scan result with the view model's current ticked, visible and
    // ignored counts, so the list has to be read again after a change of ticks or rules.
    for (const CleanupScanResult &result : m_viewModel->results()) {
        rows.append(CleanupResultRowText::value(result, m_viewModel->selectedCount(result),
                                                int(m_viewModel->visibleCandidates(result).size()),
                                                m_viewModel->ignoredCount(result)));
    }
    return rows;
}

QString CleanupPagePresenter::foundBytesText() const
{
    // Adds up the report's totals per location, whatever is ticked: locations of 3 GB and 2 GB
    // give 5 GB even with nothing selected.
    qint64 total = 0;
    if (m_viewModel && m_viewModel->report()) {
        for (const CleanupScanResult &result : m_viewModel->report()->results)
            total += result.totalBytes;
    }
    return bytesText(total);
}

QString CleanupPagePresenter::candidateCountText() const
{
    qint64 count = 0;
    if (m_viewModel && m_viewModel->report()) {
        for (const CleanupScanResult &result : m_viewModel->report()->results)
            count += result.fileCount;
    }
    return DisplayNumber::groupedInteger(count);
}

QString CleanupPagePresenter::selectedBytesText() const
{
    return bytesText(m_viewModel ? m_viewModel->selectedBytes() : 0);
}

QString CleanupPagePresenter::ignoredCountText() const
{
    return DisplayNumber::groupedInteger(m_viewModel ? m_viewModel->ignoredCandidateCount() : 0);
}

QString CleanupPagePresenter::selectedCountText() const
{
    return trCleanupPage("已选 %1 个").arg(DisplayNumber::groupedInteger(m_viewModel ? m_viewModel->selectedFileCount() : 0));
}

bool CleanupPagePresenter::foundNothing() const
{
    // Without a report the answer is false, so a page that has not scanned yet does not claim an
    // empty result. A report with no locations, or with only zero file counts, gives true.
    if (!m_viewModel || !m_viewModel->report())
        return false;
    for (const CleanupScanResult &result : m_viewModel->report()->results) {
        if (result.fileCount != 0)
            return false;
    }
    return true;
}

bool CleanupPagePresenter::showsEmptyResult() const
{
    // This and showsUncoveredResult split foundNothing between them: at most one is true. Three
    // locations without files, one of them not fully covered, give the uncovered result; if all
    // three were completed, this one holds.
    return foundNothing() && uncoveredLocations().isEmpty();
}

bool CleanupPagePresenter::showsUncoveredResult() const
{
    return foundNothing() && !uncoveredLocations().isEmpty();
}

QVariantList CleanupPagePresenter::uncoveredLocations() const
{
    QVariantList locations;
    if (!m_viewModel || !m_viewModel->report())
        return locations;
    for (const CleanupScanResult &result : m_viewModel->report()->results) {
        const std::optional<CoverageStatus> status = result.coverageStatus();
        // The status is optional, and an absent one does not equal completed, so a location
        // without a status is listed too.
        if (status == CoverageStatus::completed)
            continue;
        locations.append(QVariantMap{{QStringLiteral("name"), result.name},
                                     {QStringLiteral("coverage"), CoverageStatusBadgeText::of(status).toVariantMap()}});
    }
    return locations;
}

QString CleanupPagePresenter::accessNoticeText() const
{
    if (!m_viewModel || !m_viewModel->report())
        return {};
    const qint64 count = m_viewModel->report()->accessIssueCount();
    // An empty text stands for no notice.
    if (count < 1)
        return {};
    return trCleanupPage("有 %1 个位置因权限或文件状态变化未能读取；这些位置不会进入清理清单。").arg(count);
}

bool CleanupPagePresenter::canCleanup() const
{
    return m_viewModel && m_viewModel->selectedFileCount() > 0;
}

QString CleanupPagePresenter::cleanupHelp() const
{
    return canCleanup() ? trCleanupPage("清理前会显示二次确认") : trCleanupPage("请先勾选要处理的文件");
}

bool CleanupPagePresenter::canExport() const
{
    // The view model decides this on its own terms, so it need not agree with canCleanup, which
    // looks only at the number of selected files.
    return m_viewModel && m_viewModel->canExportOperationPlan();
}

QString CleanupPagePresenter::exportHelp() const
{
    return canExport() ? trCleanupPage("导出当前选择的只读清理计划，不执行清理") : trCleanupPage("请先完成扫描并勾选至少一个未忽略候选");
}

QString CleanupPagePresenter::confirmationTitle() const
{
    return CleanupConfirmationText::title();
}

QString CleanupPagePresenter::exportFeedbackMessage() const
{
    return m_exportFeedback ? m_exportFeedback->message() : QString();
}

QString CleanupPagePresenter::exportFeedbackKind() const
{
    return m_exportFeedback ? m_exportFeedback->kindWord() : QString();
}

void CleanupPagePresenter::start()
{
    // Feedback about an earlier export is removed before a new scan, whose results it would not
    // describe.
    setExportFeedback(std::nullopt);
    if (m_viewModel)
        m_viewModel->startScan();
}

QString CleanupPagePresenter::confirmationMessage() const
{
    if (!m_viewModel)
        return {};
    // The values are read together in one call, so count, size and paths describe the same
    // selection.
    return CleanupConfirmationText::message(m_viewModel->selectedFileCount(), m_viewModel->selectedBytes(),
                                            m_viewModel->selectedPathSummary(),
                                            m_viewModel->selectedReviewFileCount());
}

QVariantMap CleanupPagePresenter::preparePlanExport()
{
    if (!m_viewModel)
        return {{QStringLiteral("ok"), false}};
    // Only the plan's text and a suggested name are produced here; the outcome of saving them
    // comes back through handlePlanExport. On failure the reason goes into the feedback and the
    // caller sees just ok = false.
    const auto exported = m_viewModel->makeOperationPlanExport();
    if (!exported) {
        setExportFeedback(OperationPlanExportFeedback(trCleanupPage("无法生成清理计划：%1").arg(exported.error().description()),
                                                      OperationPlanExportFeedback::Kind::failure));
        return {{QStringLiteral("ok"), false}};
    }
    // Earlier feedback is cleared before the save begins, so an old failure is not shown next to a
    // new attempt.
    setExportFeedback(std::nullopt);
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("text"), exported->text},
            {QStringLiteral("suggestedFilename"), exported->suggestedFilename}};
}

void CleanupPagePresenter::handlePlanExport(const OperationPlanSaveResult &result)
{
    setExportFeedback(OperationPlanExportFeedback::fromSaveResult(result, exportTexts()));
}

void CleanupPagePresenter::setExportFeedback(std::optional<OperationPlanExportFeedback> feedback)
{
    // Equal feedback emits nothing, so clearing what is already clear does not disturb the page.
    if (m_exportFeedback == feedback)
        return;
    m_exportFeedback = std::move(feedback);
    Q_EMIT exportFeedbackChanged();
}

void CleanupPagePresenter::setCleanupRefusal(const QString &text)
{
    // The lambdas in setViewModel clear the refusal on every change of ticks or phase; this test
    // keeps those calls silent when there is none.
    if (m_cleanupRefusal == text)
        return;
    m_cleanupRefusal = text;
    Q_EMIT cleanupRefusalChanged();
}
