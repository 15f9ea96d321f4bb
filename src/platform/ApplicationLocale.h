#pragma once

#include <QLocale>

// The application speaks Simplified Chinese whatever the system's locale: every number and date is
// formatted in zh_CN, and the controls Qt draws itself (the buttons and labels of its dialogs) speak
// Chinese through Qt's own catalogues (qtbase_zh_CN, qtdeclarative_zh_CN, from the Debian package
// qt6-translations-l10n). A missing catalogue is logged and leaves Qt's English words in place.
namespace ApplicationLocale {

// Simplified Chinese as written in China.
QLocale chinese();

// Makes chinese() the default locale and installs the translators, owned by the application object.
// Once, on the UI thread, after the application object exists and before any window is made.
void install();

} // namespace ApplicationLocale
