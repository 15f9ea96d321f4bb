#pragma once

#include "UpdateRollbackLog.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <sys/types.h>

// Boot counting: the starts of an update's new build before it is marked ready are counted in a file
// of their own beside the journal ("<backup>.journal.boots"), so that a new build that dies on every
// start is undone by its own next start, even when no watch is left to undo it.
//
// A failed start is one the new build could have finished and did not: it owned the home (held the
// one-copy claim), or crashed before it could claim it, and ended without the ready mark in this
// boot. Each start is counted, durably, before it initialises anything that could crash, as its
// process (id and the kernel's start time) in its boot and process-id namespace. A start that hands
// its request over to the running copy, ends at the one-copy messages, is refused at the relaunch
// gate, is ended by the session or the user (SIGTERM, SIGHUP, SIGINT) or cannot open a display
// withdraws its count before it ends (UpdateLaunchStart, UpdateStartWithdrawal). A later start takes
// an earlier counted start for a failed one only when it is of the same boot and namespace, this
// start can see that namespace's processes, and that process has gone: a start of another boot was
// interrupted (power lost, the system shut down), one it cannot see may still run, one that runs is
// a second launch.
//
// The count is read and changed only under the journal's lock (UpdateJournalLock); a start that
// cannot take it in time does not count, and the rollback log says so. Nothing beside the bundle is
// opened in a way that could block or follow a link: a count that is not a regular file is read as
// empty (and logged) and replaced by the next write. Called first in `main`, before any Qt object;
// any thread.
namespace UpdateBootCount {

// A start that finds this many earlier failed starts of the new build in this boot (the relaunched
// start, then the first start by hand) undoes the update when no watch is left to.
inline constexpr int failedStartLimit = 1;

// One counted start: its process, named for good by its id and start time within its boot and its
// process-id namespace.
struct CountedStart
{
    pid_t pid = 0;
    quint64 startTime = 0;
    QByteArray boot;
    quint64 pidNamespace = 0;

    bool operator==(const CountedStart &) const = default;
};

// This process as a start to count; nothing when its identity cannot be read.
std::optional<CountedStart> thisStart();
// The running process with this id as a start, seen from this process; nothing when it is gone.
std::optional<CountedStart> startOf(pid_t pid);

QString pathFor(const QString &backupPath);
// The count's line for one start.
QByteArray lineOf(const CountedStart &start);

// What a start makes of an earlier counted one.
enum class Verdict
{
    // Its process still runs: a second launch.
    running,
    // It ended in this boot without the ready mark.
    failed,
    // It was counted in an earlier boot: interrupted, not failed.
    earlierBoot,
    // This start cannot see its process (another namespace, or a /proc of another): it may run.
    unseen,
};
Verdict judge(const CountedStart &counted, const CountedStart &judging, bool judgingSeesItsNamespace);

// What the count of one update holds.
struct Count
{
    QList<CountedStart> starts;

    // The counted starts that `judging` takes for failed.
    int failed(const CountedStart &judging, bool judgingSeesItsNamespace) const;
};

// The count beside the journal of the update whose backup is `backupPath`; empty when there is none
// or when what is there is not a regular file or does not read (logged). The caller holds the
// journal's lock when it goes on to change it.
Count read(const QString &backupPath);

// Whether a relaunch watch over the update whose backup is `backupPath` still runs.
using WatchLives = std::function<bool(const QString &backupPath)>;

struct CountOutcome
{
    // The installed path, now holding the old build, when this start undid an update.
    std::optional<QString> restored;
    // The backups of the updates whose count holds this start.
    QStringList countedIn;
};

// Counts `start` of the bundle at `currentBundle`, which runs `runningBuild`, against every update
// installed there as that build and not marked ready. When one already counts `failedStartLimit`
// failed starts, no watch over it runs, no other copy runs on the home (`homeIsFree`) and the copy
// that installed it has gone (UpdateJournalHold), the update is undone instead (the backup
// exchanged back, the new build removed, the undo recorded for the start of the old build to log and
// tell), and the installed path, now holding the old build, is for the caller to start that build
// from.
CountOutcome countStart(const QString &currentBundle, std::optional<qint64> runningBuild, const CountedStart &start,
                        const UpdateRollbackLog &log, const QDateTime &date, const WatchLives &watchLives,
                        bool homeIsFree);

// Takes `start` out of the count of every update beside `currentBundle`: a start that did not own
// the home, or was ended by the session or the user, did not fail.
void withdrawStart(const QString &currentBundle, const CountedStart &start);

} // namespace UpdateBootCount
