#pragma once

#include "ExecutionReceipt.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The cleanup completion card's reading of its receipt (an ExecutionReceipt inside a QVariant):
// title, detail, tint name, emblem symbol and whether the open-Trash button is enabled. UI thread.
class CleanupCompletionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant receipt READ receipt WRITE setReceipt NOTIFY receiptChanged)
    Q_PROPERTY(QString title READ title NOTIFY receiptChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY receiptChanged)
    Q_PROPERTY(QString tone READ tone NOTIFY receiptChanged)
    Q_PROPERTY(QString emblemSymbol READ emblemSymbol NOTIFY receiptChanged)
    Q_PROPERTY(bool canOpenTrash READ canOpenTrash NOTIFY receiptChanged)

public:
    explicit CleanupCompletionPresenter(QObject *parent = nullptr);

    QVariant receipt() const { return m_receipt; }
    void setReceipt(const QVariant &receipt);

    QString title() const { return m_title; }
    QString detail() const { return m_detail; }
    QString tone() const { return m_tone; }
    QString emblemSymbol() const { return m_emblemSymbol; }
    bool canOpenTrash() const { return m_canOpenTrash; }

Q_SIGNALS:
    void receiptChanged();

private:
    QVariant m_receipt;
    QString m_title;
    QString m_detail;
    QString m_tone;
    QString m_emblemSymbol;
    bool m_canOpenTrash = false;
};
