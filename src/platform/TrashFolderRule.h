#pragma once

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>
#include <sys/stat.h>
#include <utility>

// Which folders hold a Trash, as the freedesktop Trash layout places them: the user's home Trash,
// and at the top folder of a volume the administrator's ".Trash" (one Trash per user inside) and
// each user's own ".Trash-<uid>". Moving entries out of such a folder would tear items away from the
// records that let the user restore them, and the space it "frees" is the Trash's own: walks that
// offer items for removal do not enter these folders, and the last re-check before a move refuses
// anything inside one.
//
// Trash folders are recognised by what they are, not by the path that reaches them. The home Trash
// by its identity (device and inode) when the rule is made; the volume Trashes by name and by where
// they stand, through folder handles, so that a volume mounted inside a scanned place is recognised
// wherever it is mounted. A mount's top folder shows a folder of its file system, which a bind mount
// takes from below the file system's top (the mount table's root field): it is a Trash folder when
// that folder is a Trash or lies inside one, a volume Trash at the top of any mount of the same file
// system, or the home Trash. The mount table is read only when a walk meets a mount's top folder.
// Plain value; any thread.
class TrashFolderRule
{
public:
    // `procRoot` is where the kernel's process files are ("/proc"); tests hand in a folder with a
    // mount table of their own ("self/mountinfo").
    explicit TrashFolderRule(const QString &homeTrashDirectory, QString procRoot = QStringLiteral("/proc"));
    // The rule for the live home Trash (StandardLocations::live()).
    static TrashFolderRule live();

    // Whether the folder `name` of the open folder `parentDirectory` (any handle, O_PATH will do)
    // is a Trash folder; `status` is the folder's own status, links not followed.
    bool isTrashFolder(int parentDirectory, QByteArrayView name, const struct stat &status) const;

    // Whether the open folder `directory` is a Trash folder or lies inside one: every folder of its
    // real place (as the kernel names it now, links resolved) is asked, from "/" down, each opened
    // from its parent's handle without following links. The errno when that walk fails.
    std::expected<bool, int> isAtOrInsideTrashFolder(int directory) const;

    // ".Trash", or ".Trash-" followed by a user id in decimal.
    static bool isVolumeTrashName(QByteArrayView name);
    // Whether the open folder is the top folder of its volume: its parent lies on another device,
    // or it is its own parent (the root).
    static bool isVolumeTopFolder(int directory);

private:
    // Whether the mount whose top folder is `name` of `parentDirectory` shows a Trash folder or a
    // folder inside one.
    bool isMountOfTrashFolder(int parentDirectory, QByteArrayView name, const struct stat &status) const;

    std::optional<std::pair<dev_t, ino_t>> m_homeTrash;
    // The home Trash's real path, for finding where it lies in its file system.
    QString m_homeTrashPath;
    QString m_procRoot;
};
