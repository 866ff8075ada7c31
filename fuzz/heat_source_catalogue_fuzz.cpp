// The heat-source catalogue "Zrodla_Ciepla_CO.hsoCO": heat sources and series of them, read by the
// catalogue from memory through the catalogue file hook, then resolved (series members), searched,
// copied, compacted and stored.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"

#include <QFile>

namespace {

// The file name repeats the one Seeds gives to AddCatalogueFileSeeds; only the scratch folder is
// added here.
QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Zrodla_Ciepla_CO.hsoCO"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterRoomsClasses();
    InstallCatalogueBytes(&HeatSourceCatalogueVerInfo);
}

// The circulation flag decides two things together: the property flags, and whether the three
// circulation values are set at all. With false the item gets only hspKvhwEditable, and its
// circulation fields keep what the constructor gave them.
std::unique_ptr<TCatHeatSourceCOItem> SeedItem(const QString &symbol, qint32 typ, bool circulation)
{
    auto item = std::make_unique<TCatHeatSourceCOItem>();
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetProducer(QStringLiteral("ALFA"));
    item->SetDescription(QStringLiteral("Heizkessel"));
    item->SetCatSymbol(QStringLiteral("ORD-") + symbol);
    item->SetProperties(quint16(circulation ? hspHasCyr | hspDirFlow : hspKvhwEditable));
    // Each minimum below stays under its maximum (0.05 to 0.5, 10 to 24, 0.05 to 1, 40 to 65, 10
    // to 45), so the seeds start from consistent ranges.
    item->SetQnmin(0.05);
    item->SetQnmax(0.5);
    item->SetQmin(10);
    item->SetQmax(24);
    item->SetVhw(120);
    item->SetPmin(0.05);
    item->SetPmax(1);
    item->SetThwmin(40);
    item->SetThwmax(65);
    item->SetdThwmin(10);
    item->SetdThwmax(45);
    item->SetDnCWIndex(3);
    item->SetDnHWIndex(3);
    item->SetConnTypeCW(105);
    item->SetKvHW(2.5);
    if (circulation) {
        item->SetDnCyrIndex(2);
        item->SetConnTypeCyr(100);
        item->SetKvCyr(6);
    }
    item->SetBlockForDiagramSymbol(QStringLiteral("KES"));
    return item;
}

// Members are given by symbol only and are not checked here, which is what lets Seeds name a
// missing item or the series itself.
std::unique_ptr<TCatHeatSourceCOSeriesItem> SeedSeries(const QString &symbol, std::initializer_list<QString> members)
{
    auto series = std::make_unique<TCatHeatSourceCOSeriesItem>();
    series->SetSymbol(symbol);
    series->SetTyp(0);
    for (const QString &member : members) {
        auto *row = new TSeriesItem();
        row->SetSymbol(member);
        // RowCount() is the index just past the last row, so each row is appended and the rows
        // keep the order of the list.
        series->PutRow(series->RowCount(), row);
    }
    return series;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("heat-sources"), QStringLiteral("Zrodla_Ciepla_CO.hsoCO"),
                          HeatSourceCatalogueVerInfo(), [&](TCat &cat) {
        cat.SetSorted(false);
        // release() gives up the pointer, so the unique_ptr no longer deletes the item once the
        // catalogue has it.
        cat.AddItem(SeedItem(QStringLiteral("K24"), 45, false).release(), false);
        cat.AddItem(SeedItem(QStringLiteral("K30"), 5, true).release(), false);
        // FEHLT matches no seeded item, so resolving this series meets a hit, a miss and another
        // hit.
        cat.AddItem(SeedSeries(QStringLiteral("REIHE"), {QStringLiteral("K24"), QStringLiteral("FEHLT"), QStringLiteral("K30")})
                        .release(),
                    false);
        // A series that names itself.
        cat.AddItem(SeedSeries(QStringLiteral("S1"), {QStringLiteral("S1"), QStringLiteral("REIHE")}).release(), false);
    });
}

void Run(const QByteArray &data)
{
    RunCatalogueFile(data, CatalogueName(), HeatSourceCatalogueVerInfo(), QStringLiteral("heat-source catalogue"), [](TCat &cat) {
        // Both this loop and the row loop stop at 64, which bounds the time a huge input can take;
        // later entries are not exercised.
        for (qint32 i = 0; i < cat.GetCount() && i < 64; ++i)
            if (auto *item = dynamic_cast<TCatHeatSourceCOItem0 *>(cat.GetCatItem(i))) {
                // The owner is set first, so the search, the copy and the row lookups below run
                // with the item's catalogue known.
                item->SetOwnerCat(&cat);
                // Seeded heat sources carry catalogue symbols such as "ORD-K24", so the text
                // occurs in them. The result is dropped; only the call matters.
                item->MatchesSearchTextIn(QStringLiteral("ORD"), 0, 8);
                // The copy is taken before Compact() and lives to the end of this block, so it is
                // destroyed after its source has been compacted.
                std::unique_ptr<TStreamableObject> copy(item->MakeCopy());
                if (auto *series = dynamic_cast<TCatHeatSourceCOSeriesItem *>(item))
                    for (qint32 r = 0; r < series->RowCount() && r < 64; ++r)
                        series->RowItem(r);
                item->Compact();
            }
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
