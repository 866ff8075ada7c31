/*
 * Checks how stream classes are registered under numeric codes and found again. A few empty
 * classes carry codes chosen to collide, to exceed the signed 32-bit range or to differ from their
 * short code, and a template supplies a longer run of them. The tests fill a TStreamRecordsColl of
 * their own, except the last, which goes through RegisterStreamClass and so needs
 * RegisterStreamTestClasses to have run first.
 */
#include "StreamTestClasses.h"
#include "TestSupport.h"

#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/NumberedTexts.h"

namespace {

class TRegA : public TStreamableObject {
    ZRG_STREAMABLE()
};
class TRegB : public TStreamableObject {
    ZRG_STREAMABLE()
};
class TRegHigh : public TStreamableObject {
    ZRG_STREAMABLE()
};
class TRegShort : public TStreamableObject {
    ZRG_STREAMABLE()
};
class TRegShortChild : public TRegShort {
    ZRG_STREAMABLE()
};
// TRegA and TRegB share code 1000 on purpose: the duplicate test needs two different classes under
// one code. 0x90000000 lies above 2147483647, so it would be negative if a code were treated as
// signed.
ZRG_STREAM_CLASS(TRegA, TStreamableObject, 1000)
ZRG_STREAM_CLASS(TRegB, TStreamableObject, 1000)
ZRG_STREAM_CLASS(TRegHigh, TStreamableObject, 0x90000000u)
ZRG_STREAM_CLASS_SHORT(TRegShort, TStreamableObject, 0x00200000, 77)
ZRG_STREAM_CLASS(TRegShortChild, TRegShort, 0x00200001)

// Classes with distinct codes for the cache test.
template <int N> class TRegMany : public TStreamableObject {
    ZRG_STREAMABLE()
};
// Each use gives one TRegMany<N> its own class record with code 5000 + N, so 0 to 21 yield 5000 to
// 5021.
#define MANY(N) template <> ZRG_STREAM_CLASS(TRegMany<N>, TStreamableObject, 5000 + N)
MANY(0) MANY(1) MANY(2) MANY(3) MANY(4) MANY(5) MANY(6) MANY(7) MANY(8) MANY(9) MANY(10) MANY(11)
MANY(12) MANY(13) MANY(14) MANY(15) MANY(16) MANY(17) MANY(18) MANY(19) MANY(20) MANY(21)

template <int... N> void RegisterMany(std::integer_sequence<int, N...>) { (RegisterStreamClass<TRegMany<N>>(), ...); }

TEST(StreamRegistryTest, SameClassTwiceLeavesOneRecord)
{
    TStreamRecordsColl registry;
    // Registering is idempotent for a class: meeting its own record under the code is no clash, so
    // the second call neither throws nor adds.
    registry.Register(TRegA::StaticClass());
    registry.Register(TRegA::StaticClass());
    EXPECT_EQ(registry.Count(), 1);
}

TEST(StreamRegistryTest, TwoClassesUnderOneCodeRaiseCause4)
{
    TStreamRecordsColl registry;
    registry.Register(TRegA::StaticClass());
    try {
        registry.Register(TRegB::StaticClass());
        FAIL();
    } catch (const EObjectStream &e) {
        EXPECT_EQ(e.Cause(), -4);
        // The refused class is named first and the present holder of the code second. The count
        // below shows that the failed call added nothing.
        EXPECT_EQ(e.Message(), QStringLiteral("Attempt to register !BTRegB!b and !BTRegA!b under the same registration code 1000"));
    }
    EXPECT_EQ(registry.Count(), 1);
}

TEST(StreamRegistryTest, CodesSortUnsignedAndLookUpsCache)
{
    TStreamRecordsColl registry;
    registry.Register(TRegHigh::StaticClass());
    registry.Register(TRegA::StaticClass());
    registry.Register(TRegShort::StaticClass());
    ASSERT_EQ(registry.Count(), 3);
    EXPECT_EQ(registry.At(0)->Code, 1000u);
    // Compared as signed values, 0x90000000 would be negative and come before 1000; the last place
    // shows an unsigned order.
    EXPECT_EQ(registry.At(2)->Code, 0x90000000u);

    TStreamRec *rec = nullptr;
    EXPECT_TRUE(registry.FindByCode(1000, rec));
    EXPECT_EQ(rec->Class, &TRegA::StaticClass());
    EXPECT_FALSE(registry.FindByCode(999, rec));
    // The look-up before had set rec, so null here shows that a miss resets the pointer.
    EXPECT_EQ(rec, nullptr);
    // After a miss the previous code is still answered correctly.
    EXPECT_TRUE(registry.FindByCode(1000, rec));
    EXPECT_EQ(rec->Code, 1000u);
    EXPECT_TRUE(registry.FindByCode(0x90000000u, rec));
    EXPECT_EQ(rec->Class, &TRegHigh::StaticClass());
}

TEST(StreamRegistryTest, MostRecentlyUsedListIsEmptiedPastTwentyOne)
{
    TStreamRecordsColl registry;
    std::vector<const TStreamClass *> classes;
    auto add = [&]<int... N>(std::integer_sequence<int, N...>) { (classes.push_back(&TRegMany<N>::StaticClass()), ...); };
    add(std::make_integer_sequence<int, 22>());
    for (auto *c : classes)
        registry.Register(*c);
    TStreamRec *rec = nullptr;
    for (int i = 0; i < 21; ++i)
        ASSERT_TRUE(registry.FindByCode(5000 + i, rec));
    EXPECT_EQ(registry.MruCount(), 21);
    // The 21 look-ups before have filled the list. This one, for another code, finds it full,
    // empties it and is then entered alone, hence the count of 1.
    ASSERT_TRUE(registry.FindByCode(5021, rec));
    EXPECT_EQ(registry.MruCount(), 1);
    EXPECT_EQ(registry.MruAt(0)->Code, 5021u);
    // Records emptied from the list stay in the registry.
    EXPECT_TRUE(registry.FindByCode(5003, rec));
    EXPECT_EQ(registry.Count(), 22);
}

TEST(StreamRegistryTest, ShortCodes)
{
    EXPECT_EQ(TRegA::StaticClass().ShortCode, 1000);
    EXPECT_EQ(TRegShort::StaticClass().ShortCode, 77);
    // A descendant with its own code keeps the short code its ancestor defined.
    EXPECT_EQ(TRegShortChild::StaticClass().ShortCode, 77);
    TStreamRecordsColl registry;
    registry.Register(TRegA::StaticClass());
    registry.Register(TRegShort::StaticClass());
    int index = -1;
    EXPECT_TRUE(registry.FindByShortCode(77, index));
    EXPECT_EQ(registry.At(index)->Class, &TRegShort::StaticClass());
    // The full code of TRegShort is no key for this look-up; its short code 77 is.
    EXPECT_FALSE(registry.FindByShortCode(0x00200000, index));
}

TEST(StreamRegistryTest, ProgramRegistryRefusesDuplicateOfRegisteredCode)
{
    RegisterStreamTestClasses();
    RegisterMany(std::make_integer_sequence<int, 3>());
    class TClash : public TStreamableObject {
    public:
        static const TStreamClass &StaticClass()
        {
            static const TStreamClass info =
                TStreamClass::WithCode("TClash", TStreamableObject::StaticClass(), 802, nullptr);
            return info;
        }
    };
    // Code 802 already belongs to TTestLeaf, registered by RegisterStreamTestClasses, so a second
    // class with it is refused here too.
    EXPECT_THROW(RegisterStreamClass(TClash::StaticClass()), EObjectStream);
}

} // namespace
