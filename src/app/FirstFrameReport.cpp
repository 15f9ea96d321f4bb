#include "FirstFrameReport.h"

#include <QQuickWindow>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <utility>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *firstFrameVariable = "MIRELUNE_FIRST_FRAME_FD";

// VmRSS of this process in KiB from /proc/self/status, read without allocating; -1 when unknown.
long long residentKibOfThisProcess()
{
    const int status = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (status < 0)
        return -1;
    char buffer[4096];
    ssize_t length = 0;
    for (ssize_t got = 0; length < ssize_t(sizeof buffer - 1); length += got) {
        got = ::read(status, buffer + length, sizeof buffer - 1 - size_t(length));
        if (got < 0 && errno == EINTR) {
            got = 0;
            continue;
        }
        if (got <= 0)
            break;
    }
    ::close(status);
    buffer[length] = '\0';
    const char *field = std::strstr(buffer, "VmRSS:");
    if (!field)
        return -1;
    field += 6;
    while (*field == ' ' || *field == '\t')
        ++field;
    long long kib = -1;
    std::from_chars(field, buffer + length, kib);
    return kib;
}

// Sends the whole line; MSG_NOSIGNAL keeps a reader that has gone from ending the process.
void sendAll(int descriptor, const QByteArray &text)
{
    for (qsizetype sent = 0; sent < text.size();) {
        const ssize_t done = ::send(descriptor, text.constData() + sent, size_t(text.size() - sent), MSG_NOSIGNAL);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        sent += done;
    }
}

} // namespace

FirstFrameReport FirstFrameReport::fromEnvironment()
{
    const char *value = std::getenv(firstFrameVariable);
    if (!value)
        return {};
    int descriptor = -1;
    const char *end = value + std::strlen(value);
    const auto [last, error] = std::from_chars(value, end, descriptor);
    ::unsetenv(firstFrameVariable);
    struct stat info
    {
    };
    // Never one of the standard streams, and only a socket: nothing else is ever written to.
    if (error != std::errc() || last != end || descriptor <= STDERR_FILENO || ::fstat(descriptor, &info) != 0 ||
        !S_ISSOCK(info.st_mode))
        return {};
    if (::fcntl(descriptor, F_SETFD, FD_CLOEXEC) != 0)
        return {};
    return FirstFrameReport(descriptor);
}

FirstFrameReport::~FirstFrameReport()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

FirstFrameReport::FirstFrameReport(FirstFrameReport &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_state(std::move(other.m_state))
{
}

// What the render thread and the UI thread share once a window with later content is watched.
struct FirstFrameReport::State
{
    std::mutex mutex;
    int descriptor = -1;
    bool firstSent = false;
    // Set on the UI thread; taken into `armed` when the next frame is synchronised.
    bool completePending = false;
    bool armed = false;

    ~State()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

void FirstFrameReport::watch(QQuickWindow *window, Completion completion)
{
    if (m_descriptor < 0 || !window)
        return;
    // The descriptor now belongs to the window's first frame.
    const int descriptor = std::exchange(m_descriptor, -1);
    if (completion == Completion::atFirstFrame) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [descriptor] {
                sendAll(descriptor, linePrefix + QByteArray::number(residentKibOfThisProcess()) + '\n');
                ::close(descriptor);
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
        return;
    }
    m_state = std::make_shared<State>();
    m_state->descriptor = descriptor;
    // A frame already being drawn when the content became complete does not show it: only a frame
    // synchronised after markComplete() does.
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [state = m_state] {
            const std::lock_guard lock(state->mutex);
            state->armed = state->armed || state->completePending;
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state = m_state] {
            const std::lock_guard lock(state->mutex);
            if (state->descriptor < 0)
                return;
            if (!state->firstSent) {
                sendAll(state->descriptor, linePrefix + QByteArray::number(residentKibOfThisProcess()) + '\n');
                state->firstSent = true;
            }
            if (state->armed) {
                sendAll(state->descriptor,
                        completeLinePrefix + QByteArray::number(residentKibOfThisProcess()) + '\n');
                ::close(std::exchange(state->descriptor, -1));
            }
        },
        Qt::DirectConnection);
}

void FirstFrameReport::markComplete()
{
    if (!m_state)
        return;
    const std::lock_guard lock(m_state->mutex);
    m_state->completePending = true;
}
