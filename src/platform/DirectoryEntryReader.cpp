/*
 * Walks raw getdents64 records in a fixed buffer, where next() hands out names that point into it
 * and calls refill() only once every record is used up. After the end or a failed read, m_atEnd
 * stops any further system call.
 */
#include "DirectoryEntryReader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The record getdents64 writes; glibc 2.36 declares no type for it.
struct DirectoryEntryRecord
{
    ino64_t inode;
    off64_t offset;
    unsigned short recordLength;
    unsigned char type;
    char name[];
};

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

std::optional<DirectoryEntryReader::Name> DirectoryEntryReader::next()
{
    for (;;) {
        if (m_offset >= m_used && !refill())
            return std::nullopt;
        const auto *record = reinterpret_cast<const DirectoryEntryRecord *>(m_buffer + m_offset);
        // Records differ in length, so each one tells where the next begins. Stepping before the
        // dot check also passes the skipped entries.
        m_offset += record->recordLength;
        if (!isDotOrDotDot(record->name))
            return Name{record->name, std::strlen(record->name), record->type};
    }
}

bool DirectoryEntryReader::refill()
{
    if (m_atEnd)
        return false;
    long read = 0;
    do {
        read = ::syscall(SYS_getdents64, m_descriptor, m_buffer, sizeof m_buffer);
    } while (read < 0 && errno == EINTR);
    if (read <= 0) {
        // Zero bytes mean the end of the directory, not an error.
        m_errorCode = read < 0 ? errno : 0;
        m_atEnd = true;
        return false;
    }
    m_used = std::size_t(read);
    m_offset = 0;
    return true;
}
