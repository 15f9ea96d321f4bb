#include "UpdateRollbackLog.h"

#include "StoredDate.h"
#include "UniqueFileDescriptor.h"
#include "UpdateLogging.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    const QByteArray bytes = rollbackLogLine(channel, targetVersion, targetBuild, category, reason, date);
    // Appends to the log that exists or creates it; never through a link, and never blocked by a
    // named pipe standing in its place.
    const UniqueFileDescriptor file(
        ::open(QFile::encodeName(m_filePath).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
    if (!file.isValid()) {
        qCWarning(lcUpdate, "A line of the rollback log %s was dropped: it cannot be opened (%s).",
                  qUtf8Printable(m_filePath), std::strerror(errno));
        return;
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        qCWarning(lcUpdate, "A line of the rollback log %s was dropped: it is not a regular file.",
                  qUtf8Printable(m_filePath));
        return;
    }
    // One write of the whole line, so that a line is never split by another writer's.
    ssize_t written = -1;
    do {
        written = ::write(file.get(), bytes.constData(), std::size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written != ssize_t(bytes.size()))
        qCWarning(lcUpdate, "A line of the rollback log %s was not written whole.",
                  qUtf8Printable(m_filePath));
}
