#pragma once

#include "CleanupViewModel.h"
#include "CleanupViewModelDoubles.h"
#include "IgnoreListStore.h"
#include "InMemoryCleanupHistoryStore.h"
#include "TemporaryHome.h"

#include <memory>

// The cleanable-items page's collaborators for a test: a real scan of a temporary home (five cache
// files, one log, an empty crash-report folder, two installers in Downloads) that a scripted scanner hands out when told, a
// scripted executor, an in-memory history sink, a ready and empty ignore list, and the real view
// model over them.
class CleanupPageFixture
{
public:
    CleanupPageFixture();

    CleanupViewModel &model() { return *m_model; }
    const CleanupScanReport &report() const { return m_report; }
    const CleanupScanResult &caches() const { return m_report.results[0]; }
    const CleanupScanResult &logs() const { return m_report.results[1]; }
    const CleanupScanResult &downloads() const { return m_report.results[3]; }
    IgnoreListStore &ignoreList() { return m_ignoreList; }
    ScriptedDiskScanner &scanner() { return *m_scanner; }
    ScriptedCleanupExecutor &executor() { return *m_executor; }

    // The fixture's report with every location found empty.
    CleanupScanReport emptyReport() const;
    // Starts a scan and finishes it with `report` (the fixture's own by default).
    bool scanToCompletion(const std::optional<CleanupScanReport> &report = std::nullopt);
    // Finishes the latest run with every candidate moved.
    bool finishRunMovingAll();

private:
    TemporaryHome m_home;
    CleanupScanReport m_report;
    std::shared_ptr<ScriptedDiskScanner> m_scanner = std::make_shared<ScriptedDiskScanner>();
    std::shared_ptr<ScriptedCleanupExecutor> m_executor = std::make_shared<ScriptedCleanupExecutor>();
    std::shared_ptr<InMemoryCleanupHistoryStore> m_history = std::make_shared<InMemoryCleanupHistoryStore>();
    IgnoreListStore m_ignoreList;
    std::unique_ptr<CleanupViewModel> m_model;
};
