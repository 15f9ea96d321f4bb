#include "SystemBundleIdentifierReader.h"

#include "ApplicationBundle.h"
#include "UniqueFileDescriptor.h"

#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Info.plist files are a few kilobytes; anything this large is not one.
constexpr off_t maximumInfoSize = 4 * 1024 * 1024;

} // namespace

std::optional<QString> SystemBundleIdentifierReader::bundleIdentifier(int bundleDirectory,
                                                                      const QString &) const
{
    const UniqueFileDescriptor contents(
        ::openat(bundleDirectory, "Contents", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!contents.isValid())
        return std::nullopt;
    // O_NONBLOCK keeps a FIFO planted in place of the file from stalling the re-check.
    const UniqueFileDescriptor file(
        ::openat(contents.get(), "Info.plist", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file.isValid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > maximumInfoSize)
        return std::nullopt;
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    const std::optional<QVariant> info = readPropertyList(bytes);
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant identifier = info->toMap().value(QStringLiteral("CFBundleIdentifier"));
    if (identifier.typeId() != QMetaType::QString)
        return std::nullopt;
    return identifier.toString();
}
