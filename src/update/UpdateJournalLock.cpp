/*
 * Takes the journal's exclusive flock by polling, with the ending signals blocked in the calling
 * thread from before the first try until release or failure.
 */
#include "UpdateJournalLock.h"

#include "UpdateLogging.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace {

// 200 tries with 10 ms between them make up the two-second limit.
constexpr int journalLockAttempts = 200;
constexpr std::chrono::milliseconds journalLockRetry{10};

sigset_t endingSignalSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, SIGTERM);
    ::sigaddset(&set, SIGHUP);
    ::sigaddset(&set, SIGINT);
    return set;
}

} // namespace

UpdateJournalLock::UpdateJournalLock(const QString &backupPath)
    : m_journal(::open(QFile::encodeName(backupPath + u".journal").constData(),
                       O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY))
{
    struct stat status
    {
    };
    if (!m_journal.isValid() || ::fstat(m_journal.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return;
    // Blocked before the first try, so no such signal can arrive between taking the lock and
    // masking.
    const sigset_t ending = endingSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &ending, &m_previousMask);
    for (int attempt = 0; attempt < journalLockAttempts; ++attempt) {
        if (::flock(m_journal.get(), LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        // Only a lock held elsewhere or an interrupted call is worth another try.
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        std::this_thread::sleep_for(journalLockRetry);
    }
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    qCWarning(lcUpdate, "The lock of the update journal %s.journal could not be taken.", qUtf8Printable(backupPath));
}

UpdateJournalLock::~UpdateJournalLock()
{
    // Without the lock there is no mask to restore: the constructor either never changed it or has
    // already put it back.
    if (!m_held)
        return;
    // Let go before the signals that waited are delivered.
    m_journal.reset();
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}
