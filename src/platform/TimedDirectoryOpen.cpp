#include "TimedDirectoryOpen.h"

#include <QThreadPool>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// The workers that run the blocking opens. A hung open keeps its thread until the system call
// returns, so the pool is generous and is never destroyed: destroying it would wait for every hung
// open when the process ends.
QThreadPool &openWorkers()
{
    static QThreadPool *const pool = [] {
        auto *workers = new QThreadPool;
        workers->setObjectName(QStringLiteral("mirelune.directory-open"));
        workers->setMaxThreadCount(64);
        return workers;
    }();
    return *pool;
}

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
    openWorkers().start([gate, parent, name, call] {
        const int descriptor = call(parent, name.constData(), openFlags);
        const int code = descriptor < 0 ? errno : 0;
        if (parent != AT_FDCWD)
            ::close(parent);
        gate->resolve(descriptor, code);
    });
    return {std::move(gate), deadline};
}

} // namespace TimedDirectoryOpen
