/*
 * Guards one set of readings with a mutex, so that it can be replaced while another thread reads.
 */
#include "InjectedHealthIndicatorReader.h"

InjectedHealthIndicatorReader::InjectedHealthIndicatorReader(HealthIndicatorReadings readings)
    : m_readings(std::move(readings))
{
}

void InjectedHealthIndicatorReader::setReadings(const HealthIndicatorReadings &readings)
{
    QMutexLocker lock(&m_mutex);
    m_readings = readings;
}

HealthIndicatorReadings InjectedHealthIndicatorReader::read()
{
    QMutexLocker lock(&m_mutex);
    return m_readings;
}

bool InjectedHealthIndicatorReader::lastLowPowerMode() const
{
    QMutexLocker lock(&m_mutex);
    // Follows setReadings() at once, with no read() needed in between.
    return m_readings.lowPowerMode;
}
