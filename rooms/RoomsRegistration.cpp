/*
 * Connects the rooms layer to the rest of the program at start-up. It installs the settings links,
 * the room chooser for coils and a factory for each of its project parts, then calls the catalogue
 * signature functions and registers the stream classes. The project can create these parts through
 * the factories without knowing their classes. Everything up to the static flag runs again on a
 * repeated call, while the stream classes are registered once.
 */
#include "rooms/RoomsRegistration.h"

#include "catalogue/catalogues/CustomCat.h"
#include "lib/streams/StreamRegistry.h"
#include "project/document/ProjectPartPlaces.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"
#include "rooms/SettingsModuleLinks.h"
#include "rooms/families/CatFamilyItem.h"
#include "rooms/families/CatRadiatorFamilies.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/groups/DatRoomGroupsCommon.h"
#include "rooms/heatsources/DatHeatSourcesCOCommon.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/radiators/DatRadiatorsCommon.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/coils/DatUFRadiators.h"

namespace {
// The room symbols of a coil choose a room in the rooms catalogue's selection window.
bool ChooseRoomSymbol(QObject *, const std::function<void(const QString &)> &setText, const QString &text)
{
    // The result tells whether a choice could be offered, not whether a room was chosen: it is
    // false without a catalogue or a setText callback.
    TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    if (!cat || !setText)
        return false;
    QString chosen;
    // The text changes only when the dialog is accepted; a cancelled dialog leaves it alone and
    // still returns true below.
    if (cat->ExecuteSelectDlg(text, nullptr, chosen, 0, 0, nullptr))
        setText(chosen);
    return true;
}

// Wraps the constructor of T in a factory that returns the part as a TDM_CustomDatItem, so T must
// derive from that class and accept an owner.
template <class T> TProjectPartFactory PartFactory()
{
    return [](QObject *owner) -> TDM_CustomDatItem * { return new T(owner); };
}
} // namespace

void RegisterRoomsClasses()
{
    InstallSettingsModuleLinks();
    // RoomChooser gives a reference to the chooser kept by the underfloor class, so this
    // assignment replaces whatever was set there.
    TDM_CustomDatUFRadiators::RoomChooser() = ChooseRoomSymbol;
    TProjectPartFactories &factories = ProjectPartFactories();
    factories.Install(TProjectPartPlace::RoomGroupsCommon, PartFactory<TDM_DatRoomGroupsCommon>());
    factories.Install(TProjectPartPlace::HeatSourcesCOCommon, PartFactory<TDM_DatHeatSourcesCOCommon>());
    factories.Install(TProjectPartPlace::RadiatorsCommon, PartFactory<TDM_DatRadiatorsCommon>());
    factories.Install(TProjectPartPlace::RoomGroups, PartFactory<TDM_DatRoomGroups>());
    factories.Install(TProjectPartPlace::RoomsZRG, PartFactory<TDM_DatRoomsZRG>());
    factories.Install(TProjectPartPlace::Radiators, PartFactory<TDM_DatRadiators>());
    // The return values of these three are not used; they are called for their effect alone.
    RadiatorCatalogueVerInfo();
    HeatSourceCatalogueVerInfo();
    CatRadiatorFamiliesVerInfo();
    // Guards the stream registry against a second registration of the same classes. A new stream
    // class belongs below this check, while a step that must be repeated on every call belongs
    // above it.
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
