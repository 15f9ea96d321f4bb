/*
 * Keeps one evaluation in step with the results model, the history store and the recording choice.
 * A new outcome goes through deliver(), which diagnoses it, hands it to the store and then
 * evaluates; changes to the store or the choice go straight to evaluate(), which records nothing.
 * Most text getters derive their answer from m_evaluation on each read, so evaluationChanged is
 * what refreshes them. Deliveries wait until componentComplete().
 */
#include "SpaceAnalysisChangePresenter.h"

#include "SpaceAnalysisDiagnosisEngine.h"
#include "SpaceChangeCardTexts.h"
#include "SpaceChangeComparisonEngine.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

// The lookup uses the SpaceAnalysisChangeView context, not this class's name, so translations must
// be filed under that context.
QString changeViewText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisChangeView", sentence);
}

} // namespace

namespace ChangeTexts = SpaceChangeCardTexts;

SpaceAnalysisChangePresenter::SpaceAnalysisChangePresenter(QObject *parent) : QObject(parent) {}

void SpaceAnalysisChangePresenter::setResults(SpaceAnalysisResultsViewModel *results)
{
    if (m_results == results)
        return;
    // The old model's connections go first, so its later outcomes cannot trigger a delivery for
    // the new one.
    m_resultsConnections.replace({});
    m_results = results;
    if (results) {
        m_resultsConnections.replace({
            connect(results, &SpaceAnalysisResultsViewModel::outcomeChanged, this,
                    &SpaceAnalysisChangePresenter::deliver),
            connect(results, &QObject::destroyed, this, [this] { setResults(nullptr); }),
        });
    }
    Q_EMIT resultsChanged();
    deliver();
}

void SpaceAnalysisChangePresenter::setHistory(SpaceChangeHistoryStore *history)
{
    if (m_history == history)
        return;
    m_historyConnections.replace({});
    m_history = history;
    if (history) {
        using Store = SpaceChangeHistoryStore;
        using Self = SpaceAnalysisChangePresenter;
        // Store changes lead to evaluate() and not to deliver(): handing over an outcome can
        // itself change the store, and delivering again from there would hand over the same
        // outcome twice.
        m_historyConnections.replace({
            connect(history, &Store::snapshotsChanged, this, &Self::evaluate),
            connect(history, &Store::conditionChanged, this, &Self::evaluate),
            connect(history, &Store::lastFailedStampChanged, this, &Self::evaluate),
            connect(history, &QObject::destroyed, this, [this] { setHistory(nullptr); }),
        });
    }
    Q_EMIT historyChanged();
    // Only re-evaluates. An outcome reaches a store through deliver() alone, so one delivered
    // earlier is not handed to a store set afterwards.
    evaluate();
}

void SpaceAnalysisChangePresenter::setRecordingEnabled(bool enabled)
{
    if (m_recordingEnabled == enabled)
        return;
    m_recordingEnabled = enabled;
    Q_EMIT recordingEnabledChanged();
    evaluate();
}

void SpaceAnalysisChangePresenter::setShowsDetail(bool shows)
{
    if (m_showsDetail == shows)
        return;
    m_showsDetail = shows;
    Q_EMIT showsDetailChanged();
}

void SpaceAnalysisChangePresenter::componentComplete()
{
    // The delivery held back while the bindings were being set happens now, so the outcome on
    // screen is handed over with the store and the recording choice already in place.
    m_complete = true;
    deliver();
}

void SpaceAnalysisChangePresenter::deliver()
{
    if (!m_complete)
        return;
    // The shared pointer is held for the whole call, so the outcome stays alive while it is
    // diagnosed and handed over, even if the model moves on.
    const SpaceAnalysisSharedOutcome outcome = m_results ? m_results->outcome() : nullptr;
    if (!outcome) {
        m_currentReport.reset();
    } else {
        // Stored before the store is called, because the store's signals may run evaluate() at
        // once, and that reads the report from here.
        m_currentReport = SpaceAnalysisDiagnosisEngine::diagnose(outcome.get());
        if (m_history)
            m_history->handleScanCompleted(*outcome, &*m_currentReport, m_recordingEnabled);
    }
    // Needed even after a hand-over, since the store may have changed nothing and so signalled
    // nothing. If it did signal, the equality check in evaluate() keeps a repeat silent.
    evaluate();
}

void SpaceAnalysisChangePresenter::evaluate()
{
    SpaceChangeComparisonEngine::EvaluationInput input;
    // The input carries only a raw pointer, so this local must outlive the evaluate() call below.
    const SpaceAnalysisSharedOutcome outcome = m_results ? m_results->outcome() : nullptr;
    input.outcome = outcome.get();
    input.report = m_currentReport ? &*m_currentReport : nullptr;
    input.recordingEnabled = m_recordingEnabled;
    if (m_history) {
        input.storeCondition = m_history->condition();
        input.lastFailedStamp = m_history->lastFailedStamp();
        input.snapshots = m_history->snapshots();
        // The pending salt is passed on only while the store has no saltHex() value.
        input.saltHex = m_history->saltHex() ? m_history->saltHex() : m_history->pendingSaltHex();
    }
    SpaceChangeEvaluation evaluation = SpaceChangeComparisonEngine::evaluate(input);
    // Before any scan there is nothing to compare, but the records the store holds are still
    // retained: the card counts them from the moment it first shows.
    evaluation.snapshotCount = input.snapshots.size();
    // An equal result sends no signal. This matters for the row lists, which are built anew on
    // each read and would otherwise make the page rebuild its rows for nothing.
    if (evaluation == m_evaluation)
        return;
    m_evaluation = std::move(evaluation);
    Q_EMIT evaluationChanged();
}

QString SpaceAnalysisChangePresenter::stateWord() const
{
    // These words are fixed identifiers for the page to test against, so they stay untranslated;
    // the wording for the user comes from stateTitle(). Without a default branch, the compiler can
    // warn when a new state is not handled.
    switch (m_evaluation.state.kind) {
    case SpaceChangeUIState::notComparable:
        return QStringLiteral("notComparable");
    case SpaceChangeUIState::recordingDisabled:
        return QStringLiteral("recordingDisabled");
    case SpaceChangeUIState::damaged:
        return QStringLiteral("damaged");
    case SpaceChangeUIState::first:
        return QStringLiteral("first");
    case SpaceChangeUIState::growth:
        return QStringLiteral("growth");
    case SpaceChangeUIState::shrink:
        return QStringLiteral("shrink");
    case SpaceChangeUIState::noChange:
        return QStringLiteral("noChange");
    }
    return {};
}

QString SpaceAnalysisChangePresenter::metaLine() const
{
    return ChangeTexts::metaLine(m_evaluation);
}

bool SpaceAnalysisChangePresenter::hasNumbers() const
{
    // Guidance and numbers exclude each other: whenever there is a guidance text, totalText() is
    // empty, and otherwise both guidance getters are.
    return !ChangeTexts::guidance(m_evaluation);
}

QString SpaceAnalysisChangePresenter::guidanceTitle() const
{
    const auto guidance = ChangeTexts::guidance(m_evaluation);
    return guidance ? guidance->title : QString();
}

QString SpaceAnalysisChangePresenter::guidanceBody() const
{
    const auto guidance = ChangeTexts::guidance(m_evaluation);
    return guidance ? guidance->body : QString();
}

QString SpaceAnalysisChangePresenter::totalText() const
{
    return hasNumbers() ? ChangeTexts::totalText(m_evaluation) : QString();
}

QVariantList SpaceAnalysisChangePresenter::deltaRows(const QList<SpaceChangeCategoryDelta> &deltas)
{
    QVariantList rows;
    // Rows keep the order of the deltas. The page finds the values by these key names, so renaming
    // one breaks its bindings without a compile error.
    for (const SpaceChangeCategoryDelta &delta : deltas) {
        const QString name = SpaceAnalysisDiagnosisCategories::displayName(delta.categoryID);
        rows.append(QVariantMap{
            {QStringLiteral("id"), storedForm(delta.categoryID)},
            {QStringLiteral("displayName"), name},
            {QStringLiteral("deltaText"), ChangeTexts::deltaText(delta)},
            {QStringLiteral("accessibleName"), changeViewText("类别变化 %1").arg(name)},
            {QStringLiteral("accessibleValue"), ChangeTexts::deltaAccessibleValue(delta)},
        });
    }
    return rows;
}

QString SpaceAnalysisChangePresenter::timeLine() const
{
    // Joined for the eye: pieces A and B read "A · B". The accessible value below joins the same
    // pieces with a translatable comma instead.
    return ChangeTexts::timePieces(m_evaluation).join(QStringLiteral(" · "));
}

QString SpaceAnalysisChangePresenter::timeAccessibleValue() const
{
    return ChangeTexts::timePieces(m_evaluation).join(changeViewText("，"));
}

QString SpaceAnalysisChangePresenter::retentionSummary() const
{
    // This is the store's own count, which evaluate() writes over the engine's, so it is right
    // before the first scan too.
    return ChangeTexts::retentionSummary(m_evaluation.snapshotCount);
}

QString SpaceAnalysisChangePresenter::retentionAccessibleValue() const
{
    return ChangeTexts::retentionAccessibleValue(m_evaluation.snapshotCount);
}

QString SpaceAnalysisChangePresenter::capacityLine() const
{
    return ChangeTexts::capacityLine(m_evaluation.capacityIsUpperBound);
}

QString SpaceAnalysisChangePresenter::placeholderLine() const
{
    return ChangeTexts::placeholderLine(m_evaluation.datalessPlaceholderCount);
}

QString SpaceAnalysisChangePresenter::controlTitle() const
{
    // The title names what a press will do, not the present state: while the detail is open it
    // offers to collapse it. The symbol follows the same rule.
    return m_showsDetail ? changeViewText("收起对比依据与限制") : changeViewText("展开对比依据与限制");
}

QString SpaceAnalysisChangePresenter::controlSymbol() const
{
    return m_showsDetail ? QStringLiteral("chevron.up.circle") : QStringLiteral("chevron.down.circle");
}

QString SpaceAnalysisChangePresenter::controlAccessibleValue() const
{
    // Depends on the retained count and not on whether the detail is open, which is why its
    // property is notified by evaluationChanged, unlike the title and symbol.
    return ChangeTexts::controlAccessibleValue(m_evaluation.snapshotCount);
}
