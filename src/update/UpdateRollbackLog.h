#pragma once

#include "UpdateChannel.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// The updater's append-only log ("update-rollback.log"): one line per failure or left-over backup,
// for later diagnosis and manual recovery. The application writes it and never reads, truncates or
// rotates it. Writing never fails in a way the caller notices: a line that cannot be written is
// lost (and said so in the log of messages), and the lines already there are never touched. It is
// read only to see whether a line carrying a given text was written (an undo's identity). Only a
// regular file at the path itself is appended to: never one behind a link, never a named pipe or a
// device, and the open never waits. Copying the value copies the location only; each call opens,
// appends and closes on the calling thread, which the update flow keeps off the UI thread.
class UpdateRollbackLog
{
public:
    explicit UpdateRollbackLog(QString filePath) : m_filePath(std::move(filePath)) {}

    QString filePath() const { return m_filePath; }

    // Appends "<time> channel=<channel> target=<version>(<build>) category=<category> reason=<reason>"
    // and a line feed, the time in UTC to the second. The texts are written as given. Creates the
    // file when there is none, never its folder.
    void record(UpdateChannel channel, const QString &targetVersion, qint64 targetBuild,
                const QString &category, const QString &reason, const QDateTime &date) const;
    // The same, the line synced to disk before it returns; true when it is there whole.
    bool recordDurably(UpdateChannel channel, const QString &targetVersion, qint64 targetBuild,
                       const QString &category, const QString &reason, const QDateTime &date) const;

    // Whether a line among the last mebibyte of the log holds `text`.
    bool holds(QByteArrayView text) const;

private:
    bool append(const QByteArray &line, bool durably) const;

    QString m_filePath;
};
