#pragma once

#include <chrono>
#include <functional>

// A reading of a clock that only moves forward, for spacing progress reports; tests hand in one
// they move themselves.
using MonotonicClock = std::function<std::chrono::nanoseconds()>;

// CLOCK_BOOTTIME: keeps counting while the machine sleeps. Any thread.
MonotonicClock continuousMonotonicClock();
