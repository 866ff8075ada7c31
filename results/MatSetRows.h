#pragma once
// The rows and sub-rows of the concrete material sets: pipes (one row per pipe product, one
// sub-row per diameter with lengths), insulation (lengths or areas per pipe; no set collects them
// yet), radiators (one sub-row per size and connection), valves and fittings (one row per product
// on one pipe system) and producers (one row per producer with its contacts).
//
// Stored forms, after the parent's fields (each object behind its registration code):
//   TMatPipeItem (343)          double LExi, LPro
//   TMatPipeSubItem (344)       double LExi, LPro (the roll length is not stored)
//   TMatInsulationItem (345)    string pipe symbol, uint8 area flag, double ProAL, ExiAL
//   TMatInsulationSubItem (346) uint8 area flag, double ProAL, ExiAL
//   TMatRadiatorItem (400)      nothing
//   TMatRadiatorSubItem (401)   int32 Nit, uint8 connection (255 none), string SizeStr
//   TMatDZTItem (349), TMatFittingItem (433)        string pipe symbol
//   TMatDZTSubItem (350), TMatFittingSubItem (434)  nothing
//   TMatProducerItem (351)      strings WWW, Email, phone, Fax, Address, Locality, PostCode
//   TMatUFRadiatorItem (429)    nothing
//   TMatUFRadiatorSubItem (430) double Ap, A, int32 Dn, double LpCoilPipe, Tp, LConnPipe,
//                               LCoilPipe, T, Dout
#include "results/MatRows.h"

class TMatPipeItem : public TMatVMItemWithSubitems {
    Q_GADGET
    Q_PROPERTY(double LExi MEMBER FLExi)
    Q_PROPERTY(double LPro MEMBER FLPro)
    Q_PROPERTY(double L READ GetL)
    ZRG_LINES_ITEM()
public:
    TMatPipeItem();
    double GetL() const { return SumReal(FLPro, FLExi); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FLExi = UndefReal, FLPro = UndefReal;
};

// Prices are per metre: the unit price times the length.
class TMatPipeSubItem : public TMatDnVMSubItem {
    Q_GADGET
    Q_PROPERTY(double LExi MEMBER FLExi)
    Q_PROPERTY(double LPro MEMBER FLPro)
    Q_PROPERTY(double LRoll MEMBER FLRoll)
    Q_PROPERTY(double L READ GetL)
    ZRG_LINES_ITEM()
public:
    TMatPipeSubItem();
    double GetL() const { return SumReal(FLPro, FLExi); }
    double GetPricePro() const override { return MulReal(GetItemPrice(), FLPro); }
    double GetPriceExi() const override { return MulReal(GetItemPrice(), FLExi); }
    // L, LExi or LPro for occurrence 0, 1 or 2; 0 otherwise or while undefined.
    double LByOccurrence() const;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FLExi = UndefReal, FLPro = UndefReal, FLRoll = UndefReal;
};

class TMatInsulationItem : public TMatItemWithSubitems {
    Q_GADGET
    Q_PROPERTY(double ProAL MEMBER FProAL)
    Q_PROPERTY(double ExiAL MEMBER FExiAL)
    Q_PROPERTY(double AL READ GetAL)
    ZRG_LINES_ITEM()
public:
    TMatInsulationItem();
    QString GetPipeSymbol() const override { return FPipeSymbol; }
    void SetPipeSymbol(const QString &value) { FPipeSymbol = value; }
    double GetAL() const { return SumReal(FProAL, FExiAL); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    QString FPipeSymbol;
    double FProAL = UndefReal, FExiAL = UndefReal;
    bool FIsArea = false;
};

class TMatInsulationSubItem : public TMatAreaOrLengthSubItem {
    Q_GADGET
    Q_PROPERTY(double ProAL MEMBER FProAL)
    Q_PROPERTY(double ExiAL MEMBER FExiAL)
    Q_PROPERTY(double AL READ GetAL)
    Q_PROPERTY(QString ALStr READ GetALStr)
    Q_PROPERTY(QString ProALStr READ GetProALStr)
    Q_PROPERTY(QString ExiALStr READ GetExiALStr)
    ZRG_LINES_ITEM()
public:
    TMatInsulationSubItem();
    double GetAL() const { return SumReal(FProAL, FExiAL); }
    // The value with one decimal and its unit ("m²" or "[m]"); empty while undefined.
    QString GetALStr() const { return QuantityText(GetAL()); }
    QString GetProALStr() const { return QuantityText(FProAL); }
    QString GetExiALStr() const { return QuantityText(FExiAL); }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FProAL = UndefReal, FExiAL = UndefReal;
    bool FIsArea = false;

private:
    QString QuantityText(double value) const;
};

class TMatRadiatorItem : public TMatVMItemWithSubitems {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatRadiatorItem();
};

class TMatRadiatorSubItem : public TMatLGHDnVMSubItem {
    Q_GADGET
    Q_PROPERTY(qint32 Nit MEMBER FNit)
    Q_PROPERTY(qint32 Conn READ GetConn)
    Q_PROPERTY(QString SizeStr MEMBER FSizeStr)
    Q_PROPERTY(QString N_L MEMBER FSizeStr)
    ZRG_LINES_ITEM()
public:
    TMatRadiatorSubItem();
    // 255 reads as undefined.
    qint32 GetConn() const { return FConn == 255 ? UndefInt : FConn; }
    quint8 GetConnByte() const { return FConn; }
    void SetConnByte(quint8 value) { FConn = value; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    qint32 FNit = UndefInt;
    QString FSizeStr;

private:
    quint8 FConn = 255;
};

// A valve or fitting product on one pipe system.
class TMatDZTorFittingItem : public TMatVMItemWithSubitems {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatDZTorFittingItem();
    QString GetPipeSymbol() const override { return FPipeSymbol; }
    void SetPipeSymbol(const QString &value) { FPipeSymbol = value; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

private:
    QString FPipeSymbol;
};

class TMatDZTItem : public TMatDZTorFittingItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatDZTItem();
};

class TMatFittingItem : public TMatDZTorFittingItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatFittingItem();
};

class TMatDZTorFittingSubItem : public TMatDnVMSubItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatDZTorFittingSubItem();
};

class TMatDZTSubItem : public TMatDZTorFittingSubItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatDZTSubItem();
};

class TMatFittingSubItem : public TMatDZTorFittingSubItem {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatFittingSubItem();
};

class TMatProducerItem : public TMatItemNoSubitems {
    Q_GADGET
    Q_PROPERTY(QString WWW MEMBER FWWW)
    Q_PROPERTY(QString Email MEMBER FEmail)
    Q_PROPERTY(QString Phone MEMBER FPhone)
    Q_PROPERTY(QString Fax MEMBER FFax)
    Q_PROPERTY(QString Address MEMBER FAddress)
    Q_PROPERTY(QString Locality MEMBER FLocality)
    Q_PROPERTY(QString PostCode MEMBER FPostCode)
    ZRG_LINES_ITEM()
public:
    TMatProducerItem();
    qint32 GetLineCount() const override { return FLineCount > 0 ? FLineCount : 1; }
    void SetLineCount(qint32 value) { FLineCount = value; }
    qint32 GetDescriptionLineCount() const { return FDescriptionLineCount; }
    void SetDescriptionLineCount(qint32 value) { FDescriptionLineCount = value; }
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    QString FWWW, FEmail, FPhone, FFax, FAddress, FLocality, FPostCode;

private:
    qint32 FLineCount = 0;
    qint32 FDescriptionLineCount = 1;
};

// An underfloor coil product.
class TMatUFRadiatorItem : public TMatVMItemWithSubitems {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TMatUFRadiatorItem();
};

// One kind of coil of a product: its areas, pipe lengths, spacings and pipe size.
class TMatUFRadiatorSubItem : public TMatDnVMSubItem {
    Q_GADGET
    Q_PROPERTY(qint32 Dn MEMBER FDn)
    Q_PROPERTY(double A MEMBER FA)
    Q_PROPERTY(double Ap MEMBER FAp)
    Q_PROPERTY(double LCoilPipe MEMBER FLCoilPipe)
    Q_PROPERTY(double LpCoilPipe MEMBER FLpCoilPipe)
    Q_PROPERTY(double LConnPipe MEMBER FLConnPipe)
    Q_PROPERTY(double T MEMBER FT)
    Q_PROPERTY(double Tp MEMBER FTp)
    Q_PROPERTY(double Dout MEMBER FDout)
    Q_PROPERTY(double LPipetot READ GetLPipetot)
    ZRG_LINES_ITEM()
public:
    TMatUFRadiatorSubItem();
    // LCoilPipe + LConnPipe, an undefined addend skipped.
    double GetLPipetot() const;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

    double FAp = UndefReal, FA = UndefReal;
    qint32 FDn = UndefInt;
    double FLpCoilPipe = UndefReal, FTp = UndefReal, FLConnPipe = UndefReal, FLCoilPipe = UndefReal;
    double FT = UndefReal, FDout = UndefReal;
};

enum : quint32 {
    KCodeMatPipeItem = 343,
    KCodeMatPipeSubItem = 344,
    KCodeMatInsulationItem = 345,
    KCodeMatInsulationSubItem = 346,
    KCodeMatDZTItem = 349,
    KCodeMatDZTSubItem = 350,
    KCodeMatProducerItem = 351,
    KCodeMatRadiatorItem = 400,
    KCodeMatRadiatorSubItem = 401,
    KCodeMatUFRadiatorItem = 429,
    KCodeMatUFRadiatorSubItem = 430,
    KCodeMatFittingItem = 433,
    KCodeMatFittingSubItem = 434,
};

// The unit texts of the quantities.
constexpr qint64 KAreaUnitText = 69197;
constexpr qint64 KLengthUnitText = 69200;
constexpr qint64 KPiecesUnitText = 69207;
