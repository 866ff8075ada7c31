// The project's pipe-type table: the pipe catalogue module's part of a project file (the types
// with their DN rows as field-value lists, the project defaults, the selection switches and the
// pipe selections), headerless (first byte 0; bit 7: compressed), read against a catalogue of
// two pipes; then the table is used and stored again.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/modules/CatDataModule.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/CatPipeItem.h"
#include "pipes/CatPipesModule.h"
#include "pipes/DatPipeType.h"
#include "pipes/PipeDnItem.h"
#include "pipes/PipesRegistration.h"
#include "records/RecordsRegistration.h"
#include "records/fields/FloatFields.h"
#include "records/values/ErrorsWriter.h"

#include <QDir>

namespace {

TDM_CatPipes *GModule = nullptr;

std::unique_ptr<TCatPipeItem> SeedPipe(const QString &symbol, qint32 typ, int rows)
{
    auto pipe = std::make_unique<TCatPipeItem>();
    pipe->SetTyp(typ);
    pipe->SetSymbol(symbol);
    pipe->SetK(0.000007);
    pipe->SetBetaConn(1.0);
    for (int i = 0; i < rows; ++i) {
        auto row = std::make_unique<TPipeDnItem>();
        row->SetDnom(15 + 5 * i);
        row->SetDout((16 + 5 * i) / 1000.0);
        row->SetDins((12 + 5 * i) / 1000.0);
        row->SetRemoved(i == 1);
        pipe->SetDnItem(i, std::move(row));
    }
    return pipe;
}

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterCatalogueClasses();
    RegisterPipesClasses();
    const QString folder = FuzzScratchFolder() + QStringLiteral("/Dane");
    QDir().mkpath(folder);
    TCat cat;
    cat.AddItem(SeedPipe(QStringLiteral("PE-X"), 2, 3).release(), false);
    cat.AddItem(SeedPipe(QStringLiteral("FE"), 1, 2).release(), false);
    cat.StoreToFile(folder + QStringLiteral("/Rury.pipe"), &PipeCatalogueVerInfo(), true);
    SetCatalogueDataFolder(folder);
    SetUserCatalogueFolder(folder + QStringLiteral("/user"));
    // Lives for the whole run (held here: the module lists hold it only weakly).
    static TDM_CatInsulations *module = new TDM_CatInsulations;
    (void)module;
    GModule = new TDM_CatPipes();
    GModule->LoadCatalogues(false);
}

void Seeds(TFuzzSeeds &seeds)
{
    GModule->ClearProjectPipeTypes(true);
    // The field-value lists go back to patch their counts, so the seeds are uncompressed.
    seeds.Add(QStringLiteral("empty"), FuzzSeed(0, false, [](TObjectStream &stream) { GModule->StoreProjectPart(stream); }));
    TDatPipeType *a = GModule->GetProjectPipeType(0);
    a->SetDisplaySymbol(QStringLiteral("PE-X"));
    a->FD_ForK = QStringLiteral("0.02");
    a->FD_InsulationDisplaySymbol = QStringLiteral("70%");
    a->GetDnItem(0)->SetD_EnabledExt(0);
    a->GetDnItem(2)->FD_ForWmaxCH = QStringLiteral("1.2");
    a->GetDnItem(2)->SetRemarks(QStringLiteral("Keller"));
    GModule->GetProjectPipeType(3)->SetDisplaySymbol(QStringLiteral("FE"));
    GModule->PF_RMaxCH->SetAsFloat(200);
    seeds.Add(QStringLiteral("types"), FuzzSeed(0, false, [](TObjectStream &stream) { GModule->StoreProjectPart(stream); }));
}

void Run(const QByteArray &data)
{
    TErrorsWriter messages;
    TErrorsWriterScope scope(&messages);
    const TFuzzInput input = SplitFuzzInput(data);
    if (input.Variant != 0)
        return;
    const bool read = ReadsWithinContract([&] {
        auto stream = FuzzStream(input);
        GModule->LoadProjectPart(*stream);
        FinishFuzzStream(*stream);
    });
    if (!read) {
        GModule->ClearProjectPipeTypes(true);
        return;
    }
    // What the program does with a loaded table: the check, the type list, the limits per row.
    GModule->CheckProjectPipeTypes();
    GModule->UpdateProjectDataPipes();
    for (int i = 0; i < 18; ++i) {
        TDatPipeType *type = GModule->GetProjectPipeType(i);
        if (!type)
            continue;
        for (int r = 0; r < type->GetDnCount(); ++r) {
            type->IsRowEnabled(r);
            type->RowWmaxCH(r);
            type->RowK(r);
        }
        type->GetInsulationDisplaySymbol();
    }
    ReadsWithinContract([&] {
        TObjectStream out;
        GModule->StoreProjectPart(out);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
