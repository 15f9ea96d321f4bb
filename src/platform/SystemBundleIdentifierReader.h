#pragma once

#include "BundleIdentifierReading.h"

// Reads the identifier through BundleInfoReader on the bundle's folder handle, following no
// symbolic link on the way, so that the identifier comes from the very folder the re-check examined
// and agrees with what the application scan read. No state; any thread.
class SystemBundleIdentifierReader final : public BundleIdentifierReading
{
public:
    std::optional<QString> bundleIdentifier(int bundleDirectory, const QString &bundlePath) const override;
};
