/*
 * Checks what a receiver answers from its fields, how it is written to streams, and what copying
 * and resetting leave behind. The SetD_ methods put in entries and the SetR_ methods put in
 * results; the getters under test choose between these and a default, which comes from a settings
 * object while one is installed. The stream tests cut off the bytes of the base class and compare
 * just the rest. An undefined number means that nothing was entered or calculated.
 */
#include "TestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatReceiver.h"
#include "project/items/ReceiverSettingsSeam.h"

namespace {

// The least concrete receiver.
class TTestReceiver : public TDatAllReceiversCustom {};

class TFakeReceiverSettings : public TReceiverSettings {
public:
    double DefaultSupplyTemperature() const override { return 70; }
    double DefaultCooling() const override { return 15; }
    double DefaultBeta1Pipe() const override { return 0.35; }
};

// The bytes a receiver writes after those of its diameter-item part.
template <class F> QByteArray TailAfterBase(TTestReceiver &item, F &&store)
{
    // The qualified call runs the base's Store even though the receiver has its own, which gives
    // the exact length to cut off. The prefix is compared as well, because cutting by length alone
    // would hide a receiver that wrote something before its base.
    TObjectStream base;
    item.TDatDnInstItem::Store(base);
    TObjectStream whole;
    store(whole);
    EXPECT_TRUE(whole.MemoryData().startsWith(base.MemoryData()));
    return whole.MemoryData().mid(base.MemoryData().size());
}

TEST(ReceiverRatingTest, TheOutputRatingFollowsTheAsymmetricThresholds)
{
    // 970 against 1000 is 3% short and still rates 0, while 940, 6% short, rates 1. In the other
    // direction 245 against 200 is 22.5% over and rates 0, and 260, 30% over, rates 2. The answer
    // is 255 when one of the values is undefined, and also for a Q of 0.5.
    struct Case {
        double Q, Qr;
        qint32 Rating;
    } const cases[] = {
        {1000, 975, 0}, {1000, 970, 0}, {1000, 940, 1}, {200, 260, 2}, {200, 245, 0},
        {0.5, 0, 255},  {UndefReal, 100, 255}, {1000, UndefReal, 255},
    };
    for (const Case &c : cases) {
        TTestReceiver receiver;
        receiver.SetR_Q(c.Q);
        receiver.SetR_Qr(c.Qr);
        EXPECT_EQ(receiver.GetR_PowerSuccess(), c.Rating) << c.Q << " / " << c.Qr;
    }
}

TEST(ReceiverTest, TheDesignSwitchFollowsTheEntries)
{
    TTestReceiver receiver;
    // -2 is a no without an entry behind it. The text "50" alone, with no switch set, turns it
    // into 2, which counts as yes.
    EXPECT_EQ(receiver.GetNeedSelectionExt(), -2);
    EXPECT_FALSE(receiver.GetNeedSelection());
    receiver.SetD_ForQpr(QStringLiteral("50"));
    EXPECT_EQ(receiver.GetNeedSelectionExt(), 2);
    EXPECT_TRUE(receiver.GetNeedSelection());

    // An entered switch wins and sets the design bit; a reset result no longer decides.
    receiver.SetD_NeedSelectionExt(0);
    EXPECT_EQ(receiver.GetNeedSelectionExt(), 0);
    // Taking the entry back lets the result 1 answer, although the text "50" is still there and
    // gave 2 before.
    receiver.SetD_NeedSelectionExt(UndefInt);
    EXPECT_TRUE(IsUndefinedInt(receiver.GetReceiverD_NeedSelectionExt()));
    receiver.SetR_NeedSelectionExt(1);
    EXPECT_EQ(receiver.GetNeedSelectionExt(), 1);
    receiver.ResetResults();
    EXPECT_TRUE(IsUndefinedInt(receiver.GetR_NeedSelectionExt()));
}

TEST(ReceiverTest, EffectiveValuesFallBackToTheDefaults)
{
    TTestReceiver receiver;
    // Not shown: nothing reads.
    EXPECT_TRUE(IsUndefinedReal(receiver.GetQpr()));
    EXPECT_TRUE(IsUndefinedReal(receiver.GetTsPrim()));
    receiver.SetD_NeedSelectionExt(1);
    EXPECT_DOUBLE_EQ(receiver.GetQpr(), 100);
    // Without installed settings the plain defaults.
    EXPECT_DOUBLE_EQ(receiver.GetTsPrim(), 80);
    EXPECT_DOUBLE_EQ(receiver.GetdTPrim(), 20);
    EXPECT_DOUBLE_EQ(receiver.GetBeta1Pipe(), -1);

    // The settings are declared before the scope, so the scope ends first and does not outlive the
    // object it was given.
    TFakeReceiverSettings settings;
    TReceiverSettingsScope scope(&settings);
    // A value without its text does not count for the supply temperature; the cooling tests the
    // value itself.
    receiver.SetD_TsPrim(55);
    receiver.SetD_dTPrim(12);
    EXPECT_DOUBLE_EQ(receiver.GetTsPrim(), 70);
    EXPECT_DOUBLE_EQ(receiver.GetdTPrim(), 12);
    EXPECT_DOUBLE_EQ(receiver.GetR_dTPrim(), 12);
    receiver.SetD_ForTsPrim(QStringLiteral("55"));
    EXPECT_DOUBLE_EQ(receiver.GetTsPrim(), 55);
    receiver.SetD_dTPrim(UndefReal);
    EXPECT_DOUBLE_EQ(receiver.GetdTPrim(), 15);
    EXPECT_DOUBLE_EQ(receiver.GetBeta1Pipe(), 0.35);
    receiver.SetR_dTPrim(9);
    EXPECT_DOUBLE_EQ(receiver.GetR_dTPrim(), 9);
    // At 0 the result 9 is still set but no longer reads.
    receiver.SetD_NeedSelectionExt(0);
    EXPECT_TRUE(IsUndefinedReal(receiver.GetR_dTPrim()));

    // The default of 100 needs the switch, but an entered 40 reads without it, and a result of 25
    // goes ahead of the entry.
    receiver.SetD_Qpr(40);
    EXPECT_DOUBLE_EQ(receiver.GetQpr(), 40);
    receiver.SetR_Qpr(25);
    EXPECT_DOUBLE_EQ(receiver.GetQpr(), 25);
}

TEST(ReceiverTest, TheProjectStreamRoundTripsAndReadsAStoredMinusOneAsNotEntered)
{
    TTestReceiver receiver;
    receiver.SetD_ConnectionSystem(1);
    receiver.SetD_HasTV(-1);
    receiver.SetD_ForQpr(QStringLiteral("50"));
    receiver.SetD_ForBeta1Pipe(QStringLiteral("0,3"));
    receiver.SetD_NeedSelectionExt(1);

    TObjectStream expected;
    expected.WriteInteger(1);
    // -1 goes out as the single byte 0xFF, which Load below turns into -128.
    expected.WriteByte(0xFF);
    expected.WriteString(QStringLiteral("50"));
    expected.WriteString(QStringLiteral("0,3"));
    expected.WriteByte(1);
    EXPECT_EQ(ToHex(TailAfterBase(receiver, [&](TObjectStream &s) { receiver.Store(s); })), ToHex(expected.MemoryData()));

    TObjectStream stream;
    receiver.Store(stream);
    // The marker behind the record reads back correctly when Load has taken exactly as many bytes
    // as Store wrote.
    stream.WriteInteger(0x5EA1);
    stream.SetPosition(0);
    TTestReceiver copy;
    copy.Load(stream);
    EXPECT_EQ(stream.ReadInteger(), 0x5EA1);
    EXPECT_EQ(copy.GetD_ConnectionSystem(), 1);
    EXPECT_EQ(copy.GetD_HasTV(), -128);
    EXPECT_EQ(copy.GetD_ForQpr(), QStringLiteral("50"));
    EXPECT_EQ(copy.GetD_ForBeta1Pipe(), QStringLiteral("0,3"));
    EXPECT_EQ(copy.GetReceiverD_NeedSelectionExt(), 1);
}

TEST(ReceiverTest, TheResultFormMatchesItsLayout)
{
    TTestReceiver receiver;
    receiver.SetD_NeedSelectionExt(1);
    receiver.SetD_HasTV(1);
    receiver.SetD_dTPrim(10);
    receiver.SetR_Q(1000);
    receiver.SetR_Qr(940);
    receiver.SetR_Qpr(50);

    TObjectStream base;
    receiver.TDatDnInstItem::StoreAsResult(base);
    TObjectStream whole;
    receiver.StoreAsResult(whole);
    ASSERT_TRUE(whole.MemoryData().startsWith(base.MemoryData()));

    TObjectStream expected;
    expected.WriteInteger(0); // connection system
    expected.WriteBoolean(true);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(10);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(UndefReal);
    expected.WriteDouble(50);
    expected.WriteDouble(940);
    // These five places hold 0 and not UndefReal, so the two kinds of empty value must stay
    // distinct in this form.
    for (int i = 0; i < 5; ++i)
        expected.WriteDouble(0);
    expected.WriteDouble(UndefReal);
    expected.WriteInteger(-1);
    expected.WriteInteger(-1);
    expected.WriteDouble(1000);
    expected.WriteInteger(1);
    expected.WriteDouble(UndefReal);
    expected.WriteInteger(2);
    EXPECT_EQ(ToHex(whole.MemoryData().mid(base.MemoryData().size())), ToHex(expected.MemoryData()));
}

TEST(ReceiverTest, ACopyKeepsTheEntriesAndResetClearsTheResults)
{
    TTestReceiver receiver;
    receiver.SetD_ConnectionSystem(1);
    receiver.SetD_ForQpr(QStringLiteral("30"));
    receiver.SetD_Qpr(30);
    receiver.SetR_Q(500);
    receiver.SetR_Qr(450);
    receiver.SetR_VPrim(0.002);
    TStreamableObject *target = new TTestReceiver;
    receiver.GetCopy(target);
    std::unique_ptr<TTestReceiver> copy(static_cast<TTestReceiver *>(target));
    EXPECT_EQ(copy->GetD_ConnectionSystem(), 1);
    EXPECT_EQ(copy->GetConnectionSystem(), 1);
    EXPECT_EQ(copy->GetD_ForQpr(), QStringLiteral("30"));
    EXPECT_DOUBLE_EQ(copy->GetR_Q(), 500);
    EXPECT_DOUBLE_EQ(copy->GetR_VPrim(), 0.002);

    copy->ResetResults();
    EXPECT_TRUE(IsUndefinedReal(copy->GetR_Q()));
    EXPECT_TRUE(IsUndefinedReal(copy->GetR_Qr()));
    EXPECT_TRUE(IsUndefinedReal(copy->GetR_VPrim()));
    // With both powers undefined the rating is 255 again, as in the rating test.
    EXPECT_EQ(copy->GetR_PowerSuccess(), 255);
}

} // namespace
