#pragma once
// The pipe runs part of the project: the record of one pipe run (R_Item) as the run table and the
// drawing editor show it, with the input rules of each column, the label styles of pipe runs and
// the table of drawn runs. One concrete module exists (DM_DatPipes()); it adds nothing of its own
// to the project file beyond what its bases write; the runs go with the project's items.
//
// Column rules in short: "0" in the DN or thickness column clears the entry (automatic choice,
// shown as "Ber."); a bare number in the insulation column is an efficiency in percent, stored as
// "80%", and clears the thickness; "-" means no insulation ("Mangel"). A length beginning with
// the marker ">" takes the length from the drawing. Riser and item number are base-36 symbols of
// at most 3 and 5 places. The levels of a run live on its drawing objects: a run that is not drawn
// shows them in the fixed style.
//
// The module hands its drawn runs to the pipe catalogue, whose selection look-ups list the runs'
// pipes first.
#include "project/parts/CustomDatItemWithLabelStyles.h"

#include <vector>

class TDatPipeCustom;
class TEventStringField;
class TPropertyFloatField;
class TPropertyIntegerField;
class TPropertyLookUpField;
class TPropertyStringField;

class TDM_CustomDatPipes : public TDM_CustomDatForGraphItem {
    Q_OBJECT
public:
    // The number the module gives its base (radiators 301, underfloor coils 302).
    static constexpr qint32 KModuleNumber = 303;
    // Cell styles of the run table: a fixed or meaningless entry, an entry taken from its default.
    static constexpr char16_t KStyleFixed = 45;
    static constexpr char16_t KStyleDefault = 71;
    // The first character of a length taken from the drawing.
    static constexpr char16_t KDrawnLengthMarker = u'>';
    static constexpr qint32 KMsgUnassignedPipeType = 460143;
    static constexpr qint32 KMsgDnRequired = 460147;
    static constexpr qint32 KMsgNoDn = 461730;

    explicit TDM_CustomDatPipes(QObject *owner = nullptr);
    ~TDM_CustomDatPipes() override;

    const TStreamClass *GetDefaultItemClass() const override;
    void RecalculateFormulas() override;

    // The run R_Item shows; none when it shows none.
    TDatPipeCustom *GetCurrentPipe() const;
    // The runs of the project's drawings (through PipeRunDrawing()), each once.
    static std::vector<TDatPipeCustom *> DrawnRuns();
    // The drawn runs and the valves on them hand their materials to the installed material lists:
    // each run (its fittings listed anew) and its valves, then each run's second pass.
    static void CollectDrawnRunMaterials();
    // Each drawn run gets its calculation data and runs its data check, with results also its
    // result check, into the current writer.
    void CheckDrawnItems(bool withResults) override;
    // The project's calculation variant is the regulation of an existing installation.
    virtual bool RegulatesExisting() const;
    // The "/EB" switch of the pipe catalogue module.
    bool BlockEditing() const;

    // ---- checks of the entries (0 passed, 5 invalid, 11 message in the last check result)
    quint8 CheckPipeTypeText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckRiserText(const QString &text, bool showErrMsg);
    quint8 CheckItemNoText(const QString &text, bool showErrMsg);
    quint8 CheckDnText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckInsulationText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckThicknessText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);
    quint8 CheckLengthText(TCustomQXField *field, const QString &text, bool strict, bool showErrMsg);

    // ---- cell styles (0 keeps the table's own)
    char16_t PipeTypeCellStyle(TCustomQXField *field) const;
    char16_t DnCellStyle() const;
    char16_t InsulationCellStyle() const;
    char16_t ThicknessCellStyle() const;
    char16_t LevelCellStyle() const;

    // ---- fields of R_Item
    TPropertyLookUpField *PF_DTyp = nullptr;
    TPropertyLookUpField *PF_DPipeType = nullptr;
    TPropertyIntegerField *PF_DRiser = nullptr;
    TPropertyIntegerField *PF_DItemNo = nullptr;
    TPropertyIntegerField *PF_DDN = nullptr;
    TPropertyStringField *PF_DInsulationDisplaySymbol = nullptr;
    TPropertyFloatField *PF_DGInsmm = nullptr;
    TPropertyFloatField *PF_DLData = nullptr;
    TPropertyFloatField *PF_FRLevel0 = nullptr;
    TPropertyFloatField *PF_FRLevel1 = nullptr;
    TPropertyStringField *PF_DRoomSymbol = nullptr;
    TPropertyLookUpField *PF_DTypOdg = nullptr;
    TPropertyLookUpField *PF_DTypKol = nullptr;
    TPropertyLookUpField *PF_DState = nullptr;
    TEventStringField *PF_DRemarks = nullptr;
    TPropertyFloatField *PF_DLevelStart = nullptr;
    TPropertyFloatField *PF_DLevelEnd = nullptr;
    // Only in the block-editing mode; none otherwise.
    TPropertyStringField *PF_MoveScaleIdStr = nullptr;

private:
    void CreateItemFields();
    quint8 Refuse(qint32 number, const QVariantList &args, bool showErrMsg);
    quint8 Invalid(bool showErrMsg);
    // The run's DN entry: an entered number or formula.
    bool HasOwnDn(const TDatPipeCustom &run) const;
};

// The module of the program: German hints.
class TDM_DatPipes : public TDM_CustomDatPipes {
    Q_OBJECT
public:
    explicit TDM_DatPipes(QObject *owner = nullptr);
    ~TDM_DatPipes() override;
};

// The concrete module made last; none when there is none.
TDM_DatPipes *DM_DatPipes();
