// The catalogue files of the valve and fittings modules: "Armatura.dzt" (valves and manifolds),
// "Ksztaltki.fit" (fittings), "Polaczenia.con" (connection elements) and "Zestawy.set" (approach
// sets). The input is tried as each file (its signature decides which one reads it); a file that
// loads is then opened by its module as the index of its catalogue and its items are found by
// symbol, copied and compacted.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatDataModule.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "pipes/PipesRegistration.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "valves/CatConnItems.h"
#include "valves/CatDztDnItemsItem.h"
#include "valves/CatDztModule.h"
#include "valves/CatFittItems.h"
#include "valves/CatFittModule.h"
#include "valves/ValvesRegistration.h"

namespace {

TDM_CatDzt *GValves = nullptr;
TDM_CatFitt *GFittings = nullptr;

struct TFileKind {
    const char *Name;
    TFileVerInfo &(*Info)();
};
const TFileKind KFiles[] = {{"Armatura.dzt", &ValveCatalogueVerInfo},
                            {"Ksztaltki.fit", &FittingCatalogueVerInfo},
                            {"Polaczenia.con", &ConnectionCatalogueVerInfo},
                            {"Zestawy.set", &SetCatalogueVerInfo}};

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterPipesClasses();
    RegisterValvesClasses();
    SetCatalogueDataFolder(FuzzScratchFolder());
    SetUserCatalogueFolder(FuzzScratchFolder() + QStringLiteral("/user"));
    GValves = new TDM_CatDzt();
    GFittings = new TDM_CatFitt();
    InstallCatalogueBytes(&ValveCatalogueVerInfo);
}

void Seeds(TFuzzSeeds &seeds)
{
    CatalogueFileHooks().OpenStream = nullptr;
    {
        TCat cat;
        auto *valve = new TCatDztKvItem;
        valve->SetSymbol(QStringLiteral("ZAWÓR"));
        valve->SetTyp(1);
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

void Exercise(TCat &cat, int kind)
{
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
        if (kind == 0) {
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
                    GFittings->FindFittItem(item->GetSymbol(), found);
                    GFittings->FindConnItem(item->GetSymbol(), found);
                    GFittings->FindSetItem(item->GetDisplaySymbol(), found);
                    GFittings->CheckSetItemDnText(item->GetSymbol(), 1, QStringLiteral("15"), false);
                }
        }
    });
}

void Run(const QByteArray &data)
{
    for (int kind = 0; kind < 4; ++kind) {
        const TFileKind &file = KFiles[kind];
        RunCatalogueFile(data, FuzzScratchFolder() + QLatin1Char('/') + QString::fromLatin1(file.Name), file.Info(),
                         QString::fromLatin1(file.Name), [kind](TCat &cat) { Exercise(cat, kind); });
    }
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
