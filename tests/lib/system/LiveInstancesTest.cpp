#include "TestSupport.h"

#include "lib/system/LiveInstances.h"

#include <QStringList>
#include <memory>
#include <stdexcept>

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
    instances.Add(&first);
    EXPECT_EQ(instances.Current(), &first);
    instances.Remove(&first);
    EXPECT_EQ(instances.Current(), freed.get());
    freed.reset();
    EXPECT_EQ(instances.Current(), nullptr);
}

// Work put off (making the module, reading its catalogue) runs at the next ask, once and in its
// order; an ask from inside it answers the instance as it is without running the rest; work that
// throws is gone and what follows it waits for the next ask.
TEST(LiveInstancesTest, PutOffWorkRunsOnceInOrderAtTheNextAsk)
{
    TLiveInstancesOf<TModule> instances;
    EXPECT_EQ(TLiveInstancesOf<TModule>::Registered(), &instances);
    std::unique_ptr<TModule> made;
    QStringList steps;
    QStringList stepsSeenInside;
    TModule *answeredInside = nullptr;
    instances.Defer([&] {
        steps << QStringLiteral("make");
        made = std::make_unique<TModule>(instances);
        answeredInside = instances.Ready();
        stepsSeenInside = steps;
    });
    instances.Defer([&] { steps << QStringLiteral("read"); });
    EXPECT_TRUE(instances.HasDeferred());
    EXPECT_EQ(instances.Current(), nullptr) << "Current never runs the work";
    EXPECT_TRUE(steps.isEmpty());

    EXPECT_EQ(instances.Ready(), made.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(steps, (QStringList{QStringLiteral("make"), QStringLiteral("read")}));
    EXPECT_EQ(answeredInside, made.get());
    EXPECT_EQ(stepsSeenInside, QStringList{QStringLiteral("make")});
    EXPECT_FALSE(instances.HasDeferred());
    EXPECT_EQ(instances.Ready(), made.get());
    EXPECT_EQ(steps.size(), 2) << "the work ran once";

    instances.Defer([] { throw std::runtime_error("kaputt"); });
    instances.Defer([&] { steps << QStringLiteral("after"); });
    EXPECT_THROW(instances.Ready(), std::runtime_error);
    EXPECT_TRUE(instances.HasDeferred());
    EXPECT_EQ(steps.size(), 2);
    EXPECT_EQ(instances.Ready(), made.get());
    EXPECT_EQ(steps.last(), QStringLiteral("after"));
    EXPECT_FALSE(instances.HasDeferred());
    made.reset();
}

} // namespace
