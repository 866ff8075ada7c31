#pragma once
// What fittings ask of the program's unit table: the factor that turns a length unit into metres.
// Installed by the system module; without it no fitting has a size in base units.
#include <QtGlobal>

class TFittingUnits {
public:
    virtual ~TFittingUnits();
    // Metres per unit of a length unit code; the undefined real for any other code.
    virtual double LengthUnitToMetres(qint32 unit) const = 0;
};

TFittingUnits *FittingUnits();
// Installs the unit table and answers the one it replaces.
TFittingUnits *SetFittingUnits(TFittingUnits *units);

// Installs a unit table for a scope and restores the previous one on every exit.
class TFittingUnitsScope {
public:
    explicit TFittingUnitsScope(TFittingUnits *units)
        : FPrevious(SetFittingUnits(units))
    {
    }
    ~TFittingUnitsScope() { SetFittingUnits(FPrevious); }
    TFittingUnitsScope(const TFittingUnitsScope &) = delete;
    TFittingUnitsScope &operator=(const TFittingUnitsScope &) = delete;

private:
    TFittingUnits *FPrevious;
};
