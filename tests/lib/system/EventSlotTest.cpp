#include "TestSupport.h"

#include "lib/system/EventSlot.h"

#include <QString>

namespace {

using TTextEvent = std::function<void(const QString &text, int &count)>;

// A slot behaves as the std::function it stands for: set, tested, called, copied apart, cleared by
// an empty handler or by nullptr, and takes a std::function; raised without a handler it does nothing.
TEST(EventSlotTest, BehavesAsTheFunctionItHolds)
{
    TEventSlotFor<TTextEvent> slot;
    EXPECT_FALSE(slot);
    EXPECT_TRUE(slot == nullptr);
    int count = 0;
    slot(QStringLiteral("x"), count);
    EXPECT_EQ(count, 0);

    QString seen;
    slot = [&seen](const QString &text, int &n) {
        seen = text;
        ++n;
    };
    ASSERT_TRUE(slot);
    slot(QStringLiteral("eins"), count);
    EXPECT_EQ(seen, QStringLiteral("eins"));
    EXPECT_EQ(count, 1);

    // A copy keeps the handler when the original changes.
    TEventSlotFor<TTextEvent> copy = slot;
    slot = [](const QString &, int &n) { n += 10; };
    copy(QStringLiteral("zwei"), count);
    EXPECT_EQ(seen, QStringLiteral("zwei"));
    EXPECT_EQ(count, 2);
    slot(QStringLiteral("drei"), count);
    EXPECT_EQ(count, 12);

    // Taken from a std::function.
    const TTextEvent handler = [&seen](const QString &text, int &) { seen = text; };
    slot = handler;
    slot(QStringLiteral("fünf"), count);
    EXPECT_EQ(seen, QStringLiteral("fünf"));

    // An empty handler clears the slot as nullptr does.
    slot = TTextEvent();
    EXPECT_FALSE(slot);
    copy = nullptr;
    EXPECT_FALSE(copy);
    // Assigning a slot to itself keeps its handler.
    slot = handler;
    TEventSlotFor<TTextEvent> &same = slot;
    slot = same;
    EXPECT_TRUE(slot);
    // Moved, the handler goes along.
    TEventSlotFor<TTextEvent> moved = std::move(slot);
    EXPECT_TRUE(moved);
    EXPECT_EQ(sizeof(moved), sizeof(void *));
}

} // namespace
