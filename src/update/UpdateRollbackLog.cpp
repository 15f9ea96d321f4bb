#include "UpdateRollbackLog.h"

#include "StoredDate.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends to the log that exists, or creates it when there is none; an existing log that cannot be
// opened for appending is left as it is.
int openRollbackLog(const QByteArray &path)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int appending = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (appending >= 0 || errno != ENOENT)
            return appending;
        const int created =
            ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Another writer may have made it in between: append to theirs.
        if (created >= 0 || errno != EEXIST)
            return created;
    }
    return -1;
}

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
    const int descriptor = openRollbackLog(QFile::encodeName(m_filePath));
    if (descriptor < 0)
        return;
    // One write of the whole line, so that a line is never split by another writer's.
    ssize_t written = -1;
    do {
        written = ::write(descriptor, bytes.constData(), std::size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    ::close(descriptor);
}
