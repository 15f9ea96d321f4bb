#include "FilePreviewReading.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Appends up to `limit` more bytes from the descriptor; stops early at the end of the file.
std::expected<void, int> readUpTo(int descriptor, QByteArray &into, qint64 limit)
{
    const qsizetype start = into.size();
    into.resize(start + qsizetype(limit));
    qsizetype filled = start;
    while (filled < into.size()) {
        const ssize_t count = ::read(descriptor, into.data() + filled, size_t(into.size() - filled));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            into.resize(filled);
            return std::unexpected(error);
        }
        if (count == 0)
            break;
        filled += count;
    }
    into.resize(filled);
    return {};
}

bool isShownImageType(const QString &mimeTypeName)
{
    static const QStringList shown{QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                                   QStringLiteral("image/gif"), QStringLiteral("image/bmp")};
    return shown.contains(mimeTypeName);
}

QString utf8WithoutIncompleteTail(const QByteArray &bytes)
{
    // A stateful decoder keeps an incomplete last sequence back instead of turning it into a
    // replacement character; it is never flushed, so a character cut by the limit is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

// The picture the bytes hold, reduced to fit the preview's side limit; null when they hold none.
QImage decodedPicture(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    const int limit = FilePreview::pictureSideLimit;
    // Formats that can decode at a smaller size do so at once; the others are reduced afterwards.
    if (size.isValid() && (size.width() > limit || size.height() > limit))
        reader.setScaledSize(size.scaled(limit, limit, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (!picture.isNull() && (picture.width() > limit || picture.height() > limit))
        picture = picture.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

std::expected<FilePreviewSource, int> openFilePreviewSource(const QString &path)
{
    FilePreviewSource source;
    source.file = UniqueFileDescriptor(::open(QFile::encodeName(path).constData(),
                                              O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!source.file.isValid())
        return std::unexpected(errno);
    if (::fstat(source.file.get(), &source.status) != 0)
        return std::unexpected(errno);
    return source;
}

std::expected<FilePreview, int> readFilePreview(const FilePreviewSource &source, const QString &fileName)
{
    const int descriptor = source.file.get();
    FilePreview preview;
    preview.fileName = fileName;
    preview.byteCount = qint64(source.status.st_size);
    const QMimeDatabase mimeTypes;
    if (!S_ISREG(source.status.st_mode)) {
        const QMimeType described = mimeTypes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        preview.kindText = described.comment().isEmpty() ? described.name() : described.comment();
        return preview;
    }

    QByteArray head;
    if (const auto read = readUpTo(descriptor, head, FilePreview::textByteLimit); !read)
        return std::unexpected(read.error());
    const QMimeType byContent = mimeTypes.mimeTypeForData(head);
    const QMimeType described = mimeTypes.mimeTypeForFileNameAndData(preview.fileName, head);
    preview.mimeTypeName = byContent.name();
    preview.kindText = described.comment().isEmpty() ? described.name() : described.comment();

    if (isShownImageType(byContent.name()) && preview.byteCount <= FilePreview::imageByteLimit) {
        QByteArray image = head;
        // One byte past the limit tells a file that grew beyond it since fstat.
        if (const auto read = readUpTo(descriptor, image, FilePreview::imageByteLimit + 1 - image.size());
            !read)
            return std::unexpected(read.error());
        if (image.size() <= FilePreview::imageByteLimit) {
            preview.picture = decodedPicture(std::move(image));
            preview.kind = preview.picture.isNull() ? FilePreview::Kind::summary : FilePreview::Kind::image;
            return preview;
        }
    } else if (byContent.inherits(QStringLiteral("text/plain")) && !head.contains('\0')) {
        preview.kind = FilePreview::Kind::text;
        preview.text = utf8WithoutIncompleteTail(head);
        QByteArray more;
        if (const auto read = readUpTo(descriptor, more, 1); !read)
            return std::unexpected(read.error());
        preview.textTruncated = !more.isEmpty();
        return preview;
    }
    preview.kind = FilePreview::Kind::summary;
    return preview;
}
