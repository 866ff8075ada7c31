/*
 * Checks two valve classes that carry a list of temperatures: the circulation valve, whose kv
 * range and pressure drop come from the presets of a DN row, and the mixing valve. A helper builds
 * the circulation valve, and the tests then change its options, presets or temperature rows before
 * asking for results. The catalogue options are shared state, so tests that depend on them put
 * their own in force through a scope object first. The last test stores both classes and reads
 * them back.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"

namespace {

// Presets labelled 1 .. 4 with kv 0.4, 0.3, 0.2, 0.1 in row 0.
std::unique_ptr<TCatDztTVCyrKvItem> CirculationValve(bool regXp)
{
    auto item = std::make_unique<TCatDztTVCyrKvItem>();
    item->SetSymbol(QStringLiteral("TV-Z"));
    item->SetcoRegXp(regXp);
    auto *row = static_cast<TTVCyrDztDNItem *>(item->InsertDnRow(0));
    row->SetKvdis(1.5);
    for (int i = 0; i < 4; ++i) {
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetSymbol(QString::number(i + 1));
        preset->SetKv(0.4 - 0.1 * i);
        row->SetPreset(i, std::move(preset));
    }
    // The temperatures are not sorted: 50 is the smallest but stands in the middle, so the first
    // row differs from the minimum.
    for (double t : {55.0, 50.0, 60.0}) {
        item->InsertTemp(item->GetTempCount())->SetTcyr(t);
    }
    item->SetXpo(2);
    item->SetTdis(70);
    item->Compact();
    return item;
}

} // namespace

TEST(CirculationValves, ProportionalBandLimitsTheKvRange)
{
    TValveCatalogueOptions options;
    options.XpTvcyrMax = 2;
    const TValveCatalogueOptionsScope scope(options);
    struct Case {
        bool regXp;
        double limit, kvmax, kvmin;
    };
    for (const Case &c : {Case{true, 2, 0.4, 0.3}, Case{false, 2, 0.4, 0.1}, Case{true, 0.5, 0.4, 0.1}}) {
        // Writes into the options the scope has put in force, so the limit changes from case to
        // case without a new scope. With regXp and limit 2 the lowest kv is 0.3; at limit 0.5, or
        // without regXp, the range reaches down to 0.1.
        ValveCatalogueOptions().XpTvcyrMax = c.limit;
        auto item = CirculationValve(c.regXp);
        EXPECT_NEAR(item->GetKvmax(0), c.kvmax, 1e-12) << c.regXp << c.limit;
        EXPECT_NEAR(item->GetKvmin(0), c.kvmin, 1e-12) << c.regXp << c.limit;
        // At a flow of 0.2 against the kvmax of 0.4 this is 100000 * 0.5 * 0.5 = 25000.
        EXPECT_NEAR(item->PressureDropForFlow(0, 0, nullptr, 0.2), 100000 * (0.2 / c.kvmax) * (0.2 / c.kvmax), 1e-6);
    }
}

TEST(CirculationValves, RowWithoutSelectablePresetsHasNoKv)
{
    auto item = CirculationValve(false);
    auto *row = static_cast<TTVCyrDztDNItem *>(item->GetDnItem(0));
    // With every preset removed and NoSelRemoved set, none is left to choose, and the results must
    // be undefined rather than 0.
    for (int i = 0; i < row->GetPresetCount(); ++i)
        row->GetPreset(i)->SetRemoved(true);
    TValveCatalogueOptions options;
    options.NoSelRemoved = true;
    const TValveCatalogueOptionsScope scope(options);
    EXPECT_TRUE(IsUndefinedReal(item->GetKvmax(0)));
    EXPECT_TRUE(IsUndefinedReal(item->GetKvmin(0)));
    EXPECT_TRUE(IsUndefinedReal(item->PressureDropForFlow(0, 0, nullptr, 0.2)));
}

TEST(CirculationValves, TemperatureRangeFollowsTheRowOrder)
{
    auto item = CirculationValve(false);
    EXPECT_DOUBLE_EQ(item->GetTcyrmin(), 55);
    EXPECT_DOUBLE_EQ(item->GetTcyrmax(), 60);
    // An index past the end appends: 45 becomes the last row and so the answer of GetTcyrmax,
    // although it is the lowest temperature in the list.
    item->InsertTemp(99)->SetTcyr(45);
    EXPECT_DOUBLE_EQ(item->GetTcyrmax(), 45);
    item->InsertTemp(0)->SetTcyr(65);
    EXPECT_DOUBLE_EQ(item->GetTcyrmin(), 65);
    item->DeleteTemp(0);
    EXPECT_DOUBLE_EQ(item->GetTcyrmin(), 55);
    EXPECT_TRUE(IsUndefinedReal(TCatDztTVCyrKvItem().GetTcyrmin()));

    TCatDztTVMixCWUKvItem mixing;
    EXPECT_TRUE(IsUndefinedReal(mixing.GetTMixmax()));
    mixing.InsertTemp(0)->SetTmix(60);
    mixing.InsertTemp(5)->SetTmix(40);
    EXPECT_DOUBLE_EQ(mixing.GetTMixmin(), 60);
    EXPECT_DOUBLE_EQ(mixing.GetTMixmax(), 40);
    EXPECT_TRUE(mixing.GetcoCheckQrange());
    EXPECT_EQ(mixing.GetTyp(), 78);
}

TEST(CirculationValves, BothKindsRoundTripByteForByte)
{
    auto circulation = CirculationValve(true);
    TCatDztTVMixCWUKvItem mixing;
    mixing.SetSymbol(QStringLiteral("MIX"));
    mixing.SetdPcwhwmax(100000);
    auto *row = static_cast<TDztKvDNItem *>(mixing.InsertDnRow(0));
    row->SetKv(1.6);
    row->SetD_Qmax(2);
    row->SetCurrentQmax(2);
    mixing.InsertTemp(0)->SetTmix(45);
    mixing.InsertTemp(1)->SetTmix(60);
    mixing.Compact();
    const std::pair<TStreamableObject *, quint32> items[] = {{circulation.get(), 352}, {&mixing, 370}};
    for (const auto &[item, code] : items) {
        ExpectStoredAsClass(*item, code);
        const QByteArray old = StoredObject(*item, true);
        // Compares the second rewrite with the first, not with the stored bytes: the first pass
        // may still change something, after that the record must stay the same.
        EXPECT_EQ(RewrittenObject(RewrittenObject(old, true), true), RewrittenObject(old, true)) << code;
    }
    auto read = ReadStoredObject(StoredObject(*circulation));
    auto *back = static_cast<TCatDztTVCyrKvItem *>(read.get());
    ASSERT_EQ(back->GetTempCount(), 3);
    EXPECT_DOUBLE_EQ(back->GetTemp(1)->GetTcyr(), 50);
    EXPECT_DOUBLE_EQ(static_cast<TTVCyrDztDNItem *>(back->GetDnItem(0))->GetKvdis(), 1.5);
}
