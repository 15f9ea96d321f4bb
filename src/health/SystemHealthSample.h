#pragma once

#include "MemoryPressureLevel.h"
#include "NetworkLinkKind.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A battery at one moment; `level` is current over maximum capacity and is not clamped.
struct BatterySnapshot
{
    double level = 0;
    bool isCharging = false;
    // Seconds until empty; absent while charging or without an estimate.
    std::optional<double> timeRemaining;

    bool operator==(const BatterySnapshot &) const = default;
};

// Network throughput since the previous sample; the rates are 0 on the first one.
struct NetworkSnapshot
{
    bool isConnected = false;
    // The first usable interface, or "—" when there is none.
    QString interfaceName = QStringLiteral("—");
    double uploadBytesPerSecond = 0;
    double downloadBytesPerSecond = 0;
    // The connected interface's kind; without a connection, that of the first interface that is up,
    // else of the first one listed (loopback aside).
    NetworkLinkKind linkKind = NetworkLinkKind::unknown;

    bool operator==(const NetworkSnapshot &) const = default;
};

// One snapshot of the machine's health, stamped with the moment it was started. Plain value; any
// thread.
struct SystemHealthSample
{
    QDateTime capturedAt;
    MemoryPressureLevel memoryPressure = MemoryPressureLevel::unavailable;
    // Absent only when the pressure query itself failed.
    std::optional<qint32> memoryPressureRawValue;
    quint64 memoryUsedBytes = 0;
    quint64 physicalMemoryBytes = 0;
    quint64 compressorBytes = 0;
    double cpuLoad = 0;
    int processorCount = 0;
    qint64 volumeFreeBytes = 0;
    // 0 or less means the capacity is unknown.
    qint64 volumeTotalBytes = 0;
    // The home folder's volume: its label, else its mount point; empty when unknown.
    QString volumeName;
    std::optional<BatterySnapshot> battery;
    NetworkSnapshot network;
    int externalDriveCount = 0;
    bool lowPowerModeEnabled = false;
    bool screenLocked = false;
    double systemUptime = 0;

    bool operator==(const SystemHealthSample &) const = default;
};
