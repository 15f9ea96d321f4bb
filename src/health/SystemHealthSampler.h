#pragma once

#include "Clock.h"
#include "HealthIndicatorReading.h"
#include "SerialExecutor.h"
#include "SystemHealthSampling.h"

#include <memory>
#include <optional>

// The one sampler of the application. Serialised: samples run one at a time on its own worker, which
// alone touches the readings it remembers for the two rates (processor load and network throughput).
// Created at start-up, it lives for the whole process; callers await sample() from any thread.
class SystemHealthSampler : public SystemHealthSampling
{
public:
    explicit SystemHealthSampler(std::shared_ptr<HealthIndicatorReading> indicators = liveIndicators(),
                                 Clock clock = systemClock());
    ~SystemHealthSampler() override;

    QFuture<SystemHealthSample> sample() override;

    static std::shared_ptr<HealthIndicatorReading> liveIndicators();

private:
    struct NetworkCounters
    {
        quint64 inbound = 0;
        quint64 outbound = 0;
    };

    SystemHealthSample takeSample();
    double processorLoad(const std::optional<ProcessorTicks> &ticks);
    NetworkSnapshot networkSnapshot(const HealthIndicatorReadings &readings, const QDateTime &capturedAt);

    std::shared_ptr<HealthIndicatorReading> m_indicators;
    Clock m_clock;
    std::optional<ProcessorTicks> m_previousProcessorTicks;
    std::optional<NetworkCounters> m_previousNetworkCounters;
    std::optional<QDateTime> m_previousNetworkDate;
    SerialExecutor m_executor{QStringLiteral("SystemHealthSampler")};
};
