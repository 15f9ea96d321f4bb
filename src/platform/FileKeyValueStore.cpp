#include "FileKeyValueStore.h"

#include "JsonSettingsFormat.h"
#include "PlatformLogging.h"
#include "StandardLocations.h"
#include "UniqueFileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The whole file, nothing when it does not exist, or the errno of a failed open or read.
struct FileBytes
{
    std::optional<QByteArray> bytes;
    int errorCode = 0;
};

FileBytes readWholeFile(const QString &path)
{
    UniqueFileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return {std::nullopt, errno == ENOENT ? 0 : errno};
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return {std::nullopt, errno};
        }
        if (count == 0)
            return {bytes, 0};
        bytes.append(buffer, count);
    }
}

// Moves the file to a free name beside it that says when it was set aside; nothing when no name
// could be taken.
std::optional<QString> moveAside(const QString &path)
{
    const QFileInfo info(path);
    const QString stem =
        info.dir().filePath(info.completeBaseName() + u"-damaged-" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target = stem + (attempt == 1 ? QString() : u'-' + QString::number(attempt)) + suffix;
        // Never replaces an existing file.
        if (QFile::rename(path, target))
            return target;
        if (!QFile::exists(target))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

FileKeyValueStore::FileKeyValueStore(const QString &filePath) : m_filePath(filePath)
{
    const FileBytes existing = readWholeFile(filePath);
    if (existing.errorCode != 0) {
        qCWarning(lcPlatform,
                  "The settings file %s cannot be read (%s); it is left as it is and changes are "
                  "kept in memory for this run.",
                  qUtf8Printable(filePath), std::strerror(existing.errorCode));
        return;
    }
    if (existing.bytes && !parseJsonSettings(*existing.bytes)) {
        m_setAsidePath = moveAside(filePath);
        if (!m_setAsidePath) {
            qCWarning(lcPlatform,
                      "The settings file %s cannot be parsed nor moved aside; it is left as it is and "
                      "changes are kept in memory for this run.",
                      qUtf8Printable(filePath));
            return;
        }
        qCWarning(lcPlatform,
                  "The settings file %s could not be parsed; it was moved to %s and a new one begun.",
                  qUtf8Printable(filePath), qUtf8Printable(*m_setAsidePath));
    }
    m_settings = std::make_unique<QSettings>(filePath, jsonSettingsFormat());
    m_settings->setFallbacksEnabled(false);
}

FileKeyValueStore::~FileKeyValueStore() = default;

QString FileKeyValueStore::defaultFilePath()
{
    return StandardLocations::live().userDefaultsFile();
}

std::optional<QVariant> FileKeyValueStore::object(const QString &key) const
{
    if (!m_settings) {
        const auto found = m_memory.constFind(key);
        return found == m_memory.cend() ? std::nullopt : std::optional<QVariant>(*found);
    }
    if (!m_settings->contains(key))
        return std::nullopt;
    return m_settings->value(key);
}

void FileKeyValueStore::set(const QString &key, const QVariant &value)
{
    if (!m_settings) {
        m_memory.insert(key, value);
        return;
    }
    m_settings->setValue(key, value);
    m_settings->sync();
}

void FileKeyValueStore::remove(const QString &key)
{
    if (!m_settings) {
        m_memory.remove(key);
        return;
    }
    m_settings->remove(key);
    m_settings->sync();
}
