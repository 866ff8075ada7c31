#pragma once
// The underfloor coils part of the project: the record of one coil (R_Item) with its checks,
// display texts, change handlers and cell styles, the record behind the rows of a room's coil
// table (R_Data_Room over TD_RadInRoom, whose columns are containers of R_Item's fields), the
// drawn coils and the module's own catalogue of constructions. One concrete module exists
// (DM_DatUFRadiators()); the coils reach their editing record through it.
//
// The room's automatic mode is handed in by the rooms module (SetAutoMode): the designer cells
// turn grey and the fourteen editing fields read-only. "Ber." (calculated) passes every designer
// check; "0" empties the DN.
#include "project/parts/CustomDatItemWithLabelStyles.h"

#include <functional>

class QPainter;
class QPixmap;
class QRect;
class TCatUFRadiatorItem;
class TCustomCat;
class TDatUFRadiatorCustom;
class TEventFloatField;
class TPropertyBooleanField;
class TPropertyFloatField;
class TPropertyIntegerField;
class TPropertyLookUpField;
class TPropertyStringField;
class TQXFieldContainer;
class TRoomEntriesTable;

// The coil module class.
class TDM_CustomDatUFRadiators : public TDM_CustomDatForGraphItem {
    Q_OBJECT
public:
    // Cell styles: an empty designer cell, a peripheral spacing without peripheral zone.
    static constexpr char16_t KStyleEmpty = 71;
    static constexpr char16_t KStyleNoPeripheral = 45;

    explicit TDM_CustomDatUFRadiators(QObject *owner = nullptr);
    ~TDM_CustomDatUFRadiators() override;
    void ResetItemsTable() override;
    // Pass 1 of the project file: the inherited step, then the construction catalogue Cat. Files
    // written before Cat was stored end the part after the default items (see HoldsCatalogue).
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    // A new project empties Cat.
    void ClearData(quint8 flag) override;
    // Whether a catalogue stream starts at the stream's position: its record count, a capacity not
    // below it and the growth step 10. Where older files ended the part, the results-printout part
    // and pass 2 follow, int32 zeros only. The position stays.
    static bool HoldsCatalogue(TObjectStream &stream);
    const TStreamClass *GetDefaultItemClass() const override;

    // The coil R_Item shows; none when it shows none.
    TDatUFRadiatorCustom *CurrentCoil() const;
    // The construction of the current coil (also set); none, after the message, without one.
    TCatUFRadiatorItem *CurrentConstructionOrMessage(TDatUFRadiatorCustom *&coil) const;
    // Required less delivered output, W; undefined when either is.
    static double Deficit(const TDatUFRadiatorCustom &coil);

    // The room's automatic mode: the editing fields read-only and the designer cells grey.
    void SetAutoMode(bool on);
    bool AutoMode() const { return FAutoMode; }
    // The editing fields the automatic mode makes read-only.
    QList<TCustomQXField *> AutoModeFields() const;

    // ---- checks of the entries (0 passed, 5 invalid, 11 message in the last check result)
    // "Ber." passes; any other text gets the field's own check.
    quint8 CheckAutoModeForCalcUFRadOff(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 PF_DTCheckText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 PF_DDNCheckText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 PF_DApCheckText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    // The design switch: a text that keeps the value passes; "Tak" is true.
    quint8 PF_NeedSelectionCheckText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);

    // ---- display texts
    // An empty spacing of a coil the program designs reads "Ber.".
    void GetCalcText(TCustomQXField *field, QString &text, bool displayText, bool &useDefaultProc);
    void PF_DdTPrimGetText(TCustomQXField *field, QString &text, bool displayText, bool &useDefaultProc);
    // An empty room symbol reads "Auto.".
    void PF_DRoomSymbolGetText(TCustomQXField *field, QString &text, bool displayText, bool &useDefaultProc);

    // ---- change handlers: an area and a share of the room area exclude each other; a typed
    // covering resistance chooses the own-value covering, a chosen covering its resistance.
    void PF_DAChange(TCustomQXField *field);
    void PF_DAprChange(TCustomQXField *field);
    void PF_DApChange(TCustomQXField *field);
    void PF_FloorCoveringChange(TCustomQXField *field);
    void PF_FloorCoveringResistanceChange(TCustomQXField *field);

    // ---- pick lists of the current coil (help opens the same): the spacings its construction's
    // system offers for the coil's DN after "Berechnen", and the system's DNs after "Standard dn";
    // without a construction error box 198988 and no list. False when no list opened.
    bool PF_DTPullDown(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);
    bool PF_DDNPullDown(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);
    // The construction module's cooling list after "Auswahl der Größe", under the control.
    void PF_DdTPrimPullDown(QObject *control, const std::function<void(const QString &)> &setText,
                            const QString &text);
    void PF_DTHelp(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);
    void PF_DDNHelp(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);
    // Both room symbols choose a room in the rooms catalogue's selection window (installed by the
    // rooms part, which lies above); false when none is installed.
    bool PF_DRoomSymbolPullDown(QObject *control, const std::function<void(const QString &)> &setText,
                                const QString &text);
    void PF_DRoomSymbolHelp(QObject *control, const std::function<void(const QString &)> &setText,
                            const QString &text);
    static std::function<bool(QObject *control, const std::function<void(const QString &)> &setText,
                              const QString &text)> &RoomChooser();

    // The background of a field's cell: style 71 when empty; grey in automatic mode, else the
    // design-time colour.
    void StandardDataGetTabCellStyle(TCustomQXField *field, QChar &style);
    // The peripheral spacing of a coil without peripheral zone: style 45.
    void PF_DTpGetTabCellStyle(TCustomQXField *field, QChar &style);
    // Supply temperature and cooling of a coil the program designs: grey.
    void PF_NeedSelectionGetTabCellStyle(TCustomQXField *field, QChar &style);
    // Group separator: two vertical lines at the cell's left edge; the cell draws as usual.
    static void PF_RADraw(TCustomQXField *field, QPainter &canvas, const QRect &rect, quint16 state,
                          bool &useDefaultProc);
    // The deficit R_Q - R_Qr of the current coil.
    void PF_RQdefCalculate(TCustomQXField *field, double &value);
    // The glyph and colour of a rating (0 OK, 1 too low, 2 too high; none otherwise).
    static QPixmap *RatingGlyph(qint32 rating);

    // The construction catalogue of the project (the coils link into the construction module's).
    TCustomCat *Cat = nullptr;
    TRoomEntriesTable *TD_RadInRoom = nullptr;
    TCustomCat *Cat_LabelStylesPlan = nullptr;

    // ---- fields of R_Item: entries
    TPropertyBooleanField *PF_ShowData = nullptr;
    TPropertyLookUpField *PF_DTyp = nullptr;
    TPropertyStringField *PF_DSymbol = nullptr;
    TPropertyLookUpField *PF_FloorCovering = nullptr;
    TPropertyLookUpField *PF_Location = nullptr;
    TPropertyFloatField *PF_FloorCoveringResistance = nullptr;
    TPropertyFloatField *PF_DApr = nullptr;
    TPropertyFloatField *PF_DA = nullptr;
    TPropertyFloatField *PF_DAp = nullptr;
    TPropertyLookUpField *PF_ACoverAll = nullptr;
    TPropertyFloatField *PF_DQpr = nullptr;
    TPropertyFloatField *PF_DT = nullptr;
    TPropertyFloatField *PF_DTp = nullptr;
    TPropertyFloatField *PF_DdTPrim = nullptr;
    TPropertyIntegerField *PF_DDN = nullptr;
    TPropertyFloatField *PF_DLconnPipe = nullptr;
    TPropertyStringField *PF_DRoomSymbol = nullptr;
    TPropertyStringField *PF_DRoomUnderSymbol = nullptr;
    TPropertyFloatField *PF_DTs = nullptr;
    TPropertyFloatField *PF_DdT = nullptr;
    TPropertyLookUpField *PF_DState = nullptr;
    TPropertyStringField *PF_DRemarks = nullptr;
    TPropertyStringField *PF_DProducer = nullptr;
    TPropertyStringField *PF_DDescription = nullptr;
    // ---- fields of R_Item: results
    TPropertyStringField *PF_RDisplaySymbol = nullptr;
    TPropertyFloatField *PF_RA = nullptr;
    TPropertyFloatField *PF_RAp = nullptr;
    TPropertyFloatField *PF_RQp = nullptr;
    TPropertyFloatField *PF_RQr = nullptr;
    TEventFloatField *PF_RQdef = nullptr;
    TPropertyFloatField *PF_RQrIntensity = nullptr;
    TPropertyFloatField *PF_RQgIntensity = nullptr;
    TPropertyFloatField *PF_RTfloorExtr = nullptr;
    TPropertyFloatField *PF_RTfloor = nullptr;
    TPropertyFloatField *PF_RQrpIntensity = nullptr;
    TPropertyFloatField *PF_RQgpIntensity = nullptr;
    TPropertyFloatField *PF_RTfloorExtr_p = nullptr;
    TPropertyFloatField *PF_RTfloor_p = nullptr;
    TPropertyFloatField *PF_RTs = nullptr;
    TPropertyFloatField *PF_RdT = nullptr;
    TPropertyFloatField *PF_RT = nullptr;
    TPropertyFloatField *PF_RTp = nullptr;
    TPropertyFloatField *PF_LCoilPipe = nullptr;
    TPropertyFloatField *PF_LpCoilPipe = nullptr;
    TPropertyFloatField *PF_LPipetot = nullptr;
    TPropertyFloatField *PF_LPipeMax = nullptr;
    TPropertyIntegerField *PF_RDN = nullptr;
    TPropertyFloatField *PF_RM = nullptr;
    TPropertyFloatField *PF_RdP = nullptr;
    TPropertyFloatField *PF_dPmax = nullptr;
    // Glyph-only ratings of the results (LUp_HiLo, LUp_HiLo2), hidden and not stored.
    TPropertyLookUpField *PF_PowerSuccess = nullptr;
    TPropertyLookUpField *PF_QgFulfilled = nullptr;
    TPropertyLookUpField *PF_QgpFulfilled = nullptr;
    TPropertyLookUpField *PF_RTfloorExtrFulfilled = nullptr;
    TPropertyLookUpField *PF_RTfloorExtr_pFulfilled = nullptr;
    TPropertyLookUpField *PF_LPipeMaxFulfilled = nullptr;
    TPropertyLookUpField *PF_dPmaxFulfilled = nullptr;

    // ---- the room's coil rows
    TQXDBRecord *R_Data_Room = nullptr;
    TPropertyBooleanField *PF_NeedSelection = nullptr;
    TPropertyIntegerField *PF_NeedSelection_EXT = nullptr;

private:
    void CreateItemFields();
    void CreateRoomRecord();
    TPropertyFloatField *NewValueField(const char *name, const QString &caption, const char *value, const char *units,
                                       double min, double max, int decimals);
    TPropertyFloatField *NewResultField(const char *name, const QString &caption, const char *value,
                                        const char *units, int decimals);
    void CreateRatingFields();
    TPropertyLookUpField *NewRatingField(const char *name, const QString &caption, const char *value,
                                         const char *lookUp);
    // Marks a result field with the glyph of its rating field and the "too high" colour at 2.
    void MarkByRating(TPropertyFloatField *field, TPropertyLookUpField *rating);
    quint8 Refuse(qint32 number, const QVariantList &args, bool showErrMsg);
    void CalcCurrent();

    bool FAutoMode = false;
};

class TDM_DatUFRadiators : public TDM_CustomDatUFRadiators {
    Q_OBJECT
public:
    explicit TDM_DatUFRadiators(QObject *owner = nullptr);
    ~TDM_DatUFRadiators() override;
    // The room, with its radiators and coils, is the unit of calculation.
    void CalcCurrentItem() override;
};

// The concrete module made last; none when there is none.
TDM_CustomDatUFRadiators *DM_DatUFRadiators();
