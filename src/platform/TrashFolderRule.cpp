/*
 * Decides whether a folder is a Trash, and whether an open directory is one or lies below one. The
 * constructor records the home Trash by device and inode, with its canonical path. A folder then
 * matches by that identity, by a volume Trash name at the top of a volume, or, through the mount
 * table, as a mount whose root lies in a Trash. The check of a whole path walks down from "/" and
 * puts each component through the test for a single folder.
 */
#include "TrashFolderRule.h"

#include "DescriptorPath.h"
#include "MountTable.h"
#include "StandardLocations.h"
#include "UniqueFileDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// `path` with `prefix` and the slash after it removed, when `path` lies below `prefix` (a folder
// path; "/" holds everything); nothing otherwise.
std::optional<QString> pathBelow(const QString &path, const QString &prefix)
{
    // The general case would look for a second slash after "/" and miss "/a".
    if (prefix == u"/")
        return path.startsWith(u'/') ? std::optional(path.mid(1)) : std::nullopt;
    // "/a/b" below "/a" gives "b"; "/ab" fails on the slash test, and "/a" itself on the size
    // test.
    if (path.size() > prefix.size() && path.startsWith(prefix) && path.at(prefix.size()) == u'/')
        return path.mid(prefix.size() + 1);
    return std::nullopt;
}

// Whether the file-system folder `root` (a mount table root field) lies in a volume Trash: in a
// folder named as one at the top of the file system or at the top of any mount of it.
bool liesInVolumeTrash(const QString &root, const QByteArray &device, const QList<MountTable::Entry> &mounts)
{
    const auto belowTrashName = [&root](const QString &top) {
        const std::optional<QString> below = pathBelow(root, top);
        // With root "/data/.Trash-1000/files/x" and top "/data", the first part of what remains is
        // ".Trash-1000", which matches.
        return below && TrashFolderRule::isVolumeTrashName(QFile::encodeName(below->section(u'/', 0, 0)));
    };
    if (belowTrashName(QStringLiteral("/")))
        return true;
    return std::any_of(mounts.cbegin(), mounts.cend(), [&](const MountTable::Entry &mount) {
        // Mount roots are paths within their own file system, so one from another device says
        // nothing about this root.
        return mount.device == device && belowTrashName(mount.root);
    });
}

} // namespace

TrashFolderRule::TrashFolderRule(const QString &homeTrashDirectory, QString procRoot)
    : m_procRoot(std::move(procRoot))
{
    // Followed if it is a link: the walks never follow links, so they meet the folder itself.
    struct stat status;
    // When this fails, m_homeTrash stays empty and the tests against the home Trash are skipped.
    if (!homeTrashDirectory.isEmpty() &&
        ::stat(QFile::encodeName(homeTrashDirectory).constData(), &status) == 0 && S_ISDIR(status.st_mode)) {
        m_homeTrash = std::pair(status.st_dev, status.st_ino);
        m_homeTrashPath = QFileInfo(homeTrashDirectory).canonicalFilePath();
    }
}

TrashFolderRule TrashFolderRule::live()
{
    return TrashFolderRule(StandardLocations::live().trashDirectory());
}

bool TrashFolderRule::isTrashFolder(int parentDirectory, QByteArrayView name, const struct stat &status) const
{
    if (!S_ISDIR(status.st_mode))
        return false;
    if (m_homeTrash && m_homeTrash->first == status.st_dev && m_homeTrash->second == status.st_ino)
        return true;
    // The name alone does not decide: deeper in a volume, a folder called ".Trash-1000" is an
    // ordinary one.
    if (isVolumeTrashName(name) && isVolumeTopFolder(parentDirectory))
        return true;
    return isMountOfTrashFolder(parentDirectory, name, status);
}

bool TrashFolderRule::isMountOfTrashFolder(int parentDirectory, QByteArrayView name,
                                           const struct stat &status) const
{
    const QByteArray entry = name.toByteArray();
    struct statx extended;
    if (::statx(parentDirectory, entry.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_BASIC_STATS,
                &extended) != 0)
        return false;
    // The mask says whether the kernel reports this attribute at all; a clear attribute bit counts
    // as "no mount" only when it does.
    if (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        if (!(extended.stx_attributes & STATX_ATTR_MOUNT_ROOT))
            return false;
    } else {
        // Without the kernel's answer only a mount of another device can be told.
        struct stat parent;
        if (::fstatat(parentDirectory, "", &parent, AT_EMPTY_PATH) != 0 || parent.st_dev == status.st_dev)
            return false;
    }
    const auto parentPath = DescriptorPath::of(parentDirectory);
    if (!parentPath)
        return false;
    // A parent of "/" is emptied first, so that the result is "/x" and not "//x".
    const QString mountPoint =
        QFile::decodeName((*parentPath == "/" ? QByteArray() : *parentPath) + '/' + entry);
    const std::optional<QList<MountTable::Entry>> mounts = MountTable::read(m_procRoot);
    if (!mounts)
        return false;
    const QByteArray device = MountTable::deviceField(status.st_dev);
    const std::optional<MountTable::Entry> mount = MountTable::mountedAt(*mounts, mountPoint, device);
    if (!mount)
        return false;
    if (liesInVolumeTrash(mount->root, device, *mounts))
        return true;
    // The home Trash as a folder of its file system: its path below the mount that holds it.
    if (!m_homeTrash || m_homeTrashPath.isEmpty() || MountTable::deviceField(m_homeTrash->first) != device)
        return false;
    const std::optional<MountTable::Entry> holder = MountTable::holding(*mounts, m_homeTrashPath);
    if (!holder || holder->device != device)
        return false;
    const std::optional<QString> inHolder = pathBelow(m_homeTrashPath, holder->mountPoint);
    if (!inHolder)
        return false;
    // If "/home" mounts the root "/@home", a home Trash at "/home/u/Trash" becomes
    // "/@home/u/Trash", which can be compared with mount->root.
    const QString homeTrashRoot = (holder->root == u"/" ? QString() : holder->root) + u'/' + *inHolder;
    // pathBelow gives nothing for equal paths, so equality is tested separately.
    return mount->root == homeTrashRoot || pathBelow(mount->root, homeTrashRoot).has_value();
}

// A failure is returned as an errno, which keeps "could not be determined" apart from "not in a
// Trash".
std::expected<bool, int> TrashFolderRule::isAtOrInsideTrashFolder(int directory) const
{
    const auto place = DescriptorPath::of(directory);
    if (!place)
        return std::unexpected(place.error());
    UniqueFileDescriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::unexpected(errno);
    // Opening one component at a time provides the parent handle that isTrashFolder needs; "/"
    // itself is not tested.
    for (const QByteArray &name : place->split('/')) {
        if (name.isEmpty())
            continue;
        UniqueFileDescriptor next(
            ::openat(folder.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat status;
        if (!next.isValid() || ::fstat(next.get(), &status) != 0)
            return std::unexpected(errno);
        if (isTrashFolder(folder.get(), name, status))
            return true;
        folder = std::move(next);
    }
    return false;
}

bool TrashFolderRule::isVolumeTrashName(QByteArrayView name)
{
    constexpr QByteArrayView administrators(".Trash");
    constexpr QByteArrayView ownPrefix(".Trash-");
    if (name == administrators)
        return true;
    // The size test refuses a bare ".Trash-", since all_of is true for an empty range.
    if (!name.startsWith(ownPrefix) || name.size() == ownPrefix.size())
        return false;
    const QByteArrayView uid = name.sliced(ownPrefix.size());
    return std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TrashFolderRule::isVolumeTopFolder(int directory)
{
    struct stat self;
    struct stat parent;
    if (::fstatat(directory, "", &self, AT_EMPTY_PATH) != 0 ||
        ::fstatat(directory, "..", &parent, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    // A different device above means a mount point; at "/" the parent is the folder itself, so the
    // inodes agree.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}
