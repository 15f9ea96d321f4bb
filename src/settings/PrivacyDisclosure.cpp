/*
 * Builds the privacy claims once and hands out that one list by reference. Each text passes
 * through a translation lookup while the list is built, and the two facts about network use also
 * take the updater's host name there. Since the finished strings are stored, not their sources, a
 * translator has to be installed before the first call to claims(); a later language change does
 * not reach the stored list.
 */
#include "PrivacyDisclosure.h"

#include "StandardLocations.h"
#include "UpdateHost.h"

#include <QCoreApplication>

namespace {

// When no translation is found, translate() returns the source itself, so the page falls back to
// the Chinese wording written here.
QString privacyText(const char *source)
{
    return QCoreApplication::translate("PrivacyDisclosure", source);
}

// The host goes in as an argument of one entry, so that a translation may place it where its
// grammar needs it.
QString privacyTextNamingUpdateHost(const char *source)
{
    // The lookup has to come first: the source with its %1 is the translation key, and a text with
    // the host already filled in would match no entry.
    return privacyText(source).arg(UpdateHost::allowedHostName());
}

// The order of the entries is the order of the page. The data directory in "local-storage" is
// resolved here too, so its path is fixed together with the texts.
QList<PrivacyClaim> buildPrivacyClaims()
{
    return {
        {QStringLiteral("no-upload"), privacyText("不上传任何数据。"),
         privacyTextNamingUpdateHost(
             "除您主动点按「检查更新…」（获取更新清单）与确认后的「下载并安装」（下载更新包）"
             "两处、且仅连接 %1 外，应用进程没有任何网络套接字；网络接口调用只存在于更新下载实现文件。"),
         privacyText("在不点按「检查更新」的状态下，于终端对运行中的应用执行 `lsof -a -p <进程号> "
                     "-i`，输出应为空；在源码中检索网络接口名，命中应仅存在于更新下载实现文件。")},
        {QStringLiteral("read-only-scan"), privacyText("扫描是只读的。"),
         privacyText("扫描前后目录集合与文件元数据（占用块数、inode、链接数、容量、纳秒修改时间）零变化；"
                     "源码中没有写入或删除调用。"),
         privacyText("对比扫描前后同一目录的文件清单与 `stat` 结果；或在源码中检索写入与删除接口名。")},
        {QStringLiteral("trash-only"), privacyText("唯一的处理动作是把您选中的项目移入系统废纸篓。"),
         privacyText("整个工程只有一个系统废纸篓调用点；面向用户文件没有任何永久删除入口。"),
         privacyText("在源码中检索废纸篓与永久删除接口名，核对调用点数量与归属。")},
        {QStringLiteral("local-storage"), privacyText("数据只保存在本机，并且可以随时清除。"),
         privacyText("系统健康趋势保存在应用自身的数据目录（%1）；设置页可一键清空，清空后采样点数为 0。")
             .arg(StandardLocations::live().shownPath(StandardLocations::live().mireluneDataDirectory())),
         privacyText("打开「设置」查看存储位置与当前采样点数，点击「清空趋势数据」后确认点数归零。")},
        {QStringLiteral("no-telemetry"), privacyText("不含遥测、崩溃上报或第三方分析。"),
         privacyTextNamingUpdateHost(
             "工程中不存在任何遥测、崩溃上报或第三方分析 SDK 的引用；除手动「检查更新／下载安装」连接 %1 "
             "外，无任何网络端点。"),
         privacyText("在源码中检索相关依赖与接口名，命中应为 0；在不点按「检查更新」的状态下，`lsof` "
                     "实测亦无网络套接字。")},
    };
}

} // namespace

namespace PrivacyDisclosure {

const QList<PrivacyClaim> &claims()
{
    // A function-local static: its initialisation runs once even when several threads arrive first.
    static const QList<PrivacyClaim> built = buildPrivacyClaims();
    return built;
}

} // namespace PrivacyDisclosure
