#include "CleanupCompletionPresenter.h"

#include "CleanupCompletionText.h"

CleanupCompletionPresenter::CleanupCompletionPresenter(QObject *parent) : QObject(parent)
{
    setReceipt(QVariant());
}

void CleanupCompletionPresenter::setReceipt(const QVariant &receipt)
{
    m_receipt = receipt;
    // The card is only built with a receipt; an empty one reads as a run with nothing planned.
    const ExecutionReceipt value =
        receipt.metaType() == QMetaType::fromType<ExecutionReceipt>() ? receipt.value<ExecutionReceipt>() : ExecutionReceipt{};
    const CleanupCompletionText text = CleanupCompletionText::of(value);
    m_title = text.title;
    m_detail = text.detail;
    m_tone = themeToneName(text.tone);
    m_emblemSymbol = text.emblemSymbol;
    m_canOpenTrash = text.canOpenTrash;
    Q_EMIT receiptChanged();
}
