#include "TrashFolderRule.h"

#include "DescriptorPath.h"
#include "StandardLocations.h"
#include "UniqueFileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

TrashFolderRule::TrashFolderRule(const QString &homeTrashDirectory)
{
    // Followed if it is a link: the walks never follow links, so they meet the folder itself.
    struct stat status;
    if (!homeTrashDirectory.isEmpty() &&
        ::stat(QFile::encodeName(homeTrashDirectory).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        m_homeTrash = std::pair(status.st_dev, status.st_ino);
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
    return isVolumeTrashName(name) && isVolumeTopFolder(parentDirectory);
}

std::expected<bool, int> TrashFolderRule::isAtOrInsideTrashFolder(int directory) const
{
    const auto place = DescriptorPath::of(directory);
    if (!place)
        return std::unexpected(place.error());
    UniqueFileDescriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isValid())
        return std::unexpected(errno);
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
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}
