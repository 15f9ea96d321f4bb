#pragma once

#include "UpdateRollbackLog.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Every undo of an update is told, also when the process that undoes it ends half-way. Before the
// bundles are exchanged back, the undo writes its record beside the journal
// ("<backup>.journal.undone": the rollback-log line that tells it). The record outlives the journal
// until the next start of the installed path finds it: where the installed build is no longer the
// update's target the undo happened, so that start writes the line and its About page says that the
// update was undone; where the target is still installed the undo never got to its exchange and the
// record goes unsaid. Every undo is followed by a start of the old build from the installed path,
// so the line is written at once, exactly once. A process that tells the user itself (the About page
// whose relaunch failed) writes the line and removes the record. Records are read without blocking
// or following links; any thread.
namespace UpdateUndoRecord {

struct Record
{
    // The rollback-log line of the undo.
    QString category;
    QString reason;
    // The update's, from its journal.
    QString channel;
    QString targetVersion;
    qint64 targetBuild = 0;

    bool operator==(const Record &) const = default;

    std::optional<QByteArray> encoded() const;
    static std::optional<Record> decoded(QByteArrayView bytes);
};

QString pathFor(const QString &backupPath);
// Whether a name in the bundle's folder is a record's.
bool isRecordName(QByteArrayView name);

// The record, durable, replacing any earlier one of the same update; true when it is there.
bool write(const QString &backupPath, const Record &record);
void remove(const QString &backupPath);

// Run by a start of the installed path (a start of a backup does nothing) while no install or undo
// holds the bundle folder: writes the line of every undo that happened, removes every record, and
// says whether an undo is to be told.
// `log` opens the log only when a line is to be written.
bool tellAtStart(const QString &currentBundle, const std::function<UpdateRollbackLog()> &log, const QDateTime &date);

} // namespace UpdateUndoRecord
