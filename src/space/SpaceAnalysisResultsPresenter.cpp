/*
 * Turns a results model into the strings, option lists and maps that a view shows. setResults()
 * attaches a model, passes its change signals on as this object's own and announces everything
 * once; the getters then work out their answer from the model on each call and keep no copy of it.
 * A getter that needs the model answers with an empty value or a default when there is none, so a
 * view can read it before a model is set and after it has gone. The functions that take a row's
 * values as arguments only format them and do not touch the model.
 */
#include "SpaceAnalysisResultsPresenter.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceAnalysisCapacityBarLayout.h"
#include "SpaceAnalysisPercentageText.h"
#include "SpaceAnalysisResultNotes.h"
#include "SpaceAnalysisResultsSegment.h"
#include "SpaceAnalysisResultsTexts.h"

#include <QVariantMap>

SpaceAnalysisResultsPresenter::SpaceAnalysisResultsPresenter(QObject *parent) : QObject(parent) {}

void SpaceAnalysisResultsPresenter::setResults(SpaceAnalysisResultsViewModel *results)
{
    // Setting the same model again must not connect it anew or make the view reload.
    if (m_results == results)
        return;
    // The connections to the former model must not outlive this step: its destroyed handler calls
    // setResults(nullptr) and would detach the new model when the former one dies.
    m_connections.replace({});
    // The pointer changes before any signal goes out, because a directly connected slot may call
    // the getters at once and must see the new model.
    m_results = results;
    if (results) {
        using Model = SpaceAnalysisResultsViewModel;
        using Self = SpaceAnalysisResultsPresenter;
        // outcomeChanged is passed on twice, since both content() and the capacity getters read
        // the outcome or what is derived from it.
        m_connections.replace({
            connect(results, &Model::phaseChanged, this, &Self::contentChanged),
            connect(results, &Model::outcomeChanged, this, &Self::contentChanged),
            connect(results, &Model::outcomeChanged, this, &Self::capacityChanged),
            connect(results, &Model::exclusionNoteChanged, this, &Self::exclusionNoteChanged),
            connect(results, &Model::treeRowsChanged, this, &Self::treeRowsChanged),
            connect(results, &Model::largeFileRuleChanged, this, &Self::largeFileRuleChanged),
            connect(results, &Model::displaySelectionChanged, this, &Self::displaySelectionChanged),
            connect(results, &Model::typeGroupChanged, this, &Self::typeGroupChanged),
            // A model going away leaves the view empty rather than reading a dead object.
            connect(results, &QObject::destroyed, this, [this] { setResults(nullptr); }),
        });
    }
    // A new model, or none, can change the answer of every group of getters, and the model itself
    // sends no signal for being swapped, so all of them are announced here, also for null.
    Q_EMIT resultsChanged();
    Q_EMIT contentChanged();
    Q_EMIT capacityChanged();
    Q_EMIT exclusionNoteChanged();
    Q_EMIT treeRowsChanged();
    Q_EMIT largeFileRuleChanged();
    Q_EMIT displaySelectionChanged();
    Q_EMIT typeGroupChanged();
}

// Null both without a model and for a model without an outcome, so callers need one test only. The
// pointer is borrowed and should not be kept beyond the call that asked for it.
const SpaceAnalysisScanOutcome *SpaceAnalysisResultsPresenter::outcome() const
{
    return m_results ? m_results->outcome().get() : nullptr;
}

QString SpaceAnalysisResultsPresenter::content() const
{
    // The outcome is tested before the phase: while the model still holds one, a running scan does
    // not replace the results with the scanning state.
    if (outcome())
        return QStringLiteral("segments");
    if (m_results && m_results->phase() == SpaceAnalysisResultsViewModel::Phase::scanning)
        return QStringLiteral("scanning");
    return QStringLiteral("empty");
}

QVariantList SpaceAnalysisResultsPresenter::segments() const
{
    QVariantList options;
    for (const SpaceAnalysisResultsSegment segment : allCases<SpaceAnalysisResultsSegment>()) {
        options.append(
            QVariantMap{{QStringLiteral("value"), storedForm(segment)},
                        {QStringLiteral("title"), SpaceAnalysisResultsSegments::localizedTitle(segment)}});
    }
    return options;
}

QVariantList SpaceAnalysisResultsPresenter::capacitySegments() const
{
    if (!m_results)
        return {};
    QVariantList rows;
    for (const SpaceAnalysisCapacitySegment &segment : m_results->capacityBar().segments) {
        // segmentWidths() reads the "fraction" key back from these maps, so the two must keep the
        // same spelling.
        rows.append(QVariantMap{
            {QStringLiteral("path"), segment.path},
            {QStringLiteral("displayName"), segment.displayName},
            {QStringLiteral("bytesText"), SpaceAnalysisByteCount::text(segment.bytes)},
            {QStringLiteral("percentText"), SpaceAnalysisPercentageText::text(segment.fraction)},
            {QStringLiteral("fraction"), segment.fraction},
            {QStringLiteral("isAggregate"), segment.isAggregate},
            {QStringLiteral("paletteIndex"),
             segment.isAggregate ? -1 : SpaceAnalysisCapacityBarLayout::paletteIndex(segment.path)},
            {QStringLiteral("legendValue"), SpaceAnalysisResultsTexts::capacityLegendValue(segment)},
        });
    }
    return rows;
}

// Empty as long as there are segments to draw. Otherwise the denominator kind picks the reason:
// nothing counted yet, or a total without segments to show.
QString SpaceAnalysisResultsPresenter::capacityEmptyText() const
{
    const SpaceAnalysisCapacityBar bar =
        m_results ? m_results->capacityBar() : SpaceAnalysisCapacityBar::withoutOutcome();
    if (!bar.segments.isEmpty())
        return {};
    return bar.denominatorKind == SpaceAnalysisDenominatorKind::empty
               ? tr("尚未统计到容量：扫描尚未产生可比对的字节总量。")
               : tr("没有可展示的容量分段。");
}

QString SpaceAnalysisResultsPresenter::capacityTextAlternative() const
{
    return m_results ? SpaceAnalysisResultsTexts::capacityTextAlternative(m_results->capacityBar().segments)
                     : QString();
}

QString SpaceAnalysisResultsPresenter::denominatorLine() const
{
    // The bar for a missing outcome carries a denominator kind of its own, so the line is complete
    // even without a model.
    const SpaceAnalysisCapacityBar bar =
        m_results ? m_results->capacityBar() : SpaceAnalysisCapacityBar::withoutOutcome();
    return tr("分母语义：%1").arg(SpaceAnalysisDenominatorKinds::localizedTitle(bar.denominatorKind));
}

QString SpaceAnalysisResultsPresenter::countedLine() const
{
    const SpaceAnalysisCapacityBar bar =
        m_results ? m_results->capacityBar() : SpaceAnalysisCapacityBar::withoutOutcome();
    return bar.percentageText();
}

QString SpaceAnalysisResultsPresenter::precisionNote() const
{
    return SpaceAnalysisResultNotes::precisionNote(outcome());
}

QString SpaceAnalysisResultsPresenter::hardLinkNote() const
{
    const SpaceAnalysisScanOutcome *current = outcome();
    // A missing note becomes an empty string, so no outcome and an outcome without this note look
    // the same to the view.
    return current ? current->deduplication().hardLinkNote().value_or(QString()) : QString();
}

QString SpaceAnalysisResultsPresenter::placeholderNote() const
{
    const SpaceAnalysisScanOutcome *current = outcome();
    return current ? SpaceAnalysisResultNotes::placeholderNote(current->deduplication()).value_or(QString())
                   : QString();
}

QString SpaceAnalysisResultsPresenter::exclusionNote() const
{
    // Taken ready-made from the model, unlike the notes above that are built from the outcome;
    // without a model even the threshold sentence is absent.
    return m_results ? m_results->exclusionNote() : QString();
}

QString SpaceAnalysisResultsPresenter::treeHeaderText() const
{
    const qint64 rows = m_results ? qint64(m_results->treeRows().size()) : 0;
    return tr("共 %1 行可见").arg(DisplayNumber::groupedInteger(rows));
}

QString SpaceAnalysisResultsPresenter::thresholdText() const
{
    // Without a model the rule's default threshold is shown, so the label never lacks a number.
    const qint64 minimum =
        m_results ? m_results->largeFileMinimumBytes() : SpaceAnalysisLargeFileRule::defaultMinimumBytes;
    return tr("阈值 %1").arg(SpaceAnalysisByteCount::text(minimum));
}

QString SpaceAnalysisResultsPresenter::largeFileSummary() const
{
    return SpaceAnalysisResultsTexts::largeFileSummary(m_results ? m_results->displaySelection()
                                                                 : SpaceAnalysisDisplaySelection{});
}

QVariantList SpaceAnalysisResultsPresenter::sortKeyOptions() const
{
    QVariantList options;
    for (const SpaceAnalysisSortKey key : allCases<SpaceAnalysisSortKey>()) {
        // The stored form identifies the choice and the title is only for display, so a selection
        // does not depend on the language.
        options.append(QVariantMap{{QStringLiteral("value"), storedForm(key)},
                                   {QStringLiteral("title"), SpaceAnalysisSortKeys::localizedTitle(key)}});
    }
    return options;
}

QVariantList SpaceAnalysisResultsPresenter::typeGroupOptions() const
{
    QVariantList options;
    for (const SpaceAnalysisTypeGroup group : allCases<SpaceAnalysisTypeGroup>()) {
        options.append(
            QVariantMap{{QStringLiteral("value"), storedForm(group)},
                        {QStringLiteral("title"), SpaceAnalysisTypeGroups::localizedTitle(group)}});
    }
    return options;
}

QVariantList SpaceAnalysisResultsPresenter::thresholdOptions() const
{
    QVariantList options;
    for (const SpaceAnalysisLargeFileRule &rule : SpaceAnalysisLargeFileRule::offeredThresholds()) {
        // The value is the byte count itself, not a stored form as in the enum options.
        options.append(
            QVariantMap{{QStringLiteral("value"), qlonglong(rule.minimumBytes)},
                        {QStringLiteral("title"), SpaceAnalysisByteCount::text(rule.minimumBytes)}});
    }
    return options;
}

QString SpaceAnalysisResultsPresenter::typeGroupTitle() const
{
    return SpaceAnalysisTypeGroups::localizedTitle(m_results ? m_results->typeGroup()
                                                             : SpaceAnalysisTypeGroup::all);
}

QVariantList SpaceAnalysisResultsPresenter::segmentWidths(double trackWidth,
                                                          const QVariantList &segments) const
{
    QList<double> fractions;
    fractions.reserve(segments.size());
    // A segment without a "fraction" counts as 0, which is what an invalid QVariant converts to.
    for (const QVariant &segment : segments)
        fractions.append(segment.toMap().value(QStringLiteral("fraction")).toDouble());
    QVariantList widths;
    for (const double width : SpaceAnalysisCapacityBarLayout::segmentWidths(trackWidth, fractions))
        widths.append(width);
    return widths;
}

QString SpaceAnalysisResultsPresenter::bytesText(qint64 bytes) const
{
    return SpaceAnalysisByteCount::text(bytes);
}

QString SpaceAnalysisResultsPresenter::countText(qint64 count) const
{
    return DisplayNumber::groupedInteger(count);
}

QString SpaceAnalysisResultsPresenter::treeRowValue(bool isReadable, qint64 totalBytes, qint64 fileCount,
                                                    qint64 childDirectoryCount) const
{
    // A node is rebuilt from the row's single values so that the wording stays in
    // SpaceAnalysisResultsTexts. Its other fields keep their defaults, so the text must depend on
    // these four alone.
    SpaceAnalysisTreeNode node;
    node.isReadable = isReadable;
    node.totalBytes = totalBytes;
    node.fileCount = fileCount;
    node.childDirectoryCount = childDirectoryCount;
    return SpaceAnalysisResultsTexts::treeRowValue(node);
}

QString SpaceAnalysisResultsPresenter::modifiedText(const QDateTime &modifiedAt) const
{
    // An invalid date is how a caller says that none is known; the text function expects an empty
    // optional for that.
    return SpaceAnalysisResultsTexts::modifiedText(modifiedAt.isValid() ? std::optional(modifiedAt)
                                                                        : std::nullopt);
}

QString SpaceAnalysisResultsPresenter::largeFileValue(const QString &path, qint64 allocatedBytes,
                                                      qint64 logicalBytes, bool isDatalessPlaceholder,
                                                      bool isHardLinked, const QDateTime &modifiedAt) const
{
    SpaceAnalysisEntry entry;
    entry.path = path;
    entry.allocatedBytes = allocatedBytes;
    entry.logicalBytes = logicalBytes;
    entry.isDatalessPlaceholder = isDatalessPlaceholder;
    // The caller says only whether the file is hard linked, so the entry gets a group without a
    // real ID; the text may depend on there being a group, but not on which one.
    if (isHardLinked)
        entry.linkGroupID = QString();
    // An invalid date leaves the field as the entry was created, instead of storing a date that
    // cannot be formatted.
    if (modifiedAt.isValid())
        entry.modifiedAt = modifiedAt;
    return SpaceAnalysisResultsTexts::largeFileAccessibilityValue(entry);
}
