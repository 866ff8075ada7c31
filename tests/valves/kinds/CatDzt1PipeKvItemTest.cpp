/*
 * Checks one-pipe valves, whose DN rows hold presets with a beta, a bypass kv and a further kv.
 * One helper builds a valve with three presets, and the tests store it in the 16-bit or the
 * current form, read it back and compare fields or whole byte arrays. Two tests look into the
 * bytes themselves to pin down units, the leading short code and an old Boolean.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/StreamRegistry.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztRKvItem.h"

namespace {

std::unique_ptr<TCatDzt1PipeKvItem> OnePipeValve()
{
    auto item = std::make_unique<TCatDzt1PipeKvItem>();
    item->SetSymbol(QStringLiteral("EINROHR"));
    auto *row = static_cast<T1PipePresetDztDNItem *>(item->InsertDnRow(0));
    row->SetCatSymbol(QStringLiteral("ER-15"));
    row->SetItemPrice(42);
    // Gives beta 0.35, 0.40, 0.45 and Kvb 1.2, 1.0, 0.8, so that a preset read back in the wrong
    // place is noticed.
    for (int i = 0; i < 3; ++i) {
        auto preset = std::make_unique<T1PipePresetDztItem>();
        preset->SetSymbol(QString::number(i + 1));
        preset->SetBeta(0.35 + 0.05 * i);
        preset->SetKvb(1.2 - 0.2 * i);
        preset->SetKvr(0.9);
        preset->SetD_dPmax(25000);
        row->OnePipePresets().Append(std::move(preset), item.get());
    }
    item->Compact();
    return item;
}

} // namespace

TEST(OnePipeValves, PresetWithOnlyTheBypassKvCounts)
{
    T1PipePresetDztItem preset;
    EXPECT_TRUE(preset.IsEmpty());
    EXPECT_FALSE(preset.IsSelectable());
    preset.SetKvb(0.7);
    EXPECT_FALSE(preset.IsEmpty());
    EXPECT_TRUE(preset.IsSelectable());

    T1PipePresetDztDNItem row;
    // The empty preset goes in first, so Compact has to remove it and move the filled one to index
    // 0.
    row.OnePipePresets().Append(std::make_unique<T1PipePresetDztItem>(), nullptr);
    auto kept = std::make_unique<T1PipePresetDztItem>();
    kept->SetKvb(0.7);
    row.OnePipePresets().Append(std::move(kept), nullptr);
    row.Compact();
    ASSERT_EQ(row.OnePipePresets().Count(), 1);
    EXPECT_DOUBLE_EQ(row.OnePipePresets().At(0)->GetKvb(), 0.7);
}

TEST(OnePipeValves, SixteenBitFormKeepsPressureInKilopascals)
{
    auto item = OnePipeValve();
    const QByteArray first = StoredObject(*item, true);
    // The 16-bit form begins with its two-byte short code. Copying it out avoids a misaligned
    // read.
    qint16 shortCode;
    memcpy(&shortCode, first.constData(), 2);
    EXPECT_EQ(shortCode, 330);
    // dPmax 25,000 Pa is written as 25 (kPa) in the preset array.
    TObjectStream probe;
    probe.WriteReal48(25);
    probe.SetPosition(0);
    EXPECT_TRUE(first.contains(probe.ReadBytes(6)));
    auto read = ReadStoredObject(first, true);
    auto *back = dynamic_cast<TCatDzt1PipeKvItem *>(read.get());
    ASSERT_NE(back, nullptr);
    const auto *row = static_cast<T1PipePresetDztDNItem *>(back->GetDnItem(0));
    ASSERT_EQ(row->OnePipePresets().Count(), 3);
    // The getter gives Pa again, so the factor 1000 is applied in both directions.
    EXPECT_NEAR(row->OnePipePresets().At(2)->GetD_dPmax(), 25000, 1e-6);
    EXPECT_NEAR(row->OnePipePresets().At(1)->GetBeta(), 0.4, 1e-9);
    EXPECT_EQ(row->OnePipePresets().At(1)->GetSymbol(), QStringLiteral("2"));
    EXPECT_EQ(row->GetCatSymbol(), QStringLiteral("ER-15"));
    EXPECT_EQ(StoredObject(*back, true), first);
}

TEST(OnePipeValves, OldFormBooleanSwitchesSmoothSettingOn)
{
    // The two old forms differ in the option word and in the Boolean behind the base part.
    auto item = OnePipeValve();
    item->SetcoSmoothKvReg(false);
    QByteArray off = StoredObject(*item, true);
    item->SetcoSmoothKvReg(true);
    const QByteArray on = StoredObject(*item, true);
    ASSERT_EQ(off.size(), on.size());
    // The loop keeps the last differing index. As the Boolean lies behind the option word, that is
    // the Boolean. If nothing differed, the value would stay at -1 and the assertion stops the
    // test.
    int boolean = -1;
    for (int i = 0; i < off.size(); ++i)
        if (off[i] != on[i])
            boolean = i;
    ASSERT_GT(boolean, 0);
    EXPECT_EQ(on[boolean], 1);
    // The object read lives until the end of this statement, so the cast pointer must not be kept.
    EXPECT_FALSE(static_cast<TCatDzt1PipeKvItem *>(ReadStoredObject(off, true).get())->GetcoSmoothKvReg());
    // The option word still says off here, so the Boolean alone has to switch the option on.
    off[boolean] = 1;
    EXPECT_TRUE(static_cast<TCatDzt1PipeKvItem *>(ReadStoredObject(off, true).get())->GetcoSmoothKvReg());
}

// The number 330 names two classes, depending on whether it is looked up as a short code or as a
// code. Mixing up the two lookups would create the wrong kind of valve.
TEST(OnePipeValves, ShortCode330IsTheOnePipeValveAndCode330TheKvPolynomialValve)
{
    int index = -1;
    ASSERT_TRUE(FindByShortCode(330, index));
    EXPECT_EQ(StreamRegistry().At(index)->Class, &TCatDzt1PipeKvItem::StaticClass());
    TStreamRec *record = nullptr;
    ASSERT_TRUE(FindByCode(330, record));
    EXPECT_EQ(record->Class, &TCatDztKvFQItem::StaticClass());
    auto item = OnePipeValve();
    const QByteArray bytes = StoredObject(*item);
    EXPECT_EQ(RewrittenObject(bytes), bytes);
    // MakeCopy hands over a raw pointer, which is owned here from the start.
    std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
    EXPECT_EQ(StoredObject(*copy), bytes);
}
