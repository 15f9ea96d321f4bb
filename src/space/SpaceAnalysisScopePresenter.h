#pragma once

#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What the space-analysis scope column derives from the scope and results models: which controls are
// enabled, the progress and target lines, and the accessibility values built from counts and paths.
// Its commands are the scan controls, each a single call on the results model, made only while the
// control is enabled. Holds no state of its own beyond the two models it watches.
//
// Made by the scope column in QML; confined to the UI thread.
class SpaceAnalysisScopePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        SpaceAnalysisScopeViewModel *scopeModel READ scopeModel WRITE setScopeModel NOTIFY modelsChanged)
    Q_PROPERTY(SpaceAnalysisResultsViewModel *resultsModel READ resultsModel WRITE setResultsModel NOTIFY
                   modelsChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY stateChanged)
    Q_PROPERTY(bool canClearAllScopes READ canClearAllScopes NOTIFY stateChanged)
    Q_PROPERTY(bool canStartScan READ canStartScan NOTIFY stateChanged)
    Q_PROPERTY(bool canCancelScan READ canCancelScan NOTIFY stateChanged)
    Q_PROPERTY(bool canClearResult READ canClearResult NOTIFY stateChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY stateChanged)
    Q_PROPERTY(QString targetLine READ targetLine NOTIFY stateChanged)
    Q_PROPERTY(QString scopeCountLine READ scopeCountLine NOTIFY stateChanged)
    Q_PROPERTY(QString chooseOtherValue READ chooseOtherValue NOTIFY stateChanged)
    Q_PROPERTY(QString clearAllValue READ clearAllValue NOTIFY stateChanged)
    Q_PROPERTY(QString startScanValue READ startScanValue NOTIFY stateChanged)
    Q_PROPERTY(QString cancelScanValue READ cancelScanValue NOTIFY stateChanged)
    Q_PROPERTY(QString clearResultValue READ clearResultValue NOTIFY stateChanged)
    // The spoken value of each common candidate's button, in the scope model's candidate order.
    Q_PROPERTY(QStringList candidateValues READ candidateValues NOTIFY stateChanged)

public:
    explicit SpaceAnalysisScopePresenter(QObject *parent = nullptr);

    SpaceAnalysisScopeViewModel *scopeModel() const { return m_scopeModel; }
    void setScopeModel(SpaceAnalysisScopeViewModel *model);
    SpaceAnalysisResultsViewModel *resultsModel() const { return m_resultsModel; }
    void setResultsModel(SpaceAnalysisResultsViewModel *model);

    bool isScanning() const;
    bool canClearAllScopes() const;
    // No scope chosen, or a scan running: the start button and its Return key are off.
    bool canStartScan() const;
    bool canCancelScan() const { return isScanning(); }
    // On while a scan runs (clearing cancels it) and whenever a result is held.
    bool canClearResult() const;

    // "正在准备扫描" before the first report of a scan, then the five values of the last report.
    QString progressText() const;
    // "将扫描：" and the chosen scopes' names in order, or "尚未选择范围".
    QString targetLine() const;
    QString scopeCountLine() const;
    QString chooseOtherValue() const;
    QString clearAllValue() const;
    QString startScanValue() const;
    QString cancelScanValue() const;
    QString clearResultValue() const;

    // "已在范围中" when a chosen scope has exactly this path (canonically equivalent text counts as
    // the same; no other normalisation), else "尚未选择".
    QString candidateValue(const QString &path) const;
    QStringList candidateValues() const;
    // The spoken value of a chosen scope's row: its path and where it came from.
    Q_INVOKABLE QString scopeRowValue(const QString &path, const QString &sourceTitle) const;

    // Starts scanning the chosen scopes; nothing unless canStartScan.
    Q_INVOKABLE void startScan();
    // Asks the running scan to stop; nothing unless a scan runs.
    Q_INVOKABLE void cancelScan();
    // Drops the result and cancels a running scan; nothing unless canClearResult.
    Q_INVOKABLE void clearResult();
    // Empties the chosen list and its refusal; a running scan goes on.
    Q_INVOKABLE void clearAllScopes();

Q_SIGNALS:
    void modelsChanged();
    void stateChanged();

private:
    qsizetype scopeCount() const;

    QPointer<SpaceAnalysisScopeViewModel> m_scopeModel;
    QPointer<SpaceAnalysisResultsViewModel> m_resultsModel;
};
