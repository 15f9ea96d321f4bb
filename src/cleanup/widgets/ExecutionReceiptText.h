#pragma once

#include "ExecutionReceipt.h"
#include "ThemeTone.h"

#include <QList>
#include <QString>

// Everything the receipt summary shows, as text: the two capacity tiles, the five status cells, the
// metadata rows, the warning lines and one row per item in the receipt's own order. Byte counts use
// the receipt capacity formatter; counts the locale's grouped integers. Built afresh for each receipt.
// Pure; any thread.
struct ExecutionReceiptText
{
    struct StatusCell
    {
        ExecutionReceiptItemStatus status;
        QString title;
        QString symbol;
        ThemeTone tone;
        QString countText;
        // Title, a blank, the count in plain digits and " 项".
        QString accessibleName;
    };

    struct ValueRow
    {
        QString title;
        QString value;
        bool monospaced = false;
    };

    struct ItemRow
    {
        QString id;
        QString statusTitle;
        QString symbol;
        ThemeTone tone;
        // "第 1 项 · 清理候选".
        QString positionText;
        QString estimatedText;
        QString actualText;
        QString path;
        QString reasonText;
        QString reasonCode;
        QString accessibleName;
    };

    QString expectedBytesText;
    QString succeededBytesText;
    QList<StatusCell> statusCells;
    QList<ValueRow> metadataRows;
    QList<QString> warningTexts;
    QList<ItemRow> items;

    static ExecutionReceiptText of(const ExecutionReceipt &receipt);

    static QString domainTitle(OperationPlanDomain domain);
    static QString categoryTitle(const OperationPlanItemCategory &category);
    static ItemRow itemRow(const ExecutionReceiptItem &item);
};
