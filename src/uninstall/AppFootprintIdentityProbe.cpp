/*
 * Reads a bundle's present status and identifier from disk and compares them with the values the
 * application scan stored. The constructor works in stages and returns at the first one that
 * fails, which leaves the later fields at their defaults; firstMismatch tests the stages in the
 * same order, so a missing path is reported before any default is compared.
 */
#include "AppFootprintIdentityProbe.h"

#include "SystemBundleIdentifierReader.h"
#include "UniqueFileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

AppFootprintIdentityProbe::AppFootprintIdentityProbe(const QString &applicationPath,
                                                     const std::optional<QString> &)
{
    const QByteArray path = QFile::encodeName(applicationPath);
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return;
    exists = true;
    isDirectory = S_ISDIR(status.st_mode);
    deviceID = quint64(status.st_dev);
    inode = quint64(status.st_ino);
    logicalBytes = qint64(status.st_size);
    modifiedSeconds = qint64(status.st_mtim.tv_sec);
    modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    if (!isDirectory)
        return;

    // O_NOFOLLOW refuses a link put in the bundle's place after the lstat, and O_DIRECTORY refuses
    // anything else that is not a folder.
    const UniqueFileDescriptor bundle(
        ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    // A folder swapped in between the status and the open is not the folder whose status we took.
    if (!bundle.isValid() || ::fstat(bundle.get(), &opened) != 0 || opened.st_dev != status.st_dev ||
        opened.st_ino != status.st_ino)
        return;
    bundleIdentifierReread = SystemBundleIdentifierReader().bundleIdentifier(bundle.get(), applicationPath);
}

std::optional<AppFootprintIdentityChangeDetail>
AppFootprintIdentityProbe::firstMismatch(const InstalledApplication &application) const
{
    using Detail = AppFootprintIdentityChangeDetail;
    if (!exists)
        return Detail::pathMissing;
    if (!isDirectory)
        return Detail::notADirectory;
    // Inode numbers are unique only within one device, so both must match.
    if (deviceID != application.deviceID)
        return Detail::deviceIDDiffer;
    if (inode != application.inode)
        return Detail::inodeDiffer;
    if (logicalBytes != application.logicalBytes)
        return Detail::logicalBytesDiffer;
    if (modifiedSeconds != application.modifiedSeconds)
        return Detail::modifiedSecondsDiffer;
    if (modifiedNanoseconds != application.modifiedNanoseconds)
        return Detail::modifiedNanosecondsDiffer;
    // Two absent identifiers are equal; an absent one against a present one is a mismatch.
    if (bundleIdentifierReread != application.bundleIdentifier)
        return Detail::bundleIdentifierRereadMismatch;
    return std::nullopt;
}
