#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The record written beside the backup name before an update exchanges the new bundle with the
// installed one. It stays until the new bundle has started and reached ready (or the exchange is
// undone), so that the next launch can finish or undo an interrupted update and a person can tell
// what the backup is. Plain value, any thread.
struct UpdateBackupJournal
{
    // The backup name's suffix.
    QString transactionID;
    QString originalPath;
    // The channel's stored word.
    QString channel;
    QString targetVersion;
    qint64 targetBuild = 0;
    // ISO 8601 in UTC, whole seconds, "Z".
    QString startedAt;
    QString stagingVolume;
    QString targetVolume;

    bool operator==(const UpdateBackupJournal &) const = default;

    // One compact JSON object of the eight keys in ascending order, every "/" inside a text written
    // as "\/", no trailing newline; nothing when a text has no UTF-8 form.
    std::optional<QByteArray> encoded() const;
    // A journal as encoded() writes it: one JSON object with the eight members of their types, read
    // strictly; nothing for anything else.
    static std::optional<UpdateBackupJournal> decoded(QByteArrayView bytes);
};
