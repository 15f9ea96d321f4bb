/*
 * Looks each sentence up in the "DesktopActionFailure" translation context, with the Chinese text
 * as the key and as the result when no translation is loaded. Paths are filled in only after the
 * lookup, so the key is the same for every folder.
 */
#include "DesktopActionFailure.h"

#include <QCoreApplication>

namespace {

QString desktopActionFailureText(const char *source)
{
    return QCoreApplication::translate("DesktopActionFailure", source);
}

} // namespace

namespace DesktopActionFailure {

QString fileNotShown(const QString &folderPath)
{
    // The two literals join into one key, so editing either part detaches existing translations. A
    // translation has to keep %1, where the path goes.
    return desktopActionFailureText("没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，"
                                    "可以在任意文件管理器或终端中打开。")
        .arg(folderPath);
}

QString trashNotShown(const QString &trashFolderPath)
{
    return desktopActionFailureText("没有文件管理器响应，未能打开废纸篓。废纸篓位于 %1；"
                                    "可以用 trash-restore 命令或任意文件管理器把其中的项目放回原处。")
        .arg(trashFolderPath);
}

QString notificationSettingsNotOpened()
{
    return desktopActionFailureText("这台电脑上没有可以打开的系统设置程序，未能打开通知设置。"
                                    "请在桌面自带的设置程序中打开“通知”一页；提醒仍会显示在本应用内。");
}

QString privacySettingsNotOpened()
{
    return desktopActionFailureText("这台电脑上没有可以打开的系统设置程序，未能打开隐私设置。"
                                    "请在桌面自带的设置程序中查看隐私相关选项。");
}

QString fullDiskAccessHasNoSetting()
{
    return desktopActionFailureText("这台电脑没有“完全磁盘访问”这项设置，所以这里不打开任何程序；"
                                    "受保护目录能否读取，取决于这些文件夹自身的访问权限。");
}

} // namespace DesktopActionFailure
