#pragma once

#include "UpdateRollbackLog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// Boot counting: the starts of an update's new build before it is marked ready are counted in a file
// of their own beside the journal ("<backup>.journal.boots"), so that a new build that dies on every
// start is undone by its own next start, even when no watch is left to undo it.
//
// A failed start is one that owned the home (held the one-copy claim) and ended without the ready
// mark. Each start is counted, durably, before it initialises anything that could crash, as its
// process (id and the kernel's start time), so that a start that crashes before it can claim the
// home still counts. A start that then hands its request over to the running copy, or ends at the
// one-copy messages, withdraws its count before it ends. A later start takes an earlier counted
// start for a failed one only once that process has gone; while it lives, the later start is a second
// launch, which the one-copy rule answers.
//
// The count is read and changed under an exclusive lock on the journal, so two starts at once never
// lose each other's count. Nothing beside the bundle is opened in a way that could block or follow a
// link: a count that is not a regular file is read as empty (and logged) and replaced by the next
// write. Called first in `main`, before any Qt object; any thread.
namespace UpdateBootCount {

// A start that finds this many earlier failed starts of the new build (the relaunched start, then
// the first start by hand) undoes the update when no watch is left to.
inline constexpr int failedStartLimit = 1;

// One counted start: its process, named for good by its id and start time.
struct CountedStart
{
    pid_t pid = 0;
    quint64 startTime = 0;

    bool operator==(const CountedStart &) const = default;
};

// This process as a start to count; nothing when its start time cannot be read.
std::optional<CountedStart> thisStart();

QString pathFor(const QString &backupPath);

// What the count of one update holds.
struct Count
{
    QList<CountedStart> starts;
    // Starts counted without their process: a count written as a bare number, ended long ago.
    int anonymous = 0;

    // The counted starts whose process has ended.
    int failed() const;
};

// The count beside the journal of the update whose backup is `backupPath`; empty when there is none
// or when what is there is not a regular file or does not read (logged).
Count read(const QString &backupPath);

// Whether a relaunch watch over the update whose backup is `backupPath` still runs.
using WatchLives = std::function<bool(const QString &backupPath)>;

// Counts `start` of the bundle at `currentBundle`, which runs `runningBuild`, against every update
// installed there as that build and not marked ready. When one already counts `failedStartLimit`
// failed starts and no watch over it runs, the update is undone instead (the backup exchanged back,
// the new build removed, the undo recorded for the start of the old build to log and tell): the
// installed path, now holding the old build, for the caller to start that build from; nothing
// otherwise.
std::optional<QString> countStart(const QString &currentBundle, std::optional<qint64> runningBuild,
                                  const CountedStart &start, const UpdateRollbackLog &log, const QDateTime &date,
                                  const WatchLives &watchLives);

// Takes `start` out of the count of every update beside `currentBundle`: a start that did not own
// the home did not fail.
void withdrawStart(const QString &currentBundle, const CountedStart &start);

} // namespace UpdateBootCount
