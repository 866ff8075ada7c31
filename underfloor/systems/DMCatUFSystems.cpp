/*
 * Builds and runs the data module of the underfloor system catalogue: look-ups, records bound to
 * item properties, and tables whose rows are fetched through callbacks. The constructor wires
 * everything, then registers the module as the catalogue that projects search, and the destructor
 * undoes this. Choosing a catalogue item links it to the item record, and the slot table then asks
 * DisplayedSlots for its rows. A test run fills FAllGroups with three sample rooms; the material
 * table shows either the group chosen by FChosenGroup or the module's own FOwnGroup. Code that
 * changes rows or the current item must reset the views of the tables that depend on them.
 */
#include "underfloor/systems/DMCatUFSystems.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/CatItem.h"
#include "catalogue/ModuleCatalogueNames.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "project/parts/PartFields.h"
#include "records/fields/BooleanFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/SubLookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/UFSystemElementItem.h"
#include "underfloor/UFCatalogueFields.h"

#include <QPointer>
#include <algorithm>
#include "lib/system/LiveInstances.h"

namespace {
TLiveInstancesOf<TDM_CatUFSystems> &CurrentModule()
{
    // Being local to the function, the list is created on first use and does not depend on the
    // order in which globals are initialised.
    static TLiveInstancesOf<TDM_CatUFSystems> module;
    return module;
}

// Narrows the source look-up to the fixed element types that UFSystemElementTypes gives for the
// system type. The ids passed on are element types, not system types, so the source must be keyed
// by element type.
TSubLookUp *ElementKinds(QObject *owner, const char *name, TLookUp *source, qint32 systemType)
{
    TSubLookUp *sub = NewPartSubLookUp(owner, name, source, {});
    sub->IncludeIds(UFSystemElementTypes(systemType));
    return sub;
}

TDBTabData *NewTable(QObject *owner, const char *name)
{
    auto *table = new TDBTabData(owner);
    table->setObjectName(QString::fromLatin1(name));
    return table;
}
} // namespace

TDM_CatUFSystems *DM_CatUFSystems() { return CurrentModule().Current(); }

// The order of construction matters: look-ups come before the fields that use them, FAllGroups
// before the tables whose callbacks read it, and registration and windows come last, when every
// member is set. FOwnGroup is created before the body runs, so ShownGroupResult can always fall
// back on it.
TDM_CatUFSystems::TDM_CatUFSystems(QObject *owner)
    : TDM_CatCustomWithBloAndPic(owner), FOwnGroup(std::make_unique<TZRGSingleGroupResult>())
{
    setObjectName(QStringLiteral("DM_CatUFSystems"));
    const QString caption = QString::fromUtf8("Katalog der Fußbodenheizungssysteme");
    NameModuleCatalogues(*this, caption, QStringLiteral("Systemy ogrzewania podlogowego.ufs"));

    // The ids are the values of Typ and must stay in step with TCatUFSystemItem, whose constants
    // use 4 for the board type, 6 for no system and 7 for hook-and-loop.
    LUp_Types = NewPartLookUp(this, "LUp_Types",
                              {{QStringLiteral("Tacker"), QStringLiteral("TACKER"), 1, {}},
                               {QStringLiteral("Rail"), QStringLiteral("RAIL"), 2, {}},
                               {QStringLiteral("Profil"), QStringLiteral("PROFIL"), 3, {}},
                               {QStringLiteral("VPK"), QStringLiteral("VPK"), 4, {}},
                               {QStringLiteral("NET"), QStringLiteral("NET"), 5, {}},
                               {QStringLiteral("Kein System"), QStringLiteral("NO"), 6, {}},
                               {QStringLiteral("Na rzepy"), QStringLiteral("VELCRO"), 7, {}}});
    // Ids 1 to 7 are the same as in LUp_Types. The two variants with their own entries, 11001 and
    // 11005, lie outside that range and so cannot be mistaken for a basic type.
    LUp_TypesExt = NewPartLookUp(
        this, "LUp_TypesExt",
        {{QStringLiteral("Klipps Tacker"), QStringLiteral("TACKER"), 1, {}},
         {QStringLiteral("Klipps Tacker + Netz"), QStringLiteral("TACKER_NET"), 11001, {}},
         {QStringLiteral("Rail - Schiene U-Form"), QStringLiteral("RAIL"), 2, {}},
         {QStringLiteral("Profil - NOP Platte - Noppen"), QStringLiteral("PROFIL"), 3, {}},
         {QStringLiteral("VPK-Schiene (entlang der Rohre)"), QStringLiteral("VPK"), 4, {}},
         {QStringLiteral("Netz"), QStringLiteral("NET"), 5, {}},
         {QStringLiteral("Netz mit Klipsen U-Form"), QStringLiteral("NET_KLIPS"), 11005, {}},
         {QStringLiteral("Kein System"), QStringLiteral("NO"), 6, {}},
         {QStringLiteral("Na rzepy"), QStringLiteral("VELCRO"), 7, {}}});
    Cat()->SetItemsTypeLookUp(LUp_Types);
    IndCat()->SetItemsTypeLookUp(LUp_Types);
    LUp_ElementTypes = NewPartLookUp(this, "LUp_ElementTypes", {});
    // The entries follow the sequence of UFElementTypeOrder, and each carries the element type
    // itself as its id. The sub-look-ups below select by that id, so this loop has to run before
    // them.
    for (qint32 typ : UFElementTypeOrder())
        LUp_ElementTypes->AddNewItem(UFElementTypeCaption(typ), QString(), typ);
    SLuup_TACKER_SystemItems = ElementKinds(this, "SLuup_TACKER_SystemItems", LUp_ElementTypes, 1);
    SLuup_PROFIL_SystemItems = ElementKinds(this, "SLuup_PROFIL_SystemItems", LUp_ElementTypes, 3);
    SLuup_VPK_SystemItems = ElementKinds(this, "SLuup_VPK_SystemItems", LUp_ElementTypes, 4);
    SLuup_NET_SystemItems = ElementKinds(this, "SLuup_NET_SystemItems", LUp_ElementTypes, 5);
    SLuup_VELCRO_SystemItems = ElementKinds(this, "SLuup_VELCRO_SystemItems", LUp_ElementTypes, 7);

    TQXDBRecord *item = R_CatItem();
    item->BeginLoading();
    TPropertyLookUpField *typ = NewUFItemHeadFields(this, item, LUp_Types, false);
    typ->OnChange = [this](QObject *) { PF_TypChange(); };
    // Collects the fields that exist on the record but are hidden once it is finished. The
    // calculation model is deliberately not added, so this constructor does not hide it.
    QList<TCustomQXField *> hidden;
    hidden << NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_OnFloor", QString::fromUtf8("Podłogowy"), "OnFloor")
           << NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_OnWall", QString::fromUtf8("Ścienny"), "OnWall")
           << NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_OnCeiling", QStringLiteral("Sufitowy"), "OnCeiling");
    auto *typExt = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_TypExt", QStringLiteral("Besonderer Konstruktionstyp"),
                                                   "D_TypExt", "TypExt");
    typExt->SetLookUp(LUp_TypesExt);
    hidden << typExt;
    auto *model = NewPropertyPartField<TPropertyLookUpField>(this, item, "PF_ENRadiatorType", QStringLiteral("Berechnungsmodell"),
                                                             "D_ENRadiatorType", "ENRadiatorType");
    model->SetHint(QString::fromUtf8("Berechnungsmodell nach Europäischer Norm"));
    // The models are those of the construction catalogue, while it lives.
    if (TDM_CatUFRadiators *constructions = DM_CatUFRadiators()) {
        model->SetLookUp(constructions->LUp_ENRadiatorType);
        // The model field is the context of the connection, so Qt drops the connection if the
        // field is destroyed first and the lambda never touches a dead field.
        connect(constructions, &QObject::destroyed, model, [model] { model->SetLookUp(nullptr); });
    }
    hidden << NewPropertyPartField<TPropertyBooleanField>(this, item, "PF_ForAnyPipes", QString(), "ForAnyPipes");
    FinishPartRecord(item);
    for (TCustomQXField *field : hidden)
        field->SetVisible(false);

    R_DatUfSystemElementItem = NewPartRecord(this, "R_DatUfSystemElementItem");
    R_DatUfSystemElementItem->BeginLoading();
    QList<TCustomQXField *> slotFields;
    slotFields << NewPropertyPartField<TPropertyBooleanField>(this, R_DatUfSystemElementItem, "PF_ElementPredefined",
                                                   QStringLiteral("P"), "Predefined")
               << NewPropertyPartField<TPropertyStringField>(this, R_DatUfSystemElementItem, "PF_ElementCaption",
                                                  QStringLiteral("Elementtyp"), "Caption")
               << NewPropertyPartField<TPropertyStringField>(this, R_DatUfSystemElementItem, "PF_ElementSymbol",
                                                  QStringLiteral("Symbol"), "DisplaySymbol")
               << NewPropertyPartField<TPropertyStringField>(this, R_DatUfSystemElementItem, "PF_ElementDescription",
                                                  QStringLiteral("Beschreibung"), "Description")
               << NewPropertyPartField<TPropertyBooleanField>(this, R_DatUfSystemElementItem, "PF_ElementMatched",
                                                   QString::fromUtf8("Gewählt"), "Matched")
               << NewPropertyPartField<TPropertyStringField>(this, R_DatUfSystemElementItem, "PF_ElementPictureSymbol", QString(),
                                                  "PictureSymbol");
    FinishPartRecord(R_DatUfSystemElementItem);
    for (TCustomQXField *field : slotFields)
        field->SetReadOnly(true);
    // These are positions in slotFields: predefined flag, caption, matched flag and picture symbol
    // are hidden, leaving symbol (2) and description (3) on view. A field inserted into the list
    // above shifts these numbers and the two display lengths below.
    for (int i : {0, 1, 4, 5})
        slotFields[i]->SetVisible(false);
    slotFields[2]->SetTabDisplayLength(20);
    slotFields[3]->SetTabDisplayLength(40);

    TD_DatUfSystemElementItem = NewTable(this, "TD_DatUfSystemElementItem");
    // Count and row lookup both rebuild the list of shown slots on every call, so the table keeps
    // no copy that could go stale when the type or the slot order changes.
    TD_DatUfSystemElementItem->OnGetCount = [this](QObject *, qint32 &count) { count = DisplayedSlots().size(); };
    TD_DatUfSystemElementItem->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        const QList<TUFSystemElementItem *> shown = DisplayedSlots();
        object = row >= 0 && row < shown.size() ? shown[row] : nullptr;
    };
    // Rows can be neither added nor removed through the table; it only lets them be reordered. The
    // slots of the fixed element types come from the system's type instead.
    TD_DatUfSystemElementItem->OnInsRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_DatUfSystemElementItem->OnDelRow = [](QObject *, qint32, bool &done) { done = false; };
    TD_DatUfSystemElementItem->OnMoveRows = [this](QObject *, qint32 from, qint32 count, qint32 to, bool &canMove) {
        canMove = MoveSlots(from, count, to);
    };
    TD_DatUfSystemElementItem->SetQXDBRecord(R_DatUfSystemElementItem);
    TD_DatUfSystemElementItem->SetReadOnly(true);

    // The callbacks of the group and summary tables use this pointer without a null check, so it
    // has to be set before any table asks for its rows.
    FAllGroups = new TZRGAllGroupsResult(this);
    R_DatZRGGroupResult = NewPartRecord(this, "R_DatZRGGroupResult");
    R_DatZRGGroupResult->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(this, R_DatZRGGroupResult, "PF_GroupResult_Symbol", QStringLiteral("Gruppenname"),
                                    "Symbol");
    FinishPartRecord(R_DatZRGGroupResult);
    R_DatZRGResult = NewResultRecord("R_DatZRGResult");
    R_DatZRGSummaryResult = NewResultRecord("R_DatZRGSummaryResult");

    TD_DatZRGGroupResult = NewTable(this, "TD_DatZRGGroupResult");
    TD_DatZRGGroupResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = FAllGroups->GetGroupResult(row);
    };
    TD_DatZRGGroupResult->OnGetCount = [this](QObject *, qint32 &count) { count = FAllGroups->GetGroupCount(); };
    TD_DatZRGGroupResult->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = InsertGroupRow(row); };
    TD_DatZRGGroupResult->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = DeleteGroupRow(row); };
    TD_DatZRGResult = NewTable(this, "TD_DatZRGResult");
    // No null check is needed: without a chosen group, ShownGroupResult returns FOwnGroup, which
    // lives as long as the module.
    TD_DatZRGResult->OnGetCount = [this](QObject *, qint32 &count) { count = ShownGroupResult()->GetRowCount(); };
    TD_DatZRGResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = ShownGroupResult()->GetRow(row);
    };
    TD_DatZRGResult->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = InsertMaterialRow(row); };
    TD_DatZRGResult->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = DeleteMaterialRow(row); };
    TD_DatZRGSummaryResult = NewTable(this, "TD_DatZRGSummaryResult");
    TD_DatZRGSummaryResult->OnGetCount = [this](QObject *, qint32 &count) { count = FAllGroups->GetSummaryCount(); };
    TD_DatZRGSummaryResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = FAllGroups->GetSummaryRow(row);
    };
    TD_DatZRGSummaryResult->OnInsRow = [this](QObject *, qint32 row, bool &done) { done = InsertSummaryRow(row); };
    TD_DatZRGSummaryResult->OnDelRow = [this](QObject *, qint32 row, bool &done) { done = DeleteSummaryRow(row); };
    TD_DatZRGGroupResult->SetQXDBRecord(R_DatZRGGroupResult);
    TD_DatZRGResult->SetQXDBRecord(R_DatZRGResult);
    TD_DatZRGSummaryResult->SetQXDBRecord(R_DatZRGSummaryResult);

    ChooseCompanionFileNames();
    CurrentModule().Add(this);
    // The previous catalogue is remembered before this module replaces it. Whether it is a module
    // of this class is settled now, because by the time of destruction it may be gone and a
    // dynamic_cast on its pointer would be undefined.
    FSavedCatalogue = UFSystemCatalogue();
    FSavedIsModule = dynamic_cast<TDM_CatUFSystems *>(FSavedCatalogue) != nullptr;
    SetUFSystemCatalogue(this);
    DataModuleCreate();
    LoadBlocksCat();
    // The installer runs last because it receives the finished module. By then DM_CatUFSystems()
    // already returns this instance. With no installer set, the module works without windows.
    if (FormsInstaller())
        FormsInstaller()(*this);
}

// Returned by reference so that the window layer can assign it. Each constructor reads it once, so
// an installer set later has no effect on modules that already exist.
std::function<void(TDM_CatUFSystems &)> &TDM_CatUFSystems::FormsInstaller()
{
    static std::function<void(TDM_CatUFSystems &)> installer;
    return installer;
}

// Builds the record for one line of material results; the group's lines and the summed lines each
// get one with the same fields. LUp_ElementTypes must already be filled, because the type field
// shows its caption through it.
TQXDBRecord *TDM_CatUFSystems::NewResultRecord(const char *name)
{
    TQXDBRecord *record = NewPartRecord(this, name);
    record->BeginLoading();
    // Field names are kept apart per record by their owner.
    NewPropertyPartField<TPropertyStringField>(record, record, "PF_ElementSymbol", QStringLiteral("Bestellnr."), "D_ElementSymbol");
    auto *typ = NewPropertyPartField<TPropertyLookUpField>(record, record, "PF_Typ", QStringLiteral("Elementtyp"), "Typ");
    typ->SetLookUp(LUp_ElementTypes);
    typ->SetReadOnly(true);
    const auto real = [record](const char *field, const QString &caption, const char *property) {
        NewPropertyPartField<TPropertyFloatField>(record, record, field, caption, property)->SetNumFp(2);
    };
    real("PF_CountRequired", QStringLiteral("Erforderliche Menge"), "D_CountRequired");
    NewPropertyPartField<TPropertyIntegerField>(record, record, "PF_ItemUnit", QStringLiteral("Einheit"), "D_ItemUnit");
    real("PF_CountCalculated", QStringLiteral("Anzahl auf Grundl. d. Verp."), "D_CountCalculated");
    real("PF_PackagesCalculated", QStringLiteral("Anzahl der Verpackungen"), "D_PackagesCalculated");
    real("PF_PackagePrice", QStringLiteral("Preis pro Einh. in Verp."), "D_PackagePrice");
    real("PF_TotalPrice", QStringLiteral("Gesamtpreis"), "D_TotalPrice");
    FinishPartRecord(record);
    return record;
}

// Unlinks the records first, since they may point at result rows owned by FOwnGroup, which is
// destroyed as soon as this body ends. The module leaves the live list before the successor is
// looked up, so Current() cannot return the module being destroyed.
TDM_CatUFSystems::~TDM_CatUFSystems()
{
    R_DatUfSystemElementItem->LinkObjectSilently(nullptr);
    for (TQXDBRecord *record : {R_DatZRGGroupResult, R_DatZRGResult, R_DatZRGSummaryResult})
        record->LinkObjectSilently(nullptr);
    CurrentModule().Remove(this);
    // A module installed before this one may be gone meanwhile: the latest module still alive
    // takes the place; a catalogue of another kind comes back as it was.
    if (UFSystemCatalogue() == this)
        SetUFSystemCatalogue(FSavedIsModule ? CurrentModule().Current() : FSavedCatalogue);
}

TFileVerInfo &TDM_CatUFSystems::GetFileVerInfo() const { return UFSystemsVerInfo(); }

void TDM_CatUFSystems::ClearData(bool emptySelections)
{
    // The records let go of the current item before the base class clears the data, so none is
    // left pointing at an item that goes.
    UnlinkCatItem();
    TDM_CatCustomWithBloAndPic::ClearData(emptySelections);
}

void TDM_CatUFSystems::OpenIndexedCatalogue(bool sorted)
{
    TDM_CustomDatCat::OpenIndexedCatalogue(sorted);
    RemoveWallSystemsFromIndex();
}

void TDM_CatUFSystems::OpenIndexedCatalogue(bool sorted, bool withDocs, bool withPictures, bool withBlocks)
{
    TDM_CatCustomWithBloAndPic::OpenIndexedCatalogue(sorted, withDocs, withPictures, withBlocks);
    RemoveWallSystemsFromIndex();
}

// Keeps systems marked for wall or ceiling out of the index. It is called after each form of
// opening, because opening fills the index afresh.
void TDM_CatUFSystems::RemoveWallSystemsFromIndex()
{
    // Runs from the end because freeing an entry moves the later ones down. With wall systems at 2
    // and 3, it frees 3 and then 2; counting upwards would free 2 and step over the other, which
    // had just moved into its place.
    for (qint32 i = IndCat()->GetCount() - 1; i >= 0; --i) {
        const TCatItem *item = IndCat()->GetCatItem(i);
        if (item && (item->GetOnWall() || item->GetOnCeiling()))
            IndCat()->FreeItemAt(i);
    }
}

// Surrounding spaces are ignored, and a blank symbol finds nothing. The result is also null when
// the symbol is unknown or the item found is not an underfloor system.
TCatUFSystemItem *TDM_CatUFSystems::FindSystem(const QString &displaySymbol)
{
    if (IsBlankText(displaySymbol))
        return nullptr;
    return dynamic_cast<TCatUFSystemItem *>(FindByDisplaySymbol(displaySymbol.trimmed()));
}

TCatItem *TDM_CatUFSystems::CatGetNewItem()
{
    auto *system = new TCatUFSystemItem;
    // Setting the type through SetTyp also ensures the slots of its fixed element types, so a
    // system that starts as tacker already has them when it is handed out. The module keeps no
    // pointer to the new item; it belongs to the caller.
    if (IsUndefinedInt(system->GetTyp()) || system->GetTyp() <= 0)
        system->SetTyp(1);
    return system;
}

void TDM_CatUFSystems::CatItemSelChange(TCatItem *item)
{
    LinkCatItem(item);
    // The reset follows the linking because the slot table finds its rows through the current
    // item; done earlier, it would read the previous system's slots.
    TD_DatUfSystemElementItem->ResetViews();
}

void TDM_CatUFSystems::UnlinkCatItem()
{
    TDM_CatCustomWithBloAndPic::UnlinkCatItem();
    R_DatUfSystemElementItem->LinkObjectSilently(nullptr);
    for (TQXDBRecord *record : {R_DatZRGGroupResult, R_DatZRGResult, R_DatZRGSummaryResult})
        record->LinkObjectSilently(nullptr);
    // -1 means that no group is chosen, so the material table falls back on the module's own
    // result. The computed groups themselves are kept.
    FChosenGroup = -1;
}

// A change of type marks other slots as predefined and may append new ones, so the set of rows can
// differ and the slot table has to ask again.
void TDM_CatUFSystems::PF_TypChange() { TD_DatUfSystemElementItem->ResetViews(); }

TCatUFSystemItem *TDM_CatUFSystems::GetCurrentSystem() const
{
    return dynamic_cast<TCatUFSystemItem *>(GetCurrentCatItem());
}

// Positions in this list are table rows, not slot indexes. With stored slots A, H, B and H hidden,
// row 1 is B, although its slot index is 2. Without a current system the list is empty.
QList<TUFSystemElementItem *> TDM_CatUFSystems::DisplayedSlots() const
{
    QList<TUFSystemElementItem *> shown;
    if (const TCatUFSystemItem *system = GetCurrentSystem())
        for (qint32 i = 0; i < system->GetSlotCount(); ++i)
            if (system->GetSlot(i)->GetElementVisible())
                shown.append(system->GetSlot(i));
    return shown;
}

// Works out the wanted order of the shown slots first, then produces it in the stored list by
// swaps. For stored A, H, B, C with H hidden, moving row 0 to row 2 gives the order B, C, A and
// the stored list B, H, C, A.
bool TDM_CatUFSystems::MoveSlots(qint32 from, qint32 count, qint32 to)
{
    TCatUFSystemItem *system = GetCurrentSystem();
    QList<TUFSystemElementItem *> shown = DisplayedSlots();
    const qint32 rows = qint32(shown.size());
    // The target is the row of the first moved slot after the block has been taken out, so it must
    // leave room for the whole block: with 5 rows and a block of 2, the highest valid target is 3.
    if (!system || count <= 0 || from < 0 || from + count > rows || to < 0 || to + count > rows)
        return false;
    // The stored places of the shown slots, in order; the moved order is laid onto them.
    QList<qint32> places;
    // For A, H, B, C with H hidden this gives places 0, 2 and 3. It has to be read before the
    // swaps, while the places still describe the untouched list.
    for (qint32 i = 0; i < system->GetSlotCount(); ++i)
        if (shown.contains(system->GetSlot(i)))
            places.append(i);
    const QList<TUFSystemElementItem *> moved = shown.mid(from, count);
    shown.remove(from, count);
    for (qint32 i = 0; i < count; ++i)
        shown.insert(to + i, moved[i]);
    for (qint32 k = 0; k < rows; ++k) {
        qint32 at = places[k];
        // The slot wanted here is never further up: earlier places already hold their final slots
        // and hidden slots are not moved. The search therefore ends within the list. In the
        // example, B is found at 2 and swapped with A at 0, then C at 3 with A at 2.
        while (system->GetSlot(at) != shown[k])
            ++at;
        system->SwapSlots(places[k], at);
    }
    TD_DatUfSystemElementItem->ResetViews();
    return true;
}

// Rail systems share the list of tacker systems. Types without a list, among them 6 (no system),
// give null, so callers have to check the result.
TSubLookUp *TDM_CatUFSystems::SystemItemsLookUp(qint32 systemType) const
{
    switch (systemType) {
    case 1:
    case 2: return SLuup_TACKER_SystemItems;
    case 3: return SLuup_PROFIL_SystemItems;
    case 4: return SLuup_VPK_SystemItems;
    case 5: return SLuup_NET_SystemItems;
    case 7: return SLuup_VELCRO_SystemItems;
    default: return nullptr;
    }
}

TZRGSingleGroupResult *TDM_CatUFSystems::ShownGroupResult() const
{
    // The chosen index may be -1, for which there is no group; the fallback below relies on
    // getting null in that case.
    TZRGSingleGroupResult *chosen = FAllGroups->GetGroupResult(FChosenGroup);
    return chosen ? chosen : FOwnGroup.get();
}

void TDM_CatUFSystems::ChooseGroupRow(qint32 row)
{
    // A row without a group clears the choice instead of leaving an index that points nowhere.
    FChosenGroup = FAllGroups->GetGroupResult(row) ? row : -1;
    TD_DatZRGResult->ResetViews();
}

bool TDM_CatUFSystems::InsertGroupRow(qint32 row)
{
    if (!GetCurrentSystem())
        return false;
    auto &groups = FAllGroups->GroupResults;
    const qint32 at = std::clamp<qint32>(row, 0, qint32(groups.size()));
    groups.insert(groups.begin() + at, std::make_unique<TZRGSingleGroupResult>());
    // Keeps the choice on the same group when a row is inserted at or before it: with group 1
    // chosen, an insertion at 1 makes it 2. The value -1 is below every position and stays as it
    // is.
    if (FChosenGroup >= at)
        ++FChosenGroup;
    return true;
}

bool TDM_CatUFSystems::DeleteGroupRow(qint32 row)
{
    auto &groups = FAllGroups->GroupResults;
    if (row < 0 || row >= qint32(groups.size()))
        return false;
    groups.erase(groups.begin() + row);
    // Deleting the chosen group drops the choice, and deleting one before it moves the index down:
    // with 2 chosen, deleting row 0 gives 1. The material table is reset because the group it
    // shows may have gone.
    if (FChosenGroup == row)
        FChosenGroup = -1;
    else if (FChosenGroup > row)
        --FChosenGroup;
    TD_DatZRGResult->ResetViews();
    return true;
}

namespace {
bool InsertRow(std::vector<std::unique_ptr<TElementMatSetResultItem>> &rows, qint32 row)
{
    // A row outside the list is brought to the nearest end instead of being refused: with 3 rows,
    // 7 appends and -1 inserts at the front. DeleteRow, in contrast, refuses such rows.
    const qint32 at = std::clamp<qint32>(row, 0, qint32(rows.size()));
    rows.insert(rows.begin() + at, std::make_unique<TElementMatSetResultItem>());
    return true;
}

bool DeleteRow(std::vector<std::unique_ptr<TElementMatSetResultItem>> &rows, qint32 row)
{
    if (row < 0 || row >= qint32(rows.size()))
        return false;
    rows.erase(rows.begin() + row);
    return true;
}
} // namespace

bool TDM_CatUFSystems::InsertMaterialRow(qint32 row)
{
    // The system is tested first, so without one nothing is inserted. The new row goes to the
    // group on display, whether chosen or the module's own.
    return GetCurrentSystem() && InsertRow(ShownGroupResult()->Rows, row);
}

// Needs no current system, unlike inserting, so rows left from an earlier run can still be
// removed.
bool TDM_CatUFSystems::DeleteMaterialRow(qint32 row) { return DeleteRow(ShownGroupResult()->Rows, row); }

bool TDM_CatUFSystems::InsertSummaryRow(qint32 row)
{
    return GetCurrentSystem() && InsertRow(FAllGroups->SummaryRows, row);
}

bool TDM_CatUFSystems::DeleteSummaryRow(qint32 row) { return DeleteRow(FAllGroups->SummaryRows, row); }

// Replaces the results of the last run with those of three rooms that have identical parameters
// and differ only in their symbol, then sums them.
void TDM_CatUFSystems::TestOnSampleRooms()
{
    TCatUFSystemItem *system = GetCurrentSystem();
    if (!system)
        return;
    TElementMatSetSelectionParams params;
    params.HeatedArea = 64;
    params.Area = 4;
    params.PipeDnz = 0.02;
    params.CoilPerimeter = 100;
    params.PipeLength = 30;
    params.RoomPerimeter = 0;
    params.ActiveCoilCount = 1;
    params.Spacing = 0.2;
    params.SpacingTp = 0.1;
    params.ScreedVolume = 3.2;
    params.SystemBoardThickness = 0.1;

    // The chosen group goes with the old results: the material table shows the module's own.
    FChosenGroup = -1;
    // Old groups go first, so that a second run again ends with three groups instead of six.
    FAllGroups->GroupResults.clear();
    for (int i = 1; i <= 3; ++i) {
        auto group = std::make_unique<TZRGSingleGroupResult>();
        group->Symbol = QStringLiteral("Pomieszczenie_%1").arg(i);
        // Both modes write to the same group, so each room's result covers the elements of the
        // coil and then those of the room.
        system->CalcElementQuantities(params, group.get(), 1);
        system->CalcElementQuantities(params, group.get(), 2);
        FAllGroups->GroupResults.push_back(std::move(group));
    }
    // The sum is taken from the stored groups, so it has to follow the loop that adds them.
    FAllGroups->CalcSummary();
    // All four tables are reset: the run changes the slots' matched flags as well as the group,
    // material and summary rows.
    TD_DatUfSystemElementItem->ResetViews();
    TD_DatZRGGroupResult->ResetViews();
    TD_DatZRGResult->ResetViews();
    TD_DatZRGSummaryResult->ResetViews();
    // A slot that has an element but found no match makes the system incomplete; empty slots do
    // not count against it. The results stay on display, since the warning does not undo the run.
    if (!system->GetCompleted())
        WarningBoxText(QString::fromUtf8("Nie wszystkie elementy systemu zostały dobrane z katalogu produktów!"));
}

void TDM_CatUFSystems::CheckSystemForTestPipe(QStringList &list)
{
    TCatUFSystemItem *system = GetCurrentSystem();
    // The missing pipe is reported before the system is looked at. With a pipe but no current
    // system, the method ends without a message and leaves the list as it was.
    if (!TestPipe) {
        ErrorBoxText(QString::fromUtf8("Trzeba wcześniej naczytać rury..."));
        return;
    }
    if (system)
        system->ListPipeSpacings(TestPipe, list, 0);
}
