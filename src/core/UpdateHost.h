#pragma once

#include <QString>

// The one host the updater talks to. It is fixed at build time in src/core/CMakeLists.txt, which
// also writes it into the manifest address of the bundle's Info.plist, so the address the bundle
// carries and the host the address rule allows cannot drift apart. The privacy page names it too.
namespace UpdateHost {

inline constexpr char allowedHost[] = MIRELUNE_UPDATE_HOST;

inline QString allowedHostName()
{
    return QString::fromLatin1(allowedHost);
}

} // namespace UpdateHost
