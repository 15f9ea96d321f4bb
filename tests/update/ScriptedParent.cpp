/*
 * Starts an executable as a grandchild of the test and lets the test drive and watch it. The
 * constructor forks a parent, which spawns the child, sends its id back through a report pipe and
 * then blocks on a control pipe. The test keeps the other pipe ends to talk to the child, and
 * looks at it through /proc. Once exitParent() closes the control pipe, the orphaned child passes
 * to this process, and only then can childExitStatus() collect it. A failed start leaves the
 * child's id at -1.
 */
#include "ScriptedParent.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// The predicate is tried before the clock is checked, so it runs at least once even with a zero
// timeout. With 25 ms it is tried at about 0, 10, 20 and 30 ms before giving up.
template <typename Predicate> bool waitUntil(std::chrono::milliseconds timeout, Predicate predicate)
{
    const auto deadline = Clock::now() + timeout;
    while (!predicate()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Async-signal-safe: runs in the forked parent.
void formatDecimal(long value, char *buffer, std::size_t size)
{
    // Digits come out lowest first: 4321 is stored as 1, 2, 3, 4 and then copied backwards. The do
    // loop makes 0 give "0"; negative values are not handled.
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < sizeof digits);
    std::size_t index = 0;
    while (count > 0 && index + 1 < size)
        buffer[index++] = digits[--count];
    buffer[index] = '\0';
}

// Async-signal-safe: the forked parent keeps only the descriptors it uses, so that it holds no
// pipe end of another scripted parent alive.
void closeAllExcept(int a, int b, int c, int d)
{
    // Sorting lets the gaps between kept descriptors be closed as ranges. Keeping 4, 7, 10 and 13
    // closes 3, 5 to 6, 8 to 9, 11 to 12, and everything from 14 up.
    int keep[] = {a, b, c, d};
    std::sort(std::begin(keep), std::end(keep));
    unsigned first = 3;
    for (int fd : keep) {
        // Skips -1 from a failed open, repeated values and the standard streams, which stay open.
        if (fd >= int(first)) {
            if (fd > int(first))
                ::close_range(first, unsigned(fd) - 1, 0);
            first = unsigned(fd) + 1;
        }
    }
    ::close_range(first, ~0U, 0);
}

int openEmptyFile(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

} // namespace

// The subreaper setting covers the whole test process and must be in force before the parent
// exits, or the orphan would go to another process and could not be waited for here.
ScriptedParent::ScriptedParent(const Launch &launch)
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int controlPipe[2] = {-1, -1};
    int reportPipe[2] = {-1, -1};
    // Close-on-exec keeps these descriptors out of the started executable, which gets only the
    // copies the spawn actions place on 0 and 1.
    if (::pipe2(inputPipe, O_CLOEXEC) != 0 || ::pipe2(outputPipe, O_CLOEXEC) != 0 ||
        ::pipe2(controlPipe, O_CLOEXEC) != 0 || ::pipe2(reportPipe, O_CLOEXEC) != 0)
        return;

    int childInput = inputPipe[0];
    m_input = inputPipe[1];
    if (launch.input == Stream::emptyFile) {
        ::close(inputPipe[0]);
        ::close(inputPipe[1]);
        // With -1 here, write() returns false and closeInput() does nothing.
        m_input = -1;
        childInput = openEmptyFile(launch.fileFolder + u"/input");
    }
    int childOutput = outputPipe[1];
    m_output = outputPipe[0];
    if (launch.output == Stream::emptyFile) {
        ::close(outputPipe[0]);
        ::close(outputPipe[1]);
        // readLine() returns nothing without a pipe; unreadOutput() goes by the file path instead.
        m_output = -1;
        m_outputFile = launch.fileFolder + u"/output";
        childOutput = openEmptyFile(m_outputFile);
    }

    // Everything the forked parent uses is made before the fork.
    std::vector<QByteArray> words{QFile::encodeName(launch.executable)};
    for (const QString &argument : launch.arguments)
        words.push_back(argument.toUtf8());
    // The parent's id is not known until after the fork, so argv points at this buffer and the
    // forked process fills its own copy. Only an argument that is exactly "{parent}" is replaced.
    char parentText[24] = {};
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word == "{parent}" ? parentText : word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, childInput, STDIN_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, childOutput, STDOUT_FILENO);

    // Encoded now because it allocates: after a fork, the heap's locks may be stuck as another
    // thread held them.
    const QByteArray lockFile = QFile::encodeName(launch.heldLockFile);
    m_parent = ::fork();
    if (m_parent == 0) {
        // This also drops the copy of the control pipe's write end; with it open, the read below
        // would never see end of file.
        closeAllExcept(childInput, childOutput, controlPipe[0], reportPipe[1]);
        if (!lockFile.isEmpty()) {
            // The lock is taken before the spawn, so the child finds it held from its first
            // moment. Close-on-exec keeps the child from sharing it, so it goes when the parent
            // exits.
            const int lock = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (lock < 0 || ::flock(lock, LOCK_EX) != 0)
                ::_exit(1);
        }
        formatDecimal(long(::getpid()), parentText, sizeof parentText);
        pid_t child = -1;
        // A failed start is reported as -1. The parent then closes its copies of both streams,
        // since a write end held here would hide the end of the child's output from the test.
        if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            child = -1;
        ::close(childInput);
        ::close(childOutput);
        (void)!::write(reportPipe[1], &child, sizeof child);
        ::close(reportPipe[1]);
        char byte = 0;
        // No byte is ever sent: the read returns 0 when the test closes its end, or when the test
        // process dies.
        while (::read(controlPipe[0], &byte, 1) == -1 && errno == EINTR) {
        }
        ::_exit(0);
    }

    ::posix_spawn_file_actions_destroy(&actions);
    ::close(childInput);
    ::close(childOutput);
    ::close(controlPipe[0]);
    ::close(reportPipe[1]);
    m_control = controlPipe[1];
    pid_t child = -1;
    // Waits until the spawn is done. If the parent ended without reporting, the read gives 0
    // bytes, because this process has closed its own write end.
    if (m_parent > 0 && ::read(reportPipe[0], &child, sizeof child) == ssize_t(sizeof child))
        m_child = child;
    ::close(reportPipe[0]);
    // Lets unreadOutput() stop at what has arrived instead of blocking while the child lives.
    if (m_output != -1)
        ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
}

ScriptedParent::~ScriptedParent()
{
    // The parent never waits for the child, so until it is reaped here its id cannot pass to
    // another process.
    if (m_child > 0 && !m_childReaped)
        ::kill(m_child, SIGKILL);
    closeInput();
    if (m_output != -1)
        ::close(m_output);
    if (m_parent > 0) {
        exitParent();
        reapParent();
    }
    // The parent is gone by now, so the child belongs to this process and can be waited for.
    if (m_child > 0 && !m_childReaped)
        ::waitpid(m_child, nullptr, 0);
}

QByteArray ScriptedParent::readLine(std::chrono::milliseconds timeout)
{
    QByteArray line;
    if (m_output == -1)
        return line;
    const auto deadline = Clock::now() + timeout;
    while (!line.endsWith('\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd descriptor{m_output, POLLIN, 0};
        // On a timeout or an interrupted call, the loop works out the time left again and decides
        // there.
        if (::poll(&descriptor, 1, int(left.count())) <= 0)
            continue;
        char byte = 0;
        // Reading single bytes leaves everything after the line feed in the pipe: from "a\nb\n"
        // the first call takes "a\n". A line cut short by the timeout or end of file is returned
        // without its line feed.
        const ssize_t length = ::read(m_output, &byte, 1);
        if (length == 0)
            break;
        if (length == 1)
            line.append(byte);
    }
    return line;
}

QByteArray ScriptedParent::unreadOutput()
{
    // A file is read from its start on each call, whereas bytes taken from a pipe are gone.
    if (!m_outputFile.isEmpty()) {
        QFile file(m_outputFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray bytes;
    char buffer[4096];
    ssize_t length = 0;
    while (m_output != -1 && (length = ::read(m_output, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, qsizetype(length));
    return bytes;
}

bool ScriptedParent::write(QByteArrayView bytes)
{
    // A partial write counts as failure.
    return m_input != -1 &&
           ::write(m_input, bytes.data(), std::size_t(bytes.size())) == ssize_t(bytes.size());
}

void ScriptedParent::closeInput()
{
    if (m_input != -1)
        ::close(m_input);
    m_input = -1;
}

void ScriptedParent::exitParent()
{
    if (m_control != -1)
        ::close(m_control);
    m_control = -1;
    m_parentExited = true;
}

// Blocks until the parent ends, so exitParent() must come first.
void ScriptedParent::reapParent()
{
    if (m_parent > 0 && !m_parentReaped)
        ::waitpid(m_parent, nullptr, 0);
    m_parentReaped = true;
}

bool ScriptedParent::childEnded(std::chrono::milliseconds timeout) const
{
    return waitUntil(timeout, [this] {
        if (m_childReaped)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_child));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        // The program name stands in parentheses and may itself hold spaces or a ")", so the last
        // one is sought. In "12 (a) b) Z 1" the state letter is two places after it.
        const qsizetype end = text.lastIndexOf(')');
        return end < 0 || text.mid(end + 2, 1) == "Z";
    });
}

std::optional<int> ScriptedParent::childExitStatus(std::chrono::milliseconds timeout)
{
    if (m_child <= 0)
        return std::nullopt;
    if (!m_childReaped) {
        int status = 0;
        // Until the parent has gone the child is not ours, and waitpid reports ECHILD.
        if (!waitUntil(timeout, [&] { return ::waitpid(m_child, &status, WNOHANG) == m_child; }))
            return std::nullopt;
        // A process can be collected only once, so the result is kept for later calls. After death
        // by a signal it stays empty.
        m_childReaped = true;
        if (WIFEXITED(status))
            m_exitStatus = WEXITSTATUS(status);
    }
    return m_exitStatus;
}

bool ScriptedParent::childDetached(std::chrono::milliseconds timeout) const
{
    // Both descriptors are looked at in the same round, since the child may switch them one after
    // the other.
    return waitUntil(timeout, [this] {
        return descriptorTarget(STDIN_FILENO) == "/dev/null" &&
               descriptorTarget(STDOUT_FILENO) == "/dev/null";
    });
}

QByteArray ScriptedParent::descriptorTarget(int fd) const
{
    char buffer[4096];
    const QByteArray link = QStringLiteral("/proc/%1/fd/%2").arg(m_child).arg(fd).toLocal8Bit();
    // readlink() adds no terminating zero, so the length it returns sets the size.
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof buffer);
    return length > 0 ? QByteArray(buffer, qsizetype(length)) : QByteArray();
}

std::optional<int> ScriptedParent::descriptorFlags(int fd) const
{
    QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(m_child).arg(fd));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("flags:")) {
            bool ok = false;
            // The kernel prints the flags in octal: "0100002" is 32770, not 100002.
            const int flags = line.mid(6).trimmed().toInt(&ok, 8);
            if (ok)
                return flags;
        }
    }
    return std::nullopt;
}
