// The insulation catalogue ("*.insu"): its insulations with their size rows, read by the
// catalogue from memory through the catalogue file hook, then asked what they offer.
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatInsulItem.h"
#include "pipes/PipesRegistration.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"

#include <QFile>

namespace {

QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Isolierungen.insu"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    InstallCatalogueBytes(&InsulationCatalogueVerInfo);
}

// Without diameters the first and third rows come out alike (thickness 9, symbol ISO-9, price
// 2.5), so that seed also carries duplicate rows.
std::unique_ptr<TCatInsulItem> SeedInsulation(const QString &symbol, qint32 typ, bool withDiameters)
{
    auto item = std::make_unique<TCatInsulItem>();
    item->SetSymbol(symbol);
    item->SetTyp(typ);
    item->SetDescription(QStringLiteral("Rohrisolierung"));
    item->SetMaterialL1(QStringLiteral("PE-Schaum"));
    item->SetA0_L1(0.033);
    item->SetA1_L1(0.0001);
    item->SetRoL1(30);
    item->SetTRmax(105);
    item->SetpiCHInst(true);
    // Pairs of diameter and thickness in millimetres; 22 appears twice, so one diameter offers two
    // thicknesses.
    const double sizes[][2] = {{22, 9}, {22, 13}, {28, 9}};
    for (const auto &size : sizes) {
        auto row = std::make_unique<TInsulDnItem>();
        if (withDiameters)
            row->SetDinsmm(size[0]);
        row->SetG1mm(size[1]);
        // The double is formatted without trailing zeros, giving ISO-9 and ISO-13.
        row->SetCatSymbol(QStringLiteral("ISO-%1").arg(size[1]));
        row->SetItemPrice(2.5);
        // Inserting at the current count appends, which keeps the rows in table order.
        item->InsertDnItem(item->GetDnCount(), std::move(row));
    }
    return item;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("insulations"), QStringLiteral("Isolierungen.insu"),
                          InsulationCatalogueVerInfo(), [&](TCat &cat) {
        // One insulation of each kind: the round one has a diameter in every row, the mat has
        // none.
        cat.AddItem(SeedInsulation(QStringLiteral("RUND"), ikRound, true).release(), false);
        cat.AddItem(SeedInsulation(QStringLiteral("MATTE"), ikMat, false).release(), false);
    });
}

// What the program asks of a loaded insulation.
void Exercise(TCat &, TCatInsulItem &item)
{
    // In metres, 0.022 with 0.009 or 0.013 asks for seeded sizes, while 0.012 and 0.1 fit no
    // seeded diameter. The value -1e17 checks that an absurd diameter still gets an answer.
    for (double pipe : {0.012, 0.022, 0.1, -1e17})
        for (double g : {0.009, 0.013})
            item.IsThicknessOffered(pipe, g);
    // At most 40 rows are asked, so an input with very many rows stays quick.
    for (int r = 0; r < item.GetDnCount() && r < 40; ++r)
        item.GetDnItem(r)->GetSize();
    item.LayerLambda(0, 55);
}

// Exercise is handed over as a callback and receives each item already typed as TCatInsulItem, so
// it needs no cast of its own.
void Run(const QByteArray &data)
{
    RunCatalogueFileItems<TCatInsulItem>(data, CatalogueName(), InsulationCatalogueVerInfo(),
                                         QStringLiteral("insulation catalogue"), Exercise);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
