/*
 * Keeps a one-file flag in the data folder whose presence is the whole message: take deletes it as
 * it reports it.
 */
#include "UpdateUndoNotice.h"

#include "UpdateDurableFile.h"
#include "UpdateInstaller.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace UpdateUndoNotice {

QString pathIn(const StandardLocations &locations)
{
    return locations.mireluneDataDirectory() + u"/update-undone-notice";
}

bool keep(const StandardLocations &locations)
{
    QDir().mkpath(locations.mireluneDataDirectory());
    return UpdateDurableFile::write(pathIn(locations), QByteArrayLiteral("1\n"));
}

bool take(const StandardLocations &locations)
{
    const QString path = pathIn(locations);
    struct stat status
    {
    };
    // lstat reports a link as itself, so a link, like a folder, goes to removeItem but answers
    // false.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    UpdateInstaller::removeItem(path);
    UpdateInstaller::syncFolderOf(path);
    return S_ISREG(status.st_mode);
}

} // namespace UpdateUndoNotice
