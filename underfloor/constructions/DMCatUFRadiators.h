#pragma once
// The catalogue of underfloor constructions ("Grzejniki_Podlogowe.ufr", signature "MERCDUFR1.00",
// clipboard code 10049) in the form the constructions and their systems need: the catalogue, the
// find of a construction by symbol, the hidden "DEFAULT" construction whose system is the
// project's default underfloor system, and the records whose field values the streams of a
// construction hold: R_CatItem (of its fields a construction stores only PF_CatSymbol),
// R_DatSystem (a construction's system) and R_DefDatSystem (the default system, fields named
// PF_DefUFSystem..., without the detailed-construction switch).
//
// The catalogue always holds the predefined construction "STANDARD": it is added at creation,
// after the catalogue file is read, on a new project and after a project part is read. The pick
// lists of the underfloor design live here (locations, EN types, calculation methods, floor
// shares, water coolings, floor coverings and the coil's cooling list built on demand from the
// project's range).
//
// Every change of a default-system field asks the project document to check the underfloor
// settings page again and announces a new construction picture (ConstructionPictureChanged), each
// unless suspended; the two suspension counters nest and never go below 0. RecalculateFormulas
// (the module's refresh) makes every construction of Cat refresh its links and derived data.
//
// Project part (inside the underfloor settings): the calculation parameters and the selections,
// then the default system, the default control set, then the constructions the project uses (the
// items of Cat that are not predefined: int32 count, then each as an object).
//
// The stand-alone calculation: R_CalcData holds the inputs, R_CalcRes the results of
// CalcUFConstructionTrial for the current construction; every input change recalculates (a
// change made by the calculation itself does not start another). For each zone the module keeps
// which of output, area and length the designer entered last (MainDriving, BorderDriving).
#include "catalogue/modules/CatDataModule.h"
#include "underfloor/constructions/UFConstructionTrial.h"

#include <algorithm>
#include <functional>
#include <memory>

class TCatItem;
class TCatUFRadiatorItem;
class TDatUFRadSystem;
class TDefDatUFRadAttomationSystem;
class TDatDefUFRadSystem;
class TObjectStream;
class TPropertyStringField;
class TQXDBRecord;
class TQXFieldsGroup;
class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataIntegerField;
class TDataLookUpField;
class TDataStringField;
class TCalculatedField;
class TLookUp;
class TUFConstructionPrint;
class TDBTabData;
class TDBTabDataEx;
class TStreamableObject;

class TDM_CatUFRadiators : public TDM_CustomDatCat {
    Q_OBJECT
public:
    explicit TDM_CatUFRadiators(QObject *owner = nullptr);
    ~TDM_CatUFRadiators() override;

    TFileVerInfo &GetFileVerInfo() const override;
    qint32 GetClipboardFormatCode() const override { return 10049; }
    // Set by the window layer: gives each new module its construction editor.
    static std::function<void(TDM_CatUFRadiators &module)> &FormsInstaller();

    // The construction of a symbol (case ignored); false and none when absent.
    bool FindConstruction(const QString &symbol, TCatUFRadiatorItem *&item) const;
    // The hidden construction and its system, the project's default underfloor system.
    TCatUFRadiatorItem *DefaultConstruction() const { return FDefault.get(); }
    TDatDefUFRadSystem *DefaultSystem() const;

    // The system a record shows (R_DatSystem or R_DefDatSystem); none without.
    static TDatUFRadSystem *RecordSystem(const TQXDBRecord *record);
    // The record of a system's stored fields: R_DefDatSystem for the default system.
    TQXDBRecord *SystemRecord(const TDatUFRadSystem *system) const;
    // The one-entry list of R_CatItem: PF_CatSymbol of the construction.
    void StoreCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item);
    // The result-flagged values of R_CatItem (again PF_CatSymbol alone) in their result form.
    void StoreCatItemResultValues(TObjectStream &stream, TCatUFRadiatorItem *item);
    void LoadCatItemValues(TObjectStream &stream, TCatUFRadiatorItem *item);

    TPropertyStringField *PF_CatSymbol = nullptr;
    TQXDBRecord *R_DatSystem = nullptr;
    TQXDBRecord *R_DefDatSystem = nullptr;
    // The fields of R_DatSystem a construction's check runs: the basic data (manufacturer's system,
    // pipe, DN, floor covering and its resistance) and the layer symbols, which show only while the
    // system names a manufacturer's system (their values with them).
    TQXFieldsGroup *FG_SystemBasicData = nullptr;
    TQXFieldsGroup *FG_SystemVisible = nullptr;

    // ---- the project's default control set
    // R_DefDatAtomationSystem (fields PF_DefUF...DisplaySymbol) shows it; its element fields
    // check against the set, its automation system against the default system's producer
    // (460617), and every change reaches the settings page and the picture like the system's.
    static constexpr qint32 KMsgSystemProducer = 460617;
    TDefDatUFRadAttomationSystem *DefaultControlSet() const { return FDefaultControlSet.get(); }
    TQXDBRecord *R_DefDatAtomationSystem = nullptr;
    // The producer (display symbol) of the default system's manufacturer system; empty without.
    QString DefaultSystemProducer() const;
    // An item of another producer than the default system's fails with 460617 (result 11); no
    // test without a producer or without the item.
    bool CheckSystemProducer(TCustomQXField *field, const TCatItem *item, bool show, quint8 &result);

    // ---- the predefined construction
    static QString StandardSymbol() { return QStringLiteral("STANDARD"); }
    // Adds "STANDARD" to Cat when it is missing; true when it was added.
    bool EnsureStandard();
    void LoadCatalogue(bool sorted) override;

    // ---- project part
    void LoadSelections(TObjectStream &stream) override;
    void StoreSelections(TObjectStream &stream) override;
    // Frees the project's constructions, adds "STANDARD" and empties the default system.
    void ClearData(bool emptySelections) override;

    // ---- pick lists
    TLookUp *LUp_Types = nullptr;
    TLookUp *LUp_Location = nullptr;
    TLookUp *LUp_ENRadiatorType = nullptr;
    TLookUp *LUp_CalcMethod = nullptr;
    TLookUp *LUp_Apr = nullptr;
    TLookUp *LUp_dT = nullptr;
    TLookUp *LUp_B = nullptr;
    // Filled by a system's DN and spacing pull-downs (TDatUFRadSystem::PullDownDn, PullDownSpacings).
    TLookUp *LUp_Dn = nullptr;
    TLookUp *LUp_T = nullptr;
    // Floor coverings: the id text of an entry is its resistance in m²K/W ("-1e17" for the
    // standard value). Own resistance is the id KOwnCovering; only with it the covering resistance
    // of a system is edited.
    TLookUp *LUp_FloorCovering = nullptr;
    static constexpr qint32 KOwnCovering = 254;
    // The pick lists of the pipe fields: the pipes that suit the record's system (display symbol,
    // description as hint), filled before they drop down.
    TLookUp *LUp_DatSystemPipes = nullptr;
    TLookUp *LUp_DefDatSystemPipes = nullptr;
    static void FillSystemPipes(TLookUp *lookUp, const TDatUFRadSystem *system);
    // The covering resistance field of the record's system is read-only unless the covering is
    // the own resistance.
    void UpdateCoveringResistanceField(TQXDBRecord *record);
    // The thickness (and the ceiling's conductivity) of each layer of the record's system (screed,
    // system board, insulation, damp-proof insulation, ceiling): hidden while the system names no
    // manufacturer's system, read-only while the layer has no element, else editable.
    void UpdateLayerFields(TQXDBRecord *record);
    // Fills LUp_B with one entry per whole kelvin from the project's PF_dTmin to PF_dTmax (after
    // "Auswahl der Größe" when asked), the caption the calling field's; drops the list down under
    // the control when one is given; the chosen cooling goes to setText.
    void ShowCoolingList(QObject *control, bool withChoose, const QString &caption,
                         const std::function<void(const QString &)> &setText = {});

    // ---- stand-alone calculation
    TQXDBRecord *R_CalcData = nullptr;
    TQXDBRecord *R_CalcRes = nullptr;
    TDataStringField *PF_RoomSymbol = nullptr, *PF_RoomDescription = nullptr, *PF_Remarks = nullptr;
    TDataLookUpField *PF_Location = nullptr;
    TDataFloatField *PF_Ts = nullptr, *PF_dT = nullptr, *PF_TiTop = nullptr, *PF_Tibottom = nullptr;
    TDataIntegerField *PF_Dn = nullptr;
    TDataFloatField *PF_T = nullptr, *PF_Qo = nullptr, *PF_F = nullptr, *PF_L = nullptr, *PF_Lcon = nullptr;
    TDataBooleanField *PF_BorderZone = nullptr;
    TDataFloatField *PF_Tp = nullptr, *PF_Qop = nullptr, *PF_Fp = nullptr, *PF_Lp = nullptr;
    TCalculatedField *PF_RTop = nullptr, *PF_RBottom = nullptr;
    TDataFloatField *PF_Qtop = nullptr, *PF_Qtopg = nullptr, *PF_Qbottom = nullptr, *PF_Alfatop = nullptr,
                    *PF_Alfabottom = nullptr, *PF_Ttop = nullptr, *PF_Tbottom = nullptr;
    TDataFloatField *PF_Qtopb = nullptr, *PF_Qtopgb = nullptr, *PF_Qbottomb = nullptr, *PF_Ttopb = nullptr,
                    *PF_Tbottomb = nullptr;
    TDataFloatField *PF_Fc = nullptr, *PF_Lc = nullptr, *PF_Qoc = nullptr, *PF_G = nullptr, *PF_dP = nullptr;
    // The printout of the calculation (owned by the module).
    TUFConstructionPrint *TD_Print = nullptr;
    TUFTrialDriving MainDriving = TUFTrialDriving::Output;
    TUFTrialDriving BorderDriving = TUFTrialDriving::Output;

    // The construction linked to R_CatItem; none when none is.
    TCatUFRadiatorItem *CurrentConstruction() const;
    // Makes the construction current: R_CatItem and R_DatSystem follow, the calculation DN becomes
    // the pipe's first DN when the entered one is not the pipe's, and the calculation runs.
    void LinkConstruction(TCatUFRadiatorItem *item);
    // Runs the stand-alone calculation of the current construction into R_CalcData and R_CalcRes.
    void CalcConstruction();
    // The largest supply temperature of the calculation follows the default system's EN type.
    void DefaultENTypeChanged(qint32 enType);

    // ---- the systems' fields
    // The default system's manufacturer system (PF_DefUFSystemDisplaySymbol, not stored: the
    // system keeps it in its own part).
    TPropertyStringField *PF_DefUFSystemDisplaySymbol = nullptr;
    // A pipe the system does not list fails with 198990 (result 11).
    bool CheckPipeSymbol(TCustomQXField *field, TDatUFRadSystem *system, bool show, bool strict,
                         const QString &text, quint8 &result);
    // The DN rows of the current construction's system and of the default system: available flag,
    // DN text and one available column per spacing of the system's list (PF_UFSystemT...,
    // PF_DefUFSystemT...): the template column serves the first spacing, copies named after it
    // with the index serve the others; the caption is the spacing with three decimals and the
    // column's "Tag" property its index.
    TQXDBRecord *R_DatSystemDn = nullptr;
    TQXDBRecord *R_DefDatSystemDn = nullptr;
    // The tables of those rows (one row per DN row of the system; none without system).
    TDBTabData *TD_DatSystemDn = nullptr;
    TDBTabData *TD_DefDatSystemDn = nullptr;
    // The layers of the current construction: R_MatLayer shows one (symbol, thickness and remarks
    // entered; description, conductivity, density and resistance from the material),
    // TD_MatLayersTop lists the layers above the pipes, TD_MatLayersBottom those below. A change
    // of a layer repaints both tables and announces a new picture.
    TQXDBRecord *R_MatLayer = nullptr;
    TDBTabData *TD_MatLayersTop = nullptr;
    TDBTabData *TD_MatLayersBottom = nullptr;
    // The system whose DN rows a table lists: the current construction's or the default one.
    TDatUFRadSystem *DnTableSystem(bool defaultSystem) const;
    void RebuildSpacingColumns(bool defaultSystem);
    // A new default manufacturer's system with a producer clears the default manifold and cabinet
    // of the underfloor settings that come from another producer; the pipe list follows.
    void DefaultSystemSymbolChanged();

    // ---- suspensions and refresh
    void SuspendSettingsRecheck() { ++FRecheckSuspended; }
    void ResumeSettingsRecheck() { FRecheckSuspended = std::max(0, FRecheckSuspended - 1); }
    bool SettingsRecheckSuspended() const { return FRecheckSuspended > 0; }
    // ---- the construction table drawn on a construction's picture: while a table draws, its
    // construction is TabConstruction; the rows are its table rows (the covering row with
    // R_TabDataFloorCovering, each layer with R_TabDataMatLayer).
    TCatUFRadiatorItem *TabConstruction = nullptr;
    TDBTabDataEx *TD_TabDataObject = nullptr;
    TQXDBRecord *R_TabDataFloorCovering = nullptr;
    TQXDBRecord *R_TabDataMatLayer = nullptr;

    void SuspendPictureRefresh() { ++FPictureSuspended; }
    void ResumePictureRefresh() { FPictureSuspended = std::max(0, FPictureSuspended - 1); }
    bool PictureRefreshSuspended() const { return FPictureSuspended > 0; }
    // A default-system field changed: the settings page check and the picture, unless suspended.
    void DefaultDataChanged();
    // Every construction of Cat refreshes its links and derived data.
    void RecalculateFormulas();

signals:
    void ConstructionPictureChanged();

private:
    void CreateLookUps();
    void CreateSystemGroups();
    void CreateDnRecord(TQXDBRecord *&record, const char *name, const char *prefix);
    TDBTabData *CreateDnTable(TQXDBRecord *record, const char *name, bool defaultSystem);
    void CreateCalcRecords();
    void BorderZoneChanged();

    std::unique_ptr<TCatUFRadiatorItem> FDefault;
    std::unique_ptr<TDefDatUFRadAttomationSystem> FDefaultControlSet;
    bool FCalculating = false;
    qint32 FRecheckSuspended = 0;
    qint32 FPictureSuspended = 0;
    TStreamableObject *FTabRowObject = nullptr;
    void CreateTabData();
    void CreateLayerTables();
    void LayerChanged();
};

// The module made last (none when there is none).
TDM_CatUFRadiators *DM_CatUFRadiators();
TFileVerInfo &CatUFRadiatorsVerInfo();
