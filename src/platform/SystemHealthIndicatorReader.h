#pragma once

#include "HealthIndicatorReading.h"

#include <QDBusConnection>

#include <atomic>
#include <functional>

// Reads the health indicators of this system: memory pressure and counters from /proc, processor
// ticks from /proc/stat, the home folder's volume through statvfs (named by its label under
// /dev/disk/by-label, else its mount point), the interface list with the
// /sys/class/net counters and link kinds, the batteries under /sys/class/power_supply, external drives from
// the mount table, and the screen lock (logind's LockedHint) and Low Power Mode (the power profile
// "power-saver") over the system bus, each call bounded by 250 ms and false without an answer.
// Every source is a constructor parameter with the live one as default.
// read() runs on the health sampler's worker; lastLowPowerMode() may be called from any thread.
class SystemHealthIndicatorReader : public HealthIndicatorReading
{
public:
    // One entry of the interface list: the name and its flags (IFF_UP, IFF_RUNNING, IFF_LOOPBACK).
    struct InterfaceEntry
    {
        QString name;
        unsigned flags = 0;
    };
    // The interfaces in the system's order, or nothing when the list cannot be read.
    using InterfaceLister = std::function<std::optional<QList<InterfaceEntry>>()>;
    // Seconds on the monotonic clock, which starts at boot.
    using MonotonicClock = std::function<double()>;

    static constexpr int busTimeoutMilliseconds = 250;

    explicit SystemHealthIndicatorReader(QString procRoot = QStringLiteral("/proc"),
                                         QString sysRoot = QStringLiteral("/sys"),
                                         QString homeFolder = liveHomeFolder(),
                                         InterfaceLister interfaces = liveInterfaces(),
                                         QDBusConnection systemBus = QDBusConnection::systemBus(),
                                         MonotonicClock monotonicClock = liveMonotonicClock(),
                                         QString devRoot = QStringLiteral("/dev"));

    HealthIndicatorReadings read() override;

    bool lastLowPowerMode() const override { return m_lastLowPowerMode.load(); }

    static QString liveHomeFolder();
    static InterfaceLister liveInterfaces();
    static MonotonicClock liveMonotonicClock();

private:
    std::optional<qint32> memoryPressureRawLevel() const;
    void readMemory(HealthIndicatorReadings &readings) const;
    std::optional<ProcessorTicks> processorTicks() const;
    std::optional<VolumeCapacity> homeVolume() const;
    std::optional<QList<NetworkInterfaceReading>> networkInterfaces() const;
    void readBusFlags(HealthIndicatorReadings &readings);

    QString m_procRoot;
    QString m_sysRoot;
    QString m_homeFolder;
    InterfaceLister m_interfaces;
    QDBusConnection m_systemBus;
    MonotonicClock m_monotonicClock;
    QString m_devRoot;
    std::atomic<bool> m_lastLowPowerMode = false;
};
