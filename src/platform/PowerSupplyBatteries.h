#pragma once

#include "HealthIndicatorReadings.h"

// The internal batteries under "<sys>/class/power_supply": entries of type "Battery" whose scope is
// not "Device" (a mouse's or a keyboard's), in name order, each with a usable level. Any thread.
namespace PowerSupplyBatteries {

QList<PowerSourceReading> read(const QString &sysRoot);

} // namespace PowerSupplyBatteries
