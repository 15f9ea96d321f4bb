#pragma once

#include "UniqueFileDescriptor.h"

#include <QString>

// The lock that the running copy of one home holds for as long as it runs: an exclusive flock on
// "instance.lock" in the home's data folder (SingleInstance takes it when it claims the home). A
// start that has not claimed the home yet asks it here whether a copy runs on the home, without
// creating anything. Held from construction to destruction; one owner, any thread.
class HomeInstanceLock
{
public:
    static QString pathIn(const QString &dataDirectory);

    // Takes the lock when no copy holds it now; a missing lock file means that no copy runs. Held
    // until destroyed (and never past an exec: the descriptor closes there).
    explicit HomeInstanceLock(const QString &dataDirectory);

    // A running copy holds the home.
    bool isHeldElsewhere() const { return m_heldElsewhere; }

private:
    UniqueFileDescriptor m_file;
    bool m_heldElsewhere = false;
};
