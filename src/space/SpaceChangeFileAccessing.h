#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QString>

#include <expected>

// The file operations of the space-change history store, so tests can make any of them fail or wait.
// Implementations are called from the UI thread and from the store's writer thread.
class SpaceChangeFileAccessing
{
public:
    virtual ~SpaceChangeFileAccessing() = default;

    // Makes the folder and every missing folder above it; an existing folder is no error.
    virtual std::expected<void, SystemError> createDirectoryIfNeeded(const QString &path) const = 0;
    // Whether any item is at the path.
    virtual bool fileExists(const QString &path) const = 0;
    virtual std::expected<QByteArray, SystemError> readData(const QString &path) const = 0;
    // Writes to a temporary file that then replaces the target, so a reader never sees half a file.
    virtual std::expected<void, SystemError> writeAtomically(const QByteArray &data,
                                                             const QString &path) const = 0;
};

// The local file system: bounded reads of a regular file at the path itself (a link, a named pipe,
// a device or a folder there is refused, never followed or waited on), and atomic replacement of
// the entry at the path, never written through a link. Stateless; any thread.
class LocalSpaceChangeFileAccess final : public SpaceChangeFileAccessing
{
public:
    // Far above thirty snapshots or a salt; anything longer is none of these files.
    static constexpr qint64 byteLimit = 4 * 1024 * 1024;

    std::expected<void, SystemError> createDirectoryIfNeeded(const QString &path) const override;
    bool fileExists(const QString &path) const override;
    std::expected<QByteArray, SystemError> readData(const QString &path) const override;
    std::expected<void, SystemError> writeAtomically(const QByteArray &data,
                                                     const QString &path) const override;
};
