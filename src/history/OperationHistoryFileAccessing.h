#pragma once

#include "SystemError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <expected>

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
    virtual std::expected<void, SystemError> removeItem(const QString &path) const = 0;
    // Creates the folder and every missing folder above it; an existing folder is fine.
    virtual std::expected<void, SystemError> createDirectory(const QString &path) const = 0;
};
