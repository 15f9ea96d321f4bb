#pragma once

#include "UpdateChannel.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class ApplicationBundle;

// The running build's description of itself, read once from its bundle's Info.plist: what the
// About page shows and what the updater compares a manifest with. Plain value; any thread.
struct ReleaseInfo
{
    // "CFBundleShortVersionString"
    QString marketingVersion;
    // "CFBundleVersion"
    QString buildNumber;
    // "MirelunePrereleaseChannel": a free label shown to the user; present even when empty.
    std::optional<QString> prereleaseChannel;
    // "MireluneUpdateChannel", when it is exactly one of the channels' stored words.
    std::optional<UpdateChannel> updateChannel;
    // "NSHumanReadableCopyright"
    QString copyright;

    // The bundle's dictionary; a value is taken only when it is a string, unchanged.
    static ReleaseInfo current(const ApplicationBundle &bundle);
    static ReleaseInfo fromInfo(const QVariantMap &info);

    // "版本 1.4.0（构建 212）"
    QString versionLine() const;
    // "通道 <label>"; nothing without a prerelease label.
    std::optional<QString> channelLine() const;
    // The whole build number as a signed decimal integer; nothing when it is anything else.
    std::optional<qint64> buildNumberInt() const;

    bool operator==(const ReleaseInfo &) const = default;
};
