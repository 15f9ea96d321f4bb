#pragma once

#include "StandardLocations.h"
#include "TrashMoving.h"

#include <functional>

// The user's Trash as the freedesktop Trash format lays it out, so that file managers and trash
// tools list and restore what the application moved. An item on the home folder's volume goes to
// the home Trash ($XDG_DATA_HOME/Trash); an item on another volume goes to that volume's
// "$topdir/.Trash/$uid" when the administrator has made "$topdir/.Trash" (a folder with the sticky
// bit, not a link), else to "$topdir/.Trash-$uid". For each item the entry at the name is first
// compared with what the re-check saw, then the ".trashinfo" record is created (O_EXCL, which also
// reserves the name), then the item is renamed into "files/" with RENAME_NOREPLACE, relative to the
// caller's folder handle, and what arrived in "files/" is compared again; an entry swapped in
// between is put back (beside its name as "name (恢复 N)" when the name has been taken again) and
// reported as entryChanged(), so that nothing but what was checked ever stays in the Trash unsaid:
// one that cannot go back (its folder removed meanwhile) keeps its record and is reported as
// entryLeftInTrash() with its name there. A clash picks the next free name ("name_2.ext",
// "name_3.ext", ...). An item that would have to cross devices is refused with EXDEV: nothing is
// copied and nothing is deleted. Holds only the Trash's location; any thread.
class SystemTrashMover final : public TrashMoving
{
public:
    // `renameWindow`, when given, is called between the last look at the entry and its rename, the
    // window a swap must hit to be caught only afterwards; `putBackWindow` between the finding that
    // a swapped entry arrived and its way back. Tests use them to change the entry there.
    explicit SystemTrashMover(QString homeTrashDirectory = StandardLocations::live().trashDirectory(),
                              std::function<void()> renameWindow = {},
                              std::function<void()> putBackWindow = {});

    std::expected<void, SystemError> moveEntryToTrash(int parentDirectory, const QByteArray &name,
                                                      const QString &originalPath,
                                                      const TrashEntryIdentity &expected) override;
    std::expected<void, SystemError> moveToTrash(const QString &path) override;

    QString homeTrashDirectory() const { return m_homeTrash; }

private:
    QString m_homeTrash;
    std::function<void()> m_renameWindow;
    std::function<void()> m_putBackWindow;
};
