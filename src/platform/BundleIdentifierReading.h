#pragma once

#include <QString>

#include <optional>

// Reads an application bundle's identifier ("CFBundleIdentifier" of its Contents/Info.plist) for the
// last re-check before an uninstall moves the bundle. Implementations are thread-safe.
class BundleIdentifierReading
{
public:
    virtual ~BundleIdentifierReading() = default;

    // The identifier of the bundle folder open as `bundleDirectory`, which `bundlePath` names; nothing
    // when the bundle has no readable property list or no identifier string in it.
    virtual std::optional<QString> bundleIdentifier(int bundleDirectory, const QString &bundlePath) const = 0;
};
