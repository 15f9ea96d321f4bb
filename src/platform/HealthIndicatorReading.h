#pragma once

#include "HealthIndicatorReadings.h"

// Reads the machine's health indicators. Called from the health sampler's worker, one call at a time;
// a reading never blocks longer than its slowest bounded source (the 250 ms bus calls).
class HealthIndicatorReading
{
public:
    virtual ~HealthIndicatorReading() = default;

    virtual HealthIndicatorReadings read() = 0;
    // The Low Power answer of the latest read(), for readers on other threads.
    virtual bool lastLowPowerMode() const = 0;
};
