#include <gtest/gtest.h>

#include "lib/numbers/UndefinedValues.h"
#include "valves/items/KvLaw.h"

namespace {

struct KvCase {
    double q, kv, drop; // drop undefined where the law has no answer
};

TEST(KvLawTest, DropOfAFlowThroughAKvValue)
{
    const KvCase cases[] = {
        {1.0, 1.0, 100000.0},   // 1 m³/h through kv 1: 1 bar
        {0.5, 1.0, 25000.0},    // the drop goes with the square of the flow
        {0.2, 0.4, 25000.0},
        {0.0, 2.0, 0.0},
        {1.0, 0.0, UndefReal},  // a closed valve has no finite drop
        {1.0, -1.0, UndefReal}, // nor has a negative kv
        {UndefReal, 1.0, UndefReal},
        {1.0, UndefReal, UndefReal},
    };
    for (const KvCase &c : cases)
        EXPECT_DOUBLE_EQ(KvDrop(c.q, c.kv), c.drop) << "q " << c.q << " kv " << c.kv;
}

TEST(KvLawTest, KvForADropInvertsTheDrop)
{
    for (double q : {0.05, 0.3, 2.5})
        for (double kv : {0.1, 1.0, 16.0})
            EXPECT_NEAR(KvForDrop(q, KvDrop(q, kv)), kv, 1e-12 * kv);
    // No drop, a negative one or an undefined value has no kv: never a division by zero or a root
    // of a negative number.
    for (double dp : {0.0, -500.0, UndefReal})
        EXPECT_TRUE(IsUndefinedReal(KvForDrop(0.3, dp))) << dp;
    EXPECT_TRUE(IsUndefinedReal(KvForDrop(UndefReal, 1000.0)));
}

} // namespace
