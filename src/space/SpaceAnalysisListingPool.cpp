#include "SpaceAnalysisListingPool.h"

#include <algorithm>

namespace {

// How far the workers may read ahead of the walk: enough to keep them busy while the walk merges,
// few enough that the read-ahead stays small beside the outcome and its descriptors (one per
// listing with unopened subfolders) far below the process's limit.
constexpr int spacePoolMaximumWaitingListings = 256;
constexpr std::size_t spacePoolMaximumWaitingEntries = 32768;

} // namespace

SpaceAnalysisListingPool::SpaceAnalysisListingPool(int workerCount, DirectoryOpenCall openFolder,
                                                   CancellationToken cancellation)
    : m_openFolder(std::move(openFolder)), m_cancellation(std::move(cancellation))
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
        listing.list(m_openFolder, m_cancellation);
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
        listing.list(m_openFolder, m_cancellation);
        lock.lock();
        finish(listing, false);
        return;
    }
    m_listed.wait(lock, [&listing] { return listing.state == State::listed; });
}

void SpaceAnalysisListingPool::release(const SpaceAnalysisDirectoryListing &listing)
{
    if (!listing.listedByWorker)
        return;
    bool roomAgain = false;
    {
        const std::lock_guard lock(m_lock);
        const bool hadRoom = hasRoom();
        --m_waitingListings;
        m_waitingEntries -= listing.entries().size();
        roomAgain = !hadRoom && hasRoom();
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
    m_listed.wait(lock, [this] { return m_underWay == 0; });
    m_waitingListings = 0;
    m_waitingEntries = 0;
}

void SpaceAnalysisListingPool::work()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || (m_accepting && !m_queue.empty() && hasRoom()); });
        if (m_stopping)
            return;
        SpaceAnalysisDirectoryListing *listing = m_queue.back();
        m_queue.pop_back();
        listing->state = SpaceAnalysisDirectoryListing::State::listing;
        ++m_underWay;
        lock.unlock();
        listing->list(m_openFolder, m_cancellation);
        lock.lock();
        --m_underWay;
        finish(*listing, true);
        lock.unlock();
        m_listed.notify_all();
        lock.lock();
    }
}

void SpaceAnalysisListingPool::finish(SpaceAnalysisDirectoryListing &listing, bool byWorker)
{
    listing.state = SpaceAnalysisDirectoryListing::State::listed;
    listing.listedByWorker = byWorker;
    if (byWorker) {
        ++m_waitingListings;
        m_waitingEntries += listing.entries().size();
    }
    // After a drain the walk is about to free these listings: they are not offered.
    if (!m_accepting)
        return;
    bool offered = false;
    for (const std::unique_ptr<SpaceAnalysisDirectoryListing> &subfolder : listing.subfolders()) {
        if (!subfolder->isListable())
            continue;
        subfolder->state = SpaceAnalysisDirectoryListing::State::queued;
        m_queue.push_back(subfolder.get());
        offered = true;
    }
    if (offered)
        m_work.notify_all();
}

bool SpaceAnalysisListingPool::hasRoom() const
{
    return m_waitingListings < spacePoolMaximumWaitingListings && m_waitingEntries < spacePoolMaximumWaitingEntries;
}
