/*
 * Joins the scan result, search text, ignore rules and ticks into what the review sheet shows. The
 * settings may arrive in any order, so takeResultIfReady copies the result as soon as both the
 * view model and a matching id are there. refresh() then passes the visible candidates through the
 * search into the list model, drops a highlight that is no longer shown and announces the change.
 * Ticks go out to the view model and come back through its selectionChanged signal, which runs
 * refresh() again.
 */
#include "CandidateReviewModel.h"

#include "CandidateInspectorContent.h"
#include "CandidatePathSearch.h"
#include "ReviewSelectionSummary.h"

#include <QCoroTask>

#include <algorithm>

namespace {

// Runs on after the sheet has closed: the list and the view model are held weakly, and the view
// model drops whatever the rules now hide, whether the save worked or not.
QCoro::Task<> addIgnoreRule(QPointer<IgnoreListStore> ignoreList, QPointer<CleanupViewModel> viewModel,
                            IgnoreRule rule)
{
    if (!ignoreList)
        co_return;
    co_await ignoreList->add(std::move(rule));
    // Tested after the wait, since the view model may be destroyed while the save runs. The
    // parameters are taken by value so that they live in the coroutine's frame; references could
    // dangle once confirmIgnore returns.
    if (viewModel)
        viewModel->reconcileIgnoredSelection();
}

} // namespace

CandidateReviewModel::CandidateReviewModel(QObject *parent)
    : QObject(parent)
    , m_list(new CandidateReviewListModel(this))
{
}

CandidateReviewModel::~CandidateReviewModel() = default;

void CandidateReviewModel::setViewModel(CleanupViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    // Must follow the assignment, because connectSources reads the new view model and, through
    // ignoreList(), its list of rules.
    connectSources();
    Q_EMIT configurationChanged();
    takeResultIfReady();
}

IgnoreListStore *CandidateReviewModel::ignoreList() const
{
    // A list that was set explicitly wins. If it is destroyed the QPointer turns null, and the
    // view model's own list takes over again.
    if (m_ignoreList)
        return m_ignoreList;
    return m_viewModel ? &m_viewModel->ignoreList() : nullptr;
}

void CandidateReviewModel::setIgnoreList(IgnoreListStore *ignoreList)
{
    if (m_ignoreList == ignoreList)
        return;
    m_ignoreList = ignoreList;
    connectSources();
    Q_EMIT configurationChanged();
    refresh();
}

void CandidateReviewModel::setActionCoordinator(CandidateFileActionCoordinator *coordinator)
{
    if (m_coordinator == coordinator)
        return;
    m_coordinator = coordinator;
    Q_EMIT configurationChanged();
}

void CandidateReviewModel::setResultID(const QString &resultID)
{
    if (m_resultID == resultID)
        return;
    m_resultID = resultID;
    // The old copy has to go first: takeResultIfReady returns at once while a result is held.
    m_result.reset();
    Q_EMIT configurationChanged();
    takeResultIfReady();
    // If no result has the new id, takeResultIfReady returns without refreshing, and this call is
    // what empties the list.
    refresh();
}

void CandidateReviewModel::takeResultIfReady()
{
    // A copy already held is not replaced here, so a later report leaves an open sheet unchanged
    // until setResultID or begin drops the copy.
    if (m_result || !m_viewModel || m_resultID.isEmpty())
        return;
    const QList<CleanupScanResult> results = m_viewModel->results();
    const auto found = std::ranges::find(results, m_resultID, &CleanupScanResult::id);
    if (found == results.end())
        return;
    m_result = *found;
    // The list must be filled before the initial highlight is applied, as that looks for the id
    // among the list's rows.
    refresh();
    applyInitialHighlight();
}

void CandidateReviewModel::setInitialHighlightedCandidateID(const QString &candidateID)
{
    if (m_initialHighlightedID == candidateID)
        return;
    m_initialHighlightedID = candidateID;
    Q_EMIT configurationChanged();
    // QML may set it after the result: it still counts as the highlight the sheet appears with.
    if (m_result && !m_highlightedID)
        applyInitialHighlight();
}

void CandidateReviewModel::applyInitialHighlight()
{
    // An id the list does not show leaves the current highlight as it is.
    const QList<CleanupFileCandidate> &shown = m_list->candidates();
    if (std::ranges::find(shown, m_initialHighlightedID, &CleanupFileCandidate::id) != shown.end())
        setHighlightedCandidateID(m_initialHighlightedID);
}

void CandidateReviewModel::connectSources()
{
    // Old connections are cut before new ones are made; otherwise each call would add another
    // refresh per signal. With a view model alone two connections result, and with a separate
    // ignore list as well there are three.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    if (m_viewModel) {
        m_sourceConnections << connect(m_viewModel, &CleanupViewModel::selectionChanged, this,
                                       &CandidateReviewModel::refresh);
    }
    if (IgnoreListStore *list = ignoreList()) {
        m_sourceConnections << connect(list, &IgnoreListStore::rulesChanged, this, &CandidateReviewModel::refresh);
    }
    // The view model applies its own list's rules; when the sheet was given another, follow both.
    if (m_viewModel && m_ignoreList && m_ignoreList != &m_viewModel->ignoreList()) {
        m_sourceConnections << connect(&m_viewModel->ignoreList(), &IgnoreListStore::rulesChanged, this,
                                       &CandidateReviewModel::refresh);
    }
}

QList<CleanupFileCandidate> CandidateReviewModel::visibleCandidates() const
{
    if (!m_result || !m_viewModel)
        return {};
    return m_viewModel->visibleCandidates(*m_result);
}

int CandidateReviewModel::selectedCount() const
{
    if (!m_result || !m_viewModel)
        return 0;
    return m_viewModel->selectedCount(*m_result);
}

void CandidateReviewModel::refresh()
{
    // Ticks are gathered only for the candidates the search keeps. If 3 of 5 visible candidates
    // are ticked and the search keeps 2 of them, one ticked, the list gets 2 rows with 1 tick
    // while the counter still reports 3 of 5.
    const QList<CleanupFileCandidate> filtered = CandidatePathSearch::filtered(visibleCandidates(), m_searchText);
    QSet<QString> ticked;
    if (m_viewModel) {
        const CandidateIDSet &selected = m_viewModel->selectedCandidateIDSet();
        for (const CleanupFileCandidate &candidate : filtered) {
            if (selected.contains(candidate))
                ticked.insert(candidate.id());
        }
    }
    // The list is updated before any signal goes out, because the getters that QML calls in
    // response read its rows.
    m_list->update(filtered, ticked);
    if (m_highlightedID && std::ranges::find(filtered, *m_highlightedID, &CleanupFileCandidate::id) == filtered.end()) {
        m_highlightedID.reset();
        Q_EMIT highlightChanged();
    }
    Q_EMIT contentChanged();
    // Emitted even when the highlight stays, since the inspector also shows whether the candidate
    // is ticked.
    Q_EMIT inspectorChanged();
}

void CandidateReviewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    refresh();
}

void CandidateReviewModel::setHighlightedCandidateID(const QString &candidateID)
{
    // An empty id becomes nullopt, so clearing an absent highlight compares equal and emits
    // nothing. The id is not checked against the list here: an id that is not shown yields no
    // highlighted candidate, and the next refresh drops it.
    std::optional<QString> highlighted;
    if (!candidateID.isEmpty())
        highlighted = candidateID;
    if (highlighted == m_highlightedID)
        return;
    m_highlightedID = highlighted;
    Q_EMIT highlightChanged();
    Q_EMIT inspectorChanged();
}

std::optional<CleanupFileCandidate> CandidateReviewModel::highlightedCandidate() const
{
    if (!m_highlightedID)
        return std::nullopt;
    const QList<CleanupFileCandidate> &shown = m_list->candidates();
    const auto found = std::ranges::find(shown, *m_highlightedID, &CleanupFileCandidate::id);
    if (found == shown.end())
        return std::nullopt;
    return *found;
}

int CandidateReviewModel::highlightedRow() const
{
    if (!m_highlightedID)
        return -1;
    const QList<CleanupFileCandidate> &shown = m_list->candidates();
    const auto found = std::ranges::find(shown, *m_highlightedID, &CleanupFileCandidate::id);
    return found == shown.end() ? -1 : int(found - shown.begin());
}

void CandidateReviewModel::moveHighlight(int step)
{
    const QList<CleanupFileCandidate> &shown = m_list->candidates();
    // An empty list must return here, because std::clamp needs an upper bound that is not below
    // the lower one and size - 1 would be -1.
    if (shown.isEmpty() || step == 0)
        return;
    const int current = highlightedRow();
    // The highlight stops at the ends and does not wrap. With 5 rows, row 3 and step 3 give 6,
    // clamped to 4; with no highlight, step 2 gives row 0 and step -1 gives row 4.
    const int target = current < 0 ? (step > 0 ? 0 : int(shown.size()) - 1)
                                   : std::clamp(current + step, 0, int(shown.size()) - 1);
    setHighlightedCandidateID(shown[target].id());
}

QString CandidateReviewModel::locationName() const
{
    return m_result ? m_result->name : QString();
}

QString CandidateReviewModel::risk() const
{
    return m_result ? storedForm(m_result->risk) : QString();
}

ReviewSelectionSummary CandidateReviewModel::selectionSummary() const
{
    // The first two counts ignore the search; the third is the number of rows left after it.
    return {selectedCount(), int(visibleCandidates().size()), m_list->rowCount()};
}

QString CandidateReviewModel::counterText() const
{
    return selectionSummary().counterText();
}

bool CandidateReviewModel::canClearSelection() const
{
    return selectionSummary().canClearSelection();
}

bool CandidateReviewModel::canSelectAll() const
{
    return selectionSummary().canSelectAll();
}

QVariantMap CandidateReviewModel::emptyState() const
{
    // The keys are present even when the texts are empty, so QML can read the same three fields in
    // each state.
    if (m_list->rowCount() > 0)
        return {{QStringLiteral("title"), QString()}, {QStringLiteral("symbol"), QString()},
                {QStringLiteral("description"), QString()}};
    // This tests the copied result's full candidate list, not the filtered rows. A location
    // without candidates, or a sheet without a result, falls through to the last texts.
    if (m_result && !m_result->candidates.isEmpty())
        return {{QStringLiteral("title"), tr("没有匹配项")},
                {QStringLiteral("symbol"), QStringLiteral("magnifyingglass")},
                {QStringLiteral("description"), tr("请调整搜索内容。")}};
    return {{QStringLiteral("title"), tr("没有候选")},
            {QStringLiteral("symbol"), QStringLiteral("doc.text.magnifyingglass")},
            {QStringLiteral("description"), tr("本类别没有可供逐项检查的候选。")}};
}

QVariantMap CandidateReviewModel::inspector() const
{
    const std::optional<CleanupFileCandidate> candidate = highlightedCandidate();
    if (!candidate || !m_result)
        return {};
    const bool ticked = m_viewModel && m_viewModel->selectedCandidateIDSet().contains(*candidate);
    return CandidateInspectorContent::make(CleanupCandidateDetail::of(*candidate, m_result->coverage), ticked);
}

QString CandidateReviewModel::pendingIgnoreTitle() const
{
    return m_pendingIgnore ? m_pendingIgnore->title() : tr("确认忽略范围");
}

QString CandidateReviewModel::pendingIgnoreMessage() const
{
    return m_pendingIgnore ? m_pendingIgnore->message() : QString();
}

QString CandidateReviewModel::pendingIgnoreActionTitle() const
{
    return m_pendingIgnore ? m_pendingIgnore->actionTitle() : QString();
}

void CandidateReviewModel::setCandidateSelected(const QString &candidateID, bool selected)
{
    if (!m_viewModel)
        return;
    // Only a candidate in a shown row can be ticked or unticked; other ids are ignored. The list
    // is not touched here, as its tick follows from the view model's selectionChanged signal.
    const QList<CleanupFileCandidate> &shown = m_list->candidates();
    const auto found = std::ranges::find(shown, candidateID, &CleanupFileCandidate::id);
    if (found != shown.end())
        m_viewModel->setSelected(selected, *found);
}

void CandidateReviewModel::clearSelection()
{
    if (m_viewModel && m_result)
        m_viewModel->setSelected(false, *m_result);
}

void CandidateReviewModel::selectAll()
{
    if (m_viewModel && m_result)
        m_viewModel->setSelected(true, *m_result);
}

void CandidateReviewModel::requestIgnore(const QString &scope)
{
    const std::optional<CleanupFileCandidate> candidate = highlightedCandidate();
    const std::optional<CleanupIgnoreRequest::Scope> parsed = CleanupIgnoreRequest::scopeFromName(scope);
    if (!candidate || !parsed)
        return;
    // The request holds its own copy of the candidate, so moving the highlight while the dialog is
    // open does not change what is confirmed. An unknown scope name returned above and left an
    // earlier request in place.
    m_pendingIgnore = CleanupIgnoreRequest{*candidate, *parsed};
    Q_EMIT pendingIgnoreChanged();
}

void CandidateReviewModel::cancelIgnore()
{
    if (!m_pendingIgnore)
        return;
    m_pendingIgnore.reset();
    Q_EMIT pendingIgnoreChanged();
}

void CandidateReviewModel::confirmIgnore()
{
    if (!m_pendingIgnore)
        return;
    // The rule is built before the reset destroys the request it comes from.
    IgnoreRule rule = m_pendingIgnore->rule();
    m_pendingIgnore.reset();
    Q_EMIT pendingIgnoreChanged();
    // The task is not awaited, so the dialog closes without waiting for the save.
    addIgnoreRule(ignoreList(), m_viewModel, std::move(rule));
}

void CandidateReviewModel::revealHighlighted()
{
    if (const std::optional<CleanupFileCandidate> candidate = highlightedCandidate(); candidate && m_coordinator)
        m_coordinator->revealInFinder(*candidate);
}

void CandidateReviewModel::previewHighlighted()
{
    if (const std::optional<CleanupFileCandidate> candidate = highlightedCandidate(); candidate && m_coordinator)
        m_coordinator->preview(*candidate);
}

void CandidateReviewModel::begin()
{
    // Dropping the copy lets takeResultIfReady below fetch a fresh one. Search and highlight are
    // cleared before that call, so the initial highlight is looked up in an unsearched list.
    m_result.reset();
    // Cleared directly, because setSearchText would refresh the list while no result is held.
    m_searchText.clear();
    Q_EMIT searchTextChanged();
    cancelIgnore();
    setHighlightedCandidateID(QString());
    takeResultIfReady();
    // Needed when no result was found: the rows of the previous opening would otherwise stay.
    refresh();
}

void CandidateReviewModel::endReview()
{
    if (m_coordinator)
        m_coordinator->endCandidateReview();
}
