#include "UnprivilegedCall.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <thread>
#include <unistd.h>

namespace UnprivilegedCall {

void run(const std::function<void()> &call)
{
    if (::geteuid() != 0) {
        call();
        return;
    }
    std::thread worker([&] {
        // The file-system ids belong to this thread alone; the rest of the test process stays root.
        constexpr uid_t nobody = 65534;
        ::setfsgid(nobody);
        ::setfsuid(nobody);
        EXPECT_EQ(::setfsuid(uid_t(-1)), nobody) << "could not drop to an ordinary user";
        call();
    });
    worker.join();
}

int openat(int parent, const char *name, int flags)
{
    int descriptor = -1;
    int error = 0;
    run([&] {
        descriptor = ::openat(parent, name, flags);
        error = errno;
    });
    errno = error;
    return descriptor;
}

} // namespace UnprivilegedCall
