#pragma once

#include <QString>
#include <QtGlobal>

// One relaunch attempt as the running process (the parent) sees it. It never leaves the parent's
// memory: the new process learns token, parent id and build from its command line and reports
// them back in its ready line. Plain value, owned by the parent side, any thread.
struct UpdateRelaunchTicket
{
    // A fresh random UUID in its 8-4-4-4-12 text form; names the attempt and is the grant's content.
    QString token;
    qint32 parentPID = 0;
    // The bundle the parent runs from, links resolved and standardised: the installer replaced it
    // in place, so it is also the new copy's bundle.
    QString bundlePath;
    // The build just installed.
    qint64 build = 0;
    // Seconds since 1970 when the ticket was made; recorded, never checked.
    double createdAt = 0;

    bool operator==(const UpdateRelaunchTicket &) const = default;
};
