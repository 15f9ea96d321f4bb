#pragma once

#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "JsonObjectReader.h"
#include "OperationHistoryPlanSnapshot.h"
#include "OperationHistoryReceiptSnapshot.h"
#include "OperationHistoryRecordPart.h"
#include "StoredWords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>

// How much trusted detail a record carries: a run with its verified receipt (plan and receipt kept);
// a run whose receipt could not be built (only the reason); a summary imported from an older file.
// The only stored word of the history that a reader checks.
enum class OperationHistoryDetailAvailability
{
    complete,
    receiptUnavailable,
    legacySummaryOnly
};

template <> struct StoredWords<OperationHistoryDetailAvailability>
{
    static constexpr StoredWord<OperationHistoryDetailAvailability> table[]{
        {OperationHistoryDetailAvailability::complete, u"complete"},
        {OperationHistoryDetailAvailability::receiptUnavailable, u"receiptUnavailable"},
        {OperationHistoryDetailAvailability::legacySummaryOnly, u"legacySummaryOnly"},
    };
};

// Items per outcome; an absent count is not known (imported summaries know no skipped and no
// not-executed items). A recorded run always has all five.
struct OperationHistoryStatusCounts
{
    std::optional<qint64> succeeded;
    std::optional<qint64> failed;
    std::optional<qint64> skipped;
    std::optional<qint64> aborted;
    std::optional<qint64> notExecuted;

    static OperationHistoryStatusCounts of(const ExecutionResultSet &resultSet);
    static OperationHistoryStatusCounts of(const ExecutionReceipt &receipt);

    nlohmann::json toJson() const;
    static OperationHistoryStatusCounts fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistoryStatusCounts &) const = default;
};

// The headline of a record as the history list shows it.
struct OperationHistorySummarySnapshot
{
    QString title;
    OperationHistoryStatusCounts statusCounts;
    qint64 actualSucceededBytes = 0;
    bool wasUserAborted = false;

    nlohmann::json toJson() const;
    static OperationHistorySummarySnapshot fromJson(JsonObjectReader reader);

    bool operator==(const OperationHistorySummarySnapshot &) const = default;
};

// One finished cleanup or uninstall as the operation history keeps it, read-only: its summary and,
// as far as they were trusted, the frozen plan and the verified receipt. Nothing in a record is ever
// used to repeat or undo an operation. Identified by `id`. Plain value, any thread.
struct OperationHistoryRecord
{
    QUuid id;
    std::optional<QUuid> planID;
    std::optional<QUuid> receiptID;
    // "cleanup" or "uninstall".
    QString domain;
    QDateTime completedAt;
    OperationHistorySummarySnapshot summary;
    OperationHistoryDetailAvailability detailAvailability = OperationHistoryDetailAvailability::complete;
    std::optional<QString> detailMessage;
    OperationHistoryRecordPart<OperationHistoryPlanSnapshot> plan;
    OperationHistoryRecordPart<OperationHistoryReceiptSnapshot> receipt;
    // The record's own bytes in the history document (as an element of "entries", indented as it
    // stands there), set by the store once the record has been read from the file or written to it.
    // Records never change, so the store writes them again from these bytes, and it keeps and hands
    // out such a record with its plan and receipt left in this text. Not part of the record's value.
    QByteArray storedText;

    nlohmann::json toJson() const;
    static OperationHistoryRecord fromJson(JsonObjectReader reader);

    // The record with its plan and receipt held, decoded from the stored text in one go when they
    // were left there.
    OperationHistoryRecord withDetail() const;
    // The record as the store keeps it: `text` as its stored text, its plan and receipt left there.
    OperationHistoryRecord leftInText(QByteArray text) const;

    bool operator==(const OperationHistoryRecord &other) const;
};
