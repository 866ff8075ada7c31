// A room of the building tree with its radiator and coil links, headerless as it stands inside the
// rooms part of a project, plain and compressed. A room read answers its effective values, copies
// and writes again.
#include "FuzzSupport.h"

#include "catalogue/CatalogueRegistration.h"
#include "lib/LibRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "project/ProjectRegistration.h"
#include "records/RecordsRegistration.h"
#include "rooms/RoomsRegistration.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "tables/TablesRegistration.h"
#include "underfloor/UnderfloorRegistration.h"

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
}

void Seeds(TFuzzSeeds &seeds)
{
    seeds.AddPlainAndCompressed(QStringLiteral("room"), 0, [](TObjectStream &s) {
        TDatRoomZRG room;
        room.SetSymbol(QStringLiteral("1.02"));
        room.SetD_RoomType(2);
        room.SetD_ForA(QStringLiteral("14.5"));
        room.SetD_ForHpar(QStringLiteral("0.9"));
        room.SetD_ExternalWalls(2);
        room.SetD_HasUFSystemServomotorExt(0);
        room.InsertRadiatorLink(1);
        room.Radiator(1)->SetD_ForNL(QStringLiteral("900"));
        room.Coil(0)->SetD_ForA(QStringLiteral("8"));
        room.Store(s);
    });
    seeds.AddPlainAndCompressed(QStringLiteral("room-empty"), 0, [](TObjectStream &s) {
        TDatRoomZRG room;
        room.FreeRadiatorLink(0);
        room.FreeCoilLink(0);
        room.Store(s);
    });
}

void Use(TDatRoomZRG &room)
{
    room.GetDescription();
    room.GetApUFRad();
    room.GetHeight();
    room.GetR_HeatingSystem();
    room.GetR_AUFRad();
    room.GetTiHBottom();
    room.HasCoilsWithOwnData(false);
    for (qint32 i = 0; i < room.RadiatorLinkCount(); ++i) {
        room.Radiator(i)->GetHmax();
        room.Radiator(i)->GetHasTV();
    }
    for (qint32 i = 0; i < room.CoilLinkCount(); ++i)
        room.Coil(i)->GetLocation();
    StoreAndCopy(room);
}

void Run(const QByteArray &data)
{
    ReadFuzzItem<TDatRoomZRG>(SplitFuzzInput(data), Use);
}

} // namespace

ZRG_FUZZ_TARGET(Init, Seeds, Run)
