#pragma once

#include <QDateTime>

#include <functional>

// The source of "now" for components that stamp times; tests hand in a fixed clock.
using Clock = std::function<QDateTime()>;

// The system clock, in UTC.
Clock systemClock();
