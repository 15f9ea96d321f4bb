/*
 * Reads short text files whole through a raw descriptor. readUnsigned() builds on readTrimmed(),
 * which builds on read(), and a failure at any step comes back as nullopt.
 */
#include "KernelTextFile.h"

#include "UniqueFileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace KernelTextFile {

std::optional<QByteArray> read(const QString &path, qsizetype maximumBytes)
{
    UniqueFileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    QByteArray contents;
    char buffer[4096];
    // Reads until end of file instead of asking for the size, since files under /proc report a
    // size of zero.
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (count == 0)
            return contents;
        // Checked before appending: contents of exactly maximumBytes pass, and longer ones give
        // nothing rather than a cut-off text.
        if (contents.size() + count > maximumBytes)
            return std::nullopt;
        contents.append(buffer, count);
    }
}

std::optional<QByteArray> readTrimmed(const QString &path)
{
    std::optional<QByteArray> contents = read(path);
    if (!contents)
        return std::nullopt;
    return contents->trimmed();
}

std::optional<quint64> readUnsigned(const QString &path)
{
    const std::optional<QByteArray> text = readTrimmed(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const quint64 value = text->toULongLong(&ok);
    // Empty text or a word such as "max" is no number and gives nullopt, which keeps it apart from
    // a real 0.
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace KernelTextFile
