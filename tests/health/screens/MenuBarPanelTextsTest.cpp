/*
 * Pins the Chinese wording and the card fields that the menu-bar panel derives from an optional
 * health sample. The tests build a plain sample, change the fields that a rule looks at, and
 * compare the returned text or fields exactly, so a changed character in a label fails here. Three
 * rules recur: a lacking sample has a defined empty form, fractions are cut rather than rounded,
 * and numbers that no integer can hold read as zero or a dash. The tests share constants and
 * builders but no mutable state, so they can run in any order.
 */
#include "MenuBarPanelTexts.h"
#include "Symbols.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using MenuBarPanelTexts::Sample;

// Neither this value nor the infinity below can be converted to an integer: in C++ that conversion
// is undefined, so the text functions have to catch both before they cut a number.
constexpr double menuTextsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double menuTextsInfinity = std::numeric_limits<double>::infinity();

// The baseline is a connected machine with normal memory pressure, a quarter of the processor in
// use and half of the disk free. It sets no battery and no volume name, and tests rely on that:
// "no battery" below passes this sample as it is.
SystemHealthSample menuTextsSample()
{
    SystemHealthSample sample;
    sample.memoryPressure = MemoryPressureLevel::normal;
    sample.memoryUsedBytes = 8'000'000'000;
    sample.physicalMemoryBytes = 16'000'000'000;
    sample.cpuLoad = 0.25;
    sample.volumeFreeBytes = 50'000'000'000;
    sample.volumeTotalBytes = 100'000'000'000;
    sample.network.isConnected = true;
    sample.network.interfaceName = QStringLiteral("wlan0");
    return sample;
}

// The level is a share from 0 to 1 and the remaining time is in seconds; std::nullopt means that
// there is no estimate. The result always holds a sample, so a caller may dereference it.
Sample menuTextsBattery(double level, bool charging, std::optional<double> remaining)
{
    SystemHealthSample sample = menuTextsSample();
    sample.battery = BatterySnapshot{level, charging, remaining};
    return sample;
}

} // namespace

TEST(MenuBarPanelTexts, HealthWordChangesAtNinetyAndSeventy)
{
    // Each limit is tested from both sides: 90 still earns the top word and 89 does not, 70 still
    // earns the middle one and 69 does not.
    const struct { int score; const char16_t *word; } rows[] = {
        {100, u"出色"}, {90, u"出色"}, {89, u"良好"}, {70, u"良好"}, {69, u"需要关注"}, {0, u"需要关注"}};
    for (const auto &row : rows) {
        EXPECT_EQ(MenuBarPanelTexts::healthWord(row.score), QString::fromUtf16(row.word)) << row.score;
        EXPECT_EQ(MenuBarPanelTexts::headline(row.score), u"本机状态 "_qs + QString::fromUtf16(row.word));
    }
    EXPECT_EQ(MenuBarPanelTexts::scoreAccessibleLabel(87), u"本机健康评分 87 分"_qs);
}

TEST(MenuBarPanelTexts, SuggestionLooksOnlyAtTheShareOfFreeSpace)
{
    const qint64 total = 100'000'000'000;
    // The limit is a strict comparison with 15 percent: 15 of 100 GB is a share of 0.15 and not
    // low, while 14.9 of 100 GB is 0.149 and low. The row without capacity has no share to compute
    // and must come out as not low.
    const struct { const char *name; qint64 free; qint64 total; bool low; } rows[] = {
        {"exactly 15 % is not low", 15'000'000'000, total, false},
        {"14.9 GB of 100 GB is low", 14'900'000'000, total, true},
        {"no capacity is never low", 0, 0, false},
        {"plenty of space", 80'000'000'000, total, false},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = menuTextsSample();
        sample.volumeFreeBytes = row.free;
        sample.volumeTotalBytes = row.total;
        EXPECT_EQ(MenuBarPanelTexts::isSpaceLow(sample), row.low) << row.name;
        // The title and the text must follow the same verdict as isSpaceLow, otherwise the panel
        // could advise a check under a reassuring heading.
        EXPECT_EQ(MenuBarPanelTexts::suggestionTitle(sample), row.low ? u"建议检查磁盘空间"_qs : u"今天无需急着清理"_qs)
            << row.name;
        EXPECT_EQ(MenuBarPanelTexts::suggestionText(sample),
                  row.low ? u"可用空间较低，建议先扫描，再逐项复核候选文件。"_qs
                          : u"系统负载平稳，磁盘空间充足。按需维护即可。"_qs)
            << row.name;
    }
    // This sample keeps its 50 GB of free space while the total is 0, so a plain division would
    // give infinity. The bar has to read 0 instead.
    SystemHealthSample noCapacity = menuTextsSample();
    noCapacity.volumeTotalBytes = 0;
    EXPECT_EQ(MenuBarPanelTexts::diskCard(noCapacity, StoragePressureLevel::unavailable).progress, 0.0);
    EXPECT_FALSE(MenuBarPanelTexts::isSpaceLow(std::nullopt));
}

TEST(MenuBarPanelTexts, BatteryDetailTakesTheFirstRuleThatApplies)
{
    // The rules are tried in order: a missing battery first, then charging, which hides a known
    // time, then a missing estimate, and last the hours. Hours are cut but not below one: 1800 s
    // is 0.5 h and reads 1, 5400 s is 1.5 h and reads 1, 7200 s reads 2. A time that is not
    // finite, or whose hours exceed 64 bits, shows a dash in place of the number.
    const struct { const char *name; Sample sample; const char16_t *detail; } rows[] = {
        {"half an hour is still about one hour", menuTextsBattery(0.5, false, 1800), u"约 1 小时 · 未充电"},
        {"an hour and a half cuts to one", menuTextsBattery(0.5, false, 5400), u"约 1 小时 · 未充电"},
        {"two hours", menuTextsBattery(0.5, false, 7200), u"约 2 小时 · 未充电"},
        {"charging wins over the time", menuTextsBattery(0.5, true, 7200), u"正在充电"},
        {"no estimate", menuTextsBattery(0.5, false, std::nullopt), u"未充电 · 状态正常"},
        {"no battery", menuTextsSample(), u"此电脑没有内置电池"},
        {"no sample", std::nullopt, u"此电脑没有内置电池"},
        {"a time that is not a number", menuTextsBattery(0.5, false, menuTextsNaN), u"约 — 小时 · 未充电"},
        {"an endless time", menuTextsBattery(0.5, false, menuTextsInfinity), u"约 — 小时 · 未充电"},
        {"a time beyond 64 bits", menuTextsBattery(0.5, false, 1e30), u"约 — 小时 · 未充电"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MenuBarPanelTexts::batteryDetail(row.sample), QString::fromUtf16(row.detail)) << row.name;
}

TEST(MenuBarPanelTexts, WithoutASampleEveryFieldShowsItsEmptyForm)
{
    const Sample none;
    const MenuMetricCardFields disk = MenuBarPanelTexts::diskCard(none, StoragePressureLevel::unavailable);
    EXPECT_EQ(disk.title, u"—"_qs);
    EXPECT_EQ(disk.value, u"0 GB"_qs);
    EXPECT_EQ(disk.detail, u"可用，共 0 GB"_qs);
    EXPECT_EQ(disk.progress, 0.0);
    EXPECT_FALSE(disk.statusIsHealthy);

    const MenuMetricCardFields memory = MenuBarPanelTexts::memoryCard(none);
    EXPECT_EQ(memory.status, u"内存压力数据不可得"_qs);
    EXPECT_FALSE(memory.statusIsHealthy);
    EXPECT_EQ(memory.value, u"0 GB"_qs);
    EXPECT_EQ(memory.detail, u"已用，共 0 GB；档位只由系统内存压力决定"_qs);
    EXPECT_EQ(memory.progress, 0.0);

    const MenuMetricCardFields battery = MenuBarPanelTexts::batteryCard(none);
    // The whole struct is compared, so a field that gains another default fails here too. The
    // extra parentheses are needed because the preprocessor would split the macro's arguments at
    // the commas inside the braces.
    EXPECT_EQ(battery,
              (MenuMetricCardFields{u"电池"_qs, u"无内置电池"_qs, u"—"_qs, u"此电脑没有内置电池"_qs,
                                    u"battery.75percent"_qs, MenuMetricTint::warning, std::nullopt, false}));

    EXPECT_EQ(MenuBarPanelTexts::processorLoadText(none), u"0%"_qs);
    EXPECT_FALSE(MenuBarPanelTexts::isNetworkConnected(none));
    EXPECT_EQ(MenuBarPanelTexts::networkTitle(none), u"网络"_qs);
    EXPECT_EQ(MenuBarPanelTexts::networkStatus(none), u"未连接"_qs);
    EXPECT_EQ(MenuBarPanelTexts::networkSymbol(none), u"cable.connector.slash"_qs);
    EXPECT_EQ(MenuBarPanelTexts::networkInterfaceLine(none), u"连接稳定 · —"_qs);
    EXPECT_EQ(MenuBarPanelTexts::uploadText(none), u"↑ 0 KB/秒"_qs);
    EXPECT_EQ(MenuBarPanelTexts::downloadText(none), u"↓ 0 KB/秒"_qs);
    EXPECT_EQ(MenuBarPanelTexts::externalDriveDetail(none), u"尚未连接任何设备"_qs);
}

TEST(MenuBarPanelTexts, CardsOfALaptopReadTheSample)
{
    SystemHealthSample sample = *menuTextsBattery(0.876, true, std::nullopt);
    sample.memoryPressure = MemoryPressureLevel::warning;
    sample.memoryUsedBytes = 20'000'000'000; // more than installed: the bar stops at full
    sample.externalDriveCount = 1;
    const MenuMetricCardFields disk = MenuBarPanelTexts::diskCard(sample, StoragePressureLevel::ample);
    EXPECT_EQ(disk.value, u"50 GB"_qs);
    EXPECT_EQ(disk.detail, u"可用，共 100 GB"_qs);
    // Exact comparison works here because 50 GB of 100 GB is 0.5, which a double holds without
    // error.
    EXPECT_EQ(disk.progress, 0.5);
    // Ample or not, the disk status is drawn as a warning.
    EXPECT_FALSE(disk.statusIsHealthy);
    const MenuMetricCardFields memory = MenuBarPanelTexts::memoryCard(sample);
    // 20 GB used of 16 GB installed is 1.25, which is limited to 1.
    EXPECT_EQ(memory.progress, 1.0);
    EXPECT_FALSE(memory.statusIsHealthy);
    const MenuMetricCardFields battery = MenuBarPanelTexts::batteryCard(sample);
    // The text cuts 87.6 to 87, while the progress below keeps the full 0.876, so the bar must not
    // be derived from the text.
    EXPECT_EQ(battery.value, u"87%"_qs);
    EXPECT_EQ(battery.status, u"状态正常"_qs);
    EXPECT_EQ(battery.symbol, u"battery.100percent.bolt"_qs);
    EXPECT_EQ(battery.progress, 0.876);
    EXPECT_TRUE(battery.statusIsHealthy);
    EXPECT_EQ(MenuBarPanelTexts::externalDriveDetail(sample), u"已连接 1 个设备"_qs);
    EXPECT_EQ(MenuBarPanelTexts::networkInterfaceLine(sample), u"连接稳定 · wlan0"_qs);
}

TEST(MenuBarPanelTexts, TheDiskAndNetworkCardsNameThisMachinesVolumeAndInterface)
{
    // An empty volume name becomes a dash, and an interface name that is itself a dash counts as
    // no interface, leaving the bare heading. The connection state has no say in either title, as
    // the last row shows.
    const struct
    {
        const char *name;
        QString volumeName;
        QString interfaceName;
        bool connected;
        const char16_t *diskTitle;
        const char16_t *networkTitle;
    } rows[]{
        {"labelled volume on a wired link", u"数据盘"_qs, u"eth0"_qs, true, u"数据盘", u"网络 eth0"},
        {"mount point on a wireless link", u"/home"_qs, u"wlp2s0"_qs, true, u"/home", u"网络 wlp2s0"},
        {"unknown volume, no interface", QString(), u"—"_qs, false, u"—", u"网络"},
        {"an interface that is down keeps its name", u"/"_qs, u"enp3s0"_qs, false, u"/", u"网络 enp3s0"},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = menuTextsSample();
        sample.volumeName = row.volumeName;
        sample.network.interfaceName = row.interfaceName;
        sample.network.isConnected = row.connected;
        EXPECT_EQ(MenuBarPanelTexts::diskCard(sample, StoragePressureLevel::ample).title,
                  QString::fromUtf16(row.diskTitle))
            << row.name;
        EXPECT_EQ(MenuBarPanelTexts::networkTitle(sample), QString::fromUtf16(row.networkTitle)) << row.name;
    }
}

TEST(MenuBarPanelTexts, TheNetworkSymbolFollowsTheLinkAndItsConnection)
{
    // An unknown kind of link takes the cable symbols, so a new kind needs its own rows here if it
    // is to look different.
    const struct
    {
        NetworkLinkKind kind;
        bool connected;
        const char16_t *symbol;
    } rows[]{
        {NetworkLinkKind::wireless, true, u"wifi"},
        {NetworkLinkKind::wireless, false, u"wifi.slash"},
        {NetworkLinkKind::wired, true, u"cable.connector"},
        {NetworkLinkKind::wired, false, u"cable.connector.slash"},
        {NetworkLinkKind::unknown, true, u"cable.connector"},
        {NetworkLinkKind::unknown, false, u"cable.connector.slash"},
    };
    for (const auto &row : rows) {
        SystemHealthSample sample = menuTextsSample();
        sample.network.linkKind = row.kind;
        sample.network.isConnected = row.connected;
        const QString symbol = MenuBarPanelTexts::networkSymbol(sample);
        EXPECT_EQ(symbol, QString::fromUtf16(row.symbol)) << int(row.kind) << row.connected;
        // A name can match the table and still be one that cannot be drawn, so each one must also
        // be known to Symbols.
        EXPECT_TRUE(Symbols::isKnown(symbol)) << symbol.toStdString();
    }
}

TEST(MenuBarPanelTexts, NumbersAreCutAndNeverConvertedWhenOutOfRange)
{
    // 0.999 gives 99.9 and is cut to 99, so a load short of full is not shown as 100%. Values that
    // are not finite or do not fit into 64 bits read as 0%.
    const struct { const char *name; double value; const char16_t *percent; } percents[] = {
        {"0.999 stays below 100", 0.999, u"99%"}, {"exact", 0.5, u"50%"}, {"not a number", menuTextsNaN, u"0%"},
        {"infinite", menuTextsInfinity, u"0%"}, {"beyond 64 bits", 1e300, u"0%"}};
    for (const auto &row : percents) {
        EXPECT_EQ(MenuBarPanelTexts::percentText(row.value), QString::fromUtf16(row.percent)) << row.name;
        SystemHealthSample sample = menuTextsSample();
        // The same values go through the processor load, which ties its text to the rules of
        // percentText.
        sample.cpuLoad = row.value;
        EXPECT_EQ(MenuBarPanelTexts::processorLoadText(sample), QString::fromUtf16(row.percent)) << row.name;
    }
    // Units are decimal: 3,500,000 bytes read as 3.5 MB, where a divisor of 1024 × 1024 would give
    // about 3.3. Kilobytes are cut to whole numbers, megabytes keep one decimal, and a negative
    // rate is raised to 0.
    const struct { const char *name; double rate; const char16_t *text; } rates[] = {
        {"negative reads as 0", -2048, u"0 KB/秒"}, {"kilobytes", 2048.9, u"2 KB/秒"},
        {"megabytes", 3'500'000, u"3.5 MB/秒"}, {"not a number", menuTextsNaN, u"0 KB/秒"},
        {"infinite", menuTextsInfinity, u"0 KB/秒"}, {"negative infinite", -menuTextsInfinity, u"0 KB/秒"}};
    for (const auto &row : rates)
        EXPECT_EQ(MenuBarPanelTexts::rateText(row.rate), QString::fromUtf16(row.text)) << row.name;

    // The battery level passes through the same guard, so an unreadable level shows 0% and is not
    // converted.
    EXPECT_EQ(MenuBarPanelTexts::batteryValue(menuTextsBattery(menuTextsNaN, false, std::nullopt)), u"0%"_qs);
    EXPECT_EQ(MenuBarPanelTexts::capacityText(2'500'000'000'000), u"2.5 TB"_qs);
}

TEST(MenuBarPanelTexts, MonitorStatusNamesThePreferenceAndTheWaitInForce)
{
    // The prefix names the chosen preference, while the wait after it comes from the third
    // argument in seconds. With 120 every row ends in 2 minutes, even where the preference says 30
    // seconds or 5 minutes.
    const struct { DashboardRefreshPreference preference; const char16_t *prefix; } rows[] = {
        {DashboardRefreshPreference::automatic, u"实时监测中 · 自动（自适应），当前间隔 "},
        {DashboardRefreshPreference::thirtySeconds, u"实时监测中 · 基础 30 秒，当前间隔 "},
        {DashboardRefreshPreference::sixtySeconds, u"实时监测中 · 基础 1 分钟，当前间隔 "},
        {DashboardRefreshPreference::fiveMinutes, u"实时监测中 · 基础 5 分钟，当前间隔 "},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(MenuBarPanelTexts::monitorStatusTitle(true, row.preference, 120),
                  QString::fromUtf16(row.prefix) + u"2 分钟"_qs);
        // Once monitoring is off, neither the preference nor the wait may show in the text.
        EXPECT_EQ(MenuBarPanelTexts::monitorStatusTitle(false, row.preference, 120), u"自动刷新已暂停"_qs);
    }
}
