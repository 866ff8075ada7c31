/*
 * Checks the catalogue data and the sizing of pressure-drop controllers, both the plain kind and
 * the kind combined with valve presets. Helpers build a small controller in memory, and many tests
 * send it through its stored bytes and back, because several corrections and marks show up only
 * after such a trip. The sizing tests hand a placed controller to the catalogue item, which writes
 * set value, preset, setting text and excess onto it. Presets and set values are in kPa, while
 * required pressure and excess are in Pa. Catalogue options hold for as long as their scope object
 * lives.
 */
#include "TestSupport.h"
#include "DeviceTestSupport.h"

#include "lib/numbers/UndefinedValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/DpContrCurves.h"
#include "valves/placed/DatDzt.h"

#include <cmath>

namespace {

bool Undef(double v) { return IsUndefinedReal(v); }

// The preset moves into the row's list, so the returned pointer is a plain view of it.
// UpdatePresetUnit has to come after both setters, because the unit is worked out from the label
// and dPst together.
TdPContrPresetItem *AddPreset(TdPContrDnItem &row, TCatItem *owner, const QString &label, double dpst)
{
    auto preset = std::make_unique<TdPContrPresetItem>();
    preset->SetSymbol(label);
    preset->SetdPst(dpst);
    preset->UpdatePresetUnit();
    return row.DpPresets().Append(std::move(preset), owner);
}

// A controller with one row (DN index 0) of Kvmin 0.05 and Kvmax 5 and the given presets.
template <class T = TCatDZTdPContrItem>
std::unique_ptr<T> Controller(const QString &symbol, std::initializer_list<double> presets,
                              const QString &producer = QStringLiteral("HERSTELLER"))
{
    auto item = std::make_unique<T>();
    item->SetSymbol(symbol);
    item->SetProducer(producer);
    auto *row = static_cast<TdPContrDnItem *>(item->InsertDnRow(0));
    row->SetKvmin(0.05);
    row->SetKvmax(5);
    for (double dpst : presets)
        AddPreset(*row, item.get(), QString::number(dpst), dpst);
    item->Compact();
    // The flags are derived from symbol and producer, so this has to follow both setters.
    item->UpdateFlags();
    return item;
}

// Stores the item and reads the bytes as a new, independent object. The cast gives null when the
// bytes yield another class than T.
template <class T> std::unique_ptr<T> ReadBack(T &item)
{
    auto read = ReadStoredObject(StoredObject(item));
    return std::unique_ptr<T>(dynamic_cast<T *>(read.release()));
}

} // namespace

// ---------------------------------------------------------------------------- catalogue data

TEST(DpControllers, KvminIsFlooredButTheStoredValueIsKept)
{
    struct Case {
        const char *symbol;
        double kvmin;
    };
    // The same stored 0.3 reads as 0.1 for DPC-1 but stays 0.3 for ZET-223-C55, so the symbol
    // decides whether Kvmin is lowered.
    for (const Case &c : {Case{"DPC-1", 0.1}, Case{"ZET-223-C55", 0.3}}) {
        auto item = Controller(QString::fromLatin1(c.symbol), {10});
        item->GetDpRow(0)->SetKvmin(0.3);
        // Taken before reading, so that the last comparison shows that the lowered Kvmin does not
        // get into a second save.
        const QByteArray bytes = StoredObject(*item);
        auto back = ReadBack(*item);
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->GetDpRow(0)->GetKvmin(), c.kvmin, 1e-12) << c.symbol;
        // Editing and saving writes back the Kvmin that was read.
        EXPECT_DOUBLE_EQ(back->GetDpRow(0)->GetStoredKvmin(), 0.3) << c.symbol;
        EXPECT_EQ(StoredObject(*back), bytes) << c.symbol;
    }
}

TEST(DpControllers, PresetsArrivingDownwardsAreReversed)
{
    // The first two presets fall (30, 20), so the whole list is turned round and 10 comes first
    // after reading.
    auto item = Controller(QStringLiteral("DPC"), {30, 20, 10});
    auto back = ReadBack(*item);
    const auto &presets = back->GetDpRow(0)->DpPresets();
    ASSERT_EQ(presets.Count(), 3);
    EXPECT_DOUBLE_EQ(presets.At(0)->GetdPst(), 10);
    EXPECT_DOUBLE_EQ(presets.At(2)->GetdPst(), 30);
    // Only the first two decide.
    auto mixed = ReadBack(*Controller(QStringLiteral("DPC"), {10, 30, 20}));
    // The first pair 10, 30 rises, so the list keeps its order and 20 stays last. A full sort
    // would have put 30 there.
    EXPECT_DOUBLE_EQ(mixed->GetDpRow(0)->DpPresets().At(2)->GetdPst(), 20);
}

TEST(DpControllers, PresetUnitOfTheLabel)
{
    struct Case {
        const char *label;
        double dpst;
        quint8 unit;
    };
    // The unit follows from the ratio of label to dPst: 20000 for 20 is a factor of 1000 and gives
    // 6, equal numbers give 7, 0.2 for 200 is a thousandth and gives 8, 0.2 for 20 is a hundredth
    // and gives 9. A ratio that fits none of these, a text without a number and a zero label all
    // give 0.
    const Case cases[] = {{"0.2", 200, 8}, {"20000", 20, 6}, {"20", 20, 7}, {"0.2", 20, 9},
                          {"3", 20, 0},    {"N", 20, 0},     {"0", 20, 0}};
    for (const Case &c : cases) {
        TdPContrPresetItem preset;
        preset.SetSymbol(QString::fromLatin1(c.label));
        preset.SetdPst(c.dpst);
        preset.UpdatePresetUnit();
        EXPECT_EQ(preset.GetPresetUnit(), c.unit) << c.label << " " << c.dpst;
    }
}

TEST(DpControllers, KvAtFlowKeepsThePressureDropWithinTheRowLimit)
{
    TCatDZTdPContrItem item;
    auto *row = static_cast<TdPContrDnItem *>(item.InsertDnRow(0));
    row->SetKvmin(1);
    // min(3 / sqrt 3, 1) = 1 gives 9 bar, more than 4 bar: kv = 3 / 2.
    EXPECT_NEAR(row->KvAtFlow(3), 1.5, 1e-12);
    // 900,000 Pa are 9 bar, exactly what kv 1 takes at flow 3: (3 / 1)^2 = 9. The limit therefore
    // no longer raises kv.
    row->SetD_dPmax(900000);
    EXPECT_NEAR(row->KvAtFlow(3), 1.0, 1e-12);
    // With the option on, a small flow gets Kvmin itself. With it off, the smaller of flow / sqrt
    // 3 and Kvmin counts, here 0.5 / 1.732 = 0.289.
    item.SetcoXpFKv(true);
    EXPECT_NEAR(row->KvAtFlow(0.5), 1.0, 1e-12);
    item.SetcoXpFKv(false);
    EXPECT_NEAR(row->KvAtFlow(0.5), 0.5 / std::sqrt(3.0), 1e-12);
}

TEST(DpControllers, FlagsComeFromSymbolAndProducer)
{
    struct Case {
        const char *symbol, *producer;
        bool formula, lines, polynomial;
        int family;
    };
    // Some symbols are enough by themselves: PVC-30, RP-4007 and the HYDROMA ones get their flags
    // with the neutral producer X. A producer name inside the symbol sets nothing, as KORVA X
    // shows. Line curves and polynomial can be on together, as for RP-4007 DN15.
    const Case cases[] = {
        {"PVC-30", "X", true, false, false, 0},      {"PVC-30Д", "X", true, false, false, 0},
        {"RP-4007 DN15", "X", false, true, true, 0}, {"A 1 4207 B", "KORVA", false, true, false, 0},
        {"RP-4002", "KORVA", false, false, true, 0}, {"KORVA X", "KORVA", false, false, false, 0},
        {"HYDROMA-DPF1", "X", false, false, true, 1}, {"HYDROMA-DPF2", "X", false, false, true, 2},
    };
    for (const Case &c : cases) {
        TCatDZTdPContrItem item;
        // One symbol ends in a Cyrillic letter, which fromLatin1 would turn into two wrong
        // characters.
        item.SetSymbol(QString::fromUtf8(c.symbol));
        item.SetProducer(QString::fromUtf8(c.producer));
        item.UpdateFlags();
        EXPECT_EQ(item.GetUsesSettingFormula(), c.formula) << c.symbol;
        EXPECT_EQ(item.GetUsesLineCurves(), c.lines) << c.symbol;
        EXPECT_EQ(item.GetUsesPresetPolynomial(), c.polynomial) << c.symbol;
        EXPECT_EQ(item.CurveFamily(), c.family) << c.symbol;
    }
}

TEST(DpControllers, CurveFamilyGivesTheFlowRange)
{
    // The item gets no DN rows, so the flow range can come only from the curve family that the
    // symbol selects.
    TCatDZTdPContrItem item;
    item.SetSymbol(QStringLiteral("HYDROMA-DPF1"));
    item.UpdateFlags();
    TDatDzt placed;
    // Without a preset on the placed controller the curves are read at 20.
    EXPECT_NEAR(item.GetQmax(7, &placed), FlowCurveValue(1, 7, TDpFlowCurve::Maximum, 20), 1e-12);
    EXPECT_NEAR(item.GetQminFor(7, &placed), FlowCurveValue(1, 7, TDpFlowCurve::Minimum, 20), 1e-12);
    // Once a preset is set, it replaces the 20.
    placed.SetPresetDpst(30);
    EXPECT_NEAR(item.GetQmax(7, &placed), FlowCurveValue(1, 7, TDpFlowCurve::Maximum, 30), 1e-12);
    // DN index 3 has no curve in this family, and the answer is 0 rather than an undefined value.
    EXPECT_DOUBLE_EQ(item.GetQmax(3, &placed), 0);
}

TEST(DpControllers, ConstantDropControllerIsMarkedAtLoading)
{
    auto item = Controller(QStringLiteral("DPC"), {10});
    auto *row = static_cast<TdPContrDnItem *>(item->InsertDnRow(0));
    row->SetKvmin(0.1);
    row->SetKvmax(2);
    // A KvOpt of -12 in a row that has a Kvmin brings the mark about. Since the mark is set during
    // loading, each change below is judged on a freshly read copy and not on the item itself.
    item->GetDpRow(1)->SetKvOpt(-12);
    EXPECT_TRUE(ReadBack(*item)->GetcoIsPM());
    // Rows with a KvOpt of 0 or more are passed over.
    item->GetDpRow(0)->SetKvOpt(3);
    EXPECT_TRUE(ReadBack(*item)->GetcoIsPM());
    // So are rows without Kvmin.
    item->GetDpRow(1)->SetKvmin(UndefReal);
    EXPECT_FALSE(ReadBack(*item)->GetcoIsPM());
}

TEST(DpControllers, EveryKindRoundTripsByteForByte)
{
    auto plain = Controller(QStringLiteral("DPC"), {10, 20});
    // A coefficient and a preset term are filled in so that the byte comparison also covers fields
    // that the helper leaves alone.
    plain->GetDpRow(0)->SetA(0, 40);
    plain->GetDpRow(0)->DpPresets().At(1)->SetA4(0.5);
    auto combined = Controller<TCatDztdPContrRKvItem>(QStringLiteral("DPCV"), {10});
    auto preset = std::make_unique<TKvPresetItem>();
    preset->SetSymbol(QStringLiteral("3.5"));
    preset->SetKv(1.0);
    combined->GetDpRow(0)->SetPreset(0, std::move(preset));
    const std::pair<TStreamableObject *, quint32> items[] = {{plain.get(), 314}, {combined.get(), 315}};
    for (const auto &[item, code] : items) {
        ExpectStoredAsClass(*item, code);
    }
    auto back = ReadBack(*combined);
    // The same row that took the preset through GetDpRow is seen here through the row class of the
    // combined controller.
    EXPECT_EQ(back->GetRKvRow(0)->GetPresetCount(), 1);
}

// ---------------------------------------------------------------------------- sizing

TEST(DpControllerSizing, RequiredPressureTakesTheNextPreset)
{
    struct Case {
        bool smooth;
        double required, setValue, presetDpst, excess;
    };
    // With presets 10, 20 and 30, a need of 15 kPa takes 20 and leaves 20 - 15 = 5 kPa, that is
    // 5,000 Pa of excess. Smooth setting meets 15 exactly. A need of 45 lies above the largest
    // preset: the set value stays 45, the preset stops at 30 and no excess is reported.
    for (const Case &c : {Case{false, 15, 20, 20, 5000}, Case{true, 15, 15, 15, 0}, Case{false, 45, 45, 30, 0},
                          Case{false, 5, 10, 10, 5000}}) {
        auto item = Controller(QStringLiteral("DPC"), {10, 20, 30});
        item->SetcoAddXp(false);
        item->SetcoSmoothdPReg(c.smooth);
        TDatDzt placed;
        placed.SetDnIndex(0);
        // The required pressure goes in as Pa, while the set value comes back in kPa. The excess
        // is both returned and kept on the placed controller.
        const double excess = item->GetDpContrValue2(&placed, c.required * 1000, 1.0);
        EXPECT_NEAR(placed.GetDpSetValue(), c.setValue, 1e-9) << c.smooth << " " << c.required;
        EXPECT_NEAR(placed.GetPresetDpst(), c.presetDpst, 1e-9) << c.smooth << " " << c.required;
        EXPECT_DOUBLE_EQ(placed.GetDpRange(), 30);
        EXPECT_NEAR(placed.GetDpExcess(), c.excess, 1e-6);
        EXPECT_NEAR(excess, c.excess, 1e-6);
        // Has to follow GetDpContrValue2, which has filled the placed controller with the excess
        // that is answered here.
        EXPECT_NEAR(item->GetDpContrValue1(&placed), c.excess, 1e-6);
    }
}

TEST(DpControllerSizing, MinimumPressureDropOnlyAboveTheThreshold)
{
    auto item = Controller(QStringLiteral("RP-4007 DN15"), {10});
    TValveCatalogueOptions options;
    // Minimums of 0 and 0.1 Pa count as none and leave DpExtra at its marker 123. When 3,000 Pa
    // are asked, the open controller already takes 4,000 Pa, so kv stays 5 and DpExtra is set to
    // 0.
    struct Case {
        double minimum, kv, extra;
    };
    // 1 m3/h through Kvmax 5 gives 4,000 Pa; 10,000 Pa are asked: the other 6,000 Pa go to DpExtra.
    for (const Case &c : {Case{0.1, 5, 123}, Case{0, 5, 123}, Case{10000, 1 / std::sqrt(0.1), 6000},
                          Case{3000, 5, 0}}) {
        options.MindpOndPContrV = c.minimum;
        const TValveCatalogueOptionsScope scope(options);
        TDatDzt placed;
        placed.SetDnIndex(0);
        placed.SetDpExtra(123);
        EXPECT_NEAR(item->GetKvForDatItem(&placed, 1.0), c.kv, 1e-9) << c.minimum;
        EXPECT_NEAR(placed.GetDpExtra(), c.extra, 1e-6) << c.minimum;
    }
}

TEST(DpControllerSizing, PolynomialControllerThatDoesNotThrottleAnswersAMillion)
{
    auto item = Controller(QStringLiteral("DPC"), {10});
    // The polynomial is reduced to its constant term of 20 kPa. A set value of 20 leaves nothing
    // to throttle, and the large kv stands for a controller without resistance.
    item->GetDpRow(0)->SetA(0, 20);
    TDatDzt placed;
    placed.SetDnIndex(0);
    placed.SetDpSetValue(20);
    EXPECT_DOUBLE_EQ(item->GetKvForDatItem(&placed, 1.0), 1000000);
    // Now 20 - 10 = 10 kPa remain, which is 0.1 bar, so kv = 1 / sqrt 0.1 = 3.16.
    placed.SetDpSetValue(10);
    EXPECT_NEAR(item->GetKvForDatItem(&placed, 1.0), 1.0 / std::sqrt(0.1), 1e-12);
}

TEST(DpControllerSizing, SettingTextsOfFormulaAndLineControllers)
{
    struct Case {
        const char *symbol, *producer;
        double a3, setValue;
        const char *text;
    };
    // Indices 1 and 2 are the lines of 10 and 15 at flow 0.5. A set value 48 % of the way between
    // them means the setting 10 + 0.48 * 5 = 12.4, which is shown as 120.
    const double v10 = LineCurveValue(0, 1, 0.5), v15 = LineCurveValue(0, 2, 0.5);
    const Case cases[] = {
        {"PVC-30", "HERSTELLER", 2.34, 10, "2.5"},
        {"PVC-30", "MIRAVO", 2.34, 10, "2.3"},
        {"PVC-30", "HERSTELLER", -1, 10, ""},
        // The setting 12.4 between the lines of 10 and 15.
        {"RP-4007 DN15", "HERSTELLER", 0, v10 + 0.48 * (v15 - v10), "120"},
    };
    for (const Case &c : cases) {
        auto item = Controller(QString::fromUtf8(c.symbol), {5}, QString::fromUtf8(c.producer));
        // With the first two terms at zero, the formula's result rests on A(3). The value 2.34 is
        // shown as 2.5 or 2.3 depending on the producer, and a negative one gives an empty text.
        item->GetDpRow(0)->SetA(1, 0);
        item->GetDpRow(0)->SetA(2, 0);
        item->GetDpRow(0)->SetA(3, c.a3);
        TDatDzt placed;
        placed.SetDnIndex(0);
        placed.SetDpSetValue(c.setValue);
        double excess = 0;
        item->SizeDatItem(&placed, excess, 0.5, 0, false);
        EXPECT_EQ(placed.GetPresetText(), QString::fromUtf8(c.text)) << c.symbol << " " << c.producer;
        // Formula and line controllers leave the deviation undefined, whereas a polynomial
        // controller answers 0.
        EXPECT_TRUE(Undef(placed.GetXpDeviation()));
        EXPECT_EQ(placed.GetDnIndex(), 0);
    }
}

TEST(DpControllerSizing, PolynomialControllerTakesThePresetWithinItsRange)
{
    auto item = Controller(QStringLiteral("DPC"), {10, 20, 30});
    // The constant term 50 lies above all three presets, so the whole preset list is within reach.
    // The wanted 15 then moves up to the next preset, 20.
    item->GetDpRow(0)->SetA(0, 50);
    TDatDzt placed;
    placed.SetDnIndex(0);
    placed.SetDpSetValue(15);
    double excess = 0;
    item->SizeDatItem(&placed, excess, 1.0, 0, false);
    EXPECT_DOUBLE_EQ(placed.GetDpSetValue(), 20);
    EXPECT_DOUBLE_EQ(placed.GetPresetDpst(), 20);
    EXPECT_EQ(placed.GetPresetText(), QStringLiteral("20"));
    // 50 - 20 = 30 kPa are left for throttling, that is 0.3 bar.
    EXPECT_NEAR(placed.GetR_KvPrim(), 1.0 / std::sqrt(0.3), 1e-12);
    EXPECT_DOUBLE_EQ(placed.GetXpDeviation(), 0);
}

TEST(DpControllerSizing, CombinedControllerShowsBothSettings)
{
    // The pressure preset stands before the slash and the valve preset after it. Without a valve
    // preset the slash goes too.
    for (const bool withValvePreset : {true, false}) {
        auto item = Controller<TCatDztdPContrRKvItem>(QStringLiteral("DPCV"), {10});
        item->GetDpRow(0)->SetA(0, 50);
        if (withValvePreset) {
            auto preset = std::make_unique<TKvPresetItem>();
            preset->SetSymbol(QStringLiteral("3.5"));
            preset->SetKv(1.0);
            item->GetDpRow(0)->SetPreset(0, std::move(preset));
        }
        TDatDzt placed;
        placed.SetDnIndex(0);
        double excess = 0;
        item->SizeDatItem(&placed, excess, 1.0, 0, false);
        EXPECT_EQ(placed.GetPresetText(), withValvePreset ? QStringLiteral("10/3.5") : QStringLiteral("10"));
    }
}

TEST(DpControllers, SixteenBitFormsKeepRowsAndPresets)
{
    auto plain = Controller(QStringLiteral("DPC"), {10, 20});
    plain->SetDescription(QStringLiteral("Regler"));
    TdPContrDnItem *row = plain->GetDpRow(0);
    row->SetKvOpt(2.5);
    row->SetD_dPmax(150000);
    // These 19 characters come back uncut and with their dashes.
    row->SetCatSymbol(QStringLiteral("DPC-15-LANGE-NUMMER"));
    row->DpPresets().At(1)->SetA2(0.4);
    row->DpPresets().At(1)->SetD_Qmin(0.2);
    const QByteArray first = StoredObject(*plain, true);
    auto read = ReadStoredObject(first, true);
    auto *back = dynamic_cast<TCatDZTdPContrItem *>(read.get());
    ASSERT_NE(back, nullptr);
    // The mark of the row layout is gone again.
    EXPECT_TRUE(back->GetDescription().startsWith(QStringLiteral("Regler")));
    const TdPContrDnItem *backRow = back->GetDpRow(0);
    ASSERT_EQ(backRow->DpPresets().Count(), 2);
    EXPECT_NEAR(backRow->GetD_dPmax(), 150000, 1e-6);
    EXPECT_NEAR(backRow->GetKvOpt(), 2.5, 1e-9);
    EXPECT_EQ(backRow->GetCatSymbol(), QStringLiteral("DPC-15-LANGE-NUMMER"));
    EXPECT_NEAR(backRow->DpPresets().At(1)->GetA2(), 0.4, 1e-9);
    EXPECT_NEAR(backRow->DpPresets().At(1)->GetD_Qmin(), 0.2, 1e-9);
    // Values may lose a little precision in the first 16-bit write, but a second write must not
    // change them further.
    EXPECT_EQ(StoredObject(*back, true), first);

    auto combined = Controller<TCatDztdPContrRKvItem>(QStringLiteral("DPCV"), {10, 20});
    // This row gets no pressure presets of its own, yet it has two after reading, taken from the
    // common list.
    auto *second = static_cast<TdPContrDnItem *>(combined->InsertDnRow(1));
    second->SetKvmin(0.1);
    second->SetKvmax(8);
    for (int k = 0; k < 2; ++k) {
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetSymbol(QString::number(k + 1));
        preset->SetKv(2.0 - k);
        preset->SetD_dPmax(30000);
        second->SetPreset(k, std::move(preset));
    }
    second->SetCatSymbol(QStringLiteral("DPCV-20"));
    const QByteArray written = StoredObject(*combined, true);
    // Reads the bytes and writes them again, so equal bytes show that nothing is lost or added on
    // the way.
    const QByteArray once = RewrittenObject(written, true);
    EXPECT_EQ(once, written);
    auto readCombined = ReadStoredObject(once, true);
    auto *combinedBack = dynamic_cast<TCatDztdPContrRKvItem *>(readCombined.get());
    ASSERT_NE(combinedBack, nullptr);
    ASSERT_EQ(combinedBack->GetDnCount(), 2);
    const TdPContrRKvDNItem *rkv = combinedBack->GetRKvRow(1);
    ASSERT_EQ(rkv->GetPresetCount(), 2);
    EXPECT_NEAR(rkv->GetPreset(1)->GetKv(), 1.0, 1e-9);
    EXPECT_NEAR(rkv->GetPreset(1)->GetD_dPmax(), 30000, 1e-6);
    EXPECT_EQ(rkv->GetCatSymbol(), QStringLiteral("DPCV-20"));
    // Every row with a Kvmax gets the common presets.
    EXPECT_EQ(rkv->DpPresets().Count(), 2);
}
