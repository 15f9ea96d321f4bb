#pragma once

#include "CancellationToken.h"

#include <QCoroTask>

#include <functional>

// How the health sampling loop waits between passes: the given number of seconds (none when negative),
// ending at once when the token is cancelled. Called and resumed on the UI thread.
using SystemHealthLoopSleep = std::function<QCoro::Task<>(double seconds, CancellationToken cancellation)>;

// The live wait: a single-shot timer that a cancellation stops early.
SystemHealthLoopSleep timerLoopSleep();
