/*
 * Reads the link that /proc/self/fd keeps for a descriptor and hands its target back as raw bytes,
 * turning any answer that is not a complete absolute path into an errno value.
 */
#include "DescriptorPath.h"

#include <QStringBuilder>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace DescriptorPath {

std::expected<QByteArray, int> of(int descriptor)
{
    const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    if (length < 0)
        return std::unexpected(errno);
    // Pipes and sockets read as names like "pipe:[123]", which are no path.
    if (length == 0 || buffer[0] != '/')
        return std::unexpected(ENOENT);
    // readlink cuts a long target without an error, so a full buffer counts as truncated.
    if (size_t(length) >= sizeof buffer)
        return std::unexpected(ENAMETOOLONG);
    return QByteArray(buffer, qsizetype(length));
}

} // namespace DescriptorPath
