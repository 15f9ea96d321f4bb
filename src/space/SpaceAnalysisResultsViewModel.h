#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisCapacityBar.h"
#include "SpaceAnalysisDisplaySelection.h"
#include "SpaceAnalysisEntryListModel.h"
#include "SpaceAnalysisLargeFileRule.h"
#include "SpaceAnalysisLargeFiles.h"
#include "SpaceAnalysisScanning.h"
#include "SpaceAnalysisSortDescriptor.h"
#include "SpaceAnalysisTreeRowListModel.h"
#include "SpaceAnalysisTypeGroup.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <memory>
#include <optional>

class IgnoreListStore;
class SpaceAnalysisTreeIndex;

// One space-analysis scan at a time and everything shown about it: the phase, the last progress
// report, the outcome held in memory, which folders of the tree are expanded, the three large-file
// choices (order, type, threshold), and the values derived from them (large files, tree rows,
// capacity bar, notes).
//
// Only the scan the model still holds may change it: clearing or quitting cancels the running scan
// and its later reports and outcome are dropped, so a cleared model stays idle and a scan started
// after a clear is never overwritten by the older one. The new scan queues on the scanner's own
// serial worker behind the cleared one, so the two never walk at once; until its first report the
// page says it is preparing.
//
// Derived values are kept per input (outcome, expansion, order, type, threshold, ignore rules) and
// recomputed on the first read after one changes, so a read always gives what recomputing would.
// `outcome` is emitted with outcomeChanged() on every assignment: a reader takes the current value
// when it connects and follows the signal from then on.
//
// One instance for the life of the process, made by the composition root with the scanner and the
// shared ignore list; confined to the UI thread.
class SpaceAnalysisResultsViewModel : public QObject
{
    Q_OBJECT
    // "idle", "scanning", "finished" or "cancelled".
    Q_PROPERTY(QString phase READ phaseId NOTIFY phaseChanged)
    // The last report {currentRoot, finishedRootCount, totalRootCount, inspectedEntryCount,
    // scannedBytes, unreadableDirectoryCount}; empty before the first report of a scan.
    Q_PROPERTY(QVariantMap progress READ progressMap NOTIFY progressChanged)
    Q_PROPERTY(bool hasOutcome READ hasOutcome NOTIFY outcomeChanged)
    // The stored words of the order key and type group (see their tables) and the threshold.
    Q_PROPERTY(QString sortKey READ sortKeyId WRITE setSortKeyId NOTIFY sortDescriptorChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortDescriptorChanged)
    Q_PROPERTY(QString typeGroup READ typeGroupId WRITE setTypeGroupId NOTIFY typeGroupChanged)
    Q_PROPERTY(qint64 largeFileMinimumBytes READ largeFileMinimumBytes WRITE setLargeFileMinimumBytes NOTIFY
                   largeFileRuleChanged)
    Q_PROPERTY(SpaceAnalysisTreeRowListModel *treeRows READ treeRowModel CONSTANT)
    Q_PROPERTY(SpaceAnalysisEntryListModel *largeFiles READ largeFileModel CONSTANT)
    Q_PROPERTY(SpaceAnalysisEntryListModel *shownLargeFiles READ shownLargeFileModel CONSTANT)
    // {totalBytes, totalText, count, isTypeFiltered} of the shown large files.
    Q_PROPERTY(QVariantMap displaySelectionSummary READ displaySelectionSummary NOTIFY displaySelectionChanged)
    // {segments: [{path, displayName, bytes, fraction, isAggregate}], denominatorBytes,
    // denominatorKindTitle, isComplete, unreadableDirectoryCount, percentageText}.
    Q_PROPERTY(QVariantMap capacityBar READ capacityBarMap NOTIFY outcomeChanged)
    Q_PROPERTY(QString precisionNote READ precisionNote NOTIFY outcomeChanged)
    Q_PROPERTY(QString exclusionNote READ exclusionNote NOTIFY exclusionNoteChanged)

public:
    enum class Phase
    {
        idle,
        scanning,
        finished,
        cancelled,
    };

    // `ignoreList` may be null (nothing is hidden); it must outlive the model when given.
    SpaceAnalysisResultsViewModel(std::shared_ptr<SpaceAnalysisScanning> scanner, IgnoreListStore *ignoreList,
                                  QObject *parent = nullptr);
    // Cancels a running scan; its outcome is dropped.
    ~SpaceAnalysisResultsViewModel() override;

    Phase phase() const { return m_phase; }
    const std::optional<SpaceAnalysisScanProgress> &progress() const { return m_progress; }
    const SpaceAnalysisSharedOutcome &outcome() const { return m_outcome; }
    const QSet<QString> &expandedPaths() const { return m_expandedPaths; }
    const SpaceAnalysisSortDescriptor &sortDescriptor() const { return m_sortDescriptor; }
    SpaceAnalysisTypeGroup typeGroup() const { return m_typeGroup; }
    const SpaceAnalysisLargeFileRule &largeFileRule() const { return m_largeFileRule; }

    void setSortDescriptor(const SpaceAnalysisSortDescriptor &descriptor);
    void setTypeGroup(SpaceAnalysisTypeGroup group);
    void setLargeFileRule(const SpaceAnalysisLargeFileRule &rule);
    void setExpandedPaths(QSet<QString> paths);

    // Ignored while a scan runs (also one being cancelled) or without scopes. Otherwise drops the
    // outcome and the expansion and starts scanning the scopes in order.
    void startScan(const QList<SpaceAnalysisScope> &scopes);
    // Asks the running scan to stop; it ends in `cancelled` with its partial outcome.
    Q_INVOKABLE void cancelScan();
    // Cancels a running scan, whose outcome will be dropped, and returns to `idle` without an
    // outcome. The three large-file choices stay.
    Q_INVOKABLE void clearResult();
    Q_INVOKABLE void toggleExpansion(const QString &path);
    // Expands every node that has child directories; nothing without an outcome.
    Q_INVOKABLE void expandAll();
    Q_INVOKABLE void collapseAll();

    // --- Derived values ---
    QSet<QString> ignoredPathSet() const;
    QList<SpaceAnalysisEntry> largeFileCandidates() const;
    // The large files in outcome order, minus those an ignore rule names by path.
    QList<SpaceAnalysisEntry> largeFiles() const;
    qsizetype excludedByIgnoreCount() const;
    SpaceAnalysisDisplaySelection displaySelection() const;
    QList<SpaceAnalysisTreeNode> treeRows() const;
    SpaceAnalysisCapacityBar capacityBar() const;
    std::optional<SpaceAnalysisScanSummary> summary() const;
    QString precisionNote() const;
    QString exclusionNote() const;

    // --- For the page ---
    QString phaseId() const;
    QVariantMap progressMap() const;
    bool hasOutcome() const { return bool(m_outcome); }
    QString sortKeyId() const;
    void setSortKeyId(const QString &word);
    bool sortAscending() const { return m_sortDescriptor.ascending; }
    void setSortAscending(bool ascending);
    QString typeGroupId() const;
    void setTypeGroupId(const QString &word);
    qint64 largeFileMinimumBytes() const { return m_largeFileRule.minimumBytes; }
    void setLargeFileMinimumBytes(qint64 bytes);
    // The list models, made on first use and kept in step from then on.
    SpaceAnalysisTreeRowListModel *treeRowModel();
    SpaceAnalysisEntryListModel *largeFileModel();
    SpaceAnalysisEntryListModel *shownLargeFileModel();
    QVariantMap displaySelectionSummary() const;
    QVariantMap capacityBarMap() const;

Q_SIGNALS:
    void phaseChanged();
    void progressChanged();
    // Every assignment of the outcome, also of none to none.
    void outcomeChanged();
    void expandedPathsChanged();
    void sortDescriptorChanged();
    void typeGroupChanged();
    void largeFileRuleChanged();
    // The large files, or what is hidden of them, may have changed.
    void largeFilesChanged();
    void displaySelectionChanged();
    void treeRowsChanged();
    void exclusionNoteChanged();

private:
    QCoro::Task<> runScan(quint64 generation, QList<SpaceAnalysisScope> scopes, CancellationToken cancellation);
    void receiveProgress(quint64 generation, const SpaceAnalysisScanProgress &report);
    void apply(SpaceAnalysisSharedOutcome outcome);
    void setPhase(Phase phase);
    void setProgress(std::optional<SpaceAnalysisScanProgress> progress);
    void setOutcome(SpaceAnalysisSharedOutcome outcome);

    // Cache upkeep: each drops what depends on the input and tells the readers.
    void outcomeInputChanged();
    void largeFileInputChanged();
    void displayInputChanged();
    void treeInputChanged();

    const SpaceAnalysisTreeIndex *treeIndex() const;
    const QSet<QString> &cachedIgnoredPaths() const;
    const QList<SpaceAnalysisEntry> &cachedCandidates() const;
    const SpaceAnalysisLargeFiles::Split &cachedSplit() const;
    const SpaceAnalysisDisplaySelection &cachedDisplaySelection() const;
    const QList<SpaceAnalysisTreeNode> &cachedTreeRows() const;
    const SpaceAnalysisCapacityBar &cachedCapacityBar() const;
    void refreshListModels();

    std::shared_ptr<SpaceAnalysisScanning> m_scanner;
    QPointer<IgnoreListStore> m_ignoreList;

    Phase m_phase = Phase::idle;
    std::optional<SpaceAnalysisScanProgress> m_progress;
    SpaceAnalysisSharedOutcome m_outcome;
    QSet<QString> m_expandedPaths;
    SpaceAnalysisSortDescriptor m_sortDescriptor;
    SpaceAnalysisTypeGroup m_typeGroup = SpaceAnalysisTypeGroup::all;
    SpaceAnalysisLargeFileRule m_largeFileRule;

    // Counts starts and clears: a scan whose number is no longer current changes nothing.
    quint64 m_scanGeneration = 0;
    std::optional<CancellationToken> m_scanCancellation;

    mutable std::shared_ptr<const SpaceAnalysisTreeIndex> m_treeIndex;
    mutable std::optional<QSet<QString>> m_ignoredPaths;
    mutable std::optional<QList<SpaceAnalysisEntry>> m_candidates;
    mutable std::optional<SpaceAnalysisLargeFiles::Split> m_split;
    mutable std::optional<SpaceAnalysisDisplaySelection> m_displaySelection;
    mutable std::optional<QList<SpaceAnalysisTreeNode>> m_treeRows;
    mutable std::optional<SpaceAnalysisCapacityBar> m_capacityBar;

    SpaceAnalysisTreeRowListModel *m_treeRowModel = nullptr;
    SpaceAnalysisEntryListModel *m_largeFileModel = nullptr;
    SpaceAnalysisEntryListModel *m_shownLargeFileModel = nullptr;
};
