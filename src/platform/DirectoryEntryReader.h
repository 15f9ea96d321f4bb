#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <optional>

// Reads the names of an open directory straight from the kernel (getdents64), in the order the file
// system returns them, without a directory stream: the caller keeps its descriptor and goes on using
// it for descriptor-relative calls. "." and ".." are left out; names stay the file system's bytes.
// The reader does not own the descriptor. One thread at a time.
class DirectoryEntryReader
{
public:
    struct Name
    {
        // NUL-terminated, valid until the next call of next().
        const char *bytes;
        std::size_t length;
        // DT_DIR, DT_REG, …, or DT_UNKNOWN where the file system does not say.
        unsigned char type;

        QByteArrayView view() const { return QByteArrayView(bytes, qsizetype(length)); }
    };

    explicit DirectoryEntryReader(int descriptor) : m_descriptor(descriptor) {}
    DirectoryEntryReader(const DirectoryEntryReader &) = delete;
    DirectoryEntryReader &operator=(const DirectoryEntryReader &) = delete;

    // The next name; nothing at the end of the directory or after a failed read.
    std::optional<Name> next();
    // errno of the read that failed, or 0.
    int errorCode() const { return m_errorCode; }

private:
    bool refill();

    int m_descriptor;
    int m_errorCode = 0;
    std::size_t m_used = 0;
    std::size_t m_offset = 0;
    bool m_atEnd = false;
    alignas(8) char m_buffer[32 * 1024];
};
