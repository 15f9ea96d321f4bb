#pragma once

#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InMemoryUninstallHistoryStore.h"
#include "UninstallerViewModel.h"
#include "UninstallerViewModelDoubles.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The uninstaller's model over latched doubles: the test decides when each scan, run and footprint
// probe ends. Applications live under "/fixture/Applications", leftovers under
// "/fixture/home/Library"; every application is recorded by a completed scan with its discovery,
// measurement and inspection records.
class UninstallerViewModelFixture : public ::testing::Test
{
public:
    // A scanner built for a scan with a configuration, as the model asked for it.
    struct BuiltScanner
    {
        QStringList roots;
        QStringList notSelectedRoots;
        int measurementConcurrency = 0;
    };

    UninstallerViewModelFixture();
    // Discards the model, then ends every open call so that no flow stays suspended.
    void TearDown() override;

    // Over `list` when one is given, else over the fixture's own ignore list.
    std::unique_ptr<UninstallerViewModel> makeModel(std::optional<ApplicationScanConfiguration> fallback = {},
                                                    IgnoreListStore *list = nullptr);

    static InstalledApplication application(const QString &name, quint64 inode);
    static AppResidueCandidate residue(const InstalledApplication &owner, AppResidueKind kind, quint64 inode,
                                       qint64 allocatedBytes = 1024);
    // The report of a scan that found `applications`, with each one's three records completed.
    static ApplicationScanReport scanReport(const QList<InstalledApplication> &applications);
    static ResidueScanReport residueReport(const QList<AppResidueCandidate> &candidates);
    // Every item moved.
    static UninstallExecutionReport allMoved(const QList<UninstallItemCandidate> &candidates);
    // The bundle moved, then the user's stop reached the executor before the first leftover.
    static UninstallExecutionReport stoppedAfterBundle(const QList<UninstallItemCandidate> &candidates);

    // Starts a scan without a configuration, finishes it with `applications` and waits until the
    // first visible one is selected (when there is one).
    void scanFinding(const QList<InstalledApplication> &applications);
    // Finishes the latest leftover and background-item scans of the selection.
    void finishSelectionScans(const QList<AppResidueCandidate> &candidates);
    // Adds a rule through the store and waits until it is in effect.
    void addIgnoreRule(const IgnoreRule &rule);
    // Uninstalls the selection and waits until the run has completed with every item moved.
    void uninstallAllMoved();

    std::shared_ptr<LatchedApplicationScanner> applicationScanner =
        std::make_shared<LatchedApplicationScanner>();
    std::shared_ptr<LatchedResidueScanner> residueScanner = std::make_shared<LatchedResidueScanner>();
    std::shared_ptr<LatchedAssociationScanner> associationScanner =
        std::make_shared<LatchedAssociationScanner>();
    std::shared_ptr<LatchedUninstallExecutor> executor = std::make_shared<LatchedUninstallExecutor>();
    std::shared_ptr<InMemoryUninstallHistoryStore> history =
        std::make_shared<InMemoryUninstallHistoryStore>();
    LatchedFootprintProbe probe;
    IgnoreListStore ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>()};
    std::shared_ptr<QList<BuiltScanner>> builtScanners = std::make_shared<QList<BuiltScanner>>();
    std::unique_ptr<UninstallerViewModel> model;
};
