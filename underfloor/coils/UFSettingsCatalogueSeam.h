#pragma once
// What the underfloor design settings need of catalogues that are not built in this layer: the
// valve catalogue (manifolds), the underfloor system elements (manifold cabinets), the underfloor
// construction catalogue with the project's default underfloor system, and the construction and
// plates catalogue modules whose project parts the settings carry in the project file. The modules
// that own them install an implementation at start-up; without one nothing is found, no default
// system is set, and the two project parts are written empty (an empty list of values and an
// empty look-up group each). Tests install fakes through TUFSettingsCataloguesScope.
#include <QString>

class TCatItem;
class TDM_CustomDatCat;

class TUFSettingsCatalogues {
public:
    virtual ~TUFSettingsCatalogues();
    // The valve catalogue item of a symbol (manifolds); none when absent.
    virtual TCatItem *FindValve(const QString &symbol) = 0;
    // The system element of a symbol when it is a manifold cabinet; none otherwise.
    virtual TCatItem *FindManifoldCabinet(const QString &symbol) = 0;
    // The construction of a symbol in the underfloor construction catalogue; none when absent.
    virtual TCatItem *FindConstruction(const QString &symbol) = 0;
    // The project's default underfloor system; none when none is set.
    virtual TCatItem *DefaultSystem() = 0;
    // The construction and plates catalogue modules (their project parts); none when not made.
    virtual TDM_CustomDatCat *ConstructionModule() = 0;
    virtual TDM_CustomDatCat *PlatesModule() = 0;
    // Updates the editing state of the default system's layer fields (screed, board, insulation,
    // damp-proof insulation, ceiling).
    virtual void UpdateDefaultSystemLayerFields() = 0;
};

// The installed catalogues; none until a module installs them.
TUFSettingsCatalogues *UFSettingsCatalogues();
void SetUFSettingsCatalogues(TUFSettingsCatalogues *catalogues);

// Installs catalogues for its lifetime and puts the previous ones back on every exit.
class TUFSettingsCataloguesScope {
public:
    explicit TUFSettingsCataloguesScope(TUFSettingsCatalogues *catalogues)
        : FSaved(UFSettingsCatalogues())
    {
        SetUFSettingsCatalogues(catalogues);
    }
    ~TUFSettingsCataloguesScope() { SetUFSettingsCatalogues(FSaved); }
    TUFSettingsCataloguesScope(const TUFSettingsCataloguesScope &) = delete;
    TUFSettingsCataloguesScope &operator=(const TUFSettingsCataloguesScope &) = delete;

private:
    TUFSettingsCatalogues *FSaved;
};
