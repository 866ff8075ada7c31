/*
 * Exercises flow regulators whose rows hold presets: how reading expands a compact pair into a
 * series, how the unit of the labels is found, how a flow selects a preset, and how sizing takes
 * up excess pressure. Regulator() sends its item through a stream because the presets are
 * normalised on reading; the test of the row fallbacks builds its item directly to see the values
 * before that. RegulatorKv and SizeDatItem leave their results in a TDatDzt. The last test stores
 * a plain regulator and the variant with additional preset fields in both forms.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"
#include "records/values/ErrorsWriter.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/placed/DatDzt.h"

#include <cmath>

namespace {

// One preset as label, flow in m³/h and kv. Two presets with negative flows form a compact series,
// in which the second kv is the step between flows and not a kv.
struct TPreset {
    const char *label;
    double qmax, kv;
};

// A regulator whose row 0 holds the presets as given; the row is read back through the stream so
// that the presets are normalised as a catalogue file gives them.
std::unique_ptr<TCatDztRQItem> Regulator(std::initializer_list<TPreset> presets, bool smooth = false,
                                         TErrorsWriter *writer = nullptr)
{
    TCatDztRQItem item;
    item.SetSymbol(QStringLiteral("RQ"));
    item.SetcoSmoothQReg(smooth);
    auto *row = static_cast<TRQDnItem *>(item.InsertDnRow(0));
    row->SetCatSymbol(QStringLiteral("RQ-15"));
    for (const TPreset &p : presets) {
        auto preset = std::make_unique<TRQPresetItem>();
        preset->SetSymbol(QString::fromLatin1(p.label));
        preset->SetD_Qmax(p.qmax);
        preset->SetKv(p.kv);
        row->RQPresets().Append(std::move(preset), &item);
    }
    // Bit 0 stands for row 0, the one row the item has.
    item.SetDnSet(1);
    // Held by pointer so that it exists only when a writer is given, and at function level so that
    // it still collects messages during the read below.
    std::unique_ptr<TErrorsWriterScope> scope;
    if (writer)
        scope = std::make_unique<TErrorsWriterScope>(writer);
    auto read = ReadStoredObject(StoredObject(item));
    // The stored item is known to be of this class, so an unchecked cast is enough; release()
    // passes ownership to the returned pointer.
    return std::unique_ptr<TCatDztRQItem>(static_cast<TCatDztRQItem *>(read.release()));
}

} // namespace

TEST(FlowRegulators, CompactSeriesIsExpanded)
{
    // The flows run from 0.05 to 0.5 in steps of 0.05, which gives ten presets. The first kv sets
    // the ratio 0.5 / 0.05 = 10 that the whole series keeps, so the third preset is 150 with flow
    // 0.15 and kv 1.5.
    auto item = Regulator({{"50", -0.05, 0.5}, {"500", -0.5, 0.05}});
    const TRQDnItem *row = item->GetRQRow(0);
    ASSERT_EQ(row->RQPresets().Count(), 10);
    for (int i = 0; i < 10; ++i) {
        const TRQPresetItem *p = row->RQPresets().At(i);
        EXPECT_EQ(p->GetSymbol(), QString::number(50 * (i + 1))) << i;
        EXPECT_NEAR(p->GetD_Qmax(), 0.05 * (i + 1), 1e-12) << i;
        EXPECT_NEAR(p->GetKv(), p->GetD_Qmax() / 0.1, 1e-9) << i;
        EXPECT_EQ(p->GetPresetUnit(), TRQPresetItem::puLitresPerHour) << i;
    }
    // The fallbacks of the row became stored values.
    EXPECT_NEAR(row->GetD_Qmin(), 0.05, 1e-12);
    // GetD_Qmax gives the stored field, which Regulator() never set; GetQmax would also fall back
    // on the presets.
    EXPECT_NEAR(row->GetD_Qmax(), 0.5, 1e-12);
}

TEST(FlowRegulators, SeriesThatCannotBeExpandedStaysAsReadAndIsReported)
{
    struct Case {
        const char *what;
        TPreset first, second;
    };
    // An expansion needs rising flows and a usable step. The tiny step would ask for (0.5 - 0.05)
    // / 1e-12, about 450 billion presets, so a check against zero alone would not be enough.
    const Case cases[] = {
        {"equal flows", {"50", -0.05, 0.5}, {"500", -0.05, 0.05}},
        {"no step", {"50", -0.05, 0.5}, {"500", -0.5, 0}},
        {"tiny step", {"50", -0.05, 0.5}, {"500", -0.5, 1e-12}},
        {"falling flows", {"50", -0.5, 0.5}, {"500", -0.05, 0.05}},
    };
    for (const Case &c : cases) {
        TErrorsWriter writer;
        auto item = Regulator({c.first, c.second}, false, &writer);
        const TRQDnItem *row = item->GetRQRow(0);
        ASSERT_EQ(row->RQPresets().Count(), 2) << c.what;
        // The second kv must still be the step as given, which shows that a refused series is not
        // left half converted.
        EXPECT_DOUBLE_EQ(row->RQPresets().At(1)->GetKv(), c.second.kv) << c.what;
        ASSERT_EQ(writer.Count(), 1) << c.what;
        EXPECT_EQ(writer.Item(0)->MsgId(), 264373) << c.what;
    }
}

TEST(FlowRegulators, PresetUnitsOfTheLabels)
{
    struct Case {
        TPreset presets[3];
        quint8 unit;
    };
    // The unit is the one in which label and flow agree: 100 l/h is 0.1 m³/h, 5 l/min is 0.3 m³/h
    // and 0.5 l/s is 1.8 m³/h. For per cent the largest flow is the reference, so 25 goes with
    // 0.25 of 1.0. The labels 10, 20 and 30 fit none of these. In the last case a label without a
    // number at the end does not prevent the match.
    const Case cases[] = {
        {{{"100", 0.1, 1}, {"200", 0.2, 2}, {"300", 0.3, 3}}, TRQPresetItem::puLitresPerHour},
        {{{"10", 0.1, 1}, {"20", 0.2, 2}, {"30", 0.3, 3}}, TRQPresetItem::puNone},
        {{{"0.1", 0.1, 1}, {"0.2", 0.2, 2}, {"0.3", 0.3, 3}}, TRQPresetItem::puCubicMetresPerHour},
        {{{"25", 0.25, 1}, {"50", 0.5, 2}, {"100", 1.0, 3}}, TRQPresetItem::puPercent},
        {{{"5", 0.3, 1}, {"10", 0.6, 2}, {"20", 1.2, 3}}, TRQPresetItem::puLitresPerMinute},
        {{{"0.5", 1.8, 1}, {"1", 3.6, 2}, {"N", 7.2, 3}}, TRQPresetItem::puLitresPerSecond},
    };
    for (const Case &c : cases) {
        auto item = Regulator({c.presets[0], c.presets[1], c.presets[2]});
        const TRQPresetItem *first = item->GetRQRow(0)->RQPresets().At(0);
        EXPECT_EQ(first->GetPresetUnit(), c.unit) << c.presets[0].label;
    }
    // The label without a number comes first here, and 20 with 0.2 m³/h fits none of the units
    // either.
    auto item = Regulator({{"N", 0.1, 1}, {"20", 0.2, 2}});
    EXPECT_EQ(item->GetRQRow(0)->RQPresets().At(0)->GetPresetUnit(), TRQPresetItem::puNone);
}

TEST(FlowRegulators, PresetChoiceForAFlow)
{
    auto stepped = Regulator({{"100", 0.1, 1.0}, {"200", 0.2, 2.0}, {"300", 0.3, 3.0}});
    auto smooth = Regulator({{"100", 0.1, 1.0}, {"200", 0.2, 2.0}, {"300", 0.3, 3.0}}, true);
    struct Case {
        TCatDztRQItem *item;
        double q, kv;
        const char *text;
        double fraction;
        bool secondRow;
    };
    // Between two presets the stepped regulator goes up to the next one, so 0.15 gives 200 l/h.
    // The smooth one interpolates halfway: kv 1.5, text 150 l/h, fraction 0.5. On an exact hit
    // both agree, and outside the range the smooth one stays at its first or last preset.
    const Case cases[] = {
        {stepped.get(), 0.2, 2.0, "200l/h", UndefReal, false},
        {smooth.get(), 0.2, 2.0, "200l/h", UndefReal, false},
        {stepped.get(), 0.15, 2.0, "200l/h", UndefReal, false},
        {smooth.get(), 0.15, 1.5, "150l/h", 0.5, true},
        {smooth.get(), 0.05, 1.0, "100l/h", UndefReal, false},
        {smooth.get(), 0.5, 3.0, "300l/h", UndefReal, false},
    };
    for (const Case &c : cases) {
        TDatDzt placed;
        EXPECT_NEAR(c.item->RegulatorKv(0, &placed, c.q), c.kv, 1e-12) << c.q;
        EXPECT_EQ(placed.GetPresetText(), QString::fromLatin1(c.text)) << c.q;
        if (IsUndefinedReal(c.fraction))
            EXPECT_TRUE(IsUndefinedReal(placed.GetPresetFraction())) << c.q;
        else
            EXPECT_NEAR(placed.GetPresetFraction(), c.fraction, 1e-12) << c.q;
        // The second row is recorded just for an interpolated setting, where the fraction lies
        // between two presets; otherwise it must stay null.
        EXPECT_EQ(placed.GetPresetRow2() != nullptr, c.secondRow) << c.q;
    }
    // Without presets there is no kv to give, and the answer is undefined rather than zero.
    EXPECT_TRUE(IsUndefinedReal(Regulator({})->GetKv(0, 0.1)));
}

TEST(FlowRegulators, SizingTakesTheExcessUpToTheRowLimit)
{
    auto item = Regulator({{"100", 0.1, 1.0}, {"200", 0.2, 2.0}});
    struct Case {
        double excess, dpMax, taken;
    };
    // The limit is the row's dPmax in Pa (400,000 Pa without one) less the open drop.
    const double open = (0.2 / 2.0) * (0.2 / 2.0) * 100000;
    for (const Case &c : {Case{0, UndefReal, 0}, Case{5000, UndefReal, 5000}, Case{500000, UndefReal, 400000 - open},
                          Case{50000, 30000, 30000 - open}}) {
        // The item is shared by the cases, so the limit is set anew on each pass; UndefReal means
        // that the row has none.
        item->GetRQRow(0)->SetD_dPmax(c.dpMax);
        TDatDzt placed;
        placed.SetDnIndex(0);
        double excess = c.excess;
        item->SizeDatItem(&placed, excess, 0.2, 0, false);
        const double taken = c.excess - excess;
        EXPECT_NEAR(taken, c.taken, 1e-6) << c.excess;
        // The kv must account for the open drop and the part taken together: with 5,000 Pa taken
        // the total is 6,000 Pa, a kv of about 0.816.
        EXPECT_NEAR((0.2 / placed.GetR_KvPrim()) * (0.2 / placed.GetR_KvPrim()) * 100000, open + c.taken, 1e-6)
            << c.excess;
    }
}

TEST(FlowRegulators, RowFallbacksComeFromThePresets)
{
    TCatDztRQItem item;
    item.SetTypExt(11007);
    auto *row = static_cast<TRQDnItem *>(item.InsertDnRow(0));
    EXPECT_TRUE(IsUndefinedReal(row->GetdPmax()));
    for (double q : {0.1, 0.3}) {
        auto preset = std::make_unique<TRQPresetItem>();
        preset->SetD_Qmax(q);
        row->RQPresets().Append(std::move(preset), &item);
    }
    EXPECT_DOUBLE_EQ(row->GetQmin(), 0.1);
    EXPECT_DOUBLE_EQ(row->GetQmax(), 0.3);
    // Neither the row nor a preset has a limit yet, so 60,000 Pa is a default. It needs presets:
    // the same call on the empty row was undefined.
    EXPECT_DOUBLE_EQ(row->GetdPmax(), 60000);
    row->RQPresets().At(0)->SetD_dPmax(25000);
    // One preset with a limit of its own is enough to replace the default.
    EXPECT_DOUBLE_EQ(row->GetdPmax(), 25000);
}

TEST(FlowRegulators, BothKindsRoundTripInBothForms)
{
    auto plain = Regulator({{"100", 0.1, 1.0}, {"200", 0.2, 2.0}});
    plain->GetRQRow(0)->SetNInserts(3);
    plain->GetRQRow(0)->SetNeedAllInserts(true);
    TCatDztRQTItem thermo;
    thermo.SetSymbol(QStringLiteral("RQT"));
    auto *row = static_cast<TRQTDnItem *>(thermo.InsertDnRow(0));
    // The row creates the preset in the class that belongs to it, which makes the casts to
    // TRQTPresetItem below valid. It is filled first because Append takes it over.
    auto preset = row->NewPreset();
    preset->SetSymbol(QStringLiteral("2"));
    preset->SetD_Qmax(0.4);
    preset->SetKv(1.1);
    static_cast<TRQTPresetItem *>(preset.get())->SetTmin(40);
    static_cast<TRQTPresetItem *>(preset.get())->SetTNastmax(65);
    row->RQPresets().Append(std::move(preset), &thermo);
    row->SetNInserts(2);
    thermo.Compact();
    // Read once, so that the row's flow range is stored as reading leaves it.
    auto thermoRead = ReadStoredObject(StoredObject(thermo));
    auto *rqt = static_cast<TCatDztRQTItem *>(thermoRead.get());
    // Both pointers are borrowed; plain and thermoRead keep the objects alive. The numbers are the
    // class codes expected in the stream.
    const std::pair<TCatDztRQItem *, quint32> items[] = {{plain.get(), 313}, {rqt, 407}};
    for (const auto &[item, code] : items) {
        ExpectStoredAsClass(*item, code);
        const QByteArray old = StoredObject(*item, true);
        EXPECT_EQ(RewrittenObject(old, true), old) << code;
    }
    auto old = ReadStoredObject(StoredObject(*rqt, true), true);
    const auto *oldRow = static_cast<TCatDztRQTItem *>(old.get())->GetRQRow(0);
    // The checked cast proves that the old form brings back the derived preset and not just its
    // base.
    const auto *oldPreset = dynamic_cast<const TRQTPresetItem *>(oldRow->RQPresets().At(0));
    ASSERT_NE(oldPreset, nullptr);
    EXPECT_DOUBLE_EQ(oldPreset->GetTmin(), 40);
    EXPECT_EQ(oldRow->GetNInserts(), 2);
    // No call above sets this flag on the thermo row; only the plain regulator's row had it set.
    EXPECT_TRUE(oldRow->GetNeedAllInserts());
}
