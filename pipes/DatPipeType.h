#pragma once
// A project pipe type: the catalogue pipe the designer gave to a type letter, with the project's
// own values that override the catalogue (roughness, deposit, loss and velocity limits, insulation,
// DN prefix, default state), and one row per diameter row of the pipe where diameters are switched
// off and their limits overridden. Entered values come in pairs: the value (D_...) and the text it
// was entered as (D_For...); a blank text means "not entered" and the plain property then gives
// the default. Types and rows are shown, edited and stored through the pipe catalogue module's
// records R_ProjectPipeData and R_ProjectPipeDnData.
#include "lib/items/LinesItem.h"
#include "lib/numbers/UndefinedValues.h"
#include "pipes/PipeSeams.h"
#include "project/items/ProjectItemServices.h"

#include <memory>
#include <vector>

class TCatPipeItem;
class TPipeDnItem;
class TDatPipeType;

class TDatPipeTypeDnItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString D_InsulationDisplaySymbol READ GetD_InsulationDisplaySymbol WRITE SetD_InsulationDisplaySymbol)
    Q_PROPERTY(QString InsulationDisplaySymbol READ GetInsulationDisplaySymbol)
    Q_PROPERTY(qint32 D_EnabledExt READ GetD_EnabledExtInt WRITE SetD_EnabledExtInt)
    Q_PROPERTY(qint32 EnabledExt READ GetEnabledExt)
    Q_PROPERTY(bool Enabled READ GetEnabled)
    Q_PROPERTY(qint32 Dnom READ GetDnom)
    Q_PROPERTY(double Dout READ GetDout)
    Q_PROPERTY(double Dins READ GetDins)
    Q_PROPERTY(qint32 DnomStore READ GetDnomStore WRITE SetDnomStore)
    Q_PROPERTY(double D_WminWaterSupply MEMBER FD_WminWaterSupply)
    Q_PROPERTY(QString D_ForWminWaterSupply MEMBER FD_ForWminWaterSupply)
    Q_PROPERTY(double D_WmaxWaterSupply MEMBER FD_WmaxWaterSupply)
    Q_PROPERTY(QString D_ForWmaxWaterSupply MEMBER FD_ForWmaxWaterSupply)
    Q_PROPERTY(double D_WminCyr MEMBER FD_WminCyr)
    Q_PROPERTY(QString D_ForWminCyr MEMBER FD_ForWminCyr)
    Q_PROPERTY(double D_WmaxCyr MEMBER FD_WmaxCyr)
    Q_PROPERTY(QString D_ForWmaxCyr MEMBER FD_ForWmaxCyr)
    Q_PROPERTY(qint32 D_RmaxWaterSupply MEMBER FD_RmaxWaterSupply)
    Q_PROPERTY(QString D_ForRmaxWaterSupply MEMBER FD_ForRmaxWaterSupply)
    Q_PROPERTY(qint32 D_RmaxCyr MEMBER FD_RmaxCyr)
    Q_PROPERTY(QString D_ForRmaxCyr MEMBER FD_ForRmaxCyr)
    Q_PROPERTY(double D_GK MEMBER FD_GK)
    Q_PROPERTY(QString D_ForGK MEMBER FD_ForGK)
    Q_PROPERTY(double D_K MEMBER FD_K)
    Q_PROPERTY(QString D_ForK MEMBER FD_ForK)
    Q_PROPERTY(double GIns MEMBER FGIns)
    Q_PROPERTY(QString ForGIns MEMBER FForGIns)
    Q_PROPERTY(double D_WminCH MEMBER FD_WminCH)
    Q_PROPERTY(QString D_ForWminCH MEMBER FD_ForWminCH)
    Q_PROPERTY(double D_WmaxCH MEMBER FD_WmaxCH)
    Q_PROPERTY(QString D_ForWmaxCH MEMBER FD_ForWmaxCH)
    Q_PROPERTY(double D_RmaxCH MEMBER FD_RmaxCH)
    Q_PROPERTY(QString D_ForRmaxCH MEMBER FD_ForRmaxCH)
    Q_PROPERTY(QString Remarks READ GetRemarks WRITE SetRemarks)
    Q_PROPERTY(double WminWaterSupply READ GetWminWaterSupply)
    Q_PROPERTY(double WmaxWaterSupply READ GetWmaxWaterSupply)
    Q_PROPERTY(qint32 RmaxWaterSupply READ GetRmaxWaterSupply)
    Q_PROPERTY(double WminCyr READ GetWminCyr)
    Q_PROPERTY(double WmaxCyr READ GetWmaxCyr)
    Q_PROPERTY(qint32 RmaxCyr READ GetRmaxCyr)
    Q_PROPERTY(double WminCH READ GetWminCH)
    Q_PROPERTY(double WmaxCH READ GetWmaxCH)
    Q_PROPERTY(double RmaxCH READ GetRMaxCH)
    Q_PROPERTY(double GK READ GetGK)
    Q_PROPERTY(double K READ GetK)
    Q_PROPERTY(double LOPMax READ GetLOPMax)
    ZRG_LINES_ITEM()
public:
    // The undefined entered availability.
    static constexpr qint8 KNotEntered = -128;
    // Rows from this index on never set a bit of the 32-bit diameter masks, so they are never
    // selectable.
    static constexpr int KSelectableRows = 32;

    TDatPipeTypeDnItem();
    TDatPipeTypeDnItem(TDatPipeType *type, TCatPipeItem *pipe, quint8 rowIndex);
    ~TDatPipeTypeDnItem() override;

    TDatPipeType *GetType() const { return FType; }
    TLinesItem *GetLinkedItem() const override;
    TCatPipeItem *GetCatPipe() const { return FPipe; }
    void SetCatPipe(TCatPipeItem *pipe) { FPipe = pipe; }
    quint8 GetRowIndex() const { return FRowIndex; }
    // The catalogue row at the row index; none without a pipe or beyond its rows.
    TPipeDnItem *GetCatDnItem() const;

    QString GetD_InsulationDisplaySymbol() const { return FD_InsulationDisplaySymbol; }
    void SetD_InsulationDisplaySymbol(const QString &value) { FD_InsulationDisplaySymbol = value; }
    QString GetInsulationDisplaySymbol() const;
    qint8 GetD_EnabledExt() const { return FD_EnabledExt; }
    void SetD_EnabledExt(qint8 value) { FD_EnabledExt = value; }
    // The entered availability as an integer; the undefined integer when not entered.
    qint32 GetD_EnabledExtInt() const;
    void SetD_EnabledExtInt(qint32 value);
    // Entered, else -2 when an option excludes the catalogue row (withdrawn, on order, not
    // recommended), else 2.
    qint32 GetEnabledExt() const;
    // EnabledExt positive, and the row one of the first 32.
    bool GetEnabled() const;

    qint32 GetDnom() const;
    double GetDout() const;
    double GetDins() const;
    qint32 GetDnomStore() const { return FDnomStore; }
    void SetDnomStore(qint32 value) { FDnomStore = value; }
    bool GetNeedOrder() const override;
    bool GetRemoved() const override;
    bool GetNotRecommend() const;
    double GetItemPrice() const override;
    qint32 GetPriceCurrency() const override;
    QString GetRemarks() const override { return FRemarks; }
    void SetRemarks(const QString &value) { FRemarks = value; }

    double GetWminWaterSupply() const;
    double GetWmaxWaterSupply() const;
    qint32 GetRmaxWaterSupply() const;
    double GetWminCyr() const;
    double GetWmaxCyr() const;
    qint32 GetRmaxCyr() const;
    double GetWminCH() const;
    // The catalogue's, times the type's correction, at most 1.5 m/s; an entered value is not limited.
    double GetWmaxCH() const;
    double GetRMaxCH() const;
    double GetGK() const;
    double GetK() const;
    double GetLOPMax() const;

    // The texts entered, which a stored row gives to the type's row of the same DN.
    void TakeEntriesFrom(const TDatPipeTypeDnItem &row);
    // Evaluates the row's formulas (R_ProjectPipeDnData).
    void Refresh() override;
    void Clear() override;

    // Entered values; the record writes them.
    double FD_WminWaterSupply = UndefReal, FD_WmaxWaterSupply = UndefReal, FD_WminCyr = UndefReal,
           FD_WmaxCyr = UndefReal;
    qint32 FD_RmaxWaterSupply = UndefInt, FD_RmaxCyr = UndefInt;
    double FD_GK = UndefReal, FD_K = UndefReal, FGIns = UndefReal, FD_WminCH = UndefReal, FD_WmaxCH = UndefReal,
           FD_RmaxCH = UndefReal;
    QString FD_ForWminWaterSupply, FD_ForWmaxWaterSupply, FD_ForWminCyr, FD_ForWmaxCyr, FD_ForRmaxWaterSupply,
        FD_ForRmaxCyr, FD_ForGK, FD_ForK, FForGIns, FD_ForWminCH, FD_ForWmaxCH, FD_ForRmaxCH;

private:
    TDatPipeType *FType = nullptr;
    TCatPipeItem *FPipe = nullptr;
    quint8 FRowIndex = 0;
    QString FD_InsulationDisplaySymbol;
    qint8 FD_EnabledExt = KNotEntered;
    qint32 FDnomStore = -1;
    QString FRemarks;
};

class TDatPipeType : public TLinesItem, public TProjectPipeType, public TPipeTypeLimits {
    Q_GADGET
    Q_PROPERTY(QString TypStr READ GetTypStr)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol WRITE SetDisplaySymbol)
    Q_PROPERTY(QString Symbol READ GetSymbol WRITE SetSymbol)
    Q_PROPERTY(QString Remarks READ GetRemarks WRITE SetRemarks)
    Q_PROPERTY(QString D_DNPrefix MEMBER FD_DNPrefix)
    Q_PROPERTY(QString DNPrefix READ DNPrefix)
    Q_PROPERTY(QString D_InsulationDisplaySymbol MEMBER FD_InsulationDisplaySymbol)
    Q_PROPERTY(QString InsulationDisplaySymbol READ GetInsulationDisplaySymbol)
    Q_PROPERTY(qint32 D_DefState READ GetD_DefState WRITE SetD_DefState)
    Q_PROPERTY(qint32 DefState READ GetDefState)
    Q_PROPERTY(double D_RmaxCH MEMBER FD_RmaxCH)
    Q_PROPERTY(QString D_ForRmaxCH MEMBER FD_ForRmaxCH)
    Q_PROPERTY(double D_GK MEMBER FD_GK)
    Q_PROPERTY(QString D_ForGK MEMBER FD_ForGK)
    Q_PROPERTY(double D_K MEMBER FD_K)
    Q_PROPERTY(QString D_ForK MEMBER FD_ForK)
    Q_PROPERTY(double D_WminCHCor MEMBER FD_WminCHCor)
    Q_PROPERTY(QString D_ForWminCHCor MEMBER FD_ForWminCHCor)
    Q_PROPERTY(double D_WmaxCHCor MEMBER FD_WmaxCHCor)
    Q_PROPERTY(QString D_ForWmaxCHCor MEMBER FD_ForWmaxCHCor)
    Q_PROPERTY(double RmaxCH READ GetRMaxCH)
    Q_PROPERTY(double GK READ GetGK)
    Q_PROPERTY(double K READ GetK)
    Q_PROPERTY(double WminCHCor READ GetWminCHCor)
    Q_PROPERTY(double WmaxCHCor READ GetWmaxCHCor)
    ZRG_LINES_ITEM()
public:
    static constexpr quint8 KCopperIndex = 16;
    static constexpr quint8 KSteelIndex = 17;

    explicit TDatPipeType(quint8 index = 0);
    ~TDatPipeType() override;

    quint8 GetIndex() const { return FIndex; }
    // "A" for 0 ... "P" for 15; 16 "Q", 17 "R".
    QString GetTypStr() const;
    static QString TypStrOf(int index);

    QString GetDisplaySymbol() const override { return FDisplaySymbol; }
    // Assigns the catalogue pipe of that display symbol (rows rebuilt); nothing when unchanged.
    void SetDisplaySymbol(const QString &value);
    // The catalogue pipe's symbol, or the display symbol when no pipe is found.
    QString GetSymbol() const override;
    // The pipe with that catalogue symbol gives its display symbol; none empties it.
    void SetSymbol(const QString &value) override;
    QString GetRemarks() const override { return FRemarks; }
    void SetRemarks(const QString &value) { FRemarks = value; }
    QString DNPrefix() const { return FD_DNPrefix; }
    QString GetInsulationDisplaySymbol() const;
    qint32 GetD_DefState() const;
    // The undefined integer and values outside 0..255 store 255.
    void SetD_DefState(qint32 value);
    qint32 GetDefState() const;
    double GetRMaxCH() const;
    double GetGK() const;
    double GetK() const;
    double GetWminCHCor() const;
    double GetWmaxCHCor() const;

    // The catalogue pipe: the cached link, else found by the display symbol (whose text then
    // follows the pipe's).
    TCatPipeItem *GetCatItemPipe() const;
    TProjectPipe *GetCatPipe() const override;
    int GetDnCount() const { return int(FRows.size()); }
    TDatPipeTypeDnItem *GetDnItem(int index) const;
    bool GetRowData(int index, TRowData &data) const override;
    QString GetDnInsulationDisplaySymbol(int index) const;
    double GetDnGInsMm(int index) const;

    // ---- limits per row, for the diameter selection
    bool IsRowEnabled(int row) const override;
    double RowK(int row) const override;
    double RowGK(int row) const override;
    double RowRmaxCH(int row) const override;
    double RowWmaxCH(int row) const override;

    // Evaluates the formulas of the type and its rows.
    void Refresh() override;
    // Clears the record's fields for the type and removes the rows.
    void Clear() override;

    // The project stream: the field values of R_ProjectPipeData, the row count, each row's field values.
    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void ReadFromStream(TObjectStream &stream) { Load(stream); }

    void ObjectNotification(TStreamableObject *object, qint32 operation) override;

    double FD_RmaxCH = UndefReal, FD_GK = UndefReal, FD_K = UndefReal, FD_WminCHCor = UndefReal,
           FD_WmaxCHCor = UndefReal;
    QString FD_ForRmaxCH, FD_ForGK, FD_ForK, FD_ForWminCHCor, FD_ForWmaxCHCor;
    QString FD_DNPrefix, FD_InsulationDisplaySymbol;

private:
    void SetPipeLink(TCatPipeItem *pipe) const;
    void RebuildRows();
    // Without a lookup: the text only (while the stored values are read).
    bool FRawSymbol = false;

    quint8 FIndex;
    QString FDisplaySymbol, FRemarks;
    mutable TCatPipeItem *FPipe = nullptr;
    std::vector<std::unique_ptr<TDatPipeTypeDnItem>> FRows;
    quint8 FD_DefState = 255;
};
