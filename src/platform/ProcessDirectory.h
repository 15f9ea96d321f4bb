#pragma once

#include "UniqueFileDescriptor.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <optional>
#include <sys/types.h>

// One process as the kernel shows it in /proc, held by a descriptor of its /proc/<pid> folder:
// every file read through it is that process's, even when the process ends and its id is given to
// another one meanwhile (the reads then fail). Usable before any Qt application exists; one owner,
// any thread.
class ProcessDirectory
{
public:
    // The folder of the process with this id as this system's /proc shows it; nothing when there is
    // no such process.
    static std::optional<ProcessDirectory> open(pid_t pid);
    // This process's own.
    static std::optional<ProcessDirectory> self();

    // The process id that /proc gives it (field 1 of stat).
    std::optional<pid_t> pid() const;
    // The state letter of stat (field 3): 'Z' and 'X' for a process that has ended.
    std::optional<char> state() const;
    // The start time (field 22 of stat), in clock ticks since boot.
    std::optional<quint64> startTime() const;
    // Whether its real and effective user ids (the "Uid:" line of status) are this process's.
    bool runsAsThisUser() const;
    // The executable's path, without the kernel's " (deleted)" mark; at most 4096 bytes.
    std::optional<QByteArray> executable() const;
    // The argument list, program first.
    std::optional<QList<QByteArray>> arguments() const;
    // The process-id namespace it runs in (the inode named by ns/pid).
    std::optional<quint64> pidNamespace() const;

private:
    explicit ProcessDirectory(UniqueFileDescriptor folder) : m_folder(std::move(folder)) {}
    std::optional<QByteArray> file(const char *name) const;
    std::optional<QList<QByteArray>> statFieldsAfterName() const;

    UniqueFileDescriptor m_folder;
};
