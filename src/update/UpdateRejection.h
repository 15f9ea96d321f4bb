#pragma once

#include "UpdateManifestError.h"

#include <QString>
#include <QtGlobal>

#include <variant>

// Why the verifier refused an update, one case per check in the order they run; the first failed
// check decides. Payloads are diagnostics, never user text. Plain value.
struct UpdateRejection
{
    struct MalformedManifest
    {
        UpdateManifestError error;
        bool operator==(const MalformedManifest &) const = default;
    };
    struct ChannelMismatch
    {
        // Stored words: the manifest's channel, then the running build's.
        QString manifest;
        QString build;
        bool operator==(const ChannelMismatch &) const = default;
    };
    struct NotNewer
    {
        qint64 manifestBuild = 0;
        qint64 currentBuild = 0;
        bool operator==(const NotNewer &) const = default;
    };
    struct InvalidSignerKey
    {
        bool operator==(const InvalidSignerKey &) const = default;
    };
    struct SignatureMismatch
    {
        bool operator==(const SignatureMismatch &) const = default;
    };
    // Decided only for a manifest whose signature has been proven.
    struct SystemTooOld
    {
        QString required;
        QString actual;
        bool operator==(const SystemTooOld &) const = default;
    };
    struct PackageMissing
    {
        bool operator==(const PackageMissing &) const = default;
    };
    struct PackageUnreadable
    {
        bool operator==(const PackageUnreadable &) const = default;
    };
    struct PackageSizeMismatch
    {
        qint64 expected = 0;
        qint64 actual = 0;
        bool operator==(const PackageSizeMismatch &) const = default;
    };
    struct PackageHashMismatch
    {
        bool operator==(const PackageHashMismatch &) const = default;
    };
    struct InsufficientDiskSpace
    {
        qint64 required = 0;
        qint64 available = 0;
        bool operator==(const InsufficientDiskSpace &) const = default;
    };

    // In the order the checks run.
    using Reason = std::variant<MalformedManifest, ChannelMismatch, NotNewer, InvalidSignerKey,
                                SignatureMismatch, SystemTooOld, PackageMissing, PackageUnreadable,
                                PackageSizeMismatch, PackageHashMismatch, InsufficientDiskSpace>;

    Reason reason;

    bool operator==(const UpdateRejection &) const = default;
};
