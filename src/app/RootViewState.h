#pragma once

#include "AppSection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The view state of the main window's root view: which section the detail shows, which sidebar row
// carries the highlight, whether the history page is open, and the section sweep. Turns navigation
// requests into a selection. One per root view; confined to the UI thread.
class RootViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString selection READ selectionId NOTIFY selectionChanged)
    Q_PROPERTY(QString highlightedSection READ highlightedSectionId NOTIFY highlightedSectionChanged)
    Q_PROPERTY(bool highlightAnimated READ highlightAnimated NOTIFY highlightedSectionChanged)
    Q_PROPERTY(int transitionDirection READ transitionDirection NOTIFY transitionDirectionChanged)
    Q_PROPERTY(qreal sweepProgress READ sweepProgress WRITE setSweepProgress NOTIFY sweepProgressChanged)
    Q_PROPERTY(qreal sweepOpacity READ sweepOpacity WRITE setSweepOpacity NOTIFY sweepOpacityChanged)
    Q_PROPERTY(bool showsOperationHistory READ showsOperationHistory NOTIFY showsOperationHistoryChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)

public:
    explicit RootViewState(QObject *parent = nullptr);

    AppSection selection() const { return m_selection; }
    AppSection highlightedSection() const { return m_highlightedSection; }
    bool highlightAnimated() const { return m_highlightAnimated; }
    int transitionDirection() const { return m_transitionDirection; }
    qreal sweepProgress() const { return m_sweepProgress; }
    qreal sweepOpacity() const { return m_sweepOpacity; }
    bool showsOperationHistory() const { return m_showsOperationHistory; }
    bool reduceMotion() const { return m_reduceMotion; }

    void setSweepProgress(qreal value);
    void setSweepOpacity(qreal value);
    void setReduceMotion(bool value);

    // When the root view is shown: selection and highlight follow the last requested section, at once.
    void appear(AppSection requested);
    // Turns a navigation request into a selection; starts the sweep when the section changes.
    void select(AppSection section);

    Q_INVOKABLE void appear(const QString &requestedId);
    Q_INVOKABLE void select(const QString &sectionId);
    // Opens the history page over the current section; the selection stays.
    Q_INVOKABLE void showOperationHistory();

    QString selectionId() const;
    QString highlightedSectionId() const;

Q_SIGNALS:
    void selectionChanged();
    void highlightedSectionChanged();
    void transitionDirectionChanged();
    void sweepProgressChanged();
    void sweepOpacityChanged();
    void showsOperationHistoryChanged();
    void reduceMotionChanged();
    // The view animates the sweep from its start values to progress 1 and opacity 0.
    void sweepStarted();

private:
    void setSelection(AppSection section);
    void setHighlight(AppSection section, bool animated);
    void setShowsOperationHistory(bool value);

    AppSection m_selection = AppSection::overview;
    AppSection m_highlightedSection = AppSection::overview;
    bool m_highlightAnimated = false;
    int m_transitionDirection = 1;
    qreal m_sweepProgress = 1;
    qreal m_sweepOpacity = 0;
    bool m_showsOperationHistory = false;
    bool m_reduceMotion = false;
};
