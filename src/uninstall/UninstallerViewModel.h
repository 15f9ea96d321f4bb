#pragma once

#include "AppAssociationReport.h"
#include "AppAssociationScanning.h"
#include "AppFootprintEngineInput.h"
#include "AppFootprintIdentityProbing.h"
#include "AppFootprintReport.h"
#include "AppResidueScanning.h"
#include "ApplicationScanConfiguration.h"
#include "ApplicationScanProgress.h"
#include "ApplicationScanReport.h"
#include "ApplicationScanner.h"
#include "ApplicationScanning.h"
#include "CancellationToken.h"
#include "Clock.h"
#include "ExecutionReceipt.h"
#include "ExecutionReceiptBuildError.h"
#include "FrozenUninstallOperation.h"
#include "OperationPlan.h"
#include "OperationPlanBuildError.h"
#include "OperationPlanExportError.h"
#include "OperationPlanTextExport.h"
#include "ResidueScanReport.h"
#include "StandardLocations.h"
#include "UninstallExecuting.h"
#include "UninstallExecutionReport.h"
#include "UninstallHistoryEntry.h"
#include "UninstallHistoryStoring.h"
#include "UninstallProgress.h"
#include "UninstallRecheckAnchor.h"
#include "UninstallRecheckReport.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

class IgnoreListStore;

// Builds the application scanner of a scan started with a configuration: its folders, the folders
// it reports as left out, and its options.
using ApplicationScannerFactory = std::function<std::shared_ptr<ApplicationScanning>(
    QStringList applicationRoots, QStringList notSelectedRoots, ApplicationScannerOptions options)>;

// What the uninstaller's model works with besides the history sink and the ignore list. Every
// member left empty takes the live default over `locations`.
struct UninstallerServices
{
    StandardLocations locations = StandardLocations::live();
    std::shared_ptr<ApplicationScanning> applicationScanner;
    std::shared_ptr<AppResidueScanning> residueScanner;
    std::shared_ptr<AppAssociationScanning> associationScanner;
    std::shared_ptr<UninstallExecuting> executor;
    std::optional<AppFootprintIdentityProbing> footprintProbe;
    ApplicationScannerFactory makeApplicationScanner;
    // Used by a scan started without a configuration.
    std::optional<ApplicationScanConfiguration> fallbackScanConfiguration;
    Clock clock = systemClock();
};

// The state of the uninstaller section and the only driver of the uninstaller engine: runs the
// application scan, keeps the scanned applications and the selected application's leftovers with
// the ignore list applied at every read, gathers the selected application's leftovers, background
// items and footprint, keeps the ticked leftovers, freezes them into an uninstall plan, has the
// executor move the plan's items to the Trash, turns the run into a verified receipt, records it
// through the history sink, keeps the section's list of runs and offers the recheck afterwards.
//
// Every flow is a coroutine that resumes on the UI thread, with a cancellation token per kind of
// work; results of cancelled work or of an earlier selection are recognised and dropped before they
// are published. The footprint and the recheck run on the shared worker pool. A run holds the
// executor, the plan and the history sink itself, so its record is written even when the model is
// destroyed meanwhile; only publishing stops then.
//
// Owned by the uninstaller section; confined to the UI thread.
class UninstallerViewModel : public QObject
{
    Q_OBJECT
    // "idle", "scanning", "completed", "cancelled" or "failed".
    Q_PROPERTY(QString scanPhase READ scanPhaseId NOTIFY scanPhaseChanged)
    // The failed scan's sentence; empty otherwise.
    Q_PROPERTY(QString scanFailureText READ scanFailureText NOTIFY scanPhaseChanged)
    // {currentPath, discoveredCount, measuredCount}
    Q_PROPERTY(QVariantMap scanProgress READ scanProgressMap NOTIFY scanProgressChanged)
    Q_PROPERTY(bool hasScanReport READ hasScanReport NOTIFY derivedValuesChanged)
    // Rows of the visible applications, in scan order: {id, name, path, bundleIdentifier, version,
    // buildNumber, allocatedBytes, logicalBytes, modifiedSeconds, signatureState, signer, teamIdentifier}.
    Q_PROPERTY(QVariantList applications READ applicationRows NOTIFY derivedValuesChanged)
    Q_PROPERTY(int rawApplicationCount READ rawApplicationCount NOTIFY derivedValuesChanged)
    Q_PROPERTY(int ignoredApplicationCount READ ignoredApplicationCount NOTIFY derivedValuesChanged)
    Q_PROPERTY(QString selectedApplicationID READ selectedApplicationIDText NOTIFY derivedValuesChanged)
    // The selected application's row; empty while none is selected or it is now ignored.
    Q_PROPERTY(QVariantMap selectedApplication READ selectedApplicationRow NOTIFY derivedValuesChanged)
    // "idle", "scanning" or "completed".
    Q_PROPERTY(QString residuePhase READ residuePhaseId NOTIFY derivedValuesChanged)
    // Rows of the visible leftovers, in report order: {id, bundleIdentifier, kind, kindTitle, path,
    // allocatedBytes, logicalBytes, modifiedSeconds, matchReason, selected}.
    Q_PROPERTY(QVariantList residues READ residueRows NOTIFY derivedValuesChanged)
    Q_PROPERTY(int ignoredResidueCount READ ignoredResidueCount NOTIFY derivedValuesChanged)
    // "disabled", "scanning" or "completed".
    Q_PROPERTY(QString associationPhase READ associationPhaseId NOTIFY derivedValuesChanged)
    Q_PROPERTY(QStringList selectedResidueIDs READ selectedResidueIDList NOTIFY derivedValuesChanged)
    Q_PROPERTY(int selectedResidueCount READ selectedResidueCount NOTIFY derivedValuesChanged)
    Q_PROPERTY(qint64 selectedResidueBytes READ selectedResidueBytes NOTIFY derivedValuesChanged)
    Q_PROPERTY(QString confirmationPathSummary READ confirmationPathSummary NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canUninstall READ canUninstall NOTIFY derivedValuesChanged)
    Q_PROPERTY(bool canExportOperationPlan READ canExportOperationPlan NOTIFY derivedValuesChanged)
    // "idle", "running" or "completed".
    Q_PROPERTY(QString executionPhase READ executionPhaseId NOTIFY derivedValuesChanged)
    // {currentPath, completedCount, totalCount, failureCount, movedBytes}
    Q_PROPERTY(QVariantMap executionProgress READ executionProgressMap NOTIFY executionProgressChanged)
    // {applicationName, movedBytes, applicationMoved, cancelled}; empty before a run ended.
    Q_PROPERTY(QVariantMap lastExecutionReport READ lastExecutionReportMap NOTIFY outcomeChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY outcomeChanged)
    Q_PROPERTY(QString receiptBuildErrorText READ receiptBuildErrorText NOTIFY outcomeChanged)
    Q_PROPERTY(QString historySaveWarning READ historySaveWarningText NOTIFY outcomeChanged)
    Q_PROPERTY(QString operationPlanBuildErrorText READ operationPlanBuildErrorText NOTIFY
                   operationPlanBuildErrorChanged)
    // {id, applicationName, bundleIdentifier, finishedAt, applicationMoved, movedResidueCount,
    // movedBytes, failedCount, cancelled}, newest first.
    Q_PROPERTY(QVariantList uninstallHistory READ uninstallHistoryRows NOTIFY uninstallHistoryChanged)
    Q_PROPERTY(bool hasFootprintReport READ hasFootprintReport NOTIFY footprintReportChanged)
    Q_PROPERTY(bool postUninstallRecheckRunning READ postUninstallRecheckRunning NOTIFY recheckChanged)
    Q_PROPERTY(bool hasPostUninstallRecheck READ hasPostUninstallRecheck NOTIFY recheckChanged)
    Q_PROPERTY(bool canRunPostUninstallRecheck READ canRunPostUninstallRecheck NOTIFY derivedValuesChanged)

public:
    enum class ScanPhase
    {
        idle,
        scanning,
        completed,
        cancelled,
        failed
    };
    enum class ResiduePhase
    {
        idle,
        scanning,
        completed
    };
    enum class AssociationPhase
    {
        disabled,
        scanning,
        completed
    };
    enum class ExecutionPhase
    {
        idle,
        running,
        completed
    };

    // The most runs kept in uninstallHistory.
    static constexpr qsizetype historyLimit = 50;

    UninstallerViewModel(std::shared_ptr<UninstallHistoryStoring> historyStore, IgnoreListStore &ignoreList,
                         UninstallerServices services = {}, QObject *parent = nullptr);
    ~UninstallerViewModel() override;

    // Published state.
    ScanPhase scanPhase() const { return m_scanPhase; }
    QString scanFailureText() const { return m_scanFailureText; }
    const ApplicationScanProgress &scanProgress() const { return m_scanProgress; }
    const std::optional<ApplicationScanReport> &scanReport() const { return m_scanReport; }
    const std::optional<QString> &selectedApplicationID() const { return m_selectedApplicationID; }
    ResiduePhase residuePhase() const { return m_residuePhase; }
    const std::optional<ResidueScanReport> &residueReport() const { return m_residueReport; }
    AssociationPhase associationPhase() const { return m_associationPhase; }
    const std::optional<AppAssociationReport> &associationReport() const { return m_associationReport; }
    const QSet<QString> &selectedResidueIDs() const { return m_selectedResidueIDs; }
    ExecutionPhase executionPhase() const { return m_executionPhase; }
    const UninstallProgress &executionProgress() const { return m_executionProgress; }
    const std::optional<UninstallExecutionReport> &lastExecutionReport() const { return m_lastReport; }
    const std::optional<ExecutionReceipt> &lastExecutionReceipt() const { return m_lastReceipt; }
    const std::optional<ExecutionReceiptBuildError> &executionReceiptBuildError() const
    {
        return m_receiptError;
    }
    const QList<UninstallHistoryEntry> &uninstallHistory() const { return m_history; }
    const std::optional<QString> &historySaveWarning() const { return m_historyWarning; }
    const std::optional<OperationPlan> &frozenOperationPlan() const { return m_frozenPlan; }
    const std::optional<OperationPlanBuildError> &operationPlanBuildError() const { return m_planError; }
    const std::optional<AppFootprintReport> &footprintReport() const { return m_footprintReport; }
    const std::optional<UninstallRecheckReport> &postUninstallRecheck() const { return m_recheck; }
    bool postUninstallRecheckRunning() const { return m_recheckRunning; }
    IgnoreListStore &ignoreList() const { return m_ignoreList; }
    bool analyzesAssociatedComponents() const { return m_analyzesAssociatedComponents; }

    // Derived from the published state and the ignore list's current rules on every read.
    QList<InstalledApplication> applications() const;
    int rawApplicationCount() const;
    int ignoredApplicationCount() const;
    std::optional<InstalledApplication> selectedApplication() const;
    QList<AppResidueCandidate> residues() const;
    int ignoredResidueCount() const;
    // The visible leftovers that are ticked, in the order of residues().
    QList<AppResidueCandidate> tickedResidues() const;
    int selectedResidueCount() const;
    qint64 selectedResidueBytes() const;
    QString confirmationPathSummary() const;
    bool canUninstall() const;
    bool canExportOperationPlan() const;
    bool canRunPostUninstallRecheck() const;

    void startScan(std::optional<ApplicationScanConfiguration> configuration);
    void setResidueSelected(bool selected, const AppResidueCandidate &candidate);
    // Freezes the current selection into a fresh plan and renders it; changes nothing.
    std::expected<OperationPlanTextExport, OperationPlanExportError> makeOperationPlanExport() const;

    // The screens' commands.
    Q_INVOKABLE void startScan() { startScan(std::nullopt); }
    // {includeSystemApplications, includeUserApplications, analyzeAssociatedComponents,
    // measurementConcurrency}; a missing key keeps its default.
    Q_INVOKABLE void startScanWithSettings(const QVariantMap &configuration);
    Q_INVOKABLE void cancelScan();
    Q_INVOKABLE void selectApplication(const QString &applicationID);
    Q_INVOKABLE void setResidueSelectedByID(const QString &residueID, bool selected);
    // Unticks every leftover, under the same guard as a single untick.
    Q_INVOKABLE void clearResidueSelection();
    Q_INVOKABLE void reconcileIgnoredSelection();
    Q_INVOKABLE void startUninstall();
    Q_INVOKABLE void cancelUninstall();
    Q_INVOKABLE void returnToSelection();
    Q_INVOKABLE void runPostUninstallRecheck();
    // {ok, text, suggestedFilename} or {ok: false, message}.
    Q_INVOKABLE QVariantMap exportOperationPlan() const;

    QString scanPhaseId() const;
    QVariantMap scanProgressMap() const;
    bool hasScanReport() const { return m_scanReport.has_value(); }
    QVariantList applicationRows() const;
    QString selectedApplicationIDText() const { return m_selectedApplicationID.value_or(QString()); }
    QVariantMap selectedApplicationRow() const;
    QString residuePhaseId() const;
    QVariantList residueRows() const;
    QString associationPhaseId() const;
    QStringList selectedResidueIDList() const;
    QString executionPhaseId() const;
    QVariantMap executionProgressMap() const;
    QVariantMap lastExecutionReportMap() const;
    bool hasReceipt() const { return m_lastReceipt.has_value(); }
    QString receiptBuildErrorText() const;
    QString historySaveWarningText() const { return m_historyWarning.value_or(QString()); }
    QString operationPlanBuildErrorText() const;
    QVariantList uninstallHistoryRows() const;
    bool hasFootprintReport() const { return m_footprintReport.has_value(); }
    bool hasPostUninstallRecheck() const { return m_recheck.has_value(); }

Q_SIGNALS:
    void scanPhaseChanged();
    void scanProgressChanged();
    void scanReportChanged();
    void selectionChanged();
    void residueReportChanged();
    void associationReportChanged();
    void executionPhaseChanged();
    void executionProgressChanged();
    // The last run's report, receipt, receipt error and history warning.
    void outcomeChanged();
    void uninstallHistoryChanged();
    void frozenOperationPlanChanged();
    void operationPlanBuildErrorChanged();
    void footprintReportChanged();
    void recheckChanged();
    // Anything the derived values read may have changed, the ignore rules included.
    void derivedValuesChanged();

private:
    // Scan and selection.
    QCoro::Task<> loadHistory();
    QCoro::Task<> runScan(std::shared_ptr<ApplicationScanning> scanner, quint64 generation,
                          CancellationToken cancellation);
    QCoro::Task<> runResidueScan(InstalledApplication application, CancellationToken cancellation);
    QCoro::Task<> runAssociationScan(InstalledApplication application, bool enabled,
                                     CancellationToken cancellation);
    QCoro::Task<> runFootprint(AppFootprintEngineInput input, CancellationToken cancellation);
    void scheduleFootprintComputation(const QString &applicationID);
    std::shared_ptr<ApplicationScanning> scannerFor(const std::optional<ApplicationScanConfiguration> &given);
    void clearSelectionState();
    bool isStillSelected(const QString &applicationID) const;

    // Plan, run and recheck.
    std::expected<FrozenUninstallOperation, OperationPlanBuildError>
    freeze(const InstalledApplication &application) const;
    QCoro::Task<> runUninstall(FrozenUninstallOperation frozen, CancellationToken cancellation);
    void publishOutcome(UninstallExecutionReport report, std::optional<ExecutionReceipt> receipt,
                        std::optional<ExecutionReceiptBuildError> receiptError,
                        std::optional<QString> historyWarning, const UninstallHistoryEntry &entry);
    QCoro::Task<> runRecheck(UninstallRecheckAnchor anchor, CancellationToken cancellation);
    void clearRecheck();

    void setScanPhase(ScanPhase phase, const QString &failureText = {});
    void setExecutionPhase(ExecutionPhase phase);
    void setExecutionProgress(const UninstallProgress &progress);
    void clearOutcome();

    std::shared_ptr<UninstallHistoryStoring> m_historyStore;
    IgnoreListStore &m_ignoreList;
    UninstallerServices m_services;

    CancellationToken m_scanCancellation;
    CancellationToken m_residueCancellation;
    CancellationToken m_associationCancellation;
    CancellationToken m_footprintCancellation;
    CancellationToken m_executionCancellation;
    CancellationToken m_recheckCancellation;
    // Counts started scans, so that only the latest one publishes.
    quint64 m_scanGeneration = 0;
    bool m_analyzesAssociatedComponents = true;

    ScanPhase m_scanPhase = ScanPhase::idle;
    QString m_scanFailureText;
    ApplicationScanProgress m_scanProgress = ApplicationScanProgress::idle();
    std::optional<ApplicationScanReport> m_scanReport;
    std::optional<QString> m_selectedApplicationID;
    ResiduePhase m_residuePhase = ResiduePhase::idle;
    std::optional<ResidueScanReport> m_residueReport;
    AssociationPhase m_associationPhase = AssociationPhase::scanning;
    std::optional<AppAssociationReport> m_associationReport;
    QSet<QString> m_selectedResidueIDs;
    ExecutionPhase m_executionPhase = ExecutionPhase::idle;
    UninstallProgress m_executionProgress = UninstallProgress::idle();
    std::optional<UninstallExecutionReport> m_lastReport;
    std::optional<ExecutionReceipt> m_lastReceipt;
    std::optional<ExecutionReceiptBuildError> m_receiptError;
    QList<UninstallHistoryEntry> m_history;
    std::optional<QString> m_historyWarning;
    std::optional<OperationPlan> m_frozenPlan;
    std::optional<OperationPlanBuildError> m_planError;
    std::optional<AppFootprintReport> m_footprintReport;
    std::optional<UninstallRecheckReport> m_recheck;
    bool m_recheckRunning = false;
};
