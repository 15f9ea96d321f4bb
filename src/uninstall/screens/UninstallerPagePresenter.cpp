/*
 * Stands between the uninstaller's view model and its page: it forwards the model's change signals
 * in groups and derives the page's values from the model on each read. It works without a model
 * too, since the getters then fall back to neutral values. The one piece of state it keeps besides
 * the model and its connection is the feedback of the last plan export, which start(),
 * preparePlanExport() and handlePlanExport() replace through setExportFeedback().
 */
#include "UninstallerPagePresenter.h"

#include "DisplayNumber.h"
#include "IgnoreListStore.h"
#include "PagePresentation.h"
#include "UninstallerConfirmationText.h"

#include <QCoreApplication>

namespace {

QString trUninstallerPage(const char *text)
{
    return QCoreApplication::translate("UninstallerPage", text);
}

OperationPlanExportFeedback::Texts exportTexts()
{
    // The texts are matched by position: success, cancellation, failure. The failure text leaves
    // here with its %1 still open.
    return {trUninstallerPage("卸载计划已导出。残留选择、忽略规则和执行状态均未改变。"),
            trUninstallerPage("已取消导出，没有创建计划文件或更改残留选择。"),
            trUninstallerPage("卸载计划未能导出：%1。")};
}

} // namespace

UninstallerPagePresenter::UninstallerPagePresenter(QObject *parent) : QObject(parent) {}

void UninstallerPagePresenter::setViewModel(UninstallerViewModel *viewModel)
{
    // Setting the same model again must not connect twice, or each change would be announced
    // twice.
    if (m_viewModel == viewModel)
        return;
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    // The receiver of this connection is the view model, not the presenter, so the disconnect
    // above does not cover it. Left in place, the old model would go on reconciling its selection
    // after the swap.
    disconnect(m_rulesConnection);
    m_viewModel = viewModel;
    if (viewModel) {
        for (auto signal :
             {&UninstallerViewModel::scanPhaseChanged, &UninstallerViewModel::executionPhaseChanged,
              &UninstallerViewModel::outcomeChanged, &UninstallerViewModel::derivedValuesChanged})
            connect(viewModel, signal, this, &UninstallerPagePresenter::presentationChanged);
        // derivedValuesChanged is in both lists because it affects the page presentation as well
        // as the application browser.
        for (auto signal :
             {&UninstallerViewModel::derivedValuesChanged, &UninstallerViewModel::scanReportChanged})
            connect(viewModel, signal, this, &UninstallerPagePresenter::browserChanged);
        connect(viewModel, &UninstallerViewModel::recheckChanged, this,
                &UninstallerPagePresenter::recheckChanged);
        connect(viewModel, &UninstallerViewModel::executionProgressChanged, this,
                &UninstallerPagePresenter::executionProgressChanged);
        // Only changes after the section appeared reach here: the rules it starts with need no
        // reconciling.
        m_rulesConnection = connect(&viewModel->ignoreList(), &IgnoreListStore::rulesChanged, viewModel,
                                    &UninstallerViewModel::reconcileIgnoredSelection);
    }
    // Sent last, when the new model and its connections are in place, because listeners read the
    // getters at once. They also go out for a null model, so the page drops the old values.
    Q_EMIT viewModelChanged();
    Q_EMIT presentationChanged();
    Q_EMIT recheckChanged();
    Q_EMIT executionProgressChanged();
    Q_EMIT browserChanged();
}

QObject *UninstallerPagePresenter::ignoreList() const
{
    return m_viewModel ? &m_viewModel->ignoreList() : nullptr;
}

QString UninstallerPagePresenter::presentationKey() const
{
    if (!m_viewModel)
        return QStringLiteral("introduction");
    // The words are assigned by position, so their order must follow the fields of Keys. Being
    // static, they are built once and shared by later calls.
    static const PagePresentation::Keys keys{QStringLiteral("introduction"), QStringLiteral("scanning"),
                                             QStringLiteral("browser"),      QStringLiteral("uninstalling"),
                                             QStringLiteral("completion"),   QStringLiteral("cancelled"),
                                             QStringLiteral("failed")};
    return PagePresentation::key(m_viewModel->scanPhase(), m_viewModel->executionPhase(), keys);
}

QString UninstallerPagePresenter::completionContent() const
{
    return PagePresentation::completionContent(m_viewModel.data());
}

QVariant UninstallerPagePresenter::receipt() const
{
    return PagePresentation::receipt(m_viewModel.data());
}

QVariant UninstallerPagePresenter::receiptBuildError() const
{
    return PagePresentation::receiptBuildError(m_viewModel.data());
}

QString UninstallerPagePresenter::completionApplicationName() const
{
    // The name comes from the execution report rather than the current selection, so it names the
    // application that was uninstalled.
    if (m_viewModel && m_viewModel->lastExecutionReport())
        return m_viewModel->lastExecutionReport()->applicationName;
    return trUninstallerPage("应用");
}

bool UninstallerPagePresenter::showsRecheckPanel() const
{
    // A receipt alone is not enough: when the report says the application itself was not moved,
    // the panel stays away.
    return completionContent() == QLatin1String("receipt") && m_viewModel->lastExecutionReport() &&
           m_viewModel->lastExecutionReport()->applicationMoved;
}

QVariant UninstallerPagePresenter::receiptMovedBytes() const
{
    // No report gives an invalid variant, which UninstallRecheckPanelTexts::panel treats as
    // nothing; a report that moved 0 bytes gives a real 0.
    if (!m_viewModel || !m_viewModel->lastExecutionReport())
        return {};
    return QVariant::fromValue(m_viewModel->lastExecutionReport()->movedBytes);
}

QVariant UninstallerPagePresenter::recheckReport() const
{
    if (!m_viewModel || !m_viewModel->postUninstallRecheck())
        return {};
    // The report itself is wrapped, not its holder, because UninstallRecheckPanelTexts::panel
    // compares the variant's type exactly.
    return QVariant::fromValue(*m_viewModel->postUninstallRecheck());
}

QVariant UninstallerPagePresenter::executionProgress() const
{
    // The idle value stands in without a model, so readers get a progress value in either case.
    return QVariant::fromValue(m_viewModel ? m_viewModel->executionProgress() : UninstallProgress::idle());
}

QString UninstallerPagePresenter::applicationCountText() const
{
    return DisplayNumber::groupedInteger(m_viewModel ? m_viewModel->applications().size() : 0);
}

QString UninstallerPagePresenter::ignoredCountsLine() const
{
    // The line is empty unless at least one application is ignored. With 2 ignored and 30 scanned
    // it reads "精确忽略 2 个 · 原始扫描 30 个".
    if (!m_viewModel || m_viewModel->ignoredApplicationCount() < 1)
        return {};
    return trUninstallerPage("精确忽略 %1 个 · 原始扫描 %2 个")
        .arg(DisplayNumber::groupedInteger(m_viewModel->ignoredApplicationCount()),
             DisplayNumber::groupedInteger(m_viewModel->rawApplicationCount()));
}

int UninstallerPagePresenter::ignoredItemCount() const
{
    // Counts leftovers as well, so one ignored leftover and no ignored application give 1 here but
    // an empty ignoredCountsLine().
    return m_viewModel ? m_viewModel->ignoredApplicationCount() + m_viewModel->ignoredResidueCount() : 0;
}

QStringList UninstallerPagePresenter::accessIssues() const
{
    if (!m_viewModel || !m_viewModel->scanReport())
        return {};
    return m_viewModel->scanReport()->accessIssues();
}

bool UninstallerPagePresenter::hasSelectedApplication() const
{
    return m_viewModel && m_viewModel->selectedApplication().has_value();
}

QString UninstallerPagePresenter::confirmationTitle() const
{
    // Stays absent without a model or a selection, and title() then uses its general wording.
    std::optional<QString> name;
    if (m_viewModel) {
        if (const std::optional<InstalledApplication> application = m_viewModel->selectedApplication())
            name = application->name;
    }
    return UninstallerConfirmationText::title(name);
}

QString UninstallerPagePresenter::confirmationMessage() const
{
    if (!m_viewModel)
        return UninstallerConfirmationText::message(0, 0, 0, {});
    const std::optional<InstalledApplication> application = m_viewModel->selectedApplication();
    // Without a selected application its share is 0, and the total is then the ticked leftovers
    // alone.
    return UninstallerConfirmationText::message(
        m_viewModel->selectedResidueCount(), application ? application->allocatedBytes : 0,
        m_viewModel->selectedResidueBytes(), m_viewModel->confirmationPathSummary());
}

QVariant UninstallerPagePresenter::exportFeedbackValue() const
{
    return m_exportFeedback ? QVariant::fromValue(*m_exportFeedback) : QVariant();
}

QString UninstallerPagePresenter::exportFeedbackMessage() const
{
    return m_exportFeedback ? m_exportFeedback->message() : QString();
}

QString UninstallerPagePresenter::exportFeedbackKind() const
{
    return m_exportFeedback ? m_exportFeedback->kindWord() : QString();
}

void UninstallerPagePresenter::start(const QVariantMap &configuration)
{
    // Feedback about an earlier plan is cleared before a new scan, even when there is no model to
    // start one.
    setExportFeedback(std::nullopt);
    if (m_viewModel)
        m_viewModel->startScanWithSettings(configuration);
}

QVariantMap UninstallerPagePresenter::preparePlanExport()
{
    // Without a model the caller gets a bare refusal with no message, and the present feedback
    // stays.
    if (!m_viewModel)
        return {{QStringLiteral("ok"), false}};
    const QVariantMap reply = m_viewModel->exportOperationPlan();
    // A plan that was built is not yet saved, so success only clears old feedback;
    // handlePlanExport() reports the outcome of saving. A failure ends here, so its message is
    // shown at once. The caller gets the model's reply unchanged in both cases.
    if (reply.value(QStringLiteral("ok")).toBool())
        setExportFeedback(std::nullopt);
    else
        setExportFeedback(OperationPlanExportFeedback(
            trUninstallerPage("无法生成卸载计划：%1").arg(reply.value(QStringLiteral("message")).toString()),
            OperationPlanExportFeedback::Kind::failure));
    return reply;
}

void UninstallerPagePresenter::handlePlanExport(const OperationPlanSaveResult &result)
{
    setExportFeedback(OperationPlanExportFeedback::fromSaveResult(result, exportTexts()));
}

void UninstallerPagePresenter::setExportFeedback(std::optional<OperationPlanExportFeedback> feedback)
{
    // Equal feedback is dropped, so the signal means a real change; the three feedback getters all
    // read this one field.
    if (m_exportFeedback == feedback)
        return;
    m_exportFeedback = std::move(feedback);
    Q_EMIT exportFeedbackChanged();
}
