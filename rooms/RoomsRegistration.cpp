#include "rooms/RoomsRegistration.h"

#include "catalogue/CustomCat.h"
#include "lib/streams/StreamRegistry.h"
#include "project/ProjectPartPlaces.h"
#include "rooms/CatHeatSourceItem.h"
#include "rooms/CatHeatSourceSeriesItem.h"
#include "rooms/CatFamilyItem.h"
#include "rooms/CatRadiatorFamilies.h"
#include "rooms/CatRadiatorItem.h"
#include "rooms/CatRadiatorsSeriesItem.h"
#include "rooms/DatHeatSourcesCOCommon.h"
#include "rooms/DatRadiator.h"
#include "rooms/DatRadiators.h"
#include "rooms/DatRadiatorsCommon.h"
#include "rooms/DatRoomGroup.h"
#include "rooms/DatRoomGroups.h"
#include "rooms/DatRoomGroupsCommon.h"
#include "rooms/DatRoomZRG.h"
#include "rooms/DatRoomsZRG.h"
#include "rooms/RoomReceivers.h"
#include "rooms/SettingsModuleLinks.h"
#include "underfloor/coils/DatUFRadiators.h"

namespace {
// The room symbols of a coil choose a room in the rooms catalogue's selection window.
bool ChooseRoomSymbol(QObject *, const std::function<void(const QString &)> &setText, const QString &text)
{
    TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    if (!cat || !setText)
        return false;
    QString chosen;
    if (cat->ExecuteSelectDlg(text, nullptr, chosen, 0, 0, nullptr))
        setText(chosen);
    return true;
}

template <class T> TProjectPartFactory PartFactory()
{
    return [](QObject *owner) -> TDM_CustomDatItem * { return new T(owner); };
}
} // namespace

void RegisterRoomsClasses()
{
    InstallSettingsModuleLinks();
    TDM_CustomDatUFRadiators::RoomChooser() = ChooseRoomSymbol;
    TProjectPartFactories &factories = ProjectPartFactories();
    factories.Install(TProjectPartPlace::RoomGroupsCommon, PartFactory<TDM_DatRoomGroupsCommon>());
    factories.Install(TProjectPartPlace::HeatSourcesCOCommon, PartFactory<TDM_DatHeatSourcesCOCommon>());
    factories.Install(TProjectPartPlace::RadiatorsCommon, PartFactory<TDM_DatRadiatorsCommon>());
    factories.Install(TProjectPartPlace::RoomGroups, PartFactory<TDM_DatRoomGroups>());
    factories.Install(TProjectPartPlace::RoomsZRG, PartFactory<TDM_DatRoomsZRG>());
    factories.Install(TProjectPartPlace::Radiators, PartFactory<TDM_DatRadiators>());
    RadiatorCatalogueVerInfo();
    HeatSourceCatalogueVerInfo();
    CatRadiatorFamiliesVerInfo();
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStreamClass<TCatRadiatorItem>();
    RegisterStreamClass<TCatRadiatorsSeriesItem>();
    RegisterStreamClass<TCatFamilyItem>();
    RegisterStreamClass<TCatRadiatorFamilyItem>();
    RegisterStreamClass<TDatRadiator>();
    RegisterStreamClass<TDatRoomZRG>();
    RegisterStreamClass<TDatRoomGroup>();
    RegisterStreamClass<TDatRad_InRoom>();
    RegisterStreamClass<TDatUFRad_InRoom>();
    RegisterStreamClass<TCatHeatSourceCOItem>();
    RegisterStreamClass<TCatHeatSourceCOSeriesItem>();
}
