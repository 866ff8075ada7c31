#include "platform/HeapSettings.h"

#include <malloc.h>

void KeepHeapForEditing()
{
#ifdef __GLIBC__
    // Blocks up to 32 MiB come from the heap, not from pages of their own, and up to 256 MiB of
    // free heap stays with the program.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
}
