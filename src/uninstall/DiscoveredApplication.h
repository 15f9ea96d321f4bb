#pragma once

#include <QString>
#include <QtGlobal>

// One application bundle found by the application scan's discovery, before it is measured and
// inspected: its path, the application folder it was found under (as given to the scanner) and the
// bundle folder's own status taken without following a link, which is the identity the uninstall
// later re-checks. Plain value, any thread.
struct DiscoveredApplication
{
    QString path;
    QString rootPath;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    bool operator==(const DiscoveredApplication &) const = default;
};
