#pragma once
// What the underfloor coils hand to the bill of materials: the underfloor material set of the
// results subsystem adds a coil under its symbol. The results subsystem installs it; with nothing
// installed a coil collects nowhere.
#include <QString>

class TDatUFRadiatorCustom;

class TUFCoilMaterials {
public:
    virtual ~TUFCoilMaterials();
    // Adds the coil to the material list of the underfloor material set under the symbol.
    virtual void AddInstItemBySymbol(const QString &symbol, TDatUFRadiatorCustom &coil) = 0;
};

// The installed material set; none until the results subsystem installs it (not owned).
TUFCoilMaterials *&UFCoilMaterials();

// Installs a material set for its lifetime and puts the previous one back on every exit.
class TUFCoilMaterialsScope {
public:
    explicit TUFCoilMaterialsScope(TUFCoilMaterials *materials) : FSaved(UFCoilMaterials())
    {
        UFCoilMaterials() = materials;
    }
    ~TUFCoilMaterialsScope() { UFCoilMaterials() = FSaved; }
    TUFCoilMaterialsScope(const TUFCoilMaterialsScope &) = delete;
    TUFCoilMaterialsScope &operator=(const TUFCoilMaterialsScope &) = delete;

private:
    TUFCoilMaterials *FSaved;
};
