#pragma once
// What the pipe catalogue module asks of the valve and fitting catalogue modules above it: the
// item types of a pipe's embedded valve and fitting catalogues, the fall-back finds by display
// symbol, and the name of the pipe manifold fitting kind (33). The valve layer installs one
// implementation at start-up; without it nothing is found, no types are given and the name is empty.
#include <QString>

class TCatItem;
class TCustomCat;
class TCustomLookUp;
class TQXDBRecord;

// The catalogues embedded in a catalogue pipe, by the module they take their items from.
enum class TPipeEmbeddedKind { Valves, Fittings, Connections, Sets };

class TPipeValveModules {
public:
    virtual ~TPipeValveModules();
    // Items of the valve and of the fittings catalogue module by display symbol (case ignored).
    virtual TCatItem *FindValve(const QString &displaySymbol) const = 0;
    virtual TCatItem *FindFitting(const QString &displaySymbol) const = 0;
    // The item-type look-ups of valves and of fittings (for a pipe's embedded catalogues).
    virtual TCustomLookUp *ValveTypes() const = 0;
    virtual TCustomLookUp *FittingTypes() const = 0;
    // The name of the pipe manifold fitting kind.
    virtual QString ManifoldKindName() const = 0;
    // The catalogue whose item types and events an embedded catalogue of that kind takes; none
    // in the base.
    virtual TCustomCat *SourceCatalogue(TPipeEmbeddedKind) const { return nullptr; }
    // The fittings module's record of a pipe's joint symbols; none in the base.
    virtual TQXDBRecord *ConnSystemRecord() const { return nullptr; }
};

// The installed modules; none until the valve layer installs them.
TPipeValveModules *PipeValveModules();
void SetPipeValveModules(TPipeValveModules *modules);

// Installs modules for its lifetime and restores the previous ones on every exit.
class TPipeValveModulesScope {
public:
    explicit TPipeValveModulesScope(TPipeValveModules *modules)
        : FPrevious(PipeValveModules())
    {
        SetPipeValveModules(modules);
    }
    ~TPipeValveModulesScope() { SetPipeValveModules(FPrevious); }
    TPipeValveModulesScope(const TPipeValveModulesScope &) = delete;
    TPipeValveModulesScope &operator=(const TPipeValveModulesScope &) = delete;

private:
    TPipeValveModules *FPrevious;
};
