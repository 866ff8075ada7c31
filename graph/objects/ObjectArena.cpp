#include "graph/objects/ObjectArena.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <sys/mman.h>

namespace {

size_t Rounded(size_t size) { return size == 0 ? TObjectArena::KGranule : (size + TObjectArena::KGranule - 1) & ~(TObjectArena::KGranule - 1); }

} // namespace

TObjectArena::~TObjectArena()
{
    for (void *block : FBlocks)
        munmap(block, KBlockSize);
}

TObjectArena &TObjectArena::Shared()
{
    static TObjectArena *arena = new TObjectArena();
    return *arena;
}

void TObjectArena::NewBlock()
{
    // A block aligned to its size, so that the system can map it as one huge page: twice the size
    // is mapped and the ends beside the aligned block are given back.
    void *mapped = mmap(nullptr, 2 * KBlockSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + KBlockSize - 1) & ~std::uintptr_t(KBlockSize - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + 2 * KBlockSize - (aligned + KBlockSize))
        munmap(reinterpret_cast<void *>(aligned + KBlockSize), tail);
    auto *block = reinterpret_cast<char *>(aligned);
    // Only a wish: without huge pages the block is ordinary memory.
    madvise(block, KBlockSize, MADV_HUGEPAGE);
    try {
        FBlocks.push_back(block);
    } catch (...) {
        munmap(block, KBlockSize);
        throw;
    }
    FNext = block;
    FEnd = block + KBlockSize;
}

void *TObjectArena::Allocate(size_t size)
{
    if (size > KMaxSize)
        return ::operator new(size);
    const size_t rounded = Rounded(size);
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<void *> &free = FFree[rounded / KGranule];
    if (!free.empty()) {
        std::pop_heap(free.begin(), free.end(), std::greater<>());
        void *place = free.back();
        free.pop_back();
        return place;
    }
    if (size_t(FEnd - FNext) < rounded)
        NewBlock();
    void *place = FNext;
    FNext += rounded;
    return place;
}

void TObjectArena::Free(void *place, size_t size)
{
    if (!place)
        return;
    if (size > KMaxSize) {
        ::operator delete(place);
        return;
    }
    std::lock_guard<std::mutex> lock(FLock);
    std::vector<void *> &free = FFree[Rounded(size) / KGranule];
    try {
        free.push_back(place);
    } catch (const std::bad_alloc &) {
        // Without memory for the list the place stays unused.
        return;
    }
    std::push_heap(free.begin(), free.end(), std::greater<>());
}

size_t TObjectArena::BlockCount() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FBlocks.size();
}
