#include "UpdateInstaller.h"

#include "ApplicationBundle.h"
#include "DescriptorTreeRemoval.h"
#include "DirectoryEntryReader.h"
#include "ReleaseInfo.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"
#include "UpdateBundleFolderLock.h"
#include "UpdateFaultHooks.h"
#include "UpdateJournalHold.h"
#include "UpdateJournalLock.h"
#include "UpdateLogging.h"
#include "UpdateUndoRecord.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype launchJournalByteLimit = 64 * 1024;

bool launchItemExists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The build a bundle's Info.plist declares; nothing without a readable bundle or a decimal build.
std::optional<qint64> launchBuildAt(const QString &bundlePath)
{
    const ApplicationBundle bundle = ApplicationBundle::atPath(bundlePath);
    if (!bundle.isValid())
        return std::nullopt;
    return ReleaseInfo::current(bundle).buildNumberInt();
}

// A backup that an undo may put back: its Info.plist readable with a build other than the update's
// target (the old build), its executable a regular file its owner may run.
bool launchIsWholeBackup(const QString &backupPath, qint64 targetBuild)
{
    const ApplicationBundle bundle = ApplicationBundle::atPath(backupPath);
    if (!bundle.isValid())
        return false;
    const std::optional<qint64> build = ReleaseInfo::current(bundle).buildNumberInt();
    const std::optional<struct stat> executable = bundle.executableStatus();
    return build && *build != targetBuild && executable && S_ISREG(executable->st_mode) &&
           (executable->st_mode & S_IXUSR);
}

// Writes the launch's lines under the journal's channel and target.
class LaunchLog
{
public:
    LaunchLog(const UpdateRollbackLog &log, const QDateTime &date) : m_log(log), m_date(date) {}

    void record(const UpdateBackupJournal &journal, const QString &category, const QString &reason) const
    {
        const UpdateChannel channel = fromStoredForm<UpdateChannel>(journal.channel).value_or(UpdateChannel::internal);
        m_log.record(channel, journal.targetVersion, journal.targetBuild, category, reason, m_date);
    }

private:
    const UpdateRollbackLog &m_log;
    const QDateTime &m_date;
};

void launchRemoveBackup(const UpdateInstaller::JournaledBackup &item, const LaunchLog &log, const QString &category)
{
    if (!UpdateInstaller::stageCleanup(item.backupPath))
        log.record(item.journal, category, QStringLiteral("无法删除 %1").arg(item.backupPath));
}

// One journaled update, seen from a launch of the copy that runs `runningBuild`, under the bundle
// folder's lock (the durable states and who finishes each: UpdateInstaller.h).
void launchResolve(const UpdateInstaller::JournaledBackup &item, const QString &currentBundle,
                   std::optional<qint64> runningBuild, const LaunchLog &log)
{
    const qint64 target = item.journal.targetBuild;
    if (!launchItemExists(currentBundle)) {
        if (!launchItemExists(item.backupPath)) {
            launchRemoveBackup(item, log, QStringLiteral("backup-remove-failed"));
            return;
        }
        if (launchIsWholeBackup(item.backupPath, target) &&
            UpdateInstaller::stageRestoreBackup(item.backupPath, currentBundle)) {
            UpdateInstaller::stageCleanup(item.backupPath);
            log.record(item.journal, QStringLiteral("launch-restored"), QFileInfo(item.backupPath).fileName());
        } else {
            log.record(item.journal, QStringLiteral("launch-restore-failed"),
                       QStringLiteral("%1 保留待手动恢复").arg(item.backupPath));
        }
        return;
    }
    if (launchBuildAt(currentBundle) == target) {
        // The update is in place. Its backup goes only once the new build has marked it ready,
        // durably; until then the old build may still take the installed path back.
        if (runningBuild == target && UpdateInstaller::isMarkedReady(item.backupPath))
            launchRemoveBackup(item, log, QStringLiteral("backup-remove-failed"));
        return;
    }
    // The exchange never happened or was undone: what waits under the backup name is the unused
    // new build. Anything else there is left for a person, without a journal, so it is reported.
    if (launchItemExists(item.backupPath) && launchBuildAt(item.backupPath) != target) {
        UpdateInstaller::removeItem(item.backupPath + u".journal");
        return;
    }
    launchRemoveBackup(item, log, QStringLiteral("unused-update-remove-failed"));
}

// The new build's own start marks its update ready, without the bundle folder's lock: the mark is one
// new file beside the journal, made under the journal's lock, and the relaunch watch stands down at
// it. Made only when the installed path holds the build this process runs.
void launchMarkReady(const QString &currentBundle, std::optional<qint64> runningBuild, const LaunchLog &log)
{
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const qint64 target = item.journal.targetBuild;
        if (item.backupPath == currentBundle || runningBuild != target || UpdateInstaller::isMarkedReady(item.backupPath) ||
            launchBuildAt(currentBundle) != target)
            continue;
        if (!UpdateInstaller::markReady(item.backupPath))
            log.record(item.journal, QStringLiteral("ready-mark-failed"), UpdateInstaller::readyMarkPath(item.backupPath));
    }
}

// What belongs to an update whose journal is gone: a doomed tree ("<backup>.doomed") and the files
// kept beside the journal ("<backup>.journal.ready", ".kept", ".boots", a writer's
// ".boots.<pid>.new"). A removal of the backup takes the journal first and the rest after it; one
// cut short leaves them here.
void launchSweepOrphans(const QString &currentBundle)
{
    const QString parentPath = QFileInfo(currentBundle).path();
    const UniqueFileDescriptor parent(
        ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return;
    const QByteArray prefix = UpdateInstaller::backupPrefix.toUtf8();
    QList<QByteArray> orphans;
    DirectoryEntryReader reader(parent.get());
    while (const auto name = reader.next()) {
        // An undo's record outlives its journal until a start has told it (UpdateUndoRecord).
        if (!name->view().startsWith(prefix) || UpdateUndoRecord::isRecordName(name->view()))
            continue;
        const qsizetype satellite = name->view().indexOf(".journal.");
        QByteArray journal;
        if (name->view().endsWith(".doomed"))
            journal = name->view().chopped(7).toByteArray() + ".journal";
        else if (satellite > 0)
            journal = name->view().first(satellite + 8).toByteArray();
        else
            continue;
        struct stat status
        {
        };
        if (::fstatat(parent.get(), journal.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            orphans.append(name->view().toByteArray());
    }
    for (const QByteArray &name : std::as_const(orphans))
        UpdateInstaller::removeItem(parentPath + u'/' + QFile::decodeName(name));
}

// Journals that do not read and whose backup name holds nothing: what an install left when it ended
// between creating its journal and writing it. A journal that does not read beside a tree stays, so
// that the tree is reported (handleResidueAtLaunch).
void launchSweepUnreadableJournals(const QString &currentBundle)
{
    const QString parentPath = QFileInfo(currentBundle).path();
    QStringList readable;
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle))
        readable.append(item.backupPath + u".journal");
    const UniqueFileDescriptor parent(
        ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return;
    const QByteArray prefix = UpdateInstaller::backupPrefix.toUtf8();
    QStringList unreadable;
    DirectoryEntryReader reader(parent.get());
    while (const auto name = reader.next()) {
        if (!name->view().startsWith(prefix) || !name->view().endsWith(".journal"))
            continue;
        const QString journal = parentPath + u'/' + QFile::decodeName(name->view().toByteArray());
        struct stat status
        {
        };
        if (!readable.contains(journal) &&
            ::fstatat(parent.get(), name->view().chopped(8).toByteArray().constData(), &status,
                      AT_SYMLINK_NOFOLLOW) != 0 &&
            errno == ENOENT)
            unreadable.append(journal);
    }
    for (const QString &journal : std::as_const(unreadable))
        UpdateInstaller::removeItem(journal);
}

void launchSweepAttempts(const StandardLocations &locations, const QDateTime &date)
{
    const UpdateInstaller::Result<QString> root = UpdateInstaller::stagingRoot(locations);
    if (!root)
        return;
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(*root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid())
        return;
    const qint64 cutoff = date.toSecsSinceEpoch() - UpdateInstaller::staleAttemptSeconds;
    QList<QByteArray> stale;
    DirectoryEntryReader reader(folder.get());
    while (const auto name = reader.next()) {
        struct stat status
        {
        };
        if (::fstatat(folder.get(), name->bytes, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
            qint64(status.st_mtim.tv_sec) < cutoff)
            stale.append(name->view().toByteArray());
    }
    for (const QByteArray &name : std::as_const(stale))
        DescriptorTreeRemoval::remove(*root + u'/' + QFile::decodeName(name));
}

} // namespace

namespace UpdateInstaller {

QList<JournaledBackup> journaledBackups(const QString &currentBundle)
{
    const QString parentPath = QFileInfo(currentBundle).path();
    const UniqueFileDescriptor parent(
        ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return {};
    const QByteArray prefix = backupPrefix.toUtf8();
    QList<QByteArray> journals;
    DirectoryEntryReader reader(parent.get());
    while (const auto name = reader.next()) {
        if (name->view().startsWith(prefix) && name->view().endsWith(".journal"))
            journals.append(name->view().toByteArray());
    }
    QList<JournaledBackup> found;
    for (const QByteArray &name : std::as_const(journals)) {
        // A pipe or device planted under a journal's name neither blocks the open nor is read; a
        // file far longer than any journal is not one.
        const UniqueFileDescriptor file(
            ::openat(parent.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.isValid())
            continue;
        const std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), launchJournalByteLimit);
        const std::optional<UpdateBackupJournal> journal = bytes ? UpdateBackupJournal::decoded(*bytes) : std::nullopt;
        if (!journal)
            continue;
        const QString backup = parentPath + u'/' + QFile::decodeName(name.chopped(8));
        // The journal must name the backup it lies beside.
        if (QFileInfo(backup).fileName() != backupPrefix + journal->transactionID)
            continue;
        found.append({backup, *journal});
    }
    return found;
}

std::optional<PendingUpdate> pendingRelaunch(const QString &currentBundle, std::optional<qint64> runningBuild)
{
    const std::optional<qint64> installed = launchBuildAt(currentBundle);
    if (!installed || installed == runningBuild)
        return std::nullopt;
    for (const JournaledBackup &item : journaledBackups(currentBundle)) {
        if (item.journal.targetBuild == *installed)
            return PendingUpdate{item.journal.targetVersion, item.journal.targetBuild};
    }
    return std::nullopt;
}

void finishAtLaunch(const QString &currentBundle, std::optional<qint64> runningBuild,
                    const UpdateRollbackLog &rollbackLog, const QDateTime &date, const StandardLocations &locations)
{
    const LaunchLog log(rollbackLog, date);
    launchMarkReady(currentBundle, runningBuild, log);
    // An install or a launch under way (maybe from another home) has the folder; this launch then
    // changes nothing more there, and the next one resolves what is left.
    const UpdateBundleFolderLock lock(currentBundle, UpdateBundleFolderLock::Wait::no);
    if (lock.isHeld()) {
        for (const JournaledBackup &item : journaledBackups(currentBundle)) {
            // This process runs from that backup: its journal is the installed build's to resolve.
            if (item.backupPath != currentBundle)
                launchResolve(item, currentBundle, runningBuild, log);
        }
        launchSweepOrphans(currentBundle);
        launchSweepUnreadableJournals(currentBundle);
    }
    launchSweepAttempts(locations, date);
}

QString readyMarkPath(const QString &backupPath)
{
    return backupPath + u".journal.ready";
}

bool markReady(const QString &backupPath)
{
    // Never between an undo's look at the mark and its exchange.
    const UpdateJournalLock lock(backupPath);
    if (!lock.isHeld())
        return false;
    const QByteArray path = QFile::encodeName(readyMarkPath(backupPath));
    UpdateFaultHooks::beforeFileSystemCall("open", path);
    const UniqueFileDescriptor mark(
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!mark.isValid())
        return errno == EEXIST && isMarkedReady(backupPath);
    // Durable, the file and its entry in the folder, before anything counts on it.
    UpdateFaultHooks::beforeFileSystemCall("fsync", path);
    if (::fsync(mark.get()) == 0 && syncFolderOf(readyMarkPath(backupPath)))
        return true;
    removeItem(readyMarkPath(backupPath));
    return false;
}

bool isMarkedReady(const QString &backupPath)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(readyMarkPath(backupPath)).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

std::optional<QString> returnToInstalledPath(const QString &runningBundle, std::optional<qint64> runningBuild,
                                             const UpdateRollbackLog &rollbackLog, const QDateTime &date,
                                             bool homeIsFree, const ExchangeFunction &exchange)
{
    // Another copy runs on the home: this start is a second launch, whatever bundle it runs from.
    if (!homeIsFree || !QFileInfo(runningBundle).fileName().startsWith(backupPrefix))
        return std::nullopt;
    const QString folder = QFileInfo(runningBundle).path();
    const LaunchLog log(rollbackLog, date);
    const UpdateBundleFolderLock lock(runningBundle, UpdateBundleFolderLock::Wait::no);
    if (!lock.isHeld())
        return std::nullopt;
    for (const JournaledBackup &item : journaledBackups(runningBundle)) {
        if (item.backupPath != runningBundle)
            continue;
        // The installed path the journal names, beside this backup and nowhere else.
        const QString installed = item.journal.originalPath;
        if (QFileInfo(installed).path() != folder || QFileInfo(installed).fileName().startsWith(backupPrefix))
            return std::nullopt;
        const qint64 target = item.journal.targetBuild;
        // The copy that installed the update still runs (this start ran its program just before the
        // exchange): the update is that copy's to finish.
        if (UpdateJournalHold::isKept(item.backupPath))
            return std::nullopt;
        const UpdateJournalLock journalLock(item.backupPath);
        if (!journalLock.isHeld() || isMarkedReady(item.backupPath) || runningBuild == target ||
            launchBuildAt(installed) != target || !launchIsWholeBackup(item.backupPath, target))
            return std::nullopt;
        const QString category = QStringLiteral("backup-start-restored");
        const QString reason = QFileInfo(item.backupPath).fileName();
        if (!UpdateUndoRecord::write(item.backupPath, UpdateUndoRecord::Record::made(category, reason, item.journal)))
            qCWarning(lcUpdate, "The undo by a start of the backup could not be recorded before it began.");
        if (const std::optional<SystemError> failure = exchange(runningBundle, installed)) {
            UpdateUndoRecord::remove(item.backupPath);
            log.record(item.journal, QStringLiteral("backup-start-restore-failed"),
                       failure->loggedTo(lcUpdate(), "Exchanging the backup back failed").description);
            return std::nullopt;
        }
        // The new build now waits under the backup name.
        if (!stageCleanup(item.backupPath))
            log.record(item.journal, QStringLiteral("unused-update-remove-failed"),
                       QStringLiteral("无法删除 %1").arg(item.backupPath));
        // The start over from the installed path tells it.
        return installed;
    }
    return std::nullopt;
}

UndoOutcome undoInstall(const QString &currentBundle, qint64 targetBuild, const std::optional<UndoReport> &report,
                        const ExchangeFunction &exchange)
{
    const UpdateBundleFolderLock lock(currentBundle, UpdateBundleFolderLock::Wait::yes);
    return undoHeldInstall(currentBundle, targetBuild, report, exchange);
}

UndoOutcome undoHeldInstall(const QString &currentBundle, qint64 targetBuild, const std::optional<UndoReport> &report,
                            const ExchangeFunction &exchange, JournalLocking locking)
{
    for (const JournaledBackup &item : journaledBackups(currentBundle)) {
        if (item.journal.targetBuild != targetBuild)
            continue;
        // From the look at the ready mark to the exchange, no mark lands.
        std::optional<UpdateJournalLock> journalLock;
        if (locking == JournalLocking::take && !journalLock.emplace(item.backupPath).isHeld())
            return {false, item.backupPath, SystemError::fromErrno(EWOULDBLOCK)};
        // Not in place: the old build is where it was, or was put back.
        if (launchBuildAt(currentBundle) != targetBuild)
            return {true, item.backupPath, std::nullopt};
        // A ready update stays; only a whole backup is put back.
        if (isMarkedReady(item.backupPath))
            return {false, item.backupPath, std::nullopt};
        if (!launchIsWholeBackup(item.backupPath, targetBuild))
            return {false, item.backupPath, SystemError::fromErrno(ENOENT)};
        const UpdateUndoRecord::Record record = UpdateUndoRecord::Record::made(
            report ? report->category : QString(), report ? report->reason : QString(), item.journal);
        if (report && !UpdateUndoRecord::write(item.backupPath, record))
            qCWarning(lcUpdate, "The undo of build %lld could not be recorded before it began.",
                      static_cast<long long>(targetBuild));
        if (std::optional<SystemError> failure = exchange(item.backupPath, currentBundle)) {
            UpdateUndoRecord::remove(item.backupPath);
            return {false, item.backupPath, std::move(failure)};
        }
        journalLock.reset();
        // The new build now waits under the backup name; removing it is housekeeping that the next
        // launch repeats if it fails here.
        stageCleanup(item.backupPath);
        if (report && report->toldHereIn)
            UpdateUndoRecord::tellHere(item.backupPath, record, *report->toldHereIn, report->date);
        return {true, item.backupPath, std::nullopt};
    }
    return {};
}

std::optional<SystemError> settlePendingUpdates(const QString &currentBundle,
                                                const ExchangeFunction &exchange)
{
    for (const JournaledBackup &item : journaledBackups(currentBundle)) {
        const qint64 target = item.journal.targetBuild;
        if (launchBuildAt(currentBundle) == target && !isMarkedReady(item.backupPath) &&
            launchItemExists(item.backupPath)) {
            // Installed and never run: the build this process runs goes back to the installed path.
            const UndoOutcome undone = undoHeldInstall(currentBundle, target, std::nullopt, exchange);
            if (undone.error)
                return undone.error;
            continue;
        }
        if (!stageCleanup(item.backupPath))
            return SystemError::fromErrno(EBUSY);
    }
    return std::nullopt;
}

} // namespace UpdateInstaller
