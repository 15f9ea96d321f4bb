#pragma once

#include "CleanupViewModel.h"
#include "OperationPlanExportFeedback.h"
#include "OperationPlanSaveResult.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>



// The cleanable-items page's reading of its view model: which phase content to show, the figures,
// rows and buttons of the results, the confirmation's message, the last run's receipt, and the
// outcome of the last plan export (the one piece of state the page keeps itself). It also keeps the
// selection in step with the ignore list: whenever the rules change it asks the view model to drop
// newly ignored candidates.
//
// Created by the page; follows whatever view model it is given. UI thread only.
class CleanupPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CleanupViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    // The view model's ignore list, for the ignore-list status banner; null without a view model.
    Q_PROPERTY(QObject *ignoreList READ ignoreList NOTIFY viewModelChanged)
    // "idle", "scanning", "results", "cleaning", "completion", "cancelled" or "failed".
    Q_PROPERTY(QString presentationKey READ presentationKey NOTIFY presentationChanged)
    // Under "completion": "receipt", "receiptFailure" or "" (nothing to show).
    Q_PROPERTY(QString completionContent READ completionContent NOTIFY presentationChanged)
    Q_PROPERTY(QVariant receipt READ receipt NOTIFY presentationChanged)
    Q_PROPERTY(QVariant receiptBuildError READ receiptBuildError NOTIFY presentationChanged)
    // How many location cards there are; changes only with a new report, so the cards stay put while
    // the user ticks.
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultCountChanged)
    // One CleanupResultRowText::value() per result, in report order.
    Q_PROPERTY(QVariantList resultRows READ resultRows NOTIFY resultsChanged)
    Q_PROPERTY(QString foundBytesText READ foundBytesText NOTIFY resultsChanged)
    Q_PROPERTY(QString candidateCountText READ candidateCountText NOTIFY resultsChanged)
    Q_PROPERTY(QString selectedBytesText READ selectedBytesText NOTIFY resultsChanged)
    Q_PROPERTY(QString ignoredCountText READ ignoredCountText NOTIFY resultsChanged)
    Q_PROPERTY(QString selectedCountText READ selectedCountText NOTIFY resultsChanged)
    // The clean-state card: the scan found nothing and covered every location completely.
    Q_PROPERTY(bool showsEmptyResult READ showsEmptyResult NOTIFY resultsChanged)
    // The scan found nothing but did not cover every location: the card that names those places.
    Q_PROPERTY(bool showsUncoveredResult READ showsUncoveredResult NOTIFY resultsChanged)
    // The locations not covered completely: [{name, coverage: CoverageStatusBadgeText values}].
    Q_PROPERTY(QVariantList uncoveredLocations READ uncoveredLocations NOTIFY resultsChanged)
    // Empty when every location could be read.
    Q_PROPERTY(QString accessNoticeText READ accessNoticeText NOTIFY resultsChanged)
    Q_PROPERTY(bool canCleanup READ canCleanup NOTIFY resultsChanged)
    Q_PROPERTY(QString cleanupHelp READ cleanupHelp NOTIFY resultsChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY resultsChanged)
    Q_PROPERTY(QString exportHelp READ exportHelp NOTIFY resultsChanged)
    // Why the last confirmed move could not start (its plan was refused); empty otherwise, and again
    // once the selection or the scan changes.
    Q_PROPERTY(QString cleanupRefusalText READ cleanupRefusalText NOTIFY cleanupRefusalChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle CONSTANT)
    Q_PROPERTY(bool hasExportFeedback READ hasExportFeedback NOTIFY exportFeedbackChanged)
    Q_PROPERTY(QString exportFeedbackMessage READ exportFeedbackMessage NOTIFY exportFeedbackChanged)
    // "success", "cancelled" or "failure".
    Q_PROPERTY(QString exportFeedbackKind READ exportFeedbackKind NOTIFY exportFeedbackChanged)

public:
    explicit CleanupPagePresenter(QObject *parent = nullptr);

    CleanupViewModel *viewModel() const { return m_viewModel; }
    QObject *ignoreList() const;
    void setViewModel(CleanupViewModel *viewModel);

    QString presentationKey() const;
    QString completionContent() const;
    QVariant receipt() const;
    QVariant receiptBuildError() const;
    int resultCount() const;
    QVariantList resultRows() const;
    QString foundBytesText() const;
    QString candidateCountText() const;
    QString selectedBytesText() const;
    QString ignoredCountText() const;
    QString selectedCountText() const;
    bool showsEmptyResult() const;
    bool showsUncoveredResult() const;
    QVariantList uncoveredLocations() const;
    QString accessNoticeText() const;
    bool canCleanup() const;
    QString cleanupHelp() const;
    bool canExport() const;
    QString exportHelp() const;
    QString cleanupRefusalText() const { return m_cleanupRefusal; }
    QString confirmationTitle() const;
    const std::optional<OperationPlanExportFeedback> &exportFeedback() const { return m_exportFeedback; }
    bool hasExportFeedback() const { return m_exportFeedback.has_value(); }
    QString exportFeedbackMessage() const;
    QString exportFeedbackKind() const;

    // The page's start action: forgets the last export's outcome, then starts a scan.
    Q_INVOKABLE void start();
    // The confirmation's message from the selection as it stands now.
    Q_INVOKABLE QString confirmationMessage() const;
    // Freezes the selection for export: {ok: true, text, suggestedFilename} for the save panel, or
    // {ok: false} after recording why it could not (shown as the export feedback).
    Q_INVOKABLE QVariantMap preparePlanExport();
    // Records the save panel's outcome as the export feedback.
    Q_INVOKABLE void handlePlanExport(const OperationPlanSaveResult &result);

Q_SIGNALS:
    void viewModelChanged();
    void presentationChanged();
    void resultCountChanged();
    void resultsChanged();
    void exportFeedbackChanged();
    void cleanupRefusalChanged();

private:
    void setExportFeedback(std::optional<OperationPlanExportFeedback> feedback);
    void setCleanupRefusal(const QString &text);
    // A report exists and none of its locations holds a candidate.
    bool foundNothing() const;

    QPointer<CleanupViewModel> m_viewModel;
    QMetaObject::Connection m_rulesConnection;
    std::optional<OperationPlanExportFeedback> m_exportFeedback;
    QString m_cleanupRefusal;
};
