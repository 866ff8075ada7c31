#pragma once
// What the radiator design settings need of the catalogues above the rooms layer: the pipe
// catalogue (connecting pipes), the valve catalogue (valves and manifolds) and the underfloor system
// elements (manifold cabinets). The pipes, valves and underfloor subsystems install an
// implementation at start-up; without one every look-up finds nothing, so the settings keep their
// texts and check only their own fields. Tests install fakes through TSettingsCataloguesScope.
#include <QString>

class TCatItem;

class TSettingsCatalogues {
public:
    virtual ~TSettingsCatalogues();
    // The pipe of a symbol (display symbol or symbol) in the pipe catalogue; none when absent.
    virtual TCatItem *FindPipe(const QString &symbol) = 0;
    // The valve catalogue item of a symbol (valves, connection sets, manifolds); none when absent.
    virtual TCatItem *FindValve(const QString &symbol) = 0;
    // The underfloor system element of a symbol when it is a manifold cabinet; none otherwise.
    virtual TCatItem *FindManifoldCabinet(const QString &symbol) = 0;
    // Whether the element catalogue holds a visible manifold cabinet of the producer.
    virtual bool HasVisibleManifoldCabinet(const QString &producer) = 0;
};

// The installed catalogues; none until a higher layer installs them.
TSettingsCatalogues *SettingsCatalogues();
void SetSettingsCatalogues(TSettingsCatalogues *catalogues);

// Installs catalogues for its lifetime and puts the previous ones back on every exit.
class TSettingsCataloguesScope {
public:
    explicit TSettingsCataloguesScope(TSettingsCatalogues *catalogues)
        : FSaved(SettingsCatalogues())
    {
        SetSettingsCatalogues(catalogues);
    }
    ~TSettingsCataloguesScope() { SetSettingsCatalogues(FSaved); }
    TSettingsCataloguesScope(const TSettingsCataloguesScope &) = delete;
    TSettingsCataloguesScope &operator=(const TSettingsCataloguesScope &) = delete;

private:
    TSettingsCatalogues *FSaved;
};
