#pragma once

#include "FileManagerRevealing.h"
#include "FollowedConnections.h"
#include "SpaceAnalysisDiagnosisReport.h"
#include "SpaceAnalysisResultsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The "存储去向诊断" card's reading of the results model: the diagnosis of the outcome on screen and
// everything the card shows of it (verdict, meta line, guidance or numbers, the detail list and the
// measuring limits), plus whether the detail list is open. The diagnosis is made once per outcome,
// on the first read after the outcome changed, so a card redrawn many times over a large scan pays
// for it once; what it shows is what diagnosing on every drawing would show.
//
// Created by the card and lives as long as it; reveals sample paths through the desktop's file
// manager. UI thread only.
class SpaceAnalysisDiagnosisPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SpaceAnalysisResultsViewModel *results READ results WRITE setResults NOTIFY resultsChanged)
    Q_PROPERTY(bool showsDetail READ showsDetail WRITE setShowsDetail NOTIFY showsDetailChanged)
    Q_PROPERTY(QString stateTitle READ stateTitle NOTIFY reportChanged)
    Q_PROPERTY(QString metaLine READ metaLine NOTIFY reportChanged)
    // Whether the report lists categories (cancelled, partial or complete); the guidance shows otherwise.
    Q_PROPERTY(bool hasNumbers READ hasNumbers NOTIFY reportChanged)
    Q_PROPERTY(QString guidanceTitle READ guidanceTitle NOTIFY reportChanged)
    Q_PROPERTY(QString guidanceBody READ guidanceBody NOTIFY reportChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY reportChanged)
    Q_PROPERTY(QString headlineAccessibleName READ headlineAccessibleName NOTIFY reportChanged)
    Q_PROPERTY(QString headlineAccessibleValue READ headlineAccessibleValue NOTIFY reportChanged)
    // [{id, displayName, bytesText, percentText, accessibleName, accessibleValue}] of the top three.
    Q_PROPERTY(QVariantList topRows READ topRows NOTIFY reportChanged)
    Q_PROPERTY(QString coverageLine READ coverageLine NOTIFY reportChanged)
    Q_PROPERTY(QString coverageAccessibleValue READ coverageAccessibleValue NOTIFY reportChanged)
    // Every category, the unattributed one last: [{id, title, summary, explanation,
    // explanationAccessibleName, samplePaths, adviceText, adviceAccessibleName, adviceAccessibleValue}].
    Q_PROPERTY(QVariantList detailCategories READ detailCategories NOTIFY reportChanged)
    Q_PROPERTY(QString precisionScopeLine READ precisionScopeLine NOTIFY reportChanged)
    Q_PROPERTY(QString precisionNote READ precisionNote NOTIFY reportChanged)
    // Empty when the report carries no such note.
    Q_PROPERTY(QString hardLinkNote READ hardLinkNote NOTIFY reportChanged)
    Q_PROPERTY(QString datalessNote READ datalessNote NOTIFY reportChanged)
    Q_PROPERTY(QString coverageLimitLine READ coverageLimitLine NOTIFY reportChanged)
    Q_PROPERTY(QString controlTitle READ controlTitle NOTIFY showsDetailChanged)
    Q_PROPERTY(QString controlSymbol READ controlSymbol NOTIFY showsDetailChanged)
    Q_PROPERTY(bool controlEnabled READ hasNumbers NOTIFY reportChanged)
    Q_PROPERTY(QString controlAccessibleValue READ controlAccessibleValue NOTIFY reportChanged)
    // The sample whose last reveal nothing on the desktop took, and what the card says under it;
    // both empty otherwise. A new reveal clears them.
    Q_PROPERTY(QString revealFailurePath READ revealFailurePath NOTIFY revealFailureChanged)
    Q_PROPERTY(QString revealFailureText READ revealFailureText NOTIFY revealFailureChanged)
    // Goes up each time the sample rows are to ask the file system again whether their paths exist.
    Q_PROPERTY(int sampleCheck READ sampleCheck NOTIFY sampleCheckChanged)

public:
    explicit SpaceAnalysisDiagnosisPresenter(QObject *parent = nullptr);

    SpaceAnalysisResultsViewModel *results() const { return m_results; }
    void setResults(SpaceAnalysisResultsViewModel *results);
    bool showsDetail() const { return m_showsDetail; }
    void setShowsDetail(bool shows);
    // Replaces the desktop's file manager (tests).
    void setRevealer(std::shared_ptr<FileManagerRevealing> revealer) { m_revealer = std::move(revealer); }

    // The diagnosis of the current outcome (the no-data report without one).
    const SpaceAnalysisDiagnosisReport &report() const;

    QString stateTitle() const { return report().state.title(); }
    QString metaLine() const;
    bool hasNumbers() const { return report().state.hasCategories(); }
    QString guidanceTitle() const;
    QString guidanceBody() const;
    QString headline() const;
    QString headlineAccessibleName() const;
    QString headlineAccessibleValue() const;
    QVariantList topRows() const;
    QString coverageLine() const;
    QString coverageAccessibleValue() const;
    QVariantList detailCategories() const;
    QString precisionScopeLine() const;
    QString precisionNote() const { return report().precisionNote; }
    QString hardLinkNote() const { return report().hardLinkNote.value_or(QString()); }
    QString datalessNote() const { return report().datalessNote.value_or(QString()); }
    QString coverageLimitLine() const;
    QString controlTitle() const;
    QString controlSymbol() const;
    QString controlAccessibleValue() const;

    Q_INVOKABLE void toggleDetail() { setShowsDetail(!m_showsDetail); }
    int sampleCheck() const { return m_sampleCheck; }
    // Has every sample row ask again whether its path exists: files may have gone meanwhile.
    Q_INVOKABLE void recheckSamples();
    // Asked again each time a sample row is drawn.
    Q_INVOKABLE bool sampleExists(const QString &path) const;
    Q_INVOKABLE QString sampleAccessibleValue(const QString &path, bool exists) const;
    // Shows the sample selected in the file manager; nothing when it no longer exists.
    Q_INVOKABLE void reveal(const QString &path);
    QString revealFailurePath() const { return m_revealFailurePath; }
    QString revealFailureText() const { return m_revealFailureText; }

Q_SIGNALS:
    void resultsChanged();
    void showsDetailChanged();
    void reportChanged();
    void revealFailureChanged();
    void sampleCheckChanged();

private:
    void outcomeChanged();
    void setRevealFailure(const QString &path, const QString &text);

    QPointer<SpaceAnalysisResultsViewModel> m_results;
    FollowedConnections m_connections;
    bool m_showsDetail = false;
    int m_sampleCheck = 0;
    mutable std::optional<SpaceAnalysisDiagnosisReport> m_report;
    std::shared_ptr<FileManagerRevealing> m_revealer;
    QString m_revealFailurePath;
    QString m_revealFailureText;
};
