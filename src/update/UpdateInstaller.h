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

// Everything the updater does to files outside the network: the staging folders in the user's
// cache, extraction of a verified package, the journaled replacement of the installed bundle with a
// backup that is put back on failure, and the report of backups an interrupted update left. Every
// refusal comes before the installed bundle is touched. Holds no state; every operation is
// synchronous and may run on any thread (the update flow runs `install` off the UI thread).
namespace UpdateInstaller {

// The name every backup of the installed bundle begins with; its journal adds ".journal".
inline constexpr QStringView backupPrefix = u"Mirelune.app.backup-";
// The signing team a new bundle must carry where code signatures apply.
inline constexpr QStringView expectedTeamIdentifier = u"MRLN7Q2K4D";
// Room kept free beyond both bundles while the old one waits as a backup.
inline constexpr qint64 installReserveBytes = 67'108'864;

template <typename T> using Result = std::expected<T, UpdateInstallError>;

// Moves an item, never replacing what is at the destination; the system's error when it fails.
using MoveFunction = std::function<std::optional<SystemError>(const QString &from, const QString &to)>;
// Writes the journal beside a backup; throws UpdateInstallError or SystemError.
using JournalWriter = std::function<void(const QString &backupPath, const UpdateBackupJournal &journal)>;
using VolumeIdentifierFunction = std::function<std::optional<QString>(const QString &path)>;

// renameat2(RENAME_NOREPLACE): a rename within one mount that fails with EEXIST rather than replace
// even an empty folder; EXDEV and EINVAL are failures like any other.
std::optional<SystemError> moveWithoutReplacing(const QString &from, const QString &to);
// The journal as `backupPath` + ".journal", for a backup name only; throws UpdateInstallError
// (boundaryViolation, journalWriteFailed).
void writeJournal(const QString &backupPath, const UpdateBackupJournal &journal);
// What a thrown backup or journal error says: an installer error names its type and case
// ("UpdateInstallError.journalWriteFailed"), a system error gives its Chinese clause (its own text
// goes to the log).
QString thrownDescription(const std::exception_ptr &thrown);

// The cache folder's "Mirelune/Updates"; nothing is created.
Result<QString> stagingRoot(const StandardLocations &locations = StandardLocations::live());
// A new, empty attempt folder named by a fresh UUID below the staging root.
Result<QString> makeStagingDirectory(const StandardLocations &locations = StandardLocations::live());

// Extracts a ZIP package into `destination` (an existing folder) on a thread of its own: regular
// files and folders only, names that stay inside the folder, plain permissions without setuid,
// setgid or sticky bits. The destination on success.
Result<QString> extractZIP(const QString &packagePath, const QString &destination);

// Moves the installed bundle aside to "Mirelune.app.backup-<transactionID>" beside it and returns
// that path; throws UpdateInstallError (boundaryViolation) or the move's SystemError. `date` is
// not used.
QString stageBackup(const QString &currentBundle, const QString &transactionID, const QDateTime &date,
                    const MoveFunction &move = moveWithoutReplacing);

struct ReplaceOutcome
{
    // None when the new bundle is in place.
    std::optional<SystemError> error;
    // After an error: whether the backup went back to the installed location.
    bool restored = false;

    bool operator==(const ReplaceOutcome &) const = default;
};

// Moves the new bundle to the installed location; on failure moves the backup back.
ReplaceOutcome stageReplace(const QString &newBundle, const QString &currentBundle, const QString &backupPath,
                            const MoveFunction &move = moveWithoutReplacing);
// Moves a backup (by its name only) to `destination`; true when it got there.
bool stageRestoreBackup(const QString &backupPath, const QString &destination,
                        const MoveFunction &move = moveWithoutReplacing);
// Deletes the backup and then its journal, permanently and without following links; reports nothing.
void stageCleanup(const QString &backupPath);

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

// The services `install` calls; each defaults to the live one.
struct InstallServices
{
    VolumeIdentifierFunction volumeIdentifier;
    JournalWriter journalWriter = writeJournal;
    MoveFunction move = moveWithoutReplacing;
    // This system's trust checker when none is given.
    const CodeTrustChecking *trust = nullptr;
    UpdateVerifier::AvailableBytesFunction availableBytes = UpdateVerifier::availableBytes;
};

// The fifteen steps: package, guard, extraction, layout, trust, sizes, space, volumes, backup,
// journal, replacement, cleanup. The installed bundle's location on success. The attempt folder is
// left as it is on every path; clearing it is the caller's.
Result<QString> install(const InstallRequest &request, const InstallServices &services = {});

// Reports the backups beside the installed bundle, one rollback-log line each; moves, deletes and
// reads nothing inside them.
UpdateResidueOutcome handleResidueAtLaunch(const QString &currentBundle, const UpdateRollbackLog &rollbackLog,
                                           std::optional<UpdateChannel> channel, const QDateTime &date);

} // namespace UpdateInstaller
