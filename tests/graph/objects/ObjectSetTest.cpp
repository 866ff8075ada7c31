/*
 * Runs the pointer-keyed table and a std::map through the same random operations and compares
 * return values, sizes and finally contents, then checks null keys, emptying and clearing. The
 * ordered map is the reference, so each change has to be made to both containers before the sizes
 * are compared.
 */
#include "graph/objects/ObjectSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// Keys are never followed: addresses spaced as heap objects are.
const TGraphObject *Key(std::uintptr_t n) { return reinterpret_cast<const TGraphObject *>(0x10000 + n * 16); }

// Runs of neighbouring keys wrap around the table end and are erased from their middles, where the
// keys behind a hole must move back into it or become unreachable.
TEST(ObjectMap, AgreesWithAnOrderedMapThroughInsertsErasesAndClears)
{
    struct TCase {
        const char *Name;
        std::uintptr_t KeyRange;
        int Operations;
    };
    const TCase cases[] = {
        {"few keys, many collisions", 24, 4000},
        {"keys beyond the table, growing and shrinking", 3000, 20000},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
        std::mt19937 random(7);
        TObjectMap<int> map;
        std::map<const TGraphObject *, int> expected;
        for (int i = 0; i < c.Operations; ++i) {
            const TGraphObject *key = Key(random() % c.KeyRange);
            switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                const bool added = expected.emplace(key, i).second;
                // The value is the step number, so it differs at each insert. A second insert of a
                // held key must return false and keep the old value, as emplace does; an overwrite
                // would show in the final comparison.
                ASSERT_EQ(map.insert(key, i), added);
                break;
            }
            case 3:
            case 4:
            case 5:
                ASSERT_EQ(map.erase(key), expected.erase(key) == 1);
                break;
            case 6:
                // One operation in 8 times 50 clears, about ten times in the 4000 steps of the
                // first case.
                if (random() % 50 == 0) {
                    map.clear();
                    expected.clear();
                }
                break;
            default:
                map.reserve(expected.size() + random() % 100);
                break;
            }
            ASSERT_EQ(map.size(), expected.size());
        }
        // Walks the whole key range, so keys that are absent are looked up as well.
        for (std::uintptr_t n = 0; n < c.KeyRange; ++n) {
            const auto at = expected.find(Key(n));
            const int *value = map.find(Key(n));
            ASSERT_EQ(value != nullptr, at != expected.end()) << n;
            if (value)
                EXPECT_EQ(*value, at->second) << n;
        }
    }
}

TEST(ObjectMap, NoObjectIsNeverHeldAndAClearedTableTakesKeysAgain)
{
    TObjectMap<int> set;
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.erase(Key(1)));
    std::vector<const TGraphObject *> keys;
    for (std::uintptr_t n = 0; n < 5000; ++n)
        keys.push_back(Key(n));
    TObjectMap<int> full;
    for (const TGraphObject *key : keys)
        full.insert(key);
    EXPECT_EQ(full.size(), 5000u);
    // Mostly emptied, then cleared: the table starts small again and still works.
    for (std::uintptr_t n = 0; n < 4900; ++n)
        ASSERT_TRUE(full.erase(Key(n)));
    // Keys 4900 to 4999 are still held here, 4950 among them, so its absence afterwards comes from
    // the clearing.
    full.clear();
    EXPECT_TRUE(full.empty());
    EXPECT_FALSE(full.contains(Key(4950)));
    EXPECT_TRUE(full.insert(Key(4950)));
    EXPECT_FALSE(full.insert(Key(4950)));
    EXPECT_EQ(full.count(Key(4950)), 1u);
}

} // namespace
