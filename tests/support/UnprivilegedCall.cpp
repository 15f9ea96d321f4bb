#include "UnprivilegedCall.h"

#include <gtest/gtest.h>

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

} // namespace UnprivilegedCall
