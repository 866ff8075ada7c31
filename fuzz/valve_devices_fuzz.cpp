// The catalogue items of differential-pressure controllers, flow regulators, orifice plates,
// one-pipe, circulation and mixing valves, meters, compensators and pressure regulators, as whole
// records (class code first) inside a catalogue file. The variant (low bits of the first byte)
// chooses the form: bit 0 set the 16-bit form. A record read is asked its characteristics, sized
// on a placed valve, copied, compacted and written again.
#include "FuzzSupport.h"
#include "lib/numbers/UndefinedValues.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "valves/ValvesRegistration.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDzt1PipeKvItem.h"
#include "valves/kinds/CatDztFMItem.h"
#include "valves/kinds/CatDztOrificeItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/placed/DatDzt.h"

namespace {

// Reads one whole valve record in the plain or the 16-bit form and puts it through the calls an
// installation makes: characteristics, sizing, copying, packing and writing. Samples builds the
// valid items, Seeds stores each of them in both forms, plain and compressed, and Run reads them
// back with the form taken from the variant. The form also decides the text width, so the writing
// and reading sides must choose both in the same way. Classes are registered first, because the
// record's class code decides which object is created.
void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
}

// Returns the pointer it was given with its concrete type kept, so an item can be created and
// named in one expression. Ownership does not change: the caller still has to put the item into
// the list.
template <class T> T *Named(T *item, const char *symbol)
{
    item->SetSymbol(QString::fromUtf8(symbol));
    return item;
}

// Common part of both controller samples. The returned row belongs to the item, and the caller may
// go on filling it, as the DPCV sample does with its kv preset.
TdPContrDnItem *ControllerRow(TCustomCatDZTdPContrItem &item)
{
    auto *row = static_cast<TdPContrDnItem *>(item.InsertDnRow(0));
    row->SetKvmin(0.3);
    row->SetKvmax(5);
    row->SetA(0, 45);
    // Three presets in falling order; the label is made from the value, so 30.0 is labelled "30".
    for (double dpst : {30.0, 20.0, 10.0}) {
        auto preset = std::make_unique<TdPContrPresetItem>();
        preset->SetSymbol(QString::number(dpst));
        preset->SetdPst(dpst);
        preset->SetD_Qmax(2);
        // The preset is moved into the row here and must not be used afterwards.
        row->DpPresets().Append(std::move(preset), &item);
    }
    return row;
}

// One item of every class, filled as a catalogue would.
std::vector<std::unique_ptr<TCatDztItem>> Samples()
{
    std::vector<std::unique_ptr<TCatDztItem>> items;
    {
        auto *item = Named(new TCatDZTdPContrItem, "RP-4007 DN15");
        ControllerRow(*item);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztdPContrRKvItem, "DPCV");
        TdPContrDnItem *row = ControllerRow(*item);
        row->SetKvOpt(-10);
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetSymbol(QStringLiteral("3.5"));
        preset->SetKv(1.2);
        row->SetPreset(0, std::move(preset));
        items.emplace_back(item);
    }
    // The thermostatic class derives from the plain one, so both are filled through the same base
    // pointer and differ only in class and symbol.
    for (bool thermostatic : {false, true}) {
        TCatDztRQItem *item = thermostatic ? new TCatDztRQTItem : new TCatDztRQItem;
        Named(item, thermostatic ? "RQT" : "RQ");
        auto *row = static_cast<TRQDnItem *>(item->InsertDnRow(0));
        row->SetNInserts(3);
        for (const auto &[label, q, kv] : {std::tuple{"50", -0.05, 0.5}, std::tuple{"500", -0.5, 0.05}}) {
            // The row creates the preset itself, so this code need not know which preset class
            // belongs to the thermostatic variant.
            std::unique_ptr<TRQPresetItem> preset = row->NewPreset();
            preset->SetSymbol(QString::fromLatin1(label));
            preset->SetD_Qmax(q);
            preset->SetKv(kv);
            row->RQPresets().Append(std::move(preset), item);
        }
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztOrificeItem, "KRYZA");
        // Inserting at the current row count adds each row at the end: 5.0 goes to index 0, 6.5 to
        // index 1 and 8.0 to index 2, which keeps the bores in rising order.
        for (double mm : {5.0, 6.5, 8.0})
            item->InsertRow(item->GetDnCount())->SetDinsmm(mm);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDzt1PipeKvItem, "EINROHR");
        auto *row = static_cast<T1PipePresetDztDNItem *>(item->InsertDnRow(0));
        auto preset = std::make_unique<T1PipePresetDztItem>();
        preset->SetSymbol(QStringLiteral("2"));
        preset->SetBeta(0.35);
        preset->SetKvb(1.1);
        preset->SetD_dPmax(25000);
        row->OnePipePresets().Append(std::move(preset), item);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztTVCyrKvItem, "TV-Z");
        auto *row = static_cast<TTVCyrDztDNItem *>(item->InsertDnRow(0));
        auto preset = std::make_unique<TKvPresetItem>();
        preset->SetSymbol(QStringLiteral("1"));
        preset->SetKv(0.4);
        row->SetPreset(0, std::move(preset));
        item->InsertTemp(0)->SetTcyr(55);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztTVMixCWUKvItem, "MIX");
        static_cast<TDztKvDNItem *>(item->InsertDnRow(0))->SetKv(1.6);
        item->InsertTemp(0)->SetTmix(45);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztFMItem, "WZ");
        auto *row = static_cast<TDztFMDNItem *>(item->InsertDnRow(0));
        row->SetKv(2.5);
        row->SetQn(1.5);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztCompensatorItem, "KOMP");
        auto *row = static_cast<TDztCompensatorDNItem *>(item->InsertDnRow(0));
        row->SetKv(12);
        row->SetdLplus(0.03);
        row->SetD_dPmax(16000);
        items.emplace_back(item);
    }
    {
        auto *item = Named(new TCatDztPRegItem, "RD");
        auto *row = static_cast<TDztPRegDNItem *>(item->InsertDnRow(0));
        row->SetKv(2);
        row->SetQmaxHouse(3);
        row->SetPoutmin(150000);
        items.emplace_back(item);
    }
    // Packing waits until all the items are complete, so no sample is changed after it has been
    // packed.
    for (auto &item : items)
        item->Compact();
    return items;
}

void Seeds(TFuzzSeeds &seeds)
{
    int i = 0;
    for (auto &item : Samples()) {
        ++i;
        // Four seeds come from each item. The first sample, "RP-4007 DN15", gives names such as
        // "1-RP-4", "1-RP-4-16" and "1-RP-4-16-z"; the number in front keeps names apart even if
        // two symbols begin alike.
        for (bool z : {false, true})
            for (bool form16 : {false, true})
                seeds.Add(QStringLiteral("%1-%2%3%4").arg(i).arg(item->GetSymbol().left(4))
                              .arg(form16 ? QStringLiteral("-16") : QString())
                              .arg(z ? QStringLiteral("-z") : QString()),
                          FuzzSeed(form16 ? 1 : 0, z,
                                   [&](TObjectStream &s) {
                                       // The writer must match the variant byte given with it, 1
                                       // for the 16-bit form and 0 for the plain one, because Run
                                       // picks its reader from that bit alone.
                                       form16 ? s.WriteObject16(item.get()) : s.WriteObject(item.get());
                                   },
                                   !form16));
    }
}

// The questions the installation asks a valve, and its sizing on a placed valve.
void Ask(TCatDztOrFittItem0 &item)
{
    // The sizes are fixed and do not come from the record, so an item is also asked about sizes
    // for which it has no row. The answers are not checked.
    for (quint8 dn : {quint8(0), quint8(3), quint8(7), quint8(255)}) {
        item.GetKv(dn, 0.5);
        item.GetKvmin(dn);
        item.GetKvmax(dn);
        item.GetQmin(dn, 0);
        item.PressureDropForFlow(dn, 0, nullptr, 0.5);
        item.PressureDropAt(dn, 1, 0, nullptr, 0, 0.5);
        item.PressureDropToTake(dn, 1, nullptr, false, 0.5, 5000);
        // A new placed valve for each size, so that the sizing of one pass does not influence the
        // next. For 255 no size is set and the valve keeps its initial one.
        TDatDzt placed;
        if (dn != 255)
            placed.SetDnIndex(dn);
        item.GetKvForDatItem(&placed, 0.5);
        item.GetDpContrValue2(&placed, 15000, 0.5);
        double excess = 12000;
        // The last argument changes with the size: 0 gives 0, while 3, 7 and 255 are odd and give
        // 1, so both settings are tried in each run.
        item.SizeDatItem(&placed, excess, 0.5, 0, dn & 1);
        item.GetControlledDp(&placed);
    }
    item.GetMaxRatedFlow();
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    const bool form16 = input.Variant & 1;
    ReadsWithinContract([&] {
        auto stream = FuzzStream(input, !form16);
        std::unique_ptr<TStreamableObject> read(form16 ? stream->ReadObject16() : stream->ReadObject());
        FinishFuzzStream(*stream);
        // The class code in the input may name a registered class that is not a valve or fitting;
        // such an object is dropped without further questions.
        auto *item = dynamic_cast<TCatDztOrFittItem0 *>(read.get());
        if (!item)
            return;
        // The questions come before packing, so they meet the record exactly as it was read.
        Ask(*item);
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
        item->Compact();
        TObjectStream out;
        // The text width follows the form, as it does for the input stream.
        out.SetTextWidth(!form16);
        // A range error is swallowed for the 16-bit form only. In the plain form it is thrown on
        // to the surrounding ReadsWithinContract.
        try {
            form16 ? out.WriteObject16(item) : out.WriteObject(item);
        } catch (const ERangeError &) {
            // A type word above 65535 does not fit the old form: the writer refuses it, never truncates.
            if (!form16)
                throw;
        }
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
