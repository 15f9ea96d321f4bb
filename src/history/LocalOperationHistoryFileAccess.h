#pragma once

#include "OperationHistoryFileAccessing.h"

// The live file access of the operation history: the local file system, reads through
// StoredFileReader (regular files only, never blocking, bounded), atomic writes through a temporary
// file that replaces the old one. Stateless; any thread.
class LocalOperationHistoryFileAccess final : public OperationHistoryFileAccessing
{
public:
    bool fileExists(const QString &path) const override;
    std::expected<QByteArray, SystemError> readData(const QString &path) const override;
    std::expected<void, SystemError> writeAtomically(const QByteArray &data, const QString &path) const override;
    std::expected<void, SystemError> writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                     const QString &path) const override;
    std::expected<void, SystemError> removeItem(const QString &path) const override;
    std::expected<void, SystemError> createDirectory(const QString &path) const override;
};
