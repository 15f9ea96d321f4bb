#include "TimedDirectoryOpen.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <memory>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// How long a worker may sit in one open before the others stop counting on it. Opens take
// microseconds; one that takes this long is most likely hung.
constexpr std::chrono::milliseconds stallInterval{10};
// A hung open keeps its thread until the system call returns, so there is room for many.
constexpr std::size_t maximumWorkers = 64;

// The threads that run the blocking opens, sharing one queue. A worker takes queued opens one
// after another until the queue is empty, so a walk that starts the opens of several folders at
// once wakes one thread, not one per folder. A worker that has been inside one open for longer than
// stallInterval no longer counts: the next open that is queued, or an open whose waiter has waited
// that long, wakes or starts another worker. Never destroyed: destroying it would wait for every
// hung open when the process ends.
class DirectoryOpenWorkers
{
public:
    using Task = std::function<void()>;

    static DirectoryOpenWorkers &instance()
    {
        static DirectoryOpenWorkers *const workers = new DirectoryOpenWorkers;
        return *workers;
    }

    void submit(Task task)
    {
        std::unique_lock lock(m_lock);
        m_queue.push_back(std::move(task));
        engageWorker(lock);
    }

    // Called by a waiter whose open has not been answered yet: makes sure that the queue is not
    // left to workers that are all stuck.
    void ensureProgress()
    {
        std::unique_lock lock(m_lock);
        if (!m_queue.empty())
            engageWorker(lock);
    }

private:
    struct Worker
    {
        // Steady-clock nanoseconds at which the current open began, or 0 between opens.
        std::atomic<qint64> busySince{0};
        bool sleeping = false;
    };

    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    // With the lock held: lets a worker that is awake and not stuck take the queue, else wakes a
    // sleeping one, else starts a new one.
    void engageWorker(std::unique_lock<std::mutex> &lock)
    {
        // A worker that has been woken is about to take the queue.
        if (m_wakesPending > 0)
            return;
        const qint64 stalledBefore = now() - std::chrono::nanoseconds(stallInterval).count();
        for (const std::unique_ptr<Worker> &worker : m_workers) {
            if (worker->sleeping)
                continue;
            const qint64 since = worker->busySince.load(std::memory_order_relaxed);
            if (since == 0 || since > stalledBefore)
                return;
        }
        if (m_sleeping > 0) {
            ++m_wakesPending;
            lock.unlock();
            m_queued.notify_one();
            return;
        }
        if (m_workers.size() < maximumWorkers) {
            Worker *worker = m_workers.emplace_back(std::make_unique<Worker>()).get();
            try {
                std::thread(&DirectoryOpenWorkers::work, this, worker).detach();
            } catch (const std::system_error &) {
                // No thread to be had: the open stays queued for a worker that frees up, and its
                // waiter gives up at the deadline as it would for a hung open.
                m_workers.pop_back();
            }
        }
    }

    void work(Worker *worker)
    {
        ::pthread_setname_np(::pthread_self(), "directory-open");
        std::unique_lock lock(m_lock);
        for (;;) {
            while (m_queue.empty()) {
                worker->sleeping = true;
                ++m_sleeping;
                m_queued.wait(lock);
                --m_sleeping;
                worker->sleeping = false;
                if (m_wakesPending > 0)
                    --m_wakesPending;
            }
            Task task = std::move(m_queue.front());
            m_queue.pop_front();
            worker->busySince.store(now(), std::memory_order_relaxed);
            lock.unlock();
            task();
            task = nullptr;
            worker->busySince.store(0, std::memory_order_relaxed);
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_queued;
    std::deque<Task> m_queue;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::size_t m_sleeping = 0;
    std::size_t m_wakesPending = 0;
};

} // namespace

bool DirectoryOpenGate::resolve(int descriptor, int errorCode)
{
    {
        std::lock_guard lock(m_lock);
        if (!m_hasResolved) {
            m_hasResolved = true;
            m_answer = {descriptor, errorCode};
            m_answered.notify_all();
            return true;
        }
    }
    if (descriptor >= 0)
        ::close(descriptor);
    return false;
}

bool DirectoryOpenGate::isAnsweredBy(std::chrono::steady_clock::time_point until)
{
    std::unique_lock lock(m_lock);
    return m_answered.wait_until(lock, until, [this] { return m_hasResolved; });
}

DirectoryOpenResult DirectoryOpenGate::wait(std::chrono::steady_clock::time_point deadline)
{
    {
        std::unique_lock lock(m_lock);
        if (m_answered.wait_until(lock, deadline, [this] { return m_hasResolved; }))
            return m_answer;
    }
    resolve(-1, ETIMEDOUT);
    std::lock_guard lock(m_lock);
    return m_answer;
}

PendingDirectoryOpen::PendingDirectoryOpen(std::shared_ptr<DirectoryOpenGate> gate,
                                           std::chrono::steady_clock::time_point deadline)
    : m_gate(std::move(gate)), m_deadline(deadline)
{
}

PendingDirectoryOpen &PendingDirectoryOpen::operator=(PendingDirectoryOpen &&other) noexcept
{
    if (this != &other) {
        abandon();
        m_gate = std::move(other.m_gate);
        m_deadline = other.m_deadline;
    }
    return *this;
}

DirectoryOpenResult PendingDirectoryOpen::result()
{
    if (!m_gate)
        return {-1, EINVAL};
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_deadline || m_gate->isAnsweredBy(std::min(m_deadline, now + stallInterval)))
            break;
        DirectoryOpenWorkers::instance().ensureProgress();
    }
    const DirectoryOpenResult answer = m_gate->wait(m_deadline);
    m_gate.reset();
    return answer;
}

void PendingDirectoryOpen::abandon()
{
    if (!m_gate)
        return;
    // Offering an answer of our own settles the gate: if it wins, a later descriptor is closed by
    // the gate; if the worker had already answered, its descriptor is ours to close.
    if (!m_gate->resolve(-1, ECANCELED)) {
        const DirectoryOpenResult answer = m_gate->wait(m_deadline);
        if (answer.descriptor >= 0)
            ::close(answer.descriptor);
    }
    m_gate.reset();
}

namespace TimedDirectoryOpen {

DirectoryOpenCall systemCall()
{
    return [](int parentDescriptor, const char *name, int flags) {
        return ::openat(parentDescriptor, name, flags);
    };
}

DirectoryOpenResult open(int parentDescriptor, const QByteArray &name, std::chrono::duration<double> timeout,
                         const DirectoryOpenCall &call)
{
    return start(parentDescriptor, name, timeout, call).result();
}

PendingDirectoryOpen start(int parentDescriptor, const QByteArray &name,
                           std::chrono::duration<double> timeout, const DirectoryOpenCall &call)
{
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout);
    auto gate = std::make_shared<DirectoryOpenGate>();
    int parent = parentDescriptor;
    if (parentDescriptor != AT_FDCWD) {
        parent = ::fcntl(parentDescriptor, F_DUPFD_CLOEXEC, 0);
        if (parent < 0) {
            gate->resolve(-1, errno);
            return {std::move(gate), deadline};
        }
    }
    DirectoryOpenWorkers::instance().submit([gate, parent, name, call] {
        const int descriptor = call(parent, name.constData(), openFlags);
        const int code = descriptor < 0 ? errno : 0;
        if (parent != AT_FDCWD)
            ::close(parent);
        gate->resolve(descriptor, code);
    });
    return {std::move(gate), deadline};
}

} // namespace TimedDirectoryOpen
