#include "CandidatePreviewReader.h"

#include "UniqueFileDescriptor.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStringDecoder>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CandidatePreviewFailure stale(CandidateFileIdentityFailure identity)
{
    return {CandidatePreviewFailure::Kind::stale, identity, 0};
}

CandidatePreviewFailure unreadable(int errorCode)
{
    return {CandidatePreviewFailure::Kind::unreadable, {}, errorCode};
}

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
    const int limit = CandidatePreview::pictureSideLimit;
    // Formats that can decode at a smaller size do so at once; the others are reduced afterwards.
    if (size.isValid() && (size.width() > limit || size.height() > limit))
        reader.setScaledSize(size.scaled(limit, limit, Qt::KeepAspectRatio));
    QImage picture = reader.read();
    if (!picture.isNull() && (picture.width() > limit || picture.height() > limit))
        picture = picture.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace

std::expected<CandidatePreview, CandidatePreviewFailure>
readCandidatePreview(const CleanupFileCandidate &candidate)
{
    using IdentityKind = CandidateFileIdentityFailure::Kind;
    UniqueFileDescriptor file(::open(QFile::encodeName(candidate.path()).constData(),
                                     O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.isValid()) {
        const int error = errno;
        if (error == ELOOP)
            return std::unexpected(stale(CandidateFileIdentityFailure::of(IdentityKind::symbolicLink)));
        if (error == ENOENT || error == ENOTDIR)
            return std::unexpected(stale(CandidateFileIdentityFailure::unavailable(error)));
        return std::unexpected(unreadable(error));
    }
    struct stat status
    {
    };
    if (::fstat(file.get(), &status) != 0)
        return std::unexpected(unreadable(errno));
    if (const auto mismatch = identityMismatch(candidate, CandidateFileIdentity::fromStat(status)))
        return std::unexpected(stale(*mismatch));

    CandidatePreview preview;
    preview.fileName = QFileInfo(candidate.path()).fileName();
    preview.byteCount = qint64(status.st_size);

    QByteArray head;
    if (const auto read = readUpTo(file.get(), head, CandidatePreview::textByteLimit); !read)
        return std::unexpected(unreadable(read.error()));

    const QMimeDatabase mimeTypes;
    const QMimeType byContent = mimeTypes.mimeTypeForData(head);
    const QMimeType described = mimeTypes.mimeTypeForFileNameAndData(preview.fileName, head);
    preview.mimeTypeName = byContent.name();
    preview.kindText = described.comment().isEmpty() ? described.name() : described.comment();

    if (isShownImageType(byContent.name()) && preview.byteCount <= CandidatePreview::imageByteLimit) {
        QByteArray image = head;
        // One byte past the limit tells a file that grew beyond it since fstat.
        if (const auto read =
                readUpTo(file.get(), image, CandidatePreview::imageByteLimit + 1 - image.size());
            !read)
            return std::unexpected(unreadable(read.error()));
        if (image.size() <= CandidatePreview::imageByteLimit) {
            preview.picture = decodedPicture(std::move(image));
            preview.kind = preview.picture.isNull() ? CandidatePreview::Kind::summary : CandidatePreview::Kind::image;
            return preview;
        }
    } else if (byContent.inherits(QStringLiteral("text/plain")) && !head.contains('\0')) {
        preview.kind = CandidatePreview::Kind::text;
        preview.text = utf8WithoutIncompleteTail(head);
        QByteArray more;
        if (const auto read = readUpTo(file.get(), more, 1); !read)
            return std::unexpected(unreadable(read.error()));
        preview.textTruncated = !more.isEmpty();
        return preview;
    }
    preview.kind = CandidatePreview::Kind::summary;
    return preview;
}
