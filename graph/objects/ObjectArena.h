#pragma once
// The memory of drawing objects: large blocks of their own that the system may back with huge
// pages. An edit of a large plan walks all its objects several times in the order of its layers,
// which is not the order they were drawn in; on ordinary 4 KiB pages a plan of tens of thousands
// of objects outgrows what the processor's address translation holds, and every object visited
// costs a walk of the page tables. The place of a freed object is kept for the next object of the
// same size, the lowest places first, so that the objects of a drawing made again (opened, pasted)
// lie in the order they are made, as its walks visit them; the blocks go back to the system only
// with the arena.
#include <cstddef>
#include <mutex>
#include <vector>

// Builds with the address sanitizer keep drawing objects on the plain heap, where it checks them.
#if defined(__SANITIZE_ADDRESS__)
#define ZRG_OBJECTS_ON_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZRG_OBJECTS_ON_PLAIN_HEAP 1
#endif
#endif

class TObjectArena {
public:
    // One huge page; larger objects than KMaxSize come from the plain heap.
    static constexpr size_t KBlockSize = size_t(2) << 20;
    static constexpr size_t KMaxSize = 1024;
    static constexpr size_t KGranule = 16;

    TObjectArena() = default;
    ~TObjectArena();
    TObjectArena(const TObjectArena &) = delete;
    TObjectArena &operator=(const TObjectArena &) = delete;

    // Aligned to KGranule; std::bad_alloc when the system has no memory left.
    void *Allocate(size_t size);
    // The size given is the one allocated.
    void Free(void *place, size_t size);
    size_t BlockCount() const;

    // The arena of the program's drawing objects (never freed: objects held by statics may go
    // after every other static).
    static TObjectArena &Shared();

private:
    void NewBlock();

    mutable std::mutex FLock;
    std::vector<void *> FBlocks;
    char *FNext = nullptr;
    char *FEnd = nullptr;
    // Per size, the free places as a heap with the lowest address on top.
    std::vector<void *> FFree[KMaxSize / KGranule + 1];
};
