/*
 * Stores one set of readings behind a mutex; read() and lastLowPowerMode() both answer from it.
 */
#pragma once

#include "HealthIndicatorReading.h"

#include <QMutex>

// Hands back the readings a test sets; any thread.
class InjectedHealthIndicatorReader : public HealthIndicatorReading
{
public:
    explicit InjectedHealthIndicatorReader(HealthIndicatorReadings readings = {});

    void setReadings(const HealthIndicatorReadings &readings);
    HealthIndicatorReadings read() override;
    bool lastLowPowerMode() const override;

private:
    // Mutable because the const lastLowPowerMode() locks it.
    mutable QMutex m_mutex;
    HealthIndicatorReadings m_readings;
};
