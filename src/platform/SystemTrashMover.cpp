#include "SystemTrashMover.h"

#include "DescriptorPath.h"
#include "DescriptorWrite.h"
#include "UniqueFileDescriptor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folder handles: no read permission needed, never a link, never inherited.
constexpr int folderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr QByteArrayView infoSuffix = ".trashinfo";
// Past this many clashing names something is wrong with the Trash; give up instead of looping.
constexpr int maximumNameAttempts = 10000;

std::unexpected<SystemError> failure(int errnoCode)
{
    return std::unexpected(SystemError::fromErrno(errnoCode));
}

// One Trash folder, opened: its "files" and "info" folders, and the folder the recorded paths are
// relative to (empty for the home Trash, whose records carry absolute paths).
struct OpenTrash
{
    UniqueFileDescriptor files;
    UniqueFileDescriptor info;
    QByteArray topDirectory;
};

// Opens the folder `name` below `parent`, creating it with mode 0700 when it is missing.
std::expected<UniqueFileDescriptor, int> openOrCreateFolder(int parent, const QByteArray &name)
{
    int descriptor = ::openat(parent, name.constData(), folderFlags);
    if (descriptor < 0 && errno == ENOENT) {
        if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
            return std::unexpected(errno);
        descriptor = ::openat(parent, name.constData(), folderFlags);
    }
    if (descriptor < 0)
        return std::unexpected(errno);
    return UniqueFileDescriptor(descriptor);
}

std::expected<OpenTrash, int> openTrashFolders(int trashFolder, QByteArray topDirectory)
{
    auto files = openOrCreateFolder(trashFolder, "files");
    if (!files)
        return std::unexpected(files.error());
    auto info = openOrCreateFolder(trashFolder, "info");
    if (!info)
        return std::unexpected(info.error());
    return OpenTrash{std::move(*files), std::move(*info), std::move(topDirectory)};
}

// The device of a path that may not exist yet: that of its nearest existing ancestor.
std::optional<dev_t> deviceOfNearestExisting(QByteArray path)
{
    while (!path.isEmpty()) {
        struct stat status;
        if (::stat(path.constData(), &status) == 0)
            return status.st_dev;
        const qsizetype slash = path.lastIndexOf('/');
        path =
            slash > 0 ? path.left(slash) : (slash == 0 && path.size() > 1 ? QByteArray("/") : QByteArray());
    }
    return std::nullopt;
}

// The top folder of the volume holding `canonicalFolder`: its highest ancestor on the same device.
QByteArray topDirectoryOf(const QByteArray &canonicalFolder, dev_t device)
{
    QByteArray top = canonicalFolder;
    while (top.size() > 1) {
        const qsizetype slash = top.lastIndexOf('/');
        const QByteArray parent = slash > 0 ? top.left(slash) : QByteArray("/");
        struct stat status;
        if (::lstat(parent.constData(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// "$topdir/.Trash/$uid", when the administrator's "$topdir/.Trash" is a folder (not a link) with the
// sticky bit on this volume; it is created when missing and must be a folder of this user's own.
// Nothing when any of that fails: the user's own "$topdir/.Trash-$uid" is used instead.
std::optional<UniqueFileDescriptor> openSharedVolumeTrash(int topDirectory, dev_t device)
{
    const UniqueFileDescriptor shared(::openat(topDirectory, ".Trash", folderFlags));
    struct stat status;
    if (!shared.isValid() || ::fstat(shared.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        !(status.st_mode & S_ISVTX) || status.st_dev != device)
        return std::nullopt;
    auto own = openOrCreateFolder(shared.get(), QByteArray::number(::geteuid()));
    if (!own || ::fstat(own->get(), &status) != 0 || status.st_uid != ::geteuid() || status.st_dev != device)
        return std::nullopt;
    return std::move(*own);
}

// The Trash of the volume holding the item: "$topdir/.Trash/$uid" where the administrator provides
// for it, else "$topdir/.Trash-$uid", which must be a folder of this user's own and not a link.
std::expected<OpenTrash, int> openVolumeTrash(int parentDirectory, dev_t device)
{
    const auto folder = DescriptorPath::of(parentDirectory);
    if (!folder)
        return std::unexpected(folder.error());
    const QByteArray top = topDirectoryOf(*folder, device);
    UniqueFileDescriptor topHandle(::open(top.constData(), folderFlags));
    struct stat status;
    if (!topHandle.isValid() || ::fstat(topHandle.get(), &status) != 0)
        return std::unexpected(errno);
    if (status.st_dev != device)
        return std::unexpected(EXDEV);
    if (std::optional<UniqueFileDescriptor> shared = openSharedVolumeTrash(topHandle.get(), device))
        return openTrashFolders(shared->get(), top);
    auto trash = openOrCreateFolder(topHandle.get(), ".Trash-" + QByteArray::number(::geteuid()));
    if (!trash)
        return std::unexpected(trash.error());
    if (::fstat(trash->get(), &status) != 0)
        return std::unexpected(errno);
    if (status.st_uid != ::geteuid())
        return std::unexpected(EPERM);
    return openTrashFolders(trash->get(), top);
}

// The name the item gets in the Trash on the given attempt: its own name first, then "stem_N.ext".
// Shortened on a character boundary so that "<name>.trashinfo" still fits in one name.
QByteArray trashName(const QByteArray &name, int attempt)
{
    QByteArray stem = name;
    QByteArray extension;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot > 0 && name.size() - dot <= 16) {
        stem = name.left(dot);
        extension = name.mid(dot);
    }
    const QByteArray suffix = attempt > 1 ? "_" + QByteArray::number(attempt) : QByteArray();
    const qsizetype room = NAME_MAX - infoSuffix.size() - suffix.size() - extension.size();
    if (stem.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + suffix + extension;
}

// The name an entry gets when it goes back beside its own name, taken again: "name (恢复 N)",
// shortened on a character boundary so that it still fits in one name.
QByteArray putBackName(const QByteArray &name, int attempt)
{
    const QByteArray suffix = " (" + QStringLiteral("恢复").toUtf8() + ' ' + QByteArray::number(attempt) + ')';
    QByteArray stem = name;
    const qsizetype room = NAME_MAX - suffix.size();
    if (stem.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(stem.at(cut)) & 0xC0) == 0x80)
            --cut;
        stem.truncate(cut);
    }
    return stem + suffix;
}

// Takes the entry `trashName` of the Trash's "files" folder back into `folder`: under `name`, or,
// when something has taken that name since, beside it under the first free putBackName(). Never
// over anything. The name it got, or nothing when it could not leave the Trash.
std::optional<QByteArray> putBack(int files, const QByteArray &trashName, int folder, const QByteArray &name)
{
    if (::renameat2(files, trashName.constData(), folder, name.constData(), RENAME_NOREPLACE) == 0)
        return name;
    for (int attempt = 1; attempt <= maximumNameAttempts && errno == EEXIST; ++attempt) {
        const QByteArray beside = putBackName(name, attempt);
        if (::renameat2(files, trashName.constData(), folder, beside.constData(), RENAME_NOREPLACE) == 0)
            return beside;
    }
    return std::nullopt;
}

QByteArray infoRecord(const QByteArray &recordedPath)
{
    return "[Trash Info]\nPath=" + recordedPath.toPercentEncoding("/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

// Creates "info/<name>.trashinfo" only when no record of that name exists; 0 or the errno.
int writeInfoRecord(int infoFolder, const QByteArray &fileName, const QByteArray &record)
{
    UniqueFileDescriptor file(::openat(infoFolder, fileName.constData(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file.isValid())
        return errno;
    if (const int code = writeWhole(file.get(), record); code != 0) {
        ::unlinkat(infoFolder, fileName.constData(), 0);
        return code;
    }
    if (::close(file.release()) != 0) {
        const int code = errno;
        ::unlinkat(infoFolder, fileName.constData(), 0);
        return code;
    }
    return 0;
}

bool hasTrashEntryIdentity(const struct stat &status, const TrashEntryIdentity &expected)
{
    return (status.st_mode & S_IFMT) == expected.type && quint64(status.st_dev) == expected.device &&
           quint64(status.st_ino) == expected.inode;
}

// Whether the entry `name` of `folder` is, by type, device and inode, the one expected.
bool holdsTrashEntry(int folder, const QByteArray &name, const TrashEntryIdentity &expected)
{
    struct stat status;
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           hasTrashEntryIdentity(status, expected);
}

// Whether the open folder still lies in `enclosingFolder` (itself or below it), by the kernel's
// name for the folder now; or the errno when that name cannot be read.
std::expected<bool, int> isFolderInPlace(int folder, const QByteArray &enclosingFolder)
{
    if (enclosingFolder.isEmpty())
        return true;
    const auto path = DescriptorPath::of(folder);
    if (!path)
        return std::unexpected(path.error());
    if (enclosingFolder == "/" || *path == enclosingFolder)
        return true;
    return path->startsWith(QByteArray(enclosingFolder + '/'));
}

} // namespace

SystemTrashMover::SystemTrashMover(QString homeTrashDirectory, std::function<void()> renameWindow,
                                   std::function<void()> putBackWindow)
    : m_homeTrash(std::move(homeTrashDirectory)), m_renameWindow(std::move(renameWindow)),
      m_putBackWindow(std::move(putBackWindow))
{
}

std::expected<void, SystemError> SystemTrashMover::moveEntryToTrash(int parentDirectory,
                                                                    const QByteArray &name,
                                                                    const QString &originalPath,
                                                                    const TrashEntryIdentity &expected)
{
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return failure(EINVAL);
    struct stat item;
    if (::fstatat(parentDirectory, name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno);
    // A swap made before this call is refused before anything is written.
    const auto inPlace = isFolderInPlace(parentDirectory, expected.enclosingFolder);
    if (!inPlace)
        return failure(inPlace.error());
    if (!hasTrashEntryIdentity(item, expected) || !*inPlace)
        return std::unexpected(entryChanged());

    const QByteArray homeTrash = QFile::encodeName(m_homeTrash);
    std::expected<OpenTrash, int> trash = std::unexpected(EXDEV);
    if (deviceOfNearestExisting(homeTrash) == item.st_dev) {
        QDir().mkpath(QFileInfo(m_homeTrash).path());
        auto folder = openOrCreateFolder(AT_FDCWD, homeTrash);
        trash = folder ? openTrashFolders(folder->get(), {}) : std::unexpected(folder.error());
    } else {
        trash = openVolumeTrash(parentDirectory, item.st_dev);
    }
    if (!trash)
        return failure(trash.error());

    QByteArray recordedPath = QFile::encodeName(originalPath);
    if (!trash->topDirectory.isEmpty()) {
        // Records in a volume's Trash name the item relative to the volume's top folder.
        const auto folder = DescriptorPath::of(parentDirectory);
        if (!folder)
            return failure(folder.error());
        const QByteArray real = (*folder == "/" ? QByteArray() : *folder) + '/' + name;
        const QByteArray top = trash->topDirectory == "/" ? QByteArray() : trash->topDirectory;
        recordedPath = real.startsWith(QByteArray(top + '/')) ? real.mid(top.size() + 1) : real;
    }
    const QByteArray record = infoRecord(recordedPath);

    for (int attempt = 1; attempt <= maximumNameAttempts; ++attempt) {
        const QByteArray candidate = trashName(name, attempt);
        const QByteArray infoName = candidate + infoSuffix;
        const int written = writeInfoRecord(trash->info.get(), infoName, record);
        if (written == EEXIST)
            continue;
        if (written != 0)
            return failure(written);
        if (m_renameWindow)
            m_renameWindow();
        if (::renameat2(parentDirectory, name.constData(), trash->files.get(), candidate.constData(),
                        RENAME_NOREPLACE) != 0) {
            const int code = errno;
            ::unlinkat(trash->info.get(), infoName.constData(), 0);
            if (code != EEXIST)
                return failure(code);
            continue;
        }
        // Whatever stood at the name at the instant of the rename has moved; it must be what the
        // re-check saw, from a folder still in its place.
        const auto stillInPlace = isFolderInPlace(parentDirectory, expected.enclosingFolder);
        if (holdsTrashEntry(trash->files.get(), candidate, expected) && stillInPlace && *stillInPlace)
            return {};
        // Whatever arrived goes back where it came from, never over whatever has taken the name
        // since. Where even that fails, the entry keeps its record and can be restored from the
        // Trash like any other; the error says under which name.
        if (m_putBackWindow)
            m_putBackWindow();
        const std::optional<QByteArray> returned =
            putBack(trash->files.get(), candidate, parentDirectory, name);
        if (!returned)
            return std::unexpected(entryLeftInTrash(QFile::decodeName(candidate)));
        ::unlinkat(trash->info.get(), infoName.constData(), 0);
        if (*returned == name)
            return std::unexpected(entryChanged());
        // Named by where its folder is now; by the place the user knows when that cannot be read.
        const auto folder = DescriptorPath::of(parentDirectory);
        const QString where = folder ? QFile::decodeName(*folder == "/" ? QByteArray() : *folder)
                                     : originalPath.section(u'/', 0, -2);
        return std::unexpected(entryChanged(where + u'/' + QFile::decodeName(*returned)));
    }
    return failure(EEXIST);
}

std::expected<void, SystemError> SystemTrashMover::moveToTrash(const QString &path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    if (!trimmed.startsWith(u'/') || slash == trimmed.size() - 1)
        return failure(EINVAL);
    const QString folder = slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
    UniqueFileDescriptor parent(
        ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return failure(errno);
    const QByteArray name = QFile::encodeName(trimmed.mid(slash + 1));
    struct stat item;
    if (::fstatat(parent.get(), name.constData(), &item, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno);
    const auto place = DescriptorPath::of(parent.get());
    if (!place)
        return failure(place.error());
    return moveEntryToTrash(parent.get(), name, trimmed,
                            {item.st_mode & S_IFMT, quint64(item.st_dev), quint64(item.st_ino), *place});
}
