#include "UpdateBootCount.h"

#include "ProcessIdentity.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"
#include "UpdateDurableFile.h"
#include "UpdateFaultHooks.h"
#include "UpdateInstaller.h"
#include "UpdateLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateBootCount {

namespace {

constexpr qint64 countByteLimit = 64 * 1024;
// How long a start waits for another start that is changing the same count.
constexpr int countLockAttempts = 200;
constexpr unsigned long countLockRetryMilliseconds = 10;

// The exclusive lock on one update's count: a flock on its journal, opened without blocking or
// following a link. Another start holds it only while it reads and rewrites the count; a holder
// that never lets go is waited out for two seconds, then the count is changed without the lock.
class CountLock
{
public:
    explicit CountLock(const QString &backupPath)
        : m_journal(::open(QFile::encodeName(backupPath + u".journal").constData(),
                           O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY))
    {
        struct stat status
        {
        };
        if (!m_journal.isValid() || ::fstat(m_journal.get(), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        for (int attempt = 0; attempt < countLockAttempts; ++attempt) {
            if (::flock(m_journal.get(), LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break;
            QThread::msleep(countLockRetryMilliseconds);
        }
        qCWarning(lcUpdate, "The boot count of %s is changed without its lock.", qUtf8Printable(backupPath));
    }

private:
    UniqueFileDescriptor m_journal;
};

QByteArray countText(const Count &count)
{
    QByteArray text;
    if (count.anonymous > 0)
        text += QByteArray::number(count.anonymous) + '\n';
    for (const CountedStart &start : count.starts)
        text += QByteArray::number(start.pid) + ' ' + QByteArray::number(start.startTime) + '\n';
    return text;
}

// Writes the count; a count with nothing in it is removed.
bool writeCount(const QString &backupPath, const Count &count)
{
    if (count.starts.isEmpty() && count.anonymous == 0)
        return UpdateInstaller::removeItem(pathFor(backupPath)) && UpdateInstaller::syncFolderOf(pathFor(backupPath));
    return UpdateDurableFile::write(pathFor(backupPath), countText(count));
}

} // namespace

std::optional<CountedStart> thisStart()
{
    const std::optional<quint64> startTime = ProcessIdentity::ownStartTime();
    if (!startTime)
        return std::nullopt;
    return CountedStart{::getpid(), *startTime};
}

QString pathFor(const QString &backupPath)
{
    return backupPath + u".journal.boots";
}

int Count::failed() const
{
    int ended = anonymous;
    for (const CountedStart &start : starts) {
        if (!ProcessIdentity::isRunning(start.pid, start.startTime))
            ++ended;
    }
    return ended;
}

Count read(const QString &backupPath)
{
    const QString path = pathFor(backupPath);
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::readWithoutFollowing(path, countByteLimit);
    if (!bytes) {
        if (bytes.error().code != ENOENT)
            qCWarning(lcUpdate, "The boot count %s does not read as a regular file (%s); it counts nothing.",
                      qUtf8Printable(path), qUtf8Printable(bytes.error().description));
        return {};
    }
    Count count;
    for (const QByteArray &line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool firstRead = false;
        bool secondRead = false;
        const qint64 first = fields.value(0).toLongLong(&firstRead);
        if (fields.size() == 1 && firstRead && first > 0 && first < 1024) {
            count.anonymous += int(first);
        } else if (fields.size() == 2 && firstRead && first > 0 && first <= std::numeric_limits<pid_t>::max()) {
            const quint64 startTime = fields.value(1).toULongLong(&secondRead);
            if (secondRead)
                count.starts.append({pid_t(first), startTime});
        }
    }
    return count;
}

std::optional<QString> countStart(const QString &currentBundle, std::optional<qint64> runningBuild,
                                  const CountedStart &start, const UpdateRollbackLog &log, const QDateTime &date,
                                  const WatchLives &watchLives)
{
    if (!runningBuild || QFileInfo(currentBundle).fileName().startsWith(UpdateInstaller::backupPrefix))
        return std::nullopt;
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const qint64 target = item.journal.targetBuild;
        if (target != *runningBuild || UpdateInstaller::isMarkedReady(item.backupPath))
            continue;
        const CountLock lock(item.backupPath);
        Count count = read(item.backupPath);
        const int failed = count.failed();
        if (failed < failedStartLimit || watchLives(item.backupPath)) {
            if (!count.starts.contains(start))
                count.starts.append(start);
            if (!writeCount(item.backupPath, count))
                qCWarning(lcUpdate, "The start of the new build could not be counted.");
            continue;
        }
        const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(
            currentBundle, target,
            UpdateInstaller::UndoReport{QStringLiteral("boot-count-restored"),
                                        QStringLiteral("新版本 %1 次启动均未就绪").arg(failed)});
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
        return currentBundle;
    }
    return std::nullopt;
}

void withdrawStart(const QString &currentBundle, const CountedStart &start)
{
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const CountLock lock(item.backupPath);
        Count count = read(item.backupPath);
        if (count.starts.removeAll(start) == 0)
            continue;
        if (!writeCount(item.backupPath, count))
            qCWarning(lcUpdate, "A start that did not own the home could not withdraw its count.");
    }
}

} // namespace UpdateBootCount
