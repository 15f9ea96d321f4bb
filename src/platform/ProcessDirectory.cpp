/*
 * Answers questions about one process from the text files and links in its /proc folder, reached
 * through a descriptor that open() or self() obtains first. Text comes through file() and links
 * through linkAt(), and the getters parse what they get on the spot. Nothing is cached, so two
 * calls may see different moments of the process. What cannot be opened or parsed comes back as an
 * empty optional, or as false from runsAsThisUser().
 */
#include "ProcessDirectory.h"

#include "StoredFileReader.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 processFileLimit = 64 * 1024;

// readlinkat() adds no terminating zero, so the returned length alone marks the end of the target;
// a failure (-1) and an empty target both give nothing.
std::optional<QByteArray> linkAt(int folder, const char *name)
{
    char buffer[4096] = {};
    const ssize_t length = ::readlinkat(folder, name, buffer, sizeof buffer);
    if (length < 1)
        return std::nullopt;
    return QByteArray(buffer, qsizetype(length));
}

} // namespace

std::optional<ProcessDirectory> ProcessDirectory::open(pid_t pid)
{
    // Zero and negative numbers name no single process, so they are refused before a path is
    // built.
    if (pid < 1)
        return std::nullopt;
    const QByteArray path = "/proc/" + QByteArray::number(pid);
    UniqueFileDescriptor folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::nullopt;
    return ProcessDirectory(std::move(folder));
}

std::optional<ProcessDirectory> ProcessDirectory::self()
{
    // The kernel resolves /proc/self during this call, so it works even where getpid() is not the
    // id that /proc uses.
    UniqueFileDescriptor folder(::open("/proc/self", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::nullopt;
    return ProcessDirectory(std::move(folder));
}

std::optional<QByteArray> ProcessDirectory::file(const char *name) const
{
    const UniqueFileDescriptor file(::openat(m_folder.get(), name, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), processFileLimit);
    return bytes ? std::optional<QByteArray>(*std::move(bytes)) : std::nullopt;
}

// The fields of stat after the command name, which may hold spaces and parentheses: the first of
// them is field 3 (the state).
std::optional<QList<QByteArray>> ProcessDirectory::statFieldsAfterName() const
{
    const std::optional<QByteArray> text = file("stat");
    if (!text)
        return std::nullopt;
    // The last ')' ends the name whatever it holds: "42 (a) b) S 1" leaves "S" and "1". Without
    // trimmed() the space after the name would become an empty first field.
    const qsizetype close = text->lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    return text->mid(close + 1).trimmed().split(' ');
}

std::optional<pid_t> ProcessDirectory::pid() const
{
    const std::optional<QByteArray> text = file("stat");
    if (!text)
        return std::nullopt;
    bool read = false;
    const qint64 value = text->left(text->indexOf(' ')).toLongLong(&read);
    return read && value > 0 ? std::optional<pid_t>(pid_t(value)) : std::nullopt;
}

std::optional<char> ProcessDirectory::state() const
{
    const std::optional<QList<QByteArray>> fields = statFieldsAfterName();
    if (!fields || fields->isEmpty() || fields->first().size() != 1)
        return std::nullopt;
    return fields->first().at(0);
}

std::optional<quint64> ProcessDirectory::startTime() const
{
    const std::optional<QList<QByteArray>> fields = statFieldsAfterName();
    // The list starts at field 3, so field 22 is at index 19 and at least 20 entries are needed.
    constexpr qsizetype startTimeField = 22 - 3;
    if (!fields || fields->size() <= startTimeField)
        return std::nullopt;
    bool read = false;
    const quint64 ticks = fields->at(startTimeField).toULongLong(&read);
    return read ? std::optional<quint64>(ticks) : std::nullopt;
}

bool ProcessDirectory::runsAsThisUser() const
{
    const std::optional<QByteArray> status = file("status");
    if (!status)
        return false;
    for (const QByteArray &line : status->split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:	real	effective	saved	filesystem"
        const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
        // toUInt() gives 0 for text that is no number, which would equal root's id, so the flags
        // are checked too, each after the call that sets it.
        bool realRead = false;
        bool effectiveRead = false;
        return ids.size() >= 2 && ids.at(0).toUInt(&realRead) == ::getuid() && realRead &&
               ids.at(1).toUInt(&effectiveRead) == ::geteuid() && effectiveRead;
    }
    return false;
}

std::optional<QByteArray> ProcessDirectory::executable() const
{
    std::optional<QByteArray> path = linkAt(m_folder.get(), "exe");
    static constexpr QByteArrayView deletedMark = " (deleted)";
    if (path && path->endsWith(deletedMark))
        path->chop(deletedMark.size());
    if (!path || path->isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QList<QByteArray>> ProcessDirectory::arguments() const
{
    const std::optional<QByteArray> text = file("cmdline");
    if (!text)
        return std::nullopt;
    // Just one empty word is dropped below, so a last argument that is itself empty stays in the
    // list.
    QList<QByteArray> words = text->split('\0');
    // The list ends with a zero byte, which leaves one empty word at the end.
    if (!words.isEmpty() && words.last().isEmpty())
        words.removeLast();
    return words;
}

std::optional<quint64> ProcessDirectory::pidNamespace() const
{
    // "pid:[4026531836]"
    const std::optional<QByteArray> link = linkAt(m_folder.get(), "ns/pid");
    if (!link || !link->startsWith("pid:[") || !link->endsWith(']'))
        return std::nullopt;
    bool read = false;
    // The prefix takes 5 characters and the bracket 1: of the 16 in the example, mid(5, 10) leaves
    // the ten digits.
    const quint64 inode = link->mid(5, link->size() - 6).toULongLong(&read);
    return read ? std::optional<quint64>(inode) : std::nullopt;
}
