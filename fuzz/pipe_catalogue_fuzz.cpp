// The pipe catalogue "Rury.pipe": its pipes with their diameter rows and embedded catalogues, read
// by the catalogue from memory through the catalogue file hook, then attached and used; and the
// 16-bit record of a pipe, headerless (first byte 1; bit 7: compressed).
#include "CatalogueFuzz.h"
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CatCollection.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/producers/CatProdItem.h"
#include "lib/LibRegistration.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/MemoryFileStream.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatPipeItem.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipeEmbeddedCat.h"
#include "pipes/PipesRegistration.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"

#include <QFile>

namespace {

QString CatalogueName() { return FuzzScratchFolder() + QStringLiteral("/Rury.pipe"); }

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    InstallCatalogueBytes(&PipeCatalogueVerInfo);
}

// A pipe as the catalogue holds it: rows, connector symbols, legacy texts and items of the
// catalogue layer in its embedded catalogues (the reducer and a 90-degree bend among them).
std::unique_ptr<TCatPipeItem> SeedPipe(qint32 rows)
{
    auto pipe = std::make_unique<TCatPipeItem>();
    pipe->SetTyp(3);
    pipe->SetSymbol(QStringLiteral("CU"));
    pipe->SetDescription(QStringLiteral("Kupferrohr"));
    pipe->SetBetaConn(1.1);
    pipe->SetK(0.0000015);
    pipe->SetRo(8900);
    pipe->SetC1H(10);
    pipe->SetC2H(0.8);
    pipe->SetMH(0.25);
    pipe->SetPipesConn(6);
    pipe->SetDnCollarMin(22);
    pipe->SetHasConnData(true);
    for (qint32 i = 0; i < rows; ++i) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(12 + 3 * i);
        row->SetDngInd(quint8(i));
        row->SetDout((12 + 3 * i) / 1000.0);
        row->SetDins((10 + 3 * i) / 1000.0);
        row->SetCatSymbol(QStringLiteral("CU-%1").arg(i));
        row->SetItemPrice(2.5 + i);
        pipe->SetDnItem(i, std::move(row));
    }
    pipe->SetConnSymbol(0, QStringLiteral("MUFA"));
    pipe->SetLegacyText(3, QStringLiteral("alt"));
    auto add = [](TCustomCat *cat, const QString &symbol) {
        auto *item = new TCatProdItem();
        item->SetSymbol(symbol);
        cat->AddItem(item, false);
    };
    add(pipe->GetValveCat(), QStringLiteral("REDUKCJA"));
    add(pipe->GetValveCat(), QStringLiteral("KOLANO90"));
    add(pipe->GetFittingCat(), QStringLiteral("MUFA"));
    add(pipe->GetConnCat(), QStringLiteral("ANSCHLUSS"));
    add(pipe->GetSetCat(), QStringLiteral("GARNITUR"));
    return pipe;
}

void Seeds(TFuzzSeeds &seeds)
{
    AddCatalogueFileSeeds(seeds, QStringLiteral("pipes"), QStringLiteral("Rury.pipe"),
                          PipeCatalogueVerInfo(), [&](TCat &cat) {
        cat.AddItem(SeedPipe(3).release(), false);
        cat.AddItem(SeedPipe(0).release(), false);
    });
    for (bool z : {false, true}) {
        const QByteArray record = FuzzSeed(
            1, z, [](TObjectStream &stream) { SeedPipe(2)->Store16(stream); }, false);
        seeds.Add(z ? QStringLiteral("pipe16-z") : QStringLiteral("pipe16"), record);
    }
}

// What the program does with a loaded pipe: attaching, the hydraulics of every row, texts.
void Exercise(TCat &cat, TCatPipeItem &pipe)
{
    pipe.SetOwnerCat(&cat);
    for (int row = 0; row <= pipe.GetDnCount() && row < 40; ++row) {
        pipe.CalcPressureDrop(row, 0.0003, 60, 10, 5, pipe.GetK(), 0);
        pipe.HeatOutput(row, 70, 20, 0.05, 8, 2, 0);
        pipe.ReducerKv(row);
        pipe.ExpansionKv(row, 0.5);
        pipe.GetDnText(row, true);
    }
}

void Run(const QByteArray &data)
{
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    RunCatalogueFileItems<TCatPipeItem>(data, CatalogueName(), PipeCatalogueVerInfo(),
                                        QStringLiteral("pipe catalogue"), Exercise);
    // The 16-bit pipe record.
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant == 1) {
        ReadsWithinContract([&] {
            auto stream = FuzzStream(input, false);
            TCatPipeItem pipe;
            pipe.Load16(*stream);
            FinishFuzzStream(*stream);
            TCat owner;
            pipe.SetOwnerCat(&owner);
            pipe.UnitPressureLoss(0, 0.0002, 60, pipe.GetK(), 0);
            TObjectStream out;
            out.SetTextWidth(false);
            pipe.Store16(out);
        });
    }
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
