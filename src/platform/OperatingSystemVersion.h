#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The running system's version as the updater compares it with a manifest's minimum: VERSION_ID of
// os-release, major and minor only, in plain decimal ("12" is "12.0", "22.04" is "22.4"). A system
// that names no version, or one that cannot be read that way, is "0.0", so that a manifest with a
// real minimum is refused. Pure apart from reading the file; any thread.
namespace OperatingSystemVersion {

inline const QStringList osReleaseFiles{QStringLiteral("/etc/os-release"),
                                        QStringLiteral("/usr/lib/os-release")};

// The version from the first of the files that can be read.
QString systemVersionString(const QStringList &files = osReleaseFiles);

// The version from the text of an os-release file.
QString fromOsRelease(const QByteArray &text);

} // namespace OperatingSystemVersion
