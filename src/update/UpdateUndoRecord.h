#pragma once

#include "UpdateBackupJournal.h"
#include "UpdateRollbackLog.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Every undo of an update is told exactly once, also when a process that undoes or tells it ends
// half-way. Before the bundles are exchanged back, the undo writes its record beside the journal
// ("<backup>.journal.undone": the rollback-log line that tells it, and an identity of its own). The
// record outlives the journal until a start of the installed path finds it: where the installed
// build is no longer the update's target the undo happened, and that start keeps the notice for its
// home's About page (UpdateUndoNotice), writes the line (carrying the record's identity, synced)
// unless a line with that identity is already in the log, and only then removes the record; where
// the target is still installed the undo never got to its exchange and the record goes unsaid. Each
// of those steps is durable and may be repeated, so a start ended between any two leaves the next
// start to finish the telling, never to tell again. A process that tells the user itself (the About
// page whose relaunch failed) marks the record as shown before it writes the line and removes it.
// Records are read without blocking or following links; any thread.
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
    // Carried by the line, so that a start can see that the line was written.
    QString id;
    // The user has been told on the page that undid it.
    bool shown = false;

    bool operator==(const Record &) const = default;

    // The record of an undo about to begin, with a fresh identity.
    static Record made(const QString &category, const QString &reason, const UpdateBackupJournal &journal);
    // The line's reason, with the record's identity.
    QString loggedReason() const;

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
// holds the bundle folder: tells every undo that happened (`keepNotice` keeps the About page's
// notice unless the user was told already, `log` opens the log only when a line is to be written),
// removes every record, and says whether an undo is to be told.
bool tellAtStart(const QString &currentBundle, const std::function<UpdateRollbackLog()> &log,
                 const std::function<bool()> &keepNotice, const QDateTime &date);

// Tells the undo of `record`, beside `backupPath`, on the page that undid it: the record is marked
// as shown, the line written, the record removed.
void tellHere(const QString &backupPath, const Record &record, const UpdateRollbackLog &log, const QDateTime &date);

} // namespace UpdateUndoRecord
