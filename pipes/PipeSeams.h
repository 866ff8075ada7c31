#pragma once
// What a catalogue pipe needs of the layers above it: the valve and fitting items of its embedded
// catalogues (which the valve item base implements), the limits of a project pipe type, and the
// fittings module and options of the pipe catalogue module (installed by those modules; without
// them nothing is found and every row is selectable).
//
// Slots (accessor: what it serves; who installs it):
// - PipeCatalogueHooks(), PipeValveModules(): fittings module; fitting-kind names; valve and
//   fitting modules of pipe types, the source catalogues of a pipe's embedded catalogues, the
//   fittings module's record of a pipe's joints (R_ConnSystem); installed by valves
//   (ValveModuleServices); pipes (kind names from the pipe catalogue module).
#include <QString>
#include <functional>

class TCatItem;

// A valve or fitting catalogue item as the pipe asks it.
class TPipeFittingItem {
public:
    virtual ~TPipeFittingItem();
    // The item's nearest available DN index at or below a pipe row index; 255 when none.
    virtual quint8 NearestDnDown(quint8 dnIndex) const = 0;
    // The item's kv at a DN index without a preset; the undefined real when it has none.
    virtual double GetKvAtDn(quint8 dnIndex) const = 0;
    // The material-set item of the item; none when it has none.
    virtual TCatItem *GetMatSetItem() const = 0;
    // The item is a fitting with DN rows (a branch item of the pipe's tees and crosses).
    virtual bool IsFittingDnItem() const = 0;
};

// The limits of a project pipe type per row of its catalogue pipe.
class TPipeTypeLimits {
public:
    virtual ~TPipeTypeLimits();
    virtual bool IsRowEnabled(int row) const = 0;
    // Absolute roughness k and deposit thickness of the row, m.
    virtual double RowK(int row) const = 0;
    virtual double RowGK(int row) const = 0;
    // Largest unit pressure loss (Pa/m) and velocity (m/s) in heating pipes.
    virtual double RowRmaxCH(int row) const = 0;
    virtual double RowWmaxCH(int row) const = 0;
};

struct TPipeCatalogueHooks {
    // An item of the fittings module, and of its connection catalogue, by symbol.
    std::function<TCatItem *(const QString &symbol)> FindFitting;
    std::function<TCatItem *(const QString &symbol)> FindConn;
    // The fitting-kind name of a valve type (empty when none).
    std::function<QString(qint32 typ)> FittingKindName;
    // The options of the pipe catalogue module: rows on order, withdrawn or not recommended cannot
    // be selected.
    bool NoSelNeedOrder = false;
    bool NoSelRemoved = false;
    bool NoSelNotRecommend = false;
};
TPipeCatalogueHooks &PipeCatalogueHooks();

class TSeamList;
// Lists the slots of the pipes layer's seams with whether they are filled.
void ListPipesSeams(TSeamList &list);
