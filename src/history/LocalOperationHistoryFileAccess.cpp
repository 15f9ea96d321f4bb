/*
 * Reads, replaces and removes history files on the local file system. The three write methods meet
 * in writeStoredPiecesAtomically, which builds the new file from pieces in list order. A caller
 * can pass back the version it got from readVersionedData or from an earlier write; pieces already
 * in that file are then copied by the kernel. Whatever cannot be copied is written from memory, so
 * the outcome does not depend on the copy.
 */
#include "LocalOperationHistoryFileAccess.h"

#include "DescriptorWrite.h"
#include "StoredFileReader.h"
#include "StoredFileWriter.h"
#include "UniqueFileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies `size` bytes from `offset` in `source` to the position of `target` inside the kernel; how
// many it copied, which is fewer only when the file system cannot copy (or the source is shorter).
qint64 copyWithinFileSystem(int source, qint64 offset, int target, qint64 size)
{
    // The kernel advances `from` and leaves the source's own position alone; the null target
    // offset makes it write at, and advance, the target's position.
    loff_t from = offset;
    qint64 copied = 0;
    while (copied < size) {
        const ssize_t count = ::copy_file_range(source, &from, target, nullptr, std::size_t(size - copied), 0);
        // The call was interrupted before it copied anything, so it is simply repeated.
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the source has ended, a negative count that copying failed. The bytes counted
        // so far are already in the target, and the caller continues after them.
        if (count <= 0)
            break;
        copied += count;
    }
    return copied;
}

// The file now at the path, opened for reading when it is still `version`; an invalid descriptor
// otherwise.
UniqueFileDescriptor openIfStill(const QString &path, const OperationHistoryFileVersion &version)
{
    // Without O_NONBLOCK, opening a FIFO at this path could wait for a writer.
    UniqueFileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    // The check uses the open descriptor, not the path, so the file compared is the very file
    // copied from later, even if the path is replaced meanwhile.
    if (file.isValid()
        && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
            || OperationHistoryFileVersion::of(status) != version))
        file.reset();
    return file;
}

} // namespace

bool LocalOperationHistoryFileAccess::fileExists(const QString &path) const
{
    struct stat status;
    // lstat does not follow links, so a link whose target is missing still counts as existing.
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
        return true;
    // A folder on the way that cannot be searched hides the file without proving it absent.
    return errno != ENOENT && errno != ENOTDIR;
}

std::expected<QByteArray, SystemError> LocalOperationHistoryFileAccess::readData(const QString &path) const
{
    return StoredFileReader::read(path, m_readByteLimit);
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::writeAtomically(const QByteArray &data,
                                                                                 const QString &path) const
{
    // The view only refers to `data`, which outlives this call, so the bytes are not copied.
    return writePiecesAtomically(QList<QByteArrayView>{data}, path);
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::writePiecesAtomically(const QList<QByteArrayView> &pieces,
                                                                                 const QString &path) const
{
    QList<StoredPiece> stored;
    stored.reserve(pieces.size());
    // The offset -1 marks a piece as having no place in the current file; it is written from its
    // bytes.
    for (const QByteArrayView piece : pieces)
        stored.append({piece, -1});
    if (const auto written = writeStoredPiecesAtomically(stored, std::nullopt, path); !written)
        return std::unexpected(written.error());
    return {};
}

std::expected<OperationHistoryFileAccessing::VersionedData, SystemError>
LocalOperationHistoryFileAccess::readVersionedData(const QString &path) const
{
    std::optional<struct stat> status;
    // The status comes from the read itself. A second lookup by path could see a newer file and
    // give these bytes the wrong version.
    std::expected<QByteArray, SystemError> bytes =
        StoredFileReader::read(path, m_readByteLimit, status);
    if (!bytes)
        return std::unexpected(bytes.error());
    VersionedData data{std::move(*bytes), std::nullopt};
    if (status)
        data.version = OperationHistoryFileVersion::of(*status);
    return data;
}

std::optional<OperationHistoryFileVersion> LocalOperationHistoryFileAccess::currentVersion(const QString &path) const
{
    struct stat status;
    // A link or a folder has no version and is reported like a missing file.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return OperationHistoryFileVersion::of(status);
}

std::expected<std::optional<OperationHistoryFileVersion>, SystemError>
LocalOperationHistoryFileAccess::writeStoredPiecesAtomically(const QList<StoredPiece> &pieces,
                                                             const std::optional<OperationHistoryFileVersion> &current,
                                                             const QString &path) const
{
    UniqueFileDescriptor source;
    // The current file is opened only when a version is given and at least one piece has a place
    // in it. If it has changed since, `source` stays invalid and every piece comes from memory.
    if (current && std::any_of(pieces.cbegin(), pieces.cend(),
                               [](const StoredPiece &piece) { return piece.offsetInCurrentFile >= 0; }))
        source = openIfStill(path, *current);

    // The new file replaces the entry at the path (a link there is replaced, not written through).
    const auto written = StoredFileWriter::replaceWith(path, [&](int target) {
        for (const StoredPiece &piece : pieces) {
            // `rest` is what still has to come from memory. If 600 of 1000 bytes were copied,
            // sliced(600) leaves the last 400. Copied bytes are not compared with piece.bytes, so
            // an offset must belong to exactly the version passed as `current`.
            QByteArrayView rest = piece.bytes;
            if (source.isValid() && piece.offsetInCurrentFile >= 0)
                rest = rest.sliced(
                    copyWithinFileSystem(source.get(), piece.offsetInCurrentFile, target, rest.size()));
            if (const int code = writeWhole(target, rest); code != 0)
                return code;
        }
        return 0;
    });
    if (!written)
        return std::unexpected(written.error());
    // The file was replaced but its status is not known. This is still a success; without a
    // version the caller has nothing to offer for copying next time.
    if (!*written)
        return std::optional<OperationHistoryFileVersion>();
    return OperationHistoryFileVersion::of(**written);
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::removeItem(const QString &path) const
{
    // A link is removed itself, not its target. A file that is already gone is reported as an
    // error.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return std::unexpected(SystemError::fromErrno(errno));
    return {};
}

std::expected<void, SystemError> LocalOperationHistoryFileAccess::createDirectory(const QString &path) const
{
    std::error_code error;
    // Missing parent folders are created too, and a folder that already exists is no error. The
    // error_code overload reports failures without throwing.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error)
        return std::unexpected(SystemError::fromErrno(error.value()));
    return {};
}
