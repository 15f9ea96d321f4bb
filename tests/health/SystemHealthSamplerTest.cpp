/*
 * Checks how raw machine figures become a health sample: CPU load, network rates, memory, battery,
 * external drives and the name of the home volume. Most tests write small /proc, /sys and /dev
 * trees into a temporary folder, point the live indicator reader at them and compare the sample
 * that comes out. Load and network rates are differences between two samples, so those tests take
 * a baseline, rewrite the counters, advance a fixed clock and ask the same sampler again. One test
 * reads the actual machine, and another hands ready-made readings to the sampler's own rules.
 */
#include "SystemHealthSampler.h"
#include "FileTreeBuilder.h"
#include "FixedClock.h"
#include "InjectedHealthIndicatorReader.h"
#include "SystemHealthIndicatorReader.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <net/if.h>

namespace {

// A machine made of files: /proc and /sys trees, a home folder and an interface list, read by the
// live indicator reader without a system bus.
class HealthSamplerMachine
{
public:
    // Only the bare folders exist at first. A file that a test doesn't write stays missing, so the
    // reader meets an unreadable source there, not a default.
    HealthSamplerMachine()
        : m_tree(m_directory.path()),
          m_interfaces(std::make_shared<QList<SystemHealthIndicatorReader::InterfaceEntry>>())
    {
        m_tree.directory(QStringLiteral("proc"))
            .directory(QStringLiteral("sys"))
            .directory(QStringLiteral("home"));
    }

    FileTreeBuilder &tree() { return m_tree; }
    QString home() const { return m_tree.path(QStringLiteral("home")); }
    FixedClock &clock() { return m_clock; }

    // The texts go in unparsed, so a test can write a malformed number. Only the avg10 figures
    // vary; the longer averages stay at 0.00, so a level can't come from them.
    void pressure(const char *some, const char *full)
    {
        m_tree.file(QStringLiteral("proc/pressure/memory"),
                    QByteArray("some avg10=") + some + " avg60=0.00 avg300=0.00 total=1\nfull avg10=" + full +
                        " avg60=0.00 avg300=0.00 total=1\n");
    }
    // user nice system idle iowait irq softirq steal
    void processor(const QByteArray &ticks)
    {
        // The caller gives eight fields, from user to steal; the two zeros added are guest and
        // guest_nice. The cpu0 line carries unrelated figures, so a reader that took it for the
        // total would be noticed.
        m_tree.file(QStringLiteral("proc/stat"), "cpu  " + ticks + " 0 0\ncpu0 1 2 3 4\nintr 0\n");
    }
    // Can be called again for a known name to move its counters on. The list entry is then left
    // alone, so the flags of the first call stay in force and later ones are ignored. Without
    // counters no statistics files are written.
    void interface(const QString &name, unsigned flags, std::optional<std::pair<quint64, quint64>> counters)
    {
        bool known = false;
        for (auto &entry : *m_interfaces)
            known = known || entry.name == name;
        if (!known)
            m_interfaces->append({name, flags});
        if (counters) {
            const QString folder = QStringLiteral("sys/class/net/") + name + QStringLiteral("/statistics/");
            m_tree.file(folder + QStringLiteral("rx_bytes"), QByteArray::number(counters->first) + '\n');
            m_tree.file(folder + QStringLiteral("tx_bytes"), QByteArray::number(counters->second) + '\n');
        }
    }
    void powerSupply(const QString &name, const QList<std::pair<QString, QByteArray>> &attributes)
    {
        for (const auto &[attribute, value] : attributes)
            m_tree.file(QStringLiteral("sys/class/power_supply/") + name + u'/' + attribute, value + '\n');
    }
    // A block device `major:minor` whose sysfs folder is `devicePath` under sys/devices.
    void blockDevice(const QString &number, const QString &devicePath, bool partition, bool removable)
    {
        const QString folder = QStringLiteral("sys/devices/") + devicePath;
        m_tree.directory(folder);
        if (partition) {
            // In sysfs the removable flag belongs to the whole disk, so for a partition it goes
            // one folder up: section(0, -2) turns .../block/sdb/sdb1 into .../block/sdb.
            // Partitions of one disk share that file, and the last call decides its value.
            m_tree.file(folder + QStringLiteral("/partition"), "1\n");
            m_tree.file(folder.section(u'/', 0, -2) + QStringLiteral("/removable"),
                        removable ? "1\n" : "0\n");
        } else {
            m_tree.file(folder + QStringLiteral("/removable"), removable ? "1\n" : "0\n");
        }
        // The link leads from a device number in the mount table to the device's folder, whose
        // path tells how the disk is attached.
        m_tree.symlink(QStringLiteral("sys/dev/block/") + number, m_tree.path(folder));
    }
    void mounts(const QList<std::pair<QString, QString>> &numberAndMountPoint)
    {
        // The source is the same in each row, so only device number and mount point can make a
        // difference. This writes the same file as mountSources(), so the later of the two calls
        // wins.
        QByteArray table;
        int id = 20;
        for (const auto &[number, mountPoint] : numberAndMountPoint)
            table += QByteArray::number(id++) + " 1 " + number.toUtf8() + " / " + mountPoint.toUtf8() +
                     " rw,relatime shared:1 - ext4 /dev/x rw\n";
        m_tree.file(QStringLiteral("proc/self/mountinfo"), table);
    }
    // A mount table of mount points and their sources, as the kernel escapes them.
    void mountSources(const QList<std::pair<QByteArray, QByteArray>> &mountPointAndSource)
    {
        QByteArray table;
        int id = 20;
        for (const auto &[mountPoint, source] : mountPointAndSource) {
            const QByteArray number = QByteArray::number(id++);
            table += number + " 1 8:" + number + " / " + mountPoint + " rw,relatime shared:1 - ext4 " +
                     source + " rw\n";
        }
        m_tree.file(QStringLiteral("proc/self/mountinfo"), table);
    }

    std::unique_ptr<SystemHealthSampler> sampler()
    {
        // The closure holds its own reference to the list rather than to the machine, so
        // interfaces added after this call are still seen and the list lives as long as the reader
        // does.
        auto interfaces = m_interfaces;
        // The bus name belongs to no open connection, so nothing from the host's system bus leaks
        // in. Uptime is a fixed 4242.5, which the first test expects back.
        auto reader = std::make_shared<SystemHealthIndicatorReader>(
            m_tree.path(QStringLiteral("proc")), m_tree.path(QStringLiteral("sys")), home(),
            [interfaces] { return std::optional(*interfaces); },
            QDBusConnection(QStringLiteral("health-no-bus")), [] { return 4242.5; },
            m_tree.path(QStringLiteral("dev")));
        return std::make_unique<SystemHealthSampler>(reader, m_clock.clock());
    }

private:
    // Declared first because m_tree is built from its path, and so destroyed last, when the
    // temporary folder is deleted.
    QTemporaryDir m_directory;
    FileTreeBuilder m_tree;
    FixedClock m_clock;
    std::shared_ptr<QList<SystemHealthIndicatorReader::InterfaceEntry>> m_interfaces;
};

// Returns only once the sample is done, as result() blocks even after a timeout. A caller may
// therefore pass a temporary sampler, and may change the tree or the clock afterwards without
// racing the sample.
SystemHealthSample healthSamplerTake(SystemHealthSampler &sampler)
{
    QFuture<SystemHealthSample> future = sampler.sample();
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    return future.result();
}

// Up means switched on by the administrator, running means the link is operational; an interface
// needs both to count as connected.
constexpr unsigned healthSamplerConnected = IFF_UP | IFF_RUNNING;

TEST(SystemHealthSamplerRates, TheFirstSampleHasNoRatesAndTheSecondMeasuresTheInterval)
{
    HealthSamplerMachine machine;
    machine.processor("100 10 50 800 40 5 5 0");
    machine.interface(QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK,
                      std::pair{9000ULL, 9000ULL});
    machine.interface(QStringLiteral("enp3s0"), healthSamplerConnected, std::pair{1000ULL, 500ULL});
    machine.interface(QStringLiteral("wlan0"), healthSamplerConnected, std::pair{0ULL, 0ULL});
    auto sampler = machine.sampler();

    // There is nothing to compare with yet, so load and rates are 0. The name comes from the first
    // connected interface in list order that isn't loopback, which skips lo.
    const SystemHealthSample first = healthSamplerTake(*sampler);
    EXPECT_EQ(first.capturedAt, machine.clock().now());
    EXPECT_EQ(first.cpuLoad, 0);
    EXPECT_EQ(first.network, (NetworkSnapshot{true, QStringLiteral("enp3s0"), 0, 0}));
    EXPECT_DOUBLE_EQ(first.systemUptime, 4242.5);

    // 60 busy ticks (user 30, nice 10, system 10 + irq 5 + softirq 5) against 40 idle ones (30 + 10 waiting).
    machine.processor("130 20 60 830 50 10 10 0");
    // Rates add up over the connected interfaces: 5000 bytes received here and 5000 on wlan0 in 5
    // s make 2000 per second, while 1000 sent make 200. Loopback gains 90000 each way and must
    // stay out, or it would add 18000. The name is still that of the first connected interface
    // alone.
    machine.interface(QStringLiteral("enp3s0"), healthSamplerConnected, std::pair{6000ULL, 1500ULL});
    machine.interface(QStringLiteral("wlan0"), healthSamplerConnected, std::pair{5000ULL, 0ULL});
    machine.interface(QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK,
                      std::pair{99000ULL, 99000ULL});
    machine.clock().advance(5000);
    const SystemHealthSample second = healthSamplerTake(*sampler);
    EXPECT_DOUBLE_EQ(second.cpuLoad, 0.6);
    EXPECT_DOUBLE_EQ(second.network.downloadBytesPerSecond, 2000);
    EXPECT_DOUBLE_EQ(second.network.uploadBytesPerSecond, 200);
    EXPECT_EQ(second.network.interfaceName, QStringLiteral("enp3s0"));
}

TEST(SystemHealthSamplerRates, CountersGoingDownGiveZeroAndANewBaseline)
{
    HealthSamplerMachine machine;
    machine.processor("1000 0 1000 8000 0 0 0 0");
    machine.interface(QStringLiteral("eth0"), healthSamplerConnected, std::pair{50'000ULL, 10'000ULL});
    auto sampler = machine.sampler();
    healthSamplerTake(*sampler);

    // A wrapped processor counter and a reset receive counter; the send direction still counts.
    machine.processor("10 0 1000 8010 0 0 0 0");
    machine.interface(QStringLiteral("eth0"), healthSamplerConnected, std::pair{100ULL, 12'000ULL});
    machine.clock().advance(2000);
    // User ticks fell from 1000 to 10, so the load is 0 for the whole interval. The receive
    // counter fell too and gives 0, but each direction is judged by itself: 2000 bytes sent in 2 s
    // are 1000 per second.
    const SystemHealthSample wrapped = healthSamplerTake(*sampler);
    EXPECT_EQ(wrapped.cpuLoad, 0);
    EXPECT_EQ(wrapped.network.downloadBytesPerSecond, 0);
    EXPECT_DOUBLE_EQ(wrapped.network.uploadBytesPerSecond, 1000);

    machine.processor("20 0 1000 8040 0 0 0 0");
    machine.interface(QStringLiteral("eth0"), healthSamplerConnected, std::pair{2100ULL, 12'000ULL});
    machine.clock().advance(2000);
    // The lowered counters of the previous sample are the new baseline: 10 busy ticks against 30
    // idle ones are 0.25, and 2100 - 100 bytes in 2 s are 1000 per second.
    const SystemHealthSample after = healthSamplerTake(*sampler);
    EXPECT_DOUBLE_EQ(after.cpuLoad, 0.25);
    EXPECT_DOUBLE_EQ(after.network.downloadBytesPerSecond, 1000);
}

TEST(SystemHealthSamplerRates, SamplesUnderAMillisecondApartDivideByAMillisecond)
{
    HealthSamplerMachine machine;
    machine.interface(QStringLiteral("eth0"), healthSamplerConnected, std::pair{0ULL, 0ULL});
    auto sampler = machine.sampler();
    healthSamplerTake(*sampler);
    machine.interface(QStringLiteral("eth0"), healthSamplerConnected, std::pair{7ULL, 3ULL});
    // The clock hasn't moved, so the elapsed time is zero. Counting it as 1 ms avoids a division
    // by zero: 7 bytes / 0.001 s are 7000 per second.
    const SystemHealthSample same = healthSamplerTake(*sampler);
    EXPECT_DOUBLE_EQ(same.network.downloadBytesPerSecond, 7000);
    EXPECT_DOUBLE_EQ(same.network.uploadBytesPerSecond, 3000);
}

// The counters of each interface grow by 500 in the 1 s between samples. In the last row wlan0
// grows as well but lacks the running flag, so the total is 500 and not 1000; with nothing
// connected it is 0 and the name is a dash.
TEST(SystemHealthSamplerNetwork, OnlyUpRunningNonLoopbackInterfacesWithCountersConnect)
{
    const struct
    {
        const char *name;
        QList<std::pair<QString, unsigned>> interfaces;
        bool connected;
        const char16_t *interfaceName;
    } rows[]{
        {"only loopback", {{QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK}}, false, u"—"},
        {"wi-fi up without carrier",
         {{QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK}, {QStringLiteral("wlan0"), IFF_UP}},
         false,
         u"—"},
        {"running down interface", {{QStringLiteral("eth1"), IFF_RUNNING}}, false, u"—"},
        {"second interface connects",
         {{QStringLiteral("wlan0"), IFF_UP}, {QStringLiteral("eth0"), healthSamplerConnected}},
         true,
         u"eth0"},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        for (const auto &[name, flags] : row.interfaces)
            machine.interface(name, flags, std::pair{100ULL, 100ULL});
        auto sampler = machine.sampler();
        healthSamplerTake(*sampler);
        for (const auto &[name, flags] : row.interfaces)
            machine.interface(name, flags, std::pair{600ULL, 600ULL});
        machine.clock().advance(1000);
        const SystemHealthSample sample = healthSamplerTake(*sampler);
        EXPECT_EQ(sample.network.isConnected, row.connected) << row.name;
        EXPECT_EQ(sample.network.interfaceName, QString::fromUtf16(row.interfaceName)) << row.name;
        EXPECT_EQ(sample.network.downloadBytesPerSecond, row.connected ? 500 : 0) << row.name;
    }
}

// How an interface describes itself under /sys/class/net/<name>.
enum class HealthSamplerLink
{
    wirelessFolder, // a "wireless" folder and a uevent without DEVTYPE
    wlanDeviceType, // DEVTYPE=wlan
    ethernet,       // a uevent without DEVTYPE
    bridge,         // DEVTYPE=bridge
    undescribed,    // no uevent
};

// The kind is that of the connected interface, else of the first that is up, else of the first
// listed, with loopback left out throughout. In the offline rows enp3s0 is listed before wlan0,
// but wlan0 wins while it is up; with both down, enp3s0 wins by position. The loopback row is
// described like ethernet and still gives unknown.
TEST(SystemHealthSamplerNetwork, TheLinkKindIsTheConnectedInterfacesElseTheFirstUpOne)
{
    const auto describe = [](HealthSamplerMachine &machine, const QString &name, HealthSamplerLink link) {
        const QString folder = QStringLiteral("sys/class/net/") + name;
        switch (link) {
        case HealthSamplerLink::wirelessFolder:
            // The uevent has no DEVTYPE, just as for ethernet, so the folder alone marks the
            // interface as wireless.
            machine.tree().directory(folder + QStringLiteral("/wireless"));
            machine.tree().file(folder + QStringLiteral("/uevent"),
                                "INTERFACE=" + name.toUtf8() + "\nIFINDEX=3\n");
            break;
        case HealthSamplerLink::wlanDeviceType:
            machine.tree().file(folder + QStringLiteral("/uevent"),
                                "DEVTYPE=wlan\nINTERFACE=" + name.toUtf8() + "\nIFINDEX=3\n");
            break;
        case HealthSamplerLink::ethernet:
            machine.tree().file(folder + QStringLiteral("/uevent"),
                                "INTERFACE=" + name.toUtf8() + "\nIFINDEX=2\n");
            break;
        // A bridge has a DEVTYPE that isn't wlan and gives unknown; wired is expected where the
        // uevent exists but has no DEVTYPE.
        case HealthSamplerLink::bridge:
            machine.tree().file(folder + QStringLiteral("/uevent"),
                                "DEVTYPE=bridge\nINTERFACE=" + name.toUtf8() + "\nIFINDEX=4\n");
            break;
        case HealthSamplerLink::undescribed:
            break;
        }
    };
    const struct
    {
        const char *name;
        QList<std::tuple<QString, unsigned, HealthSamplerLink>> interfaces;
        bool connected;
        NetworkLinkKind kind;
    } rows[]{
        {"wireless by its folder",
         {{QStringLiteral("wlp2s0"), healthSamplerConnected, HealthSamplerLink::wirelessFolder}},
         true,
         NetworkLinkKind::wireless},
        {"wireless by its device type",
         {{QStringLiteral("wlan0"), healthSamplerConnected, HealthSamplerLink::wlanDeviceType}},
         true,
         NetworkLinkKind::wireless},
        {"ethernet",
         {{QStringLiteral("eth0"), healthSamplerConnected, HealthSamplerLink::ethernet}},
         true,
         NetworkLinkKind::wired},
        {"a bridge is not called wired",
         {{QStringLiteral("br0"), healthSamplerConnected, HealthSamplerLink::bridge}},
         true,
         NetworkLinkKind::unknown},
        {"nothing to read",
         {{QStringLiteral("eth0"), healthSamplerConnected, HealthSamplerLink::undescribed}},
         true,
         NetworkLinkKind::unknown},
        {"the connected interface, not the first",
         {{QStringLiteral("enp3s0"), IFF_UP, HealthSamplerLink::ethernet},
          {QStringLiteral("wlan0"), healthSamplerConnected, HealthSamplerLink::wirelessFolder}},
         true,
         NetworkLinkKind::wireless},
        {"offline: the first interface that is up",
         {{QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK, HealthSamplerLink::undescribed},
          {QStringLiteral("enp3s0"), 0, HealthSamplerLink::ethernet},
          {QStringLiteral("wlan0"), IFF_UP, HealthSamplerLink::wirelessFolder}},
         false,
         NetworkLinkKind::wireless},
        {"offline with everything down: the first listed",
         {{QStringLiteral("enp3s0"), 0, HealthSamplerLink::ethernet},
          {QStringLiteral("wlan0"), 0, HealthSamplerLink::wirelessFolder}},
         false,
         NetworkLinkKind::wired},
        {"only loopback",
         {{QStringLiteral("lo"), healthSamplerConnected | IFF_LOOPBACK, HealthSamplerLink::ethernet}},
         false,
         NetworkLinkKind::unknown},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        for (const auto &[name, flags, link] : row.interfaces) {
            machine.interface(name, flags, std::pair{100ULL, 100ULL});
            describe(machine, name, link);
        }
        const SystemHealthSample sample = healthSamplerTake(*machine.sampler());
        EXPECT_EQ(sample.network.isConnected, row.connected) << row.name;
        EXPECT_EQ(sample.network.linkKind, row.kind) << row.name;
    }
}

// Raw values 1, 2 and 4 map to normal, warning and critical. `some` reaches warning at 10.00 and
// critical at 50.00; `full` reaches critical at 10.00 even when `some` is only 12.00. A limit
// counts as reached, hence the rows a hundredth below it. A figure that can't be parsed gives
// unavailable, not normal.
TEST(SystemHealthSamplerMemory, PressureStepsFollowTheTenSecondAverages)
{
    const struct
    {
        const char *some;
        const char *full;
        std::optional<qint32> raw;
        MemoryPressureLevel level;
    } rows[]{
        {"9.99", "0.00", 1, MemoryPressureLevel::normal},
        {"10.00", "0.00", 2, MemoryPressureLevel::warning},
        {"49.99", "9.99", 2, MemoryPressureLevel::warning},
        {"50.00", "0.00", 4, MemoryPressureLevel::critical},
        {"12.00", "10.00", 4, MemoryPressureLevel::critical},
        {"x", "0.00", std::nullopt, MemoryPressureLevel::unavailable},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        machine.pressure(row.some, row.full);
        auto sampler = machine.sampler();
        const SystemHealthSample sample = healthSamplerTake(*sampler);
        EXPECT_EQ(sample.memoryPressureRawValue, row.raw) << row.some << " " << row.full;
        EXPECT_EQ(sample.memoryPressure, row.level) << row.some << " " << row.full;
    }
}

TEST(SystemHealthSamplerMemory, UsedIsTotalLessAvailableAndTheCompressorAddsZswapAndZram)
{
    HealthSamplerMachine machine;
    // Used memory is 16000 - 6000 = 10000 kB; subtracting MemFree would give 15000. The compressor
    // figure takes the space occupied, so Zswap (300 kB) and not Zswapped (900 kB, the size before
    // compression), plus 4096 bytes from the zram line, whose first two columns, the original and
    // compressed data sizes, aren't used.
    machine.tree().file(QStringLiteral("proc/meminfo"),
                        "MemTotal:       16000 kB\nMemFree:         1000 kB\nMemAvailable:    6000 kB\n"
                        "Zswap:            300 kB\nZswapped:        900 kB\n");
    machine.tree().file(QStringLiteral("sys/block/zram0/mm_stat"), "8192 2048 4096 0 4096 0 0 0 0\n");
    auto sampler = machine.sampler();
    const SystemHealthSample sample = healthSamplerTake(*sampler);
    EXPECT_EQ(sample.physicalMemoryBytes, 16000u * 1024);
    EXPECT_EQ(sample.memoryUsedBytes, 10000u * 1024);
    EXPECT_EQ(sample.compressorBytes, 300u * 1024 + 4096);
}

TEST(SystemHealthSamplerSources, UnreadableSourcesGiveNeutralValues)
{
    HealthSamplerMachine machine;
    // Empty proc and sys folders, a home path that doesn't exist, no interface list and no bus:
    // the sample must still arrive. Total memory is expected even without proc/meminfo, while used
    // memory falls back to 0.
    auto reader = std::make_shared<SystemHealthIndicatorReader>(
        machine.tree().path(QStringLiteral("proc")), machine.tree().path(QStringLiteral("sys")),
        machine.home() + QStringLiteral("/missing"),
        [] { return std::optional<QList<SystemHealthIndicatorReader::InterfaceEntry>>(); },
        QDBusConnection(QStringLiteral("health-no-bus")), [] { return 1.0; });
    SystemHealthSampler sampler(reader, machine.clock().clock());
    const SystemHealthSample sample = healthSamplerTake(sampler);
    EXPECT_EQ(sample.memoryPressure, MemoryPressureLevel::unavailable);
    EXPECT_FALSE(sample.memoryPressureRawValue.has_value());
    EXPECT_EQ(sample.memoryUsedBytes, 0u);
    EXPECT_GT(sample.physicalMemoryBytes, 0u);
    EXPECT_EQ(sample.volumeTotalBytes, 0);
    EXPECT_EQ(sample.volumeFreeBytes, 0);
    EXPECT_TRUE(sample.volumeName.isEmpty());
    EXPECT_EQ(sample.network, NetworkSnapshot());
    EXPECT_FALSE(sample.battery.has_value());
    EXPECT_EQ(sample.externalDriveCount, 0);
    EXPECT_FALSE(sample.screenLocked);
    EXPECT_FALSE(sample.lowPowerModeEnabled);
}

TEST(SystemHealthSamplerBattery, TheFirstInternalBatteryGivesLevelChargingAndTimeLeft)
{
    using Attributes = QList<std::pair<QString, QByteArray>>;
    // An empty capacity or time leaves the attribute file out altogether, as for hardware that
    // doesn't report it.
    const auto battery = [](QByteArray status, QByteArray capacity, QByteArray secondsLeft) {
        Attributes attributes{{QStringLiteral("type"), "Battery"},
                              {QStringLiteral("scope"), "System"},
                              {QStringLiteral("status"), status}};
        if (!capacity.isEmpty())
            attributes.append({QStringLiteral("capacity"), capacity});
        if (!secondsLeft.isEmpty())
            attributes.append({QStringLiteral("time_to_empty_now"), secondsLeft});
        return attributes;
    };
    // Scope Device marks the battery of a peripheral, which must not be shown as the computer's
    // own.
    const Attributes mouse{{QStringLiteral("type"), "Battery"},
                           {QStringLiteral("scope"), "Device"},
                           {QStringLiteral("capacity"), "80"},
                           {QStringLiteral("status"), "Discharging"}};
    const Attributes mains{{QStringLiteral("type"), "Mains"}, {QStringLiteral("online"), "1"}};
    // Without capacity and time the figures are derived: 30000000 / 40000000 = 0.75, and 30000000
    // / 10000000 = 3 hours = 10800 s. A missing scope doesn't rule the battery out.
    const Attributes energyOnly{{QStringLiteral("type"), "Battery"},
                                {QStringLiteral("status"), "Discharging"},
                                {QStringLiteral("energy_now"), "30000000"},
                                {QStringLiteral("energy_full"), "40000000"},
                                {QStringLiteral("power_now"), "10000000"}};
    const struct
    {
        const char *name;
        QList<std::pair<QString, Attributes>> supplies;
        // The time left is given only while discharging and from 60 s up, so the estimate of 5400
        // s is dropped when charging, and 59 s is dropped too. Empty when no supply is an internal
        // battery.
        std::optional<BatterySnapshot> expected;
    } rows[]{
        {"discharging laptop",
         {{QStringLiteral("AC"), mains}, {QStringLiteral("BAT0"), battery("Discharging", "55", "5400")}},
         BatterySnapshot{0.55, false, 5400.0}},
        {"charging with an estimate",
         {{QStringLiteral("BAT0"), battery("Charging", "40", "5400")}},
         BatterySnapshot{0.4, true, std::nullopt}},
        {"full on mains",
         {{QStringLiteral("BAT0"), battery("Not charging", "100", "")}},
         BatterySnapshot{1.0, false, std::nullopt}},
        {"energy counters only",
         {{QStringLiteral("BAT1"), energyOnly}},
         BatterySnapshot{0.75, false, 10800.0}},
        {"only a mouse battery",
         {{QStringLiteral("hidpp_battery_0"), mouse}, {QStringLiteral("AC"), mains}},
         std::nullopt},
        {"under a minute left",
         {{QStringLiteral("BAT0"), battery("Discharging", "1", "59")}},
         BatterySnapshot{0.01, false, std::nullopt}},
        {"exactly a minute left",
         {{QStringLiteral("BAT0"), battery("Discharging", "1", "60")}},
         BatterySnapshot{0.01, false, 60.0}},
        {"first in name order",
         {{QStringLiteral("BAT1"), battery("Discharging", "20", "")},
          {QStringLiteral("BAT0"), battery("Charging", "90", "")}},
         BatterySnapshot{0.9, true, std::nullopt}},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        // In the last row BAT1 is written first, yet BAT0 is expected: names decide, not the order
        // of creation.
        for (const auto &[name, attributes] : row.supplies)
            machine.powerSupply(name, attributes);
        auto sampler = machine.sampler();
        EXPECT_EQ(healthSamplerTake(*sampler).battery, row.expected) << row.name;
    }
}

TEST(SystemHealthSamplerDrives, RemovableOrUsbDisksCountOnceApartFromTheSystemAndHomeDisks)
{
    // The usb1 step in this path is what makes the stick external, as its removable flag is set to
    // 0 below. The card reader is the opposite case: no usb in the path, but the flag is 1. The
    // NVMe disk has neither.
    const QString usbStick =
        QStringLiteral("pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdb");
    const QString internal = QStringLiteral("pci0000:00/0000:00:1d.0/nvme/nvme0/nvme0n1");
    const QString cardReader = QStringLiteral("platform/mmc0/mmc0:0001/block/mmcblk0");
    const struct
    {
        const char *name;
        QList<std::pair<QString, QString>> mounts; // device number, mount point (empty = home)
        // Disks are counted, not mounts: the stick mounted twice plus the card make 2. A disk that
        // holds / or the home folder is left out even if it is external, so with the system on the
        // stick only the card counts. 0:25 has no entry under sys/dev/block and adds nothing.
        int expected;
    } rows[]{
        {"nothing attached",
         {{QStringLiteral("259:1"), QStringLiteral("/")}, {QStringLiteral("0:25"), QStringLiteral("/tmp")}},
         0},
        {"usb stick",
         {{QStringLiteral("259:1"), QStringLiteral("/")},
          {QStringLiteral("8:17"), QStringLiteral("/media/u/STICK")}},
         1},
        {"internal data disk",
         {{QStringLiteral("259:1"), QStringLiteral("/")}, {QStringLiteral("259:2"), QStringLiteral("/data")}},
         0},
        {"stick mounted twice",
         {{QStringLiteral("259:1"), QStringLiteral("/")},
          {QStringLiteral("8:17"), QStringLiteral("/media/u/STICK")},
          {QStringLiteral("8:17"), QStringLiteral("/mnt/again")},
          {QStringLiteral("179:0"), QStringLiteral("/media/u/card")}},
         2},
        {"home on the stick",
         {{QStringLiteral("259:1"), QStringLiteral("/")}, {QStringLiteral("8:17"), QString()}},
         0},
        {"system on the stick",
         {{QStringLiteral("8:17"), QStringLiteral("/")},
          {QStringLiteral("179:0"), QStringLiteral("/media/u/card")}},
         1},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        machine.blockDevice(QStringLiteral("8:17"), usbStick + QStringLiteral("/sdb1"), true, false);
        machine.blockDevice(QStringLiteral("259:1"), internal + QStringLiteral("/nvme0n1p1"), true, false);
        machine.blockDevice(QStringLiteral("259:2"), internal + QStringLiteral("/nvme0n1p2"), true, false);
        machine.blockDevice(QStringLiteral("179:0"), cardReader, false, true);
        QList<std::pair<QString, QString>> mounts;
        for (const auto &[number, mountPoint] : row.mounts)
            mounts.append({number, mountPoint.isEmpty() ? machine.home() : mountPoint});
        machine.mounts(mounts);
        auto sampler = machine.sampler();
        EXPECT_EQ(healthSamplerTake(*sampler).externalDriveCount, row.expected) << row.name;
    }
}

// The name comes from the mount that holds the home folder. If its source has no label, the mount
// point is used; the label of another mount, such as Sys on /, isn't borrowed. In the fifth row
// /mnt doesn't contain the home folder and plays no part.
TEST(SystemHealthSamplerVolume, TheHomeVolumeIsNamedByItsLabelElseItsMountPoint)
{
    const struct
    {
        const char *name;
        QList<std::pair<QByteArray, QByteArray>> mounts; // mount point ("~" = home), source
        // Labels are escaped in link names: \x20 is a space and \x2f a slash, and the second row
        // must come out as plain text.
        QList<std::pair<QString, QString>> labels;       // link under dev/disk/by-label, device under dev
        QString expected;                                // "~" = the home folder
    } rows[]{
        {"labelled partition",
         {{"/", "/dev/sda1"}, {"~", "/dev/sda2"}},
         {{u"Data"_qs, u"sda2"_qs}},
         u"Data"_qs},
        {"label with a space and Chinese",
         {{"/", "/dev/sda1"}, {"~", "/dev/sda2"}},
         {{u"Sys"_qs, u"sda1"_qs}, {u"\\x20\u8d44\u6599\\x20\\x2fA"_qs, u"sda2"_qs}},
         u" \u8d44\u6599 /A"_qs},
        {"label reached through a mapper link",
         {{"/", "/dev/mapper/vg-home"}},
         {{u"Home"_qs, u"dm-1"_qs}},
         u"Home"_qs},
        {"only the system disk has a label",
         {{"/", "/dev/sda1"}, {"~", "/dev/sda2"}},
         {{u"Sys"_qs, u"sda1"_qs}},
         u"~"_qs},
        {"no label on the root mount", {{"/", "/dev/sda1"}, {"/mnt", "/dev/sdb1"}}, {}, u"/"_qs},
        {"a file system without a device", {{"/", "overlay"}}, {{u"Sys"_qs, u"sda1"_qs}}, u"/"_qs},
        {"home on a mount of its own without a device",
         {{"/", "/dev/sda1"}, {"~", "tmpfs"}},
         {{u"Sys"_qs, u"sda1"_qs}},
         u"~"_qs},
    };
    for (const auto &row : rows) {
        HealthSamplerMachine machine;
        machine.tree()
            .file(QStringLiteral("dev/sda1"))
            .file(QStringLiteral("dev/sda2"))
            .file(QStringLiteral("dev/dm-1"));
        // The mount source names this link while the label points to dm-1, so they match only
        // after both are resolved to the same device file.
        machine.tree().symlink(QStringLiteral("dev/mapper/vg-home"), QStringLiteral("../dm-1"));
        for (const auto &[link, device] : row.labels)
            machine.tree().symlink(QStringLiteral("dev/disk/by-label/") + link,
                                   QStringLiteral("../../") + device);
        QList<std::pair<QByteArray, QByteArray>> mounts;
        // Mount tables write a space as \040, so the home path is escaped in the same way; the
        // expected name stays unescaped.
        for (const auto &[mountPoint, source] : row.mounts)
            mounts.append(
                {mountPoint == "~" ? QFile::encodeName(machine.home()).replace(" ", "\\040") : mountPoint,
                 source});
        machine.mountSources(mounts);
        auto sampler = machine.sampler();
        const QString expected = row.expected == u"~"_qs ? machine.home() : row.expected;
        EXPECT_EQ(healthSamplerTake(*sampler).volumeName, expected) << row.name;
    }
}

// Uses the host's real figures, so only lower limits are checked. Load and rates are left out
// because a first sample has none, and the battery because the host may not have one.
TEST(SystemHealthSamplerLive, ALiveSampleOfThisMachineHasItsTotals)
{
    SystemHealthSampler sampler;
    const SystemHealthSample sample = healthSamplerTake(sampler);
    EXPECT_GT(sample.physicalMemoryBytes, 0u);
    EXPECT_GT(sample.memoryUsedBytes, 0u);
    EXPECT_GT(sample.processorCount, 0);
    EXPECT_GT(sample.volumeTotalBytes, 0);
    EXPECT_FALSE(sample.volumeName.isEmpty());
    EXPECT_GT(sample.systemUptime, 0);
}

TEST(SystemHealthSamplerInjected, InjectedReadingsPassThroughTheSamplersRules)
{
    HealthIndicatorReadings readings;
    // 3 is none of the levels 1, 2 and 4, so the pressure is unavailable, but the raw figure is
    // passed on unchanged.
    readings.memoryPressureRawLevel = 3;
    // The estimate of 7200 s is dropped by the sampler itself, so the rule about discharging
    // doesn't rest on the live reader.
    readings.batteries = {{0.3, false, false, 7200.0}};
    readings.lowPowerMode = true;
    auto indicators = std::make_shared<InjectedHealthIndicatorReader>(readings);
    FixedClock clock;
    SystemHealthSampler sampler(indicators, clock.clock());
    const SystemHealthSample sample = healthSamplerTake(sampler);
    EXPECT_EQ(sample.memoryPressure, MemoryPressureLevel::unavailable);
    EXPECT_EQ(sample.memoryPressureRawValue, 3);
    // Not discharging (on mains but not charging): no estimate.
    EXPECT_EQ(sample.battery, (BatterySnapshot{0.3, false, std::nullopt}));
    EXPECT_TRUE(sample.lowPowerModeEnabled);
}

} // namespace
