/*
 * Keeps the permission model's coverage in step with the space analysis scan and opens permission
 * settings on request. Appearing writes the coverage of the current summary and follows later
 * outcomes; every coverage write also starts a permission refresh. Becoming active starts one too,
 * so a permission changed in another program is noticed on return.
 */
#include "SpaceCleanupPermissionHost.h"

#include "PermissionSettingsAddress.h"
#include "PermissionStatusViewModel.h"
#include "SpaceAnalysisResultsViewModel.h"

SpaceCleanupPermissionHost::SpaceCleanupPermissionHost(PermissionStatusViewModel *permissionStatus,
                                                       SpaceAnalysisResultsViewModel *spaceAnalysisResults,
                                                       std::shared_ptr<ApplicationActivation> activation,
                                                       std::shared_ptr<SystemSettingsOpening> settingsOpener,
                                                       QObject *parent)
    : QObject(parent), m_permissionStatus(permissionStatus), m_spaceAnalysisResults(spaceAnalysisResults),
      m_activation(std::move(activation)), m_settingsOpener(std::move(settingsOpener))
{
}

void SpaceCleanupPermissionHost::appear()
{
    // The flag lets a repeated call do nothing, since connecting twice would run each handler
    // twice per signal. Without a permission model it stays unset and nothing is connected.
    if (m_appeared || !m_permissionStatus)
        return;
    m_appeared = true;
    if (m_spaceAnalysisResults) {
        m_summary = m_spaceAnalysisResults->summary();
        connect(m_spaceAnalysisResults, &SpaceAnalysisResultsViewModel::outcomeChanged, this,
                &SpaceCleanupPermissionHost::followSummary);
    }
    // The model is app-wide and its scan runs on while other sections are shown, so the summary
    // present now may be newer than the coverage last written.
    writeCoverage();
    if (m_activation) {
        // With this host as the context object, the connection ends when the host is destroyed, so
        // the lambda cannot outlive it.
        connect(m_activation.get(), &ApplicationActivation::becameActive, this, [this] {
            if (m_permissionStatus)
                m_permissionStatus->startRefresh();
        });
    }
}

void SpaceCleanupPermissionHost::followSummary()
{
    std::optional<SpaceAnalysisScanSummary> summary = m_spaceAnalysisResults->summary();
    // An outcome change that leaves the summary equal stops here and causes neither a coverage
    // write nor a refresh.
    if (summary == m_summary)
        return;
    m_summary = std::move(summary);
    writeCoverage();
}

void SpaceCleanupPermissionHost::writeCoverage()
{
    if (!m_permissionStatus)
        return;
    // Without a summary this passes false, 0 and false. A scan that ran to its end with 3
    // unreadable directories passes true, 3 and false.
    m_permissionStatus->setCoverage(PermissionCoverage::ofScanSummary(
        m_summary.has_value(), m_summary ? qint64(m_summary->unreadableDirectoryCount) : 0,
        m_summary && m_summary->cancelled));
    m_permissionStatus->startRefresh();
}

void SpaceCleanupPermissionHost::openPermissionSettings(const QString &kind)
{
    // The settings are opened first, while the arguments are evaluated; the result is then
    // recorded for this kind, and the signal goes out only when rememberFailure() returns true.
    if (PermissionSettingsAddress::rememberFailure(m_failureTexts, kind,
                                                   PermissionSettingsAddress::open(m_settingsOpener.get(), kind)))
        Q_EMIT failureTextsChanged();
}
