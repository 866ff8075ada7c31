// A room group of the building tree with its control set, headerless as it stands inside the rooms
// part of a project, plain and compressed, in the current form and in the earlier one without
// cabinets. The construction module exists, so that the control set reads its keyed symbols. A
// group read answers its effective values, copies and writes again.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/groups/DatRoomGroup.h"
#include "tables/TablesRegistration.h"
#include "underfloor/UnderfloorRegistration.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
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
    RegisterRoomsClasses();
    // Lives for the whole run (held here: the module lists hold it only weakly).
    static TDM_CatUFRadiators *module = new TDM_CatUFRadiators;
    (void)module;
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("group"), 0, [](TObjectStream &s) {
        TDatRoomGroup group;
        group.SetSymbol(QStringLiteral("G1"));
        group.SetD_ManifofdDisplaySymbol(QStringLiteral("RV-8"));
        group.SetD_UFManifofdDisplaySymbol(QStringLiteral("FV-10"));
        group.SetD_UFManifofdBoxDisplaySymbol(QStringLiteral("FS-1"));
        group.SetD_ManifofdBoxDisplaySymbol(QStringLiteral("RS-1"));
        group.GetAutomationSystem()->SetD_DisplaySymbol(QStringLiteral("SYS-A"));
        group.GetAutomationSystem()->SetD_SilownikDisplaySymbol(QStringLiteral("S1"));
        group.GetAutomationSystem()->SetD_TermostatPokojowyDisplaySymbol(QStringLiteral("T1"));
        group.Store(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("group-earlier"), 0, [](TObjectStream &s) {
        TDatRoomGroup group;
        group.SetSymbol(QStringLiteral("G2"));
        group.TDatCustomBuildingPartWithChildItems::Store(s);
        s.WriteString(QStringLiteral("RV-8"));
        s.WriteString(QString());
        group.GetAutomationSystem()->Store(s);
    });
}

void Use(TDatRoomGroup &group)
{
    group.GetDescription();
    group.GetManifofdDisplaySymbol();
    group.GetUFManifofdBoxDisplaySymbol();
    group.GetAutomationSystem()->GetDisplaySymbol();
    group.GetAutomationSystem()->GetSilownikDisplaySymbol();
    group.GetAutomationSystem()->UsesProgrammer();
    StoreAndCopy(group);
}

void Run(const QByteArray &data)
{
    ReadFuzzItem<TDatRoomGroup>(SplitFuzzInput(data), Use);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
