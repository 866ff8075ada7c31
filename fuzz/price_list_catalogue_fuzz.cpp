// The price-list catalogue "Katalog cen.prc": product entries with their price rows, read from
// memory through the catalogue file hook, then asked for their rows, copied and stored.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/producers/CatPricelistItem.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/FileVerInfo.h"
#include "records/RecordsRegistration.h"

namespace {

// Seeds builds a catalogue of two entries, one with two price rows and one with none, and Run
// passes each input to the shared RunCatalogueFile with a callback that walks what was loaded.
// Nothing is kept here between inputs beyond the registrations and the hook set up in Init. The
// path lies in the scratch folder and ends in the file name the seeds use.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Katalog cen.prc"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    InstallCatalogueBytes(&PricelistFileVerInfo);
}

// The caller takes over the new row; both calls below hand it straight to AddPrice.
TPricelistItemPrice *SeedRow(qint32 country, double price, qint32 currency)
{
    auto *row = new TPricelistItemPrice();
    row->SetCountry(country);
    row->SetItemPrice(price);
    row->SetPriceCurrency(currency);
    row->SetAddDate(QStringLiteral("2024-05-01"));
    row->SetDiscountGroup(QStringLiteral("R1"));
    return row;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("prices"), QStringLiteral("Katalog cen.prc"),
                          PricelistFileVerInfo(), [&](TCat &cat) {
        cat.SetSorted(false);
        auto *entry = new TCatPricelistItem();
        entry->SetSymbol(QStringLiteral("V-15"));
        entry->SetProducer(QStringLiteral("ALFA"));
        // Joins the symbol, producer and matched value set around it: V-15, ALFA and 100 give
        // V-15#ALFA#100. It is fixed text, so a change to one of them must be repeated here to
        // keep them in step.
        entry->SetD_UniqueSymbol(QStringLiteral("V-15#ALFA#100"));
        entry->SetMatched(100);
        entry->AddPrice(SeedRow(48, 12.5, 985));
        entry->AddPrice(SeedRow(49, 3.2, 978));
        cat.AddItem(entry, false);
        auto *empty = new TCatPricelistItem();
        empty->SetSymbol(QStringLiteral("LEER"));
        cat.AddItem(empty, false);
        cat.SetNotLoaded(false);
    });
}

void Run(const QByteArray &data)
{
    RunCatalogueFile(data, CatalogueName(), PricelistFileVerInfo(), QStringLiteral("price-list catalogue"),
                     [](TCat &cat) {
                         // The two caps bound the work for one input: 64 entries of 64 rows make
                         // at most 4096 row checks.
                         for (qint32 i = 0; i < cat.GetCount() && i < 64; ++i)
                             if (auto *entry = dynamic_cast<TCatPricelistItem *>(cat.GetCatItem(i))) {
                                 for (qint32 r = 0; r < entry->GetSubItemCount() && r < 64; ++r)
                                     if (TLinesItem *row = entry->GetSubItem(r))
                                         row->IsEmpty();
                                 // The copy lives to the end of the iteration, so the original is
                                 // queried while its copy still exists.
                                 std::unique_ptr<TCatPricelistItem> copy(CopyOf(*entry));
                                 entry->IsEmpty();
                             }
                     });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
