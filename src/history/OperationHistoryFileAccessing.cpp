/*
 * Gives some of the file operations plain defaults on top of readData and writeAtomically, so an
 * implementation with neither streaming nor versions still works. A write of stored pieces passes
 * through writePiecesAtomically to writeAtomically; because these calls are virtual, an override
 * further down the chain is used by the defaults above it.
 */
#include "OperationHistoryFileAccessing.h"

#include "StoredFileReader.h"

qint64 OperationHistoryFileAccessing::readByteLimit() const
{
    return StoredFileReader::standardByteLimit;
}

std::expected<void, SystemError> OperationHistoryFileAccessing::writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                                               const QString &path) const
{
    // Joining copies each piece, so a second copy of the document is in memory until the write
    // returns.
    QByteArray joined;
    for (const QByteArrayView piece : pieces)
        joined.append(piece);
    return writeAtomically(joined, path);
}

std::expected<OperationHistoryFileAccessing::VersionedData, SystemError>
OperationHistoryFileAccessing::readVersionedData(const QString &path) const
{
    std::expected<QByteArray, SystemError> bytes = readData(path);
    if (!bytes)
        return std::unexpected(bytes.error());
    return VersionedData{std::move(*bytes), std::nullopt};
}

std::optional<OperationHistoryFileVersion> OperationHistoryFileAccessing::currentVersion(const QString &) const
{
    return std::nullopt;
}

std::expected<std::optional<OperationHistoryFileVersion>, SystemError>
OperationHistoryFileAccessing::writeStoredPiecesAtomically(const QList<StoredPiece> &pieces,
                                                           const std::optional<OperationHistoryFileVersion> &,
                                                           const QString &path) const
{
    QList<QByteArrayView> views;
    views.reserve(pieces.size());
    for (const StoredPiece &piece : pieces)
        views.append(piece.bytes);
    if (const auto written = writePiecesAtomically(views, path); !written)
        return std::unexpected(written.error());
    // Success with an empty optional inside: the file was written but its version is unknown,
    // which is not the same as an error.
    return std::optional<OperationHistoryFileVersion>();
}
