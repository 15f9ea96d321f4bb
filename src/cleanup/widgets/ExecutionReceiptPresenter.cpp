/*
 * Flattens a receipt into the strings and lists of maps that QML binds to. setReceipt() is where
 * the cached fields change: it keeps the raw value, extracts the typed receipt, has
 * ExecutionReceiptText build the wording and copies that into the fields the getters return. Tones
 * and statuses are passed on as words, so QML needs no knowledge of the C++ enums.
 */
#include "ExecutionReceiptPresenter.h"

#include "ExecutionReceiptText.h"

ExecutionReceiptPresenter::ExecutionReceiptPresenter(QObject *parent) : QObject(parent) {}

void ExecutionReceiptPresenter::setReceipt(const QVariant &receipt)
{
    m_receiptValue = receipt;
    // Resetting first means that a value of another type, or an invalid QVariant, leaves nothing
    // of the previous receipt, and hasReceipt() becomes false.
    m_receipt.reset();
    if (receipt.metaType() == QMetaType::fromType<ExecutionReceipt>())
        m_receipt = receipt.value<ExecutionReceipt>();

    // The default text has empty lists, so the code below clears the old rows without a separate
    // branch.
    const ExecutionReceiptText text = m_receipt ? ExecutionReceiptText::of(*m_receipt) : ExecutionReceiptText{};
    m_expectedBytesText = text.expectedBytesText;
    m_succeededBytesText = text.succeededBytesText;
    // The loop appends, so without this a second receipt would add its cells to those of the
    // first.
    m_statusCells.clear();
    for (const ExecutionReceiptText::StatusCell &cell : text.statusCells) {
        m_statusCells.append(QVariantMap{
            {QStringLiteral("status"), storedForm(cell.status)},
            {QStringLiteral("title"), cell.title},
            {QStringLiteral("symbol"), cell.symbol},
            {QStringLiteral("tone"), themeToneName(cell.tone)},
            {QStringLiteral("countText"), cell.countText},
            {QStringLiteral("accessibleName"), cell.accessibleName},
        });
    }
    m_metadataRows.clear();
    for (const ExecutionReceiptText::ValueRow &row : text.metadataRows) {
        m_metadataRows.append(QVariantMap{
            {QStringLiteral("title"), row.title},
            {QStringLiteral("value"), row.value},
            {QStringLiteral("monospaced"), row.monospaced},
        });
    }
    m_warningTexts = QStringList(text.warningTexts.cbegin(), text.warningTexts.cend());
    m_items.clear();
    for (const ExecutionReceiptText::ItemRow &row : text.items) {
        m_items.append(QVariantMap{
            {QStringLiteral("id"), row.id},
            {QStringLiteral("statusTitle"), row.statusTitle},
            {QStringLiteral("symbol"), row.symbol},
            {QStringLiteral("tone"), themeToneName(row.tone)},
            {QStringLiteral("positionText"), row.positionText},
            {QStringLiteral("estimatedText"), row.estimatedText},
            {QStringLiteral("actualText"), row.actualText},
            {QStringLiteral("path"), row.path},
            {QStringLiteral("reasonText"), row.reasonText},
            {QStringLiteral("reasonCode"), row.reasonCode},
            {QStringLiteral("accessibleName"), row.accessibleName},
        });
    }
    // Emitted after the last field is replaced, because directly connected slots and bindings read
    // the getters during the emit. Setting an equal receipt again emits too.
    Q_EMIT receiptChanged();
}
