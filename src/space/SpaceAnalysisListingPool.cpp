#include "SpaceAnalysisListingPool.h"

#include <algorithm>

namespace {

// How far the workers may read ahead of the walk. The walk can use a worker only for folders it
// reaches later, so the read-ahead has to be deep to keep them busy; it stays small beside the
// outcome (about 10 bytes per entry of a scan of a million), and the descriptors it keeps open
// stay far below the usual limit of 1,024 per process.
constexpr int spacePoolMaximumWaitingListings = 16384;
constexpr std::size_t spacePoolMaximumWaitingEntries = 131072;
constexpr int spacePoolMaximumOpenDescriptors = 256;

} // namespace

SpaceAnalysisListingPool::SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder,
                                                   TrashFolderRule trashFolders,
                                                   CancellationToken cancellation)
    : m_openFolder(std::move(openFolder)), m_trashFolders(std::move(trashFolders)),
      m_cancellation(std::move(cancellation))
{
    for (int i = 1; i < workerCount; ++i)
        m_workers.emplace_back([this] { work(); });
}

SpaceAnalysisListingPool::~SpaceAnalysisListingPool()
{
    drain();
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_work.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

void SpaceAnalysisListingPool::await(SpaceAnalysisDirectoryListing &listing)
{
    if (m_workers.empty()) {
        listing.list(m_openFolder, m_trashFolders, m_cancellation);
        listing.state = SpaceAnalysisDirectoryListing::State::listed;
        return;
    }
    std::unique_lock lock(m_lock);
    m_accepting = true;
    using State = SpaceAnalysisDirectoryListing::State;
    if (listing.state == State::queued || listing.state == State::waiting) {
        if (listing.state == State::queued)
            m_queue.erase(std::find(m_queue.rbegin(), m_queue.rend(), &listing).base() - 1);
        listing.state = State::listing;
        lock.unlock();
        listing.list(m_openFolder, m_trashFolders, m_cancellation, &m_openDescriptors);
        lock.lock();
        finish(listing, false);
        return;
    }
    m_awaited = &listing;
    m_listed.wait(lock, [&listing] { return listing.state == State::listed; });
    m_awaited = nullptr;
}

void SpaceAnalysisListingPool::release(const SpaceAnalysisDirectoryListing &listing)
{
    if (m_workers.empty())
        return;
    bool roomAgain = false;
    {
        const std::lock_guard lock(m_lock);
        if (listing.listedByWorker) {
            --m_waitingListings;
            m_waitingEntries -= listing.entries().size();
        }
        roomAgain = m_full && hasRoom();
        if (roomAgain)
            m_full = false;
    }
    if (roomAgain)
        m_work.notify_all();
}

void SpaceAnalysisListingPool::drain()
{
    std::unique_lock lock(m_lock);
    m_accepting = false;
    for (SpaceAnalysisDirectoryListing *listing : m_queue)
        listing->state = SpaceAnalysisDirectoryListing::State::waiting;
    m_queue.clear();
    m_draining = true;
    m_listed.wait(lock, [this] { return m_underWay == 0; });
    m_draining = false;
    m_waitingListings = 0;
    m_waitingEntries = 0;
    m_full = false;
}

void SpaceAnalysisListingPool::work()
{
    std::unique_lock lock(m_lock);
    // The folder this worker goes on with: the one the walk will want next after the one just read.
    SpaceAnalysisDirectoryListing *listing = nullptr;
    for (;;) {
        if (!listing) {
            ++m_idleWorkers;
            m_work.wait(lock, [this] {
                if (m_stopping)
                    return true;
                // Full: the walk wakes the workers once it has merged half of the read-ahead.
                if (!hasRoom()) {
                    m_full = true;
                    return false;
                }
                return m_accepting && !m_queue.empty();
            });
            --m_idleWorkers;
            if (m_stopping)
                return;
            listing = m_queue.front();
            m_queue.pop_front();
            listing->state = SpaceAnalysisDirectoryListing::State::listing;
        }
        ++m_underWay;
        lock.unlock();
        listing->list(m_openFolder, m_trashFolders, m_cancellation, &m_openDescriptors);
        lock.lock();
        --m_underWay;
        SpaceAnalysisDirectoryListing *const read = listing;
        // The lock is held from here until the next folder counts as under way, so that drain()
        // never sees the pool idle while this worker holds a folder to go on with.
        listing = finish(*read, true);
        if (read == m_awaited || m_draining)
            m_listed.notify_one();
    }
}

SpaceAnalysisDirectoryListing *SpaceAnalysisListingPool::finish(SpaceAnalysisDirectoryListing &listing, bool byWorker)
{
    listing.state = SpaceAnalysisDirectoryListing::State::listed;
    listing.listedByWorker = byWorker;
    if (byWorker) {
        ++m_waitingListings;
        m_waitingEntries += listing.entries().size();
        if (!hasRoom())
            m_full = true;
    }
    // After a drain the walk is about to free these listings: they are not offered.
    if (!m_accepting)
        return nullptr;
    std::vector<SpaceAnalysisDirectoryListing *> subfolders;
    for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &subfolder : listing.subfolders()) {
        if (subfolder->isListable())
            subfolders.push_back(subfolder.get());
    }
    // The walk takes the last subfolder first: a worker goes straight on with it, so that a chain of
    // folders costs no hand-over, and offers the others.
    SpaceAnalysisDirectoryListing *next = nullptr;
    if (byWorker && !subfolders.empty() && hasRoom()) {
        next = subfolders.back();
        next->state = SpaceAnalysisDirectoryListing::State::listing;
        subfolders.pop_back();
    }
    for (SpaceAnalysisDirectoryListing *subfolder : subfolders) {
        subfolder->state = SpaceAnalysisDirectoryListing::State::queued;
        m_queue.push_back(subfolder);
    }
    // A worker is woken for each folder that the walk will not want at once: when the walk read this
    // folder itself it takes the last subfolder next, and a woken worker would only find it gone.
    // Waking costs more than a small folder takes to read.
    const std::size_t wanted = byWorker ? subfolders.size() : subfolders.size() - std::min<std::size_t>(subfolders.size(), 1);
    for (std::size_t woken = 0; woken < std::min(wanted, std::size_t(m_idleWorkers)); ++woken)
        m_work.notify_one();
    return next;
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
