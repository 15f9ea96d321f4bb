#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>

// Opening a directory can block for a long time on an unresponsive volume. Every directory that the
// cleanup scanner and the uninstaller's application and residue scanners open therefore goes through
// TimedDirectoryOpen::open: the blocking openat runs on a worker, the waiting scan gives up at a
// deadline, and a one-shot gate hands the scan exactly one answer. A descriptor that the worker only
// gets after the deadline is closed by the gate, never leaked.
// Stateless apart from the process-wide workers that run the opens; any thread.

// The single answer of one open. The receiver owns a returned descriptor and must close it.
struct DirectoryOpenResult
{
    // The opened directory, or -1.
    int descriptor = -1;
    // 0 when a descriptor was opened; otherwise the errno of the failed call, or ETIMEDOUT when the
    // deadline came first.
    int errorCode = 0;

    bool operator==(const DirectoryOpenResult &) const = default;
};

// The blocking call, shaped like openat: a descriptor, or -1 with errno set. Tests hand in a call
// that hangs.
using DirectoryOpenCall = std::function<int(int parentDescriptor, const char *name, int flags)>;

// Where the worker and the waiting scan meet, shared by both. The first offer wins and wakes the
// waiter; every later offer only closes its descriptor. The lock guards only the answer; no call is
// made under it.
class DirectoryOpenGate
{
public:
    // Offers an answer. Returns whether this offer was the first; a losing offer's descriptor (0 or
    // more) is closed here.
    bool resolve(int descriptor, int errorCode);

    // Blocks until the first answer or `until`, whichever comes first, without answering itself.
    // Returns whether an answer has come.
    bool isAnsweredBy(std::chrono::steady_clock::time_point until);

    // Blocks until the first answer. At the deadline the waiter offers (-1, ETIMEDOUT) itself, so
    // it never waits longer, and a worker that answers later only closes its descriptor.
    DirectoryOpenResult wait(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex m_lock;
    std::condition_variable m_answered;
    bool m_hasResolved = false;
    DirectoryOpenResult m_answer;
};

// An open started on a worker whose answer is collected later, so that a walk can start the opens
// of the folders it is about to enter while it still reads the entries before them. Move-only;
// destroying it without taking the result abandons the open, and a descriptor that arrives is
// closed.
class PendingDirectoryOpen
{
public:
    PendingDirectoryOpen(std::shared_ptr<DirectoryOpenGate> gate,
                         std::chrono::steady_clock::time_point deadline);
    PendingDirectoryOpen(PendingDirectoryOpen &&other) noexcept = default;
    PendingDirectoryOpen &operator=(PendingDirectoryOpen &&other) noexcept;
    ~PendingDirectoryOpen() { abandon(); }

    // Blocks until the answer, at the latest until the open's deadline; the caller then owns the
    // descriptor. Only once.
    DirectoryOpenResult result();
    // Gives the answer up: a descriptor that has arrived is closed, one that arrives later too.
    void abandon();

private:
    std::shared_ptr<DirectoryOpenGate> m_gate;
    std::chrono::steady_clock::time_point m_deadline;
};

namespace TimedDirectoryOpen {

// Read-only, non-blocking, no link in the last component, must be a directory, close on exec.
inline constexpr int openFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;

// ::openat.
DirectoryOpenCall systemCall();

// Opens `name` (one entry name below `parentDescriptor`, or an absolute path with AT_FDCWD) within
// `timeout`. The caller keeps its parent descriptor: the worker works on a close-on-exec duplicate
// (AT_FDCWD is passed on as it is), so the caller may close its own while a timed-out open is still
// blocked. A parent that cannot be duplicated is answered at once with its errno. Not cancellable:
// a cancelled scan still waits for the answer, at most `timeout`.
DirectoryOpenResult open(int parentDescriptor, const QByteArray &name, std::chrono::duration<double> timeout,
                         const DirectoryOpenCall &call = systemCall());

// The same open, started now and collected later; its deadline counts from now.
PendingDirectoryOpen start(int parentDescriptor, const QByteArray &name,
                           std::chrono::duration<double> timeout,
                           const DirectoryOpenCall &call = systemCall());

} // namespace TimedDirectoryOpen
