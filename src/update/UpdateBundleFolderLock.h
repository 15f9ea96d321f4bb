#pragma once

#include "UniqueFileDescriptor.h"

#include <QString>

// Install and launch resolution exclude each other, also across homes that share one bundle: each
// holds an exclusive flock on the folder that holds the installed bundle while it works there. The
// folder is opened read-only, so no write permission is needed for the lock. The kernel drops the
// lock with the process. Held from construction to destruction; any thread.
class UpdateBundleFolderLock
{
public:
    enum class Wait
    {
        // Takes the lock only when it is free at once.
        no,
        // Waits for whoever holds it.
        yes,
    };

    UpdateBundleFolderLock(const QString &currentBundle, Wait wait);

    bool isHeld() const { return m_held; }

private:
    UniqueFileDescriptor m_folder;
    bool m_held = false;
};
