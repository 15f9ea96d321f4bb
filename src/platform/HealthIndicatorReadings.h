#pragma once

#include "NetworkLinkKind.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the machine reports at one moment, as raw as the health sampler needs it. A field left empty
// means its source could not be read. Plain values; any thread.

// Accumulated processor time since boot, summed over all processors, in clock ticks.
struct ProcessorTicks
{
    quint64 user = 0;
    quint64 system = 0; // includes interrupt, soft-interrupt and steal time
    quint64 idle = 0;   // includes time waiting for input/output
    quint64 nice = 0;

    bool operator==(const ProcessorTicks &) const = default;
};

struct MemoryUsage
{
    quint64 usedBytes = 0;
    quint64 compressorBytes = 0;

    bool operator==(const MemoryUsage &) const = default;
};

struct VolumeCapacity
{
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;

    bool operator==(const VolumeCapacity &) const = default;
};

// One network interface, in the order the system lists them. The byte counters are empty when the
// interface has no readable statistics.
struct NetworkInterfaceReading
{
    QString name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    std::optional<quint64> receivedBytes;
    std::optional<quint64> sentBytes;
    NetworkLinkKind kind = NetworkLinkKind::unknown;

    bool operator==(const NetworkInterfaceReading &) const = default;
};

// One internal battery with a usable capacity.
struct PowerSourceReading
{
    double level = 0;
    bool charging = false;
    bool discharging = false;
    std::optional<double> secondsToEmpty;

    bool operator==(const PowerSourceReading &) const = default;
};

struct HealthIndicatorReadings
{
    // The kernel's pressure step: 1 normal, 2 warning, 4 critical.
    std::optional<qint32> memoryPressureRawLevel;
    quint64 physicalMemoryBytes = 0;
    std::optional<MemoryUsage> memoryUsage;
    std::optional<ProcessorTicks> processorTicks;
    int processorCount = 0;
    std::optional<VolumeCapacity> homeVolume;
    // The home folder's volume: its label, else its mount point; empty when the mount table is unreadable.
    QString homeVolumeName;
    // Empty when the interface list could not be read.
    std::optional<QList<NetworkInterfaceReading>> networkInterfaces;
    // Internal batteries in name order.
    QList<PowerSourceReading> batteries;
    int externalDriveCount = 0;
    bool lowPowerMode = false;
    bool screenLocked = false;
    double uptimeSeconds = 0;
};
