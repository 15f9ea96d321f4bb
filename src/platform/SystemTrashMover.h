#pragma once

#include "StandardLocations.h"
#include "TrashMoving.h"

// The user's Trash as the freedesktop Trash format lays it out, so that file managers and trash
// tools list and restore what the application moved. An item on the home folder's volume goes to
// the home Trash ($XDG_DATA_HOME/Trash); an item on another volume goes to that volume's
// "$topdir/.Trash-$uid". For each item the ".trashinfo" record is created first (O_EXCL, which also
// reserves the name), then the item is renamed into "files/" with RENAME_NOREPLACE, relative to the
// caller's folder handle; a clash picks the next free name ("name_2.ext", "name_3.ext", ...). An item
// that would have to cross devices is refused with EXDEV: nothing is copied and nothing is deleted.
// Holds only the Trash's location; any thread.
class SystemTrashMover final : public TrashMoving
{
public:
    explicit SystemTrashMover(QString homeTrashDirectory = StandardLocations::live().trashDirectory());

    std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                      const QString &originalPath) override;
    std::expected<void, SystemError> moveToTrash(const QString &path) override;

    QString homeTrashDirectory() const { return m_homeTrash; }

private:
    QString m_homeTrash;
};
