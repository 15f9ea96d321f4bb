#pragma once

#include "UpdatePackageGuardError.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>

class CodeTrustChecking;
class VolumeIdentifying;

// The refusals between a downloaded update package and the installed application: the archive's
// central directory (read in place, never extracted), the extracted tree, the new bundle's trust,
// and the volume a location lies on. Holds no state and writes nothing; every operation is
// synchronous and may run on any thread.
namespace UpdatePackageGuard {

// At most this many archive entries or extracted files, and this many bytes of content; the
// limits themselves are allowed.
inline constexpr qint64 entryLimit = 20'000;
inline constexpr qint64 byteLimit = 419'430'400;

// One central-directory record as the guard reads it.
struct ZIPEntry
{
    QString name;
    bool isDirectory = false;
    bool isSymlink = false;
    // 0 for a directory.
    qint64 uncompressedBytes = 0;
    qint64 method = 0;
    bool encrypted = false;

    bool operator==(const ZIPEntry &) const = default;
};

struct ZIPSummary
{
    QList<ZIPEntry> entries;

    bool operator==(const ZIPSummary &) const = default;
};

template <typename T> using Result = std::expected<T, UpdatePackageGuardError>;

// The archive's entries in central-directory order when it is well formed, within the limits,
// unencrypted, stored or deflated, free of links, FIFOs, devices, sockets, escaping names and
// repeated names, and holds only the bundle.
Result<ZIPSummary> inspectZIP(const QString &packagePath);

// The bundle folder root/"Mirelune.app" when the extracted tree holds only it (and "__MACOSX"),
// has no link, hard-linked file, FIFO, device or socket anywhere inside, and stays within the
// limits. A folder or item that cannot be
// examined refuses the tree.
Result<QString> verifyExtractedLayout(const QString &root);

// Succeeds when the bundle's Info.plist carries the expected build and the trust checks pass.
Result<void> verifyCodeTrust(const QString &appPath, const QString &expectedTeamID, const QString &expectedBundleID,
                             qint64 expectedBuild, const CodeTrustChecking &trust);
// The same through this system's own trust checker.
Result<void> verifyCodeTrust(const QString &appPath, const QString &expectedTeamID, const QString &expectedBundleID,
                             qint64 expectedBuild);

// The identity of the volume holding `path`, or nothing when it cannot be told.
std::optional<QString> volumeIdentifier(const QString &path, const VolumeIdentifying &volumes);
std::optional<QString> volumeIdentifier(const QString &path);

} // namespace UpdatePackageGuard
