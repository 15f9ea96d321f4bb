#pragma once

#include <unistd.h>
#include <utility>

// Owns one open file descriptor and closes it when it goes. Move-only; any thread (one owner).
class UniqueFileDescriptor
{
public:
    UniqueFileDescriptor() = default;
    explicit UniqueFileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~UniqueFileDescriptor() { reset(); }

    UniqueFileDescriptor(UniqueFileDescriptor &&other) noexcept : m_descriptor(other.release()) {}
    UniqueFileDescriptor &operator=(UniqueFileDescriptor &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFileDescriptor(const UniqueFileDescriptor &) = delete;
    UniqueFileDescriptor &operator=(const UniqueFileDescriptor &) = delete;

    // The descriptor, or -1 when none is held.
    int get() const { return m_descriptor; }
    bool isValid() const { return m_descriptor >= 0; }
    // Gives up ownership without closing.
    int release() { return std::exchange(m_descriptor, -1); }
    // Closes the held descriptor and holds `descriptor` instead.
    void reset(int descriptor = -1)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor = -1;
};
