/*
 * Maps each place of a project part to its module name and to the factory installed for it, both
 * kept in arrays indexed by the enum's value. An out-of-range place is tolerated: it gives an
 * empty name, its install is ignored and its factory is an empty one.
 */
#include "project/document/ProjectPartPlaces.h"

namespace {
// The order must match TProjectPartPlace, because the enum value is the index: Var is 2 and gives
// DM_DatVar.
constexpr const char *KPlaceNames[KProjectPartCount] = {
    "DM_DatStandards",      "DM_DatClimat",       "DM_DatVar",          "DM_DatProject",
    "DM_DatBuilding",       "DM_DatDesigner",     "DM_DatCOCommon",     "DM_DatFloorsCommon",
    "DM_DatRoomGroupsCommon", "DM_DatHeatSourcesCOCommon", "DM_DatDZTCommon", "DM_DatPipesCommon",
    "DM_DatRadiatorsCommon", "DM_DatUFRadiatorsCommon", "DM_DatZRG",        "DM_DatFloors",
    "DM_DatRoomGroups",     "DM_DatRoomsZRG",     "DM_DatPipes",        "DM_DatRadiators",
    "DM_DatUFRadiators",    "DM_PrnZRGResults"};
} // namespace

QString ProjectPartPlaceName(TProjectPartPlace place)
{
    const int index = int(place);
    return index >= 0 && index < KProjectPartCount ? QString::fromLatin1(KPlaceNames[index]) : QString();
}

void TProjectPartFactories::Install(TProjectPartPlace place, TProjectPartFactory factory)
{
    const int index = int(place);
    if (index >= 0 && index < KProjectPartCount)
        FFactories[size_t(index)] = std::move(factory);
}

const TProjectPartFactory &TProjectPartFactories::Factory(TProjectPartPlace place) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const TProjectPartFactory none;
    const int index = int(place);
    return index >= 0 && index < KProjectPartCount ? FFactories[size_t(index)] : none;
}

TProjectPartFactories &ProjectPartFactories()
{
    static TProjectPartFactories factories;
    return factories;
}
