#pragma once

#include "CandidateFileActionCoordinator.h"
#include "CleanupViewModel.h"
#include "CleanupViewModelDoubles.h"
#include "IgnoreListStore.h"
#include "IgnoreRuleRepository.h"
#include "InMemoryCleanupHistoryStore.h"
#include "InjectedFileManagerRevealer.h"
#include "TemporaryHome.h"

#include <memory>

// A repository that loads an empty list and fails every save as if the rule file could not be
// replaced. Confined to the test's thread.
class FailingIgnoreRuleRepository final : public IgnoreRuleRepository
{
public:
    QFuture<LoadResult> load() override;
    QFuture<SaveResult> save(const IgnoreRuleDocument &document) override;

    static IgnoreRuleRepositoryError failure();
};

// The review sheet's world: a temporary home with five cache files under two application folders
// and one installer in Downloads, really scanned; a view model that has that report (handed out by a
// scripted scanner) and an ignore list over an in-memory or a failing repository; the page's file
// action coordinator with a recording file manager.
class ReviewFixture
{
public:
    explicit ReviewFixture(bool failingIgnoreList = false);

    CleanupViewModel &viewModel() { return *m_viewModel; }
    IgnoreListStore &ignoreList() { return *m_ignoreList; }
    CandidateFileActionCoordinator &coordinator() { return *m_coordinator; }
    InjectedFileManagerRevealer &revealer() { return *m_revealer; }
    const CleanupScanReport &report() const { return m_report; }
    // The caches location, which holds all five cache files.
    const CleanupScanResult &caches() const;
    // The candidate whose path ends with `suffix`.
    CleanupFileCandidate candidate(const QString &suffix) const;
    const TemporaryHome &home() const { return m_home; }

private:
    TemporaryHome m_home;
    CleanupScanReport m_report;
    std::shared_ptr<ScriptedDiskScanner> m_scanner = std::make_shared<ScriptedDiskScanner>();
    std::shared_ptr<InMemoryCleanupHistoryStore> m_history = std::make_shared<InMemoryCleanupHistoryStore>();
    std::shared_ptr<InjectedFileManagerRevealer> m_revealer = std::make_shared<InjectedFileManagerRevealer>();
    std::unique_ptr<IgnoreListStore> m_ignoreList;
    std::unique_ptr<CleanupViewModel> m_viewModel;
    std::unique_ptr<CandidateFileActionCoordinator> m_coordinator;
};
