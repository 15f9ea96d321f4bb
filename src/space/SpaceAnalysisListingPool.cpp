#include "SpaceAnalysisListingPool.h"

#include <ranges>

namespace {

// How far the read-ahead may run past the walk: bounded by the entries held (about 10 bytes per
// entry of a scan of a million), by listings, and by the folder descriptors kept open, which stay
// far below the usual limit of 1,024 per process. While the walk waits, up to twice as much.
constexpr int spacePoolMaximumWaitingListings = 16384;
constexpr std::size_t spacePoolMaximumWaitingEntries = 131072;
constexpr int spacePoolMaximumOpenDescriptors = 256;

using SpacePoolState = SpaceAnalysisDirectoryListing::State;

} // namespace

SpaceAnalysisListingPool::SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder,
                                                   TrashFolderRule trashFolders,
                                                   CancellationToken cancellation)
    : m_openFolder(std::move(openFolder)), m_trashFolders(std::move(trashFolders)),
      m_cancellation(std::move(cancellation))
{
    for (int i = 1; i < workerCount; ++i)
        m_workers.push_back(std::make_unique<Worker>());
    for (const std::unique_ptr<Worker> &worker : m_workers)
        m_threads.emplace_back([this, &self = *worker] { work(self); });
}

SpaceAnalysisListingPool::~SpaceAnalysisListingPool()
{
    drain();
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
        wakeEveryWorker();
    }
    for (std::thread &thread : m_threads)
        thread.join();
}

void SpaceAnalysisListingPool::await(SpaceAnalysisDirectoryListing &listing)
{
    if (m_threads.empty()) {
        listing.list(m_openFolder, m_trashFolders, m_cancellation);
        listing.state = SpacePoolState::listed;
        return;
    }
    std::unique_lock lock(m_lock);
    m_accepting = true;
    if (listing.state == SpacePoolState::listed)
        return;
    m_awaited = &listing;
    if (listing.state == SpacePoolState::waiting) {
        // The walk reaches it before anything else queued.
        listing.state = SpacePoolState::queued;
        insertAfter(nullptr, listing);
        m_nextToRead = &listing;
    }
    // Workers stopped by a full read-ahead go on with the folders after it.
    if (m_full)
        wakeEveryWorker();
    // Rather than sleep, the walk reads the folder itself when nobody has started it, and the next
    // folder nobody has started while a worker reads it.
    while (listing.state != SpacePoolState::listed) {
        if (SpaceAnalysisDirectoryListing *const folder = take())
            read(*folder, lock);
        else
            m_listed.wait(lock);
    }
    m_awaited = nullptr;
}

void SpaceAnalysisListingPool::release(const SpaceAnalysisDirectoryListing &listing)
{
    if (m_threads.empty())
        return;
    const std::lock_guard lock(m_lock);
    --m_waitingListings;
    m_waitingEntries -= listing.entries().size();
    if (m_full && hasRoom()) {
        m_full = false;
        wakeEveryWorker();
    }
}

void SpaceAnalysisListingPool::drain()
{
    std::unique_lock lock(m_lock);
    m_accepting = false;
    for (SpaceAnalysisDirectoryListing *listing = m_first; listing;) {
        SpaceAnalysisDirectoryListing *const next = listing->nextQueued;
        // One being read stays in the list until its worker has finished it.
        if (listing->state == SpacePoolState::queued) {
            listing->state = SpacePoolState::waiting;
            unlink(*listing);
        }
        listing = next;
    }
    m_nextToRead = nullptr;
    m_draining = true;
    m_listed.wait(lock, [this] { return m_underWay == 0; });
    m_draining = false;
    m_waitingListings = 0;
    m_waitingEntries = 0;
    m_full = false;
}

void SpaceAnalysisListingPool::work(Worker &self)
{
    std::unique_lock lock(m_lock);
    for (;;) {
        SpaceAnalysisDirectoryListing *folder = nullptr;
        while (!m_stopping && !(folder = take())) {
            self.sleeping = true;
            self.wake.wait(lock);
            self.sleeping = false;
        }
        if (m_stopping)
            return;
        read(*folder, lock);
        if (folder == m_awaited || m_draining)
            m_listed.notify_one();
    }
}

void SpaceAnalysisListingPool::read(SpaceAnalysisDirectoryListing &folder, std::unique_lock<std::mutex> &lock)
{
    // Another worker may start on the folder after this one, and on the first subfolder of this one.
    if (m_nextToRead && mayReadMore())
        wakeSleepingWorker();
    ++m_underWay;
    lock.unlock();
    folder.list(m_openFolder, m_trashFolders, m_cancellation, &m_openDescriptors);
    lock.lock();
    --m_underWay;
    finish(folder);
    if (m_nextToRead && mayReadMore())
        wakeSleepingWorker();
}

SpaceAnalysisDirectoryListing *SpaceAnalysisListingPool::take()
{
    SpaceAnalysisDirectoryListing *folder = nullptr;
    if (m_awaited && m_awaited->state == SpacePoolState::queued)
        folder = m_awaited;
    else if (m_nextToRead && mayRead())
        folder = m_nextToRead;
    if (!folder)
        return nullptr;
    folder->state = SpacePoolState::listing;
    if (folder == m_nextToRead)
        m_nextToRead = firstQueuedFrom(folder->nextQueued);
    return folder;
}

void SpaceAnalysisListingPool::finish(SpaceAnalysisDirectoryListing &listing)
{
    listing.state = SpacePoolState::listed;
    ++m_waitingListings;
    m_waitingEntries += listing.entries().size();
    // Whether the listing lies before the first queued folder: only folders being read can stand
    // between them, one per thread.
    const bool beforeNextToRead = firstQueuedFrom(listing.nextQueued) == m_nextToRead;
    // After a drain the walk is about to free the subfolders: they are not queued.
    if (m_accepting) {
        SpaceAnalysisDirectoryListing *position = &listing;
        const auto queue = [&](SpaceAnalysisDirectoryListing &below) {
            if (!below.isListable())
                return;
            below.state = SpacePoolState::queued;
            insertAfter(position, below);
            position = &below;
            if (beforeNextToRead && position == listing.nextQueued)
                m_nextToRead = position;
        };
        // The walk measures the packages as it merges the folder's entries, in listing order, and
        // then walks the subfolders from the last.
        for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &package : listing.packages())
            queue(*package);
        for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &subfolder :
             listing.subfolders() | std::views::reverse)
            queue(*subfolder);
    }
    unlink(listing);
}

bool SpaceAnalysisListingPool::mayRead()
{
    if (hasRoom())
        return true;
    m_full = true;
    return mayReadMore();
}

bool SpaceAnalysisListingPool::mayReadMore() const
{
    if (hasRoom())
        return true;
    // While the walk waits it has merged everything read before the folder it waits for, so all that
    // waits lies further on: the next folders are read anyway, up to twice the bound.
    return m_awaited && m_waitingListings < 2 * spacePoolMaximumWaitingListings &&
           m_waitingEntries < 2 * spacePoolMaximumWaitingEntries &&
           m_openDescriptors.load(std::memory_order_relaxed) < 2 * spacePoolMaximumOpenDescriptors;
}

bool SpaceAnalysisListingPool::hasRoom() const
{
    // Once full, the workers wait until the walk has merged half of what waits, rather than waking
    // for every listing it merges.
    const int divisor = m_full ? 2 : 1;
    return m_waitingListings < spacePoolMaximumWaitingListings / divisor &&
           m_waitingEntries < spacePoolMaximumWaitingEntries / std::size_t(divisor) &&
           m_openDescriptors.load(std::memory_order_relaxed) < spacePoolMaximumOpenDescriptors / divisor;
}

void SpaceAnalysisListingPool::insertAfter(SpaceAnalysisDirectoryListing *position,
                                           SpaceAnalysisDirectoryListing &listing)
{
    SpaceAnalysisDirectoryListing *const next = position ? position->nextQueued : m_first;
    listing.previousQueued = position;
    listing.nextQueued = next;
    (position ? position->nextQueued : m_first) = &listing;
    if (next)
        next->previousQueued = &listing;
}

void SpaceAnalysisListingPool::unlink(SpaceAnalysisDirectoryListing &listing)
{
    (listing.previousQueued ? listing.previousQueued->nextQueued : m_first) = listing.nextQueued;
    if (listing.nextQueued)
        listing.nextQueued->previousQueued = listing.previousQueued;
    listing.previousQueued = nullptr;
    listing.nextQueued = nullptr;
}

SpaceAnalysisDirectoryListing *SpaceAnalysisListingPool::firstQueuedFrom(SpaceAnalysisDirectoryListing *from)
{
    while (from && from->state != SpacePoolState::queued)
        from = from->nextQueued;
    return from;
}

void SpaceAnalysisListingPool::wakeSleepingWorker()
{
    for (const std::unique_ptr<Worker> &worker : m_workers) {
        if (worker->sleeping) {
            worker->sleeping = false;
            worker->wake.notify_one();
            return;
        }
    }
}

void SpaceAnalysisListingPool::wakeEveryWorker()
{
    for (const std::unique_ptr<Worker> &worker : m_workers) {
        if (worker->sleeping) {
            worker->sleeping = false;
            worker->wake.notify_one();
        }
    }
}
