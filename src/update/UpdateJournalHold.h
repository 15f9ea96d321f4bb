#pragma once

#include <QString>

// The copy that installed an update holds the update's journal for as long as it runs: a shared
// open-file-description lock (fcntl F_OFD_SETLK) on "<backup>.journal", apart from the journal's
// flock (UpdateJournalLock), so that it never stands in the way of a count or a ready mark. While
// it is held no start undoes that update: the installing copy still runs, and its own page finishes
// or undoes it. The kernel drops it with the process; it is never passed to a child. Any thread.
namespace UpdateJournalHold {

// Holds the journal of the update whose backup is `backupPath` until this process ends; false when
// it could not be held.
bool keep(const QString &backupPath);

// Whether a process holds that journal now (this process's own hold counts too).
bool isKept(const QString &backupPath);

} // namespace UpdateJournalHold
