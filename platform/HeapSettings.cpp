#include "platform/HeapSettings.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

void KeepHeapForEditing()
{
#ifdef __GLIBC__
    // Blocks up to 32 MiB come from the heap, not from pages of their own, and up to 256 MiB of
    // free heap stays with the program.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // The heap grows by 64 MiB at once, and that stretch asks for huge pages: the start makes some
    // 15 MiB of small objects, otherwise each of its pages faults in on its own.
    constexpr size_t KGrowth = 64 * 1024 * 1024;
    mallopt(M_TOP_PAD, int(KGrowth));
    const auto oldEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block larger than the free top of the heap makes it grow now; freed, it stays heap (held
    // in a volatile, so that the compiler does not drop the pair).
    void *volatile block = std::malloc(mallinfo2().keepcost + 4096);
    std::free(block);
    const auto newEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = (oldEnd + page - 1) & ~(page - 1);
    // A heap that is not the data segment's (another allocator) did not move: nothing to advise.
    if (oldEnd != std::uintptr_t(-1) && newEnd > start)
        madvise(reinterpret_cast<void *>(start), newEnd - start, MADV_HUGEPAGE);
#endif
}
