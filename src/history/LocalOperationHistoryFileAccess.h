#pragma once

#include "OperationHistoryFileAccessing.h"
#include "StoredFileReader.h"

// The live file access of the operation history: the local file system, reads through
// StoredFileReader (regular files only, never blocking, bounded), atomic writes through a temporary
// file that replaces the old one, with the bytes of records already stored copied from the file
// they are in when that file is still the version they were read from or written to. Reads take at
// most `readByteLimit` bytes. Immutable; any thread.
class LocalOperationHistoryFileAccess final : public OperationHistoryFileAccessing
{
public:
    explicit LocalOperationHistoryFileAccess(qint64 readByteLimit = StoredFileReader::standardByteLimit)
        : m_readByteLimit(readByteLimit)
    {
    }

    bool fileExists(const QString &path) const override;
    std::expected<QByteArray, SystemError> readData(const QString &path) const override;
    std::expected<void, SystemError> writeAtomically(const QByteArray &data, const QString &path) const override;
    std::expected<void, SystemError> writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                     const QString &path) const override;
    std::expected<VersionedData, SystemError> readVersionedData(const QString &path) const override;
    std::optional<OperationHistoryFileVersion> currentVersion(const QString &path) const override;
    // Pieces found in the current file are copied with copy_file_range, which moves the bytes
    // between the two files inside the kernel: a document of hundreds of megabytes, nearly all of
    // it records already stored, is then never copied through this process's memory again.
    std::expected<std::optional<OperationHistoryFileVersion>, SystemError>
    writeStoredPiecesAtomically(const QList<StoredPiece> &pieces,
                                const std::optional<OperationHistoryFileVersion> &current,
                                const QString &path) const override;
    qint64 readByteLimit() const override { return m_readByteLimit; }
    std::expected<void, SystemError> removeItem(const QString &path) const override;
    std::expected<void, SystemError> createDirectory(const QString &path) const override;

private:
    qint64 m_readByteLimit;
};
