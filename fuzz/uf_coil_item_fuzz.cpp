// An underfloor coil placed in a room, headerless as it stands inside a room's record, plain and
// compressed. The construction catalogue holds one construction and the coils module exists, so
// that the coil links its construction, answers its effective values, checks its data and results
// and computes its pressure drop; a coil read must write what it read.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "records/values/ErrorsWriter.h"
#include "tables/TablesRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/coils/DatUFRadiators.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"

#include <memory>

namespace {

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterTablesClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterUnderfloorClasses();
    // The modules live for the whole run (held here: the module lists hold them only weakly).
    static auto *constructions = new TDM_CatUFRadiators;
    auto construction = std::make_unique<TCatUFRadiatorItem>();
    construction->SetSymbol(QStringLiteral("FH1"));
    constructions->Cat()->AddItem(construction.release(), false);
    static TDM_DatUFRadiators *module = new TDM_DatUFRadiators;
    (void)module;
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("coil"), 0, [](TObjectStream &s) {
        TDatUFRadiator coil;
        coil.SetD_DisplaySymbol(QStringLiteral("FH1"));
        coil.SetD_Location(1);
        coil.SetD_ForA(QStringLiteral("12.5"));
        coil.SetD_ForAp(QStringLiteral("2"));
        coil.SetD_ForT(QStringLiteral("0.15"));
        coil.SetD_ForLConnPipe(QStringLiteral("4"));
        coil.SetD_FloorCovering(254);
        coil.SetD_FloorCoveringResistance(0.1);
        coil.SetD_RoomUnderDisplaySymbol(QStringLiteral("K01"));
        coil.Store(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("coil-stored-symbol"), 0, [](TObjectStream &s) {
        TDatUFRadiator coil;
        coil.SetD_DisplaySymbol(QStringLiteral("FH1\tSHOWN"));
        coil.SetD_ForApr(QStringLiteral("40"));
        coil.SetD_ACoverAll(1);
        coil.Store(s);
    });
}

void Use(TDatUFRadiator &coil)
{
    coil.GetA();
    coil.GetAp();
    coil.GetTp();
    coil.GetLocation();
    coil.GetACoverAll();
    coil.GetFloorCoveringResistance();
    coil.GetRTop();
    coil.GetDnPrim();
    coil.GetR_LPipeTot();
    coil.BendCount();
    coil.CalcCoilPressureDrop();
    coil.BuildItemHint(0);
    TErrorsWriter writer;
    TErrorsWriterScope scope(&writer);
    bool ok = false;
    TCheckCounts counts;
    coil.CheckData(ok, counts);
    coil.CheckResults(ok, counts);
    StoreAndCopy(coil, true);
}

void Run(const QByteArray &data)
{
    ReadFuzzItem<TDatUFRadiator>(SplitFuzzInput(data), Use);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
