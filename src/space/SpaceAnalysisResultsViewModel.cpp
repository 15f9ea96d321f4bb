/*
 * Runs scans in a coroutine, holds the latest outcome and derives the page's lists, capacity bar
 * and notes from it. A setter stores its value, emits its signal and calls an ...InputChanged
 * function, which drops the dependent caches and refreshes the list models that exist. The
 * cached... readers rebuild on demand, in a chain from candidates through split to display
 * selection, while the tree index feeds both the tree rows and the capacity bar. A generation
 * number ties each progress report and outcome to the scan that produced it.
 */
#include "SpaceAnalysisResultsViewModel.h"

#include "IgnoreListStore.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisResultNotes.h"
#include "SpaceAnalysisTreeIndex.h"

#include <QCoreApplication>
#include <QCoroFuture>

SpaceAnalysisResultsViewModel::SpaceAnalysisResultsViewModel(std::shared_ptr<SpaceAnalysisScanning> scanner,
                                                             IgnoreListStore *ignoreList, QObject *parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_ignoreList(ignoreList)
{
    if (m_ignoreList) {
        connect(m_ignoreList, &IgnoreListStore::rulesChanged, this, [this] {
            // The candidates depend on the outcome and the threshold alone, so a rule change keeps
            // them and only splits them again.
            m_ignoredPaths.reset();
            largeFileInputChanged();
        });
    }
}

SpaceAnalysisResultsViewModel::~SpaceAnalysisResultsViewModel()
{
    // The coroutine does not keep the model alive; without this the scanner would go on working
    // for a result nobody takes.
    if (m_scanCancellation)
        m_scanCancellation->cancel();
}

// --- scan run

void SpaceAnalysisResultsViewModel::startScan(const QList<SpaceAnalysisScope> &scopes)
{
    // A scan being cancelled still has the phase `scanning` until its outcome arrives, so a start
    // in that time is turned away too.
    if (m_phase == Phase::scanning || scopes.isEmpty())
        return;
    if (m_scanCancellation)
        m_scanCancellation->cancel();
    // For example, a first start gets 1, a clear raises the number to 2 and the next start gets 3;
    // whatever scan 1 still delivers then fails the comparison with 3.
    const quint64 generation = ++m_scanGeneration;
    m_scanCancellation = CancellationToken();
    // The phase changes before the outcome is dropped, so a reader woken by outcomeChanged() sees
    // a running scan without an outcome, not an empty page.
    setPhase(Phase::scanning);
    setProgress(std::nullopt);
    setOutcome(nullptr);
    setExpandedPaths({});
    // The returned task is not kept: a QCoro task starts at once and runs to its end without an
    // owner.
    runScan(generation, scopes, *m_scanCancellation);
}

// The parameters are taken by value because they must live in the coroutine's frame across the
// suspension; a reference to the caller's list could dangle by then.
QCoro::Task<> SpaceAnalysisResultsViewModel::runScan(quint64 generation, QList<SpaceAnalysisScope> scopes,
                                                     CancellationToken cancellation)
{
    const QPointer<SpaceAnalysisResultsViewModel> self(this);
    // This local share keeps the scanner alive until the scan has ended, even if the model is
    // destroyed in the meantime.
    const std::shared_ptr<SpaceAnalysisScanning> scanner = m_scanner;
    // Called on the scanner's thread: the report is carried to the UI thread and returns at once.
    SpaceAnalysisScanProgressHandler progress = [self, generation](const SpaceAnalysisScanProgress &report) {
        // The call is queued on the application object, not on the model, which may be gone when
        // it runs; `self` is therefore tested inside the queued call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, report] {
                if (self)
                    self->receiveProgress(generation, report);
            },
            Qt::QueuedConnection);
    };
    QFuture<SpaceAnalysisSharedOutcome> scanned = scanner->scan(std::move(scopes), cancellation, std::move(progress));
    // Control returns to the event loop here, so the model can be cleared, restarted or destroyed
    // before the next line runs.
    SpaceAnalysisSharedOutcome outcome = co_await scanned;
    // A cleared or superseded scan, or a model that is gone, takes nothing from it.
    if (!self || self->m_scanGeneration != generation || !outcome)
        co_return;
    self->apply(std::move(outcome));
}

void SpaceAnalysisResultsViewModel::receiveProgress(quint64 generation, const SpaceAnalysisScanProgress &report)
{
    // The number stops reports of a cleared scan. The phase stops a report of the same scan that
    // arrives after its outcome and would bring back progress that apply() has removed.
    if (generation == m_scanGeneration && m_phase == Phase::scanning)
        setProgress(report);
}

// Needs a non-null outcome, which runScan() makes sure of: the summary and the tree index are read
// without a test.
void SpaceAnalysisResultsViewModel::apply(SpaceAnalysisSharedOutcome outcome)
{
    // Read before the move below, which leaves `outcome` empty.
    const bool cancelled = outcome->summary().cancelled;
    // The outcome is in place before the phase changes, so a reader of phaseChanged() that sees
    // `finished` or `cancelled` can already read it.
    setOutcome(std::move(outcome));
    setPhase(cancelled ? Phase::cancelled : Phase::finished);
    setProgress(std::nullopt);
    m_scanCancellation.reset();
    // Every scanned scope starts open by one level.
    setExpandedPaths(treeIndex()->rootPaths());
}

// Only signals the token. The generation stays the same, so the partial outcome is still accepted,
// and apply() sets the phase from the summary's cancelled flag.
void SpaceAnalysisResultsViewModel::cancelScan()
{
    if (m_phase == Phase::scanning && m_scanCancellation)
        m_scanCancellation->cancel();
}

void SpaceAnalysisResultsViewModel::clearResult()
{
    if (m_scanCancellation) {
        m_scanCancellation->cancel();
        m_scanCancellation.reset();
    }
    // Cancelling alone is not enough: an outcome already on its way would still be applied if its
    // number were current.
    ++m_scanGeneration;
    setPhase(Phase::idle);
    setProgress(std::nullopt);
    setOutcome(nullptr);
    setExpandedPaths({});
}

// --- expansion

void SpaceAnalysisResultsViewModel::toggleExpansion(const QString &path)
{
    // Works on a copy, so that setExpandedPaths() can compare it with the stored set and notice
    // the change.
    QSet<QString> paths = m_expandedPaths;
    if (!paths.remove(path))
        paths.insert(path);
    setExpandedPaths(std::move(paths));
}

void SpaceAnalysisResultsViewModel::expandAll()
{
    // treeIndex() is null without an outcome, hence the test before it is used.
    setExpandedPaths(m_outcome ? treeIndex()->expandablePaths() : QSet<QString>{});
}

void SpaceAnalysisResultsViewModel::collapseAll()
{
    setExpandedPaths({});
}

// --- stored state

void SpaceAnalysisResultsViewModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void SpaceAnalysisResultsViewModel::setProgress(std::optional<SpaceAnalysisScanProgress> progress)
{
    if (m_progress == progress)
        return;
    m_progress = std::move(progress);
    Q_EMIT progressChanged();
}

// Unlike the other setters this one does not compare first, so clearing an already empty model
// also emits outcomeChanged().
void SpaceAnalysisResultsViewModel::setOutcome(SpaceAnalysisSharedOutcome outcome)
{
    m_outcome = std::move(outcome);
    // The index and the bar go before the signal, because capacityBar is announced by
    // outcomeChanged() and a reader may fetch it right there.
    m_treeIndex.reset();
    m_candidates.reset();
    m_capacityBar.reset();
    Q_EMIT outcomeChanged();
    largeFileInputChanged();
    treeInputChanged();
}

// Collapsing a tree that is already collapsed compares equal and emits nothing, so the rows are
// not rebuilt.
void SpaceAnalysisResultsViewModel::setExpandedPaths(QSet<QString> paths)
{
    if (m_expandedPaths == paths)
        return;
    m_expandedPaths = std::move(paths);
    Q_EMIT expandedPathsChanged();
    treeInputChanged();
}

void SpaceAnalysisResultsViewModel::setSortDescriptor(const SpaceAnalysisSortDescriptor &descriptor)
{
    if (m_sortDescriptor == descriptor)
        return;
    m_sortDescriptor = descriptor;
    Q_EMIT sortDescriptorChanged();
    // Order and type affect only the shown selection; the split, and the large-file model filled
    // from it, stay as they are.
    displayInputChanged();
}

void SpaceAnalysisResultsViewModel::setTypeGroup(SpaceAnalysisTypeGroup group)
{
    if (m_typeGroup == group)
        return;
    m_typeGroup = group;
    Q_EMIT typeGroupChanged();
    displayInputChanged();
}

void SpaceAnalysisResultsViewModel::setLargeFileRule(const SpaceAnalysisLargeFileRule &rule)
{
    if (m_largeFileRule == rule)
        return;
    m_largeFileRule = rule;
    // The threshold decides which entries are candidates, so they are dropped here; the split and
    // the selection follow through largeFileInputChanged().
    m_candidates.reset();
    Q_EMIT largeFileRuleChanged();
    largeFileInputChanged();
}

// --- caches

void SpaceAnalysisResultsViewModel::largeFileInputChanged()
{
    m_split.reset();
    Q_EMIT largeFilesChanged();
    Q_EMIT exclusionNoteChanged();
    // Without a list model nothing is computed here, and the split waits for its first reader.
    if (m_largeFileModel)
        m_largeFileModel->update(cachedSplit().largeFiles);
    // Must come after the split is dropped: the selection is built from it and would otherwise be
    // refilled from the old files.
    displayInputChanged();
}

void SpaceAnalysisResultsViewModel::displayInputChanged()
{
    m_displaySelection.reset();
    Q_EMIT displaySelectionChanged();
    if (m_shownLargeFileModel)
        m_shownLargeFileModel->update(cachedDisplaySelection().files);
}

void SpaceAnalysisResultsViewModel::treeInputChanged()
{
    m_treeRows.reset();
    Q_EMIT treeRowsChanged();
    // The model gets the expanded paths along with the rows.
    if (m_treeRowModel)
        m_treeRowModel->update(cachedTreeRows(), m_expandedPaths);
}

const SpaceAnalysisTreeIndex *SpaceAnalysisResultsViewModel::treeIndex() const
{
    if (!m_outcome)
        return nullptr;
    // Built once per outcome and shared by the rows, the expansion and the capacity bar;
    // setOutcome() drops it.
    if (!m_treeIndex)
        m_treeIndex = std::make_shared<const SpaceAnalysisTreeIndex>(*m_outcome);
    return m_treeIndex.get();
}

// Like the other cached... readers, returns a reference into the cache that holds only until the
// next reset, so use it at once and do not store it. An ignore list that is null, or has been
// destroyed, gives an empty set.
const QSet<QString> &SpaceAnalysisResultsViewModel::cachedIgnoredPaths() const
{
    if (!m_ignoredPaths) {
        m_ignoredPaths = m_ignoreList ? SpaceAnalysisLargeFiles::ignoredPathSet(m_ignoreList->rules())
                                      : QSet<QString>{};
    }
    return *m_ignoredPaths;
}

const QList<SpaceAnalysisEntry> &SpaceAnalysisResultsViewModel::cachedCandidates() const
{
    if (!m_candidates)
        m_candidates = SpaceAnalysisLargeFiles::candidates(m_outcome.get(), m_largeFileRule);
    return *m_candidates;
}

const SpaceAnalysisLargeFiles::Split &SpaceAnalysisResultsViewModel::cachedSplit() const
{
    if (!m_split)
        m_split = SpaceAnalysisLargeFiles::split(cachedCandidates(), cachedIgnoredPaths());
    return *m_split;
}

const SpaceAnalysisDisplaySelection &SpaceAnalysisResultsViewModel::cachedDisplaySelection() const
{
    if (!m_displaySelection) {
        // Reading the split first fills the candidates and the ignored paths as needed, so one
        // read can run the whole chain.
        m_displaySelection =
            SpaceAnalysisLargeFiles::displaySelection(cachedSplit().largeFiles, m_sortDescriptor, m_typeGroup);
    }
    return *m_displaySelection;
}

const QList<SpaceAnalysisTreeNode> &SpaceAnalysisResultsViewModel::cachedTreeRows() const
{
    if (!m_treeRows)
        m_treeRows = m_outcome ? treeIndex()->rows(m_expandedPaths) : QList<SpaceAnalysisTreeNode>{};
    return *m_treeRows;
}

const SpaceAnalysisCapacityBar &SpaceAnalysisResultsViewModel::cachedCapacityBar() const
{
    if (!m_capacityBar) {
        // Depends on the outcome alone, so expanding folders or changing the large-file choices
        // does not rebuild it.
        m_capacityBar = m_outcome ? SpaceAnalysisCapacityBar::build(m_outcome->summary(), treeIndex()->nodes())
                                  : SpaceAnalysisCapacityBar::withoutOutcome();
    }
    return *m_capacityBar;
}

// --- derived values

QSet<QString> SpaceAnalysisResultsViewModel::ignoredPathSet() const
{
    return cachedIgnoredPaths();
}

QList<SpaceAnalysisEntry> SpaceAnalysisResultsViewModel::largeFileCandidates() const
{
    return cachedCandidates();
}

// Returned by value, so the caller's list survives the next cache reset; QList shares its data
// until one side changes it.
QList<SpaceAnalysisEntry> SpaceAnalysisResultsViewModel::largeFiles() const
{
    return cachedSplit().largeFiles;
}

qsizetype SpaceAnalysisResultsViewModel::excludedByIgnoreCount() const
{
    return cachedSplit().excludedByIgnoreCount;
}

SpaceAnalysisDisplaySelection SpaceAnalysisResultsViewModel::displaySelection() const
{
    return cachedDisplaySelection();
}

QList<SpaceAnalysisTreeNode> SpaceAnalysisResultsViewModel::treeRows() const
{
    return cachedTreeRows();
}

SpaceAnalysisCapacityBar SpaceAnalysisResultsViewModel::capacityBar() const
{
    return cachedCapacityBar();
}

std::optional<SpaceAnalysisScanSummary> SpaceAnalysisResultsViewModel::summary() const
{
    if (!m_outcome)
        return std::nullopt;
    return m_outcome->summary();
}

QString SpaceAnalysisResultsViewModel::precisionNote() const
{
    return SpaceAnalysisResultNotes::precisionNote(m_outcome.get());
}

QString SpaceAnalysisResultsViewModel::exclusionNote() const
{
    // The threshold, the ignore rules and the outcome all pass through largeFileInputChanged(),
    // which emits exclusionNoteChanged() for each.
    return SpaceAnalysisResultNotes::exclusionNote(m_largeFileRule, excludedByIgnoreCount(), m_outcome.get());
}

// --- for the page

QString SpaceAnalysisResultsViewModel::phaseId() const
{
    switch (m_phase) {
    case Phase::idle:
        return QStringLiteral("idle");
    case Phase::scanning:
        return QStringLiteral("scanning");
    case Phase::finished:
        return QStringLiteral("finished");
    case Phase::cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

QVariantMap SpaceAnalysisResultsViewModel::progressMap() const
{
    if (!m_progress)
        return {};
    return {{QStringLiteral("currentRoot"), m_progress->currentRoot},
            {QStringLiteral("finishedRootCount"), qlonglong(m_progress->finishedRootCount)},
            {QStringLiteral("totalRootCount"), qlonglong(m_progress->totalRootCount)},
            {QStringLiteral("inspectedEntryCount"), qlonglong(m_progress->inspectedEntryCount)},
            {QStringLiteral("scannedBytes"), qlonglong(m_progress->scannedBytes)},
            {QStringLiteral("unreadableDirectoryCount"), qlonglong(m_progress->unreadableDirectoryCount)}};
}

QString SpaceAnalysisResultsViewModel::sortKeyId() const
{
    return storedForm(m_sortDescriptor.key);
}

void SpaceAnalysisResultsViewModel::setSortKeyId(const QString &word)
{
    // A word that names no key is ignored: the order stays and no signal is emitted. A known one
    // keeps the current direction.
    if (const std::optional<SpaceAnalysisSortKey> key = fromStoredForm<SpaceAnalysisSortKey>(word))
        setSortDescriptor({*key, m_sortDescriptor.ascending});
}

void SpaceAnalysisResultsViewModel::setSortAscending(bool ascending)
{
    setSortDescriptor({m_sortDescriptor.key, ascending});
}

QString SpaceAnalysisResultsViewModel::typeGroupId() const
{
    return storedForm(m_typeGroup);
}

void SpaceAnalysisResultsViewModel::setTypeGroupId(const QString &word)
{
    if (const std::optional<SpaceAnalysisTypeGroup> group = fromStoredForm<SpaceAnalysisTypeGroup>(word))
        setTypeGroup(*group);
}

void SpaceAnalysisResultsViewModel::setLargeFileMinimumBytes(qint64 bytes)
{
    setLargeFileRule({bytes});
}

SpaceAnalysisTreeRowListModel *SpaceAnalysisResultsViewModel::treeRowModel()
{
    if (!m_treeRowModel) {
        m_treeRowModel = new SpaceAnalysisTreeRowListModel(this);
        // Filled on creation, since the next update comes only with a change of the tree. Later
        // calls return the same object, as the CONSTANT property promises.
        m_treeRowModel->update(cachedTreeRows(), m_expandedPaths);
    }
    return m_treeRowModel;
}

SpaceAnalysisEntryListModel *SpaceAnalysisResultsViewModel::largeFileModel()
{
    if (!m_largeFileModel) {
        m_largeFileModel = new SpaceAnalysisEntryListModel(this);
        m_largeFileModel->update(cachedSplit().largeFiles);
    }
    return m_largeFileModel;
}

// Holds the files after ordering and type filter, while largeFileModel() holds the whole split in
// outcome order.
SpaceAnalysisEntryListModel *SpaceAnalysisResultsViewModel::shownLargeFileModel()
{
    if (!m_shownLargeFileModel) {
        m_shownLargeFileModel = new SpaceAnalysisEntryListModel(this);
        m_shownLargeFileModel->update(cachedDisplaySelection().files);
    }
    return m_shownLargeFileModel;
}

QVariantMap SpaceAnalysisResultsViewModel::displaySelectionSummary() const
{
    // Count and total come from the same selection as the shown rows, so they agree with the list.
    const SpaceAnalysisDisplaySelection &selection = cachedDisplaySelection();
    return {{QStringLiteral("totalBytes"), qlonglong(selection.totalBytes)},
            {QStringLiteral("totalText"), SpaceAnalysisByteCount::text(selection.totalBytes)},
            {QStringLiteral("count"), qlonglong(selection.count)},
            {QStringLiteral("isTypeFiltered"), selection.isTypeFiltered}};
}

QVariantMap SpaceAnalysisResultsViewModel::capacityBarMap() const
{
    const SpaceAnalysisCapacityBar &bar = cachedCapacityBar();
    QVariantList segments;
    // The slices keep the bar's order; each becomes a plain map, whose entries QML can read by
    // name.
    for (const SpaceAnalysisCapacitySegment &segment : bar.segments) {
        segments.append(QVariantMap{{QStringLiteral("path"), segment.path},
                                    {QStringLiteral("displayName"), segment.displayName},
                                    {QStringLiteral("bytes"), qlonglong(segment.bytes)},
                                    {QStringLiteral("fraction"), segment.fraction},
                                    {QStringLiteral("isAggregate"), segment.isAggregate}});
    }
    return {{QStringLiteral("segments"), segments},
            {QStringLiteral("denominatorBytes"), qlonglong(bar.denominatorBytes)},
            {QStringLiteral("denominatorKindTitle"), SpaceAnalysisDenominatorKinds::localizedTitle(bar.denominatorKind)},
            {QStringLiteral("isComplete"), bar.isComplete},
            {QStringLiteral("unreadableDirectoryCount"), qlonglong(bar.unreadableDirectoryCount)},
            {QStringLiteral("percentageText"), bar.percentageText()}};
}
