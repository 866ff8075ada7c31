#pragma once
// Installation items for the material set tests, standing in for pipe runs, valves on pipes and
// radiators: each answers the values the sets read (symbol, state, prices, volume, mass, diameter,
// length, pieces, remarks) from plain members.
#include "ProjectTestItems.h"
#include "project/items/DatDnInstItem.h"
#include "rooms/radiators/DatRadiator.h"
#include "valves/placed/CustomDatDztItem.h"
#include "valves/placed/CustomDatDztItem.h"

// A catalogue pipe of rows DN 10, 15, 20, ... with a display symbol and a roll length per row
// (50 m + 10 m per row index).
class TMatTestPipe : public TFakePipe {
public:
    TMatTestPipe(const QString &symbol, int rows) : TFakePipe(rows), Symbol(symbol) {}
    QString PipeDisplaySymbol() const override { return Symbol; }
    double GetRowLOPMax(int index) const override { return index >= 0 && index < GetDnCount() ? 50 + 10 * index : UndefReal; }
    QString Symbol;
};

// A pipe run of a pipe type, at a diameter row, with its length L (published).
class TMatTestPipeRun : public TDatDnInstItem {
    Q_GADGET
    Q_PROPERTY(double L MEMBER Length)
    ZRG_LINES_ITEM()
public:
    TMatTestPipeRun(TProjectPipeType *type, quint8 dnIndex, double length, qint32 state = 0)
        : Length(length), Type(type), DnIndex(dnIndex), State(state)
    {
    }
    TProjectPipeType *GetPipeTypeItem() const override { return Type; }
    quint8 GetR_DnIndexPrim() const override { return DnIndex; }
    qint32 GetState() const override { return State; }
    QString GetR_DisplaySymbol() const override { return Type ? Type->GetCatPipe()->PipeDisplaySymbol() : QString(); }
    double GetR_Price() const override { return MulReal(UnitPrice, Length); }
    double GetR_ItemPrice() const override { return UnitPrice; }
    double GetR_VPrim() const override { return 0.001 * Length; }
    double GetR_Mass() const override { return 0.5 * Length; }

    double Length;
    TProjectPipeType *Type;
    quint8 DnIndex;
    qint32 State;
    double UnitPrice = UndefReal;
};

// A valve on a pipe of a given display symbol, standing for Count pieces.
class TMatTestValve : public TCustomDatDztItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatTestValve(const QString &symbol, const QString &pipeSymbol, qint32 count = 1, qint32 state = 0)
        : Symbol(symbol), PipeSymbol(pipeSymbol), State(state)
    {
        SetCount(count);
    }
    QString GetR_DisplaySymbol() const override { return Symbol; }
    QString GetPipeDisplaySymbol() const override { return PipeSymbol; }
    QString GetDnText() const override { return DnText; }
    qint32 GetNominalSize() const override { return Dn; }
    qint32 GetState() const override { return State; }
    QString GetRemarks() const override { return Remarks; }
    double GetR_ItemPrice() const override { return UnitPrice; }
    double GetR_Price() const override { return MulReal(UnitPrice, GetCount()); }
    QString GetR_CatSymbol() const override { return CatSymbol; }
    TCustomDatInstItem *GetPipe() const override { return Pipe; }

    QString Symbol, PipeSymbol, DnText = QStringLiteral("DN 15"), Remarks, CatSymbol;
    TCustomDatInstItem *Pipe = nullptr; // the run it sits on
    qint32 Dn = 15;
    qint32 State;
    double UnitPrice = UndefReal;
};

// A radiator of a product, sized by sections (type 1) or by length (type 2).
class TMatTestRadiator : public TDatRadiator {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatTestRadiator(const QString &symbol, qint32 typ, qint32 sections, double length, qint32 state = 0)
        : Symbol(symbol), Typ(typ), State(state)
    {
        SetR_Nit(sections);
        SetR_L(length);
        SetR_H(0.6);
        SetR_G(0.1);
    }
    QString GetR_DisplaySymbol() const override { return Symbol; }
    qint32 GetTyp() const override { return Typ; }
    qint32 GetState() const override { return State; }
    QString GetRemarks() const override { return Remarks; }
    double GetR_ItemPrice() const override { return UnitPrice; }
    double GetR_Price() const override { return UnitPrice; }
    QString GetR_CatSymbol() const override { return QStringLiteral("K-") + Symbol; }

    QString Symbol, Remarks;
    qint32 Typ;
    qint32 State;
    double UnitPrice = UndefReal;
};
