#pragma once
// What the radiator catalogue needs of the layers above it: the valve items built into radiators
// and the valve catalogue module (installed by the valves subsystem), and the specific heat of
// water (installed by the pipes subsystem). With nothing installed the built-in valve catalogue
// has no item types, no handlers and no file, and the specific heat is the fixed 4186 J/(kg K).
#include <QtGlobal>
#include <functional>

class TCustomCat;
class TCustomLookUp;
class TFileVerInfo;

// A valve catalogue item as a radiator asks it (its type code is the item's GetTyp).
class TRadiatorValveItem {
public:
    virtual ~TRadiatorValveItem();
    // The set of the diameter indexes the valve exists in (bit d: diameter index d).
    virtual quint32 GetDnSet() const = 0;
};

// The valve type of a valve built into the radiator with the connection on its side: the radiator
// then carries its built-in valve on the side opposite to the pipes.
constexpr qint32 KSideConnectedOneTubeValveTyp = 83;

struct TRadiatorCatalogueServices {
    // The signatures of valve catalogue files; none: the built-in valve file is not opened.
    std::function<TFileVerInfo *()> ValveFileVerInfo;
    // The item-type look-up of the valve catalogue module.
    std::function<TCustomLookUp *()> ValveTypesLookUp;
    // Gives a catalogue of valves the valve catalogue module's handlers (item window, selection
    // change, new item, insertion query, loading and storing).
    std::function<void(TCustomCat &cat)> AttachValveHandlers;
    // Specific heat of water (J/(kg K)) at a temperature (°C).
    std::function<double(double t)> WaterSpecificHeat;
    // The editable pipe and valve catalogues, where the members of pipe and valve families are.
    std::function<TCustomCat *()> PipeCatalogue;
    std::function<TCustomCat *()> ValveCatalogue;
};

TRadiatorCatalogueServices &RadiatorCatalogueServices();

// The entry points with their defaults.
TFileVerInfo *RadiatorValveFileVerInfo();
TCustomLookUp *RadiatorValveTypesLookUp();
void AttachRadiatorValveHandlers(TCustomCat &cat);
double RadiatorWaterSpecificHeat(double t);
// None while the pipes (valves) subsystem has installed nothing.
TCustomCat *FamilyPipeCatalogue();
TCustomCat *FamilyValveCatalogue();

// Installs services for its lifetime and puts the previous ones back on every exit.
class TRadiatorCatalogueServicesScope {
public:
    explicit TRadiatorCatalogueServicesScope(TRadiatorCatalogueServices services)
        : FSaved(RadiatorCatalogueServices())
    {
        RadiatorCatalogueServices() = std::move(services);
    }
    ~TRadiatorCatalogueServicesScope() { RadiatorCatalogueServices() = std::move(FSaved); }
    TRadiatorCatalogueServicesScope(const TRadiatorCatalogueServicesScope &) = delete;
    TRadiatorCatalogueServicesScope &operator=(const TRadiatorCatalogueServicesScope &) = delete;

private:
    TRadiatorCatalogueServices FSaved;
};
