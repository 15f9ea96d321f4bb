#pragma once

#include "UpdateChannel.h"
#include "UpdateManifest.h"
#include "UpdateRejection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <expected>
#include <functional>
#include <optional>

// Decides whether a downloaded package may be installed: re-reads the manifest, proves its Ed25519
// signature, checks it against the running build, then checks the package file (present, exact
// size, SHA-256) and the free space where the update is staged. The first failed check decides.
// Holds no state, writes and logs nothing; synchronous, any thread (it blocks while it reads the
// package).
namespace UpdateVerifier {

// The room an update needs beyond its package while it is unpacked and installed.
inline constexpr qint64 stagingReserveBytes = 67108864;

// Free bytes of the volume holding a path, or nothing when they cannot be read.
using AvailableBytesFunction = std::function<std::optional<qint64>(const QString &path)>;

std::optional<qint64> availableBytes(const QString &volume);

// The file's SHA-256 as 64 lower-case hex digits, read in chunks of 1 MiB; nothing when it cannot
// be opened. A read error ends the reading as if the file had ended.
std::optional<QString> sha256(const QString &path);

// The manifest's own checks, the first half of `verify`: it reads, carries a valid signature under
// the key, names the build's channel, is newer than the running build, asks for no newer system
// than this one.
std::expected<UpdateManifest, UpdateRejection> verifyManifest(QByteArrayView manifestData,
                                                              qint64 currentBuild, UpdateChannel channel,
                                                              const QByteArray &signerPublicKeyRaw,
                                                              const QString &systemVersion);

// Checks in this order: the manifest reads, carries a valid signature under the key, names the
// build's channel, is newer than the running build, asks for no newer system than this one; then
// the package exists, can be examined, has the manifest's size and digest, and the staging volume
// has room for it and the reserve. Nothing in a manifest is looked at before its signature is
// proven, so an unsigned or forged document never decides "up to date", the channel refusal or
// its own text in front of the user.
std::expected<UpdateManifest, UpdateRejection>
verify(QByteArrayView manifestData, const QString &packagePath, qint64 currentBuild, UpdateChannel channel,
       const QByteArray &signerPublicKeyRaw, const QString &systemVersion, const QString &stagingVolume,
       const AvailableBytesFunction &availableBytesOf = availableBytes);

// Version texts in numeric order: runs of digits by value, other characters by code, a text that
// is a leading part of the other first. Negative, zero or positive.
int compareVersions(const QString &a, const QString &b);

} // namespace UpdateVerifier
