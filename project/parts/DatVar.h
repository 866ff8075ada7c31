#pragma once
// The user variables of the project: four variable catalogues that formulas in numeric fields may
// use, saved in the project file and replaced by every load. The temperature, dimension and
// heat-output variables are chained to the general variables, so a name not found in one of them
// is looked up there. This is the only part that registers directory positions. A variable read
// from a stream keeps its symbol as stored; only entered symbols are upper-cased.
#include "project/document/CustomDatItem.h"

class TVarCat;

class TDM_CustomDatVar : public TDM_CustomDatItem {
    Q_OBJECT
public:
    // Directory ids of the four catalogues in the project file.
    static constexpr qint32 KVarTempId = 170;
    static constexpr qint32 KVarDimId = 180;
    static constexpr qint32 KVarGlobalId = 190;
    static constexpr qint32 KVarQpowerId = 200;

    explicit TDM_CustomDatVar(QObject *owner = nullptr);
    ~TDM_CustomDatVar() override;

    // Pass 1: the base's empty list, the number of variables as a double, then the catalogues
    // (temperatures, dimensions, general, heat outputs), each where its directory entry points.
    void StorePart(TObjectStream &stream) override;
    // Only the first of several temperature variables "TE" (and "TG") is kept; symbols are
    // compared exactly.
    void LoadPart(TObjectStream &stream) override;
    // Every variable of the four catalogues is freed.
    void ClearData(quint8 flag) override;

    qint32 VariableCount() const;

    TVarCat *VarTemp = nullptr;
    TVarCat *VarDim = nullptr;
    TVarCat *VarGlobal = nullptr;
    TVarCat *VarQpower = nullptr;

private:
    // Frees every item with the symbol except the first.
    static void KeepFirstOf(TVarCat &cat, const QString &symbol);
};

class TDM_DatVar : public TDM_CustomDatVar {
    Q_OBJECT
public:
    using TDM_CustomDatVar::TDM_CustomDatVar;
};

// The variables module of the run (none before it is made or after it is gone).
TDM_CustomDatVar *DM_DatVar();
