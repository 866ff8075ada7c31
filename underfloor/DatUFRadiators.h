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
#include "project/CustomDatItemWithLabelStyles.h"

#include <functional>

class QPixmap;
class TCustomCat;
class TDatUFRadiatorCustom;
class TEventFloatField;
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
    // Required less delivered output, W; undefined when either is.
    static double Deficit(const TDatUFRadiatorCustom &coil);

    // The room's automatic mode: the editing fields read-only and the designer cells grey.
    void SetAutoMode(bool on);
    bool AutoMode() const { return FAutoMode; }
    // The editing fields the automatic mode makes read-only.
    QList<TCustomQXField *> AutoModeFields() const;

    // ---- checks of the entries (0 passed, 5 invalid, 11 message in the last check result)
    quint8 CheckCalculatedText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckSpacingText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckDnText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckApText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);

    // ---- pick lists of the current coil (help opens the same): the spacings its construction's
    // system offers for the coil's DN after "Berechnen", and the system's DNs after "Standard dn";
    // without a construction error box 198988 and no list. False when no list opened.
    bool PF_DTPullDown(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);
    bool PF_DDNPullDown(QObject *control, const std::function<void(const QString &)> &setText, const QString &text);

    // The background of a field's cell: grey in automatic mode, else the design-time colour.
    void StyleDesignerCell(TCustomQXField *field, QChar &style);
    // The glyph and colour of a rating (0 OK, 1 too low, 2 too high; none otherwise).
    static QPixmap *RatingGlyph(qint32 rating);

    // The construction catalogue of the project (the coils link into the construction module's).
    TCustomCat *Cat = nullptr;
    TRoomEntriesTable *TD_RadInRoom = nullptr;
    TCustomCat *Cat_LabelStylesPlan = nullptr;

    // ---- fields of R_Item: entries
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
    // ---- fields of R_Item: results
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

    // ---- the room's coil rows
    TQXDBRecord *R_Data_Room = nullptr;
    TPropertyIntegerField *PF_NeedSelection_EXT = nullptr;

private:
    void CreateItemFields();
    void CreateRoomRecord();
    TPropertyFloatField *NewValueField(const char *name, const QString &caption, const char *value, const char *units,
                                       double min, double max, int decimals);
    TPropertyFloatField *NewResultField(const char *name, const QString &caption, const char *value,
                                        const char *units, int decimals);
    // Marks a result field with the glyph of a rating property and the "too high" colour at 2.
    void MarkByRating(TPropertyFloatField *field, const char *ratingProperty);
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
