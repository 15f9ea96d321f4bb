#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

// The record written beside a backup of the installed bundle while an update replaces it, so that a
// person can tell what the backup was and put it back. The application writes it and never reads it
// back. Plain value, any thread.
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
};
