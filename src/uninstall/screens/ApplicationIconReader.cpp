/*
 * Walks from the bundle folder to the icon file one handle at a time, then decodes the bytes.
 * read() opens the bundle, has its information read through that handle, takes the icon's name
 * from it, and opens Contents, Resources and the file, each relative to the handle before. The
 * first step that fails ends the read with nothing.
 */
#include "ApplicationIconReader.h"

#include "BundleInfoReader.h"
#include "StoredFileReader.h"
#include "UniqueFileDescriptor.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QVariantMap>

#include <fcntl.h>

namespace ApplicationIconReader {

namespace {

// The file name inside Contents/Resources; nothing for a name that would leave that folder.
std::optional<QString> iconFileName(const QVariant &info)
{
    if (info.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant value = info.toMap().value(QStringLiteral("CFBundleIconFile"));
    // The type is checked before converting, since toString() would also turn a number such as 5
    // into the name "5".
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    QString name = value.toString();
    // A NUL would end the name early once it is passed to openat() as a C string, so the name
    // opened would differ from the one checked.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) ||
        name == QStringLiteral(".") || name == QStringLiteral(".."))
        return std::nullopt;
    // "AppIcon" becomes "AppIcon.icns" and "AppIcon.png" stays as it is. "App.v2" stays too,
    // because any dot counts as the start of an extension.
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".icns");
    return name;
}

UniqueFileDescriptor openFolder(int parent, const char *name)
{
    // O_NOFOLLOW covers only the last part of a path, hence one call per folder instead of one for
    // "Contents/Resources".
    return UniqueFileDescriptor(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

std::optional<QImage> read(const QString &bundlePath, QSize requestedSize)
{
    const UniqueFileDescriptor bundle(
        ::open(QFile::encodeName(bundlePath).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!bundle.isValid())
        return std::nullopt;
    const std::expected<QVariant, BundleInfoReader::Failure> info = BundleInfoReader::read(bundle.get());
    if (!info)
        return std::nullopt;
    const std::optional<QString> name = iconFileName(*info);
    if (!name)
        return std::nullopt;
    const UniqueFileDescriptor contents = openFolder(bundle.get(), "Contents");
    if (!contents.isValid())
        return std::nullopt;
    const UniqueFileDescriptor resources = openFolder(contents.get(), "Resources");
    if (!resources.isValid())
        return std::nullopt;
    // O_NONBLOCK keeps a named pipe in the icon's place from blocking the open.
    const UniqueFileDescriptor file(::openat(resources.get(), QFile::encodeName(*name).constData(),
                                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return std::nullopt;
    std::expected<QByteArray, SystemError> bytes = StoredFileReader::readOpened(file.get(), byteLimit);
    if (!bytes)
        return std::nullopt;

    // The buffer works on `bytes` itself, not on a copy, so `bytes` must outlive the reader.
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // The image is fitted inside the requested size and may be enlarged: 512 by 256 asked for at
    // 128 by 128 becomes 128 by 64.
    if (requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace ApplicationIconReader
