#pragma once

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <expected>

// The summary of one cleanup run: when it finished, how many files were requested and moved, how
// many failed, the allocated bytes moved and whether the user stopped the run. The cleanup screen's
// model makes one after every run and hands it to its history sink; the older "cleanup-history.json"
// held a list of them, which the operation history imports once.
//
// JSON form, as that older file holds it: an object with exactly the keys "cancelled", "failedCount",
// "finishedAt" (ISO 8601, UTC, whole seconds, "Z"), "id" (upper-case UUID), "movedBytes",
// "movedCount" and "requestedCount". Reading requires all seven with their JSON types (a date with a
// fraction of a second is refused) and ignores other keys. Plain value, any thread.
struct CleanupHistoryEntry
{
    QUuid id;
    QDateTime finishedAt;
    qint64 requestedCount = 0;
    qint64 movedCount = 0;
    qint64 failedCount = 0;
    qint64 movedBytes = 0;
    bool cancelled = false;

    nlohmann::json toJson() const;

    // The older file: a JSON array of entries, newest first.
    static nlohmann::json listToJson(const QList<CleanupHistoryEntry> &entries);
    // The whole array, or where and why it cannot be read (in the user's language).
    static std::expected<QList<CleanupHistoryEntry>, QString> listFromJson(const nlohmann::json &json);

    bool operator==(const CleanupHistoryEntry &) const = default;
};
