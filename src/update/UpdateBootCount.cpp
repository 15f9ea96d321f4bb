/*
 * Records process starts in a text file beside an update's backup and decides from them whether
 * the update is undone. A start is identified by process id, start time, boot and process-id
 * namespace; judge() compares two of them, and Count::failed() adds up those that ended.
 * countStart() reads the file under the journal's lock, then either writes it back with this start
 * or exchanges the old bundle back. withdrawStart() takes the same lock to remove an entry. Where
 * both locks are needed, the journal's comes first and the folder's second.
 */
#include "UpdateBootCount.h"

#include "ProcessDirectory.h"
#include "ProcessIdentity.h"
#include "StoredFileReader.h"
#include "UpdateBundleFolderLock.h"
#include "UpdateDurableFile.h"
#include "UpdateFaultHooks.h"
#include "UpdateInstaller.h"
#include "UpdateJournalHold.h"
#include "UpdateJournalLock.h"
#include "UpdateLogging.h"

#include <QFileInfo>

#include <limits>
#include <unistd.h>

namespace UpdateBootCount {

namespace {

constexpr qint64 countByteLimit = 64 * 1024;

std::optional<QByteArray> runningBoot()
{
    // An identity given by the fault hooks takes the place of the kernel's, so a different boot
    // can be simulated.
    if (std::optional<QByteArray> given = UpdateFaultHooks::bootIdentity())
        return given;
    return ProcessIdentity::bootIdentity();
}

// A boot identity as the kernel writes it: hexadecimal digits and hyphens.
bool isBootText(QByteArrayView text)
{
    // The boot text becomes one field of a line split at spaces. Admitting no space or line break
    // here keeps the line at the four fields that read() expects.
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (const char c : text) {
        if (!(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

std::optional<CountedStart> startIn(const ProcessDirectory &process, pid_t pid)
{
    const std::optional<quint64> startTime = process.startTime();
    const std::optional<quint64> pidNamespace = process.pidNamespace();
    const std::optional<QByteArray> boot = runningBoot();
    // A start is named by all its parts or not at all: with one of them unknown, a later start
    // could not tell this process from another.
    if (!startTime || !pidNamespace || !boot || !isBootText(*boot))
        return std::nullopt;
    return CountedStart{pid, *startTime, *boot, *pidNamespace};
}

// Writes the count; a count with nothing in it is removed. The caller holds the journal's lock.
bool writeCount(const QString &backupPath, const Count &count)
{
    // An empty list leaves no file behind. The folder is synced after the removal, so that the
    // removed count does not come back after a power loss.
    if (count.starts.isEmpty())
        return UpdateInstaller::removeItem(pathFor(backupPath)) && UpdateInstaller::syncFolderOf(pathFor(backupPath));
    QByteArray text;
    for (const CountedStart &start : count.starts)
        text += lineOf(start);
    return UpdateDurableFile::write(pathFor(backupPath), text);
}

void logUncounted(const UpdateRollbackLog &log, const UpdateInstaller::JournaledBackup &item, const QDateTime &date)
{
    // A channel word that is not known is logged as internal, so the entry is not lost.
    log.record(fromStoredForm<UpdateChannel>(item.journal.channel).value_or(UpdateChannel::internal),
               item.journal.targetVersion, item.journal.targetBuild, QStringLiteral("boot-count-skipped"),
               QStringLiteral("计数锁在两秒内不可得，本次启动未计入"), date);
}

} // namespace

std::optional<CountedStart> thisStart()
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::self();
    return process ? startIn(*process, ::getpid()) : std::nullopt;
}

std::optional<CountedStart> startOf(pid_t pid)
{
    const std::optional<ProcessDirectory> process = ProcessDirectory::open(pid);
    return process ? startIn(*process, pid) : std::nullopt;
}

QString pathFor(const QString &backupPath)
{
    return backupPath + u".journal.boots";
}

QByteArray lineOf(const CountedStart &start)
{
    // Gives for example "4242 98765 1a2b-3c 4026531836" and a line break; read() takes the fields
    // in this order.
    return QByteArray::number(start.pid) + ' ' + QByteArray::number(start.startTime) + ' ' + start.boot + ' ' +
           QByteArray::number(start.pidNamespace) + '\n';
}

Verdict judge(const CountedStart &counted, const CountedStart &judging, bool judgingSeesItsNamespace)
{
    // The order of the tests matters. Process ids and start times mean nothing across boots, and
    // an id names a process only within its namespace, so the kernel is asked last, when both
    // agree.
    if (counted.boot != judging.boot)
        return Verdict::earlierBoot;
    if (counted.pidNamespace != judging.pidNamespace || !judgingSeesItsNamespace)
        return Verdict::unseen;
    // The start time is checked along with the id because the kernel reuses ids: another process
    // with the same id does not pass for the counted one.
    return ProcessIdentity::isRunning(counted.pid, counted.startTime) ? Verdict::running : Verdict::failed;
}

int Count::failed(const CountedStart &judging, bool judgingSeesItsNamespace) const
{
    int ended = 0;
    for (const CountedStart &start : starts) {
        if (judge(start, judging, judgingSeesItsNamespace) == Verdict::failed)
            ++ended;
    }
    return ended;
}

Count read(const QString &backupPath)
{
    const QString path = pathFor(backupPath);
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::readWithoutFollowing(path, countByteLimit);
    if (!bytes) {
        // No file is the ordinary state before the first counted start, so it is not logged.
        if (bytes.error().code != ENOENT)
            qCWarning(lcUpdate, "The boot count %s does not read as a regular file (%s); it counts nothing.",
                      qUtf8Printable(path), qUtf8Printable(bytes.error().description));
        return {};
    }
    Count count;
    for (const QByteArray &line : bytes->split('\n')) {
        // "<pid> <start time> <boot> <namespace>"; anything else counts nothing.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The empty piece after the last line break has one field and is skipped here like any
        // malformed line; the other lines still count.
        if (fields.size() != 4 || !isBootText(fields.at(2)))
            continue;
        bool pidRead = false;
        bool startRead = false;
        bool namespaceRead = false;
        const qint64 pid = fields.at(0).toLongLong(&pidRead);
        const quint64 startTime = fields.at(1).toULongLong(&startRead);
        const quint64 pidNamespace = fields.at(3).toULongLong(&namespaceRead);
        // The id is read as 64 bits and checked before it is narrowed. Otherwise 4294967297 would
        // turn into process 1.
        if (pidRead && startRead && namespaceRead && pid > 0 && pid <= std::numeric_limits<pid_t>::max())
            count.starts.append({pid_t(pid), startTime, fields.at(2), pidNamespace});
    }
    return count;
}

CountOutcome countStart(const QString &currentBundle, std::optional<qint64> runningBuild, const CountedStart &start,
                        const UpdateRollbackLog &log, const QDateTime &date, const WatchLives &watchLives,
                        bool homeIsFree)
{
    CountOutcome outcome;
    // Without a known build nothing can be matched to a journal, and a bundle started under its
    // backup name is not the installed one.
    if (!runningBuild || QFileInfo(currentBundle).fileName().startsWith(UpdateInstaller::backupPrefix))
        return outcome;
    const bool seesItsNamespace = ProcessIdentity::seesOwnNamespace();
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const qint64 target = item.journal.targetBuild;
        // This first look at the ready mark spares finished updates the wait for the lock; it is
        // repeated below once the lock is held.
        if (target != *runningBuild || UpdateInstaller::isMarkedReady(item.backupPath))
            continue;
        const UpdateJournalLock lock(item.backupPath);
        if (!lock.isHeld()) {
            logUncounted(log, item, date);
            continue;
        }
        // Marked ready while this start waited for the lock: nothing to count.
        if (UpdateInstaller::isMarkedReady(item.backupPath))
            continue;
        Count count = read(item.backupPath);
        const int failed = count.failed(start, seesItsNamespace);
        // A start of an earlier boot is gone for good and was no failure: it goes from the count.
        count.starts.removeIf([&start](const CountedStart &counted) {
            // `true` is passed because the namespace plays no part here: judge() settles an
            // earlier boot before it looks at it. Such starts were not in `failed` either, so
            // removing them leaves that number right.
            return judge(counted, start, true) == Verdict::earlierBoot;
        });
        const auto countThisStart = [&] {
            // A start already in the list is not added twice, so counting again changes nothing.
            // The backup is reported in `countedIn` only once the file is written.
            if (!count.starts.contains(start))
                count.starts.append(start);
            if (writeCount(item.backupPath, count))
                outcome.countedIn.append(item.backupPath);
            else
                qCWarning(lcUpdate, "The start of the new build could not be counted.");
        };
        // Any one of these reasons is enough to count this start and go on. With a limit of 1, no
        // failed start means counting; one failed start leads to the undo only if the home is
        // free, the journal is not kept and no watch lives.
        if (failed < failedStartLimit || !homeIsFree || UpdateJournalHold::isKept(item.backupPath) ||
            watchLives(item.backupPath)) {
            countThisStart();
            continue;
        }
        // An install, a launch's resolution or another undo works in the folder: the next start
        // decides.
        const UpdateBundleFolderLock folder(currentBundle, UpdateBundleFolderLock::Wait::no);
        if (!folder.isHeld()) {
            countThisStart();
            continue;
        }
        // `lock` is still held here, so the undo is told not to take the journal's lock itself.
        const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoHeldInstall(
            currentBundle, target,
            UpdateInstaller::UndoReport{QStringLiteral("boot-count-restored"),
                                        QStringLiteral("新版本 %1 次启动均未就绪").arg(failed)},
            UpdateInstaller::exchangeItems, UpdateInstaller::JournalLocking::heldByCaller);
        if (!undone.restored) {
            if (undone.error) {
                const UpdateChannel channel =
                    fromStoredForm<UpdateChannel>(item.journal.channel).value_or(UpdateChannel::internal);
                log.record(channel, item.journal.targetVersion, target, QStringLiteral("boot-count-restore-failed"),
                           QStringLiteral("%1；恢复失败：%2 保留待手动恢复")
                               .arg(undone.error->loggedTo(lcUpdate(), "Restoring the old bundle failed").description,
                                    QFileInfo(item.backupPath).fileName()),
                           date);
            }
            continue;
        }
        // The installed path now holds another build than `runningBuild`, so the remaining
        // journals are not judged against it.
        outcome.restored = currentBundle;
        return outcome;
    }
    return outcome;
}

void withdrawStart(const QString &currentBundle, const CountedStart &start)
{
    // Every journaled backup is searched, whatever its build or ready mark, since the start may
    // stand in more than one count.
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const UpdateJournalLock lock(item.backupPath);
        if (!lock.isHeld()) {
            qCWarning(lcUpdate, "A start that did not fail could not withdraw its count: the journal's lock is taken.");
            continue;
        }
        Count count = read(item.backupPath);
        // A count that does not hold this start is left unwritten.
        if (count.starts.removeAll(start) == 0)
            continue;
        if (!writeCount(item.backupPath, count))
            qCWarning(lcUpdate, "A start that did not own the home could not withdraw its count.");
    }
}

} // namespace UpdateBootCount
