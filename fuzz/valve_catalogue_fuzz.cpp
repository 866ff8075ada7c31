// The catalogue files of the valve and fittings modules: "Armatura.dzt" (valves and manifolds),
// "Ksztaltki.fit" (fittings), "Polaczenia.con" (connection elements) and "Zestawy.set" (approach
// sets). The input is tried as each file (its signature decides which one reads it); a file that
// loads is then opened by its module as the index of its catalogue and its items are found by
// symbol, copied and compacted. The input is also read as one fitting record of the old 16-bit
// catalogue (short code first), which is compacted, copied and written again in that form.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittModule.h"

namespace {

// Drives the catalogue readers with one input in two ways: as a single 16-bit fitting record, and
// as the content of each of four catalogue files. The two modules are created once, after the
// classes are registered and the folders set, and are then shared by later runs. For a file that
// loads, its items are packed and copied first, and then the matching module loads its catalogues
// from the scratch folder and looks the items up. Stream errors are accepted while reading, but
// one raised while writing a fitting record back is reported.
TDM_CatDzt *GValves = nullptr;
TDM_CatFitt *GFittings = nullptr;

// Info holds the accessor function and not the version object itself, so nothing is fetched while
// this table is being initialised; the call happens in Run.
struct TFileKind {
    const char *Name;
    TFileVerInfo &(*Info)();
};
// The position in this table is the kind number that Run hands to Exercise. Entry 0 goes to the
// valve module and entries 1 to 3 go to the fittings module, so reordering the rows would send
// files to the wrong module.
const TFileKind KFiles[] = {{"Armatura.dzt", &ValveCatalogueVerInfo},
                            {"Ksztaltki.fit", &FittingCatalogueVerInfo},
                            {"Polaczenia.con", &ConnectionCatalogueVerInfo},
                            {"Zestawy.set", &SetCatalogueVerInfo}};

void Init()
{
    // Registration comes before the modules are built and before any record is read, because a
    // record read from a stream is created from the class code it carries.
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
    // This is the same folder in which Run names its four files, so the modules look for their
    // catalogues where the current input is placed.
    SetCatalogueDataFolder(FuzzScratchFolder());
    SetUserCatalogueFolder(FuzzScratchFolder() + QStringLiteral("/user"));
    GValves = new TDM_CatDzt();
    GFittings = new TDM_CatFitt();
    InstallCatalogueBytes(&ValveCatalogueVerInfo);
}

// Fittings of every class that has a 16-bit record, with rows, ends and additional fittings.
std::vector<std::unique_ptr<TCatFittItem00>> Fittings16()
{
    // Each item is held by a unique_ptr, while its rows are created with new and handed over
    // through AddRow. The five items are finished together at the end, so a new class only has to
    // be filled and pushed.
    std::vector<std::unique_ptr<TCatFittItem00>> items;
    auto dn0 = std::make_unique<TCatFittDn0Item>();
    dn0->SetCatSymbol(QStringLiteral("S-1"));
    dn0->SetItemPrice(2.5);
    dn0->InsertAddFittItem(0, new TAddFittItem(QStringLiteral("DUEBEL")));
    items.push_back(std::move(dn0));
    auto dn1 = std::make_unique<TCatFittDn1Item>();
    dn1->SetConnType(1, 105);
    for (quint8 dn : {1, 4}) {
        auto *row = new TFittDn1Item();
        row->SetDn1Index(dn);
        row->SetCatSymbol(QStringLiteral("M%1").arg(dn));
        row->SetItemPrice(dn);
        dn1->AddRow(row);
    }
    items.push_back(std::move(dn1));
    auto dn2 = std::make_unique<TCatFittDn2Item>();
    dn2->SetConnType(2, 130);
    auto dn3 = std::make_unique<TCatFittDn3Item>();
    // The item gets its three connections before connection 3 is given a type; connections are
    // numbered from 1.
    dn3->SetConnItemsCount(3);
    dn3->SetConnType(3, 5);
    // One loop fills two items. For dn = 2 it adds row 3/2 named "R32" to the two-size fitting and
    // row 2/2/1 named "T2" to the three-size one; dn = 3 gives "R32"'s neighbour "R33" and "T3".
    for (quint8 dn : {2, 3}) {
        auto *row = new TFittDn2Item();
        row->SetDn1Index(3);
        row->SetDn2Index(dn);
        row->SetCatSymbol(QStringLiteral("R3%1").arg(dn));
        dn2->AddRow(row);
        auto *row3 = new TFittDn3Item();
        row3->SetDn1Index(dn);
        row3->SetDn2Index(dn);
        row3->SetDn3Index(1);
        row3->SetCatSymbol(QStringLiteral("T%1").arg(dn));
        dn3->AddRow(row3);
    }
    items.push_back(std::move(dn2));
    items.push_back(std::move(dn3));
    auto manifold = std::make_unique<TCatFittManifoldItem>();
    auto *outlets = new TFittManifoldItem();
    outlets->SetDn1Index(5);
    outlets->SetDn2Index(3);
    outlets->SetN(4);
    outlets->SetCatSymbol(QStringLiteral("V4"));
    manifold->AddRow(outlets);
    items.push_back(std::move(manifold));
    int number = 0;
    // Numbers follow the order of the pushes, so the items become F16-1 to F16-5. Packing comes
    // last in the loop, when rows, symbol and description are all in place.
    for (auto &item : items) {
        item->SetSymbol(QStringLiteral("F16-%1").arg(++number));
        item->SetDescription(QStringLiteral("Fitting"));
        item->Compact();
    }
    return items;
}

void Seeds(TFuzzSeeds &seeds)
{
    for (auto &item : Fittings16()) {
        TObjectStream stream;
        // Text width is switched off before writing, just as RunFitting16 does before reading; the
        // two must agree or the seeds would not be read back as they were written.
        stream.SetTextWidth(false);
        stream.WriteObject16(item.get());
        // "F16-" is four characters long, so mid(4) leaves the number alone: F16-3 becomes the
        // seed "fitting16-3".
        seeds.Add(QStringLiteral("fitting16-") + item->GetSymbol().mid(4), stream.MemoryData());
    }
    CatalogueFileHooks().OpenStream = nullptr;
    {
        TCat cat;
        auto *valve = new TCatDztKvItem;
        valve->SetSymbol(QStringLiteral("ZAWÓR"));
        valve->SetTyp(1);
        // InsertDnRow returns a more general row type. The cast is unchecked and holds only as
        // long as this valve class creates its rows as TDztKvDNItem.
        static_cast<TDztKvDNItem *>(valve->InsertDnRow(0))->SetKv(2.5);
        valve->Compact();
        cat.AddItem(valve, false);
        auto *manifold = new TCatDztManifoldItem;
        manifold->SetSymbol(QStringLiteral("ROZDZIEL RUR"));
        manifold->SetTyp(33);
        cat.AddItem(manifold, false);
        AddCatalogueSeed(seeds, QStringLiteral("valves"), cat, ValveCatalogueVerInfo());
    }
    {
        TCat cat;
        auto *fitting = new TCatFittDn1Item;
        fitting->SetSymbol(QStringLiteral("MUFFE"));
        fitting->SetConnType(1, 105);
        auto *row = new TFittDn1Item;
        row->SetDn1Index(3);
        fitting->AddRow(row);
        fitting->Compact();
        cat.AddItem(fitting, false);
        AddCatalogueSeed(seeds, QStringLiteral("fittings"), cat, FittingCatalogueVerInfo());
    }
    {
        TCat cat;
        auto *conn = new TCatConnItem;
        conn->SetSymbol(QStringLiteral("PRESS"));
        conn->SetConnSymbol2(QStringLiteral("MUFFE"));
        cat.AddItem(conn, false);
        AddCatalogueSeed(seeds, QStringLiteral("connections"), cat, ConnectionCatalogueVerInfo());
    }
    {
        TCat cat;
        auto *set = new TCatWaterSupplyRecApproachSetItem;
        set->SetSymbol(QStringLiteral("ANSCHLUSS"));
        set->CommonComponents().Insert(-1, new TSetItem(QStringLiteral("ROSETTE")), set);
        cat.AddItem(set, false);
        AddCatalogueSeed(seeds, QStringLiteral("sets"), cat, SetCatalogueVerInfo());
    }
}

// Works in two stages: first on the catalogue already loaded by the caller, then through the
// module that owns this kind of file. The results of the lookups are ignored; what matters is that
// the calls return or fail with an accepted stream error.
void Exercise(TCat &cat, int kind)
{
    // The limit of 50 keeps a run short when the input claims a very large number of items. An
    // index may also yield no item, which is skipped.
    for (qint32 i = 0; i < cat.GetCount() && i < 50; ++i) {
        TCatItem *item = cat.GetCatItem(i);
        if (!item)
            continue;
        item->Compact();
        std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
    }
    // The module opens the same bytes as the index of its catalogue and finds the items.
    TCatItem *found = nullptr;
    // A damaged full item of the index raises a stream error when it is fetched: within the contract.
    ReadsWithinContract([&] {
        // Kind 0 is the valve file. The other three kinds share one module, which is why a single
        // branch covers fittings, connection elements and sets.
        if (kind == 0) {
            // The module outlives the run, so it is told to load again each time; otherwise the
            // lookups would concern an earlier input.
            GValves->LoadCatalogues(true);
            TCatDztOrFittItem0 *valve = nullptr;
            for (qint32 i = 0; i < GValves->IndCat()->GetCount() && i < 50; ++i)
                if (TCatItem *entry = GValves->IndCat()->GetCatItem(i))
                    GValves->FindDztCatItem(entry->GetDisplaySymbol(), valve);
            GValves->GetPipeManifoldDisplaySymbol();
        } else {
            GFittings->LoadCatalogues(true);
            for (qint32 i = 0; i < cat.GetCount() && i < 50; ++i)
                if (TCatItem *item = cat.GetCatItem(i)) {
                    // The symbol is looked up as a fitting, a connection element and a set,
                    // whichever kind of file it came from, so searches in catalogues of another
                    // kind are tried as well.
                    GFittings->FindFittItem(item->GetSymbol(), found);
                    GFittings->FindConnItem(item->GetSymbol(), found);
                    GFittings->FindSetItem(item->GetDisplaySymbol(), found);
                    GFittings->CheckSetItemDnText(item->GetSymbol(), 1, QStringLiteral("15"), false);
                }
        }
    });
}

// One fitting record of the 16-bit catalogue: what reads writes again, never refused.
void RunFitting16(const QByteArray &data)
{
    // Declared outside the guarded block, since the record is still needed after reading. If
    // reading fails, the pointer stays empty and the cast below gives null.
    std::unique_ptr<TStreamableObject> read;
    ReadsWithinContract([&] {
        TObjectStream stream;
        stream.SetTextWidth(false);
        stream.Write(data.constData(), data.size());
        // Writing leaves the position at the end of the data, so it has to go back to the start
        // before the record can be read.
        stream.SetPosition(0);
        read.reset(stream.ReadObject16());
    });
    // Registered classes other than fittings can also be read from these bytes; they end here and
    // are freed by the unique_ptr, which keeps ownership throughout.
    auto *item = dynamic_cast<TCatFittItem00 *>(read.get());
    if (!item)
        return;
    item->Compact();
    std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
    // Writing stands outside ReadsWithinContract on purpose. A stream error is an acceptable
    // answer to damaged input, but not to a record that has already been read and packed.
    try {
        TObjectStream out;
        out.SetTextWidth(false);
        out.WriteObject16(item);
    } catch (const EStreamError &error) {
        FuzzFinding(QStringLiteral("a 16-bit fitting record read does not write again: ") + error.Message());
    }
}

void Run(const QByteArray &data)
{
    RunFitting16(data);
    for (int kind = 0; kind < 4; ++kind) {
        const TFileKind &file = KFiles[kind];
        // The kind is captured by value, and Exercise gets it together with the loaded catalogue.
        RunCatalogueFile(data, FuzzScratchFolder() + QLatin1Char('/') + QString::fromLatin1(file.Name), file.Info(),
                         QString::fromLatin1(file.Name), [kind](TCat &cat) { Exercise(cat, kind); });
    }
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
