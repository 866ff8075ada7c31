#include "lib/items/CastLikeLast.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TBase {
    virtual ~TBase() = default;
    int Tag = 0;
};
struct TTarget : TBase {};
struct TTargetChild : TTarget {};
struct TOther : TBase {};
// The base second in a class with two: casts must move the pointer.
struct TFirst {
    virtual ~TFirst() = default;
    double Padding[3] = {};
};
struct TShifted : TFirst, TTarget {};
struct TShiftedOther : TFirst, TBase {};
template <int N> struct TMany : TBase {};
template <int N> struct TManyTargets : TTarget {};

// More classes than the cast keeps, interleaved, T and others mixed: every answer equals
// dynamic_cast, pointer adjustments included, however the kept classes turn over.
TEST(CastLikeLastTest, AnswersAsDynamicCastOverManyInterleavedClasses)
{
    std::vector<std::unique_ptr<TBase>> objects;
    objects.push_back(std::make_unique<TTarget>());
    objects.push_back(std::make_unique<TOther>());
    objects.push_back(std::make_unique<TTargetChild>());
    objects.push_back(std::make_unique<TShifted>());
    objects.push_back(std::make_unique<TShiftedOther>());
    objects.push_back(std::make_unique<TMany<1>>());
    objects.push_back(std::make_unique<TManyTargets<1>>());
    objects.push_back(std::make_unique<TMany<2>>());
    objects.push_back(std::make_unique<TManyTargets<2>>());
    objects.push_back(std::make_unique<TMany<3>>());
    objects.push_back(std::make_unique<TManyTargets<3>>());
    objects.push_back(std::make_unique<TMany<4>>());
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i]->Tag = int(i);
    // Runs of one class, then strides that visit every class in turn and in other orders.
    std::vector<size_t> order;
    for (size_t i = 0; i < objects.size(); ++i)
        order.insert(order.end(), 3, i);
    for (size_t stride : {1, 5, 7, 11})
        for (size_t k = 0; k < 3 * objects.size(); ++k)
            order.push_back((k * stride) % objects.size());
    for (size_t i : order) {
        TBase *object = objects[i].get();
        TTarget *expected = dynamic_cast<TTarget *>(object);
        EXPECT_EQ(CastLikeLast<TTarget>(object), expected) << "object " << i;
        EXPECT_EQ(CastLikeLast<const TTarget>(static_cast<const TBase *>(object)), expected) << "object " << i;
        EXPECT_EQ(CastLikeLast<TTargetChild>(object), dynamic_cast<TTargetChild *>(object)) << "object " << i;
        EXPECT_EQ(CastLikeLast<TShifted>(object), dynamic_cast<TShifted *>(object)) << "object " << i;
    }
    EXPECT_EQ(CastLikeLast<TTarget>(static_cast<TBase *>(nullptr)), nullptr);
}

} // namespace
