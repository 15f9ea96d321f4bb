#pragma once

#include <QString>

// The conditions that set the sampling pace.
struct RefreshContext
{
    bool appActive = false;
    bool screenLocked = false;
    bool lowPowerMode = false;
    bool scanning = false;

    bool operator==(const RefreshContext &) const = default;
};

// Explains in words why sampling runs at its current pace. Pure; any thread.
namespace AdaptiveRefreshPolicy {

// The first condition that slows sampling, strongest first, except that Low Power Mode is named
// before a running scan.
QString reason(const RefreshContext &context);

} // namespace AdaptiveRefreshPolicy
