#pragma once

#include "OperationHistoryFileVersion.h"
#include "SystemError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <expected>
#include <optional>

// The five file operations through which the operation-history store (and the older uninstall
// summary file) touch the disk. Synchronous; called only from the owning store's worker. Tests hand
// in implementations that fail on purpose.
class OperationHistoryFileAccessing
{
public:
    virtual ~OperationHistoryFileAccessing() = default;

    // Whether anything is at the path. Only a path that is certainly not there counts as absent, so
    // that a file which cannot be examined is never taken for a first start and written over.
    virtual bool fileExists(const QString &path) const = 0;
    virtual std::expected<QByteArray, SystemError> readData(const QString &path) const = 0;
    // Replaces the file as a whole: a reader sees the old or the new content, never a mixture.
    virtual std::expected<void, SystemError> writeAtomically(const QByteArray &data, const QString &path) const = 0;
    // The same with the data given in pieces, written one after another, so that a large document
    // need not be put together in memory first. By default the pieces are joined for writeAtomically.
    virtual std::expected<void, SystemError> writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                             const QString &path) const;

    // The file's bytes with the version of the file they were read from, where the file system can
    // tell it and the file did not change while it was read. By default readData, with no version.
    struct VersionedData
    {
        QByteArray bytes;
        std::optional<OperationHistoryFileVersion> version;
    };
    virtual std::expected<VersionedData, SystemError> readVersionedData(const QString &path) const;
    // The version of the file now at the path, without reading it; nothing when the file system
    // cannot tell it or nothing is there. By default nothing.
    virtual std::optional<OperationHistoryFileVersion> currentVersion(const QString &path) const;

    // A piece of a document to write, and where the same bytes stand in the file now at the path
    // (at `offsetInCurrentFile`, or -1 when they are not known to be there).
    struct StoredPiece
    {
        QByteArrayView bytes;
        qint64 offsetInCurrentFile = -1;
    };
    // Replaces the file as writePiecesAtomically does. Where the file at the path still has the
    // version `current`, a piece with an offset may be copied from it inside the file system instead
    // of from memory; the bytes written are the pieces' bytes either way. Gives the version of the
    // file written, where known. By default writePiecesAtomically of the pieces' bytes, no version.
    virtual std::expected<std::optional<OperationHistoryFileVersion>, SystemError>
    writeStoredPiecesAtomically(const QList<StoredPiece> &pieces,
                                const std::optional<OperationHistoryFileVersion> &current,
                                const QString &path) const;

    // The largest file readData and readVersionedData take. The store never writes a document larger
    // than this, since it could not read it back. By default StoredFileReader's standard limit.
    virtual qint64 readByteLimit() const;

    virtual std::expected<void, SystemError> removeItem(const QString &path) const = 0;
    // Creates the folder and every missing folder above it; an existing folder is fine.
    virtual std::expected<void, SystemError> createDirectory(const QString &path) const = 0;
};
