#pragma once

#include "UpdateBootCount.h"

#include <QStringList>

// A counted start of an update's new build that the session or the user ends (SIGTERM at logout or
// shutdown, SIGHUP as its terminal closes, SIGINT for Ctrl+C) did not fail: once armed, each of
// those signals first takes the start out of the counts it is in, under the journal's lock, then
// ends the process by that same signal, as it would have ended without a handler. The handler does
// only what a signal handler may (system calls on paths and text prepared when it was armed). A
// signal that arrives while this thread holds a journal's lock waits until it lets go
// (UpdateJournalLock). Armed once, in main, before any other thread exists.
namespace UpdateStartWithdrawal {

// `backups`: the updates whose counts hold `start`.
void arm(const QStringList &backups, const UpdateBootCount::CountedStart &start);

// The count was taken back otherwise: the signals no longer touch it.
void disarm();

} // namespace UpdateStartWithdrawal
