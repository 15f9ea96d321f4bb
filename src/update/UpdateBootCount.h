#pragma once

#include "UpdateRollbackLog.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Boot counting: the starts of an update's new build before it is marked ready are counted in a file
// of their own beside the journal ("<backup>.journal.boots"), one added durably at each start before
// the start initialises anything that could crash. A new build that dies on every start is then undone
// by its own next start, even when no watch is left to undo it. Called at the top of `main`, before
// any Qt object; any thread.
namespace UpdateBootCount {

// A start that finds this many earlier starts of the new build, none of which reached ready (the
// relaunched start, then the first start by hand), undoes the update when no watch is left to.
inline constexpr int failedStartLimit = 1;

QString pathFor(const QString &backupPath);

// The starts counted for the update whose backup is `backupPath`; 0 when none was.
int counted(const QString &backupPath);

// Whether a relaunch watch over the update whose backup is `backupPath` still runs.
using WatchLives = std::function<bool(const QString &backupPath)>;

// Counts this start of the bundle at `currentBundle`, which runs `runningBuild`, against every update
// installed there as that build and not marked ready. When one already counts `failedStartLimit`
// starts and no watch over it runs, the update is undone instead (the backup exchanged back, the new
// build removed, the rollback log told why): the installed path, now holding the old build, for the
// caller to start that build from; nothing otherwise.
std::optional<QString> countStart(const QString &currentBundle, std::optional<qint64> runningBuild,
                                  const UpdateRollbackLog &log, const QDateTime &date, const WatchLives &watchLives);

} // namespace UpdateBootCount
