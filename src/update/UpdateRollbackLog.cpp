/*
 * Formats one event as a text line and appends it to the log file, or searches the end of that
 * file for a text. Both kinds of record share the formatter and the append step and differ in
 * whether the line is synced and the result handed back. No descriptor is kept open, so each call
 * finds whatever stands at the path at that moment.
 */
#include "UpdateRollbackLog.h"

#include "StoredDate.h"
#include "UniqueFileDescriptor.h"
#include "UpdateLogging.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Version "1.4" with build 212 gives "target=1.4(212)". Nothing is escaped, so a caller has to
// keep line feeds out of the texts if the entry is to stay on one line.
QByteArray rollbackLogLine(UpdateChannel channel, const QString &targetVersion, qint64 targetBuild,
                           const QString &category, const QString &reason, const QDateTime &date)
{
    const QString line = StoredDate::toIso8601(date) + u" channel=" + storedWordView(channel) + u" target=" +
                         targetVersion + u'(' + QString::number(targetBuild) + u") category=" + category +
                         u" reason=" + reason + u'\n';
    return line.toUtf8();
}

} // namespace

void UpdateRollbackLog::record(UpdateChannel channel, const QString &targetVersion, qint64 targetBuild,
                               const QString &category, const QString &reason, const QDateTime &date) const
{
    append(rollbackLogLine(channel, targetVersion, targetBuild, category, reason, date), false);
}

bool UpdateRollbackLog::recordDurably(UpdateChannel channel, const QString &targetVersion, qint64 targetBuild,
                                      const QString &category, const QString &reason, const QDateTime &date) const
{
    return append(rollbackLogLine(channel, targetVersion, targetBuild, category, reason, date), true);
}

bool UpdateRollbackLog::append(const QByteArray &bytes, bool durably) const
{
    // Appends to the log that exists or creates it; never through a link, and never blocked by a
    // named pipe standing in its place.
    const UniqueFileDescriptor file(
        ::open(QFile::encodeName(m_filePath).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
    // A link at the path fails here, and so does a named pipe that nobody reads.
    if (!file.isValid()) {
        qCWarning(lcUpdate, "A line of the rollback log %s was dropped: it cannot be opened (%s).",
                  qUtf8Printable(m_filePath), std::strerror(errno));
        return false;
    }
    struct stat status;
    // A named pipe with a reader does open for writing, so the type has to be checked on the open
    // descriptor.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        qCWarning(lcUpdate, "A line of the rollback log %s was dropped: it is not a regular file.",
                  qUtf8Printable(m_filePath));
        return false;
    }
    // One write of the whole line, so that a line is never split by another writer's.
    ssize_t written = -1;
    // Repeated only when a signal came before any byte was written. The rest of a short write is
    // not sent after it, since it could land behind another writer's line.
    do {
        written = ::write(file.get(), bytes.constData(), std::size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written != ssize_t(bytes.size())) {
        qCWarning(lcUpdate, "A line of the rollback log %s was not written whole.",
                  qUtf8Printable(m_filePath));
        return false;
    }
    // When the sync fails, the answer is false although the line may already be in the file.
    return !durably || ::fsync(file.get()) == 0;
}

bool UpdateRollbackLog::holds(QByteArrayView text) const
{
    constexpr qint64 tail = 1024 * 1024;
    const UniqueFileDescriptor file(::open(QFile::encodeName(m_filePath).constData(),
                                           O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // A file of 3 MiB is read from 2 MiB on; a shorter one from its start. A text that straddles
    // that point is not found.
    const qint64 from = std::max<qint64>(0, qint64(status.st_size) - tail);
    QByteArray bytes(qsizetype(qint64(status.st_size) - from), Qt::Uninitialized);
    qsizetype read = 0;
    while (read < bytes.size()) {
        const ssize_t count = ::pread(file.get(), bytes.data() + read, std::size_t(bytes.size() - read), from + read);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means that the file became shorter after its size was read; the truncate below then
        // drops the bytes that were never filled.
        if (count <= 0)
            break;
        read += count;
    }
    bytes.truncate(read);
    return bytes.contains(text);
}
