#pragma once

#include <QString>

// The desktop portal's bus name and object path, shared by every portal interface used here.
namespace DesktopPortal {

inline QString service()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

inline QString path()
{
    return QStringLiteral("/org/freedesktop/portal/desktop");
}

} // namespace DesktopPortal
