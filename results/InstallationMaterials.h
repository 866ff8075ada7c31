#pragma once
// What the installation items below the results layer hand to the material sets: results'
// registration installs these adapters into the lower layers' seams. An adapter offers the item
// to the set the container names for its kind, and does nothing while no set is named.
#include "rooms/radiators/RadiatorMaterialsSeam.h"
#include "underfloor/coils/UFCoilMaterialsSeam.h"
#include "valves/runs/MaterialListsSeam.h"

class TResultsRadiatorMaterials : public TRadiatorMaterials {
public:
    // Offers the radiator to the radiators set of DM_ResMatSets under the symbol.
    void AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator) override;
};

// Coils go to the underfloor set of the program's container.
class TResultsUFCoilMaterials : public TUFCoilMaterials {
public:
    void AddInstItemBySymbol(const QString &symbol, TDatUFRadiatorCustom &coil) override;
};

// Pipe runs go to the pipes set; valves on runs to the valve set's own list, with their pipe's
// symbol; valves and fittings of the room groups to the lists of their pipe in the valve and
// fitting sets; insulations have no set and are not listed.
class TResultsMaterialLists : public TMaterialLists {
public:
    void AddInstItemBySymbol(TMaterialSetKind set, const QString &symbol, TCustomDatInstItem *item) override;
    void AddInstItemToGroup(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                            TCustomDatInstItem *item) override;
    void AddInstItem(TMaterialSetKind set, const QString &pipeSymbol, const QString &symbol,
                     TCustomDatInstItem *item) override;
};

// The adapters of the program (made once).
TResultsRadiatorMaterials &ResultsRadiatorMaterials();
TResultsUFCoilMaterials &ResultsUFCoilMaterials();
TResultsMaterialLists &ResultsMaterialLists();
