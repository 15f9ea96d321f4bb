/*
 * Reads a file in blocks of up to 4096 bytes until read() reports the end, without asking for its
 * size. The other readers build on readOrError() and turn each failure into an empty optional, so
 * only that function tells why.
 */
#include "SmallFile.h"

#include "UniqueFileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace SmallFile {

std::expected<QByteArray, int> readOrError(const QString &path, qsizetype maximumBytes)
{
    UniqueFileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::unexpected(errno);
    QByteArray contents;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            // A signal came before any data; nothing is lost by reading again.
            if (errno == EINTR)
                continue;
            return std::unexpected(errno);
        }
        if (count == 0)
            return contents;
        // Checked before appending: exactly 262144 bytes pass under the default bound, one more
        // gives EFBIG.
        if (contents.size() + count > maximumBytes)
            return std::unexpected(EFBIG);
        contents.append(buffer, count);
    }
}

std::optional<QByteArray> read(const QString &path, qsizetype maximumBytes)
{
    std::expected<QByteArray, int> contents = readOrError(path, maximumBytes);
    if (!contents)
        return std::nullopt;
    return std::move(*contents);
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
    // "4096" gives 4096; empty text or a word gives nothing, not 0.
    const quint64 value = text->toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace SmallFile
