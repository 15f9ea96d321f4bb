#pragma once

#include "StandardLocations.h"
#include "SystemError.h"
#include "UpdateBackupJournal.h"
#include "UpdateChannel.h"
#include "UpdateInstallError.h"
#include "UpdateResidueOutcome.h"
#include "UpdateRollbackLog.h"
#include "UpdateVerifier.h"

#include <QDateTime>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

class CodeTrustChecking;
struct archive;

// Everything the updater does to files outside the network: the staging folders in the user's
// cache, extraction of a verified package, the journaled replacement of the installed bundle, the
// launch's finishing or undoing of an interrupted update, and the report of backups nobody can
// account for. Every refusal comes before the installed bundle is touched, and the installed path
// holds a whole bundle at every instant: the new bundle is moved beside the installed one and the
// two are exchanged atomically; the old one stays as the backup until the new one has started and
// reached ready. Holds no state; every operation is synchronous and may run on any thread (the
// update flow runs `install` off the UI thread).
//
// The update's durable states. B is the installed path, K the backup name beside it
// ("Mirelune.app.backup-<id>"), J its journal (K + ".journal", the eight keys), R the ready mark
// (J + ".ready"), D the doomed name (K + ".doomed"), X the kept record (J + ".kept"), C the boot
// count (J + ".boots", UpdateBootCount; goes with J), U the record of an undo (J + ".undone",
// UpdateUndoRecord; outlives J until a start has told it), N the notice of an undo in a home's data
// folder (UpdateUndoNotice; until an About page of that home shows it). Each step is one atomic
// rename or one durable write (the file and its folder synced; each writer its own new file).
//
// Locks. Install, launch resolution and undo hold the bundle folder's lock (UpdateBundleFolderLock).
// J's lock (UpdateJournalLock) covers every read and write of C, the writing of R, and an undo from
// its look at R to its exchange: R never lands inside an undo's decision, no count is lost. It is
// taken after the folder's lock; its holder takes the folder's lock only without waiting. A step
// that cannot take J's lock in two seconds changes nothing (a start then is not counted, and the
// rollback log says so). The copy that installed the update holds J (UpdateJournalHold, apart from
// J's lock) for as long as it runs.
//
// A failed start. C lists the starts of the new build before R, each by its process id and start
// time, its boot and its process-id namespace, counted first in main. A failed start is one the new
// build could have finished and did not: it owned the home (held the one-copy claim), or crashed
// before it could claim it, and ended without R in this boot. So an entry is taken back by a start
// that hands its request to the running copy, ends at the one-copy messages, is refused at the
// relaunch gate, cannot open a display, or is ended by the session or the user (SIGTERM, SIGHUP,
// SIGINT: UpdateStartWithdrawal). A later start judges the others: an entry of another boot was
// interrupted (the machine went down) and leaves C; one of another namespace, or any when this
// start's /proc is not its namespace's, may still run and stays; one whose process runs is a second
// launch; only one of this boot and namespace whose process has gone failed. One failed start
// (UpdateBootCount::failedStartLimit) undoes: the new build already reached its first frame once in
// the trust check, so a start of it that dies in this boot without being ended from outside is what
// the undo is for, and a build that dies at every start is healed by its own second start.
//
// Who may undo. Only a start that may act for its home: none while another copy runs on the home
// (HomeInstanceLock, held from that look through the undo) or while the installing copy holds J. A
// start whose program was fixed just before the installing copy exchanged the bundles runs the old
// build from K: it is a second launch, never a start of K that undoes. The watch counts only as
// this user's process running the application's executable in B or K with the watch's arguments,
// recognised through one handle of its /proc folder.
//
//   state            on disk                          a start of B        a start of K        another home's   the watch
//                                                     (install = old)     (the old build)     launch of B      (old build's)
//   0 nothing        B old                            -                   -                   -                -
//   1 journaled      B old, J                         J goes              -                   as a start of B  -
//   2 beside         B old, K new, J                  K doomed, goes; J   -                   as a start of B  -
//   3 exchanged      B new, K old, J (C)              (B is new: the new  K exchanged back    new build:       new build gone
//                                                     build counts in C,  if whole and it     counts in C,     before R: undo
//                                                     marks R, 4; a       may act (U), then   marks R, 4       if K whole (U),
//                                                     failed start in C   2, starts over                       then 2
//                                                     with no watch, if
//                                                     it may act: undo
//                                                     (U), 2)
//   4 ready          B new, K old, J, R               new build: K → D    -                   new build: K → D stands down
//   5 doomed         B new, D, J, R (X)               D goes, then J R X  -                   as a start of B  stands down
//   6 removed        B new, J, R                      J R X go            -                   as a start of B  stands down
//
// Telling an undo. An undo writes U, with an identity of its own, before its exchange and starts the
// old build from B when it is done. A start of B that owns the home and finds U with the old build
// installed keeps N, writes the undo's log line carrying U's identity (synced; not again when the
// log already holds that identity) and only then removes U; with the new build still installed the
// exchange never happened and U goes unsaid. A start ended between any two of those steps leaves
// the next to finish them, so the line is written once and N is kept until a page shows it. (The
// About page whose relaunch failed tells its own undo: it marks U as shown, writes the line and
// removes U.) A start of B finds B missing (a crash between renames of an older release) only with
// K whole: K is moved back. The backup goes only after R is durable; a new build that cannot write R
// keeps K and J and tries again at its next start. X is written only when removing D fails; About
// shows a backup as kept only then. A start of B removes what an update whose journal is gone left
// (a doomed tree, the ready mark, kept record or boot count and their writers' new files beside the
// journal; never U) and a journal that does not read while nothing carries its backup name (an
// install ended before the journal was written). Everything beside B is opened without blocking or
// following a link on any part of its path below B's folder; what is not a regular file does not
// read.
namespace UpdateInstaller {

// The name the new bundle takes beside the installed one before the exchange and the old bundle
// keeps after it; its journal adds ".journal".
inline constexpr QStringView backupPrefix = u"Mirelune.app.backup-";
// Attempt folders older than this are removed at launch.
inline constexpr qint64 staleAttemptSeconds = 24 * 60 * 60;
// The signing team a new bundle must carry where code signatures apply.
inline constexpr QStringView expectedTeamIdentifier = u"MRLN7Q2K4D";
// Room kept free beyond both bundles while the old one waits as a backup.
inline constexpr qint64 installReserveBytes = 67'108'864;

template <typename T> using Result = std::expected<T, UpdateInstallError>;

// Moves an item, never replacing what is at the destination; the system's error when it fails.
using MoveFunction = std::function<std::optional<SystemError>(const QString &from, const QString &to)>;
// Swaps two items atomically; the system's error when it fails (then neither moved).
using ExchangeFunction = std::function<std::optional<SystemError>(const QString &first, const QString &second)>;
// Writes the journal beside a backup; throws UpdateInstallError or SystemError.
using JournalWriter = std::function<void(const QString &backupPath, const UpdateBackupJournal &journal)>;
using VolumeIdentifierFunction = std::function<std::optional<QString>(const QString &path)>;

// renameat2(RENAME_NOREPLACE): a rename within one mount that fails with EEXIST rather than replace
// even an empty folder; EXDEV and EINVAL are failures like any other.
std::optional<SystemError> moveWithoutReplacing(const QString &from, const QString &to);
// renameat2(RENAME_EXCHANGE): both items must exist on one mount.
std::optional<SystemError> exchangeItems(const QString &first, const QString &second);
// The journal as `backupPath` + ".journal", for a backup name only; throws UpdateInstallError
// (boundaryViolation, journalWriteFailed).
void writeJournal(const QString &backupPath, const UpdateBackupJournal &journal);
// What a thrown backup or journal error says: an installer error names its type and case
// ("UpdateInstallError.journalWriteFailed"), a system error gives its Chinese clause (its own text
// goes to the log).
QString thrownDescription(const std::exception_ptr &thrown);
// What a thrown journal error says: a journal error's own text (the write error's description), else
// as thrownDescription.
QString journalFailureDescription(const std::exception_ptr &thrown);

// The cache folder's "Mirelune/Updates"; nothing is created.
Result<QString> stagingRoot(const StandardLocations &locations = StandardLocations::live());
// A new, empty attempt folder named by a fresh UUID below the staging root.
Result<QString> makeStagingDirectory(const StandardLocations &locations = StandardLocations::live());

// Writes one block of an entry's data through the extraction's disk writer; the library's status.
using ExtractionBlockWriter =
    std::function<ssize_t(struct archive *writer, const void *block, size_t size, int64_t offset)>;
// The library's own block write.
ssize_t writeExtractedBlock(struct archive *writer, const void *block, size_t size, int64_t offset);

// Extracts a ZIP package into `destination` (an existing folder) on a thread of its own: regular
// files and folders only, names that stay inside the folder, plain permissions without setuid,
// setgid or sticky bits. Any warning of the library (a failed write, a CRC or size mismatch) fails
// the extraction. The destination on success.
Result<QString> extractZIP(const QString &packagePath, const QString &destination,
                           const ExtractionBlockWriter &writeBlock = writeExtractedBlock);

// The backup path of a transaction: "Mirelune.app.backup-<transactionID>" beside the installed
// bundle; throws UpdateInstallError (boundaryViolation) when that name would lie elsewhere.
QString backupPathFor(const QString &currentBundle, const QString &transactionID);
// Moves the new bundle beside the installed one, to `backupPath`; throws the move's SystemError.
void stageBeside(const QString &newBundle, const QString &backupPath, const MoveFunction &move = moveWithoutReplacing);
// Exchanges the item at `backupPath` with the installed bundle; the exchange's error, if any.
std::optional<SystemError> stageExchange(const QString &backupPath, const QString &currentBundle,
                                         const ExchangeFunction &exchange = exchangeItems);
// Moves a backup (by its name only) to `destination`; true when it got there.
bool stageRestoreBackup(const QString &backupPath, const QString &destination,
                        const MoveFunction &move = moveWithoutReplacing);
// Deletes a tree permanently without following links; true when nothing is left of it.
using TreeRemovalFunction = std::function<bool(const QString &path)>;
// DescriptorTreeRemoval's removal of an item beside the installed bundle, each unlink announced to
// the fault hooks (UpdateFaultHooks::beforeFileSystemCall).
bool removeItem(const QString &path);
// Deletes the backup: renames it to its doomed name ("<backup>.doomed", the folder synced) so that no
// half-removed tree ever carries the backup's name, deletes the doomed tree, then its journal, its
// ready mark, its kept record and its boot count (with a count cut short before its rename). True
// when none is left. A tree that cannot be deleted keeps the journal and gets a kept record
// ("<backup>.journal.kept", synced); a removal cut short (the process ended) is finished by the
// next call with the same backup path.
bool stageCleanup(const QString &backupPath, const TreeRemovalFunction &remove = removeItem);
QString doomedPath(const QString &backupPath);
QString keptRecordPath(const QString &backupPath);
// Syncs the folder that holds `path`, so that a rename or a new file in it is on disk.
bool syncFolderOf(const QString &path);

// The ready mark of an update: "<backup>.journal.ready", made by the new build at its ready point
// before its backup goes. Until it exists, the old build may take the installed path back (the
// relaunch watch, a start of the backup). True when the mark is there afterwards.
QString readyMarkPath(const QString &backupPath);
bool markReady(const QString &backupPath);
bool isMarkedReady(const QString &backupPath);

// Bytes of every item below the folder (folders add nothing); nothing when some part of the tree
// cannot be listed or examined, so that a space test never counts low.
std::optional<qint64> directorySize(const QString &folder);
// Deletes the folder and everything in it, permanently and without following links; reports nothing.
void clearStaging(const QString &folder);

struct InstallRequest
{
    // The downloaded package, inside `staging`.
    QString zipFile;
    // The attempt folder.
    QString staging;
    // The installed bundle.
    QString currentBundle;
    // The identifier the new bundle must carry; empty when the running bundle has none.
    QString expectedBundleIdentifier;
    UpdateRollbackLog rollbackLog;
    // Those of the verified manifest.
    UpdateChannel channel = UpdateChannel::release;
    QString targetVersion;
    qint64 targetBuild = 0;
    // The transaction's time.
    QDateTime date;
};

// The steps of the replacement, in order; `done` follows the exchange.
enum class ReplaceStep
{
    journal,
    stageBeside,
    exchange,
    done,
};

// The services `install` calls; each defaults to the live one.
struct InstallServices
{
    VolumeIdentifierFunction volumeIdentifier;
    JournalWriter journalWriter = writeJournal;
    MoveFunction move = moveWithoutReplacing;
    ExchangeFunction exchange = exchangeItems;
    // Called before each step of the replacement; tests end the process there.
    std::function<void(ReplaceStep)> beforeStep;
    // This system's trust checker when none is given.
    const CodeTrustChecking *trust = nullptr;
    UpdateVerifier::AvailableBytesFunction availableBytes = UpdateVerifier::availableBytes;
    ExtractionBlockWriter writeBlock = writeExtractedBlock;
};

// Package, guard, extraction, layout, trust (which starts the new build once), sizes, space,
// volumes; then the journal, the new bundle moved beside the installed one and the exchange. The
// installed bundle's location on success, with the old bundle kept as the backup until the new
// one reaches ready (see finishAtLaunch). The attempt folder is left as it is on every path;
// clearing it is the caller's.
Result<QString> install(const InstallRequest &request, const InstallServices &services = {});

// A backup beside the installed bundle whose journal reads.
struct JournaledBackup
{
    QString backupPath;
    UpdateBackupJournal journal;
};
// The journaled backups beside the installed bundle, in listing order.
QList<JournaledBackup> journaledBackups(const QString &currentBundle);

// An update installed at the installed path that this process, another build, does not run yet.
struct PendingUpdate
{
    QString version;
    qint64 build = 0;

    bool operator==(const PendingUpdate &) const = default;
};
std::optional<PendingUpdate> pendingRelaunch(const QString &currentBundle, std::optional<qint64> runningBuild);

// Run once per launch of the running copy: finishes or undoes every journaled update beside the
// installed bundle and removes attempt folders older than a day. An install under way holds the
// bundle folder's lock (UpdateBundleFolderLock); the launch then leaves the folder alone. With no bundle at
// the installed path the backup is moved back; with the update in place and this process running its build
// (it has reached ready) the backup and journal go; with the update not in place the unused new bundle and
// the journal go. What cannot be done, a backup that cannot be removed included, is logged with its path and
// keeps its journal, so that it is never taken for an unaccounted backup. The new build marks the update
// ready (markReady) before its backup goes. A journal whose backup is the bundle this process runs from is
// left alone: that start is returnToInstalledPath's.
void finishAtLaunch(const QString &currentBundle, std::optional<qint64> runningBuild,
                    const UpdateRollbackLog &rollbackLog, const QDateTime &date, const StandardLocations &locations);

// Run first by a start of a bundle that is an update's backup (the old build under the backup name):
// when the new build is installed and never marked ready, the backup is exchanged back to the
// installed path and the new build removed. The installed path, now holding this build, when that
// happened (the caller starts over from it); nothing otherwise, this start changing nothing.
// `homeIsFree`: no copy runs on this start's home (HomeInstanceLock); else this start is a second
// launch and changes nothing. Nor does it while the copy that installed the update runs
// (UpdateJournalHold): a start whose program was fixed just before that copy exchanged the bundles
// runs the old build from the backup without being a start of the backup.
std::optional<QString> returnToInstalledPath(const QString &runningBundle, std::optional<qint64> runningBuild,
                                             const UpdateRollbackLog &rollbackLog, const QDateTime &date,
                                             bool homeIsFree, const ExchangeFunction &exchange = exchangeItems);

struct UndoOutcome
{
    // The old bundle is back at the installed path, or the update was not in place.
    bool restored = false;
    // The backup the update's journal names; empty when there is none.
    QString backupPath;
    // The failed exchange, or ENOENT when no whole backup is there to put back. Neither restored nor
    // failed: no journal, or the update is marked ready and stays.
    std::optional<SystemError> error;
};
// How an undo is told: its rollback-log line and who writes it. The undo's record
// (UpdateUndoRecord) is written before the exchange; the next start of the installed path, which
// follows every undo, writes the line and tells the user. A caller that tells the user itself names
// the log, and the undo writes the line there once the old bundle is back and removes the record.
struct UndoReport
{
    QString category;
    QString reason;
    std::optional<UpdateRollbackLog> toldHereIn = std::nullopt;
    QDateTime date = {};
};
// Puts the old bundle back after the installed build `targetBuild` failed to relaunch: exchanges a
// whole backup with the installed bundle, then removes the new bundle and the journal. With a
// report, the undo is recorded before the exchange and told as the report says.
UndoOutcome undoInstall(const QString &currentBundle, qint64 targetBuild, const std::optional<UndoReport> &report,
                        const ExchangeFunction &exchange = exchangeItems);
// Whether the journal's lock (UpdateJournalLock), which covers an undo's look at the ready mark and
// its exchange, is taken by the undo or already held by its caller.
enum class JournalLocking
{
    take,
    heldByCaller,
};
// The same for a caller that already holds the bundle folder's lock (UpdateBundleFolderLock). An undo
// that cannot take the journal's lock in time changes nothing and fails with EWOULDBLOCK.
UndoOutcome undoHeldInstall(const QString &currentBundle, qint64 targetBuild, const std::optional<UndoReport> &report,
                            const ExchangeFunction &exchange = exchangeItems,
                            JournalLocking locking = JournalLocking::take);

// Settles every journaled update beside the installed bundle before another one is installed, so
// that at most one backup is left: an update installed and never marked ready is exchanged back
// (its build never ran), its new build and journal go; the backup of an update marked ready, and
// an unused new build, go. The caller holds the bundle folder's lock. The first failure, if any.
std::optional<SystemError> settlePendingUpdates(const QString &currentBundle,
                                                const ExchangeFunction &exchange = exchangeItems);

// Reports the backups beside the installed bundle that no readable journal accounts for, one
// rollback-log line each, and, by their paths, the backups of updates marked ready whose removal
// failed; moves, deletes and reads nothing inside them.
UpdateResidueOutcome handleResidueAtLaunch(const QString &currentBundle, const UpdateRollbackLog &rollbackLog,
                                           std::optional<UpdateChannel> channel, const QDateTime &date);

} // namespace UpdateInstaller
