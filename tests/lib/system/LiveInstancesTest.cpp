/*
 * Checks that a list of live objects reports the one added last as current and falls back to an
 * earlier one when that goes. The first test uses a QObject that joins the list in its constructor
 * and leaves it in its destructor; the second fills the untyped list by hand, so that an object
 * can die while still listed.
 */
#include "TestSupport.h"

#include "lib/system/LiveInstances.h"

#include <memory>

namespace {

class TModule : public QObject {
public:
    explicit TModule(TLiveInstancesOf<TModule> &instances) : FInstances(instances) { FInstances.Add(this); }
    ~TModule() override { FInstances.Remove(this); }

private:
    TLiveInstancesOf<TModule> &FInstances;
};

// The current instance is the latest alive, whatever order the instances go in.
TEST(LiveInstancesTest, TheLatestInstanceAliveIsCurrent)
{
    TLiveInstancesOf<TModule> instances;
    EXPECT_EQ(instances.Current(), nullptr);
    auto first = std::make_unique<TModule>(instances);
    auto second = std::make_unique<TModule>(instances);
    auto third = std::make_unique<TModule>(instances);
    EXPECT_EQ(instances.Current(), third.get());
    EXPECT_TRUE(instances.IsCurrent(third.get()));
    EXPECT_FALSE(instances.IsCurrent(first.get()));
    second.reset();
    EXPECT_EQ(instances.Current(), third.get());
    third.reset();
    EXPECT_EQ(instances.Current(), first.get()) << "a later instance going hands the place back";
    first.reset();
    EXPECT_EQ(instances.Current(), nullptr);
    EXPECT_FALSE(instances.IsCurrent(nullptr));
}

// An object freed without leaving the list is skipped; adding one twice counts once.
TEST(LiveInstancesTest, FreedObjectsAreSkippedAndRepeatsCountOnce)
{
    TLiveInstances instances;
    QObject first;
    auto freed = std::make_unique<QObject>();
    instances.Add(&first);
    instances.Add(freed.get());
    // The repeat moves first behind freed instead of adding a second entry, so the single Remove
    // below is enough to make freed current.
    instances.Add(&first);
    EXPECT_EQ(instances.Current(), &first);
    instances.Remove(&first);
    EXPECT_EQ(instances.Current(), freed.get());
    freed.reset();
    EXPECT_EQ(instances.Current(), nullptr);
}

} // namespace
