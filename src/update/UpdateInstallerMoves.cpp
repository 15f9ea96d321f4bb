/*
 * Carries out an update's steps on disk: naming the backup, writing its journal, moving and
 * exchanging bundles by rename, and deleting what is left. Nothing is kept in memory between
 * calls; the state is the backup path and the names formed by adding a suffix to it, all in one
 * folder, so a later launch can pick up from what it finds there. The journal has to be written
 * before the moves it describes and is removed after the tree. Journal and naming failures are
 * thrown, moves return an optional error, and cleanup answers with a bool.
 */
#include "UpdateInstaller.h"

#include "DescriptorTreeRemoval.h"
#include "StandardizedPath.h"
#include "SystemErrorText.h"
#include "UniqueFileDescriptor.h"
#include "UpdateDurableFile.h"
#include "UpdateFaultHooks.h"
#include "UpdateLogging.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

namespace {

bool movesIsBackupName(const QString &path)
{
    return QFileInfo(path).fileName().startsWith(UpdateInstaller::backupPrefix);
}

QString installerUnexpectedFailureText()
{
    return QCoreApplication::translate("UpdateInstaller", "发生意外错误");
}

// Both sides of the folder comparison in backupPathFor come through here, so they are compared in
// the same standardized form.
QString movesParent(const QString &path)
{
    return QFileInfo(StandardizedPath::of(path)).path();
}

// Looks at the name itself through lstat, so a dangling symbolic link still counts as an item.
bool movesItemExists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Records, durably, that the backup's tree could not be removed; always false, the removal's result.
bool movesRecordKept(const QString &backupPath)
{
    const QByteArray path = QFile::encodeName(UpdateInstaller::keptRecordPath(backupPath));
    UpdateFaultHooks::beforeFileSystemCall("open", path);
    // Without O_EXCL a record left by an earlier failed removal is simply opened again; O_NOFOLLOW
    // makes the open fail if a link has the name.
    const UniqueFileDescriptor record(::open(path.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!record.isValid())
        return false;
    UpdateFaultHooks::beforeFileSystemCall("fsync", path);
    if (::fsync(record.get()) == 0)
        UpdateInstaller::syncFolderOf(backupPath);
    return false;
}

void movesWriteAll(int file, const QByteArray &path, const QByteArray &data)
{
    if (const int failure = UpdateDurableFile::writeAll(file, path, data))
        throw UpdateInstallError::withText(UpdateInstallError::Kind::journalWriteFailed,
                                           SystemError::fromErrno(failure).description);
}

} // namespace

namespace UpdateInstaller {

// The kernel checks and renames in one step: if anything has the name `to`, the call fails with
// EEXIST and both items stay as they were.
std::optional<SystemError> moveWithoutReplacing(const QString &from, const QString &to)
{
    UpdateFaultHooks::beforeFileSystemCall("renameat2 RENAME_NOREPLACE", QFile::encodeName(from + u" → " + to));
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) != 0)
        return SystemError::fromErrno(errno);
    return std::nullopt;
}

// Swaps the two names atomically, so neither path is ever empty in between. Both items must exist
// and lie on the same filesystem.
std::optional<SystemError> exchangeItems(const QString &first, const QString &second)
{
    UpdateFaultHooks::beforeFileSystemCall("renameat2 RENAME_EXCHANGE", QFile::encodeName(first + u" ↔ " + second));
    if (::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD,
                    QFile::encodeName(second).constData(), RENAME_EXCHANGE) != 0)
        return SystemError::fromErrno(errno);
    return std::nullopt;
}

void writeJournal(const QString &backupPath, const UpdateBackupJournal &journal)
{
    if (!movesIsBackupName(backupPath))
        throw UpdateInstallError::withText(UpdateInstallError::Kind::boundaryViolation,
                                           QStringLiteral("journal target not a backup name"));
    // Encoded before the file is opened, so a journal that can't be encoded leaves one already on
    // disk untruncated.
    const std::optional<QByteArray> data = journal.encoded();
    if (!data)
        throw UpdateInstallError::withText(UpdateInstallError::Kind::journalWriteFailed,
                                           SystemError::fromErrno(EILSEQ).description);
    const QByteArray path = QFile::encodeName(backupPath + u".journal");
    UpdateFaultHooks::beforeFileSystemCall("open", path);
    // Truncates in place, so an interruption before the write ends can leave an empty or partial
    // journal, which journaledBackups skips when it does not decode.
    const UniqueFileDescriptor file(
        ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file.isValid())
        throw UpdateInstallError::withText(UpdateInstallError::Kind::journalWriteFailed,
                                           SystemError::fromErrno(errno).description);
    movesWriteAll(file.get(), path, *data);
    // The journal must be on disk, its name in the folder too, before anything it describes moves.
    UpdateFaultHooks::beforeFileSystemCall("fsync", path);
    if (::fsync(file.get()) != 0 || !syncFolderOf(backupPath))
        throw UpdateInstallError::withText(UpdateInstallError::Kind::journalWriteFailed,
                                           SystemError::fromErrno(errno).description);
}

// Rethrows to sort the exception by type, so `thrown` must hold one; a null pointer is undefined
// behaviour here.
QString thrownDescription(const std::exception_ptr &thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const UpdateInstallError &error) {
        return error.typeAndCase();
    } catch (const SystemError &error) {
        return error.loggedTo(lcUpdate(), "Updater step failed").description;
    } catch (const std::exception &error) {
        qCInfo(lcUpdate, "Updater step failed: %s", error.what());
        return SystemErrorText::forException(error).value_or(installerUnexpectedFailureText());
    } catch (...) {
        return installerUnexpectedFailureText();
    }
}

// Differs from thrownDescription only for a failed journal write that carries text: that text is
// returned instead of the type and case.
QString journalFailureDescription(const std::exception_ptr &thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const UpdateInstallError &error) {
        if (error.kind == UpdateInstallError::Kind::journalWriteFailed && !error.text.isEmpty())
            return error.text;
        return error.typeAndCase();
    } catch (...) {
        return thrownDescription(std::current_exception());
    }
}

QString backupPathFor(const QString &currentBundle, const QString &transactionID)
{
    const QString parent = movesParent(currentBundle);
    const QString backup = StandardizedPath::of(parent + u'/' + backupPrefix + transactionID);
    // An ID containing a slash is caught here: with parent "/opt" and ID "a/b", the result's
    // parent is no longer "/opt", so it throws.
    if (!movesIsBackupName(backup) || movesParent(backup) != parent)
        throw UpdateInstallError::withText(UpdateInstallError::Kind::boundaryViolation,
                                           QStringLiteral("backup path out of bounds: ") + backup);
    return backup;
}

// Throws the bare SystemError, which thrownDescription handles in a branch of its own, while
// stageExchange returns its error.
void stageBeside(const QString &newBundle, const QString &backupPath, const MoveFunction &move)
{
    if (const std::optional<SystemError> failure = move(newBundle, backupPath))
        throw *failure;
}

std::optional<SystemError> stageExchange(const QString &backupPath, const QString &currentBundle,
                                         const ExchangeFunction &exchange)
{
    return exchange(backupPath, currentBundle);
}

// True only when the move reports no error; a path without the backup prefix is refused before
// anything moves.
bool stageRestoreBackup(const QString &backupPath, const QString &destination, const MoveFunction &move)
{
    return movesIsBackupName(backupPath) && !move(backupPath, destination);
}

QString doomedPath(const QString &backupPath)
{
    return backupPath + u".doomed";
}

QString keptRecordPath(const QString &backupPath)
{
    return backupPath + u".journal.kept";
}

// A file's own fsync does not cover its directory entry, so creations, renames and removals need
// this as well to survive a power loss.
bool syncFolderOf(const QString &path)
{
    const QByteArray parent = QFile::encodeName(movesParent(path));
    const UniqueFileDescriptor folder(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return false;
    UpdateFaultHooks::beforeFileSystemCall("fsync", parent);
    return ::fsync(folder.get()) == 0;
}

bool removeItem(const QString &path)
{
    const QByteArray parent = QFile::encodeName(movesParent(path));
    return DescriptorTreeRemoval::remove(path, [&parent](const QByteArray &name) {
        UpdateFaultHooks::beforeFileSystemCall("unlinkat", parent + '/' + name);
    });
}

// Can be repeated after a failure at any step: if the tree is already under the doomed name, the
// rename is skipped and deletion resumes there. Renaming first means a half-deleted tree never
// stands under the backup name, where a restore would look. The final removals stop at the first
// that fails, and with the journal gone, launchSweepOrphans can collect the rest.
bool stageCleanup(const QString &backupPath, const TreeRemovalFunction &remove)
{
    const QString doomed = doomedPath(backupPath);
    if (movesItemExists(backupPath)) {
        // What an earlier removal left under the doomed name goes first, so that the rename below
        // never lands on it.
        if (movesItemExists(doomed) && !remove(doomed))
            return movesRecordKept(backupPath);
        UpdateFaultHooks::beforeFileSystemCall("rename", QFile::encodeName(backupPath + u" → " + doomed));
        // If only the folder sync fails, the rename has still happened; the result is false with
        // the journal kept, and the next call starts from the doomed tree.
        if (::rename(QFile::encodeName(backupPath).constData(), QFile::encodeName(doomed).constData()) != 0 ||
            !syncFolderOf(backupPath))
            return false;
    }
    if (movesItemExists(doomed) && !remove(doomed))
        return movesRecordKept(backupPath);
    // A journal without its backup would let a backup that stayed pass for one nobody accounts for:
    // the journal goes only once the tree is gone. A count's new file that a writer left when it
    // was ended goes with the next launch's sweep.
    return removeItem(backupPath + u".journal") && removeItem(readyMarkPath(backupPath)) &&
           removeItem(keptRecordPath(backupPath)) && removeItem(backupPath + u".journal.boots") &&
           syncFolderOf(backupPath);
}

} // namespace UpdateInstaller
