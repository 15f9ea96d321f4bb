#pragma once

#include "ExecutionReceipt.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The receipt summary view's reading of one ExecutionReceipt (handed over from C++ inside a
// QVariant): capacity texts, status cells, metadata rows, warnings and item rows as QML lists of
// maps. Without a receipt every list is empty. UI thread.
class ExecutionReceiptPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant receipt READ receipt WRITE setReceipt NOTIFY receiptChanged)
    Q_PROPERTY(bool hasReceipt READ hasReceipt NOTIFY receiptChanged)
    Q_PROPERTY(QString expectedBytesText READ expectedBytesText NOTIFY receiptChanged)
    Q_PROPERTY(QString succeededBytesText READ succeededBytesText NOTIFY receiptChanged)
    // {status, title, symbol, tone, countText, accessibleName} for the five statuses in fixed order.
    Q_PROPERTY(QVariantList statusCells READ statusCells NOTIFY receiptChanged)
    // {title, value, monospaced}.
    Q_PROPERTY(QVariantList metadataRows READ metadataRows NOTIFY receiptChanged)
    Q_PROPERTY(QStringList warningTexts READ warningTexts NOTIFY receiptChanged)
    // {id, statusTitle, symbol, tone, positionText, estimatedText, actualText, path, reasonText,
    //  reasonCode, accessibleName}, in the receipt's order.
    Q_PROPERTY(QVariantList items READ items NOTIFY receiptChanged)

public:
    explicit ExecutionReceiptPresenter(QObject *parent = nullptr);

    QVariant receipt() const { return m_receiptValue; }
    void setReceipt(const QVariant &receipt);
    bool hasReceipt() const { return m_receipt.has_value(); }

    QString expectedBytesText() const { return m_expectedBytesText; }
    QString succeededBytesText() const { return m_succeededBytesText; }
    QVariantList statusCells() const { return m_statusCells; }
    QVariantList metadataRows() const { return m_metadataRows; }
    QStringList warningTexts() const { return m_warningTexts; }
    QVariantList items() const { return m_items; }

Q_SIGNALS:
    void receiptChanged();

private:
    QVariant m_receiptValue;
    std::optional<ExecutionReceipt> m_receipt;
    QString m_expectedBytesText;
    QString m_succeededBytesText;
    QVariantList m_statusCells;
    QVariantList m_metadataRows;
    QStringList m_warningTexts;
    QVariantList m_items;
};
