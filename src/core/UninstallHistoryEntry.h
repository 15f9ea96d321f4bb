#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <expected>

// The summary of one uninstall run: which application, when it finished, whether its bundle reached
// the Trash, how many leftovers moved (the bundle not counted), how many bytes moved, how many items
// failed and whether the user stopped the run. The uninstaller makes one after every run and hands
// it to its history sink; the older "uninstall-history.json" held a list of them, which the operation
// history imports once.
//
// JSON form, as that older file holds it: an object with exactly the keys "applicationMoved",
// "applicationName", "bundleIdentifier", "cancelled", "failedCount", "finishedAt" (ISO 8601, UTC,
// whole seconds, "Z"), "id" (upper-case UUID), "movedBytes" and "movedResidueCount". Reading
// requires all nine with their JSON types and ignores other keys. Plain value, any thread.
struct UninstallHistoryEntry
{
    QUuid id;
    QString applicationName;
    QString bundleIdentifier;
    QDateTime finishedAt;
    bool applicationMoved = false;
    qint64 movedResidueCount = 0;
    qint64 movedBytes = 0;
    qint64 failedCount = 0;
    bool cancelled = false;

    nlohmann::json toJson() const;

    // The older file: a JSON array of entries, newest first.
    static nlohmann::json listToJson(const QList<UninstallHistoryEntry> &entries);
    // The whole array, or where and why it cannot be read (in the user's language).
    static std::expected<QList<UninstallHistoryEntry>, QString> listFromJson(const nlohmann::json &json);

    bool operator==(const UninstallHistoryEntry &) const = default;
};
