#include "UpdateBootCount.h"

#include "UniqueFileDescriptor.h"
#include "UpdateFaultHooks.h"
#include "UpdateInstaller.h"
#include "UpdateLogging.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace UpdateBootCount {

namespace {

// Writes the count as a new file renamed over the old one, the file and the folder synced.
bool writeCount(const QString &backupPath, int count)
{
    const QByteArray path = QFile::encodeName(pathFor(backupPath));
    const QByteArray temporary = path + ".new";
    const QByteArray text = QByteArray::number(count);
    {
        UpdateFaultHooks::beforeFileSystemCall("open", temporary);
        const UniqueFileDescriptor file(
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file.isValid())
            return false;
        UpdateFaultHooks::beforeFileSystemCall("write", temporary);
        if (::write(file.get(), text.constData(), std::size_t(text.size())) != text.size())
            return false;
        UpdateFaultHooks::beforeFileSystemCall("fsync", temporary);
        if (::fsync(file.get()) != 0)
            return false;
    }
    UpdateFaultHooks::beforeFileSystemCall("rename", temporary + " → " + path);
    return ::rename(temporary.constData(), path.constData()) == 0 && UpdateInstaller::syncFolderOf(pathFor(backupPath));
}

} // namespace

QString pathFor(const QString &backupPath)
{
    return backupPath + u".journal.boots";
}

int counted(const QString &backupPath)
{
    QFile file(pathFor(backupPath));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const int count = file.read(16).trimmed().toInt(&ok);
    return ok && count > 0 ? count : 0;
}

std::optional<QString> countStart(const QString &currentBundle, std::optional<qint64> runningBuild,
                                  const UpdateRollbackLog &log, const QDateTime &date, const WatchLives &watchLives)
{
    if (!runningBuild || QFileInfo(currentBundle).fileName().startsWith(UpdateInstaller::backupPrefix))
        return std::nullopt;
    for (const UpdateInstaller::JournaledBackup &item : UpdateInstaller::journaledBackups(currentBundle)) {
        const qint64 target = item.journal.targetBuild;
        if (target != *runningBuild || UpdateInstaller::isMarkedReady(item.backupPath))
            continue;
        const int earlier = counted(item.backupPath);
        if (earlier < failedStartLimit || watchLives(item.backupPath)) {
            if (!writeCount(item.backupPath, earlier + 1))
                qCWarning(lcUpdate, "The start of the new build could not be counted.");
            continue;
        }
        const UpdateInstaller::UndoOutcome undone = UpdateInstaller::undoInstall(currentBundle, target);
        const UpdateChannel channel = fromStoredForm<UpdateChannel>(item.journal.channel).value_or(UpdateChannel::internal);
        if (!undone.restored) {
            if (undone.error)
                log.record(channel, item.journal.targetVersion, target, QStringLiteral("boot-count-restore-failed"),
                           QStringLiteral("%1；恢复失败：%2 保留待手动恢复")
                               .arg(undone.error->loggedTo(lcUpdate(), "Restoring the old bundle failed").description,
                                    QFileInfo(item.backupPath).fileName()),
                           date);
            continue;
        }
        log.record(channel, item.journal.targetVersion, target, QStringLiteral("boot-count-restored"),
                   QStringLiteral("新版本 %1 次启动均未就绪").arg(earlier), date);
        return currentBundle;
    }
    return std::nullopt;
}

} // namespace UpdateBootCount
