/*
 * Places and tests the hold on an update's journal. keep takes a shared lock and stores its
 * descriptor in a process-wide list, while isKept opens the journal anew and only asks whether a
 * lock would conflict.
 */
#include "UpdateJournalHold.h"

#include "UniqueFileDescriptor.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <vector>

namespace {

std::mutex heldJournalsMutex;
// The descriptors that carry the holds; open until the process ends.
std::vector<UniqueFileDescriptor> heldJournals;

UniqueFileDescriptor openJournal(const QString &backupPath)
{
    return UniqueFileDescriptor(::open(QFile::encodeName(backupPath + u".journal").constData(),
                                       O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
}

// A length of 0 reaches to the end of the file however far it grows. The zeroed l_pid is required
// by the F_OFD commands.
struct flock wholeFile(short type)
{
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

} // namespace

namespace UpdateJournalHold {

bool keep(const QString &backupPath)
{
    UniqueFileDescriptor journal = openJournal(backupPath);
    struct flock range = wholeFile(F_RDLCK);
    if (!journal.isValid() || ::fcntl(journal.get(), F_OFD_SETLK, &range) != 0)
        return false;
    const std::lock_guard guard(heldJournalsMutex);
    // Closing the descriptor would drop the lock, so ownership moves into the list.
    heldJournals.push_back(std::move(journal));
    return true;
}

bool isKept(const QString &backupPath)
{
    const UniqueFileDescriptor journal = openJournal(backupPath);
    // A write lock conflicts with shared holds as well, so asking about one finds them;
    // F_OFD_GETLK takes nothing and sets l_type to F_UNLCK when nothing conflicts.
    struct flock range = wholeFile(F_WRLCK);
    return journal.isValid() && ::fcntl(journal.get(), F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

} // namespace UpdateJournalHold
