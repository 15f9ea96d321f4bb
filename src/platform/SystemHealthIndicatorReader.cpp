/*
 * Takes one snapshot of the machine's health from /proc, /sys, statvfs, the interface list and two
 * D-Bus properties. read() gathers the items one after another, and a source that fails leaves its
 * own item empty or at a fallback without stopping the rest. The file roots, the home folder, the
 * interface lister, the bus and the clock are handed in at construction, and the live functions at
 * the end supply real ones. The bus questions block the calling thread until they are answered or
 * time out. Between snapshots only the last low-power answer is remembered.
 */
#include "SystemHealthIndicatorReader.h"

#include "MountTable.h"
#include "MountedExternalDrives.h"
#include "PowerSupplyBatteries.h"
#include "SmallFile.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

namespace {

// A wireless interface has a "wireless" folder or says DEVTYPE=wlan in its uevent; an Ethernet port
// says no DEVTYPE at all.
NetworkLinkKind networkLinkKind(const QString &interfaceFolder)
{
    // The folder is looked at first, so an interface that has it counts as wireless even if its
    // uevent cannot be read.
    if (QFileInfo(interfaceFolder + QStringLiteral("/wireless")).isDir())
        return NetworkLinkKind::wireless;
    const std::optional<QByteArray> uevent = SmallFile::read(interfaceFolder + QStringLiteral("/uevent"));
    if (!uevent)
        return NetworkLinkKind::unknown;
    for (const QByteArray &line : uevent->split('\n')) {
        // The first DEVTYPE line settles the matter: any value other than wlan, such as bridge, is
        // unknown and not wired. Only a readable uevent with no such line gets to the wired answer
        // below.
        if (line.startsWith("DEVTYPE="))
            return line.trimmed() == "DEVTYPE=wlan" ? NetworkLinkKind::wireless : NetworkLinkKind::unknown;
    }
    return NetworkLinkKind::wired;
}

// "some avg10=1.00 avg60=… total=…" gives 1.00 for the line starting with `kind`.
std::optional<double> pressureAverage10(const QByteArray &contents, QByteArrayView kind)
{
    for (const QByteArray &line : contents.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The size is tested first, since the indexing after it needs two fields. An empty line,
        // such as the one after the final line break, splits into a single field and is skipped
        // here.
        if (fields.size() < 2 || fields[0] != kind || !fields[1].startsWith("avg10="))
            continue;
        bool ok = false;
        // Six is the length of "avg10=", so "avg10=1.00" leaves "1.00". A number that does not
        // parse is passed over and the search goes on.
        const double value = fields[1].mid(6).toDouble(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

// The "Key:   123 kB" lines of /proc/meminfo, in bytes.
std::optional<quint64> memoryInfoBytes(const QByteArray &contents, QByteArrayView key)
{
    for (const QByteArray &line : contents.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The whole text before the colon must equal the key, so asking for "MemTotal" cannot
        // match a longer key that merely begins with it.
        if (colon < 0 || QByteArrayView(line).first(colon) != key)
            continue;
        const QList<QByteArray> fields = line.mid(colon + 1).simplified().split(' ');
        bool ok = false;
        const quint64 value = fields.value(0).toULongLong(&ok);
        if (!ok)
            return std::nullopt;
        // The kernel's kB here means 1024 bytes: "MemTotal: 16 kB" gives 16384. A figure without
        // that unit is returned unscaled.
        return fields.value(1) == "kB" ? value * 1024 : value;
    }
    return std::nullopt;
}

// Memory that zram devices use for what they hold (the third figure of mm_stat).
quint64 zramBytes(const QString &sysRoot)
{
    const QString base = sysRoot + QStringLiteral("/block");
    quint64 total = 0;
    const QStringList devices =
        QDir(base).entryList({QStringLiteral("zram*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString &device : devices) {
        const QByteArray stat =
            SmallFile::readTrimmed(base + u'/' + device + QStringLiteral("/mm_stat")).value_or(QByteArray());
        bool ok = false;
        // Index 2 is the third figure: "4096 1000 1200 0" adds 1200. A missing or unreadable
        // mm_stat gives an empty string, which fails to parse and adds nothing, so one bad device
        // does not spoil the sum.
        const quint64 used = stat.simplified().split(' ').value(2).toULongLong(&ok);
        if (ok)
            total += used;
    }
    return total;
}

// Waits for the answer and unwraps it: Properties.Get returns its value inside a D-Bus variant. An
// error, or a reply without arguments, gives an invalid QVariant, which callers recognise by its
// type.
QVariant busPropertyValue(QDBusPendingCall &call)
{
    call.waitForFinished();
    if (call.isError())
        return {};
    return call.reply().arguments().value(0).value<QDBusVariant>().variant();
}

// Sends the question and returns at once; the waiting is left to busPropertyValue(), which lets
// several calls run side by side.
QDBusPendingCall busPropertyCall(const QDBusConnection &bus, const QString &service, const QString &path,
                                 const QString &interface, const QString &property)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << property;
    return bus.asyncCall(message, SystemHealthIndicatorReader::busTimeoutMilliseconds);
}

} // namespace

// Paths are appended to the roots with a leading slash, so "/proc" gives "/proc/meminfo". The
// interface lister and the clock may be empty functions; both are tested before use.
SystemHealthIndicatorReader::SystemHealthIndicatorReader(QString procRoot, QString sysRoot,
                                                         QString homeFolder, InterfaceLister interfaces,
                                                         QDBusConnection systemBus,
                                                         MonotonicClock monotonicClock, QString devRoot)
    : m_procRoot(std::move(procRoot)), m_sysRoot(std::move(sysRoot)), m_homeFolder(std::move(homeFolder)),
      m_interfaces(std::move(interfaces)), m_systemBus(std::move(systemBus)),
      m_monotonicClock(std::move(monotonicClock)), m_devRoot(std::move(devRoot))
{
}

// Not const, because readBusFlags() also updates m_lastLowPowerMode.
HealthIndicatorReadings SystemHealthIndicatorReader::read()
{
    HealthIndicatorReadings readings;
    readings.memoryPressureRawLevel = memoryPressureRawLevel();
    readMemory(readings);
    readings.homeVolume = homeVolume();
    readings.homeVolumeName = MountTable::volumeName(m_procRoot, m_devRoot, m_homeFolder);
    readings.processorTicks = processorTicks();
    readings.networkInterfaces = networkInterfaces();
    // sysconf returns -1 on failure; the lower bound keeps the count at 1 or more, so it can be
    // used as a divisor.
    readings.processorCount = int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
    readings.batteries = PowerSupplyBatteries::read(m_sysRoot);
    readings.externalDriveCount = MountedExternalDrives::count(m_procRoot, m_sysRoot, m_homeFolder);
    readBusFlags(readings);
    readings.uptimeSeconds = m_monotonicClock ? m_monotonicClock() : 0;
    return readings;
}

// Folds two ten-second averages into 4, 2 or 1. Both lines must be present; with either missing
// there is no level at all, rather than a low one.
std::optional<qint32> SystemHealthIndicatorReader::memoryPressureRawLevel() const
{
    const std::optional<QByteArray> contents =
        SmallFile::read(m_procRoot + QStringLiteral("/pressure/memory"));
    if (!contents)
        return std::nullopt;
    const std::optional<double> some = pressureAverage10(*contents, "some");
    const std::optional<double> full = pressureAverage10(*contents, "full");
    if (!some || !full)
        return std::nullopt;
    // The highest level is tested first, because its values would also pass the next test. With
    // some=12.5 and full=3 the answer is 2; with full=10 it is 4 whatever `some` says.
    if (*full >= 10 || *some >= 50)
        return 4;
    if (*some >= 10)
        return 2;
    return 1;
}

void SystemHealthIndicatorReader::readMemory(HealthIndicatorReadings &readings) const
{
    const std::optional<QByteArray> contents = SmallFile::read(m_procRoot + QStringLiteral("/meminfo"));
    const std::optional<quint64> total = contents ? memoryInfoBytes(*contents, "MemTotal") : std::nullopt;
    // The fallback multiplies page count by page size. sysconf's -1 is raised to 0 before the
    // cast, since as an unsigned number it would become enormous; a failure thus gives 0 bytes.
    readings.physicalMemoryBytes = total.value_or(quint64(std::max(0L, ::sysconf(_SC_PHYS_PAGES))) *
                                                  quint64(std::max(0L, ::sysconf(_SC_PAGESIZE))));
    const std::optional<quint64> available =
        contents ? memoryInfoBytes(*contents, "MemAvailable") : std::nullopt;
    // Usage needs both figures from meminfo. With the fallback total alone, memoryUsage stays
    // unset while physicalMemoryBytes is still filled in.
    if (!total || !available)
        return;
    const quint64 compressor = memoryInfoBytes(*contents, "Zswap").value_or(0) + zramBytes(m_sysRoot);
    // The comparison guards the unsigned subtraction: if available exceeded total, the difference
    // would wrap to a huge number. 8000 total and 3000 available give 5000 used.
    readings.memoryUsage = MemoryUsage{*total > *available ? *total - *available : 0, compressor};
}

std::optional<ProcessorTicks> SystemHealthIndicatorReader::processorTicks() const
{
    const std::optional<QByteArray> contents = SmallFile::read(m_procRoot + QStringLiteral("/stat"));
    if (!contents)
        return std::nullopt;
    for (const QByteArray &line : contents->split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The exact match picks the line that sums all processors; "cpu0", "cpu1" and so on are
        // skipped.
        if (fields.value(0) != "cpu")
            continue;
        // user nice system idle iowait irq softirq steal …; kernels before 2.6 stop after idle.
        quint64 values[8]{};
        // Field 0 is the label, so value i sits in field i + 1. The first four values are
        // required; later ones that are absent stay 0, but one that is present and malformed
        // rejects the whole reading.
        for (int i = 0; i < 8; ++i) {
            if (i + 1 >= fields.size()) {
                if (i < 4)
                    return std::nullopt;
                break;
            }
            bool ok = false;
            values[i] = fields[i + 1].toULongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        // The order is user, system, idle, nice. System time takes in irq, softirq and steal, and
        // idle takes in iowait: "cpu 10 1 5 80 4 1 2 0" gives 10, 8, 84 and 1.
        return ProcessorTicks{values[0], values[2] + values[5] + values[6] + values[7], values[3] + values[4],
                              values[1]};
    }
    return std::nullopt;
}

std::optional<VolumeCapacity> SystemHealthIndicatorReader::homeVolume() const
{
    struct statvfs facts
    {
    };
    if (::statvfs(QFile::encodeName(m_homeFolder).constData(), &facts) != 0)
        return std::nullopt;
    // Both counts are in units of f_frsize, not f_bsize. f_bavail leaves out the blocks reserved
    // for the superuser, so this is the space an ordinary user can fill: 1000 blocks of 4096 bytes
    // give 4096000.
    return VolumeCapacity{qint64(facts.f_bavail * facts.f_frsize), qint64(facts.f_blocks * facts.f_frsize)};
}

std::optional<QList<NetworkInterfaceReading>> SystemHealthIndicatorReader::networkInterfaces() const
{
    const std::optional<QList<InterfaceEntry>> entries = m_interfaces ? m_interfaces() : std::nullopt;
    // No list at all is reported as nothing, which keeps a failed query apart from a machine with
    // an empty list.
    if (!entries)
        return std::nullopt;
    QList<NetworkInterfaceReading> readings;
    for (const InterfaceEntry &entry : *entries) {
        NetworkInterfaceReading reading{entry.name,
                                        (entry.flags & IFF_UP) != 0,
                                        (entry.flags & IFF_RUNNING) != 0,
                                        (entry.flags & IFF_LOOPBACK) != 0,
                                        std::nullopt,
                                        std::nullopt};
        // The name becomes part of a path under /sys, so a slash or a dot name would lead to
        // another folder. Such an interface is still listed with its flags, but without byte
        // counts or a looked-up kind.
        const bool plainName = !entry.name.isEmpty() && !entry.name.contains(u'/') &&
                               entry.name != QLatin1String(".") && entry.name != QLatin1String("..");
        if (plainName) {
            const QString statistics =
                m_sysRoot + QStringLiteral("/class/net/") + entry.name + QStringLiteral("/statistics/");
            const std::optional<quint64> received =
                SmallFile::readUnsigned(statistics + QStringLiteral("rx_bytes"));
            const std::optional<quint64> sent =
                SmallFile::readUnsigned(statistics + QStringLiteral("tx_bytes"));
            // Both counters are set or neither, so a reader that finds one can rely on the other.
            if (received && sent) {
                reading.receivedBytes = received;
                reading.sentBytes = sent;
            }
            reading.kind = networkLinkKind(m_sysRoot + QStringLiteral("/class/net/") + entry.name);
        }
        readings.append(reading);
    }
    return readings;
}

void SystemHealthIndicatorReader::readBusFlags(HealthIndicatorReadings &readings)
{
    if (!m_systemBus.isConnected()) {
        // Without a bus the remembered mode is reset, so an answer from an earlier read does not
        // linger; the flags in `readings` keep their initial values.
        m_lastLowPowerMode = false;
        return;
    }
    // Both questions go out before either answer is awaited, so a silent peer costs one time-out.
    QDBusPendingCall locked =
        busPropertyCall(m_systemBus, QStringLiteral("org.freedesktop.login1"),
                        QStringLiteral("/org/freedesktop/login1/session/auto"),
                        QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint"));
    QDBusPendingCall profile = busPropertyCall(
        m_systemBus, QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
        QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile"));
    const QVariant lockedValue = busPropertyValue(locked);
    const QVariant profileValue = busPropertyValue(profile);
    // The type is checked before the value, because QVariant converts freely and a non-empty
    // string could otherwise count as true. A failed call gives an invalid variant and so reads as
    // not locked, and in the same way as not in low-power mode.
    readings.screenLocked = lockedValue.typeId() == QMetaType::Bool && lockedValue.toBool();
    readings.lowPowerMode = profileValue.typeId() == QMetaType::QString &&
                            profileValue.toString() == QLatin1String("power-saver");
    m_lastLowPowerMode = readings.lowPowerMode;
}

QString SystemHealthIndicatorReader::liveHomeFolder()
{
    return QDir::homePath();
}

SystemHealthIndicatorReader::InterfaceLister SystemHealthIndicatorReader::liveInterfaces()
{
    return []() -> std::optional<QList<InterfaceEntry>> {
        ifaddrs *list = nullptr;
        if (::getifaddrs(&list) != 0)
            return std::nullopt;
        QList<InterfaceEntry> entries;
        // One link-level entry per interface, in the order the kernel lists them.
        for (const ifaddrs *entry = list; entry; entry = entry->ifa_next) {
            // getifaddrs lists an interface once per address, and ifa_addr may be null, so that is
            // tested before its family is read. The name is copied into a QString, which lets the
            // list be freed before the entries are returned.
            if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_PACKET && entry->ifa_name)
                entries.append({QString::fromLocal8Bit(entry->ifa_name), entry->ifa_flags});
        }
        ::freeifaddrs(list);
        return entries;
    };
}

// Seconds from a clock that changes to the wall time do not move backwards; on Linux it does not
// count time spent suspended. 12 s and 500000000 ns give 12.5.
SystemHealthIndicatorReader::MonotonicClock SystemHealthIndicatorReader::liveMonotonicClock()
{
    return [] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
    };
}
