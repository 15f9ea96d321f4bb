/*
 * Turns the optional health sample, the storage level and the refresh settings into the words,
 * symbols and bar fractions of the menu-bar panel. The functions share no changing state and need
 * no order of calls; the card builders lean on the smaller text functions, and fractions, rates
 * and hours pass through MenuPanelNumbers before they are printed. An empty sample is valid input
 * and yields a dash, a zero or a text for missing data. The suggestion's title and text rest on
 * one test, isSpaceLow, so the two agree.
 */
#include "MenuBarPanelTexts.h"

#include "ByteCountFormatter.h"
#include "MemoryPressureLevel.h"
#include "MenuPanelNumbers.h"
#include "SystemHealthFormatters.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace MenuBarPanelTexts {

namespace {

// The lookup context must match the one in the translation files; without a translation Qt returns
// the sentence itself.
QString menuPanelText(const char *sentence)
{
    return QCoreApplication::translate("MenuBarPanel", sentence);
}

qint64 menuPanelByteCount(quint64 bytes)
{
    // The limit is applied while the number is still unsigned: 2^63 becomes 2^63 - 1, where a bare
    // conversion would turn it negative.
    return qint64(std::min<quint64>(bytes, quint64(std::numeric_limits<qint64>::max())));
}

const QString menuPanelDash = QStringLiteral("—");

} // namespace

QString healthWord(int score)
{
    // The thresholds are tested from the top down, so the order matters: 90 stops here, 89 at the
    // next test, 69 falls through. The score is not range-checked.
    if (score >= 90)
        return menuPanelText("出色");
    if (score >= 70)
        return menuPanelText("良好");
    return menuPanelText("需要关注");
}

QString headline(int score)
{
    return menuPanelText("本机状态 %1").arg(healthWord(score));
}

QString scoreAccessibleLabel(int score)
{
    return menuPanelText("本机健康评分 %1 分").arg(score);
}

QString capacityText(qint64 byteCount)
{
    return ByteCountFormatter(ByteCountFormatter::gigabytes | ByteCountFormatter::terabytes).string(byteCount);
}

QString rateText(double bytesPerSecond)
{
    // A rate that cannot be converted becomes 0 first, then negatives are raised to 0: 1536.9
    // gives 1536, -20.5 gives 0 and NaN gives 0.
    const qint64 rate = std::max<qint64>(0, MenuPanelNumbers::wholeNumber(bytesPerSecond).value_or(0));
    return menuPanelText("%1/秒").arg(SystemHealthFormatters::bytes(rate));
}

QString percentText(double fraction)
{
    // The scaling comes before the cut: 0.876 becomes 87.6 and reads "87%". There is no upper or
    // lower limit, so 1.5 reads "150%".
    return QString::number(MenuPanelNumbers::wholeNumber(fraction * 100).value_or(0)) + u'%';
}

QString processorLoadText(const Sample &sample)
{
    return percentText(sample ? sample->cpuLoad : 0);
}

// The bar shows the free share, unlike the memory card, whose bar shows the used share: 250 free
// of 1000 gives 0.25. A total below 1 gives 0, which avoids dividing by zero. The status comes
// from the level passed in, even when there is no sample.
MenuMetricCardFields diskCard(const Sample &sample, StoragePressureLevel storagePressure)
{
    const qint64 free = sample ? sample->volumeFreeBytes : 0;
    const qint64 total = sample ? sample->volumeTotalBytes : 0;
    const QString volumeName = sample ? sample->volumeName : QString();
    return {.title = volumeName.isEmpty() ? menuPanelDash : volumeName,
            .status = StoragePressureLevels::title(storagePressure),
            .value = capacityText(free),
            .detail = menuPanelText("可用，共 %1").arg(capacityText(total)),
            .symbol = QStringLiteral("internaldrive"),
            .tint = MenuMetricTint::accent,
            .progress = total >= 1 ? double(free) / double(total) : 0.0,
            .statusIsHealthy = false};
}

MenuMetricCardFields memoryCard(const Sample &sample)
{
    const quint64 used = sample ? sample->memoryUsedBytes : 0;
    const quint64 physical = sample ? sample->physicalMemoryBytes : 0;
    // The status follows the reported memory pressure and not the used share, so a full bar can
    // stand beside a normal status. The bar is used over physical, at most 1: 12 of 16 gives 0.75,
    // 18 of 16 gives 1.
    return {.title = menuPanelText("内存使用"),
            .status = sample ? MemoryPressureLevels::title(sample->memoryPressure)
                             : menuPanelText("内存压力数据不可得"),
            .value = capacityText(menuPanelByteCount(used)),
            .detail = menuPanelText("已用，共 %1；档位只由系统内存压力决定")
                          .arg(capacityText(menuPanelByteCount(physical))),
            .symbol = QStringLiteral("memorychip"),
            .tint = MenuMetricTint::accent,
            .progress = physical == 0 ? 0.0 : std::min(1.0, double(used) / double(physical)),
            .statusIsHealthy = sample && sample->memoryPressure == MemoryPressureLevel::normal};
}

MenuMetricCardFields batteryCard(const Sample &sample)
{
    // No sample and a sample without a battery end in the same empty optional, and so in the same
    // card. Progress then stays absent, which draws no bar at all, whereas 0 would stand for an
    // empty battery.
    const std::optional<BatterySnapshot> battery = sample ? sample->battery : std::nullopt;
    return {.title = menuPanelText("电池"),
            .status = battery ? menuPanelText("状态正常") : menuPanelText("无内置电池"),
            .value = batteryValue(sample),
            .detail = batteryDetail(sample),
            .symbol = battery && battery->isCharging ? QStringLiteral("battery.100percent.bolt")
                                                     : QStringLiteral("battery.75percent"),
            .tint = MenuMetricTint::warning,
            .progress = battery ? std::optional<double>(battery->level) : std::nullopt,
            .statusIsHealthy = battery.has_value()};
}

QString batteryValue(const Sample &sample)
{
    // The dash keeps a missing battery apart from one at "0%".
    if (!sample || !sample->battery)
        return menuPanelDash;
    return percentText(sample->battery->level);
}

QString batteryDetail(const Sample &sample)
{
    if (!sample || !sample->battery)
        return menuPanelText("此电脑没有内置电池");
    const BatterySnapshot &battery = *sample->battery;
    // Charging is tested before the remaining time, so a time reported while charging is not
    // shown.
    if (battery.isCharging)
        return menuPanelText("正在充电");
    if (battery.timeRemaining) {
        // Never "0 hours": under an hour still reads as about one.
        const std::optional<qint64> hours = MenuPanelNumbers::wholeNumber(*battery.timeRemaining / 3600);
        // 9000 seconds are 2.5 hours and read as 2; 1800 seconds cut to 0 and are raised to 1. A
        // time that cannot be converted reads as the dash.
        const QString hoursText = hours ? QString::number(std::max<qint64>(1, *hours)) : menuPanelDash;
        return menuPanelText("约 %1 小时 · 未充电").arg(hoursText);
    }
    return menuPanelText("未充电 · 状态正常");
}

bool isNetworkConnected(const Sample &sample)
{
    return sample && sample->network.isConnected;
}

QString networkTitle(const Sample &sample)
{
    // An interface name that is itself the dash counts as unknown, which keeps the title from
    // reading as a name followed by a dash.
    if (!sample || sample->network.interfaceName.isEmpty() || sample->network.interfaceName == menuPanelDash)
        return menuPanelText("网络");
    return menuPanelText("网络 %1").arg(sample->network.interfaceName);
}

QString networkStatus(const Sample &sample)
{
    return isNetworkConnected(sample) ? menuPanelText("已连接") : menuPanelText("未连接");
}

QString networkSymbol(const Sample &sample)
{
    // No sample counts as not connected and, having no link kind, ends at the slashed wired
    // symbol.
    const bool connected = isNetworkConnected(sample);
    if (sample && sample->network.linkKind == NetworkLinkKind::wireless)
        return connected ? QStringLiteral("wifi") : QStringLiteral("wifi.slash");
    return connected ? QStringLiteral("cable.connector") : QStringLiteral("cable.connector.slash");
}

QString uploadText(const Sample &sample)
{
    return QStringLiteral("↑ ") + rateText(sample ? sample->network.uploadBytesPerSecond : 0);
}

QString downloadText(const Sample &sample)
{
    return QStringLiteral("↓ ") + rateText(sample ? sample->network.downloadBytesPerSecond : 0);
}

QString networkInterfaceLine(const Sample &sample)
{
    return menuPanelText("连接稳定 · %1").arg(sample ? sample->network.interfaceName : menuPanelDash);
}

QString externalDriveDetail(const Sample &sample)
{
    // A missing sample reads the same as a count of zero.
    if (!sample || sample->externalDriveCount == 0)
        return menuPanelText("尚未连接任何设备");
    return menuPanelText("已连接 %1 个设备").arg(sample->externalDriveCount);
}

bool isSpaceLow(const Sample &sample)
{
    // The test for a total of at least 1 comes first and guards the division, so an unknown
    // capacity is not low. The limit is exclusive: 14 of 100 is low, 15 of 100 is not.
    return sample && sample->volumeTotalBytes >= 1 &&
           double(sample->volumeFreeBytes) / double(sample->volumeTotalBytes) < 0.15;
}

QString suggestionTitle(const Sample &sample)
{
    return isSpaceLow(sample) ? menuPanelText("建议检查磁盘空间") : menuPanelText("今天无需急着清理");
}

QString suggestionText(const Sample &sample)
{
    return isSpaceLow(sample) ? menuPanelText("可用空间较低，建议先扫描，再逐项复核候选文件。")
                              : menuPanelText("系统负载平稳，磁盘空间充足。按需维护即可。");
}

QString monitorStatusTitle(bool autoRefresh, DashboardRefreshPreference preference, double refreshInterval)
{
    // Paused sampling returns before the preference and the interval are looked at, so neither has
    // to be meaningful then.
    if (!autoRefresh)
        return menuPanelText("自动刷新已暂停");
    const QString interval = SystemHealthFormatters::duration(refreshInterval);
    switch (preference) {
    case DashboardRefreshPreference::automatic:
        return menuPanelText("实时监测中 · 自动（自适应），当前间隔 %1").arg(interval);
    case DashboardRefreshPreference::thirtySeconds:
        return menuPanelText("实时监测中 · 基础 30 秒，当前间隔 %1").arg(interval);
    case DashboardRefreshPreference::sixtySeconds:
        return menuPanelText("实时监测中 · 基础 1 分钟，当前间隔 %1").arg(interval);
    case DashboardRefreshPreference::fiveMinutes:
        return menuPanelText("实时监测中 · 基础 5 分钟，当前间隔 %1").arg(interval);
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added preference. A value that matches no case gives an empty title.
    return {};
}

} // namespace MenuBarPanelTexts
