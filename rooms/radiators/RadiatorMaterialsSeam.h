#pragma once
// What the radiators placed in rooms hand to the bill of materials: the radiators material set of
// the results subsystem adds a radiator under its symbol. The results subsystem installs it; with
// nothing installed a radiator collects nowhere.
#include <QString>

class TDatRadiatorCustom;

class TRadiatorMaterials {
public:
    virtual ~TRadiatorMaterials();
    // Adds the radiator to the material list of the radiators material set under the symbol.
    virtual void AddInstItemBySymbol(const QString &symbol, TDatRadiatorCustom &radiator) = 0;
};

// The installed material set; none until the results subsystem installs it (not owned).
TRadiatorMaterials *&RadiatorMaterials();

// Installs a material set for its lifetime and puts the previous one back on every exit.
class TRadiatorMaterialsScope {
public:
    explicit TRadiatorMaterialsScope(TRadiatorMaterials *materials) : FSaved(RadiatorMaterials())
    {
        RadiatorMaterials() = materials;
    }
    ~TRadiatorMaterialsScope() { RadiatorMaterials() = FSaved; }
    TRadiatorMaterialsScope(const TRadiatorMaterialsScope &) = delete;
    TRadiatorMaterialsScope &operator=(const TRadiatorMaterialsScope &) = delete;

private:
    TRadiatorMaterials *FSaved;
};
