/*
 * Turns section requests into the values the root view binds to. Requests by identifier are parsed
 * and handed to the section overloads, which change the state through setters that signal only on
 * a real change. The sweep's start values are set before sweepStarted goes out, because the view
 * animates from them.
 */
#include "RootViewState.h"

RootViewState::RootViewState(QObject *parent) : QObject(parent) {}

void RootViewState::setSweepProgress(qreal value)
{
    if (qFuzzyCompare(m_sweepProgress, value))
        return;
    m_sweepProgress = value;
    Q_EMIT sweepProgressChanged();
}

void RootViewState::setSweepOpacity(qreal value)
{
    // qFuzzyCompare compares relative to the smaller value, so it does not work against 0, where
    // the opacity rests. Adding 1 to both sides keeps the comparison meaningful there.
    if (qFuzzyCompare(1 + m_sweepOpacity, 1 + value))
        return;
    m_sweepOpacity = value;
    Q_EMIT sweepOpacityChanged();
}

void RootViewState::setReduceMotion(bool value)
{
    if (m_reduceMotion == value)
        return;
    m_reduceMotion = value;
    Q_EMIT reduceMotionChanged();
}

void RootViewState::setSelection(AppSection section)
{
    if (m_selection == section)
        return;
    m_selection = section;
    Q_EMIT selectionChanged();
}

void RootViewState::setHighlight(AppSection section, bool animated)
{
    // The row and its animation flag share one signal, so a change in either emits it. Both are
    // stored first, so a listener reads a matching pair.
    if (m_highlightedSection == section && m_highlightAnimated == animated)
        return;
    m_highlightedSection = section;
    m_highlightAnimated = animated;
    Q_EMIT highlightedSectionChanged();
}

void RootViewState::setShowsOperationHistory(bool value)
{
    if (m_showsOperationHistory == value)
        return;
    m_showsOperationHistory = value;
    Q_EMIT showsOperationHistoryChanged();
}

void RootViewState::appear(AppSection requested)
{
    setSelection(requested);
    setHighlight(requested, false);
}

void RootViewState::select(AppSection section)
{
    // Leaving the history page goes straight to the section, without a sweep.
    if (m_showsOperationHistory) {
        // Handled before the same-section check below, so choosing the section that is already
        // selected still closes the history page.
        setShowsOperationHistory(false);
        setSelection(section);
        setHighlight(section, false);
        return;
    }
    if (section == m_selection)
        return;

    // Moving from position 0 to 2 gives 1, and from 2 to 0 gives -1. This reads the old selection,
    // so it must come before setSelection().
    const int direction = AppSections::position(m_selection) < AppSections::position(section) ? 1 : -1;
    if (direction != m_transitionDirection) {
        m_transitionDirection = direction;
        Q_EMIT transitionDirectionChanged();
    }
    setSelection(section);
    setSweepProgress(0);
    // With reduced motion the sweep stays invisible and sweepStarted is not emitted, so the
    // progress simply remains at 0.
    setSweepOpacity(m_reduceMotion ? 0 : 1);
    if (m_reduceMotion) {
        setHighlight(section, false);
        return;
    }
    setHighlight(section, true);
    Q_EMIT sweepStarted();
}

void RootViewState::appear(const QString &requestedId)
{
    // An identifier that does not parse falls back to the overview, so there is a section to show
    // from the start.
    appear(AppSections::fromStoredForm(requestedId).value_or(AppSection::overview));
}

void RootViewState::select(const QString &sectionId)
{
    // Here an unknown identifier is ignored instead: the selection and an open history page stay
    // as they are.
    if (const auto section = AppSections::fromStoredForm(sectionId))
        select(*section);
}

void RootViewState::showOperationHistory()
{
    setShowsOperationHistory(true);
}

QString RootViewState::selectionId() const
{
    return AppSections::storedForm(m_selection);
}

QString RootViewState::highlightedSectionId() const
{
    return AppSections::storedForm(m_highlightedSection);
}
