#pragma once

#include "ExecutionReceipt.h"
#include "JsonObjectReader.h"
#include "OperationHistoryItemCategorySnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// One item's outcome in a kept receipt; status and result code as their stored words.
struct OperationHistoryReceiptItemSnapshot
{
    QString id;
    qint64 order = 0;
    QString originalPath;
    OperationHistoryItemCategorySnapshot category;
    qint64 estimatedBytes = 0;
    QString status;
    QString reasonCode;
    QString reasonText;
    qint64 actualBytes = 0;

    static OperationHistoryReceiptItemSnapshot of(const ExecutionReceiptItem &item);

    nlohmann::json toJson() const;
    static OperationHistoryReceiptItemSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryReceiptItemSnapshot &) const = default;
};

// A verified receipt as the operation history keeps it: every field copied, items and warnings in
// their order, the planning core's enumerations as their stored words. Plain value, any thread.
struct OperationHistoryReceiptSnapshot
{
    QUuid id;
    QUuid planID;
    QString domain;
    QDateTime startedAt;
    QDateTime completedAt;
    qint64 expectedItemCount = 0;
    qint64 expectedBytes = 0;
    qint64 succeededCount = 0;
    qint64 succeededBytes = 0;
    bool wasUserAborted = false;
    QList<OperationHistoryReceiptItemSnapshot> items;
    QStringList warnings;

    static OperationHistoryReceiptSnapshot of(const ExecutionReceipt &receipt);

    // The receipt as stored, for read-only display; nothing when any stored word (domain, an item's
    // category, status or result code, a warning) is not one this application knows. It is not
    // checked against any plan again.
    std::optional<ExecutionReceipt> receiptForReadOnlyDisplay() const;

    nlohmann::json toJson() const;
    static OperationHistoryReceiptSnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryReceiptSnapshot &) const = default;
};
