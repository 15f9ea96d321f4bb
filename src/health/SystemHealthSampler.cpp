/*
 * Takes health samples on a worker: each pass notes the time, reads all indicators once and
 * converts them into one SystemHealthSample. Processor load and network rates are differences
 * between two passes, so the sampler keeps the previous counters and reports 0 for both on the
 * first pass. Absent readings fall back to the sample's neutral values instead of failing the
 * pass.
 */
#include "SystemHealthSampler.h"

#include "SystemHealthIndicatorReader.h"

#include <algorithm>

namespace {

// A battery's estimate is kept only while it discharges, and only from one minute up.
constexpr double healthSamplerShortestTimeRemaining = 60;
// Two samples closer than this are treated as this far apart.
constexpr double healthSamplerShortestInterval = 0.001;

// Only the first battery listed is reported. An estimate of 60 s is kept and one of 59 s dropped,
// and a battery marked as charging never gets one, even if it is also marked as discharging.
std::optional<BatterySnapshot> healthSamplerBattery(const QList<PowerSourceReading> &batteries)
{
    if (batteries.isEmpty())
        return std::nullopt;
    const PowerSourceReading &first = batteries.first();
    BatterySnapshot battery{first.level, first.charging, std::nullopt};
    if (!first.charging && first.discharging && first.secondsToEmpty &&
        *first.secondsToEmpty >= healthSamplerShortestTimeRemaining)
        battery.timeRemaining = first.secondsToEmpty;
    return battery;
}

// The counters are unsigned, so subtracting after a drop would wrap to an enormous value; a drop
// counts as no traffic instead.
quint64 healthSamplerIncrease(quint64 now, quint64 before)
{
    return now >= before ? now - before : 0;
}

} // namespace

SystemHealthSampler::SystemHealthSampler(std::shared_ptr<HealthIndicatorReading> indicators, Clock clock)
    : m_indicators(std::move(indicators)), m_clock(std::move(clock))
{
}

// Queued passes use this object through the captured pointer, so they must be finished before the
// members are destroyed.
SystemHealthSampler::~SystemHealthSampler()
{
    m_executor.waitForIdle();
}

std::shared_ptr<HealthIndicatorReading> SystemHealthSampler::liveIndicators()
{
    return std::make_shared<SystemHealthIndicatorReader>();
}

QFuture<SystemHealthSample> SystemHealthSampler::sample()
{
    return m_executor.run([this] { return takeSample(); });
}

SystemHealthSample SystemHealthSampler::takeSample()
{
    SystemHealthSample sample;
    // The same moment stamps the sample and ends the interval over which the network rates are
    // computed.
    sample.capturedAt = m_clock();
    const HealthIndicatorReadings readings = m_indicators->read();
    sample.memoryPressureRawValue = readings.memoryPressureRawLevel;
    sample.memoryPressure = readings.memoryPressureRawLevel
                                ? MemoryPressureLevels::fromRawLevel(*readings.memoryPressureRawLevel)
                                : MemoryPressureLevel::unavailable;
    sample.physicalMemoryBytes = readings.physicalMemoryBytes;
    if (readings.memoryUsage) {
        sample.memoryUsedBytes = readings.memoryUsage->usedBytes;
        sample.compressorBytes = readings.memoryUsage->compressorBytes;
    }
    // Without a volume the total stays 0, which the storage card shows as an unknown ratio and the
    // disk reminder never accepts.
    if (readings.homeVolume) {
        sample.volumeFreeBytes = readings.homeVolume->freeBytes;
        sample.volumeTotalBytes = readings.homeVolume->totalBytes;
    }
    sample.volumeName = readings.homeVolumeName;
    // This call and the next one replace the stored counters, so each must run exactly once per
    // pass; a second call would measure against the counters just stored.
    sample.cpuLoad = processorLoad(readings.processorTicks);
    sample.network = networkSnapshot(readings, sample.capturedAt);
    sample.processorCount = readings.processorCount;
    sample.battery = healthSamplerBattery(readings.batteries);
    sample.externalDriveCount = readings.externalDriveCount;
    sample.lowPowerModeEnabled = readings.lowPowerMode;
    sample.screenLocked = readings.screenLocked;
    sample.systemUptime = readings.uptimeSeconds;
    return sample;
}

// Returns the busy share of the ticks counted since the last available reading. A pass without
// ticks keeps the old baseline, so the next difference covers the longer gap.
double SystemHealthSampler::processorLoad(const std::optional<ProcessorTicks> &ticks)
{
    if (!ticks)
        return 0;
    // The new ticks are stored before any check, so the early returns below also leave a fresh
    // baseline behind.
    const std::optional<ProcessorTicks> previous = std::exchange(m_previousProcessorTicks, ticks);
    if (!previous)
        return 0;
    // A counter that went back (a wrap or a reset) makes this reading a new baseline, never a false peak.
    if (ticks->user < previous->user || ticks->system < previous->system || ticks->idle < previous->idle ||
        ticks->nice < previous->nice)
        return 0;
    // With user up by 30, system by 10, nice by 0 and idle by 60, busy is 40, the total 100 and
    // the load 0.4.
    const quint64 busy =
        (ticks->user - previous->user) + (ticks->system - previous->system) + (ticks->nice - previous->nice);
    const quint64 total = busy + (ticks->idle - previous->idle);
    // Two reads between which no tick was counted would otherwise divide zero by zero.
    if (total == 0)
        return 0;
    return std::min(1.0, double(busy) / double(total));
}

// Adds up the traffic of all usable interfaces but names only the first of them, so the rates can
// include more than the interface shown.
NetworkSnapshot SystemHealthSampler::networkSnapshot(const HealthIndicatorReadings &readings,
                                                     const QDateTime &capturedAt)
{
    NetworkSnapshot snapshot;
    NetworkCounters counters;
    // Remembered from interfaces that may turn out unusable, so that a kind can still be given
    // when nothing is connected.
    std::optional<NetworkLinkKind> firstUp;
    std::optional<NetworkLinkKind> firstListed;
    if (readings.networkInterfaces) {
        for (const NetworkInterfaceReading &interface : *readings.networkInterfaces) {
            if (interface.loopback)
                continue;
            if (!firstListed)
                firstListed = interface.kind;
            if (interface.up && !firstUp)
                firstUp = interface.kind;
            // "Up" alone also holds for a Wi-Fi without a network or an empty bridge.
            if (!interface.up || !interface.running || !interface.receivedBytes || !interface.sentBytes)
                continue;
            counters.inbound += *interface.receivedBytes;
            counters.outbound += *interface.sentBytes;
            if (!snapshot.isConnected) {
                snapshot.isConnected = true;
                snapshot.interfaceName = interface.name;
                snapshot.linkKind = interface.kind;
            }
        }
    }
    // Without a connection, an interface that is up wins over one that is merely listed earlier.
    if (!snapshot.isConnected)
        snapshot.linkKind = firstUp.value_or(firstListed.value_or(NetworkLinkKind::unknown));
    if (m_previousNetworkCounters && m_previousNetworkDate) {
        // The lower bound avoids dividing by zero or by a negative time when the clock stood still
        // or was set back. Normally, 1,500,000 bytes over 3 s give 500,000 bytes per second.
        const double elapsed = std::max(healthSamplerShortestInterval,
                                        double(m_previousNetworkDate->msecsTo(capturedAt)) / 1000.0);
        snapshot.downloadBytesPerSecond =
            double(healthSamplerIncrease(counters.inbound, m_previousNetworkCounters->inbound)) / elapsed;
        snapshot.uploadBytesPerSecond =
            double(healthSamplerIncrease(counters.outbound, m_previousNetworkCounters->outbound)) / elapsed;
    }
    // Counters and time are replaced together, so the next difference and its elapsed time
    // describe the same interval.
    m_previousNetworkCounters = counters;
    m_previousNetworkDate = capturedAt;
    return snapshot;
}
