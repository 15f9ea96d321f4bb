#include "FirstFrameReport.h"

#include <QQuickWindow>

#include <cerrno>
#include <charconv>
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
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

void FirstFrameReport::watch(QQuickWindow *window)
{
    if (m_descriptor < 0 || !window)
        return;
    // The descriptor now belongs to the window's first frame.
    const int descriptor = std::exchange(m_descriptor, -1);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [descriptor] {
            sendAll(descriptor, linePrefix + QByteArray::number(residentKibOfThisProcess()) + '\n');
            ::close(descriptor);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}
