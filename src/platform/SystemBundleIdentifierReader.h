#pragma once

#include "BundleIdentifierReading.h"

// Reads Contents/Info.plist (XML or binary) through the bundle's folder handle, following no
// symbolic link on the way, so that the identifier comes from the very folder the re-check examined.
// No state; any thread.
class SystemBundleIdentifierReader final : public BundleIdentifierReading
{
public:
    std::optional<QString> bundleIdentifier(int bundleDirectory, const QString &bundlePath) const override;
};
