// The DN and preset rows of valve items, headerless as they stand inside a valve's record, plain
// and compressed, and the other records that valve items and placed valves keep inside catalogue
// and project files. Variants (low bits of the first byte, modulo 8): 0 a kv preset, 1 a kv DN
// row, 2 a kv polynomial DN row, 3 a DN row with presets, 4 a DN row with presets in the 16-bit
// form, 5 an additional fitting, 6 a placed valve, 7 the catalogue item part of a valve; with bit 3
// set the fitting records: 0 a set row, 1 a manifold row, 2 a set component, 3 a fitting
// series, 4 a fitting set, 5 a connection element, 6 an approach set, 7 an approach row. A record
// read must answer its questions and write what it read.
#include "FuzzSupport.h"

#include "lib/LibRegistration.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "catalogue/CatalogueRegistration.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "valves/items/AddFittItem.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/items/CatDztOrFittItem0.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/items/DztRows.h"
#include "valves/items/PresetValues.h"
#include "valves/items/ValveCatalogueOptions.h"
#include "valves/ValvesRegistration.h"

namespace {

// Reads single records that carry no class code, so the variant byte alone decides which class is
// created to load them. Run sends the input down one of three paths: fitting records, other valve
// records, or DN and preset rows. Each path loads the record, asks it questions, then writes and
// copies it. The seed functions use the same variant numbers as the switches that read them, so
// the two sides have to be changed together.
void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
}

// A placed valve with its installation part.
class TFuzzPlacedValve : public TCustomDatDztItem {
public:
    // A fixed answer: whatever the input holds, this placed valve reports size index 2.
    quint8 GetDnIndex() const override { return 2; }
};

// Fills what presets and DN rows have in common, so each seed only adds the values of its own
// class.
void FillBase(TDztDNOrPresetOrTcyrItem0 &row, const char *symbol)
{
    row.SetSymbol(QString::fromUtf8(symbol));
    row.SetCatSymbol(QStringLiteral("V-4711 Voreinstellung"));
    row.SetItemPrice(17.25);
    row.SetPriceCurrency(985);
    row.SetNeedOrder(true);
}

std::unique_ptr<TDztDNPresetItem> PresetRow()
{
    auto row = std::make_unique<TDztDNPresetItem>();
    FillBase(*row, "15");
    // Two numbers share one value, 105 in the upper 16 bits and 15 in the lower: 105 * 65536 + 15
    // = 6881295.
    row->SetConn1Descriptor((105 << 16) | 15);
    row->SetD_Qmax(0.9);
    // The labels are deliberately of different kinds: a letter, a whole number, a decimal and a
    // fraction, so code that takes a number from a label also meets text that is not a plain
    // number.
    const char *labels[] = {"N", "6", "2.5", "1/2"};
    for (int i = 0; i < 4; ++i) {
        auto preset = std::make_unique<TKvPresetItem>();
        FillBase(*preset, labels[i]);
        // The values fall with the index: 1.6, 1.2, 0.8 and 0.4.
        preset->SetKv(1.6 - 0.4 * i);
        preset->SetD_dPmax(20000);
        row->SetPreset(i, std::move(preset));
    }
    return row;
}

// Bit 3 selects the fitting records and leaves the low three bits free for the kind. Kind 4 gives
// 8 | 4 = 12, and 12 % 8 gives 4 back in RunFitting.
constexpr quint8 KFittingVariant = 0x08;

// The caller takes over the new component: it is either inserted into a list of components or
// wrapped in a unique_ptr for a seed of its own.
TSetItem *Component(const char *symbol)
{
    auto *component = new TSetItem(QString::fromUtf8(symbol));
    component->SetN(2);
    component->SetPipeType(1);
    component->SetDn1Index(3);
    component->SetDn2Index(2);
    return component;
}

// Used both inside the fitting set and as a record of its own. Its sizes 4 and 2 are the ones
// RunFitting searches for, so the set seed contains a row that matches.
TFittSetDn2Item *SetRow()
{
    auto *row = new TFittSetDn2Item();
    row->SetDn1Index(4);
    row->SetDn2Index(2);
    row->SetCatSymbol(QStringLiteral("SATZ-4-2"));
    row->Components().Insert(-1, Component("MUFFE"), row);
    row->Components().Insert(-1, Component("NIPPEL"), row);
    return row;
}

void FittingSeeds(TFuzzSeeds &seeds, const QString &suffix, bool z)
{
    // Joins the kind with the fitting bit, so the calls below state only the kind. These numbers
    // must stay equal to the cases in RunFitting; a mismatch would load a seed into the wrong
    // class.
    auto add = [&](const char *name, int kind, std::function<void(TObjectStream &)> write) {
        seeds.Add(QString::fromLatin1(name) + suffix, FuzzSeed(quint8(KFittingVariant | kind), z, write));
    };
    // The temporary unique_ptr lives until the end of the statement, so the row is stored first
    // and then freed.
    add("setrow", 0, [](TObjectStream &s) { std::unique_ptr<TFittSetDn2Item>(SetRow())->Store(s); });
    add("manifoldrow", 1, [](TObjectStream &s) {
        TFittManifoldItem row;
        row.SetDn1Index(4);
        row.SetDn2Index(2);
        row.SetN(6);
        row.SetCatSymbol(QStringLiteral("VT-6"));
        row.Store(s);
    });
    add("component", 2, [](TObjectStream &s) { std::unique_ptr<TSetItem>(Component("MUFFE"))->Store(s); });
    add("series", 3, [](TObjectStream &s) {
        TCatFittSeriesItem series;
        series.SetSymbol(QStringLiteral("BOGEN"));
        for (const char *symbol : {"BOGEN15", "BOGEN22"}) {
            auto *member = new TSeriesItem();
            member->SetSymbol(QString::fromUtf8(symbol));
            series.InsertMember(-1, member);
        }
        series.Store(s);
    });
    add("set", 4, [](TObjectStream &s) {
        TCatFittSetDn2Item set;
        set.SetSymbol(QStringLiteral("SATZ"));
        // The number of connections is set before connections 1 and 2 are given their types.
        set.SetConnItemsCount(2);
        set.SetConnType(1, 0);
        set.SetConnType(2, 105);
        set.AddRow(SetRow());
        set.Store(s);
    });
    add("connelement", 5, [](TObjectStream &s) {
        TCatConnItem element;
        element.SetSymbol(QStringLiteral("GZEURO/X"));
        element.SetConnSymbol1(QStringLiteral("R"));
        element.SetConnSymbol2(QStringLiteral("X"));
        element.SetConnSymbol3(QStringLiteral("NIPPEL"));
        element.Store(s);
    });
    // Builds a new row at each call, because one goes into the approach set, and the other is
    // stored alone and freed by its own unique_ptr.
    auto approachRow = [] {
        auto *row = new TApproachSetDnItem();
        row->SetTyp(90);
        row->SetDn1Data((105 << 16) | 15);
        row->SetPrefConnSymbol(QStringLiteral("S"));
        row->Components().Insert(-1, Component("T-STUECK"), row);
        return row;
    };
    add("approachset", 6, [&](TObjectStream &s) {
        TCatWaterSupplyRecApproachSetItem set;
        set.SetSymbol(QStringLiteral("ANSCHLUSS"));
        set.SetTyp(10);
        set.CommonComponents().Insert(-1, Component("ROSETTE"), &set);
        set.InsertRow(-1, approachRow());
        set.Store(s);
    });
    add("approachrow", 7, [&](TObjectStream &s) { std::unique_ptr<TApproachSetDnItem>(approachRow())->Store(s); });
}

// The fitting records: read, asked, packed and written again.
void RunFitting(const TFuzzInput &input)
{
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        std::unique_ptr<TLinesItem> item;
        // The remainder drops bit 3 and the option bit 0x40, leaving a kind from 0 to 7; only 7
        // reaches the default case.
        switch (input.Variant % 8) {
        case 0: item = std::make_unique<TFittSetDn2Item>(); break;
        case 1: item = std::make_unique<TFittManifoldItem>(); break;
        case 2: item = std::make_unique<TSetItem>(); break;
        case 3: item = std::make_unique<TCatFittSeriesItem>(); break;
        case 4: item = std::make_unique<TCatFittSetDn2Item>(); break;
        case 5: item = std::make_unique<TCatConnItem>(); break;
        case 6: item = std::make_unique<TCatWaterSupplyRecApproachSetItem>(); break;
        default: item = std::make_unique<TApproachSetDnItem>(); break;
        }
        // Load is called through the common base class, so one line serves all eight kinds. An
        // input too short or damaged for the chosen class is handled by the surrounding guard.
        item->Load(*stream);
        FinishFuzzStream(*stream);
        item->IsEmpty();
        item->GetSize();
        // The casts pick out the questions that only one class can answer; for the other kinds
        // they give null and the step is skipped.
        if (auto *series = dynamic_cast<TCatFittSeriesItem *>(item.get()))
            series->FindItemBySize(0.015);
        if (auto *set = dynamic_cast<TCatFittSetDn2Item *>(item.get())) {
            set->FindSetRow(4, 2);
            set->FindDn1ForDn2(2);
            set->FormatDnSizes(4, 2, UndefInt, 255);
        }
        if (auto *component = dynamic_cast<TSetItem *>(item.get()))
            component->GetPipeType();
        // Packing follows the questions, so these see the record as loaded, while StoreAndCopy
        // works on the packed one.
        item->Compact();
        StoreAndCopy(*item);
    });
}

void Seeds(TFuzzSeeds &seeds)
{
    // Each pass adds eight records here and eight in FittingSeeds, 32 seeds in all; the suffix
    // keeps the names of the two passes apart.
    for (bool z : {false, true}) {
        const QString suffix = z ? QStringLiteral("-z") : QString();
        seeds.Add("preset" + suffix, FuzzSeed(0, z, [](TObjectStream &s) {
                      TKvPresetItem preset;
                      // A decimal comma in the label, where the preset row above uses the point in
                      // "2.5".
                      FillBase(preset, "3,5");
                      preset.SetKv(0.42);
                      preset.Store(s);
                  }));
        seeds.Add("kv" + suffix, FuzzSeed(1, z, [](TObjectStream &s) {
                      TDztKvDNItem row;
                      FillBase(row, "20");
                      row.SetKv(4.5);
                      row.SetCapacityL(0.04);
                      row.Store(s);
                  }));
        seeds.Add("polynomial" + suffix, FuzzSeed(2, z, [](TObjectStream &s) {
                      TDztKvFQDNItem row;
                      FillBase(row, "25");
                      row.SetA0(1.5);
                      row.SetA2(-0.25);
                      row.SetD_Qmax(3);
                      row.Store(s);
                  }));
        seeds.Add("presets" + suffix, FuzzSeed(3, z, [](TObjectStream &s) { PresetRow()->Store(s); }));
        // The same row as in the seed before, but written by Store16, so it needs variant 4 to be
        // read by Load16.
        seeds.Add("presets16" + suffix, FuzzSeed(4, z, [](TObjectStream &s) { PresetRow()->Store16(s); }));
        seeds.Add("addfitt" + suffix, FuzzSeed(5, z, [](TObjectStream &s) {
                      TAddFittItem fitting(QStringLiteral("KOPF-TH"));
                      fitting.SetN(2);
                      fitting.SetDnIndex(3);
                      fitting.Store(s);
                  }));
        seeds.Add("placed" + suffix, FuzzSeed(6, z, [](TObjectStream &s) {
                      TFuzzPlacedValve placed;
                      placed.SetD_DisplaySymbol(QStringLiteral("V-4711"));
                      placed.SetTyp(60);
                      placed.SetD_State(1);
                      placed.SetD_Remarks(QStringLiteral("Strang A"));
                      placed.SetCount(3);
                      placed.Store(s);
                  }));
        seeds.Add("catitem" + suffix, FuzzSeed(7, z, [](TObjectStream &s) {
                      TCatDztOrFittItem0 item;
                      item.SetSymbol(QStringLiteral("V-4711"));
                      item.SetDescription(QStringLiteral("Ventil mit Voreinstellung"));
                      item.SetProducer(QStringLiteral("Hersteller"));
                      item.SetTyp(9);
                      item.SetD_TypExt(10009);
                      item.Store(s);
                  }));
        FittingSeeds(seeds, suffix, z);
    }
}

// Returns the concrete type, which the caller stores as the base class of the rows. The row is
// owned from the start, so it is freed if loading throws.
template <class T> std::unique_ptr<T> ReadRow(TObjectStream &stream, bool form16)
{
    auto row = std::make_unique<T>();
    form16 ? row->Load16(stream) : row->Load(stream);
    return row;
}

// Takes any row through its base class and uses casts to find out what else it can be asked. The
// answers are thrown away; each call only has to cope with the values that were read.
void Use(TDztDNOrPresetItem0 &row, bool form16)
{
    row.IsSelectable();
    row.IsWithinXpTvcyrMax();
    row.GetPriceCurrency();
    row.GetC_Qmax();
    FormatPresetLabel(6, row.GetNumSymbol());
    // A preset is not a DN row, so for variant 0 this cast gives null and the size questions are
    // left out.
    if (auto *dn = dynamic_cast<TDztDNItem0 *>(&row)) {
        dn->GetKvmin();
        dn->GetKvmax();
        dn->GetCapacityL();
        dn->GetSize();
    }
    if (auto *fq = dynamic_cast<TDztKvFQDNItem *>(&row))
        fq->KvForFlow(1.0);
    TObjectStream out;
    // Written in the form in which it was read. Only variant 4 uses the 16-bit form.
    form16 ? row.Store16(out) : row.Store(out);
    std::unique_ptr<TStreamableObject> copy(row.MakeCopy());
}

// The other records: read, asked and written again.
void RunItem(const TFuzzInput &input)
{
    // Each case keeps a pointer to the concrete class while it asks that class's own questions,
    // then moves the record into the common pointer for the shared ending.
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        std::unique_ptr<TLinesItem> item;
        switch (input.Variant % 8) {
        case 5: {
            auto fitting = std::make_unique<TAddFittItem>();
            fitting->Load(*stream);
            fitting->GetN();
            fitting->GetDnIndex();
            fitting->IsEmpty();
            item = std::move(fitting);
            break;
        }
        case 6: {
            auto placed = std::make_unique<TFuzzPlacedValve>();
            placed->Load(*stream);
            placed->GetR_CatSymbol();
            placed->GetR_DisplaySymbol();
            placed->IncludeInMaterials();
            placed->GetR_dPoPrim();
            // The result form goes to a stream of its own that is then discarded; the ordinary
            // form is written later by StoreAndCopy.
            TObjectStream result;
            placed->StoreAsResult(result);
            item = std::move(placed);
            break;
        }
        // Run passes only kinds 5 to 7 to this function, so this case stands for 7.
        default: {
            auto valve = std::make_unique<TCatDztOrFittItem0>();
            valve->Load(*stream);
            // Here packing comes first, so the questions below are answered by the packed valve.
            valve->Compact();
            valve->GetConstructionTyp();
            valve->GetAllowedDnSet();
            valve->KvToZeta(3, 2.0);
            item = std::move(valve);
            break;
        }
        }
        FinishFuzzStream(*stream);
        StoreAndCopy(*item);
    });
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    TValveCatalogueOptions options;
    // Bit 6 is independent of the kind, so every record can be read with the option on or off.
    // Variant 0x44 is kind 4, the 16-bit preset row, with the option on.
    options.NoSelRemoved = input.Variant & 0x40;
    // The scope needs a name: an unnamed temporary would end at once, while this one lasts until
    // Run returns and so covers all three paths.
    const TValveCatalogueOptionsScope scope(options);
    // Bit 3 has to be tested before the remainder is used. Variant 13 is a connection element, but
    // 13 % 8 = 5 would send it on as an additional fitting.
    if (input.Variant & KFittingVariant) {
        RunFitting(input);
        return;
    }
    if (input.Variant % 8 >= 5) {
        RunItem(input);
        return;
    }
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        std::unique_ptr<TDztDNOrPresetItem0> row;
        const bool form16 = input.Variant % 8 == 4;
        // Kinds 3 and 4 share the default case: both are DN rows with presets, and form16 alone
        // tells them apart.
        switch (input.Variant % 8) {
        case 0: row = ReadRow<TKvPresetItem>(*stream, false); break;
        case 1: row = ReadRow<TDztKvDNItem>(*stream, false); break;
        case 2: row = ReadRow<TDztKvFQDNItem>(*stream, false); break;
        default: row = ReadRow<TDztDNPresetItem>(*stream, form16); break;
        }
        FinishFuzzStream(*stream);
        Use(*row, form16);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
