/*
 * Repeats write from where the last one stopped, so 10 bytes taken as 4 and then 6 need two
 * rounds; empty input returns 0 without a write.
 */
#include "DescriptorWrite.h"

#include <cerrno>
#include <unistd.h>

int writeWhole(int descriptor, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A zero return sets no errno, and trying again could loop forever.
        if (written <= 0)
            return written < 0 ? errno : EIO;
        data += written;
        left -= written;
    }
    return 0;
}
