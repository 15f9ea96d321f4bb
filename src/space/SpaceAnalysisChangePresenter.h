#pragma once

#include "FollowedConnections.h"
#include "SpaceAnalysisDiagnosisReport.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceChangeEvaluation.h"
#include "SpaceChangeHistoryStore.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The "空间变化" card's side of the space-change history. It is where scans get recorded: the outcome
// on screen when the card appears, and every outcome the results model assigns while it is shown, is
// diagnosed once here, kept as the current report and handed to the history store with the user's
// recording choice of that moment (none is dropped here; the store decides what to record). From the
// current outcome and report, the recording choice and the store's published state it keeps the
// comparison the card shows, and gives the card's texts and whether its detail part is open. The
// retained count is always the store's, also before the first scan.
//
// Created by the card and lives as long as it; the results model, the store and the recording choice
// come from the application. UI thread only.
class SpaceAnalysisChangePresenter : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(SpaceAnalysisResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(SpaceChangeHistoryStore *history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(
        bool recordingEnabled READ recordingEnabled WRITE setRecordingEnabled NOTIFY recordingEnabledChanged)
    Q_PROPERTY(bool showsDetail READ showsDetail WRITE setShowsDetail NOTIFY showsDetailChanged)
    // The stored word of the state: "notComparable", "recordingDisabled", "damaged", "first",
    // "growth", "shrink" or "noChange".
    Q_PROPERTY(QString state READ stateWord NOTIFY evaluationChanged)
    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY evaluationChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY evaluationChanged)
    // Whether the state compares (growth, shrink, no change); the guidance shows otherwise.
    Q_PROPERTY(bool hasNumbers READ hasNumbers NOTIFY evaluationChanged)
    Q_PROPERTY(QString guidanceTitle READ guidanceTitle NOTIFY evaluationChanged)
    Q_PROPERTY(QString guidanceBody READ guidanceBody NOTIFY evaluationChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY evaluationChanged)
    // [{id, displayName, deltaText, accessibleName, accessibleValue}], largest move first.
    Q_PROPERTY(QVariantList growthRows READ growthRows NOTIFY evaluationChanged)
    Q_PROPERTY(QVariantList shrinkRows READ shrinkRows NOTIFY evaluationChanged)
    Q_PROPERTY(QString timeLine READ timeLine NOTIFY evaluationChanged)
    Q_PROPERTY(QString timeAccessibleValue READ timeAccessibleValue NOTIFY evaluationChanged)
    Q_PROPERTY(QString retentionSummary READ retentionSummary NOTIFY evaluationChanged)
    Q_PROPERTY(QString retentionAccessibleValue READ retentionAccessibleValue NOTIFY evaluationChanged)
    Q_PROPERTY(QString capacityLine READ capacityLine NOTIFY evaluationChanged)
    // Empty without cloud placeholders.
    Q_PROPERTY(QString placeholderLine READ placeholderLine NOTIFY evaluationChanged)
    Q_PROPERTY(QString controlTitle READ controlTitle NOTIFY showsDetailChanged)
    Q_PROPERTY(QString controlSymbol READ controlSymbol NOTIFY showsDetailChanged)
    Q_PROPERTY(QString controlAccessibleValue READ controlAccessibleValue NOTIFY evaluationChanged)

public:
    explicit SpaceAnalysisChangePresenter(QObject *parent = nullptr);

    SpaceAnalysisResultsViewModel *results() const { return m_results; }
    // Delivers the new model's current outcome once the card is complete.
    void setResults(SpaceAnalysisResultsViewModel *results);
    SpaceChangeHistoryStore *history() const { return m_history; }
    void setHistory(SpaceChangeHistoryStore *history);
    bool recordingEnabled() const { return m_recordingEnabled; }
    // Changes what the card shows; records nothing by itself.
    void setRecordingEnabled(bool enabled);
    bool showsDetail() const { return m_showsDetail; }
    void setShowsDetail(bool shows);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    const std::optional<SpaceAnalysisDiagnosisReport> &currentReport() const { return m_currentReport; }
    const SpaceChangeEvaluation &evaluation() const { return m_evaluation; }

    QString stateWord() const;
    QString stateTitle() const { return m_evaluation.state.title(); }
    QString metaLine() const;
    bool hasNumbers() const;
    QString guidanceTitle() const;
    QString guidanceBody() const;
    QString totalText() const;
    QVariantList growthRows() const { return deltaRows(m_evaluation.growthTop); }
    QVariantList shrinkRows() const { return deltaRows(m_evaluation.shrinkTop); }
    QString timeLine() const;
    QString timeAccessibleValue() const;
    QString retentionSummary() const;
    QString retentionAccessibleValue() const;
    QString capacityLine() const;
    QString placeholderLine() const;
    QString controlTitle() const;
    QString controlSymbol() const;
    QString controlAccessibleValue() const;

    Q_INVOKABLE void toggleDetail() { setShowsDetail(!m_showsDetail); }

Q_SIGNALS:
    void resultsChanged();
    void historyChanged();
    void recordingEnabledChanged();
    void showsDetailChanged();
    void evaluationChanged();

private:
    void deliver();
    void evaluate();
    static QVariantList deltaRows(const QList<SpaceChangeCategoryDelta> &deltas);

    QPointer<SpaceAnalysisResultsViewModel> m_results;
    QPointer<SpaceChangeHistoryStore> m_history;
    FollowedConnections m_resultsConnections;
    FollowedConnections m_historyConnections;
    bool m_recordingEnabled = true;
    bool m_showsDetail = false;
    // False between classBegin() and componentComplete(): the bindings are not all set yet.
    bool m_complete = true;
    std::optional<SpaceAnalysisDiagnosisReport> m_currentReport;
    SpaceChangeEvaluation m_evaluation = SpaceChangeEvaluation::empty();
};
