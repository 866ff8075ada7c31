#pragma once
// The 22 places of the project parts, in the order in which the root module registers them and so
// in the order of their data in every project file. Each layer's start-up hands in the factories
// of its parts; the root module makes the parts from them (CreateParts) and registers them.
#include <QString>
#include <array>
#include <functional>

class QObject;
class TDM_CustomDatItem;

enum class TProjectPartPlace : int {
    Standards,
    Climat,
    Var,
    Project,
    Building,
    Designer,
    COCommon,
    FloorsCommon,
    RoomGroupsCommon,
    HeatSourcesCOCommon,
    DZTCommon,
    PipesCommon,
    RadiatorsCommon,
    UFRadiatorsCommon,
    DatZRG,
    Floors,
    RoomGroups,
    RoomsZRG,
    Pipes,
    Radiators,
    UFRadiators,
    PrnZRGResults,
};

constexpr int KProjectPartCount = 22;

// The module name of the part of a place ("DM_DatStandards", ...).
QString ProjectPartPlaceName(TProjectPartPlace place);

// Makes the part of a place, owned by Owner (a catalogue module answers its project part).
using TProjectPartFactory = std::function<TDM_CustomDatItem *(QObject *owner)>;

class TProjectPartFactories {
public:
    // A second factory for a place replaces the first.
    void Install(TProjectPartPlace place, TProjectPartFactory factory);
    const TProjectPartFactory &Factory(TProjectPartPlace place) const;
    bool Has(TProjectPartPlace place) const { return bool(Factory(place)); }

private:
    std::array<TProjectPartFactory, KProjectPartCount> FFactories;
};

TProjectPartFactories &ProjectPartFactories();
