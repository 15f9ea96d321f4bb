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
// order, a package's folders among them. The folders known and not yet read are kept in one list in
// the order the walk will reach them: a folder read puts its packages where it stood, in listing
// order, and then its subfolders, the last one first. A worker always takes
// the first folder nobody has started, so the workers read the next folders the walk wants and what
// waits to be merged lies just ahead of it. The walk merges; when the folder it wants is not read
// yet, it reads that folder itself if nobody has started it, or the next one nobody has started
// while a worker reads it, and sleeps only when there is none. Workers stop while many listings wait
// to be merged, which bounds the memory and descriptors held, and start again when half of them are
// merged; while the walk waits they read on, up to twice the bound. With one worker there are no
// threads and the walk reads every folder itself.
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

    // Returns when the listing has been read, possibly after reading other folders meanwhile. A
    // listing that is not queued (a scope root) is queued first, ahead of every other.
    void await(SpaceAnalysisDirectoryListing &listing);
    // The walk has merged the listing and is done with it.
    void release(const SpaceAnalysisDirectoryListing &listing);
    // Forgets the listings that no worker has started and waits for those under way; after it the
    // walk may free every listing it holds. The next await() opens the pool again.
    void drain();

    // Drains the pool as it goes, unless told that no listing it guards is left there: declared after
    // everything that owns listings, so that it drains before they are freed, also when an exception
    // unwinds the walk.
    class DrainOnExit
    {
    public:
        explicit DrainOnExit(SpaceAnalysisListingPool &pool) : m_pool(pool) {}
        ~DrainOnExit()
        {
            if (m_armed)
                m_pool.drain();
        }
        DrainOnExit(const DrainOnExit &) = delete;
        DrainOnExit &operator=(const DrainOnExit &) = delete;

        // Every listing guarded has been merged and released.
        void disarm() { m_armed = false; }

    private:
        SpaceAnalysisListingPool &m_pool;
        bool m_armed = true;
    };

private:
    // A worker thread sleeps on its own condition when it has nothing it may read, so that it can be
    // woken alone.
    struct Worker
    {
        std::condition_variable wake;
        bool sleeping = false;
    };

    void work(Worker &self);
    // Under the lock: the folder a thread reads next, marked as being read: the one the walk waits
    // for, else the first queued when the read-ahead has room; none when there is nothing to read now.
    SpaceAnalysisDirectoryListing *take();
    // Reads a folder taken, without the lock held meanwhile.
    void read(SpaceAnalysisDirectoryListing &folder, std::unique_lock<std::mutex> &lock);
    // Under the lock: marks the listing read and puts its subfolders in its place in the queue.
    void finish(SpaceAnalysisDirectoryListing &listing);
    // Under the lock: whether the first queued folder may be read now; marks the read-ahead full
    // when it is past its bound.
    bool mayRead();
    // The same, without marking anything.
    bool mayReadMore() const;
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
    // The walk and drain() wait here for the workers.
    std::condition_variable m_listed;
    std::vector<std::unique_ptr<Worker>> m_workers;
    // The folders queued or being read, in the walk's order, and the first one queued: every folder
    // before it is being read.
    SpaceAnalysisDirectoryListing *m_first = nullptr;
    SpaceAnalysisDirectoryListing *m_nextToRead = nullptr;
    int m_underWay = 0;
    // The listing the walk waits for, and whether drain() waits: only these wake it.
    SpaceAnalysisDirectoryListing *m_awaited = nullptr;
    bool m_draining = false;
    // Listings read and not yet released by the walk, and their entries.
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
