#pragma once

#include <chrono>

// Sanitizer builds start and end processes several times slower, most of all on a busy machine;
// the time limits of tests that run processes grow with them (still far below the gate's 30 s deadline).
#if defined(MIRELUNE_SANITIZED_BUILD)
inline constexpr int processSlowdown = 8;
#else
inline constexpr int processSlowdown = 1;
#endif

// How long a refused start may take from launch to exit: loading the application's libraries alone
// can take a second on a machine busy with parallel tests, and more than ten seconds in a sanitizer
// build under a load three times the processors, while a start that waited for the gate would take
// its 30 s deadline and more.
inline constexpr std::chrono::milliseconds promptExit{3000 + 2000 * processSlowdown};
