#pragma once

#include "SystemHealthSample.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

// One measurement of a trend series; the unit depends on the series.
struct SystemHealthTrendPoint
{
    QDateTime timestamp;
    double value = 0;

    bool operator==(const SystemHealthTrendPoint &) const = default;
};

// The trend document "trends.json": four bounded series, each oldest first, never sorted. Recording
// builds a new document and leaves the old one as it was. Plain value; any thread.
struct SystemHealthTrends
{
    static constexpr int currentFormatVersion = 1;
    static constexpr qsizetype shortSeriesLimit = 60;
    static constexpr qint64 diskSpacingSeconds = 21'600;
    static constexpr qint64 diskWindowSeconds = 2'592'000;

    qint64 formatVersion = currentFormatVersion;
    QList<SystemHealthTrendPoint> cpu;
    QList<SystemHealthTrendPoint> memoryPressure;
    QList<SystemHealthTrendPoint> network;
    QList<SystemHealthTrendPoint> disk;

    static SystemHealthTrends empty() { return {}; }

    // This document with the sample's points appended, then trimmed as of the sample's time.
    SystemHealthTrends recording(const SystemHealthSample &sample) const;
    // The last 60 points of the short series and the disk points of the last 30 days; version 1.
    SystemHealthTrends trimmed(const QDateTime &now) const;

    qsizetype pointCount() const { return cpu.size() + memoryPressure.size() + network.size() + disk.size(); }

    // Compact JSON; nothing when a value is not finite (JSON cannot hold it).
    std::optional<QByteArray> toJson() const;
    // A complete document (all five members, every point with both numbers); extra members are
    // ignored. Nothing for anything else.
    static std::optional<SystemHealthTrends> fromJson(const QByteArray &bytes);

    bool operator==(const SystemHealthTrends &) const = default;
};
