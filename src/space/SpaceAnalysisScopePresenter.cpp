/*
 * Turns the state of two models into button states and ready-made sentences, and passes button
 * presses back to them. Nothing is cached: getters read the models when asked, and the models'
 * change signals are forwarded as one stateChanged, on which bindings read again. Either model may
 * be missing or be destroyed first, so the getters treat a null model as no scopes, no scan and no
 * result.
 */
#include "SpaceAnalysisScopePresenter.h"

#include "CanonicalText.h"
#include "SpaceAnalysisByteCount.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

// The lookup context is "SpaceAnalysisScopeView", not this class's name, so translations must be
// filed under that word. A sentence without a translation comes back as written.
QString scopePresenterText(const char *text)
{
    return QCoreApplication::translate("SpaceAnalysisScopeView", text);
}

// Uses the default locale's digit grouping, so 12345 reads "12,345" in US English.
QString scopePresenterCount(qsizetype count)
{
    return QLocale().toString(qlonglong(count));
}

} // namespace

SpaceAnalysisScopePresenter::SpaceAnalysisScopePresenter(QObject *parent) : QObject(parent) {}

void SpaceAnalysisScopePresenter::setScopeModel(SpaceAnalysisScopeViewModel *model)
{
    // Setting the same model again, or null when none is held, emits nothing and makes no second
    // set of connections.
    if (m_scopeModel == model)
        return;
    // Without this the replaced model would go on triggering stateChanged here for as long as it
    // lived. Only its connections to this presenter are cut.
    if (m_scopeModel)
        disconnect(m_scopeModel, nullptr, this, nullptr);
    m_scopeModel = model;
    if (model) {
        connect(model, &SpaceAnalysisScopeViewModel::selectedScopesChanged, this,
                &SpaceAnalysisScopePresenter::stateChanged);
        // QPointer members are already null when destroyed is emitted, so bindings that read again
        // on this signal see no model rather than a dying one.
        connect(model, &QObject::destroyed, this, &SpaceAnalysisScopePresenter::stateChanged);
    }
    // Two signals because the properties are split between them: modelsChanged covers the model
    // properties, stateChanged everything derived from them.
    Q_EMIT modelsChanged();
    Q_EMIT stateChanged();
}

void SpaceAnalysisScopePresenter::setResultsModel(SpaceAnalysisResultsViewModel *model)
{
    if (m_resultsModel == model)
        return;
    if (m_resultsModel)
        disconnect(m_resultsModel, nullptr, this, nullptr);
    m_resultsModel = model;
    if (model) {
        // Phase, progress and outcome are separate signals of the results model; the enabled
        // states and texts here draw on all three.
        connect(model, &SpaceAnalysisResultsViewModel::phaseChanged, this,
                &SpaceAnalysisScopePresenter::stateChanged);
        connect(model, &SpaceAnalysisResultsViewModel::progressChanged, this,
                &SpaceAnalysisScopePresenter::stateChanged);
        connect(model, &SpaceAnalysisResultsViewModel::outcomeChanged, this,
                &SpaceAnalysisScopePresenter::stateChanged);
        connect(model, &QObject::destroyed, this, &SpaceAnalysisScopePresenter::stateChanged);
    }
    Q_EMIT modelsChanged();
    Q_EMIT stateChanged();
}

qsizetype SpaceAnalysisScopePresenter::scopeCount() const
{
    // A missing model counts as zero scopes. Callers that have seen a count above zero may
    // therefore use m_scopeModel without a null check.
    return m_scopeModel ? m_scopeModel->selectedScopes().size() : 0;
}

bool SpaceAnalysisScopePresenter::isScanning() const
{
    return m_resultsModel && m_resultsModel->phase() == SpaceAnalysisResultsViewModel::Phase::scanning;
}

bool SpaceAnalysisScopePresenter::canClearAllScopes() const
{
    return scopeCount() > 0;
}

bool SpaceAnalysisScopePresenter::canStartScan() const
{
    return m_resultsModel && scopeCount() > 0 && !isScanning();
}

bool SpaceAnalysisScopePresenter::canClearResult() const
{
    return m_resultsModel && (m_resultsModel->hasOutcome() || isScanning());
}

QString SpaceAnalysisScopePresenter::progressText() const
{
    if (!m_resultsModel || !m_resultsModel->progress())
        return scopePresenterText("正在准备扫描");
    const SpaceAnalysisScanProgress &report = *m_resultsModel->progress();
    // The five values go in with one arg call, which replaces the markers in a single pass; a
    // folder name containing "%2" is then shown as it is. Chained calls would substitute into it.
    return scopePresenterText("当前范围 %1 · 已完成 %2/%3 · 已检查 %4 项 · 已统计 %5")
        .arg(report.currentRoot, scopePresenterCount(report.finishedRootCount),
             scopePresenterCount(report.totalRootCount), scopePresenterCount(report.inspectedEntryCount),
             SpaceAnalysisByteCount::text(report.scannedBytes));
}

QString SpaceAnalysisScopePresenter::targetLine() const
{
    QString targets;
    if (scopeCount() == 0) {
        targets = scopePresenterText("尚未选择范围");
    } else {
        QStringList names;
        for (const SpaceAnalysisScope &scope : m_scopeModel->selectedScopes())
            names.append(scope.displayName);
        // Scopes named "下载" and "桌面" give "将扫描：下载、桌面". The separator is translatable too, since
        // other languages list names differently.
        targets = names.join(scopePresenterText("、"));
    }
    return scopePresenterText("将扫描：%1").arg(targets);
}

QString SpaceAnalysisScopePresenter::scopeCountLine() const
{
    return scopePresenterText("当前会话共 %1 个范围").arg(scopePresenterCount(scopeCount()));
}

QString SpaceAnalysisScopePresenter::chooseOtherValue() const
{
    return scopePresenterText("当前已选择 %1 个范围").arg(scopePresenterCount(scopeCount()));
}

QString SpaceAnalysisScopePresenter::clearAllValue() const
{
    if (scopeCount() == 0)
        return scopePresenterText("没有可清空的范围");
    return scopePresenterText("将移除 %1 个范围").arg(scopePresenterCount(scopeCount()));
}

QString SpaceAnalysisScopePresenter::startScanValue() const
{
    if (scopeCount() == 0)
        return scopePresenterText("尚未选择任何范围");
    return scopePresenterText("将只读扫描 %1 个范围").arg(scopePresenterCount(scopeCount()));
}

QString SpaceAnalysisScopePresenter::cancelScanValue() const
{
    return isScanning() ? scopePresenterText("扫描进行中") : scopePresenterText("当前没有进行中的扫描");
}

QString SpaceAnalysisScopePresenter::clearResultValue() const
{
    if (!m_resultsModel || !m_resultsModel->hasOutcome())
        return scopePresenterText("没有可清除的结果");
    return scopePresenterText("只清除当前会话中的结果数据");
}

QString SpaceAnalysisScopePresenter::candidateValue(const QString &path) const
{
    if (m_scopeModel) {
        for (const SpaceAnalysisScope &scope : m_scopeModel->selectedScopes()) {
            if (CanonicalText::equal(scope.path, path))
                return scopePresenterText("已在范围中");
        }
    }
    return scopePresenterText("尚未选择");
}

QStringList SpaceAnalysisScopePresenter::candidateValues() const
{
    // Without a scope model the list is empty, not filled with "尚未选择".
    QStringList values;
    if (m_scopeModel) {
        for (const SpaceAnalysisScopeCandidate &candidate : m_scopeModel->commonScopeCandidates())
            values.append(candidateValue(candidate.path));
    }
    return values;
}

QString SpaceAnalysisScopePresenter::scopeRowValue(const QString &path, const QString &sourceTitle) const
{
    // One arg call for both values, so a path that contains "%2" is not filled with the source
    // title.
    return scopePresenterText("路径 %1，来源 %2").arg(path, sourceTitle);
}

void SpaceAnalysisScopePresenter::startScan()
{
    // Checked again here because QML can call this whatever the button shows. It also proves both
    // pointers: a positive scope count needs a live scope model.
    if (canStartScan())
        m_resultsModel->startScan(m_scopeModel->selectedScopes());
}

void SpaceAnalysisScopePresenter::cancelScan()
{
    if (canCancelScan())
        m_resultsModel->cancelScan();
}

void SpaceAnalysisScopePresenter::clearResult()
{
    if (canClearResult())
        m_resultsModel->clearResult();
}

void SpaceAnalysisScopePresenter::clearAllScopes()
{
    // Not guarded by canClearAllScopes: the model also withdraws its shown refusal, which can be
    // present while the list is empty.
    if (m_scopeModel)
        m_scopeModel->clearAllScopes();
}
