// A radiator placed in a room, headerless as it stands inside a room's record, plain and
// compressed. Variants (low bit of the first byte): 0 the project form, 1 the old 16-bit form. The
// radiators module and a catalogue of one model exist, so that the radiator links, checks and
// answers its effective values; a radiator read must write what it read.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "catalogue/catalogues/CustomCat.h"
#include "lib/LibRegistration.h"
#include "lib/items/LinesItem.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/RadiatorRows.h"
#include "tables/TablesRegistration.h"
#include "underfloor/UnderfloorRegistration.h"

#include <memory>

namespace {

// Loads one radiator from each input in either its project or its 16-bit form, then queries,
// checks, stores and copies it. Init builds the surroundings once: a catalogue with a single model
// and the radiators module, both kept in these globals for the whole process. The seeds name that
// same model, so that a radiator read from them has something to link to. Run picks the loader
// from the variant and passes the radiator on to Use.
TDM_CatRadiators *GCatalogue = nullptr;
TDM_DatRadiators *GModule = nullptr;

void Init()
{
    RegisterLibClasses();
    RegisterRecordsClasses();
    RegisterTablesClasses();
    RegisterCatalogueClasses();
    RegisterProjectClasses();
    RegisterUnderfloorClasses();
    RegisterRoomsClasses();
    // Created only after all classes are registered, and before the radiators module.
    GCatalogue = new TDM_CatRadiators;
    auto model = std::make_unique<TCatRadiatorItem>();
    model->SetSymbol(QStringLiteral("CZL600"));
    model->SetTyp(1);
    model->SetH(0.6);
    model->SetH0(0.5);
    model->SetG0(0.06);
    model->SetLel(0.1);
    // The count of 6 is the one the project seed asks for, so that seed matches a size row.
    for (qint32 nel : {4, 6, 10}) {
        auto row = std::make_unique<TRadNItem>();
        row->SetNel(nel);
        model->InsertSizeRow(model->SizeCount(), std::move(row));
    }
    model->RecomputeMasks();
    // The model is finished, masks included, before the catalogue receives it; release() ends the
    // ownership here.
    GCatalogue->Cat()->AddItem(model.release(), false);
    GModule = new TDM_DatRadiators;
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("radiator"), 0, [](TObjectStream &s) {
        TDatRadiator radiator;
        radiator.SetD_DisplaySymbol(QStringLiteral("CZL600"));
        radiator.SetD_ForNL(QStringLiteral("6"));
        radiator.SetD_ForQpr(QStringLiteral("50"));
        // These fields take text, and this one holds a word where its neighbours hold numbers, so
        // the seed also covers text that does not parse as a number.
        radiator.SetD_ForLmax(QStringLiteral("MANGEL"));
        radiator.SetD_ForTsPrim(QStringLiteral("75"));
        radiator.SetD_Conn(3);
        radiator.SetD_HasTV(1);
        radiator.Store(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("radiator16"), 1, [](TObjectStream &s) {
        // The old form is written field by field. Order and widths must match what Load16 reads,
        // as one field too many or too few shifts everything after it.
        s.WriteInteger(0);
        const QString symbol = QStringLiteral("CZL600");
        // The symbol fills a fixed 15 words, padded with zeros: the six characters of CZL600 are
        // followed by nine zero words.
        for (int i = 0; i < 15; ++i)
            s.WriteWord(i < symbol.size() ? symbol.at(i).unicode() : 0);
        for (double value : {50.0, 1.05, 1.1})
            s.WriteReal48(value);
        s.WriteByte(4);
        s.WriteReal48(1.5);
        s.WriteWord('N');
        s.WriteWord(0);
        for (double value : {6.0, 0.0, 0.0})
            s.WriteReal48(value);
        for (int i = 0; i < 4; ++i)
            s.WriteByte(0);
    });
}

// Asks for the effective values first, then runs the data check, and stores and copies last, so
// that the stored radiator is one that has been through all of them.
void Use(TDatRadiator &radiator)
{
    radiator.GetNL();
    radiator.GetNLStr();
    radiator.GetHmax();
    radiator.GetConn();
    radiator.GetLt();
    radiator.GetLHGmax();
    radiator.GetR_PowerSuccess();
    radiator.BuildItemHint(0);
    bool ok = false;
    TCheckCounts counts;
    radiator.CheckData(ok, counts);
    StoreAndCopy(radiator, true);
}

void Run(const QByteArray &data)
{
    const TFuzzInput input = SplitFuzzInput(data);
    // Only the low bit counts, so every variant has a loader: 0 and 2 use the project form, 1 and
    // 3 the 16-bit form.
    ReadFuzzItem<TDatRadiator>(input, Use, [&](TDatRadiator &radiator, TObjectStream &stream) {
        (input.Variant & 1) ? radiator.Load16(stream) : radiator.Load(stream);
    });
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
