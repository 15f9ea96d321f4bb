#include "ProcessExecutable.h"

#include <unistd.h>

namespace ProcessExecutable {

std::optional<QByteArray> pathOf(pid_t pid)
{
    if (pid < 1)
        return std::nullopt;
    QByteArray link("/proc/");
    link.append(QByteArray::number(pid)).append("/exe");
    char buffer[4096] = {};
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length < 1)
        return std::nullopt;
    QByteArray path(buffer, qsizetype(length));
    static constexpr QByteArrayView deletedMark = " (deleted)";
    if (path.endsWith(deletedMark))
        path.chop(deletedMark.size());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace ProcessExecutable
