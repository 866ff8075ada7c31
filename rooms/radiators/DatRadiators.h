#pragma once
// The radiators part of the project: the record of one radiator (R_Item) with its checks and
// display texts, the record of a room's radiator rows (R_Data_Room), the default radiators per
// radiator kind, the drawn radiators, the table of the radiators of the room being edited and three
// label-style catalogues for radiator labels (inside part, top part, plan), which are written to
// the catalogue data folder when the module goes. One concrete module exists (DM_DatRadiators()).
#include "project/parts/CustomDatItemWithLabelStyles.h"

#include <functional>

class QAction;

class TCustomCat;
class TDatRadiatorCustom;
class TEventFloatField;
class TPropertyBooleanExtField;
class TPropertyBooleanField;
class TPropertyFloatField;
class TPropertyIntegerField;
class TPropertyLookUpField;
class TPropertyStringField;
class TRoomEntriesTable;
class TSubLookUp;

// The radiator module class: kinds from SLUp_DefItemsTyp.
class TDM_CustomDatRadiators : public TDM_CustomDatForGraphItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatRadiators(QObject *owner = nullptr);
    ~TDM_CustomDatRadiators() override;

    const TStreamClass *GetDefaultItemClass() const override;
    TCustomLookUp *GetKindLookUp() const override;
    // Also drops the room table's row and resets the room table.
    void ResetItemsTable() override;
    // Checks the radiator R_Item shows into the current diagnostics.
    void CheckCurrentItem() override;
    // Change handlers of R_Item's entries: the design depends on the entry (the current item is
    // calculated again) or not (it is checked).
    void OnChangeCalcCurrentItem(TCustomQXField *sender);
    void OnChangeCheckCurrentItem(TCustomQXField *sender);

    // The radiator R_Item shows; none when it shows none.
    TDatRadiatorCustom *CurrentRadiator() const;
    // The project's calculation variant is the regulation of an existing installation.
    virtual bool RegulatesExisting() const;

    // ---- checks of the entries (0 passed, 5 invalid, 11 message in the last check result)
    quint8 CheckNLText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckSymbolText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckConnText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckLmaxText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    // Required less delivered output, W; undefined when either is.
    static double Deficit(const TDatRadiatorCustom &radiator);

    // ---- cell styles of the radiator tables
    static constexpr char16_t KStyleEmpty = 71;
    static constexpr char16_t KStyleSeriesSize = 45;
    // An empty entry takes style 71 (the n/L of a series, and the level of a radiator without plan
    // object, 45); a radiator shown but not designed by the program gets the background of cells
    // the program leaves alone.
    void StyleEntryCell(TCustomQXField *field, QChar &style);

    // ---- actions (category "Draw"; none without a gui application) and the pop-up menu of radiators
    // on drawings
    QAction *act_AutRadiatorConnection = nullptr;
    QAction *act_AutRadiatorsCreation = nullptr;
    // Set by the windows half; none without it.
    QObject *PMC_Radiator = nullptr;
    // Creating radiators needs an editable floor plan in the active drawing window; connecting
    // them is never offered.
    void UpdateActions(bool canEditActivePlan);
    // What the windows half adds to every module made after it is installed (pull-down windows,
    // the pop-up menu).
    static std::function<void(TDM_CustomDatRadiators &module)> &WindowsInstaller();

    // Writes the three label-style catalogues to the catalogue data folder; nothing while no
    // label-style file format is installed.
    void StoreLabelStyleCatalogues();

    // The radiator kinds offered for default items: a subset of the catalogue's radiator types
    // (DefaultItemKinds), empty while there is no radiator catalogue module.
    TSubLookUp *SLUp_DefItemsTyp = nullptr;
    static const QList<qint32> &DefaultItemKinds();
    TRoomEntriesTable *TD_RadInRoom = nullptr;
    TCustomCat *Cat_LabelStylesInsidePart = nullptr;
    TCustomCat *Cat_LabelStylesTopPart = nullptr;
    TCustomCat *Cat_LabelStylesPlan = nullptr;

    // ---- fields of R_Item
    TPropertyStringField *PF_DSymbol = nullptr;
    TPropertyFloatField *PF_DNL = nullptr;
    TPropertyFloatField *PF_DQpr = nullptr;
    TPropertyFloatField *PF_DBeta2 = nullptr;
    TPropertyFloatField *PF_DBeta4 = nullptr;
    TPropertyFloatField *PF_DLmax = nullptr;
    TPropertyFloatField *PF_DBeta1Pipe = nullptr;
    TPropertyLookUpField *PF_Conn = nullptr;
    // The level of the lower edge above the storey, kept by the plan object.
    TPropertyFloatField *PF_FRLevel0 = nullptr;
    TPropertyStringField *PF_DRoomSymbol = nullptr;
    TPropertyFloatField *PF_DTs = nullptr;
    TPropertyFloatField *PF_DdT = nullptr;
    TPropertyFloatField *PF_DLconnPipe = nullptr;
    TPropertyFloatField *PF_RQp = nullptr;
    TPropertyFloatField *PF_RQr = nullptr;
    TEventFloatField *PF_RQdef = nullptr;
    TPropertyFloatField *PF_RL = nullptr;
    TPropertyFloatField *PF_RH = nullptr;
    TPropertyFloatField *PF_RG = nullptr;
    TPropertyLookUpField *PF_DTyp = nullptr;
    TPropertyLookUpField *PF_DState = nullptr;
    TPropertyStringField *PF_RDisplaySymbol = nullptr;
    TPropertyIntegerField *PF_RNit = nullptr;
    TPropertyStringField *PF_RCatSymbol = nullptr;
    TPropertyFloatField *PF_RTs = nullptr;
    TPropertyFloatField *PF_RdT = nullptr;
    TPropertyFloatField *PF_RM = nullptr;
    TPropertyStringField *PF_DRemarks = nullptr;
    TPropertyBooleanField *PF_ShowData = nullptr;
    TPropertyLookUpField *PF_ConnectionSystem = nullptr;
    TPropertyIntegerField *PF_R_Nind = nullptr;
    TPropertyLookUpField *PF_LMaxFulfilled = nullptr;
    TPropertyLookUpField *PF_HMaxFulfilled = nullptr;
    TPropertyLookUpField *PF_PowerSuccess = nullptr;
    TPropertyStringField *PF_DProducer = nullptr;
    TPropertyStringField *PF_DDescription = nullptr;
    // Only in the block-editing mode; none otherwise.
    TPropertyStringField *PF_MoveScaleIdStr = nullptr;
    TPropertyStringField *PF_NLStr = nullptr;

    // ---- fields of R_DefItemsTyp (the default radiators per kind) beside the inherited type and symbol
    TPropertyFloatField *PF_DefBeta2 = nullptr;
    TPropertyFloatField *PF_DefBeta4 = nullptr;
    TPropertyFloatField *PF_DefLmax = nullptr;
    TPropertyFloatField *PF_DefBeta1Pipe = nullptr;
    TPropertyLookUpField *PF_DefConnectionSystem = nullptr;
    TPropertyFloatField *PF_DefDdT = nullptr;
    TPropertyLookUpField *PF_DefState = nullptr;
    TPropertyStringField *PF_DefRemarks = nullptr;
    TPropertyStringField *PF_DefProducer = nullptr;
    TPropertyStringField *PF_DefDescription = nullptr;

    // ---- the room's radiator rows: own fields and containers of R_Item's fields, in column order
    TQXDBRecord *R_Data_Room = nullptr;
    TPropertyBooleanField *PF_NeedSelection = nullptr;
    TPropertyIntegerField *PF_NeedSelection_EXT = nullptr;
    TPropertyLookUpField *PF_DConn = nullptr;
    TPropertyBooleanExtField *PF_DHasTV = nullptr;

private:
    void CreateItemFields();
    void CreateRemainingItemFields();
    void InstallPickLists();
    void InstallCellStyles();
    void InstallChangeHandlers();
    void CreateRoomRecord();
    void CreateDefaultItemFields();
    // "-1" and "Ber." pass and set -1, which shows as "Ber."; other texts are checked as numbers.
    void InstallCalculatedBeta1Pipe(TPropertyFloatField *field);
    void AddRoomColumns(std::initializer_list<TCustomQXField *> fields);
    TPropertyFloatField *NewValueField(const char *name, const QString &caption, const char *value, const char *units,
                                       double min, double max, int decimals, TQXDBRecord *record = nullptr);
    // The field's own check, then Extra when it passed.
    quint8 FieldCheck(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 Refuse(qint32 number, const QVariantList &args, bool showErrMsg);
};

class TDM_DatRadiators : public TDM_CustomDatRadiators {
    Q_OBJECT
public:
    explicit TDM_DatRadiators(QObject *owner = nullptr);
    ~TDM_DatRadiators() override;
    // The room, with its radiators and coils, is the unit of calculation.
    void CalcCurrentItem() override;
};

// The concrete module made last; none when there is none.
TDM_DatRadiators *DM_DatRadiators();
