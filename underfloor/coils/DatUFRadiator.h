#pragma once
// An underfloor coil: one heated floor surface placed in a room. It names its construction (an
// underfloor construction of the construction catalogue, linked by display symbol), carries the
// designer's areas, spacings, connection length, covering, what lies below and pipe size, falls
// back to the room, the project settings (DM_DatUFRadiatorsCommon) and the construction for all it
// leaves open, and keeps the EN 1264 results the coil selection writes (the R_ setters).
//
// The room values (room temperature, default construction symbol, default cover flag, default
// location, default connection length) are virtual: this class answers the project defaults, the
// room's coil answers its own room's. The construction facts the result check compares (RTop,
// RBottom, screed cover and kind, EN 1264 type) are virtual as well, read from the construction.
//
// Project stream, after the receiver part: byte D_Location, strings D_ForApr, D_ForA, D_ForAp,
// byte D_ACoverAll, strings D_ForT, D_ForTp, D_ForLConnPipe, int32 D_FloorCovering, doubles
// D_FloorCoveringResistance, FromLUp_FloorCoveringResistance, string D_RoomUnderDisplaySymbol. The
// entered numbers are evaluated again from their texts on reading; a stored symbol "CAT<TAB>DISP"
// reads as the display symbol of construction CAT (DISP when there is none). Result form, after
// the receiver's: byte R_Location, double R_QrBottom, int32 R_NeedSelectionExt, doubles R_Apr,
// R_A, R_Ap, R_LCoilPipe, R_LpCoilPipe, R_LConnPipe, LPipeMax, R_QrTopIntensity,
// R_QrBottomIntensity, R_QgTopIntensity, int32 R_QgTopFulfilled, doubles R_QrpTopIntensity,
// R_QrpBottomIntensity, R_QgpTopIntensity, int32 R_QgpTopFulfilled, R_LPipeMaxFulfilled,
// R_dPmaxFulfilled, doubles R_T, R_Tp, int32 FloorCovering, double FloorCoveringResistance, doubles
// R_TfloorExtr, R_Tfloor, R_TfloorExtr_p, R_Tfloor_p, R_TfloorBottom, R_TfloorBottom_p,
// R_AlfaTop, R_AlfapTop, R_AlfaBottom, R_AlfapBottom.
#include "lib/numbers/UndefinedValues.h"
#include "project/items/DatReceiver.h"

class TCatUFRadiatorItem;
class TProjectPipe;
class TCatUFSystemItem;
class TDatUFRadSystem;

class TDatUFRadiatorCustom : public TDatAllReceiversCustom {
    Q_GADGET
    Q_PROPERTY(qint32 D_Location READ GetD_Location WRITE SetD_Location)
    Q_PROPERTY(qint32 Location READ GetLocation)
    Q_PROPERTY(double D_Apr READ GetD_Apr WRITE SetD_Apr)
    Q_PROPERTY(QString D_ForApr READ GetD_ForApr WRITE SetD_ForApr)
    Q_PROPERTY(double Apr READ GetApr)
    Q_PROPERTY(double D_A READ GetD_A WRITE SetD_A)
    Q_PROPERTY(QString D_ForA READ GetD_ForA WRITE SetD_ForA)
    Q_PROPERTY(double A READ GetA)
    Q_PROPERTY(double Auto_A READ GetAuto_A WRITE SetAuto_A)
    Q_PROPERTY(double D_Ap READ GetD_Ap WRITE SetD_Ap)
    Q_PROPERTY(QString D_ForAp READ GetD_ForAp WRITE SetD_ForAp)
    Q_PROPERTY(double Ap READ GetAp)
    Q_PROPERTY(double Auto_Ap READ GetAuto_Ap WRITE SetAuto_Ap)
    Q_PROPERTY(qint32 D_ACoverAll READ GetD_ACoverAll WRITE SetD_ACoverAll)
    Q_PROPERTY(qint32 ACoverAll READ GetACoverAll)
    Q_PROPERTY(double D_T READ GetD_T WRITE SetD_T)
    Q_PROPERTY(QString D_ForT READ GetD_ForT WRITE SetD_ForT)
    Q_PROPERTY(double T READ GetT)
    Q_PROPERTY(double D_Tp READ GetD_Tp WRITE SetD_Tp)
    Q_PROPERTY(QString D_ForTp READ GetD_ForTp WRITE SetD_ForTp)
    Q_PROPERTY(double Tp READ GetTp)
    Q_PROPERTY(double D_LConnPipe READ GetD_LConnPipe WRITE SetD_LConnPipe)
    Q_PROPERTY(QString D_ForLConnPipe READ GetD_ForLConnPipe WRITE SetD_ForLConnPipe)
    Q_PROPERTY(double LConnPipe READ GetLConnPipe)
    Q_PROPERTY(double DefLConnPipe READ GetDefLConnPipe)
    Q_PROPERTY(qint32 D_FloorCovering READ GetD_FloorCovering WRITE SetD_FloorCovering)
    Q_PROPERTY(qint32 FloorCovering READ GetFloorCovering)
    Q_PROPERTY(qint32 R_FloorCovering READ GetFloorCovering)
    Q_PROPERTY(double D_FloorCoveringResistance READ GetD_FloorCoveringResistance WRITE SetD_FloorCoveringResistance)
    Q_PROPERTY(double FromLUp_FloorCoveringResistance READ GetFromLUp_FloorCoveringResistance WRITE
                   SetFromLUp_FloorCoveringResistance)
    Q_PROPERTY(double FloorCoveringResistance READ GetFloorCoveringResistance)
    Q_PROPERTY(double R_FloorCoveringResistance READ GetFloorCoveringResistance)
    Q_PROPERTY(QString D_RoomUnderDisplaySymbol READ GetD_RoomUnderDisplaySymbol WRITE SetD_RoomUnderDisplaySymbol)
    Q_PROPERTY(QString RoomUnderDisplaySymbol READ GetRoomUnderDisplaySymbol)
    Q_PROPERTY(double RTop READ GetRTop)
    Q_PROPERTY(double RTopWithoutFloorCovering READ GetRTopWithoutFloorCovering)
    Q_PROPERTY(double RBottom READ GetRBottom)
    Q_PROPERTY(double TiTop READ GetTiTop)
    Q_PROPERTY(qint32 DnPrim READ GetDnPrim)
    Q_PROPERTY(quint8 DnIndexPrim READ GetDnIndexPrim)
    Q_PROPERTY(double dTPrim READ GetdTPrim)
    Q_PROPERTY(double dPmaxPrim READ GetdPmaxPrim)
    Q_PROPERTY(qint32 State READ GetState)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString CoilPipeDisplaySymbol READ GetCoilPipeDisplaySymbol)
    Q_PROPERTY(double R_PipeItemPrice READ GetR_PipeItemPrice)
    Q_PROPERTY(qint32 R_PipePriceCurrency READ GetR_PipePriceCurrency)
    Q_PROPERTY(double R_PipePiecesInPackage READ GetR_PipePiecesInPackage)
    Q_PROPERTY(double R_PipePrice READ GetR_PipePrice)
    Q_PROPERTY(double R_PipeMass READ GetR_PipeMass)
    Q_PROPERTY(double R_PipeVPrim READ GetR_PipeVPrim)
    Q_PROPERTY(double R_PipeLOPMax READ GetR_PipeLOPMax)
    // ---- results
    Q_PROPERTY(qint32 R_Location READ GetR_Location WRITE SetR_Location)
    Q_PROPERTY(qint32 R_BendNo READ GetR_BendNo WRITE SetR_BendNo)
    Q_PROPERTY(double R_LCoilPipeMax READ GetR_LCoilPipeMax WRITE SetR_LCoilPipeMax)
    Q_PROPERTY(double R_Apr READ GetR_Apr WRITE SetR_Apr)
    Q_PROPERTY(double R_A READ GetR_A WRITE SetR_A)
    Q_PROPERTY(double R_Ap READ GetR_Ap WRITE SetR_Ap)
    Q_PROPERTY(double R_QrBottom READ GetR_QrBottom WRITE SetR_QrBottom)
    Q_PROPERTY(double R_T READ GetR_T WRITE SetR_T)
    Q_PROPERTY(double R_Tp READ GetR_Tp WRITE SetR_Tp)
    Q_PROPERTY(double R_LCoilPipe READ GetR_LCoilPipe WRITE SetR_LCoilPipe)
    Q_PROPERTY(double R_LpCoilPipe READ GetR_LpCoilPipe WRITE SetR_LpCoilPipe)
    Q_PROPERTY(double R_LConnPipe READ GetR_LConnPipe)
    Q_PROPERTY(double R_LPipeTot READ GetR_LPipeTot)
    Q_PROPERTY(double R_LPipetot READ GetR_LPipeTot)
    Q_PROPERTY(double LPipeMax READ GetLPipeMax)
    Q_PROPERTY(double R_LPipeMax READ GetLPipeMax)
    Q_PROPERTY(double R_Areal READ GetR_Areal)
    Q_PROPERTY(double R_Apreal READ GetR_Apreal)
    Q_PROPERTY(double R_QrTop READ GetR_QrTop)
    Q_PROPERTY(double R_QrToRoom READ GetR_QrToRoom)
    Q_PROPERTY(double R_QrTopIntensity READ GetR_QrTopIntensity WRITE SetR_QrTopIntensity)
    Q_PROPERTY(double R_QrBottomIntensity READ GetR_QrBottomIntensity WRITE SetR_QrBottomIntensity)
    Q_PROPERTY(double R_QgTopIntensity READ GetR_QgTopIntensity WRITE SetR_QgTopIntensity)
    Q_PROPERTY(double R_QrpTopIntensity READ GetR_QrpTopIntensity WRITE SetR_QrpTopIntensity)
    Q_PROPERTY(double R_QrpBottomIntensity READ GetR_QrpBottomIntensity WRITE SetR_QrpBottomIntensity)
    Q_PROPERTY(double R_QgpTopIntensity READ GetR_QgpTopIntensity WRITE SetR_QgpTopIntensity)
    Q_PROPERTY(double R_Tfloor READ GetR_Tfloor WRITE SetR_Tfloor)
    Q_PROPERTY(double R_TfloorExtr READ GetR_TfloorExtr WRITE SetR_TfloorExtr)
    Q_PROPERTY(double R_Tfloor_p READ GetR_Tfloor_p WRITE SetR_Tfloor_p)
    Q_PROPERTY(double R_TfloorExtr_p READ GetR_TfloorExtr_p WRITE SetR_TfloorExtr_p)
    Q_PROPERTY(double R_TfloorBottom READ GetR_TfloorBottom WRITE SetR_TfloorBottom)
    Q_PROPERTY(double R_TfloorBottom_p READ GetR_TfloorBottom_p WRITE SetR_TfloorBottom_p)
    Q_PROPERTY(double R_AlfaTop READ GetR_AlfaTop WRITE SetR_AlfaTop)
    Q_PROPERTY(double R_AlfapTop READ GetR_AlfapTop WRITE SetR_AlfapTop)
    Q_PROPERTY(double R_AlfaBottom READ GetR_AlfaBottom WRITE SetR_AlfaBottom)
    Q_PROPERTY(double R_AlfapBottom READ GetR_AlfapBottom WRITE SetR_AlfapBottom)
    Q_PROPERTY(qint32 R_QgTopFulfilled READ GetR_QgTopFulfilled WRITE SetR_QgTopFulfilled)
    Q_PROPERTY(qint32 R_QgpTopFulfilled READ GetR_QgpTopFulfilled WRITE SetR_QgpTopFulfilled)
    Q_PROPERTY(qint32 R_TfloorExtrFulfilled READ GetR_TfloorExtrFulfilled WRITE SetR_TfloorExtrFulfilled)
    Q_PROPERTY(qint32 R_TfloorExtr_pFulfilled READ GetR_TfloorExtr_pFulfilled WRITE SetR_TfloorExtr_pFulfilled)
    Q_PROPERTY(qint32 R_LPipeMaxFulfilled READ GetR_LPipeMaxFulfilled WRITE SetR_LPipeMaxFulfilled)
    Q_PROPERTY(qint32 R_dPmaxFulfilled READ GetR_dPmaxFulfilled WRITE SetR_dPmaxFulfilled)
    ZRG_LINES_ITEM()
public:
    // D_FloorCovering of a resistance the designer typed.
    static constexpr qint32 KOwnCovering = 254;
    // Location and cover flag not entered.
    static constexpr quint8 KNotEntered = 255;
    // Limit ratings: 0 "OK", 1 "Zu niedrig", 2 "Zu hoch", 255 not rated.
    static constexpr qint32 KNotRated = 255;

    TDatUFRadiatorCustom();
    ~TDatUFRadiatorCustom() override;

    // ---- entries (the texts are stored, the values follow them)
    qint32 GetD_Location() const { return FD_Location == KNotEntered ? UndefIntValue : FD_Location; }
    // Stored as a byte: undefined or outside 0..255 store "not entered".
    void SetD_Location(qint32 value);
    qint32 GetD_ACoverAll() const { return FD_ACoverAll == KNotEntered ? UndefIntValue : FD_ACoverAll; }
    // A negative value stores "not entered".
    void SetD_ACoverAll(qint32 value);
#define ZRG_COIL_ENTRY(Name)                                                                                          \
    double GetD_##Name() const { return FD_##Name; }                                                                  \
    void SetD_##Name(double value) { FD_##Name = value; }                                                             \
    QString GetD_For##Name() const { return FD_For##Name; }
    ZRG_COIL_ENTRY(Apr)
    ZRG_COIL_ENTRY(A)
    ZRG_COIL_ENTRY(Ap)
    ZRG_COIL_ENTRY(T)
    ZRG_COIL_ENTRY(Tp)
    ZRG_COIL_ENTRY(LConnPipe)
#undef ZRG_COIL_ENTRY
    // A changed text is stored and its number becomes the value (undefined for a blank text; a
    // formula keeps the value until the links are refreshed).
    void SetD_ForApr(const QString &value) { SetEntry(FD_ForApr, FD_Apr, value); }
    void SetD_ForA(const QString &value) { SetEntry(FD_ForA, FD_A, value); }
    void SetD_ForAp(const QString &value) { SetEntry(FD_ForAp, FD_Ap, value); }
    void SetD_ForT(const QString &value) { SetEntry(FD_ForT, FD_T, value); }
    void SetD_ForTp(const QString &value) { SetEntry(FD_ForTp, FD_Tp, value); }
    void SetD_ForLConnPipe(const QString &value) { SetEntry(FD_ForLConnPipe, FD_LConnPipe, value); }
    qint32 GetD_FloorCovering() const { return FD_FloorCovering; }
    void SetD_FloorCovering(qint32 value) { FD_FloorCovering = value; }
    double GetD_FloorCoveringResistance() const { return FD_FloorCoveringResistance; }
    void SetD_FloorCoveringResistance(double value) { FD_FloorCoveringResistance = value; }
    double GetFromLUp_FloorCoveringResistance() const { return FFromLUp_FloorCoveringResistance; }
    void SetFromLUp_FloorCoveringResistance(double value) { FFromLUp_FloorCoveringResistance = value; }
    // The covering entry of the pick list: an entry clears the typed resistance and takes the
    // entry's number (undefined for none); 254 keeps the typed resistance.
    void ChooseFloorCovering(qint32 id, double entryResistance);
    // A typed resistance: the covering becomes 254.
    void TypeFloorCoveringResistance(double value);
    QString GetD_RoomUnderDisplaySymbol() const { return FD_RoomUnderDisplaySymbol; }
    void SetD_RoomUnderDisplaySymbol(const QString &value) { FD_RoomUnderDisplaySymbol = value; }
    QString GetRoomUnderDisplaySymbol() const override { return FD_RoomUnderDisplaySymbol; }

    // ---- values in effect
    double GetApr() const;
    double GetA() const;
    double GetAuto_A() const;
    void SetAuto_A(double value) { FAuto_A = value; }
    double GetAp() const;
    double GetAuto_Ap() const;
    // Undefined stays undefined; negative stores 0; above A stores A.
    void SetAuto_Ap(double value);
    double GetT() const { return FD_T; }
    double GetTp() const;
    double GetLConnPipe() const;
    virtual qint32 GetLocation() const;
    qint32 GetACoverAll() const;
    bool IsACoverAll() const { return GetACoverAll() > 0; }
    qint32 GetFloorCovering() const;
    double GetFloorCoveringResistance() const;
    qint32 GetState() const override;
    QString GetDisplaySymbol() const override;
    double GetdTPrim() const override;
    double GetdPmaxPrim() const override;
    qint32 GetDnPrim() const;
    quint8 GetDnIndexPrim() const;

    // ---- room values: the project defaults here, the room's own in the room's coil
    virtual double GetDefLConnPipe() const;
    // The supply temperature comes from the design settings whatever was entered.
    virtual bool SupplyFromSettings() const { return false; }
    virtual QString GetRoomDefDisplaySymbol() const;
    virtual qint32 GetRoomDefACoverAll() const;
    // Design temperature of the coil's room; undefined without a room.
    virtual double GetTiTop() const;
    // Design outdoor temperature of the project climate, °C.
    virtual double GetDesignOutdoorTemperature() const;
    // The floor-temperature variant of the limits (0 by the standard, 1 ti + 9 K).
    virtual qint32 GetTFloorMaxVariant() const { return 0; }

    // ---- construction
    TCatUFRadiatorItem *GetConstructionItem() const;
    TDatUFRadSystem *GetUFRadSystem() const;
    TCatUFSystemItem *GetUFSystemCatItem() const;
    QString GetCoilPipeDisplaySymbol() const;
    // The construction's catalogue pipe; none without construction.
    TProjectPipe *CoilCatPipeItem() const;

    // ---- the coil pipe in the bill of materials: the row of the project pipe type that holds the
    // coil's pipe at the coil's DN (R_DnIndexPrim) gives the price per metre, its currency, the
    // pieces per package and the longest coil; each undefined without such a type or row. Price,
    // mass and water volume of the coil are the row's per metre times R_LCoilPipe (mass and volume
    // from the catalogue pipe's row), undefined when either is; R_VPrim is the coil's water volume.
    double GetR_PipeItemPrice() const;
    qint32 GetR_PipePriceCurrency() const;
    double GetR_PipePiecesInPackage() const;
    double GetR_PipeLOPMax() const;
    double GetR_PipePrice() const;
    double GetR_PipeMass() const;
    double GetR_PipeVPrim() const;
    double GetR_VPrim() const override { return GetR_PipeVPrim(); }
    virtual double GetRTopWithoutFloorCovering() const;
    double GetRTop() const;
    virtual double GetRBottom() const;
    // Screed cover above the pipes, m (undefined without construction), its kind and the EN 1264
    // type of the construction (0 A, 1 B, 2 C, ...; undefined without construction).
    virtual double GetScreedCover() const;
    virtual bool GetScreedIsAnhydrite() const;
    virtual qint32 GetENRadiatorType() const;
    double GetLPipeMax() const;

    // ---- results
    qint32 GetR_Location() const { return FR_Location == KNotEntered ? GetLocation() : FR_Location; }
    void SetR_Location(qint32 value) { FR_Location = IntToByte(value); }
    qint32 GetR_BendNo() const { return FR_BendNo; }
    void SetR_BendNo(qint32 value) { FR_BendNo = value; }
    double GetR_Apr() const { return FR_Apr; }
    // Undefined stays undefined; clamped to 0..100.
    void SetR_Apr(double value);
#define ZRG_COIL_RESULT(Name)                                                                                         \
    double Get##Name() const { return F##Name; }                                                                      \
    void Set##Name(double value) { F##Name = value; }
    ZRG_COIL_RESULT(R_LCoilPipeMax)
    ZRG_COIL_RESULT(R_A)
    ZRG_COIL_RESULT(R_Ap)
    ZRG_COIL_RESULT(R_QrBottom)
    ZRG_COIL_RESULT(R_T)
    ZRG_COIL_RESULT(R_Tp)
    ZRG_COIL_RESULT(R_LCoilPipe)
    ZRG_COIL_RESULT(R_LpCoilPipe)
    ZRG_COIL_RESULT(R_QrTopIntensity)
    ZRG_COIL_RESULT(R_QrBottomIntensity)
    ZRG_COIL_RESULT(R_QgTopIntensity)
    ZRG_COIL_RESULT(R_QrpTopIntensity)
    ZRG_COIL_RESULT(R_QrpBottomIntensity)
    ZRG_COIL_RESULT(R_QgpTopIntensity)
    ZRG_COIL_RESULT(R_Tfloor)
    ZRG_COIL_RESULT(R_TfloorExtr)
    ZRG_COIL_RESULT(R_Tfloor_p)
    ZRG_COIL_RESULT(R_TfloorExtr_p)
    ZRG_COIL_RESULT(R_TfloorBottom)
    ZRG_COIL_RESULT(R_TfloorBottom_p)
    ZRG_COIL_RESULT(R_AlfaTop)
    ZRG_COIL_RESULT(R_AlfapTop)
    ZRG_COIL_RESULT(R_AlfaBottom)
    ZRG_COIL_RESULT(R_AlfapBottom)
#undef ZRG_COIL_RESULT
#define ZRG_COIL_RATING(Name)                                                                                         \
    qint32 Get##Name() const { return F##Name; }                                                                      \
    void Set##Name(qint32 value) { F##Name = value; }
    ZRG_COIL_RATING(R_QgTopFulfilled)
    ZRG_COIL_RATING(R_QgpTopFulfilled)
    ZRG_COIL_RATING(R_TfloorExtrFulfilled)
    ZRG_COIL_RATING(R_TfloorExtr_pFulfilled)
    ZRG_COIL_RATING(R_LPipeMaxFulfilled)
    ZRG_COIL_RATING(R_dPmaxFulfilled)
#undef ZRG_COIL_RATING
    double GetR_LConnPipe() const { return GetLConnPipe(); }
    double GetR_LPipeTot() const;
    double GetR_Areal() const;
    double GetR_Apreal() const;
    double GetR_QrTop() const;
    double GetR_QrToRoom() const override { return GetR_QrTop(); }
    bool HasResults() const { return FR_A > 0; }
    // Bends of the coil: R_BendNo, else estimated from the area and the mean spacing.
    qint32 BendCount() const;
    // The coil's pressure drop (Pa): friction over R_LPipeTot plus 0.3 of the dynamic pressure per
    // bend; stores it as R_dPPrim and the velocity as R_WPrim.
    double CalcCoilPressureDrop();

    // ---- the item protocol
    // True when the designer entered anything for the coil.
    bool HasOwnData() const;
    bool LinkCatalogueItem() override;
    TCatItem *GetLinkedCatItem() const override;
    void SetLinkedCatItem(TCatItem *item) override;
    TCustomCat *GetCatOfItem() const override;
    void SetD_DisplaySymbol(const QString &value) override;
    void ObjectNotification(TStreamableObject *object, qint32 operation) override;
    void UpdateLinks() override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool CheckTypeData() override;
    // The result checks: messages about the covering, the resistances above and below the pipes,
    // the screed cover, failed calculations, coil length, pressure drop, velocity, heat flux and
    // floor temperatures; the construction's pipe outer diameter is set for the check and always
    // undefined again afterwards.
    bool CheckResults(bool &ok, TCheckCounts &counts) override;
    TDM_CustomDatItem *GetDataModule() const override;
    TCustomQXDBRecord *GetTextRecord() const override;
    TCustomQXDBRecord *GetColumnRecord(qint32) const override { return GetTextRecord(); }
    QString BuildDrawnItemHint(const TProjectDrawnObject *object, qint32 kind) const override;

    void Store(TObjectStream &stream) override;
    void Load(TObjectStream &stream) override;
    void StoreAsResult(TObjectStream &stream) override;
    bool IsEmpty() const override;
    void ResetResults() override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    static void SetEntry(QString &text, double &value, const QString &newText);
    void EvaluateEntries();
    void RunResultChecks();

    quint8 FD_Location = KNotEntered;
    quint8 FD_ACoverAll = KNotEntered;
    double FD_Apr = UndefRealValue;
    QString FD_ForApr;
    double FD_A = UndefRealValue;
    QString FD_ForA;
    double FAuto_A = UndefRealValue;
    double FD_Ap = UndefRealValue;
    QString FD_ForAp;
    double FAuto_Ap = UndefRealValue;
    double FD_T = UndefRealValue;
    QString FD_ForT;
    double FD_Tp = UndefRealValue;
    QString FD_ForTp;
    double FD_LConnPipe = UndefRealValue;
    QString FD_ForLConnPipe;
    qint32 FD_FloorCovering = UndefIntValue;
    double FD_FloorCoveringResistance = UndefRealValue;
    double FFromLUp_FloorCoveringResistance = UndefRealValue;
    QString FD_RoomUnderDisplaySymbol;

    quint8 FR_Location = KNotEntered;
    qint32 FR_BendNo = UndefIntValue;
    double FR_LCoilPipeMax = UndefRealValue;
    double FR_Apr = UndefRealValue;
    double FR_A = UndefRealValue;
    double FR_Ap = UndefRealValue;
    double FR_QrBottom = UndefRealValue;
    double FR_T = UndefRealValue;
    double FR_Tp = UndefRealValue;
    double FR_LCoilPipe = UndefRealValue;
    double FR_LpCoilPipe = UndefRealValue;
    double FR_QrTopIntensity = UndefRealValue;
    double FR_QrBottomIntensity = UndefRealValue;
    double FR_QgTopIntensity = UndefRealValue;
    double FR_QrpTopIntensity = UndefRealValue;
    double FR_QrpBottomIntensity = UndefRealValue;
    double FR_QgpTopIntensity = UndefRealValue;
    double FR_Tfloor = UndefRealValue;
    double FR_TfloorExtr = UndefRealValue;
    double FR_Tfloor_p = UndefRealValue;
    double FR_TfloorExtr_p = UndefRealValue;
    double FR_TfloorBottom = UndefRealValue;
    double FR_TfloorBottom_p = UndefRealValue;
    double FR_AlfaTop = UndefRealValue;
    double FR_AlfapTop = UndefRealValue;
    double FR_AlfaBottom = UndefRealValue;
    double FR_AlfapBottom = UndefRealValue;
    qint32 FR_QgTopFulfilled = KNotRated;
    qint32 FR_QgpTopFulfilled = KNotRated;
    qint32 FR_TfloorExtrFulfilled = KNotRated;
    qint32 FR_TfloorExtr_pFulfilled = KNotRated;
    qint32 FR_LPipeMaxFulfilled = KNotRated;
    qint32 FR_dPmaxFulfilled = KNotRated;

    mutable bool FLinked = false;
};

// The coil placed in a room (registration code 818).
class TDatUFRadiator : public TDatUFRadiatorCustom {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    TDatUFRadiator();
    ~TDatUFRadiator() override;
    // Adds the coil to the underfloor material set (UFCoilMaterials()) when it has an area.
    void CollectMaterials() override;
};
