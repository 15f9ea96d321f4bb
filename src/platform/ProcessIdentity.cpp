#include "ProcessIdentity.h"

#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A small file of /proc, read whole; nothing when the process is gone.
std::optional<QByteArray> procFile(pid_t pid, const char *name)
{
    if (pid < 1)
        return std::nullopt;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + '/' + name;
    const UniqueFileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), 64 * 1024);
    return bytes ? std::optional<QByteArray>(*bytes) : std::nullopt;
}

// The fields of /proc/<pid>/stat after the command name, which may hold spaces and parentheses:
// the first of them is field 3 (the state).
std::optional<QList<QByteArray>> statFieldsAfterName(pid_t pid)
{
    const std::optional<QByteArray> text = procFile(pid, "stat");
    if (!text)
        return std::nullopt;
    const qsizetype close = text->lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    return text->mid(close + 1).trimmed().split(' ');
}

} // namespace

namespace ProcessIdentity {

std::optional<quint64> startTime(pid_t pid)
{
    const std::optional<QList<QByteArray>> fields = statFieldsAfterName(pid);
    constexpr qsizetype startTimeField = 22 - 3;
    if (!fields || fields->size() <= startTimeField)
        return std::nullopt;
    bool ok = false;
    const quint64 ticks = fields->at(startTimeField).toULongLong(&ok);
    return ok ? std::optional<quint64>(ticks) : std::nullopt;
}

std::optional<quint64> ownStartTime()
{
    return startTime(::getpid());
}

bool isRunning(pid_t pid, quint64 startTime)
{
    const std::optional<QList<QByteArray>> fields = statFieldsAfterName(pid);
    constexpr qsizetype startTimeField = 22 - 3;
    if (!fields || fields->size() <= startTimeField || fields->first() == "Z" || fields->first() == "X")
        return false;
    bool ok = false;
    return fields->at(startTimeField).toULongLong(&ok) == startTime && ok;
}

bool runsAsThisUser(pid_t pid)
{
    const std::optional<QByteArray> status = procFile(pid, "status");
    if (!status)
        return false;
    for (const QByteArray &line : status->split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:	real	effective	saved	filesystem"
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        bool realRead = false;
        bool effectiveRead = false;
        return ids.size() >= 2 && ids.at(0).toUInt(&realRead) == ::getuid() && realRead &&
               ids.at(1).toUInt(&effectiveRead) == ::geteuid() && effectiveRead;
    }
    return false;
}

} // namespace ProcessIdentity
