#pragma once

#include "CancellationToken.h"
#include "SpaceAnalysisDirectoryListing.h"
#include "TimedDirectoryOpen.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Reads the folders of a space-analysis scan ahead of its walk on worker threads. Every folder a
// listing finds is offered to the workers at once, the newest first (the walk goes depth first
// from the last subfolder, so it needs those next); the walk still merges every listing in its own
// order, so the outcome does not depend on who read what. Workers stop taking folders while many
// listings wait to be merged, which bounds the memory and descriptors held; the walk reads a folder
// itself when no worker has started it, so it never waits for an idle pool. With one worker there
// are no threads and the walk reads every folder itself.
//
// Owned by one scan and used by its walking thread; the listings handed in must stay alive until
// drain() has returned.
class SpaceAnalysisListingPool
{
public:
    // `workerCount` counts the walking thread: with 8 there are 7 threads.
    SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder, CancellationToken cancellation);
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
    // Under the lock: marks the listing read and offers its subfolders.
    void finish(SpaceAnalysisDirectoryListing &listing, bool byWorker);
    bool hasRoom() const;

    const DirectoryOpenCall m_openFolder;
    const CancellationToken m_cancellation;

    std::mutex m_lock;
    // Workers wait here for folders to read; the walk and drain() wait on m_listed.
    std::condition_variable m_work;
    std::condition_variable m_listed;
    // Folders offered and not yet taken, the newest last.
    std::vector<SpaceAnalysisDirectoryListing *> m_queue;
    int m_underWay = 0;
    // Listings read by workers and not yet released by the walk, and their entries.
    int m_waitingListings = 0;
    std::size_t m_waitingEntries = 0;
    bool m_accepting = false;
    bool m_stopping = false;

    std::vector<std::thread> m_workers;
};
