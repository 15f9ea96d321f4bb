#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisDirectoryListing.h"
#include "TimedDirectoryOpen.h"
#include "TrashFolderRule.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Reads the folders of a space-analysis scan ahead of its walk on worker threads, in the walk's
// order. The folders known and not yet read are kept in one list in the order the walk will reach
// them: a folder read puts its subfolders where it stood, the last one first. A worker always takes
// the first folder nobody has started, so the workers read the next folders the walk wants and what
// waits to be merged lies just ahead of it. The walk only merges; it waits for a folder not yet read.
// Workers stop while many listings wait to be merged, which bounds the memory and descriptors held,
// and start again when half of them are merged; the folder the walk waits for is read even then.
// With one worker there are no threads and the walk reads every folder itself.
//
// Owned by one scan and used by its walking thread; the listings handed in must stay alive until
// drain() has returned.
class SpaceAnalysisListingPool
{
public:
    // With 2 or more, that many threads read folders and the walk merges; with 1 the walk reads.
    SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder, TrashFolderRule trashFolders,
                             CancellationToken cancellation);
    // Drains, then ends the threads.
    ~SpaceAnalysisListingPool();

    SpaceAnalysisListingPool(const SpaceAnalysisListingPool &) = delete;
    SpaceAnalysisListingPool &operator=(const SpaceAnalysisListingPool &) = delete;

    // Returns when the listing has been read. A listing that is not queued (a scope root) is queued
    // first, ahead of every other.
    void await(SpaceAnalysisDirectoryListing &listing);
    // The walk has merged the listing and is done with it.
    void release(const SpaceAnalysisDirectoryListing &listing);
    // Forgets the listings that no worker has started and waits for those under way; after it the
    // walk may free every listing it holds. The next await() opens the pool again.
    void drain();

private:
    struct Worker
    {
        std::condition_variable wake;
        bool sleeping = false;
    };

    void work(int index);
    // Under the lock: the folder a worker reads next, marked as being read; none when it may read
    // nothing now.
    SpaceAnalysisDirectoryListing *take();
    // Under the lock: marks the listing read and puts its subfolders in its place in the queue.
    void finish(SpaceAnalysisDirectoryListing &listing);
    // Under the lock: whether a worker may read the folder now; marks the read-ahead full when not.
    bool mayRead(const SpaceAnalysisDirectoryListing &folder);
    bool hasRoom() const;
    void insertAfter(SpaceAnalysisDirectoryListing *position, SpaceAnalysisDirectoryListing &listing);
    void unlink(SpaceAnalysisDirectoryListing &listing);
    // The first queued listing at or after `from` (the end when null).
    static SpaceAnalysisDirectoryListing *firstQueuedFrom(SpaceAnalysisDirectoryListing *from);
    void wakeSleepingWorker();
    void wakeEveryWorker();

    const DirectoryOpenCall m_openFolder;
    const TrashFolderRule m_trashFolders;
    const CancellationToken m_cancellation;

    std::mutex m_lock;
    // The walk and drain() wait here.
    std::condition_variable m_listed;
    std::vector<std::unique_ptr<Worker>> m_workers;
    // The folders queued or being read, in the walk's order, and the first one queued: every folder
    // before it is being read.
    SpaceAnalysisDirectoryListing *m_first = nullptr;
    SpaceAnalysisDirectoryListing *m_last = nullptr;
    SpaceAnalysisDirectoryListing *m_nextToRead = nullptr;
    int m_underWay = 0;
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

    std::vector<std::thread> m_threads;
};
