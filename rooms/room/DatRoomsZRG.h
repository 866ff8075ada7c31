#pragma once
// The rooms module (DM_DatRoomsZRG): the project part that owns the building tree. Its catalogue
// Cat holds the storeys, room groups and rooms in tree order (unsorted, by tree level); its item
// record R_CatItem binds the fields of the current room, and every change of a room field
// recalculates the room. It installs the room entries of ProjectItemServices() (the radiator and
// coil rows of the current room) and the calculation of the current room, and takes them back
// when it goes.
//
// Copy and paste: the items of a selection are written as one object collection into a stream
// clipboard object of data type 20000. A paste accepts only storeys, room groups and rooms; any
// other object, or bytes that do not read, paste nothing. Pasted items keep their relative tree
// structure and get free display symbols ("1_<symbol>", "2_<symbol>", ...) where theirs are taken.
//
// Project file: pass 1 holds the catalogue's items; the other passes keep the base's empty lists.
#include "project/document/CustomDatItem.h"
#include "project/document/RootModuleSeam.h"

#include <QList>
#include <QPointer>
#include <memory>

class TCat;
class TCatItem;
class TDatRoomGroup;
class TDatRoomZRG;
class TLookUp;
class TNumLookUp;
class TQXDBRecord;
class TPropertyBooleanExtField;
class TPropertyBooleanField;
class TPropertyFloatField;
class TPropertyLookUpField;
class TPropertyStringField;
class TPropertyIntegerField;
class TCustomQXField;
class TLabelField;
class TRoomEntryList;
class TQXFieldsGroup;
class QPixmap;

class TDM_DatRoomsZRG : public TDM_CustomDatItem, public TRoomsModuleLink {
    Q_OBJECT
public:
    static constexpr qint32 KClipboardFormat = 20000;
    // Texts of the room checks and of the automatic mode.
    static constexpr qint32 KMsgHparAboveHeight = 197818;
    static constexpr qint32 KMsgAutoModeClearsEntries = 69363;
    static constexpr qint32 KMsgConvectorLoadAboveHeatLoad = 329262;
    static constexpr qint32 KMsgFloorLoadAboveHeatLoad = 329263;
    static constexpr qint32 KMsgConstructionOfOtherSystem = 460618;

    // The building takes the catalogue as the tree below it.
    explicit TDM_DatRoomsZRG(QObject *owner = nullptr);
    ~TDM_DatRoomsZRG() override;

    TCat *Cat() const { return FCat; }

    // The generated groups go (ClearRoomGroupList).
    void DropTemporaryRoomGroups() override { ClearRoomGroupList(); }
    void CheckAllRooms(bool withResults) override;

    // ---- whole-project calculation
    static constexpr qint32 KMsgCalculating = 68823;
    static constexpr qint32 KTextBuildingGroup = 67581;
    static constexpr qint32 KTextBuildingGroupDescription = 67582;
    static constexpr qint32 KTextStoreyGroupDescription = 67584;
    // Constructions refreshed, every building item calculated, results cleared, the room-group
    // list rebuilt and the materials collected. Inside the pass (as inside CheckAllData) the
    // building tree must not change (TTreeParentsScope), nor the material catalogues, whose finds
    // by symbol it remembers (TMaterialFindsScope); the material sets collect last, and the bill of
    // materials, its printout and the GAEB export read the tables they fill.
    // Rooms outside any group get generated groups that are never stored: one per storey
    // ("<storey>") and, first, one for the rooms right under the building (67581).
    void CalculateProject();
    // Every item of Cat from the last to the first, then the building, with wait cursor and
    // progress display (both restored when an exception passes).
    void CalcAllBuildingItems();
    // Every room group of the tree in tree order; rooms outside any group get generated groups:
    // "<storey symbol>" under their storey, or the building group (first) for rooms under the
    // building.
    void BuildRoomGroupList();
    // The generated groups leave the tree (their rooms keep their places one level up) and are
    // freed; the list is emptied.
    void ClearRoomGroupList();
    const QList<TDatRoomGroup *> &RoomGroupList() const { return FRoomGroups; }
    // The take-off of every group of the list, then its second material pass.
    void CollectRoomGroupMaterials();
    // The data checks (and result checks) of every item of Cat into the current writer.
    void CheckAllItems() { CheckAllRooms(false); }
    void CheckAllItemsWithResults() { CheckAllRooms(true); }
    // done x 100 / count rounded to the nearest integer, ties to even.
    static qint32 ProgressPercent(qint32 done, qint32 count);
    TCustomCat *RoomsCat() const override;
    // A new item of the rooms tree by its type: 0 a storey, 2 a room group, 3 a room; none else.
    static TCatItem *CatGetNewItem(qint32 type);

    // ---- the current room
    // The item linked to R_CatItem when it is a room.
    TDatRoomZRG *GetCurrentRoom() const;
    // Links an item of the catalogue (or none) to R_CatItem; the receiver tables re-read their rows.
    void SetCurrentItem(TCatItem *item);
    // The formulas of R_CatItem evaluated again for a room.
    void RecalculateRoomFormulas(TDatRoomZRG *room);
    // The road of a changed room field: data check, calculation, result check, table recount.
    void OnChangeCalCcurrentItem();
    void CalcCurrentItem() override;
    // Suspends the calculation of the current room while set.
    bool CalculationsSuspended = false;

    // ---- field handlers
    // A coil area above the room area is cleared; then the room is recalculated.
    void PF_AChange();
    // "Keine Fenster" (0) in one of glazing and window conditions sets the other to 0; leaving it
    // puts the other back to its default when that was 0.
    void PF_GlazingChange();
    void PF_WindowConditionsChange();
    // Switched off: coils designed by default become designed. Switched on from its control over
    // coils with own entries: asks 69363 and leaves everything as it was on No.
    void PF_AutoModeForCalcUFRadChange();
    // The field's control took / lost the focus.
    void PF_AutoModeForCalcUFRadControlEnter() { FAutoModeFocused = true; }
    void PF_AutoModeForCalcUFRadControlExit() { FAutoModeFocused = false; }
    // Required marks of the load split and coil areas.
    void SetRoomFieldsRequired(bool value);
    // The deficit rounded, with its share in per cent when that rounds to anything but 0:
    // "150 (10%)".
    static QString QalldefAndDefProcText(double deficit, double percent);
    // The output ratings of the current room (255 without one): 1 too little, 2 too much.
    qint32 CurrentRating(qint32 (TDatRoomZRG::*rating)() const) const;
    // The rating's style on the field: too little, too much, or none.
    static void ShowRatingColour(TCustomQXField *field, qint32 rating);
    // The total rating also shows "Unterheizt" (1) or "Überheizt" (2) and colours the deficit.
    void ShowTotalRating();
    // After a drag in the tree: the current items of this module and of the room groups recalculate.
    void CatMovedItems();

    // ---- copy and paste
    // Writes the items (each once; with their subtrees when asked) to the program clipboard; false
    // when nothing was gathered.
    bool CopyItems(const QList<TCatItem *> &items, bool withSubtrees);
    // Pastes the clipboard's items at the focused item (none: the end of the top level); false
    // when the clipboard holds no building items of this module or they do not read.
    bool PasteItems(TCatItem *focused, QList<TCatItem *> *pastedItems = nullptr);
    // The tree editor's copy: the items of its selected nodes (else the focused one) in tree
    // order, the children of a collapsed node too. Nothing outside a tree.
    void CatCopyItems(QObject *control);
    // The tree editor's paste at its focused node: the tree is filled again, the parents of the
    // pasted items expanded and the last pasted item focused. Nothing outside a tree.
    void CatPasteItems(QObject *control);

    // ---- project file
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void ClearItems() override;
    void RecalculateFormulas() override;

    // ---- records, look-ups and fields
    TQXDBRecord *R_CatItem = nullptr;
    TLookUp *LUp_RoomType = nullptr;
    TLookUp *LUp_ExternalWalls = nullptr;
    TLookUp *LUp_CatItemTypes = nullptr;
    TLookUp *LUp_NewItemClassTypes = nullptr;
    // Room areas of 2 to 25 m² to pick from.
    TNumLookUp *LUp_A = nullptr;
    TPropertyStringField *PF_Symbol = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TPropertyLookUpField *PF_RoomType = nullptr;
    TPropertyLookUpField *PF_HeatingSystem = nullptr;
    TPropertyFloatField *PF_A = nullptr;
    TPropertyFloatField *PF_Height = nullptr;
    TPropertyFloatField *PF_Hpar = nullptr;
    TPropertyFloatField *PF_V = nullptr;
    TPropertyLookUpField *PF_StoreyTyp = nullptr;
    TPropertyLookUpField *PF_ExternalWalls = nullptr;
    TPropertyLookUpField *PF_Glazing = nullptr;
    TPropertyLookUpField *PF_WindowConditions = nullptr;
    TPropertyFloatField *PF_QHLC = nullptr;
    // The heat load per floor area and per room volume (read only, calculated).
    TPropertyFloatField *PF_QA = nullptr;
    TPropertyFloatField *PF_QV = nullptr;
    TPropertyFloatField *PF_DQFloorProc = nullptr;
    TPropertyFloatField *PF_DQconvProc = nullptr;
    TPropertyFloatField *PF_DQpFloor = nullptr;
    TPropertyFloatField *PF_DQpConv = nullptr;
    TPropertyFloatField *PF_AUFRad = nullptr;
    TPropertyFloatField *PF_ApUFRad = nullptr;
    TPropertyBooleanField *PF_AutoModeForCalcUFRad = nullptr;
    TPropertyFloatField *PF_DefRadiatorLconnPipe = nullptr;
    TPropertyFloatField *PF_DefUFRadiatorLconnPipe = nullptr;
    TPropertyStringField *PF_DefUFRadiatorDisplaySymbol = nullptr;
    TPropertyLookUpField *PF_DefUFRadiatorLocation = nullptr;
    TPropertyIntegerField *PF_ActiveCoilCount = nullptr;
    TPropertyBooleanExtField *PF_HasUFSystemThermostatExt = nullptr;
    // Hidden at creation.
    TPropertyBooleanExtField *PF_HasUFSystemServomotorExt = nullptr;
    // Results of the room (read only, calculated), their ratings (hidden) and the deficit.
    TPropertyFloatField *PF_Qrconv = nullptr;
    TPropertyFloatField *PF_Qrfloor = nullptr;
    TPropertyFloatField *PF_QrallHE = nullptr;
    TPropertyLookUpField *PF_Qrconv_OK = nullptr;
    TPropertyLookUpField *PF_Qrfloor_OK = nullptr;
    TPropertyLookUpField *PF_QrallHE_OK = nullptr;
    TPropertyFloatField *PF_Qalldef = nullptr;
    TPropertyFloatField *PF_QalldefAndDefProc = nullptr;
    // Shown only while the total output is too much / too little.
    TLabelField *PF_OverHeating = nullptr;
    TLabelField *PF_UnderHeating = nullptr;
    // "Ergebnisse der Heizkörperauslegung".
    TLabelField *PF_SelectRadVisibility = nullptr;

    // ---- field groups
    // Shown by a room's check: the peripheral-zone fields (also the coils module's) when the room's
    // coils have a peripheral zone, the convector and floor fields by the heating kinds the room
    // allows, the deficit when it allows any, the radiators' connection lengths with a manifold
    // system (pipeline system 1).
    TQXFieldsGroup *FG_PeripheralAreaVisible = nullptr;
    TQXFieldsGroup *FG_hs_ConvVisible = nullptr;
    TQXFieldsGroup *FG_hs_FloorVisible = nullptr;
    TQXFieldsGroup *FG_hs_AnyVisible = nullptr;
    TQXFieldsGroup *FG_RadiatorsMainfoldSystemVisible = nullptr;
    // The calculated fields, made read-only again on every selection.
    TQXFieldsGroup *FG_ReadOnly = nullptr;
    void ShowFieldGroups(const TDatRoomZRG &room);
    // A taken or empty symbol keeps the room from being calculated.
    void PF_SymbolCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result);
    // A sill height above the room height (by more than 0.01 m) fails with 197818.
    void PF_HparCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result);
    void PF_DQpConvCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result);
    void PF_DQpFloorCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text, quint8 &result);
    void PF_AUFRadChange();
    // The glyphs of the output ratings; the texts coloured by them.
    void PF_QrconvGetGlyph(TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc);
    void PF_QrfloorGetGlyph(TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc);
    void PF_QrallHEGetGlyph(TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc);
    void PF_QrconvGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc);
    void PF_QrfloorGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc);
    void PF_QrallHEGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc);
    void PF_QalldefAndDefProcGetText(TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc);
    // The field's own check; a construction whose system comes from another producer than the
    // project's underfloor system fails with 460618.
    void PF_DefUFRadiatorDisplaySymbolCheckText(TCustomQXField *field, bool showErrMsg, bool strict,
                                                const QString &text, quint8 &result);

private:
    TPropertyFloatField *NewRoomField(const char *name, const QString &caption, const char *property,
                                      const char *units, double min, double max);
    // The field's own check; a failure or a room without area stops its calculation.
    void CheckTextAndSetRequired(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                 quint8 &result);
    void RefreshReceiverTables();
    // A planned convector or floor load above the room's heat load (by more than 1 W) fails.
    void CheckLoadAgainstHeatLoad(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                  quint8 &result, bool floor);

    void MakeFieldGroups();
    static void ShowRatingGlyph(qint32 rating, QPixmap *&glyph, qint64 &id, bool &useDefaultProc);
    void JoinReceiverFields();
    QPointer<QObject> FJoinedCoils;
    QPointer<QObject> FJoinedRadiators;

    TDatRoomGroup *NewGeneratedGroup(const QString &symbol, const QString &description, quint16 level);
    TCat *FCat = nullptr;
    QList<TDatRoomGroup *> FRoomGroups;
    std::unique_ptr<TRoomEntryList> FRadiatorEntries;
    std::unique_ptr<TRoomEntryList> FCoilEntries;
    bool FAutoModeFocused = false;
};

// The rooms module of the project (none before it is made or after it is gone).
TDM_DatRoomsZRG *DM_DatRoomsZRG();
