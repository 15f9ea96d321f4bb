/*
 * Reads the bundle's information through the folder descriptor and takes the identifier from it;
 * the path is ignored, and a failed read gives nothing.
 */
#include "SystemBundleIdentifierReader.h"

#include "BundleInfoReader.h"

std::optional<QString> SystemBundleIdentifierReader::bundleIdentifier(int bundleDirectory,
                                                                      const QString &) const
{
    const std::expected<QVariant, BundleInfoReader::Failure> info = BundleInfoReader::read(bundleDirectory);
    if (!info)
        return std::nullopt;
    return BundleInfoReader::bundleIdentifier(*info);
}
