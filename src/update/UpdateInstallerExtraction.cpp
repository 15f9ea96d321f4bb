#include "UpdateInstaller.h"

#include "SystemError.h"
#include "SystemErrorText.h"
#include "UniqueFileDescriptor.h"
#include "UpdateLogging.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <memory>
#include <thread>

namespace {

struct ExtractionReaderFree
{
    void operator()(archive *reader) const { archive_read_free(reader); }
};
struct ExtractionWriterFree
{
    void operator()(archive *writer) const { archive_write_free(writer); }
};
using ExtractionReader = std::unique_ptr<archive, ExtractionReaderFree>;
using ExtractionWriter = std::unique_ptr<archive, ExtractionWriterFree>;

// Names are refused when absolute or holding "..", and never written through a link on disk.
constexpr int extractionWriteOptions = ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                       ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS;
constexpr std::size_t extractionMessageLength = 200;

// The user is shown what the failure means; the library's own text goes to the log.
UpdateInstallError extractionLibraryFailure(archive *handle)
{
    const char *message = archive_error_string(handle);
    const QString text = QString::fromUtf8(message ? message : "").left(extractionMessageLength);
    const int code = archive_errno(handle);
    qCInfo(lcUpdate, "Extracting the update package failed: archive error %d: %s", code, qUtf8Printable(text));
    return UpdateInstallError::withText(UpdateInstallError::Kind::extractionFailed,
                                        SystemErrorText::forArchiveErrno(code));
}

UpdateInstallError extractionSystemFailure(int code)
{
    return UpdateInstallError::withText(
        UpdateInstallError::Kind::extractionFailed,
        SystemError::fromErrno(code).loggedTo(lcUpdate(), "Extracting the update package failed").description);
}

// The library reports a failed write (a full disk or quota), a CRC mismatch and a size mismatch as
// warnings; a warning on any step leaves a file that differs from the package, so it fails.
bool extractionFailed(la_ssize_t status)
{
    return status != ARCHIVE_OK;
}

// Copies one entry's data; the failing handle, or none.
archive *extractionCopyData(archive *reader, archive *writer,
                            const UpdateInstaller::ExtractionBlockWriter &writeBlock)
{
    for (;;) {
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return nullptr;
        if (extractionFailed(status))
            return reader;
        if (extractionFailed(writeBlock(writer, block, size, offset)))
            return writer;
    }
}

// Keeps regular files and folders with plain permission bits; refuses every other kind of entry.
bool extractionEntryAllowed(archive *writer, archive_entry *entry)
{
    const mode_t type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry) != nullptr) {
        archive_set_error(writer, EINVAL, "entry is neither a regular file nor a folder: %s",
                          archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry) : "");
        return false;
    }
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
    return true;
}

// Runs on the extraction's own thread, whose working folder is the destination.
std::optional<UpdateInstallError> extractionRun(int package, const UpdateInstaller::ExtractionBlockWriter &writeBlock)
{
    const ExtractionReader reader(archive_read_new());
    const ExtractionWriter writer(archive_write_disk_new());
    if (!reader || !writer)
        return extractionSystemFailure(ENOMEM);
    archive_read_support_format_zip_seekable(reader.get());
    const int charset = archive_read_set_format_option(reader.get(), "zip", "hdrcharset", "UTF-8");
    if (charset != ARCHIVE_OK && charset != ARCHIVE_WARN)
        return extractionLibraryFailure(reader.get());
    archive_write_disk_set_options(writer.get(), extractionWriteOptions);
    if (archive_read_open_fd(reader.get(), package, 1 << 20) != ARCHIVE_OK)
        return extractionLibraryFailure(reader.get());
    for (;;) {
        archive_entry *entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (extractionFailed(status))
            return extractionLibraryFailure(reader.get());
        if (!extractionEntryAllowed(writer.get(), entry) ||
            extractionFailed(archive_write_header(writer.get(), entry)))
            return extractionLibraryFailure(writer.get());
        if (archive *failing = extractionCopyData(reader.get(), writer.get(), writeBlock))
            return extractionLibraryFailure(failing);
        if (extractionFailed(archive_write_finish_entry(writer.get())))
            return extractionLibraryFailure(writer.get());
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return extractionLibraryFailure(writer.get());
    return std::nullopt;
}

} // namespace

namespace UpdateInstaller {

ssize_t writeExtractedBlock(archive *writer, const void *block, size_t size, int64_t offset)
{
    return archive_write_data_block(writer, block, size, offset);
}

Result<QString> extractZIP(const QString &packagePath, const QString &destination,
                           const ExtractionBlockWriter &writeBlock)
{
    const UniqueFileDescriptor package(
        ::open(QFile::encodeName(packagePath).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!package.isValid())
        return std::unexpected(extractionSystemFailure(errno));
    const UniqueFileDescriptor folder(
        ::open(QFile::encodeName(destination).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid())
        return std::unexpected(extractionSystemFailure(errno));

    // The library resolves entry names against the working folder, which the process shares; this
    // thread takes a working folder and umask of its own first.
    std::optional<UpdateInstallError> failure;
    std::thread worker([&failure, &package, &folder, &writeBlock] {
        if (::unshare(CLONE_FS) != 0 || ::fchdir(folder.get()) != 0) {
            failure = extractionSystemFailure(errno);
            return;
        }
        ::umask(022);
        failure = extractionRun(package.get(), writeBlock);
    });
    worker.join();
    if (failure)
        return std::unexpected(*failure);
    return destination;
}

} // namespace UpdateInstaller
