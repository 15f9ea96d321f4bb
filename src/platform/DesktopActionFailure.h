#pragma once

#include <QString>

// The sentences a screen shows when the desktop did not do what a button asked of it: what is
// missing and what the user can do instead. Raw system text never goes into them (it belongs in the
// log). Every screen with such a button takes its sentence from here and shows it through the style
// kit's ActionFailureNote. Pure; any thread.
namespace DesktopActionFailure {

// Nothing showed the file; names the folder it is in.
QString fileNotShown(const QString &folderPath);
// Nothing showed the Trash; names where it is on disk and how to restore from it.
QString trashNotShown(const QString &trashFolderPath);
// No settings program opened the notifications panel.
QString notificationSettingsNotOpened();
// No settings program opened the privacy panel.
QString privacySettingsNotOpened();
// Full Disk Access is not a setting of this system, so its button opens nothing and says why.
QString fullDiskAccessHasNoSetting();

} // namespace DesktopActionFailure
