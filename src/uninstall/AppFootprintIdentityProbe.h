#pragma once

#include "AppFootprintIdentityChangeDetail.h"
#include "InstalledApplication.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The application bundle as it is on disk right now, taken just before a footprint is computed so
// that the footprint is only trusted for the bundle the application scan saw. Equal when every field
// is equal. Plain value, any thread.
struct AppFootprintIdentityProbe
{
    bool exists = false;
    bool isDirectory = false;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    std::optional<QString> bundleIdentifierReread;

    AppFootprintIdentityProbe() = default;

    // Reads the bundle at `applicationPath`: its own status, not following a link, and its identifier
    // re-read through a handle of the bundle folder itself (opened without following a link), so a
    // link in the bundle's place reads as no folder and nothing is read through it. A folder that is
    // no longer the one just examined when it is opened gives no identifier. `expectedBundleIdentifier`
    // is accepted for the callers' symmetry and not used. Blocking file access; any thread.
    AppFootprintIdentityProbe(const QString &applicationPath,
                              const std::optional<QString> &expectedBundleIdentifier);

    // The first way in which this probe differs from the scanned application, in the order of
    // AppFootprintIdentityChangeDetail, or nothing. The allocated size is not compared.
    std::optional<AppFootprintIdentityChangeDetail>
    firstMismatch(const InstalledApplication &application) const;

    bool operator==(const AppFootprintIdentityProbe &) const = default;
};
