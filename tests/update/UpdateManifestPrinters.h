/*
 * Turns manifest errors, rejections and manifests into one-line text, so that a failed googletest
 * assertion shows values and not raw bytes. For errors PrintTo forwards to the stream operator,
 * and for rejections the operator forwards to PrintTo, so both routes give the same text. A
 * rejection that wraps a manifest error prints it through the error's operator.
 */
#pragma once

#include "UpdateManifest.h"
#include "UpdateRejection.h"

#include <ostream>

// Readable failure messages for manifest and verifier values.
inline std::ostream &operator<<(std::ostream &stream, const UpdateManifestError &error)
{
    // The kind appears as its number, and the payload follows if it holds a number or a text: kind
    // 3 with payload 7 gives "UpdateManifestError{kind 3, 7}".
    stream << "UpdateManifestError{kind " << int(error.kind);
    if (const qint64 *number = std::get_if<qint64>(&error.payload))
        stream << ", " << *number;
    if (const QString *text = std::get_if<QString>(&error.payload))
        stream << ", \"" << text->toStdString() << '"';
    return stream << '}';
}

inline void PrintTo(const UpdateManifestError &error, std::ostream *stream)
{
    *stream << error;
}

inline void PrintTo(const UpdateRejection &rejection, std::ostream *stream)
{
    *stream << "UpdateRejection{case " << rejection.reason.index();
    // Each reason has different fields, so the branch is chosen at compile time. A reason without
    // a branch prints its index alone, as in "UpdateRejection{case 2}".
    std::visit(
        [stream](const auto &reason) {
            using Reason = std::decay_t<decltype(reason)>;
            if constexpr (std::is_same_v<Reason, UpdateRejection::MalformedManifest>)
                *stream << ", " << reason.error;
            else if constexpr (std::is_same_v<Reason, UpdateRejection::ChannelMismatch>)
                *stream << ", " << reason.manifest.toStdString() << ", " << reason.build.toStdString();
            else if constexpr (std::is_same_v<Reason, UpdateRejection::NotNewer>)
                *stream << ", " << reason.manifestBuild << ", " << reason.currentBuild;
            else if constexpr (std::is_same_v<Reason, UpdateRejection::SystemTooOld>)
                *stream << ", " << reason.required.toStdString() << ", " << reason.actual.toStdString();
            else if constexpr (std::is_same_v<Reason, UpdateRejection::PackageSizeMismatch>)
                *stream << ", " << reason.expected << ", " << reason.actual;
            else if constexpr (std::is_same_v<Reason, UpdateRejection::InsufficientDiskSpace>)
                *stream << ", " << reason.required << ", " << reason.available;
        },
        rejection.reason);
    *stream << '}';
}

inline std::ostream &operator<<(std::ostream &stream, const UpdateRejection &rejection)
{
    PrintTo(rejection, &stream);
    return stream;
}

// Version "2.1.0", build 42, minimum "15" and 1000 bytes print as "UpdateManifest{2.1.0 (42), min
// 15, 1000 bytes}".
inline void PrintTo(const UpdateManifest &manifest, std::ostream *stream)
{
    *stream << "UpdateManifest{" << manifest.version.toStdString() << " (" << manifest.build << "), min "
            << manifest.minSystemVersion.toStdString() << ", " << manifest.packageBytes << " bytes}";
}
