/*
 * Keeps a project's building tree, a flat catalogue of storeys, room groups and rooms whose
 * nesting lies in their tree levels, and ties the item being edited to its fields, checks and
 * results. An edit goes from a field's handler to CalcCurrentItem, which checks, calculates and
 * checks again the item linked to the record, then refreshes the views. A project calculation runs
 * over the whole tree, gathers loose rooms into generated groups and collects the materials. Those
 * groups live in the catalogue beside the designer's own, so clearing, loading and saving must
 * take them out first. The catalogue, the linked item and the group list are shared state: an item
 * has to be unlinked before it goes.
 */
#include "rooms/room/DatRoomsZRG.h"

#include "catalogue/items/CatItem.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/TreeListCore.h"
#include "controls/VisualServices.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/CheckResult.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/TextHelpers.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/system/CustomClipboard.h"
#include "project/building/BuildingParts.h"
#include "project/building/CustomDatBuilding.h"
#include "project/building/DatBuilding.h"
#include "project/building/DatFloors.h"
#include "project/building/FloorItems.h"
#include "project/parts/PartFields.h"
#include "project/document/DMDat.h"
#include "project/items/ProjectItemServices.h"
#include "project/parts/SimpleProjectParts.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/ComputedLookUps.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/groups/DatRoomGroups.h"
#include "rooms/radiators/DatRadiators.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/coils/DatUFRadiators.h"

#include "lib/text/NumberedTexts.h"
#include "platform/WaitCursor.h"
#include "project/ProjectHooks.h"
#include "rooms/room/ProjectResultsSeam.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/materials/DMCatBCMat.h"
#include "records/groups/FieldGroups.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <cmath>
#include <vector>

namespace {

// A QPointer turns null by itself once the module's QObject part is destroyed, so DM_DatRoomsZRG()
// gives null afterwards and not a dangling pointer.
QPointer<TDM_DatRoomsZRG> GRooms;

// The radiator or coil rows of the module's current room.
class TCurrentRoomEntries : public TRoomEntryList {
public:
    // Made in the module's own initializer list, so it may do no more than store the reference:
    // the record that GetCurrentRoom() reads does not exist yet at that moment.
    TCurrentRoomEntries(const TDM_DatRoomsZRG &module, TRoomEntryKind kind) : FModule(module), FKind(kind) {}
    int Count() const override
    {
        // The room is asked for anew on every call, so one list object serves whichever room is
        // linked and needs no update when the current item changes. With no room linked the list
        // is empty.
        const TDatRoomZRG *room = FModule.GetCurrentRoom();
        if (!room)
            return 0;
        return FKind == TRoomEntryKind::Radiators ? room->RadiatorLinkCount() : room->CoilLinkCount();
    }
    TStreamableObject *Entry(int row) const override
    {
        const TDatRoomZRG *room = FModule.GetCurrentRoom();
        if (!room)
            return nullptr;
        if (FKind == TRoomEntryKind::Radiators)
            return room->Radiator(row);
        return room->Coil(row);
    }
    void InsertNewEntry(int row) override
    {
        if (TDatRoomZRG *room = FModule.GetCurrentRoom()) {
            // A row of the table is designed once the designer enters something in it.
            if (FKind == TRoomEntryKind::Radiators)
                room->InsertRadiatorLink(row, false);
            else
                room->InsertCoilLink(row, false);
        }
    }
    void FreeEntry(int row) override
    {
        if (TDatRoomZRG *room = FModule.GetCurrentRoom()) {
            if (FKind == TRoomEntryKind::Radiators)
                room->FreeRadiatorLink(row);
            else
                room->FreeCoilLink(row);
        }
    }

private:
    const TDM_DatRoomsZRG &FModule;
    TRoomEntryKind FKind;
};

// Whether a room or a group inserted at the item would stand outside any storey: the building
// is empty, or the item's tree node has no storey at or above it. An item no tree shows says nothing.
bool OutsideAnyStorey(const TCustomCat &cat, const TCatItem *item)
{
    if (cat.GetCount() == 0)
        return true;
    // A null item, or one whose tree node is not a TTreeListNode, leaves node null and is answered
    // with false: the kind the designer chose then stands.
    auto *node = item ? dynamic_cast<const TTreeListNode *>(item->GetTreeNode()) : nullptr;
    if (!node)
        return false;
    // The walk starts at the item's own node, so a selected storey counts as being inside one. It
    // stops at a node with a negative level or when the parents run out.
    for (; node && node->Level() >= 0; node = node->Parent())
        if (dynamic_cast<const TDatFloor *>(node->Data()))
            return false;
    return true;
}

// The items the building tree takes: storeys (nesting level 0), room groups (1) and rooms (2).
bool IsBuildingTreeItem(const TStreamableObject *object)
{
    // A null object fails all three casts and is refused as well, which lets callers pass
    // catalogue entries unchecked.
    return dynamic_cast<const TDatFloor *>(object) || dynamic_cast<const TDatRoomGroup *>(object)
           || dynamic_cast<const TDatRoomZRG *>(object);
}

qint32 IndexInCat(const TCustomCat &cat, const TCatItem *item)
{
    // Compares pointers, not symbols. The result -1 means the item is not in this catalogue, and
    // callers test for it before they use the index.
    for (qint32 i = cat.GetCount() - 1; i >= 0; --i)
        if (cat.GetCatItem(i) == item)
            return i;
    return -1;
}

// The index after the subtree of the item at index.
qint32 SubtreeEnd(const TCustomCat &cat, qint32 index)
{
    // The list is in tree order, so a subtree is the unbroken run of deeper levels behind its top
    // item. With levels 0,1,2,2,1,0 the item at index 1 ends at 4 and the item at index 0 ends at
    // 5; a childless item gives index + 1.
    const quint16 level = cat.GetCatItem(index)->GetTreeLevel();
    qint32 end = index + 1;
    while (end < cat.GetCount() && cat.GetCatItem(end)->GetTreeLevel() > level)
        ++end;
    return end;
}

// The nearest item at or above the one at index (through its tree parents).
qint32 TreeParentIndex(const TCustomCat &cat, qint32 index)
{
    // Siblings have the same level and are passed over, since the level must be strictly lower.
    // With levels 0,1,2,2 the parent of index 3 is index 1, not 2. An item of level 0 gets -1.
    const quint16 level = cat.GetCatItem(index)->GetTreeLevel();
    for (qint32 i = index - 1; i >= 0; --i)
        if (cat.GetCatItem(i)->GetTreeLevel() < level)
            return i;
    return -1;
}

} // namespace

// Null before the module is made and after it is gone, so callers have to test the result.
TDM_DatRoomsZRG *DM_DatRoomsZRG() { return GRooms.data(); }

// The order of construction matters: the catalogue and the look-ups come first, then the record,
// then the fields that belong to the record, then the groups that take the field pointers, and
// last the service hooks, which need a working module.
TDM_DatRoomsZRG::TDM_DatRoomsZRG(QObject *owner)
    : TDM_CustomDatItem(owner)
    , FRadiatorEntries(std::make_unique<TCurrentRoomEntries>(*this, TRoomEntryKind::Radiators))
    , FCoilEntries(std::make_unique<TCurrentRoomEntries>(*this, TRoomEntryKind::Coils))
{
    setObjectName(QStringLiteral("DM_DatRoomsZRG"));
    GRooms = this;
    FCat = new TCat(this);
    FCat->setObjectName(QStringLiteral("Cat"));
    FCat->SetAllowDuplicates(false);
    // The position in the list carries the tree structure, because children stand directly behind
    // their parent. Sorting by symbol would tear rooms away from their storeys.
    FCat->SetSorted(false);
    FCat->RegisterClipboardFormat(KClipboardFormat, QStringLiteral("Räumlichkeiten"), QString());
    if (TDatBuilding *building = ProjectBuilding())
        building->SetRoomsCat(FCat);

    // The codes 0, 2 and 3 are the same ones CatGetNewItem turns into objects. Code 4, the
    // building, has no object there, so it serves as a type name and not as a kind to insert.
    LUp_CatItemTypes = NewPartLookUp(this, "LUp_CatItemTypes",
                                     {{QStringLiteral("Etage"), {}, 0, {}},
                                      {QStringLiteral("Gruppe"), {}, 2, {}},
                                      {QStringLiteral("Räumlichkeiten"), {}, 3, {}},
                                      {QStringLiteral("Gebäude"), {}, 4, {}}});
    LUp_NewItemClassTypes = NewPartLookUp(this, "LUp_NewItemClassTypes",
                                          {{QStringLiteral("Hinzufügen"), QStringLiteral("Ins"), UndefInt, {}},
                                           {QStringLiteral("Raum hinzufügen"), QStringLiteral("Ctrl+P"), 3, {}},
                                           {QStringLiteral("Gruppe hinzufügen"), QStringLiteral("Ctrl+G"), 2, {}},
                                           {QStringLiteral("Etage hinzufügen"), QStringLiteral("Ctrl+K"), 0, {}}});
    // The tree editor's insert menu: new items are rooms unless a storey or a group is chosen.
    FCat->ItemsClassTypeLookUp = {{QStringLiteral("Raum hinzufügen"), QStringLiteral("Ctrl+P"), 3},
                                  {QStringLiteral("Gruppe hinzufügen"), QStringLiteral("Ctrl+G"), 2},
                                  {QStringLiteral("Etage hinzufügen"), QStringLiteral("Ctrl+K"), 0}};
    // Used when the designer adds an item without choosing a kind; it has to be one of the codes
    // of CatGetNewItem.
    FCat->NewCatItemClassTypeId = 3;
    // A room or a group needs a storey above it: where there is none (a new building's first
    // item) the new item is a storey. New items go where their grade belongs in the tree.
    FCat->PlaceNewItemsByGrade = true;
    // Example: the default kind 3 in an empty building is changed to 0 and yields a storey, while
    // the same command with a room selected below a storey yields a room. A chosen storey (0)
    // passes unchanged.
    FCat->OnGetNewItem = [this](QObject *, TCatItem *&item) {
        qint32 kind = FCat->NewCatItemClassTypeId;
        if ((kind == 2 || kind == 3) && OutsideAnyStorey(*FCat, FCat->GetCurrentItem()))
            kind = 0;
        item = CatGetNewItem(kind);
    };
    // Insertion is not refused here: a room or group without a storey has already been turned into
    // a storey by OnGetNewItem.
    FCat->OnInsertItemQuery = [](QObject *, TCatItem *, bool &canDoIt) { canDoIt = true; };
    LUp_ExternalWalls = NewPartLookUp(this, "LUp_ExternalWalls",
                                      {{QStringLiteral("Ohne Außenwände"), {}, 0, {}},
                                       {QStringLiteral("1 Außenwand"), {}, 1, {}},
                                       {QStringLiteral("2 Außenwände"), {}, 2, {}},
                                       {QStringLiteral("3 Außenwände"), {}, 3, {}}});
    LUp_RoomType = NewPartLookUp(this, "LUp_RoomType", {});
    for (const TRoomTypeEntry &entry : RoomTypeEntries())
        LUp_RoomType->AddNewItem(QString::fromUtf16(entry.Caption), QString::fromUtf16(entry.IdStr), entry.Code);

    R_CatItem = NewPartRecord(this, "R_CatItem");
    R_CatItem->BeginLoading();
    // Goes through OnChangeCalCcurrentItem and not straight to the calculation, so field changes
    // made while calculations are suspended do not start one.
    const auto recalc = [this](TCustomQXField *) { OnChangeCalCcurrentItem(); };
    // Binds a field to two properties of the item: the D_ one holds the entry and the plain one
    // supplies the default, as with D_Glazing and Glazing. Property names are plain text here, so
    // a misspelt one is not caught by the compiler.
    const auto lookUpField = [this](const char *name, const QString &caption, const char *value, const char *byDefault) {
        auto *field = NewPartField<TPropertyLookUpField>(this, R_CatItem, name, caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(byDefault));
        field->SetRequired(false);
        return field;
    };
    // The item's own symbol and description (storeys and groups show theirs through their modules).
    PF_Symbol = NewPartField<TPropertyStringField>(this, R_CatItem, "PF_Symbol", QStringLiteral("Symbol"));
    PF_Symbol->SetValuePropertyName(QStringLiteral("D_DisplaySymbol"));
    PF_Symbol->SetDefaultValuePropertyName(QStringLiteral("DisplaySymbol"));
    PF_Symbol->SetRequired(false);
    // A taken or empty symbol keeps the room from being calculated; a new symbol recalculates it.
    PF_Symbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                    quint8 &result, bool &useDefaultProc) {
        // The handler runs the type check itself through CheckTextByType and hands back the
        // result, so the field's own procedure is switched off. The other OnCheckText handlers
        // below follow the same pattern.
        useDefaultProc = false;
        PF_SymbolCheckText(field, showErrMsg, strict, text, result);
    };
    PF_Symbol->OnChange = recalc;
    PF_Description = NewPartField<TPropertyStringField>(this, R_CatItem, "PF_Description", QStringLiteral("Beschreibung"));
    PF_Description->SetValuePropertyName(QStringLiteral("Description"));
    PF_Description->SetRequired(false);
    PF_RoomType = lookUpField("PF_RoomType", QStringLiteral("Raumtyp"), "D_RoomType", "RoomType");
    PF_RoomType->SetLookUp(LUp_RoomType);
    PF_RoomType->OnChange = recalc;
    PF_HeatingSystem = lookUpField("PF_HeatingSystem", QStringLiteral("Heizungssystem"), "D_HeatingSystem", "HeatingSystem");
    PF_HeatingSystem->OnChange = recalc;
    // The systems a room may have, from the general data (made before this part).
    if (TDM_Dat *root = DM_Dat())
        if (auto *co = dynamic_cast<TDM_DatCOCommon *>(root->PartAt(TProjectPartPlace::COCommon)))
            PF_HeatingSystem->SetLookUp(co->SLUp_HeatingSystem);
    PF_StoreyTyp = lookUpField("PF_StoreyTyp", QStringLiteral("Etagentyp"), "D_StoreyTyp", "StoreyTyp");
    if (TDM_DatFloorsCommon *floors = DM_DatFloorsCommon())
        PF_StoreyTyp->SetLookUp(floors->LUp_StoreyTypes);
    PF_StoreyTyp->OnChange = recalc;
    PF_ExternalWalls = lookUpField("PF_ExternalWalls", QStringLiteral("Anzahl der Außenwände"), "D_ExternalWalls",
                                   "ExternalWalls");
    PF_ExternalWalls->SetLookUp(LUp_ExternalWalls);
    PF_ExternalWalls->OnChange = recalc;
    PF_Glazing = lookUpField("PF_Glazing", QStringLiteral("Verglasung"), "D_Glazing", "Glazing");
    // Glazing and window conditions have handlers of their own instead of recalc, because a zero
    // in one must be carried over to the other before the room is calculated.
    PF_Glazing->OnChange = [this](TCustomQXField *) { PF_GlazingChange(); };
    PF_WindowConditions = lookUpField("PF_WindowConditions", QStringLiteral("Fensterzustand"), "D_WindowConditions",
                                      "WindowConditions");
    PF_WindowConditions->OnChange = [this](TCustomQXField *) { PF_WindowConditionsChange(); };
    if (auto *building = dynamic_cast<TDM_DatBuilding *>(DM_DatBuilding())) {
        PF_Glazing->SetLookUp(building->LUp_Glazing);
        PF_WindowConditions->SetLookUp(building->LUp_WindowConditions);
    }
    PF_DefUFRadiatorLocation = lookUpField("PF_DefUFRadiatorLocation", QStringLiteral("Standort der Heizkörper"),
                                           "D_DefUFRadiatorLocation", "DefUFRadiatorLocation");
    PF_DefUFRadiatorLocation->OnChange = recalc;

    // Shared by the area and height fields. Besides judging the text it can stop the room from
    // being calculated, see CheckTextAndSetRequired.
    const auto checkRequired = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                      quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        CheckTextAndSetRequired(field, showErrMsg, strict, text, result);
    };
    LUp_A = new TNumLookUp(this);
    LUp_A->setObjectName(QStringLiteral("LUp_A"));
    // These bounds shape the list of suggestions, 2 to 25 in steps of 1, and not what may be
    // entered: PF_A itself takes 1 to 300. PF_AUFRad uses the same list.
    LUp_A->SetMinValue(2);
    LUp_A->SetMaxValue(25);
    LUp_A->SetIncrement(1);
    LUp_A->SetCaptionMask(QStringLiteral("F = %S m2"));
    LUp_A->SetHintMask(QStringLiteral("Pomieszczenie o powierzcni F = %S m2."));
    LUp_A->SetCaption(QStringLiteral("Feld der von Wänden umschlossenen Raumfläche, [m2]."));
    PF_A = NewRoomField("PF_A", QStringLiteral("Fläche A"), "A", "m!+2!=", 1, 300);
    // Replaces the default that NewRoomField has just set to the property A, so it has to come
    // after that call. The field then falls back on the resulting area R_A.
    PF_A->SetDefaultValuePropertyName(QStringLiteral("R_A"));
    PF_A->OnChange = [this](TCustomQXField *) { PF_AChange(); };
    PF_A->OnCheckText = checkRequired;
    PF_A->SetLookUp(LUp_A);
    PF_Height = NewRoomField("PF_Height", QStringLiteral("Höhe H"), "Height", "m", 2, 10);
    PF_Height->OnChange = recalc;
    PF_Height->OnCheckText = checkRequired;
    PF_Hpar = NewRoomField("PF_Hpar", QStringLiteral("Abstand H!-par!="), "Hpar", "m", 0.2, 6);
    PF_Hpar->OnChange = recalc;
    // The general type check is not enough for this height: it also has to fit under the room
    // height, which PF_HparCheckText compares.
    PF_Hpar->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                  quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        PF_HparCheckText(field, showErrMsg, strict, text, result);
    };
    // The R_ prefix makes NewRoomField create a read-only field for a result; the two undefined
    // bounds mean that no limits are set.
    PF_V = NewRoomField("PF_V", QStringLiteral("Rauminhalt V"), "R_V", "m!+3!=", UndefReal, UndefReal);
    PF_QHLC = NewRoomField("PF_QHLC", QStringLiteral("Leistung !^F!~!-HL!="), "QHLc", "W", 10, 20000);
    PF_QHLC->SetDefaultValuePropertyName(QStringLiteral("R_QHLc"));
    PF_QHLC->SetRequired(false);
    PF_QHLC->OnChange = recalc;
    PF_QA = NewRoomField("PF_QA", QStringLiteral("Spez. Leist. !^f!~!-A!="), "R_QA", "W/m!+2!=", UndefReal, UndefReal);
    PF_QV = NewRoomField("PF_QV", QStringLiteral("Spez. Leist. !^f!~!-V!="), "R_QV", "W/m!+3!=", UndefReal, UndefReal);
    PF_DQFloorProc = NewRoomField("PF_DQFloorProc", QStringLiteral("!^F!~!-pr,floor"), "QFloorProc", "%", UndefReal, 100);
    PF_DQFloorProc->SetDefaultValuePropertyName(QStringLiteral("R_QFloorProc"));
    PF_DQconvProc = NewRoomField("PF_DQconvProc", QStringLiteral("!^F!~!-pr,conv"), "QconvProc", "%", UndefReal, 100);
    PF_DQconvProc->SetDefaultValuePropertyName(QStringLiteral("R_QconvProc"));
    PF_DQpFloor = NewRoomField("PF_DQpFloor", QStringLiteral("!^F!~!-p,floor"), "QpFloor", "W", UndefReal, 20000);
    PF_DQpFloor->SetDefaultValuePropertyName(QStringLiteral("R_QpFloor"));
    PF_DQpConv = NewRoomField("PF_DQpConv", QStringLiteral("!^F!~!-p,conv"), "QpConv", "W", UndefReal, 20000);
    PF_DQpConv->SetDefaultValuePropertyName(QStringLiteral("R_Qpconv"));
    // These four start as optional. SetRoomFieldsRequired later switches the two percentages, but
    // leaves the two loads in watts alone.
    for (TPropertyFloatField *field : {PF_DQFloorProc, PF_DQconvProc, PF_DQpFloor, PF_DQpConv}) {
        field->SetRequired(false);
        field->OnChange = recalc;
    }
    PF_DQpConv->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                      quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        PF_DQpConvCheckText(field, showErrMsg, strict, text, result);
    };
    PF_DQpFloor->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                       quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        PF_DQpFloorCheckText(field, showErrMsg, strict, text, result);
    };
    PF_AUFRad = NewRoomField("PF_AUFRad", QStringLiteral("A!-floor!+"), "AUFRad", "m!+2!=", 1, 300);
    PF_AUFRad->OnChange = [this](TCustomQXField *) { PF_AUFRadChange(); };
    // The coil areas use the same check as the room area, so a bad text in either of them also
    // keeps the room from being calculated.
    PF_AUFRad->OnCheckText = checkRequired;
    PF_AUFRad->SetLookUp(LUp_A);
    PF_ApUFRad = NewRoomField("PF_ApUFRad", QStringLiteral("A!-floor,p!+"), "ApUFRad", "m!+2!=", UndefReal, 300);
    PF_ApUFRad->OnChange = recalc;
    PF_ApUFRad->OnCheckText = checkRequired;
    for (TPropertyFloatField *field : {PF_AUFRad, PF_ApUFRad})
        field->SetRequired(false);
    PF_DefRadiatorLconnPipe = NewRoomField("PF_DefRadiatorLconnPipe", QStringLiteral("L!-conn!+"),
                                           "DefRadiatorLConnPipe", "m", UndefReal, UndefReal);
    PF_DefUFRadiatorLconnPipe = NewRoomField("PF_DefUFRadiatorLconnPipe", QStringLiteral("L!-conn!+"),
                                             "DefUFRadiatorLConnPipe", "m", UndefReal, 80);
    PF_DefUFRadiatorLconnPipe->OnChange = recalc;
    for (TPropertyFloatField *field : {PF_DefRadiatorLconnPipe, PF_DefUFRadiatorLconnPipe})
        field->SetRequired(false);

    PF_AutoModeForCalcUFRad = NewPartField<TPropertyBooleanField>(this, R_CatItem, "PF_AutoModeForCalcUFRad",
                                                                  QStringLiteral("Automatik-Modus"));
    PF_AutoModeForCalcUFRad->SetValuePropertyName(QStringLiteral("D_AutoModeForCalcUFRad"));
    PF_AutoModeForCalcUFRad->OnChange = [this](TCustomQXField *) { PF_AutoModeForCalcUFRadChange(); };
    PF_DefUFRadiatorDisplaySymbol = NewPartField<TPropertyStringField>(this, R_CatItem, "PF_DefUFRadiatorDisplaySymbol",
                                                                       QStringLiteral("Symbol der Konstruktion"));
    PF_DefUFRadiatorDisplaySymbol->SetValuePropertyName(QStringLiteral("D_DefUFRadiatorDisplaySymbol"));
    PF_DefUFRadiatorDisplaySymbol->SetDefaultValuePropertyName(QStringLiteral("DefUFRadiatorDisplaySymbol"));
    PF_DefUFRadiatorDisplaySymbol->OnChange = recalc;
    PF_DefUFRadiatorDisplaySymbol->OnCheckText = [this](TCustomQXField *field, bool showErrMsg, bool strict,
                                                        const QString &text, quint8 &result, bool &useDefaultProc) {
        useDefaultProc = false;
        PF_DefUFRadiatorDisplaySymbolCheckText(field, showErrMsg, strict, text, result);
    };
    PF_ActiveCoilCount = NewPartField<TPropertyIntegerField>(this, R_CatItem, "PF_ActiveCoilCount",
                                                             QStringLiteral("Anzahl der Schleifen:"));
    PF_ActiveCoilCount->SetValuePropertyName(QStringLiteral("ActiveCoilCount"));
    PF_ActiveCoilCount->SetReadOnly(true);
    const auto checkExt = [this](const char *name, const QString &caption, const char *value, const char *byDefault) {
        auto *field = NewPartField<TPropertyBooleanExtField>(this, R_CatItem, name, caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetDefaultValuePropertyName(QString::fromLatin1(byDefault));
        return field;
    };
    PF_HasUFSystemThermostatExt = checkExt("PF_HasUFSystemThermostatExt", QStringLiteral("Thermostat"),
                                           "D_HasUFSystemThermostatExt", "HasUFSystemThermostatExt");
    PF_HasUFSystemThermostatExt->OnChange = recalc;
    PF_HasUFSystemServomotorExt = checkExt("PF_HasUFSystemServomotorExt", QStringLiteral("Stellmotor"),
                                           "D_HasUFSystemServomotorExt", "HasUFSystemServomotorExt");

    // Results of the room: their ratings give the glyphs and colours.
    PF_Qrconv = NewRoomField("PF_Qrconv", QStringLiteral("!^F!~!-r,conv"), "R_Qrconv", "W", UndefReal, UndefReal);
    PF_Qrfloor = NewRoomField("PF_Qrfloor", QStringLiteral("!^F!~!-r,floor"), "R_QrFloor", "W", UndefReal, UndefReal);
    PF_QrallHE = NewRoomField("PF_QrallHE", QStringLiteral("!^F!~!-r,tot"), "R_QrallHE", "W", UndefReal, UndefReal);
    PF_Qalldef = NewRoomField("PF_Qalldef", QStringLiteral("!^F!~!-def"), "R_Qalldef", "W", UndefReal, UndefReal);
    // Reads the same property as PF_Qalldef. The difference lies in its OnGetText handler, which
    // adds the percentage behind the rounded value.
    PF_QalldefAndDefProc = NewRoomField("PF_QalldefAndDefProc", QStringLiteral("!^F!~!-def"), "R_Qalldef", "W",
                                        UndefReal, UndefReal);
    // Makes the hidden companion of a result field. A rating comes out of the calculation, so it
    // is read-only, not stored and without a column.
    const auto ratingField = [this](const char *name, const QString &caption, const char *value) {
        auto *field = NewPartField<TPropertyLookUpField>(this, R_CatItem, name, caption);
        field->SetValuePropertyName(QString::fromLatin1(value));
        field->SetReadOnly(true);
        field->SetRequired(false);
        field->SetStoreEnabled(false);
        field->SetColumnVisible(false);
        // The hook is looked up once, while the module is built, so it must be installed earlier
        // for the rating fields to get their look-up.
        if (const auto &lookUp = ProjectItemServices().SystemLookUp)
            field->SetLookUp(lookUp(QStringLiteral("LUp_HiLo2")));
        return field;
    };
    PF_Qrconv_OK = ratingField("PF_Qrconv_OK", QStringLiteral("!^F!~!-r,conv,OK"), "R_QrConv_OK");
    PF_Qrfloor_OK = ratingField("PF_Qrfloor_OK", QStringLiteral("!^F!~!-r,floor,OK"), "R_QrFloor_OK");
    PF_QrallHE_OK = ratingField("PF_QrallHE_OK", QStringLiteral("!^F!~!-r,tot,OK"), "R_QrallHE_OK");
    // The two labels have no value of their own. They are hidden below and ShowTotalRating shows
    // at most one of them.
    PF_OverHeating = NewPartField<TLabelField>(this, R_CatItem, "PF_OverHeating", QStringLiteral("Überheizt"));
    PF_UnderHeating = NewPartField<TLabelField>(this, R_CatItem, "PF_UnderHeating", QStringLiteral("Unterheizt"));
    PF_Qrconv->OnGetGlyph = [this](TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
        PF_QrconvGetGlyph(sender, onlyId, glyph, id, useDefaultProc);
    };
    PF_Qrfloor->OnGetGlyph = [this](TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
        PF_QrfloorGetGlyph(sender, onlyId, glyph, id, useDefaultProc);
    };
    PF_QrallHE->OnGetGlyph = [this](TCustomQXField *sender, bool onlyId, QPixmap *&glyph, qint64 &id, bool &useDefaultProc) {
        PF_QrallHEGetGlyph(sender, onlyId, glyph, id, useDefaultProc);
    };
    // The texts are the fields' own; the ratings colour them.
    PF_Qrconv->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_QrconvGetText(sender, text, display, useDefaultProc);
    };
    PF_Qrfloor->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_QrfloorGetText(sender, text, display, useDefaultProc);
    };
    PF_QrallHE->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_QrallHEGetText(sender, text, display, useDefaultProc);
    };
    PF_QalldefAndDefProc->OnGetText = [this](TCustomQXField *sender, QString &text, bool display, bool &useDefaultProc) {
        PF_QalldefAndDefProcGetText(sender, text, display, useDefaultProc);
    };

    PF_SelectRadVisibility = new TLabelField(this);
    PF_SelectRadVisibility->setObjectName(QStringLiteral("PF_SelectRadVisibility"));
    PF_SelectRadVisibility->SetCaption(QString::fromUtf8("Ergebnisse der Heizkörperauslegung"));
    PF_SelectRadVisibility->SetRecord(R_CatItem);

    // Called after the last field of the record has been made. MakeFieldGroups follows because it
    // stores the field pointers and would otherwise take up unset ones.
    FinishPartRecord(R_CatItem);
    MakeFieldGroups();
    PF_HasUFSystemServomotorExt->SetVisible(false);
    PF_OverHeating->SetVisible(false);
    PF_UnderHeating->SetVisible(false);
    FCat->OnMovedItems = [this](QObject *) { CatMovedItems(); };
    // Setting useDefault to false leaves the copying to CatCopyItems, which also takes the hidden
    // children of collapsed nodes. Pasting is taken over in the same way.
    FCat->OnCopyItems = [this](QObject *, QObject *control, bool &useDefault) {
        useDefault = false;
        CatCopyItems(control);
    };
    FCat->OnPasteItems = [this](QObject *, QObject *control, bool &useDefault) {
        useDefault = false;
        CatPasteItems(control);
    };

    // The hooks capture this module, so the destructor has to reset them. Without a current room
    // the caller gets null instead of an empty list; otherwise the list stays owned by the module.
    ProjectItemServices().CurrentRoomEntries = [this](TRoomEntryKind kind) -> TRoomEntryList * {
        if (!GetCurrentRoom())
            return nullptr;
        return kind == TRoomEntryKind::Radiators ? FRadiatorEntries.get() : FCoilEntries.get();
    };
    ProjectItemServices().RecalculateCurrentRoom = [this] { OnChangeCalCcurrentItem(); };
    ProjectItemServices().CalcCurrentRoom = [this] { CalcCurrentItem(); };
}

TDM_DatRoomsZRG::~TDM_DatRoomsZRG()
{
    // Goes first because it needs the catalogue and may call SetCurrentItem, which uses the
    // record.
    ClearRoomGroupList();
    R_CatItem->LinkObjectSilently(nullptr);
    // If a newer module has registered itself meanwhile, the hooks belong to that one and must
    // stay. The pointer still equals this here, since QPointer is cleared later, in the QObject
    // destructor.
    if (GRooms == this) {
        ProjectItemServices().CurrentRoomEntries = nullptr;
        ProjectItemServices().RecalculateCurrentRoom = nullptr;
        ProjectItemServices().CalcCurrentRoom = nullptr;
    }
}

// Derives the property names from one stem. "Height" gives the value D_Height, the default Height
// and the formula D_ForHeight; "R_V" gives just R_V on a read-only field. A new entry property
// therefore needs all three names on the item.
TPropertyFloatField *TDM_DatRoomsZRG::NewRoomField(const char *name, const QString &caption, const char *property,
                                                    const char *units, double min, double max)
{
    auto *field = NewPartField<TPropertyFloatField>(this, R_CatItem, name, caption);
    const QString value = QString::fromLatin1(property);
    if (value.startsWith(QLatin1String("R_"))) {
        field->SetValuePropertyName(value);
        field->SetReadOnly(true);
    } else {
        field->SetValuePropertyName(QStringLiteral("D_") + value);
        field->SetDefaultValuePropertyName(value);
        field->SetFormulaPropertyName(QStringLiteral("D_For") + value);
    }
    field->SetUnits(QString::fromUtf8(units));
    // Undefined is a marker and not a number, so it must not reach SetMinValue or SetMaxValue.
    // Each side is tested alone, which allows a field with an upper limit and no lower one.
    if (!IsUndefinedReal(min))
        field->SetMinValue(min);
    if (!IsUndefinedReal(max))
        field->SetMaxValue(max);
    field->SetNumFp(2);
    return field;
}

TCustomCat *TDM_DatRoomsZRG::RoomsCat() const { return FCat; }

// Creates an unattached object for a kind code: 0 storey, 2 group, 3 room. Other codes, 1 and 4
// among them, give null. The object belongs to nobody until it is put into a catalogue.
TCatItem *TDM_DatRoomsZRG::CatGetNewItem(qint32 type)
{
    switch (type) {
    case 0:
        return new TDatFloor();
    case 2:
        return new TDatRoomGroup();
    case 3:
        return new TDatRoomZRG();
    default:
        return nullptr;
    }
}

void TDM_DatRoomsZRG::CheckAllRooms(bool withResults)
{
    const TTreeParentsScope parents(FCat);
    const TMaterialFindsScope materials;
    for (qint32 i = 0; i < FCat->GetCount(); ++i) {
        TCatItem *item = FCat->GetCatItem(i);
        if (!item)
            continue;
        bool ok = false;
        // New counts for each item keep the tallies of one item out of the next. Within an item,
        // CheckResults gets the same ok and counts that the data check has filled.
        TCheckCounts counts, counts2;
        item->CheckDataEx(ok, counts, counts2);
        item->CheckDataShort();
        if (withResults) {
            item->CheckResults(ok, counts);
            item->CheckResultsShort();
        }
    }
}

// ---- current room

TDatRoomZRG *TDM_DatRoomsZRG::GetCurrentRoom() const { return dynamic_cast<TDatRoomZRG *>(R_CatItem->LinkedObject()); }

// Moves the whole editor to another item; null empties it. The modules for storeys and groups are
// told on each change and get null through the cast when the item is of another kind, so at most
// one of them stays linked.
void TDM_DatRoomsZRG::SetCurrentItem(TCatItem *item)
{
    // The radiator and coil records may still be linked to rows of the previous room, so they are
    // released before the room changes. The tables are refreshed at the end, when the new room can
    // be read.
    if (TDM_DatRadiators *radiators = DM_DatRadiators())
        radiators->R_Item->LinkObjectSilently(nullptr);
    if (auto *coils = DM_DatUFRadiators())
        coils->R_Item->LinkObjectSilently(nullptr);
    R_CatItem->LinkObject(item);
    // Applied again after each link, so the result fields of the group stay locked whichever item
    // is shown.
    FG_ReadOnly->SetReadOnly(true);
    if (TDM_DatFloors *floors = DM_DatFloors())
        floors->LinkCatItem(dynamic_cast<TDatFloor *>(item));
    if (TDM_DatRoomGroups *groups = DM_DatRoomGroups())
        groups->LinkCatItem(dynamic_cast<TDatRoomGroup *>(item));
    RefreshReceiverTables();
}

void TDM_DatRoomsZRG::RecalculateRoomFormulas(TDatRoomZRG *room) { R_CatItem->RecalculateItemFormulas(room); }

void TDM_DatRoomsZRG::RefreshReceiverTables()
{
    if (TDM_DatRadiators *radiators = DM_DatRadiators())
        radiators->TD_RadInRoom->Refresh();
    if (auto *coils = DM_DatUFRadiators())
        coils->TD_RadInRoom->Refresh();
}

void TDM_DatRoomsZRG::OnChangeCalCcurrentItem()
{
    // Tested here for the field handlers and once more in CalcCurrentItem, because some callers go
    // there directly.
    if (!CalculationsSuspended)
        CalcCurrentItem();
}

void TDM_DatRoomsZRG::CalcCurrentItem()
{
    // Works for a storey, a group or a room, as it casts to the common item class and not to the
    // room.
    TCatItem *item = dynamic_cast<TCatItem *>(R_CatItem->LinkedObject());
    if (!item || CalculationsSuspended)
        return;
    // The checks report into the edited item's list (a scratch list without the shell).
    TProjectCheckShell *shell = RootModuleServices().Shell;
    // Declared outside the block because the scope keeps a pointer to it. Without a shell the
    // check messages land here and are dropped at the end of the method.
    TErrorsWriter scratch;
    if (shell)
        shell->ClearItemErrors();
    {
        const TErrorsWriterScope scope(shell ? &shell->ItemErrorsWriter() : &scratch);
        bool ok = false;
        TCheckCounts counts, counts2;
        // The input is checked before the calculation and the results after it. The block then
        // closes, which ends the redirection of messages, before the shell shows the worst level
        // found.
        item->CheckDataEx(ok, counts, counts2);
        item->CalcItem();
        item->CheckResults(ok, counts);
    }
    if (shell) {
        shell->ShowWorstItemErrorLevel();
        shell->RefreshItemErrors();
    }
    // Comes after the calculation, so the fields fetch the new results together with their glyphs
    // and colours; the tables of radiators and coils follow.
    R_CatItem->RefreshViews(-1, false);
    RefreshReceiverTables();
}

// ---- field handlers

void TDM_DatRoomsZRG::PF_AChange()
{
    // A coil area larger than the room is dropped, not reduced: with a room area of 20 an entry of
    // 25 becomes undefined, while an entry of 20 stays. The formula is cleared along with the
    // value, so that the two do not disagree.
    if (TDatRoomZRG *room = GetCurrentRoom()) {
        const double coilArea = room->GetD_AUFRad();
        const double area = room->GetR_A();
        if (!IsUndefinedReal(coilArea) && !IsUndefinedReal(area) && coilArea > area) {
            room->SetD_ForAUFRad(QString());
            room->SetD_AUFRad(UndefReal);
        }
    }
    OnChangeCalCcurrentItem();
}

void TDM_DatRoomsZRG::PF_GlazingChange()
{
    // Keeps the two settings in step: zero glazing forces zero window conditions. When glazing
    // becomes 2 while the conditions are still 0, D_WindowConditions is set to -1, so the old zero
    // does not remain beside real glazing.
    if (TDatRoomZRG *room = GetCurrentRoom()) {
        const qint32 glazing = room->GetGlazing();
        if (glazing == 0)
            room->SetD_WindowConditions(0);
        else if (room->GetWindowConditions() == 0)
            room->SetD_WindowConditions(-1);
    }
    OnChangeCalCcurrentItem();
}

void TDM_DatRoomsZRG::PF_WindowConditionsChange()
{
    // The mirror image of PF_GlazingChange. Both write to the room itself and calculate once at
    // the end, after the pair agrees.
    if (TDatRoomZRG *room = GetCurrentRoom()) {
        const qint32 conditions = room->GetWindowConditions();
        if (conditions == 0)
            room->SetD_Glazing(0);
        else if (room->GetGlazing() == 0)
            room->SetD_Glazing(-1);
    }
    OnChangeCalCcurrentItem();
}

// Turning automatic mode off changes coils whose selection setting is 2 to 1. Turning it on may
// ask the designer first, as KMsgAutoModeClearsEntries announces. In both accepted cases the room
// is then calculated.
void TDM_DatRoomsZRG::PF_AutoModeForCalcUFRadChange()
{
    TDatRoomZRG *room = GetCurrentRoom();
    if (!room)
        return;
    if (!room->GetD_AutoModeForCalcUFRad()) {
        for (qint32 i = 0; i < room->CoilLinkCount(); ++i)
            if (TDatUFRadItemZRG *coil = room->Coil(i); coil && coil->GetReceiverD_NeedSelectionExt() == 2)
                coil->SetD_NeedSelectionExt(1);
    } else if (FAutoModeFocused && room->HasCoilsWithOwnData(false)
               && ConfirmBox(KMsgAutoModeClearsEntries) != mrYes) {
        // On any answer but yes the flag is put back on the room and the views are refreshed, so
        // that the check box shows the old state. The return skips the calculation, as nothing has
        // changed.
        room->SetD_AutoModeForCalcUFRad(false);
        R_CatItem->RefreshViews(-1, false);
        return;
    }
    CalcCurrentItem();
}

// The percentages and coil areas change their required state together. The check handlers call
// this with false when the room cannot be calculated, so that empty fields are not demanded on top
// of the real error.
void TDM_DatRoomsZRG::SetRoomFieldsRequired(bool value)
{
    for (TPropertyFloatField *field : {PF_DQFloorProc, PF_DQconvProc, PF_AUFRad, PF_ApUFRad})
        field->SetRequired(value);
}

// An undefined deficit gives an empty text. 123.4 with 7.6 percent becomes "123 (8%)", and with
// 0.4 percent it is just "123", because the percentage is rounded before it is compared with zero.
QString TDM_DatRoomsZRG::QalldefAndDefProcText(double deficit, double percent)
{
    if (IsUndefinedReal(deficit))
        return QString();
    QString text = RealToShortText(14, std::nearbyint(deficit));
    if (!IsUndefinedReal(percent) && std::nearbyint(percent) != 0)
        text += QStringLiteral(" (") + RealToShortText(14, std::nearbyint(percent)) + QStringLiteral("%)");
    return text;
}

// Takes a getter of the room as a member pointer, so one function serves all three ratings.
// Without a room it returns 255, which is neither 1 nor 2 and so leaves the field uncoloured.
qint32 TDM_DatRoomsZRG::CurrentRating(qint32 (TDatRoomZRG::*rating)() const) const
{
    const TDatRoomZRG *room = GetCurrentRoom();
    return room ? (room->*rating)() : qint32(255);
}

// Rating 1 takes the colour for too low and 2 the one for too high. Other values reset the
// background, which is needed because the same field object is used for one room after another.
void TDM_DatRoomsZRG::ShowRatingColour(TCustomQXField *field, qint32 rating)
{
    // Set while the control asks for its text: the controls are not refreshed by it.
    TRecordRefreshSuspension suspended;
    if (rating == 1)
        field->SetBackGroundColor(qint32(StyleColor(QStringLiteral("St_QTooLow"))));
    else if (rating == 2)
        field->SetBackGroundColor(qint32(StyleColor(QStringLiteral("St_QTooHi"))));
    else
        field->ResetBackGroundColor();
}

void TDM_DatRoomsZRG::ShowTotalRating()
{
    const qint32 rating = CurrentRating(&TDatRoomZRG::GetR_QrallHE_OK);
    // Reduces 255 and other values to 0, so the two colours and the two labels below are decided
    // from one number and cannot contradict each other.
    const qint32 shown = rating == 1 || rating == 2 ? rating : 0;
    ShowRatingColour(PF_QrallHE, shown);
    ShowRatingColour(PF_QalldefAndDefProc, shown);
    PF_UnderHeating->SetVisible(shown == 1);
    PF_OverHeating->SetVisible(shown == 2);
}

void TDM_DatRoomsZRG::CatMovedItems()
{
    // A moved room may now stand under another storey or group, so the current item is calculated
    // again, and the group module's current item after it.
    OnChangeCalCcurrentItem();
    if (TDM_DatRoomGroups *groups = DM_DatRoomGroups())
        groups->CalcCurrentItem();
}

// This check only switches off: a failed text, or a room without an entered area, forbids the
// calculation and lifts the required marks. The area is tested even when the checked field is the
// height.
void TDM_DatRoomsZRG::CheckTextAndSetRequired(TCustomQXField *field, bool showErrMsg, bool strict,
                                              const QString &text, quint8 &result)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    TDatRoomZRG *room = GetCurrentRoom();
    if (room && (result != 0 || IsUndefinedReal(room->GetD_A()))) {
        room->SetCanCalc(false);
        SetRoomFieldsRequired(false);
    }
}

void TDM_DatRoomsZRG::PF_SymbolCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                         quint8 &result)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    auto *item = dynamic_cast<TCatItem *>(R_CatItem->LinkedObject());
    // The search for a duplicate runs only on a text that passed the type check, so the first
    // error is the one reported.
    if (result == 0 && item) {
        result = quint8(FCat->CheckSymbolUnique(text, item));
        if (result != 0 && showErrMsg)
            ReportCheckResult();
    }
    // An empty symbol is no text error here and leaves result at 0, yet it still stops the room
    // from being calculated. Storeys and groups are not affected, since the cast yields null for
    // them.
    if (TDatRoomZRG *room = GetCurrentRoom(); room && (result != 0 || text.trimmed().isEmpty())) {
        room->SetCanCalc(false);
        SetRoomFieldsRequired(false);
    }
}

void TDM_DatRoomsZRG::PF_HparCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                       quint8 &result)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    TDatRoomZRG *room = GetCurrentRoom();
    if (result == 0 && room) {
        double hpar = UndefReal;
        // A blank or unreadable text falls back on the height the room currently works with, so
        // the comparison has a usable value in either case.
        if (IsBlankText(text) || !TryTextToReal(text, hpar))
            hpar = room->GetHpar();
        const double height = room->GetHeight();
        // The room height counts only if the text in its own field is valid; that check runs with
        // messages off. Otherwise this field would be blamed for a height that is itself wrong.
        if (WindowSillAboveRoomHeight(hpar, height)
            && PF_Height->CheckTextByType(PF_Height->GetText(), false, false) == 0) {
            LastCheckResult().SetMessage(vkFloat, KMsgHparAboveHeight, {hpar, height});
            if (showErrMsg)
                ReportCheckResult();
            result = quint8(ckCustomMessage);
        }
    }
    if (result != 0 && room) {
        room->SetCanCalc(false);
        SetRoomFieldsRequired(false);
    }
}

void TDM_DatRoomsZRG::PF_DQpConvCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                          quint8 &result)
{
    CheckLoadAgainstHeatLoad(field, showErrMsg, strict, text, result, false);
}

void TDM_DatRoomsZRG::PF_DQpFloorCheckText(TCustomQXField *field, bool showErrMsg, bool strict, const QString &text,
                                           quint8 &result)
{
    CheckLoadAgainstHeatLoad(field, showErrMsg, strict, text, result, true);
}

// Both areas take part in the same comparison, so a change of either one is handled alike.
void TDM_DatRoomsZRG::PF_AUFRadChange() { PF_AChange(); }

void TDM_DatRoomsZRG::ShowRatingGlyph(qint32 rating, QPixmap *&glyph, qint64 &id, bool &useDefaultProc)
{
    // The id follows the picture: without a pixmap for the rating it is -1, otherwise it is the
    // rating itself.
    glyph = TDM_CustomDatUFRadiators::RatingGlyph(rating);
    id = glyph ? rating : -1;
    useDefaultProc = false;
}

void TDM_DatRoomsZRG::PF_QrconvGetGlyph(TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc)
{
    ShowRatingGlyph(CurrentRating(&TDatRoomZRG::GetR_QrConv_OK), glyph, id, useDefaultProc);
}

void TDM_DatRoomsZRG::PF_QrfloorGetGlyph(TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc)
{
    ShowRatingGlyph(CurrentRating(&TDatRoomZRG::GetR_QrFloor_OK), glyph, id, useDefaultProc);
}

void TDM_DatRoomsZRG::PF_QrallHEGetGlyph(TCustomQXField *, bool, QPixmap *&glyph, qint64 &id, bool &useDefaultProc)
{
    ShowRatingGlyph(CurrentRating(&TDatRoomZRG::GetR_QrallHE_OK), glyph, id, useDefaultProc);
}

// The texts are the fields' own; the ratings colour them.
void TDM_DatRoomsZRG::PF_QrconvGetText(TCustomQXField *sender, QString &, bool, bool &useDefaultProc)
{
    ShowRatingColour(sender, CurrentRating(&TDatRoomZRG::GetR_QrConv_OK));
    useDefaultProc = true;
}

void TDM_DatRoomsZRG::PF_QrfloorGetText(TCustomQXField *sender, QString &, bool, bool &useDefaultProc)
{
    ShowRatingColour(sender, CurrentRating(&TDatRoomZRG::GetR_QrFloor_OK));
    useDefaultProc = true;
}

void TDM_DatRoomsZRG::PF_QrallHEGetText(TCustomQXField *, QString &, bool, bool &useDefaultProc)
{
    // Asking for this one text also updates the colour of PF_QalldefAndDefProc and the two labels,
    // so they follow whenever this field is drawn anew.
    ShowTotalRating();
    useDefaultProc = true;
}

void TDM_DatRoomsZRG::PF_QalldefAndDefProcGetText(TCustomQXField *, QString &text, bool, bool &useDefaultProc)
{
    const TDatRoomZRG *room = GetCurrentRoom();
    // With a room the text is composed here and the field's own procedure is skipped; without one
    // the field shows its usual text.
    useDefaultProc = !room;
    if (!room)
        return;
    text = QalldefAndDefProcText(room->GetR_Qalldef(), room->GetR_QallDefPr());
}

// Refuses a construction whose system comes from another producer than the project's default
// system. When something needed for the comparison cannot be found, such as the default system or
// the construction, the result of the type check stands.
void TDM_DatRoomsZRG::PF_DefUFRadiatorDisplaySymbolCheckText(TCustomQXField *field, bool showErrMsg, bool strict,
                                                             const QString &text, quint8 &result)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    TDM_CatUFRadiators *constructions = DM_CatUFRadiators();
    if (result != 0 || !constructions || IsBlankText(text))
        return;
    const TDatDefUFRadSystem *project = constructions->DefaultSystem();
    const TCatUFSystemItem *projectSystem = project ? project->GetUFSystemItem() : nullptr;
    if (!projectSystem)
        return;
    TCatUFRadiatorItem *construction = nullptr;
    if (!constructions->FindConstruction(text.trimmed(), construction) || !construction)
        return;
    const TDatUFRadSystem *system = construction->GetUFRadSystem();
    const TCatUFSystemItem *systemItem = system ? system->GetUFSystemItem() : nullptr;
    if (!systemItem)
        return;
    // Producers are compared, not systems, without regard to case or outer blanks. Two different
    // systems of one producer are therefore accepted together.
    const QString producer = systemItem->GetProducerDisplaySymbol().trimmed();
    const QString projectProducer = projectSystem->GetProducerDisplaySymbol().trimmed();
    if (producer.compare(projectProducer, Qt::CaseInsensitive) == 0)
        return;
    TCheckResult &check = LastCheckResult();
    check.SetMessage(vkString, KMsgConstructionOfOtherSystem,
                     {construction->GetDisplaySymbol(), systemItem->GetDisplaySymbol(), producer,
                      projectSystem->GetDisplaySymbol(), projectProducer});
    check.Level = 7;
    check.Failed = true;
    if (showErrMsg)
        ReportCheckResult();
    result = quint8(ckCustomMessage);
}

// Puts the fields into groups that are shown, hidden or locked together. PF_DefRadiatorLconnPipe
// stands in two of them, so two calls in ShowFieldGroups reach it, the one for the manifold system
// last.
void TDM_DatRoomsZRG::MakeFieldGroups()
{
    const auto group = [this](const char *name, std::initializer_list<TCustomQXField *> fields) {
        auto *made = new TQXFieldsGroup(this);
        made->setObjectName(QString::fromLatin1(name));
        for (TCustomQXField *field : fields)
            made->AddMember(field);
        return made;
    };
    FG_PeripheralAreaVisible = group("FG_PeripheralAreaVisible", {PF_ApUFRad});
    FG_hs_ConvVisible = group("FG_hs_ConvVisible", {PF_DQpConv, PF_DQconvProc, PF_Qrconv, PF_DefRadiatorLconnPipe});
    FG_hs_FloorVisible = group("FG_hs_FloorVisible", {PF_DefUFRadiatorLconnPipe, PF_DQpFloor, PF_DQFloorProc, PF_Qrfloor});
    FG_hs_AnyVisible = group("FG_hs_AnyVisible", {PF_Qalldef, PF_QrallHE, PF_QalldefAndDefProc});
    FG_RadiatorsMainfoldSystemVisible = group("FG_RadiatorsMainfoldSystemVisible", {PF_DefRadiatorLconnPipe});
    FG_ReadOnly = group("FG_ReadOnly", {PF_QA, PF_QrallHE, PF_Qrconv, PF_Qrfloor, PF_QV, PF_V});
}

void TDM_DatRoomsZRG::JoinReceiverFields()
{
    // The receiver modules come after this one: their fields join the groups once they exist.
    if (auto *coils = DM_DatUFRadiators(); coils && coils != FJoinedCoils) {
        // Remembering the module avoids repeating the search on each call; a module created anew
        // has another address and is joined again.
        FJoinedCoils = coils;
        // The fields are found by object name. One that is renamed in the coil module is passed
        // over without a message and no longer follows the group. The index test keeps a field
        // from being added twice.
        for (const char *name : {"PF_RTfloor_p", "PF_RTfloorExtr_p", "PF_RTp", "PF_RQgpIntensity", "PF_DAp", "PF_DTp",
                                 "PF_RAp", "PF_RQrpIntensity"})
            if (auto *field = coils->findChild<TCustomQXField *>(QString::fromLatin1(name));
                field && FG_PeripheralAreaVisible->IndexOfMember(field) < 0)
                FG_PeripheralAreaVisible->AddMember(field);
    }
    if (TDM_DatRadiators *radiators = DM_DatRadiators(); radiators && radiators != FJoinedRadiators) {
        FJoinedRadiators = radiators;
        if (auto *field = radiators->findChild<TCustomQXField *>(QStringLiteral("PF_DLconnPipe"));
            field && FG_RadiatorsMainfoldSystemVisible->IndexOfMember(field) < 0)
            FG_RadiatorsMainfoldSystemVisible->AddMember(field);
    }
}

void TDM_DatRoomsZRG::ShowFieldGroups(const TDatRoomZRG &room)
{
    // Has to come first, so that fields joined just now get their visibility from the calls below.
    JoinReceiverFields();
    const qint32 peripheral = room.GetDefUFRadiatorEnablePeripheralArea();
    // An undefined setting counts as no peripheral area. It is tested separately, because the
    // marker for undefined must not be read as a number.
    FG_PeripheralAreaVisible->SetVisible(!IsUndefinedInt(peripheral) && peripheral > 0);
    FG_hs_ConvVisible->SetVisible(room.RadiatorsAllowed());
    FG_hs_FloorVisible->SetVisible(room.UnderfloorAllowed());
    FG_hs_AnyVisible->SetVisible(room.RadiatorsAllowed() || room.UnderfloorAllowed());
    FG_RadiatorsMainfoldSystemVisible->SetVisible(room.RadiatorsPipelinesSystem() == 1);
}

void TDM_DatRoomsZRG::CheckLoadAgainstHeatLoad(TCustomQXField *field, bool showErrMsg, bool strict,
                                                const QString &text, quint8 &result, bool floor)
{
    result = field->CheckTextByType(text, strict, showErrMsg);
    TDatRoomZRG *room = GetCurrentRoom();
    if (result != 0 || !room || !room->CanCalc())
        return;
    const double load = floor ? room->GetD_QpFloor() : room->GetD_QpConv();
    const double heatLoad = room->GetR_QHLc();
    // Leaves a margin of 1 W for rounding: with a heat load of 1000 a load of 1001 passes and
    // 1001.5 is refused. If either value is undefined there is nothing to compare.
    if (IsUndefinedReal(load) || IsUndefinedReal(heatLoad) || load <= heatLoad + 1)
        return;
    LastCheckResult().SetMessage(vkFloat, floor ? KMsgFloorLoadAboveHeatLoad : KMsgConvectorLoadAboveHeatLoad,
                                 {load, heatLoad});
    if (showErrMsg)
        ReportCheckResult();
    result = quint8(ckCustomMessage);
}

// ---- copy and paste

bool TDM_DatRoomsZRG::CopyItems(const QList<TCatItem *> &items, bool withSubtrees)
{
    QList<TCatItem *> gathered;
    QSet<TCatItem *> seen;
    // Drops null items, series items and repeats. The set finds repeats quickly, while the list
    // keeps the order in which items were taken, which is the order they are pasted in.
    const auto take = [&](TCatItem *item) {
        if (item && !seen.contains(item) && !item->GetIsSeries()) {
            seen.insert(item);
            gathered.append(item);
        }
    };
    for (TCatItem *item : items) {
        take(item);
        const qint32 index = item ? IndexInCat(*FCat, item) : -1;
        if (withSubtrees && index >= 0)
            for (qint32 i = index + 1; i < SubtreeEnd(*FCat, index); ++i)
                take(FCat->GetCatItem(i));
    }
    if (gathered.isEmpty())
        return false;
    auto data = std::make_unique<TStreamClipboardData>(KClipboardFormat);
    // The collection merely borrows the items, which still belong to the building tree. It must be
    // emptied with DeleteAll before it goes out of scope, also when Store throws, hence the catch
    // block.
    TObjectCollection collection(gathered.size());
    for (TCatItem *item : gathered)
        collection.Insert(item);
    try {
        collection.Store(data->Stream());
    } catch (...) {
        collection.DeleteAll();
        throw;
    }
    collection.DeleteAll();
    // Reached only after the whole stream has been written, so a failed copy leaves the previous
    // clipboard content in place.
    ProgramClipboard().SetData(std::move(data));
    return true;
}

// Works in three stages: load and check the clipboard, give free symbols, insert. The false
// returns lie before the first insertion, so a refused paste leaves the tree as it was.
bool TDM_DatRoomsZRG::PasteItems(TCatItem *focused, QList<TCatItem *> *pastedItems)
{
    auto *data = dynamic_cast<TStreamClipboardData *>(ProgramClipboard().GetData());
    if (!data || data->DataType() != KClipboardFormat)
        return false;
    TObjectCollection pasted(0);
    try {
        // Earlier use leaves the stream at its end. Going back to the start lets the same
        // clipboard content be pasted repeatedly.
        data->Stream().SetPosition(0);
        pasted.Load(data->Stream());
    } catch (const Exception &) {
        return false;
    }
    if (pasted.Count() == 0)
        return false;
    // The casts to TCatItem further down are static and rely on this check of all loaded objects.
    for (qint32 i = 0; i < pasted.Count(); ++i)
        if (!IsBuildingTreeItem(pasted.At(i)))
            return false;

    // Free display symbols, checked against the catalogue and the items pasted before.
    TObjectCollection before(pasted.Count());
    for (qint32 i = 0; i < pasted.Count(); ++i) {
        auto *item = static_cast<TCatItem *>(pasted.At(i));
        // The new items are not in the catalogue yet, so those already renamed are passed along in
        // before. Otherwise two copies with the same symbol could both receive the same free one.
        item->SetSymbol(FCat->MakeUniqueCopySymbol(item->GetSymbol(), true, &before));
        before.Insert(item);
    }
    // Releases the borrowed items, which pasted still holds.
    before.DeleteAll();

    // The place of the first item.
    const auto *first = static_cast<TCatItem *>(pasted.At(0));
    const qint32 focusedIndex = focused ? IndexInCat(*FCat, focused) : -1;
    // The fallback place is the end of the list at level 0. It stays in force without a focused
    // item and when no fitting ancestor is found.
    qint32 at = FCat->GetCount();
    qint32 baseLevel = 0;
    if (focusedIndex >= 0) {
        // A focused item that ranks above the first pasted one becomes its parent: focused at
        // index 3 with level 0, the paste starts at index 4 with level 1, ahead of the children
        // already there.
        if (focused->GetRank() < first->GetRank()) {
            at = focusedIndex + 1;
            baseLevel = focused->GetTreeLevel() + 1;
        } else {
            // Otherwise the search climbs from the focused item past deeper ranks. For equal ranks
            // the focused item itself is the anchor and the paste goes behind its subtree: with
            // levels 0,1,2,2,1,0 and the focus on index 1 that is index 4, level 1.
            qint32 anchor = focusedIndex;
            while (anchor >= 0 && FCat->GetCatItem(anchor)->GetRank() > first->GetRank())
                anchor = TreeParentIndex(*FCat, anchor);
            if (anchor >= 0) {
                at = SubtreeEnd(*FCat, anchor);
                baseLevel = FCat->GetCatItem(anchor)->GetTreeLevel();
            }
        }
    }
    // Each further item keeps its level relative to the first.
    const qint32 firstLevel = first->GetTreeLevel();
    for (qint32 i = 0; i < pasted.Count(); ++i) {
        auto *item = static_cast<TCatItem *>(pasted.At(i));
        // With a base level of 1 and a first item of level 0, an item of level 1 lands on 2. The
        // lower bound of 0 is needed because a negative number would wrap to a huge level in
        // quint16.
        item->SetTreeLevel(quint16(std::max(0, baseLevel + item->GetTreeLevel() - firstLevel)));
        FCat->InsertItemAt(at + i, item);
        if (pastedItems)
            pastedItems->append(item);
    }
    // The catalogue holds the items now, so the collection must let go of them before its
    // destructor runs.
    pasted.DeleteAll();
    // Done after the last insertion and for all rooms of the tree, not just for the pasted ones.
    for (qint32 i = 0; i < FCat->GetCount(); ++i)
        if (auto *room = dynamic_cast<TDatRoomZRG *>(FCat->GetCatItem(i)))
            room->LinkReceiversToRoom();
    return true;
}

void TDM_DatRoomsZRG::CatCopyItems(QObject *control)
{
    auto *tree = dynamic_cast<TTreeListCore *>(control);
    if (!tree)
        return;
    TWaitCursor cursor;
    QList<TCatItem *> items;
    const auto take = [&items](const TTreeListNode *node) {
        if (auto *item = dynamic_cast<TCatItem *>(node->Item())) {
            // Takes the level over from the tree as shown, because PasteItems rebuilds the nesting
            // from these numbers.
            item->SetTreeLevel(quint16(std::max(0, node->Level())));
            items.append(item);
        }
    };
    bool any = false;
    for (int i = 0; i < tree->AbsoluteCount(); ++i) {
        TTreeListNode *node = tree->AbsoluteItem(i);
        if (!node->Selected)
            continue;
        any = true;
        take(node);
        // A collapsed node stands for its hidden children, so they are copied too. For an expanded
        // node just the selected ones count, since the designer can see and choose them.
        if (!node->Expanded)
            for (const TTreeListNode *n = node->GetNext(); n && n->IsDescendantOf(node); n = n->GetNext())
                take(n);
    }
    // With nothing selected the focused node is copied by the same rule.
    if (!any)
        if (TTreeListNode *node = tree->FocusedNode()) {
            take(node);
            if (!node->Expanded)
                for (const TTreeListNode *n = node->GetNext(); n && n->IsDescendantOf(node); n = n->GetNext())
                    take(n);
        }
    // The subtrees have been gathered above, so CopyItems is told not to add them. It also removes
    // the repeats that arise when a collapsed node and one of its children are both selected.
    CopyItems(items, false);
}

void TDM_DatRoomsZRG::CatPasteItems(QObject *control)
{
    auto *tree = dynamic_cast<TTreeListCore *>(control);
    if (!tree)
        return;
    TWaitCursor cursor;
    TTreeListNode *focusedNode = tree->FocusedNode();
    auto *focused = focusedNode ? dynamic_cast<TCatItem *>(focusedNode->Item()) : nullptr;
    QList<TCatItem *> pasted;
    if (!PasteItems(focused, &pasted))
        return;
    // The index and then the tree are rebuilt before nodes are used: the pasted items have their
    // tree nodes only after the refill.
    FCat->RefreshIndex();
    tree->RefillTree();
    // Opens the ancestors of each pasted item so that it can be seen, but leaves the item's own
    // node as it is.
    for (TTreeListNode &root = tree->Root(); TCatItem *item : pasted)
        for (auto *node = static_cast<TTreeListNode *>(item->GetTreeNode()); node && node != &root;
             node = node->Parent())
            if (node != item->GetTreeNode())
                node->Expanded = true;
    // last() needs a filled list, which holds because PasteItems returns false for an empty
    // clipboard collection.
    if (auto *last = static_cast<TTreeListNode *>(pasted.last()->GetTreeNode()))
        tree->SetFocusedNode(last);
}

// ---- project file

void TDM_DatRoomsZRG::LoadPart(TObjectStream &stream)
{
    // Generated groups and the links to the current item are released first, while the old items
    // still exist; only then is the catalogue emptied and refilled.
    ClearRoomGroupList();
    SetCurrentItem(nullptr);
    FCat->Clear(false);
    FCat->LoadFromStream(stream);
    for (qint32 i = 0; i < FCat->GetCount(); ++i)
        if (!IsBuildingTreeItem(FCat->GetCatItem(i))) {
            // Empties the catalogue before throwing, so a stream with a foreign object leaves no
            // half-accepted tree behind.
            FCat->Clear(false);
            throw EObjectStream(QStringLiteral("The building tree holds an object of another kind"));
        }
}

void TDM_DatRoomsZRG::StorePart(TObjectStream &stream)
{
    // Generated groups are left out for the write; their rooms are written one level up.
    struct TTaken {
        // The position at the moment of removal, when generated groups further up the list were
        // still in place. It is valid only if the groups go back in the reverse order.
        qint32 Index;
        TDatRoomGroup *Group;
        QList<TDatRoomZRG *> Rooms;
    };
    std::vector<TTaken> taken;
    // Runs backwards so that a removal does not shift the positions still to be visited. Groups at
    // 8 and 1 are taken as 8, then 1, and put back as 1, then 8, which makes both stored indices
    // right again.
    for (qint32 i = FCat->GetCount() - 1; i >= 0; --i)
        if (auto *group = dynamic_cast<TDatRoomGroup *>(FCat->GetCatItem(i)); group && group->IsGenerated()) {
            // The rooms are read while the group is still in the tree, and are kept for the
            // restoring step.
            TTaken entry{i, group, group->GetRooms()};
            for (TDatRoomZRG *room : entry.Rooms)
                room->SetTreeLevel(group->GetTreeLevel());
            FCat->RemoveItemAt(i);
            taken.push_back(entry);
        }
    // A scope guard, so the tree is put back even if writing throws. A room that stood at level 2
    // under a group of level 1 is written with level 1 and returns to 2 here.
    const auto restore = qScopeGuard([this, &taken] {
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            FCat->InsertItemAt(it->Index, it->Group);
            for (TDatRoomZRG *room : it->Rooms)
                room->SetTreeLevel(it->Group->GetTreeLevel() + 1);
        }
    });
    FCat->StoreToStream(stream);
}

// ClearItems removes the generated groups again because it can be called alone; after the first
// call that list is empty and the repeat does nothing.
void TDM_DatRoomsZRG::ClearData(quint8 flag)
{
    ClearRoomGroupList();
    TDM_CustomDatItem::ClearData(flag);
    ClearItems();
}

void TDM_DatRoomsZRG::ClearItems()
{
    ClearRoomGroupList();
    TDM_CustomDatItem::ClearItems();
    // Unlinks before the catalogue is emptied, so no record keeps pointing at an item that is
    // leaving.
    SetCurrentItem(nullptr);
    FCat->Clear(false);
}

void TDM_DatRoomsZRG::RecalculateFormulas()
{
    // The base class recalculates first; the links of the rooms are then brought up to date in a
    // second walk over the tree.
    TDM_CustomDatItem::RecalculateFormulas();
    for (qint32 i = 0; i < FCat->GetCount(); ++i)
        if (auto *room = dynamic_cast<TDatRoomZRG *>(FCat->GetCatItem(i)))
            room->UpdateLinks();
}

// ---- whole-project calculation

qint32 TDM_DatRoomsZRG::ProgressPercent(qint32 done, qint32 count)
{
    // Rounds to the nearest whole percent, with halves going to the even number. 2 of 3 gives 67;
    // 1 of 8 is 12.5 and gives 12; 3 of 8 is 37.5 and gives 38. A count of zero gives 0 instead of
    // a division by zero.
    if (count <= 0)
        return 0;
    // Widened to 64 bits before multiplying, as 32 bits would overflow once done exceeds 21474836.
    const qint64 scaled = qint64(done) * 100;
    qint64 q = scaled / count;
    const qint64 twice = (scaled % count) * 2;
    if (twice > count || (twice == count && (q & 1)))
        ++q;
    return qint32(q);
}

// The steps depend on each other: formulas of the constructions, then the items, then the
// generated groups made from calculated rooms, and the materials at the end. Old results are
// cleared before the new collection starts.
void TDM_DatRoomsZRG::CalculateProject()
{
    if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators())
        constructions->RecalculateFormulas();
    // The building tree and the material catalogues do not change while the project is calculated
    // and collected.
    const TTreeParentsScope parents(FCat);
    const TMaterialFindsScope materials;
    CalcAllBuildingItems();
    ProjectResults().ClearResults();
    BuildRoomGroupList();
    ProjectResults().CollectMaterials();
}

void TDM_DatRoomsZRG::CalcAllBuildingItems()
{
    TWaitCursor cursor;
    TProjectProgressScope progress(KMsgCalculating);
    const qint32 count = FCat->GetCount();
    qint32 done = 0;
    // Children stand behind their parents, so going from last to first calculates rooms before
    // their groups and storeys. The building follows after the loop.
    for (qint32 i = count - 1; i >= 0; --i) {
        if (TCatItem *item = FCat->GetCatItem(i))
            item->CalcItem();
        ++done;
        TProjectProgressScope::SetPosition(ProgressPercent(done, count));
    }
    if (TDatBuilding *building = ProjectBuilding())
        building->CalcItem();
}

// The generated mark is what later separates these groups from the designer's: StorePart leaves
// them out of the file and ClearRoomGroupList deletes them. The caller has to insert the group
// into the catalogue.
TDatRoomGroup *TDM_DatRoomsZRG::NewGeneratedGroup(const QString &symbol, const QString &description, quint16 level)
{
    auto *group = new TDatRoomGroup();
    group->SetGenerated(true);
    group->SetSymbol(symbol);
    group->SetDescription(description);
    group->SetTreeLevel(level);
    return group;
}

// Undoes BuildRoomGroupList. The list also contains the designer's groups; those are skipped here
// and stay in the tree, and just their pointers are dropped with the final clear.
void TDM_DatRoomsZRG::ClearRoomGroupList()
{
    for (qsizetype i = FRoomGroups.size() - 1; i >= 0; --i) {
        TDatRoomGroup *group = FRoomGroups[i];
        if (!group->IsGenerated())
            continue;
        // Must be read before the group leaves the catalogue, because the rooms have to be raised
        // to its level afterwards.
        const QList<TDatRoomZRG *> rooms = group->GetRooms();
        // A group open in the editor is unlinked before it is deleted, otherwise the record would
        // hold a dangling pointer.
        if (R_CatItem && (R_CatItem->LinkedObject() == group))
            SetCurrentItem(nullptr);
        FCat->RemoveItem(group);
        for (TDatRoomZRG *room : rooms)
            room->SetTreeLevel(group->GetTreeLevel());
        delete group;
    }
    FRoomGroups.clear();
}

void TDM_DatRoomsZRG::BuildRoomGroupList()
{
    // Without this, rooms gathered by an earlier run would still count as grouped and would be
    // skipped below.
    ClearRoomGroupList();
    // The rooms outside every group: by storey (in the order the storeys come), else the building's.
    QList<TCatItem *> storeys;
    // A hash has no order of its own, so the separate list of storeys keeps the sequence of the
    // tree.
    QHash<TCatItem *, QList<TDatRoomZRG *>> storeyRooms;
    QList<TDatRoomZRG *> buildingRooms;
    for (qint32 i = 0; i < FCat->GetCount(); ++i) {
        auto *room = dynamic_cast<TDatRoomZRG *>(FCat->GetCatItem(i));
        if (!room || room->GetRoomGroup())
            continue;
        TDatCustomFloor *floor = room->GetOwnerFloor();
        auto *storey = dynamic_cast<TDatFloor *>(floor);
        // A storey counts only if it stands in this catalogue, because its index is needed for
        // placing the group. Other rooms go to the building's group.
        if (storey && FCat->GetItems().IndexOf(storey) >= 0) {
            if (!storeyRooms.contains(storey))
                storeys.append(storey);
            storeyRooms[storey].append(room);
        } else
            buildingRooms.append(room);
    }
    // Each storey's group right after the storey, its rooms right after the group.
    auto gather = [this](TDatRoomGroup *group, qint32 at, const QList<TDatRoomZRG *> &rooms) {
        for (TDatRoomZRG *room : rooms)
            FCat->RemoveItem(room);
        FCat->InsertItemAt(at, group);
        qint32 next = at + 1;
        for (TDatRoomZRG *room : rooms) {
            room->SetTreeLevel(group->GetTreeLevel() + 1);
            FCat->InsertItemAt(next++, room);
        }
    };
    for (TCatItem *storey : storeys) {
        const QString symbol = storey->GetDisplaySymbol();
        TDatRoomGroup *group = NewGeneratedGroup(
            QStringLiteral("<") + symbol + QStringLiteral(">"),
            LoadNumberedTextFmt(KTextStoreyGroupDescription, {symbol}), quint16(storey->GetTreeLevel() + 1));
        // The index is looked up anew for each storey, because groups inserted for earlier storeys
        // have moved the later ones.
        gather(group, FCat->GetItems().IndexOf(storey) + 1, storeyRooms[storey]);
    }
    // Rooms without a storey go to the very front at level 0, ahead of the first storey, so they
    // cannot be taken for part of one.
    if (!buildingRooms.isEmpty())
        gather(NewGeneratedGroup(LoadNumberedText(KTextBuildingGroup), LoadNumberedText(KTextBuildingGroupDescription), 0),
               0, buildingRooms);
    // Filled after the last insertion and from the catalogue itself, so the list holds the
    // generated and the designer's groups in tree order.
    for (qint32 i = 0; i < FCat->GetCount(); ++i)
        if (auto *group = dynamic_cast<TDatRoomGroup *>(FCat->GetCatItem(i)))
            FRoomGroups.append(group);
    FCat->RefreshIndex();
    // The designer's groups were calculated with the other items by CalcAllBuildingItems; the
    // generated ones did not exist then and are caught up here.
    for (TDatRoomGroup *group : FRoomGroups)
        if (group->IsGenerated())
            group->CalcItem();
}

void TDM_DatRoomsZRG::CollectRoomGroupMaterials()
{
    // Two separate loops: the first pass is finished for all groups before the second begins, so
    // CollectMaterials2 can build on what every group has collected.
    for (TDatRoomGroup *group : FRoomGroups)
        group->CollectMaterials();
    for (TDatRoomGroup *group : FRoomGroups)
        group->CollectMaterials2();
}
