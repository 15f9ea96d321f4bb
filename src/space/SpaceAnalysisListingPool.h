#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisDirectoryListing.h"
#include "TimedDirectoryOpen.h"
#include "TrashFolderRule.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Reads the folders of a space-analysis scan ahead of its walk on worker threads. The walk goes
// depth first from the last subfolder of each folder, so a worker that has read a folder goes
// straight on with its last subfolder and offers the others; an idle worker takes the folder
// offered longest ago, the one the walk will reach last, and so reads a part of the tree the walk
// has not come near. The walk still merges every listing in its own order, so the outcome does not
// depend on who read what, and it reads a folder itself when no worker has started it, so it never
// waits for an idle pool. Workers stop while many listings wait to be merged, which bounds the
// memory and descriptors held, and start again when half of them are merged. With one worker there
// are no threads and the walk reads every folder itself.
//
// Owned by one scan and used by its walking thread; the listings handed in must stay alive until
// drain() has returned.
class SpaceAnalysisListingPool
{
public:
    // `workerCount` counts the walking thread: with 8 there are 7 threads.
    SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder, TrashFolderRule trashFolders,
                             CancellationToken cancellation);
    // Drains, then ends the threads.
    ~SpaceAnalysisListingPool();

    SpaceAnalysisListingPool(const SpaceAnalysisListingPool &) = delete;
    SpaceAnalysisListingPool &operator=(const SpaceAnalysisListingPool &) = delete;

    // Returns when the listing has been read: at once when a worker has read it, after waiting when
    // one is reading it, and after reading it on this thread when none has started.
    void await(SpaceAnalysisDirectoryListing &listing);
    // The walk has merged the listing and is done with it.
    void release(const SpaceAnalysisDirectoryListing &listing);
    // Forgets the listings that no worker has started and waits for those under way; after it the
    // walk may free every listing it holds. The next await() opens the pool again.
    void drain();

private:
    void work();
    // Under the lock: marks the listing read and offers its subfolders. A worker keeps the one the
    // walk will want first and goes on with it: returned, already marked as being read.
    SpaceAnalysisDirectoryListing *finish(SpaceAnalysisDirectoryListing &listing, bool byWorker);
    bool hasRoom() const;

    const DirectoryOpenCall m_openFolder;
    const TrashFolderRule m_trashFolders;
    const CancellationToken m_cancellation;

    std::mutex m_lock;
    // Workers wait here for folders to read; the walk and drain() wait on m_listed.
    std::condition_variable m_work;
    std::condition_variable m_listed;
    // Folders offered and not yet taken, the newest last: workers take from the front, the walk
    // takes what it needs from near the back.
    std::deque<SpaceAnalysisDirectoryListing *> m_queue;
    int m_underWay = 0;
    // Workers waiting for a folder, woken one per folder offered.
    int m_idleWorkers = 0;
    // The listing the walk waits for, and whether drain() waits: only these wake it.
    const SpaceAnalysisDirectoryListing *m_awaited = nullptr;
    bool m_draining = false;
    // Listings read by workers and not yet released by the walk, and their entries.
    int m_waitingListings = 0;
    std::size_t m_waitingEntries = 0;
    // Folder descriptors kept open for subfolders not yet opened (changed without the lock).
    std::atomic<int> m_openDescriptors{0};
    // The read-ahead reached its bound and has not yet fallen to half of it.
    bool m_full = false;
    bool m_accepting = false;
    bool m_stopping = false;

    std::vector<std::thread> m_workers;
};
