#pragma once

#include "ScanObservation.h"

#include <QString>

#include <dirent.h>
#include <vector>

// The open folders of an iterative, depth-first walk: one directory stream per level, the deepest
// being read. Entries are read one at a time, so entering a folder found in the middle of its
// parent finishes that folder before the parent's next entry, the order a recursive walk has, but
// with no stack to exhaust. Failures of the stack's own calls are recorded on the observation as
// access issues: a folder that cannot be listed (at the root when its path is the scope's root) and
// a read error at the end of a folder. Closes every stream it still holds when it goes. Owned by
// one walk on one thread.
class FolderWalkStack
{
public:
    explicit FolderWalkStack(ScanObservation &observation) : m_observation(observation) {}
    ~FolderWalkStack();

    FolderWalkStack(const FolderWalkStack &) = delete;
    FolderWalkStack &operator=(const FolderWalkStack &) = delete;

    // Takes over the open folder `descriptor`, whose path is `path`, as the deepest level; one that
    // cannot be listed is closed and recorded instead.
    void enter(int descriptor, const QString &path, int depth = 0);

    // The name of the next entry of the deepest folder, "." and ".." left out; a folder with no
    // entry left is closed and the walk goes on in its parent. Nothing when the walk is done.
    const char *next();

    // The deepest folder's descriptor, its depth, and the path of one of its entries.
    int directory() const { return ::dirfd(m_levels.back().stream); }
    int depth() const { return m_levels.back().depth; }
    QString entryPath(const char *name) const;

private:
    struct Level
    {
        DIR *stream;
        QString prefix;
        int depth;
    };

    ScanObservation &m_observation;
    std::vector<Level> m_levels;
};
