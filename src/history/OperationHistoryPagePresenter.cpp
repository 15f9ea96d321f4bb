/*
 * Turns the records, notices and selection of the history view model into QML lists and maps of
 * finished display texts. setSource builds the view model once and connects it: changed entries
 * rebuild rows and detail, while a changed selection rebuilds the detail alone. Rows and detail
 * are cached, and each rebuild replaces its cache before emitting its signal, so a binding that
 * reads on the signal gets the new value. Notices are not cached; noticeRows reads them afresh
 * from the view model.
 */
#include "OperationHistoryPagePresenter.h"

#include "DisplayNumber.h"
#include "OperationHistoryDetailText.h"
#include "OperationHistoryRecordText.h"
#include "UuidText.h"

#include <QCoreApplication>

namespace {

// The translation context is fixed here, so these texts must be filed under
// "OperationHistoryView"; when no translation matches, Qt returns the source text.
QString viewText(const char *text)
{
    return QCoreApplication::translate("OperationHistoryView", text);
}

// Plan values and item values both pass through here, so they share one row shape in QML.
QVariantList valueRows(const QList<OperationHistoryDetailText::ValueRow> &rows)
{
    QVariantList list;
    for (const auto &row : rows)
        list.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("value"), row.value},
                                {QStringLiteral("monospaced"), row.monospaced}});
    return list;
}

// Also works on a default-constructed Plan, which rebuildDetail passes for a record without one,
// so the set of keys stays the same.
QVariantMap planMap(const OperationHistoryDetailText::Plan &plan)
{
    QVariantList coverage;
    for (const auto &card : plan.coverageCards)
        coverage.append(QVariantMap{{QStringLiteral("heading"), card.heading},
                                    {QStringLiteral("path"), card.path},
                                    {QStringLiteral("counts"), card.counts}});
    QVariantList items;
    for (const auto &item : plan.items)
        items.append(QVariantMap{{QStringLiteral("id"), item.id},
                                 {QStringLiteral("positionText"), item.positionText},
                                 {QStringLiteral("path"), item.path},
                                 {QStringLiteral("estimatedText"), item.estimatedText},
                                 {QStringLiteral("values"), valueRows(item.values)}});
    return {
        {QStringLiteral("planValues"), valueRows(plan.values)},
        {QStringLiteral("warningsTitle"), plan.warningsTitle},
        {QStringLiteral("warnings"), plan.warnings},
        {QStringLiteral("contextsTitle"), plan.contextsTitle},
        {QStringLiteral("contextLines"), plan.contextLines},
        {QStringLiteral("coverageCards"), coverage},
        {QStringLiteral("items"), items},
    };
}

} // namespace

OperationHistoryPagePresenter::OperationHistoryPagePresenter(QObject *parent) : QObject(parent) {}

void OperationHistoryPagePresenter::setSource(OperationHistorySource *source)
{
    // A null source, or a call after the view model exists, changes nothing and emits nothing.
    if (m_viewModel || !source)
        return;
    m_source = source;
    // The store and the trash opener are fetched from the source once, here. The presenter is the
    // parent, so Qt deletes the view model with it.
    m_viewModel = new OperationHistoryViewModel(source->store(), source->trashOpener(), this);
    // New entries can replace or remove the selected record, so the detail is rebuilt too, after
    // the rows.
    connect(m_viewModel, &OperationHistoryViewModel::entriesChanged, this, [this] {
        rebuildRows();
        rebuildDetail();
    });
    connect(m_viewModel, &OperationHistoryViewModel::noticesChanged, this,
            &OperationHistoryPagePresenter::noticeRowsChanged);
    connect(m_viewModel, &OperationHistoryViewModel::selectedIDChanged, this,
            &OperationHistoryPagePresenter::rebuildDetail);
    // Emitted only now that source and view model are both set, because the two properties share
    // this signal. The steps below publish what the view model already holds, since its signals
    // reach this object only from the connections on.
    Q_EMIT sourceChanged();
    Q_EMIT noticeRowsChanged();
    rebuildRows();
    rebuildDetail();
}

QString OperationHistoryPagePresenter::listAccessibleName() const
{
    return viewText("操作记录列表，共 %1 条").arg(DisplayNumber::groupedInteger(m_rows.size()));
}

QString OperationHistoryPagePresenter::clearConfirmationTitle() const
{
    // With no rows, clearing is still offered for records that could not be read. The title
    // depends on m_rows alone, which is why it is notified by rowsChanged.
    return m_rows.isEmpty() ? viewText("清空无法读取的操作记录？") : viewText("清空全部操作记录？");
}

// Gives an empty list until a source has been set.
QVariantList OperationHistoryPagePresenter::noticeRows() const
{
    QVariantList rows;
    if (m_viewModel) {
        for (const QString &notice : m_viewModel->notices())
            rows.append(QVariantMap{{QStringLiteral("text"), notice},
                                    {QStringLiteral("corrupt"), OperationHistoryRecordText::isCorruptionNotice(notice)}});
    }
    return rows;
}

// Rebuilds the whole list in the order of the view model's entries rather than patching single
// rows, so QML gets a new list each time.
void OperationHistoryPagePresenter::rebuildRows()
{
    m_rows.clear();
    if (m_viewModel) {
        for (const OperationHistoryRecord &record : m_viewModel->entries()) {
            m_rows.append(QVariantMap{
                {QStringLiteral("id"), UuidText::of(record.id)},
                {QStringLiteral("domainTitle"), OperationHistoryRecordText::domainTitle(record)},
                {QStringLiteral("domainSymbol"), OperationHistoryRecordText::domainSymbol(record)},
                {QStringLiteral("complete"),
                 record.detailAvailability == OperationHistoryDetailAvailability::complete},
                {QStringLiteral("title"), record.summary.title},
                {QStringLiteral("completedAtText"), OperationHistoryRecordText::listCompletedAtText(record)},
                {QStringLiteral("statusLine"), OperationHistoryRecordText::statusLine(record.summary.statusCounts)},
                {QStringLiteral("succeededText"),
                 viewText("实际成功 %1").arg(OperationHistoryRecordText::succeededBytesText(record))},
                {QStringLiteral("accessibleName"), OperationHistoryRecordText::rowAccessibleName(record)},
            });
        }
    }
    Q_EMIT rowsChanged();
}

// The old detail is dropped first. Without a view model or a selection the map stays empty, and
// the signal is still sent so that the page lets go of the previous record.
void OperationHistoryPagePresenter::rebuildDetail()
{
    m_detail.clear();
    const std::optional<OperationHistoryRecord> record = m_viewModel ? m_viewModel->selectedEntry() : std::nullopt;
    if (record) {
        // Every key is always there, so that the hidden half of the detail binds to empty values.
        const OperationHistoryDetailText text = OperationHistoryDetailText::of(*record);
        m_detail = planMap(text.plan.value_or(OperationHistoryDetailText::Plan{}));
        const OperationHistoryDetailText::Unavailable unavailable =
            text.unavailable.value_or(OperationHistoryDetailText::Unavailable{});
        // QMap's insert merges this map into the plan's keys, and on an equal key the value given
        // here would win. The two key sets are disjoint now, so a new key must differ from those
        // in planMap. Without a receipt its key holds an invalid QVariant, which QML sees as
        // undefined.
        m_detail.insert({
            {QStringLiteral("id"), UuidText::of(record->id)},
            {QStringLiteral("domainTitle"), OperationHistoryRecordText::domainTitle(*record)},
            {QStringLiteral("title"), record->summary.title},
            {QStringLiteral("completedAtText"), OperationHistoryRecordText::detailCompletedAtText(*record)},
            {QStringLiteral("showsPlan"), text.plan.has_value()},
            {QStringLiteral("receipt"), text.receipt ? QVariant::fromValue(*text.receipt) : QVariant()},
            {QStringLiteral("unavailableTitle"), unavailable.title},
            {QStringLiteral("unavailableMessage"), unavailable.message},
            {QStringLiteral("statusLine"), unavailable.statusLine},
            {QStringLiteral("succeededText"), unavailable.succeededText},
        });
    }
    Q_EMIT detailChanged();
}
