#pragma once

#include "AppFootprintIdentityProbe.h"
#include "InstalledApplication.h"

#include <functional>

// How the uninstaller takes the identity probe of a selected application just before computing its
// footprint; tests hand in a maker of their own. Copyable value; the live maker is thread-safe.
struct AppFootprintIdentityProbing
{
    std::function<AppFootprintIdentityProbe(const InstalledApplication &application)> makeProbe;

    // Probes the application's `path` on disk (AppFootprintIdentityProbe).
    static AppFootprintIdentityProbing live();
};
