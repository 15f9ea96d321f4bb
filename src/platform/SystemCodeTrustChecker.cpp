/*
 * Decides whether a bundle is refused, returning the reason, or nothing when it passes. The checks
 * run from cheap to costly: identifier, executable, permissions of the whole tree, and last a
 * start of the program itself. The first reason found ends the check, so the program is not
 * started unless everything before it has passed.
 */
#include "SystemCodeTrustChecker.h"

#include "BundleInfoReader.h"
#include "DescriptorTreeWalk.h"
#include "ExecutableCheckRun.h"
#include "UniqueFileDescriptor.h"

#include <QVariantMap>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr int trustFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The name comes from the bundle's own information, so a value like "../x" must not lead out of
// the MacOS folder.
bool trustIsPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

// The executable's status when it is a regular file; nothing otherwise.
std::optional<struct stat> trustExecutableStatus(int bundle, const QString &name)
{
    if (!trustIsPlainName(name))
        return std::nullopt;
    const UniqueFileDescriptor contents(::openat(bundle, "Contents", trustFolderFlags));
    // Each folder is opened relative to the one before with O_NOFOLLOW, so a link at either step
    // counts as a missing executable.
    const UniqueFileDescriptor macOS(contents.isValid() ? ::openat(contents.get(), "MacOS", trustFolderFlags) : -1);
    struct stat status {};
    if (!macOS.isValid() || ::fstatat(macOS.get(), name.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status;
}

// The first item that the generic permission rules refuse, with its detail.
std::optional<QString> trustPermissionFault(const QString &path, const struct stat &status)
{
    // A link's own mode bits do not govern access on Linux, where they usually read 0777 and would
    // be refused below.
    if (S_ISLNK(status.st_mode))
        return std::nullopt;
    // Limited to regular files: a folder with mode 02775 passes, a file with 04755 does not.
    if (S_ISREG(status.st_mode) && (status.st_mode & (S_ISUID | S_ISGID)) != 0)
        return QStringLiteral("setuid or setgid: ") + path;
    if ((status.st_mode & S_IWOTH) != 0)
        return QStringLiteral("world-writable: ") + path;
    return std::nullopt;
}

} // namespace

std::optional<QString> SystemCodeTrustChecker::genericRefusal(const QString &bundlePath,
                                                              const QString &expectedBundleIdentifier) const
{
    const UniqueFileDescriptor bundle(::open(bundlePath.toLocal8Bit().constData(), trustFolderFlags));
    const auto info = bundle.isValid() ? BundleInfoReader::read(bundle.get())
                                       : std::expected<QVariant, BundleInfoReader::Failure>(std::unexpected(BundleInfoReader::Failure{}));
    const std::optional<QString> identifier = info ? BundleInfoReader::bundleIdentifier(*info) : std::nullopt;
    // Also stops an unopened bundle or unread information, since the identifier is then empty;
    // past this point info holds a value.
    if (expectedBundleIdentifier.isEmpty() || identifier != expectedBundleIdentifier)
        return QStringLiteral("bundle identifier mismatch");

    const QVariant executable = info->toMap().value(QStringLiteral("CFBundleExecutable"));
    // A value that is not a string becomes an empty name, which is then reported as a missing
    // executable.
    const QString executableName = executable.typeId() == QMetaType::QString ? executable.toString() : QString();
    const std::optional<struct stat> executableStatus = trustExecutableStatus(bundle.get(), executableName);
    if (!executableStatus)
        return QStringLiteral("executable missing: ") + executableName;
    // Only the owner's bit counts: 0655 is refused although group and others may execute.
    if ((executableStatus->st_mode & S_IXUSR) == 0)
        return QStringLiteral("executable not executable: ") + executableName;

    struct stat rootStatus {};
    if (::fstat(bundle.get(), &rootStatus) != 0)
        return QStringLiteral("stat ") + bundlePath;
    std::optional<QString> fault = trustPermissionFault(bundlePath, rootStatus);
    if (fault)
        return fault;
    // Returning false at the first fault ends the walk, so fault keeps that item's reason.
    const auto failure = DescriptorTreeWalk::walk(bundle.get(), bundlePath, [&](const QString &path, const struct stat &status) {
        fault = trustPermissionFault(path, status);
        return !fault;
    });
    // A tree that could not be walked completely is refused, since unseen items may break the
    // rules.
    if (failure)
        return (failure->kind == DescriptorTreeWalk::Failure::Kind::stat ? QStringLiteral("stat ") : QStringLiteral("enumerate "))
               + failure->path;
    if (fault)
        return fault;
    // Nothing here proves that the build starts except starting it: once, in its check mode.
    return ExecutableCheckRun::run(bundlePath + u"/Contents/MacOS/" + executableName);
}
