#pragma once
// Maps keyed by drawing objects, kept in one flat table. The undo steps look up every object of
// an edit they are asked about: a table of its own per node would cost an allocation and a second
// memory access per object.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TGraphObject;

// The place of a key in a table of 2^bits slots (Fibonacci hashing: the low bits of an address
// are the same for every object).
inline size_t ObjectSlot(const TGraphObject *key, unsigned bits)
{
    return size_t((std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
// The table size (a power of two, bits of it) that holds count keys at most half full.
unsigned ObjectTableBits(size_t count);

// Open addressing with linear probing; erasing moves the following keys of the same run back,
// so that no deleted marks pile up. The empty key is no object.
template <class TValue>
class TObjectMap {
public:
    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    bool contains(const TGraphObject *key) const { return Find(key) != KNone; }
    size_t count(const TGraphObject *key) const { return contains(key) ? 1 : 0; }

    // The value of a key held, or nullptr.
    TValue *find(const TGraphObject *key)
    {
        const size_t at = Find(key);
        return at == KNone ? nullptr : &FSlots[at].Value;
    }
    const TValue *find(const TGraphObject *key) const
    {
        const size_t at = Find(key);
        return at == KNone ? nullptr : &FSlots[at].Value;
    }

    // False (and the held value kept) when the key is held already.
    bool insert(const TGraphObject *key, const TValue &value = TValue())
    {
        if (!key)
            return false;
        if ((FCount + 1) * 2 > FSlots.size())
            Rehash(ObjectTableBits(FCount + 1));
        const size_t mask = FSlots.size() - 1;
        for (size_t at = ObjectSlot(key, FBits);; at = (at + 1) & mask) {
            if (FSlots[at].Key == key)
                return false;
            if (!FSlots[at].Key) {
                FSlots[at] = {key, value};
                ++FCount;
                return true;
            }
        }
    }

    bool erase(const TGraphObject *key)
    {
        size_t hole = Find(key);
        if (hole == KNone)
            return false;
        const size_t mask = FSlots.size() - 1;
        // A key further on moves into the hole unless its home lies cyclically in (hole, at].
        for (size_t at = (hole + 1) & mask; FSlots[at].Key; at = (at + 1) & mask) {
            const size_t home = ObjectSlot(FSlots[at].Key, FBits);
            if (((at - home) & mask) >= ((at - hole) & mask)) {
                FSlots[hole] = FSlots[at];
                hole = at;
            }
        }
        FSlots[hole] = TSlot();
        --FCount;
        return true;
    }

    // Empties the table; its size stays for the next use unless it was mostly empty.
    void clear()
    {
        if (FCount == 0)
            return;
        if (FSlots.size() > 1024 && FCount * 8 < FSlots.size()) {
            FSlots = std::vector<TSlot>();
            FBits = 0;
        } else {
            std::fill(FSlots.begin(), FSlots.end(), TSlot());
        }
        FCount = 0;
    }

    // Room for count keys without growing.
    void reserve(size_t count)
    {
        const unsigned bits = ObjectTableBits(count);
        if ((size_t(1) << bits) > FSlots.size())
            Rehash(bits);
    }

private:
    static constexpr size_t KNone = size_t(-1);
    struct TSlot {
        const TGraphObject *Key = nullptr;
        [[no_unique_address]] TValue Value{};
    };

    size_t Find(const TGraphObject *key) const
    {
        if (!key || FCount == 0)
            return KNone;
        const size_t mask = FSlots.size() - 1;
        for (size_t at = ObjectSlot(key, FBits);; at = (at + 1) & mask) {
            if (FSlots[at].Key == key)
                return at;
            if (!FSlots[at].Key)
                return KNone;
        }
    }

    void Rehash(unsigned bits)
    {
        std::vector<TSlot> old(size_t(1) << bits);
        old.swap(FSlots);
        FBits = bits;
        const size_t mask = FSlots.size() - 1;
        for (const TSlot &slot : old)
            if (slot.Key) {
                size_t at = ObjectSlot(slot.Key, FBits);
                while (FSlots[at].Key)
                    at = (at + 1) & mask;
                FSlots[at] = slot;
            }
    }

    std::vector<TSlot> FSlots;
    size_t FCount = 0;
    unsigned FBits = 0;
};
