#pragma once
// A radiator placed in a room: a heat receiver that names a model of the radiator catalogue by its
// display symbol. The designer may fix the size (n/L), the installation factors, the maximum
// dimensions, the connection, the thermostatic valve and the connecting pipes; everything left open
// falls back to the radiator settings (RadiatorSettings()) or to the catalogue model. The room
// calculation writes the chosen size and its results. The plan symbol keeps its dimensions in cm
// (0xFFFF: not set, read as 60, 50, 80, 130 and 10).
//
// Project stream, after the receiver part: seven texts (n/L, Beta2, Beta4, Lmax, Hmax, Gmax, L/H),
// the connecting-pipe text, byte D_Conn (255 not entered), int16 Ht, Hcon, Lt, Lcon, LconVK. Result
// form, after the receiver's: doubles Beta2, Beta4, byte Conn, int16 Ht, Gt, Hcon, Lt, Lcon,
// LconVK (65535 undefined), int32 R_Nind, R_Nit, doubles R_L, R_H, R_G, D_NL.
#include "project/items/DatReceiver.h"

class TCatRadiatorItem;
class TCatRadiatorItem0;

class TDatRadiatorCustom : public TDatAllReceiversCustom {
    Q_GADGET
    Q_PROPERTY(double D_NL READ GetD_NL WRITE SetD_NL)
    Q_PROPERTY(QString D_ForNL READ GetD_ForNL WRITE SetD_ForNL)
    Q_PROPERTY(double D_Beta2 READ GetD_Beta2 WRITE SetD_Beta2)
    Q_PROPERTY(QString D_ForBeta2 READ GetD_ForBeta2 WRITE SetD_ForBeta2)
    Q_PROPERTY(double D_Beta4 READ GetD_Beta4 WRITE SetD_Beta4)
    Q_PROPERTY(QString D_ForBeta4 READ GetD_ForBeta4 WRITE SetD_ForBeta4)
    Q_PROPERTY(double D_Lmax READ GetD_Lmax WRITE SetD_Lmax)
    Q_PROPERTY(QString D_ForLmax READ GetD_ForLmax WRITE SetD_ForLmax)
    Q_PROPERTY(double D_Hmax READ GetD_Hmax WRITE SetD_Hmax)
    Q_PROPERTY(QString D_ForHmax READ GetD_ForHmax WRITE SetD_ForHmax)
    Q_PROPERTY(double D_Gmax READ GetD_Gmax WRITE SetD_Gmax)
    Q_PROPERTY(QString D_ForGmax READ GetD_ForGmax WRITE SetD_ForGmax)
    Q_PROPERTY(double D_LByH READ GetD_LByH WRITE SetD_LByH)
    Q_PROPERTY(QString D_ForLByH READ GetD_ForLByH WRITE SetD_ForLByH)
    Q_PROPERTY(double D_LConnPipe READ GetD_LConnPipe WRITE SetD_LConnPipe)
    Q_PROPERTY(QString D_ForLConnPipe READ GetD_ForLConnPipe WRITE SetD_ForLConnPipe)
    Q_PROPERTY(qint32 D_Conn READ GetD_Conn WRITE SetD_Conn)
    Q_PROPERTY(qint32 Conn READ GetConn)
    Q_PROPERTY(qint32 DefConn READ GetDefConn)
    Q_PROPERTY(double NL READ GetNL)
    Q_PROPERTY(QString NLStr READ GetNLStr)
    Q_PROPERTY(double Beta2 READ GetBeta2)
    Q_PROPERTY(double Beta4 READ GetBeta4)
    Q_PROPERTY(double Lmax READ GetLmax)
    Q_PROPERTY(double Hmax READ GetHmax)
    Q_PROPERTY(double Gmax READ GetGmax)
    Q_PROPERTY(double LByH READ GetLByH)
    Q_PROPERTY(double LConnPipe READ GetLConnPipe)
    Q_PROPERTY(qint32 Ht READ GetHt)
    Q_PROPERTY(qint32 Hcon READ GetHcon)
    Q_PROPERTY(qint32 Lt READ GetLt)
    Q_PROPERTY(qint32 Lcon READ GetLcon)
    Q_PROPERTY(qint32 LconVK READ GetLconVK)
    Q_PROPERTY(qint32 Gt READ GetGt)
    Q_PROPERTY(qint32 R_Nind READ GetR_Nind WRITE SetR_Nind)
    Q_PROPERTY(qint32 R_Nit READ GetR_Nit WRITE SetR_Nit)
    Q_PROPERTY(double R_L READ GetR_L WRITE SetR_L)
    Q_PROPERTY(double R_H READ GetR_H WRITE SetR_H)
    Q_PROPERTY(double R_G READ GetR_G WRITE SetR_G)
    Q_PROPERTY(qint32 R_LMaxFulfilled READ GetR_LMaxFulfilled)
    Q_PROPERTY(qint32 R_HMaxFulfilled READ GetR_HMaxFulfilled)
    Q_PROPERTY(qint32 State READ GetState)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString R_DisplaySymbol READ GetR_DisplaySymbol)
    ZRG_LINES_ITEM()
public:
    // Plan dimensions that are not set.
    static constexpr quint16 KNoDimension = 0xFFFF;
    // Bit of the installation item's flag word that keeps the plan length.
    static constexpr qint32 KFlagLengthLock = 0x10000;

    TDatRadiatorCustom();
    ~TDatRadiatorCustom() override;

    // ---- entries
#define ZRG_RADIATOR_ENTRY(Name)                                                                                      \
    double GetD_##Name() const { return FD_##Name; }                                                                  \
    void SetD_##Name(double value) { FD_##Name = value; }                                                             \
    QString GetD_For##Name() const { return FD_For##Name; }                                                          \
    void SetD_For##Name(const QString &value) { FD_For##Name = value; }
    ZRG_RADIATOR_ENTRY(Beta2)
    ZRG_RADIATOR_ENTRY(Beta4)
    ZRG_RADIATOR_ENTRY(Lmax)
    ZRG_RADIATOR_ENTRY(Hmax)
    ZRG_RADIATOR_ENTRY(Gmax)
    ZRG_RADIATOR_ENTRY(LByH)
    ZRG_RADIATOR_ENTRY(LConnPipe)
#undef ZRG_RADIATOR_ENTRY
    double GetD_NL() const { return FD_NL; }
    void SetD_NL(double value) { FD_NL = value; }
    QString GetD_ForNL() const { return FD_ForNL; }
    // A changed text is stored and the plan length follows the size it names (the default without
    // a model or a size of that n/L).
    void SetD_ForNL(const QString &value);
    // Clears the n/L entry (text and value).
    void ClearNL();
    qint32 GetD_Conn() const { return FD_Conn == 255 ? UndefIntValue : FD_Conn; }
    // Values outside 0..254 store "not entered".
    void SetD_Conn(qint32 value) { FD_Conn = value >= 0 && value < 255 ? quint8(value) : 255; }

    // ---- effective values (undefined while the radiator shows no data)
    double GetNL() const;
    QString GetNLStr() const;
    double GetBeta2() const;
    double GetBeta4() const;
    double GetLmax() const;
    virtual double GetHmax() const;
    double GetGmax() const;
    double GetLByH() const;
    double GetLConnPipe() const;
    virtual double GetDefLConnPipe() const { return UndefRealValue; }
    qint32 GetConn() const;
    qint32 GetDefConn() const;
    qint8 GetHasTV() const override;
    qint32 GetConnectionSystem() const override;
    qint32 GetState() const override;
    QString GetDisplaySymbol() const override;
    QString GetR_DisplaySymbol() const override;
    double GetdPmaxPrim() const override;
    // Prices of the chosen size row of the radiator item in effect (undefined on any failure).
    double GetR_ItemPrice() const override;
    qint32 GetR_PriceCurrency() const override;
    double GetR_PiecesInPackage() const override;
    double GetLHGmax() const override;
    // The room height the Hmax default uses, m.
    virtual double GetRoomHeight() const { return 2.5; }
    // The supply temperature and cooling come from the design settings whatever was entered.
    virtual bool PrimaryFromSettings() const { return false; }
    // The default item of the radiator's type; none in this class.
    virtual TDatProjectItem *GetDefaultDataItem() const { return nullptr; }

    // ---- plan dimensions, cm
    quint16 StoredHt() const { return FHt; }
    quint16 StoredLt() const { return FLt; }
    qint32 GetHt() const { return FHt == KNoDimension ? 60 : FHt; }
    qint32 GetHcon() const { return FHcon == KNoDimension ? 50 : FHcon; }
    // A single-size model without an n/L entry draws with the length of its size; an n/L equal
    // to that length is dropped.
    qint32 GetLt() const;
    qint32 GetLcon() const { return FLcon == KNoDimension ? 130 : FLcon; }
    qint32 GetLconVK() const { return FLconVK == KNoDimension ? 10 : FLconVK; }
    qint32 GetGt() const;
    void SetPlanDimensions(quint16 ht, quint16 hcon, quint16 lt, quint16 lcon, quint16 lconVK);

    // ---- results
    qint32 GetR_Nind() const { return FR_Nind; }
    void SetR_Nind(qint32 value) { FR_Nind = value; }
    qint32 GetR_Nit() const { return FR_Nit; }
    void SetR_Nit(qint32 value) { FR_Nit = value; }
    double GetR_L() const { return FR_L; }
    void SetR_L(double value) { FR_L = value; }
    double GetR_H() const { return FR_H; }
    void SetR_H(double value) { FR_H = value; }
    double GetR_G() const { return FR_G; }
    void SetR_G(double value) { FR_G = value; }
    // 255 without the values; 0 within the limit (Lmax 0: no limit), 2 beyond it.
    qint32 GetR_LMaxFulfilled() const;
    qint32 GetR_HMaxFulfilled() const;
    // The size as the materials printout shows it.
    QString SizeText() const;

    // ---- the catalogue model
    // The linked model (a radiator or a series), linked on first use.
    TCatRadiatorItem0 *GetLinkedModel() const;
    bool LinkedModelIsSeries() const;
    // The chosen radiator when the room calculation set one, else the model (a series' first
    // member).
    TCatRadiatorItem *GetRadiatorItem() const;
    // The size the room calculation chose: the model or a member of its series (by symbol).
    void SetChosenRadiator(const QString &displaySymbol) { FChosenSymbol = displaySymbol; }
    bool IsSizedByLength() const;
    bool LinkCatalogueItem() override;
    TCatItem *GetLinkedCatItem() const override { return GetCatItem(); }
    void SetLinkedCatItem(TCatItem *item) override;
    TCustomCat *GetCatOfItem() const override;
    QString BuildDrawnItemHint(const TProjectDrawnObject *object, qint32 kind) const override;
    void SetD_DisplaySymbol(const QString &value) override;

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void ResetResults() override;
    void CollectMaterials() override;
    // A series model drops the n/L entry; then the links are updated and the fields of the
    // radiator record checked (message 460530 with symbol, room and column, and the position key).
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    // The fields of the default-items record (message 460528 with "~~").
    bool CheckTypeData() override;
    TDM_CustomDatItem *GetDataModule() const override;
    TCustomQXDBRecord *GetTextRecord() const override;
    TCustomQXDBRecord *GetColumnRecord(qint32 kind) const override { return GetTextRecord(); }
    // By the label's position: 0 plan, 1 inside part, 2 top part, 3 the common label styles.
    TCustomCat *GetLabelStylesForLabel(qint32 position) const override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // An entered value counts when its text is not blank.
    double EnteredOr(const QString &text, double value, double fallback) const;
    static quint16 Centimetres(double metres);

    double FD_NL = UndefRealValue;
    QString FD_ForNL;
    double FD_Beta2 = UndefRealValue;
    QString FD_ForBeta2;
    double FD_Beta4 = UndefRealValue;
    QString FD_ForBeta4;
    double FD_Lmax = UndefRealValue;
    QString FD_ForLmax;
    double FD_Hmax = UndefRealValue;
    QString FD_ForHmax;
    double FD_Gmax = UndefRealValue;
    QString FD_ForGmax;
    double FD_LByH = UndefRealValue;
    QString FD_ForLByH;
    double FD_LConnPipe = UndefRealValue;
    QString FD_ForLConnPipe;
    quint8 FD_Conn = 255;
    quint16 FHt = KNoDimension;
    quint16 FHcon = KNoDimension;
    quint16 FLt = KNoDimension;
    quint16 FLcon = KNoDimension;
    quint16 FLconVK = KNoDimension;
    qint32 FR_Nind = UndefIntValue;
    qint32 FR_Nit = UndefIntValue;
    double FR_L = UndefRealValue;
    double FR_H = UndefRealValue;
    double FR_G = UndefRealValue;
    QString FChosenSymbol;
    mutable bool FLinked = false;
    // The display symbol of the last look-up: one that found nothing is retried once the symbol
    // changes (the default symbol shows only while the radiator is designed).
    QString FLinkedSymbol;
};

// The radiator placed in a room (registration code 805).
class TDatRadiator : public TDatRadiatorCustom {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatRadiator();
    ~TDatRadiator() override;
    // The default item of its type in the radiators module.
    TDatProjectItem *GetDefaultDataItem() const override;
};
