/*
 * Turns the outcome held by the results model into the texts and lists that the card binds to. An
 * outcome change only drops the cached report and emits `reportChanged`; the bindings then read
 * their properties, and the first read runs the engine again through `report()`. The getters for
 * report data start from that one cached report, so the values on screen agree with each other.
 * Whether the detail list is open, the sample check counter and the last reveal failure are kept
 * apart from the report and have their own signals.
 */
#include "SpaceAnalysisDiagnosisPresenter.h"

#include "DesktopActionFailure.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisDiagnosisCardTexts.h"
#include "SpaceAnalysisDiagnosisEngine.h"
#include "WorkspaceFileManagerRevealer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace {

// The context must equal the one in the translation catalogs; without a match, `translate` hands
// back the source sentence.
QString diagnosisViewText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisDiagnosisView", sentence);
}

} // namespace

namespace DiagnosisTexts = SpaceAnalysisDiagnosisCardTexts;

SpaceAnalysisDiagnosisPresenter::SpaceAnalysisDiagnosisPresenter(QObject *parent) : QObject(parent) {}

void SpaceAnalysisDiagnosisPresenter::setResults(SpaceAnalysisResultsViewModel *results)
{
    if (m_results == results)
        return;
    // Drops the links to the previous model first, so that its later outcomes no longer reset the
    // report of the new one.
    m_connections.replace({});
    m_results = results;
    if (results) {
        m_connections.replace({
            connect(results, &SpaceAnalysisResultsViewModel::outcomeChanged, this,
                    &SpaceAnalysisDiagnosisPresenter::outcomeChanged),
            connect(results, &QObject::destroyed, this, [this] { setResults(nullptr); }),
        });
    }
    Q_EMIT resultsChanged();
    // Connecting brings no signal for an outcome the new model already holds, so the report is
    // dropped by a direct call.
    outcomeChanged();
}

// The reset comes before the signal because bindings may read `report()` while it is being
// emitted. A reference taken from `report()` earlier is no longer valid after this.
void SpaceAnalysisDiagnosisPresenter::outcomeChanged()
{
    m_report.reset();
    Q_EMIT reportChanged();
}

// Writing the present value emits nothing. The choice outlasts a new outcome, as
// `outcomeChanged()` does not touch it.
void SpaceAnalysisDiagnosisPresenter::setShowsDetail(bool shows)
{
    if (m_showsDetail == shows)
        return;
    m_showsDetail = shows;
    Q_EMIT showsDetailChanged();
}

const SpaceAnalysisDiagnosisReport &SpaceAnalysisDiagnosisPresenter::report() const
{
    // Filled from const getters, hence the mutable member. A missing model or outcome reaches the
    // engine as null, and that result is cached too, so repeated reads without data cost nothing
    // more.
    if (!m_report) {
        const SpaceAnalysisScanOutcome *outcome = m_results ? m_results->outcome().get() : nullptr;
        m_report = SpaceAnalysisDiagnosisEngine::diagnose(outcome);
    }
    return *m_report;
}

QString SpaceAnalysisDiagnosisPresenter::metaLine() const
{
    return DiagnosisTexts::metaLine(report());
}

QString SpaceAnalysisDiagnosisPresenter::guidanceTitle() const
{
    return DiagnosisTexts::guidance(report()).title;
}

QString SpaceAnalysisDiagnosisPresenter::guidanceBody() const
{
    return DiagnosisTexts::guidance(report()).body;
}

// Empty for a state without categories, so the headline text is asked for only when the report has
// numbers to put in it. The accessible and coverage getters keep the same rule.
QString SpaceAnalysisDiagnosisPresenter::headline() const
{
    return hasNumbers() ? DiagnosisTexts::headline(report()).text : QString();
}

QString SpaceAnalysisDiagnosisPresenter::headlineAccessibleName() const
{
    return hasNumbers() ? DiagnosisTexts::headline(report()).accessibleName : QString();
}

QString SpaceAnalysisDiagnosisPresenter::headlineAccessibleValue() const
{
    return hasNumbers() ? DiagnosisTexts::headline(report()).accessibleValue : QString();
}

QVariantList SpaceAnalysisDiagnosisPresenter::topRows() const
{
    const SpaceAnalysisDiagnosisReport &shown = report();
    QVariantList rows;
    for (const SpaceAnalysisDiagnosisCategory &category : shown.topCategories) {
        const QString name = SpaceAnalysisDiagnosisCategories::displayName(category.categoryID);
        // The keys are the names the card reads from each row, so renaming one here means renaming
        // it there as well. Shares are taken of the whole scanned total, not of the rows listed,
        // so they need not add up to 100 %.
        rows.append(QVariantMap{
            {QStringLiteral("id"), storedForm(category.categoryID)},
            {QStringLiteral("displayName"), name},
            {QStringLiteral("bytesText"), SpaceAnalysisByteCount::text(category.bytes)},
            {QStringLiteral("percentText"), DiagnosisTexts::percentageText(category, shown.denominatorBytes)},
            {QStringLiteral("accessibleName"), diagnosisViewText("占用来源 %1").arg(name)},
            {QStringLiteral("accessibleValue"),
             DiagnosisTexts::topRowAccessibleValue(category, shown.denominatorBytes)},
        });
    }
    return rows;
}

QString SpaceAnalysisDiagnosisPresenter::coverageLine() const
{
    return hasNumbers() ? DiagnosisTexts::coverageLine(report()) : QString();
}

QString SpaceAnalysisDiagnosisPresenter::coverageAccessibleValue() const
{
    return hasNumbers() ? DiagnosisTexts::coverageAccessibleValue(report()) : QString();
}

QVariantList SpaceAnalysisDiagnosisPresenter::detailCategories() const
{
    const SpaceAnalysisDiagnosisReport &shown = report();
    QVariantList cards;
    // Works on a reordered copy; the report's own list keeps its order for `reveal()` and other
    // readers.
    for (const SpaceAnalysisDiagnosisCategory &category :
         SpaceAnalysisDiagnosisEngine::detailOrder(shown.categories)) {
        const QString name = SpaceAnalysisDiagnosisCategories::displayName(category.categoryID);
        cards.append(QVariantMap{
            {QStringLiteral("id"), storedForm(category.categoryID)},
            {QStringLiteral("title"), DiagnosisTexts::categoryTitle(category)},
            {QStringLiteral("summary"), DiagnosisTexts::categorySummary(category, shown.denominatorBytes)},
            {QStringLiteral("explanation"), category.explanationText()},
            {QStringLiteral("explanationAccessibleName"), diagnosisViewText("%1归类原因").arg(name)},
            {QStringLiteral("samplePaths"), category.samplePaths},
            {QStringLiteral("adviceText"), DiagnosisTexts::adviceText(category)},
            {QStringLiteral("adviceAccessibleName"), diagnosisViewText("%1建议动作").arg(name)},
            {QStringLiteral("adviceAccessibleValue"), DiagnosisTexts::adviceAccessibleValue(category)},
        });
    }
    return cards;
}

QString SpaceAnalysisDiagnosisPresenter::precisionScopeLine() const
{
    return DiagnosisTexts::precisionScopeLine(report());
}

QString SpaceAnalysisDiagnosisPresenter::coverageLimitLine() const
{
    return DiagnosisTexts::coverageLimitLine(report());
}

QString SpaceAnalysisDiagnosisPresenter::controlTitle() const
{
    return m_showsDetail ? diagnosisViewText("收起诊断明细与证据") : diagnosisViewText("展开诊断明细与证据");
}

QString SpaceAnalysisDiagnosisPresenter::controlSymbol() const
{
    return m_showsDetail ? QStringLiteral("chevron.up.circle") : QStringLiteral("chevron.down.circle");
}

// Tells whether there is anything to expand, not whether the list is open, so it follows
// `reportChanged` rather than `showsDetailChanged`.
QString SpaceAnalysisDiagnosisPresenter::controlAccessibleValue() const
{
    return hasNumbers() ? diagnosisViewText("当前可展开") : diagnosisViewText("当前没有可展开的诊断数字");
}

void SpaceAnalysisDiagnosisPresenter::recheckSamples()
{
    // A counter gives a new value on each call, where a flag already set would show bindings no
    // change.
    ++m_sampleCheck;
    Q_EMIT sampleCheckChanged();
}

bool SpaceAnalysisDiagnosisPresenter::sampleExists(const QString &path) const
{
    // Asks the file system on each call and caches nothing. A symbolic link whose target is gone
    // counts as missing.
    return QFileInfo::exists(path);
}

QString SpaceAnalysisDiagnosisPresenter::sampleAccessibleValue(const QString &path, bool exists) const
{
    return DiagnosisTexts::sampleAccessibleValue(path, exists);
}

void SpaceAnalysisDiagnosisPresenter::reveal(const QString &path)
{
    // Only a sample the card shows, and only while it is still there.
    const QList<SpaceAnalysisDiagnosisCategory> &categories = report().categories;
    const bool shown =
        std::ranges::any_of(categories, [&path](const SpaceAnalysisDiagnosisCategory &category) {
            return category.samplePaths.contains(path);
        });
    if (!shown || !sampleExists(path))
        return;
    // Made on the first reveal only, and not at all when `setRevealer()` has supplied one.
    if (!m_revealer)
        m_revealer = makeWorkspaceFileManagerRevealer();
    // Cleared before the attempt, so an earlier failure does not stay on screen when this one
    // succeeds.
    setRevealFailure({}, {});
    // The callback may run after the card has closed, so it holds a guarded pointer and does
    // nothing once the presenter is gone. The message names the folder of the sample, taken from
    // the captured path.
    m_revealer->reveal(path, [self = QPointer(this), path](const QString &) {
        if (self)
            self->setRevealFailure(path, DesktopActionFailure::fileNotShown(QFileInfo(path).path()));
    });
}

// Path and text change together under one signal, and clearing an already empty failure emits
// nothing.
void SpaceAnalysisDiagnosisPresenter::setRevealFailure(const QString &path, const QString &text)
{
    if (path == m_revealFailurePath && text == m_revealFailureText)
        return;
    m_revealFailurePath = path;
    m_revealFailureText = text;
    Q_EMIT revealFailureChanged();
}
