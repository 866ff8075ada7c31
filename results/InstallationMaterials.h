#pragma once
// What the installation items below the results layer hand to the material sets: results'
// registration installs these adapters into the lower layers' seams. An adapter offers the item
// to the set the container names for its kind, and does nothing while no set is named.
#include "rooms/RadiatorMaterialsSeam.h"

class TResultsRadiatorMaterials : public TRadiatorMaterials {
public:
    // Offers the radiator to the radiators set of DM_ResMatSets under the symbol.
    void AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator) override;
};

// The adapters of the program (made once).
TResultsRadiatorMaterials &ResultsRadiatorMaterials();
