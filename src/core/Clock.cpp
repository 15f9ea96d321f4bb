/*
 * Supplies a callable that reads the system time afresh on each call.
 */
#include "Clock.h"

Clock systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}
