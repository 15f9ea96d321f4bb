#pragma once

#include "OperationPlanExportFeedback.h"
#include "OperationPlanSaveResult.h"
#include "UninstallerViewModelType.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The uninstaller section's reading of its view model: which content goes below the header, the
// figures of the application browser, the completion content, the confirmation's title and message,
// and the outcome of the last plan export (the section's own view state). It also keeps the
// selection in step with the ignore list: whenever the rules change after the section appeared it
// asks the view model to drop what is now ignored.
//
// Created by the section screen; follows whatever view model it is given. UI thread only.
class UninstallerPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UninstallerViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The view model's ignore list, for the detail pane; null without a view model.
    Q_PROPERTY(QObject *ignoreList READ ignoreList NOTIFY viewModelChanged)
    // "introduction", "scanning", "browser", "uninstalling", "completion", "cancelled" or "failed".
    Q_PROPERTY(QString presentationKey READ presentationKey NOTIFY presentationChanged)
    // Under "completion": "receipt", "receiptFailure" or "" (nothing below the header).
    Q_PROPERTY(QString completionContent READ completionContent NOTIFY presentationChanged)
    Q_PROPERTY(QVariant receipt READ receipt NOTIFY presentationChanged)
    Q_PROPERTY(QVariant receiptBuildError READ receiptBuildError NOTIFY presentationChanged)
    // The last report's application name, or "应用" without a report.
    Q_PROPERTY(QString completionApplicationName READ completionApplicationName NOTIFY presentationChanged)
    // Only after a run that moved the application bundle.
    Q_PROPERTY(bool showsRecheckPanel READ showsRecheckPanel NOTIFY presentationChanged)
    // The last report's moved bytes, or undefined without a report.
    Q_PROPERTY(QVariant receiptMovedBytes READ receiptMovedBytes NOTIFY presentationChanged)
    // The uninstall's progress as the progress card takes it (an UninstallProgress).
    Q_PROPERTY(QVariant executionProgress READ executionProgress NOTIFY executionProgressChanged)
    // The recheck's report, or undefined before one exists.
    Q_PROPERTY(QVariant recheckReport READ recheckReport NOTIFY recheckChanged)
    // The number of visible applications, before the search.
    Q_PROPERTY(QString applicationCountText READ applicationCountText NOTIFY browserChanged)
    // "精确忽略 … 个 · 原始扫描 … 个", or empty while no application is ignored.
    Q_PROPERTY(QString ignoredCountsLine READ ignoredCountsLine NOTIFY browserChanged)
    // Ignored applications plus the selected application's ignored leftovers.
    Q_PROPERTY(int ignoredItemCount READ ignoredItemCount NOTIFY browserChanged)
    // The scan's access problems, at most 30 lines; empty without a report.
    Q_PROPERTY(QStringList accessIssues READ accessIssues NOTIFY browserChanged)
    // The detail area follows the selection only, never the search.
    Q_PROPERTY(bool hasSelectedApplication READ hasSelectedApplication NOTIFY browserChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY browserChanged)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY browserChanged)
    // The feedback value handed to the detail pane, or undefined while there is none.
    Q_PROPERTY(QVariant exportFeedback READ exportFeedbackValue NOTIFY exportFeedbackChanged)
    Q_PROPERTY(QString exportFeedbackMessage READ exportFeedbackMessage NOTIFY exportFeedbackChanged)
    // "success", "cancelled", "failure" or "".
    Q_PROPERTY(QString exportFeedbackKind READ exportFeedbackKind NOTIFY exportFeedbackChanged)

public:
    explicit UninstallerPagePresenter(QObject *parent = nullptr);

    UninstallerViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(UninstallerViewModel *viewModel);

    QObject *ignoreList() const;
    QString presentationKey() const;
    QString completionContent() const;
    QVariant receipt() const;
    QVariant receiptBuildError() const;
    QString completionApplicationName() const;
    bool showsRecheckPanel() const;
    QVariant receiptMovedBytes() const;
    QVariant recheckReport() const;
    QVariant executionProgress() const;
    QString applicationCountText() const;
    QString ignoredCountsLine() const;
    int ignoredItemCount() const;
    QStringList accessIssues() const;
    bool hasSelectedApplication() const;
    QString confirmationTitle() const;
    QString confirmationMessage() const;
    const std::optional<OperationPlanExportFeedback> &exportFeedback() const { return m_exportFeedback; }
    QVariant exportFeedbackValue() const;
    QString exportFeedbackMessage() const;
    QString exportFeedbackKind() const;

    // The section's one way to start or restart the application scan: forgets the last export's
    // outcome, then scans with `configuration` (the user's settings as they are now; see
    // UninstallerViewModel::startScanWithSettings).
    Q_INVOKABLE void start(const QVariantMap &configuration);
    // Freezes the selection for export: {ok: true, text, suggestedFilename} for the save panel, or
    // {ok: false} after recording why it could not (shown as the export feedback).
    Q_INVOKABLE QVariantMap preparePlanExport();
    // Records the save panel's outcome as the export feedback.
    Q_INVOKABLE void handlePlanExport(const OperationPlanSaveResult &result);

Q_SIGNALS:
    void viewModelChanged();
    void presentationChanged();
    void recheckChanged();
    void executionProgressChanged();
    void browserChanged();
    void exportFeedbackChanged();

private:
    void setExportFeedback(std::optional<OperationPlanExportFeedback> feedback);

    QPointer<UninstallerViewModel> m_viewModel;
    QMetaObject::Connection m_rulesConnection;
    std::optional<OperationPlanExportFeedback> m_exportFeedback;
};
