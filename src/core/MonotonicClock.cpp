/*
 * Reads the boot-time clock and joins its seconds and nanoseconds into one duration.
 */
#include "MonotonicClock.h"

#include <ctime>

MonotonicClock continuousMonotonicClock()
{
    return [] {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
}
