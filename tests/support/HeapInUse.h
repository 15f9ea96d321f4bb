#pragma once

#include <cstddef>

#ifdef MIRELUNE_SANITIZED_BUILD
// The sanitizer runtime's count of the bytes handed out and not yet freed (declared in
// <sanitizer/allocator_interface.h>, a header this compiler does not ship).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// The bytes this process's heap holds in use now. Read before and after a step, on the thread that
// allocates, with no other thread allocating meanwhile, it tells what the step left allocated. In a
// sanitizer build the sanitizer's allocator serves every allocation and glibc's statistics see none
// of them, so its own count is read there.
inline std::size_t heapInUse()
{
#ifdef MIRELUNE_SANITIZED_BUILD
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    // Small allocations in the arena, large ones mapped on their own.
    return info.uordblks + info.hblkhd;
#endif
}
