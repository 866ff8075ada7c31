/*
 * Checks where the arena puts objects: aligned, apart, reused after freeing, and at both ends of
 * its size range. Each test builds its own arena and compares raw addresses, so the results hang
 * on the exact order of the Allocate and Free calls. Free is told the size again and gets the one
 * the place was allocated with.
 */
#include "TestSupport.h"

#include "graph/objects/ObjectArena.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::uintptr_t At(const void *place) { return reinterpret_cast<std::uintptr_t>(place); }

} // namespace

TEST(ObjectArena, PlacesAreAlignedApartAndSpanBlocks)
{
    TObjectArena arena;
    constexpr size_t KSize = 168;
    // 168 bytes take up 176, the next multiple of 16, so ten places more than one block holds must
    // open a second.
    const size_t perBlock = TObjectArena::KBlockSize / 176;
    std::vector<void *> places;
    for (size_t i = 0; i < perBlock + 10; ++i) {
        void *place = arena.Allocate(KSize);
        ASSERT_EQ(At(place) % TObjectArena::KGranule, 0u);
        std::memset(place, int(i & 0xFF), KSize);
        places.push_back(place);
    }
    EXPECT_EQ(arena.BlockCount(), 2u);
    for (size_t i = 0; i < places.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char *>(places[i])[KSize - 1], i & 0xFF) << i;
    for (void *place : places)
        arena.Free(place, KSize);
}

TEST(ObjectArena, FreedPlacesComeBackLowestFirstAndOnlyForTheirSize)
{
    TObjectArena arena;
    std::vector<void *> places;
    for (int i = 0; i < 6; ++i)
        places.push_back(arena.Allocate(100));
    // Freed as 4, 1, 3 but expected back as 1, 3, 4, which neither a stack nor a queue of freed
    // places would give.
    for (int i : {4, 1, 3})
        arena.Free(places[size_t(i)], 100);
    // Another size takes a new place.
    void *other = arena.Allocate(200);
    EXPECT_GT(At(other), At(places[5]));
    // Sizes that round to the same granule share the places.
    EXPECT_EQ(arena.Allocate(97), places[1]);
    EXPECT_EQ(arena.Allocate(100), places[3]);
    EXPECT_EQ(arena.Allocate(112), places[4]);
    EXPECT_GT(At(arena.Allocate(100)), At(other));
}

TEST(ObjectArena, EmptyAndLargeObjects)
{
    TObjectArena arena;
    void *empty = arena.Allocate(0);
    EXPECT_NE(empty, arena.Allocate(0));
    void *large = arena.Allocate(TObjectArena::KMaxSize + 1);
    std::memset(large, 0x5A, TObjectArena::KMaxSize + 1);
    EXPECT_EQ(arena.BlockCount(), 1u);
    arena.Free(large, TObjectArena::KMaxSize + 1);
    arena.Free(nullptr, 64);
    arena.Free(empty, 0);
    EXPECT_EQ(arena.Allocate(1), empty);
}
