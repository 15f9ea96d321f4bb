#pragma once

#include "ApplicationActivation.h"
#include "SpaceAnalysisScanSummary.h"
#include "SystemSettingsOpening.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class PermissionStatusViewModel;
class SpaceAnalysisResultsViewModel;

// What the cleanup section does for the app-wide permission model while it is shown: it is the only
// writer of the model's coverage, taken from the space-analysis scan summary, and it re-checks the
// permissions. When the section appears it writes the coverage of the summary present at that moment
// (a scan may have ended while another section was shown) and re-checks; afterwards every change of
// the summary writes the new coverage and re-checks, and every return to the application re-checks.
// It also opens the system settings for a permission at the user's request. Owned by the section's
// view and discarded with it; confined to the UI thread.
class SpaceCleanupPermissionHost : public QObject
{
    Q_OBJECT
    // What the strip says under each permission row, by stored word, when the desktop opened nothing
    // for the row's button; a later press that opens clears it.
    Q_PROPERTY(QVariantMap failureTexts READ failureTexts NOTIFY failureTextsChanged)

public:
    SpaceCleanupPermissionHost(PermissionStatusViewModel *permissionStatus,
                               SpaceAnalysisResultsViewModel *spaceAnalysisResults,
                               std::shared_ptr<ApplicationActivation> activation,
                               std::shared_ptr<SystemSettingsOpening> settingsOpener,
                               QObject *parent = nullptr);

    // The section has come on screen; called once.
    Q_INVOKABLE void appear();
    // Opens the system settings at the place of the permission named by its stored word
    // ("fullDiskAccess", "notifications"); an unknown word opens nothing. When nothing opened, the
    // row's sentence is kept in `failureTexts`.
    Q_INVOKABLE void openPermissionSettings(const QString &kind);
    QVariantMap failureTexts() const { return m_failureTexts; }

Q_SIGNALS:
    void failureTextsChanged();

private:
    void followSummary();
    void writeCoverage();

    QPointer<PermissionStatusViewModel> m_permissionStatus;
    QPointer<SpaceAnalysisResultsViewModel> m_spaceAnalysisResults;
    std::shared_ptr<ApplicationActivation> m_activation;
    std::shared_ptr<SystemSettingsOpening> m_settingsOpener;
    bool m_appeared = false;
    std::optional<SpaceAnalysisScanSummary> m_summary;
    QVariantMap m_failureTexts;
};
