/*
 * Takes back the count of the current start when a signal ends the process while armed. Arming
 * copies the paths and the line to remove into static buffers and installs the handler; the
 * handler then works only on those buffers, because it may not allocate memory or use Qt. For each
 * backup it locks the journal, rewrites the count file without the line, and finally lets the
 * signal end the process. The armed flag decides whether the buffers may be used, so it is cleared
 * before they change and set after everything else.
 */
#include "UpdateStartWithdrawal.h"

#include "UpdateDurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int withdrawingSignals[] = {SIGTERM, SIGHUP, SIGINT};
// Far above anything a count holds: one line per start of one new build.
constexpr std::size_t countLimit = 64 * 1024;
// With the 10 ms pause between attempts this makes about 2 s for each journal.
constexpr int lockAttempts = 200;

// Everything needed for one backup, encoded in advance as terminated C strings.
struct Paths
{
    char journal[PATH_MAX] = {};
    char count[PATH_MAX] = {};
    char temporary[PATH_MAX] = {};
    char folder[PATH_MAX] = {};
};

// Written before the handler is installed; only read by it.
std::array<Paths, 4> withdrawalPaths;
int withdrawalPathCount = 0;
char withdrawalLine[256] = {};
std::size_t withdrawalLineLength = 0;
// A type that the handler and the code it interrupts can both access without seeing a half-written
// value.
volatile sig_atomic_t withdrawalArmed = 0;
// One byte more than the limit, so that a file that is too large shows itself by filling it.
char countText[countLimit + 1];
char keptText[countLimit];

bool copyPath(char (&into)[PATH_MAX], const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // A length equal to PATH_MAX is refused too, since the copy below includes the terminating
    // zero.
    if (encoded.size() >= PATH_MAX)
        return false;
    std::memcpy(into, encoded.constData(), std::size_t(encoded.size()) + 1);
    return true;
}

bool writeWhole(int file, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure; otherwise the loop might never end.
        if (written <= 0)
            return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// The count without this start's line, in `keptText`; its length, or -1 when the line is not there.
ssize_t countWithoutThisStart(std::size_t length)
{
    std::size_t kept = 0;
    bool removed = false;
    for (std::size_t begin = 0; begin < length;) {
        const void *newline = std::memchr(countText + begin, '\n', length - begin);
        // The line includes its newline; a last line without one runs to the end of the text.
        const std::size_t end = newline ? std::size_t(static_cast<const char *>(newline) - countText) + 1 : length;
        const std::size_t size = end - begin;
        // If the line is "a\n", the text "a\nb\n" leaves "b\n" and the result is 2; "a\n" alone
        // gives 0. Each identical line is dropped, not just the first.
        if (size == withdrawalLineLength && std::memcmp(countText + begin, withdrawalLine, size) == 0) {
            removed = true;
        } else {
            std::memcpy(keptText + kept, countText + begin, size);
            kept += size;
        }
        begin = end;
    }
    return removed ? ssize_t(kept) : -1;
}

// Polls instead of blocking: the interrupted thread may hold this lock itself and cannot release
// it until the handler returns.
bool lockJournal(int journal)
{
    const struct timespec pause = {0, 10'000'000};
    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
        if (::flock(journal, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

// Only calls a signal handler may make.
void withdrawFrom(const Paths &paths)
{
    // The journal serves as the lock for the count. It stays open until the end, because closing
    // it gives up the lock, and the read and the replacement must both happen under it.
    const int journal = ::open(paths.journal, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (journal < 0)
        return;
    struct stat status
    {
    };
    if (::fstat(journal, &status) != 0 || !S_ISREG(status.st_mode) || !lockJournal(journal)) {
        ::close(journal);
        return;
    }
    const int count = ::open(paths.count, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    std::size_t length = 0;
    bool read = count >= 0 && ::fstat(count, &status) == 0 && S_ISREG(status.st_mode);
    while (read) {
        const ssize_t got = ::read(count, countText + length, countLimit + 1 - length);
        if (got < 0 && errno == EINTR)
            continue;
        // A read error or a text above the limit leaves the count file as it is, since a partial
        // copy would lose lines.
        if (got < 0 || length + std::size_t(got) > countLimit)
            read = false;
        else if (got == 0)
            break;
        else
            length += std::size_t(got);
    }
    if (count >= 0)
        ::close(count);
    const ssize_t kept = read ? countWithoutThisStart(length) : -1;
    // Zero means that this start's line was all there was, so the file goes; -1 means that there
    // is nothing to change.
    if (kept == 0) {
        ::unlink(paths.count);
    } else if (kept > 0) {
        ::unlink(paths.temporary);
        // O_EXCL demands a new file, which is why a leftover is unlinked first. The content is
        // synced before the rename, so the count path holds either the old text or the complete
        // new one.
        const int temporary =
            ::open(paths.temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        const bool written =
            temporary >= 0 && writeWhole(temporary, keptText, std::size_t(kept)) && ::fsync(temporary) == 0;
        if (temporary >= 0)
            ::close(temporary);
        if (!written || ::rename(paths.temporary, paths.count) != 0)
            ::unlink(paths.temporary);
    }
    if (kept >= 0) {
        // Syncing the folder makes the rename or the removal itself last through a power loss.
        const int folder = ::open(paths.folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    ::close(journal);
}

void withdrawOnSignal(int signal)
{
    const int savedErrno = errno;
    if (withdrawalArmed) {
        // Cleared first, so the withdrawal runs at most once for each arming.
        withdrawalArmed = 0;
        for (int index = 0; index < withdrawalPathCount; ++index)
            withdrawFrom(withdrawalPaths[std::size_t(index)]);
    }
    // Ends the process by the same signal as soon as this handler returns.
    struct sigaction plain
    {
    };
    // The default action has to be back before the raise; otherwise the signal would enter this
    // handler again instead of ending the process.
    plain.sa_handler = SIG_DFL;
    ::sigemptyset(&plain.sa_mask);
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

} // namespace

namespace UpdateStartWithdrawal {

void arm(const QStringList &backups, const UpdateBootCount::CountedStart &start)
{
    // A signal that arrives while the buffers are being rewritten must not use them. The early
    // return below leaves this off, so nothing is withdrawn then.
    withdrawalArmed = 0;
    const QByteArray line = UpdateBootCount::lineOf(start);
    if (backups.isEmpty() || std::size_t(line.size()) > sizeof withdrawalLine)
        return;
    std::memcpy(withdrawalLine, line.constData(), std::size_t(line.size()));
    withdrawalLineLength = std::size_t(line.size());
    withdrawalPathCount = 0;
    for (const QString &backup : backups) {
        // Backups beyond the fourth are left out.
        if (std::size_t(withdrawalPathCount) == withdrawalPaths.size())
            break;
        Paths &paths = withdrawalPaths[std::size_t(withdrawalPathCount)];
        const QString count = UpdateBootCount::pathFor(backup);
        // The index advances only when all four paths fit, so the next backup overwrites a partly
        // filled entry.
        if (copyPath(paths.journal, backup + u".journal") && copyPath(paths.count, count) &&
            copyPath(paths.temporary, UpdateDurableFile::temporaryPath(count)) &&
            copyPath(paths.folder, QFileInfo(backup).path()))
            ++withdrawalPathCount;
    }
    struct sigaction handler
    {
    };
    handler.sa_handler = withdrawOnSignal;
    handler.sa_flags = SA_RESTART;
    ::sigemptyset(&handler.sa_mask);
    // While one of these signals is handled the others wait, so two withdrawals cannot run into
    // each other in the shared buffers.
    for (const int signal : withdrawingSignals)
        ::sigaddset(&handler.sa_mask, signal);
    for (const int signal : withdrawingSignals) {
        struct sigaction previous
        {
        };
        // A signal ignored when the process started (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signal, &handler, nullptr);
    }
    withdrawalArmed = 1;
}

// The handlers stay installed; a later signal skips the withdrawal and still ends the process.
void disarm()
{
    withdrawalArmed = 0;
}

} // namespace UpdateStartWithdrawal
