#pragma once

#include "UniqueFileDescriptor.h"

#include <QString>

#include <csignal>

// The one lock of an update: an exclusive flock on its journal ("<backup>.journal"), opened without
// blocking or following a link. Every step that reads or writes the boot count, the ready mark and
// an undo's decision (from its look at the ready mark to its exchange) holds it, so that none of
// them lands inside another. Holders take it after the bundle folder's lock when they take both; a
// holder of this lock takes the folder's lock only without waiting. Another holder is waited for at
// most two seconds; then the lock is not held and the caller changes nothing. While it is held the
// signals that end a start by the session or the user (SIGTERM, SIGHUP, SIGINT) wait in the holding
// thread, so that a start's own withdrawal on such a signal never waits for a lock its own thread
// holds. Held from construction to destruction; one owner, any thread.
class UpdateJournalLock
{
public:
    explicit UpdateJournalLock(const QString &backupPath);
    ~UpdateJournalLock();
    UpdateJournalLock(const UpdateJournalLock &) = delete;
    UpdateJournalLock &operator=(const UpdateJournalLock &) = delete;

    bool isHeld() const { return m_held; }

private:
    UniqueFileDescriptor m_journal;
    sigset_t m_previousMask{};
    bool m_held = false;
};
