#pragma once

#include "ScanObservation.h"
#include "TimedDirectoryOpen.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <cstddef>
#include <deque>
#include <dirent.h>
#include <functional>
#include <utility>
#include <vector>

// The open folders of an iterative, depth-first walk: one directory stream per level, the deepest
// being visited. A folder's entries are listed when the walk enters it and visited in the order the
// file system lists them; a folder entered from the middle of its parent is finished before the
// parent's next entry, the order a recursive walk has, with no stack to exhaust. Sub-folders are
// opened by name relative to their parent with the timed open; with a lookahead, the opens of the
// next few sub-folders of a folder start before the walk reaches them, so that the hop to the
// opening worker overlaps the walk's own work (an early open the walk does not use is abandoned and
// its descriptor closed). Failures of the stack's own calls are recorded on the observation as
// access issues: a folder that cannot be listed (at the root when its path is the scope's root) and
// a read error, once the entries read before it have been visited. Closes everything it still holds
// when it goes. Owned by one walk on one thread.
class FolderWalkStack
{
public:
    struct Opening
    {
        std::chrono::duration<double> timeout{1.0};
        DirectoryOpenCall call = TimedDirectoryOpen::systemCall();
        // Early opens per folder, and in all.
        std::size_t lookaheadPerFolder = 0;
        std::size_t lookaheadInAll = 64;
        // Which listed folders are worth opening early (all when unset): a walk that will not enter
        // some folders says so.
        std::function<bool(QByteArrayView name)> opensEarly;
    };

    FolderWalkStack(ScanObservation &observation, Opening opening);
    ~FolderWalkStack();

    FolderWalkStack(const FolderWalkStack &) = delete;
    FolderWalkStack &operator=(const FolderWalkStack &) = delete;

    // Takes over the open folder `descriptor`, whose path is `path`, as the deepest level; one that
    // cannot be listed is closed and recorded instead.
    void enter(int descriptor, const QString &path, int depth = 0);

    // The name of the next entry of the deepest folder, "." and ".." left out; a folder with no
    // entry left is closed and the walk goes on in its parent. Nothing when the walk is done.
    const char *next();

    // Opens the entry that next() returned last, a folder, with the timed open (its early open when
    // one was started). The caller owns a returned descriptor, usually by entering it.
    DirectoryOpenResult openEntry();

    // The deepest folder's descriptor, its depth, and the path of one of its entries.
    int directory() const { return ::dirfd(m_levels.back().stream); }
    int depth() const { return m_levels.back().depth; }
    // The deepest folder's path with a "/" at its end: what its entries' paths begin with.
    const QString &prefix() const { return m_levels.back().prefix; }
    // The same as UTF-8, made on first request and kept while the walk is in that folder.
    const QByteArray &prefixBytes() const;
    QString entryPath(const char *name) const;

private:
    struct Level
    {
        DIR *stream;
        QString prefix;
        mutable QByteArray prefixBytes;
        int depth;
        // The entries, NUL-terminated names in one buffer, with their listed types.
        QByteArray names;
        std::vector<std::pair<qsizetype, unsigned char>> entries;
        std::size_t next = 0;
        std::size_t lookahead = 0;
        std::deque<std::pair<std::size_t, PendingDirectoryOpen>> opens;
        int readError = 0;
    };

    void startLookahead(Level &level);

    ScanObservation &m_observation;
    Opening m_opening;
    std::deque<Level> m_levels;
    std::size_t m_opensInFlight = 0;
};
