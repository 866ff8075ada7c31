/*
 * Works out what the floor heating of each room group needs and writes the project's bill tables.
 * FillMaterialsTables drives it: for one group at a time it collects materials into the registered
 * sets, lets WorkOutGroup compute element and control quantities, and writes the sets' rows. After
 * the drawn runs and the summaries, the sets are collected again for the whole project. The result
 * tables show AllGroupsResult, with FCurrentGroupResult marking the group whose rows are on
 * display; it must be reset before that group is freed. The static handlers list the coils as
 * material rows.
 */
#include "results/ResMatSetUFRadiators.h"

#include "lib/collections/Compare.h"
#include "lib/numbers/UndefinedValues.h"
#include "project/parts/PartFields.h"
#include "records/fields/FloatFields.h"
#include "records/fields/LookUpFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"
#include "results/BillTablesWriter.h"
#include "results/MatCat.h"
#include "results/MatInstItemReads.h"
#include "results/MatItems.h"
#include "results/MatSetRows.h"
#include "results/PrnMaterials.h"
#include "results/ReportMemTable.h"
#include "results/ResMatSetDzt.h"
#include "results/ResMatSetPipes.h"
#include "results/ResMatSetRadiators.h"
#include "results/ResMatSets.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "tables/DBTabData.h"
#include "underfloor/automation/AutomationElements.h"
#include "underfloor/automation/AutomationSelection.h"
#include "underfloor/automation/AutomationSystemElementItem.h"
#include "underfloor/automation/CatAutomationSystemsItem.h"
#include "underfloor/automation/ConnectionBarMatSet.h"
#include "underfloor/automation/DatUFRadAttomationSystem.h"
#include "underfloor/elements/CatSzafkaDoRozdzielaczyItem.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CatUFSystemElementItems.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/coils/DatUFRadiator.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/elements/ElementMatItems.h"
#include "underfloor/elements/ElementMatSetResults.h"
#include "underfloor/systems/UFSystemElementItem.h"
#include "valves/runs/DatPipes.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/elements/DMCatUFSystemElements.h"

#include <QScopeGuard>
#include <cmath>

namespace {

// Null when the item is no coil or is null; TCoilKey then leaves its coil fields undefined.
const TDatUFRadiatorCustom *Coil(const TLinesItem *item) { return dynamic_cast<const TDatUFRadiatorCustom *>(item); }

// Lets an undefined value count as nothing, so that the marker number never enters an area, a
// length or a square root.
double Num(double x) { return IsUndefinedReal(x) ? 0.0 : x; }

// The coil's values a sub-row keeps.
struct TCoilKey {
    // The default values are in place before this body runs and are replaced only for a coil. Both
    // the creating and the comparing handler read an item through this type, which keeps them in
    // step.
    explicit TCoilKey(const TLinesItem *item) : Reads(item)
    {
        if (const TDatUFRadiatorCustom *coil = Coil(item)) {
            A = coil->GetA();
            Ap = coil->GetAp();
            LCoilPipe = coil->GetR_LCoilPipe();
            LpCoilPipe = coil->GetR_LpCoilPipe();
            LConnPipe = coil->GetR_LConnPipe();
            T = coil->GetR_T();
            Tp = coil->GetR_Tp();
            Dn = coil->GetR_DnPrim();
            Dout = coil->GetR_DoutPrim();
        }
    }
    TMatInstItemReads Reads;
    double A = UndefReal, Ap = UndefReal, LCoilPipe = UndefReal, LpCoilPipe = UndefReal, LConnPipe = UndefReal;
    double T = UndefReal, Tp = UndefReal, Dout = UndefReal;
    qint32 Dn = UndefInt;
};

bool HasTyp(std::initializer_list<qint32> list, qint32 value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The element of the first slot of the types whose element has a board size row of the material.
TCustomCatElementMatItem *LayerElement(const TCatUFSystemItem *system, std::initializer_list<qint32> types,
                                       const QString &material)
{
    // A blank material has to stop here: it would otherwise equal the blank symbol of a size row
    // and pick an element nobody chose.
    if (!system || IsBlankText(material))
        return nullptr;
    // Slot order decides. When two slots of the wanted types both have the material, the earlier
    // one wins and the later one is not looked at.
    for (qint32 i = 0; i < system->GetSlotCount(); ++i) {
        const TUFSystemElementItem *slot = system->GetSlot(i);
        if (!slot || !HasTyp(types, slot->GetTyp()))
            continue;
        TCustomCatElementMatItem *element = slot->GetElement();
        if (!element)
            continue;
        for (qint32 r = 0; r < element->GetSizeCount(); ++r) {
            const auto *row = dynamic_cast<const TCustomElementMatItemSize *>(element->GetSizeRow(r));
            // Case is ignored, and blanks are trimmed from the material sought but not from the
            // row's symbol. So " eps 100 " finds a row with "EPS 100". Size rows of another class
            // fail the cast and are passed over.
            if (row && row->GetBCMatSymbol().compare(material.trimmed(), Qt::CaseInsensitive) == 0)
                return element;
        }
    }
    return nullptr;
}

// The element of the first slot that is a smooth VPK board.
TCustomCatElementMatItem *FindSmoothBoardElement(const TCatUFSystemItem *system)
{
    if (!system)
        return nullptr;
    // The first slot of type 29 ends the search even when it holds no element; the result is null
    // then, and the caller tests for it.
    for (qint32 i = 0; i < system->GetSlotCount(); ++i)
        if (const TUFSystemElementItem *slot = system->GetSlot(i); slot && slot->GetTyp() == 29)
            return slot->GetElement();
    return nullptr;
}

// The eight columns of a result row of the element quantities (group rows and summary rows): each
// writes the row's D_ property and shows the plain one as its default.
void AddZRGResultFields(QObject *owner, TQXDBRecord *record, const QString &prefix)
{
    // Builds a field name such as PF_ZRGResult_Typ from prefix and suffix. The byte array is a
    // temporary, so the pointer taken from it is good only until the end of the statement that
    // makes the field.
    const auto name = [&prefix](const char *suffix) { return (prefix + QLatin1String(suffix)).toLatin1(); };
    record->BeginLoading();
    NewPropertyPartField<TPropertyStringField>(owner, record, name("ElementSymbol").constData(),
                                               QStringLiteral("Bestellnr."), "D_ElementSymbol", "ElementSymbol");
    // The exception among the columns: it has a single property and no D_ one, and is read-only.
    auto *typ = NewPropertyPartField<TPropertyLookUpField>(owner, record, name("Typ").constData(),
                                                           QStringLiteral("Elementtyp"), "Typ");
    typ->SetHint(QStringLiteral("Information über den Typ des Katalogelements"));
    typ->SetReadOnly(true);
    // Without the element catalogue module the field is still made, just without a lookup; the
    // unit field below does the same.
    if (TDM_CatUFSystemElements *elements = DM_CatUFSystemElements())
        typ->SetLookUp(elements->LUp_Types);
    const auto real = [&](const char *suffix, const QString &caption, const char *property, const char *shown) {
        NewPropertyPartField<TPropertyFloatField>(owner, record, name(suffix).constData(), caption, property, shown)
            ->SetNumFp(2);
    };
    real("CountRequired", QStringLiteral("Erforderliche Menge"), "D_CountRequired", "CountRequired");
    auto *unit = NewPropertyPartField<TPropertyLookUpField>(owner, record, name("ItemUnit").constData(),
                                                            QStringLiteral("Einheit"), "D_ItemUnit", "ItemUnit");
    if (TDM_CatUFSystemElements *elements = DM_CatUFSystemElements())
        unit->SetLookUp(elements->LUp_Units);
    real("CountCalculated", QStringLiteral("Anzahl auf Grundl. d. Verp."), "D_CountCalculated", "CountCalculated");
    real("PackagesCalculated", QStringLiteral("Anzahl der Verpackungen"), "D_PackagesCalculated",
         "PackagesCalculated");
    // The rows publish no package price (their price is ItemPrice): the column stays empty.
    real("PackagePrice", QString::fromUtf8("Preis pro Einh. in Verp."), "D_PackagePrice", "PackagePrice");
    real("TotalPrice", QStringLiteral("Gesamtpreis"), "D_TotalPrice", "TotalPrice");
    FinishPartRecord(record);
}

// A manifold cabinet of the element catalogue; none for another element.
TCatSzafkaDoRozdzielaczyItem *Cabinet(const QString &symbol)
{
    return dynamic_cast<TCatSzafkaDoRozdzielaczyItem *>(FindUFSystemElement(symbol.trimmed()));
}

void DropEmptyRows(TElementMatSetSingleGroupResult &group)
{
    // Erasing a row also frees it, since the list owns its rows. WorkOutGroup calls this before
    // each CalcElementQuantities, so that step starts from a list without null or empty rows.
    std::erase_if(group.Rows, [](const std::unique_ptr<TElementMatSetResultItem> &row) { return !row || row->IsEmpty(); });
}

bool HasUnderfloorHeating(const TDatRoomZRG &room)
{
    const qint32 system = room.GetR_HeatingSystem();
    // Only heating systems 3 and 5 count, and only with at least one coil link. A link may still
    // lead to no coil, which is why WorkOutGroup tests each coil it gets.
    return (system == 3 || system == 5) && room.CoilLinkCount() > 0;
}

// Every registered set prepared, the groups' two passes (with the drawn runs, theirs after them),
// the valve and fitting lists' sub-rows.
void CollectGroups(const QList<TDatRoomGroup *> &groups, bool withDrawnRuns)
{
    TDM_CustomResMatSets *sets = DM_ResMatSets();
    // All sets are prepared before the first group offers anything, because a group's materials
    // can go to more than one set.
    if (sets)
        for (TDM_CustomResItem *set : sets->Sets())
            set->PrepareCollection();
    for (TDatRoomGroup *group : groups)
        group->CollectMaterials();
    // A separate loop, so that the second pass of the first group starts only after the last group
    // has finished its first pass.
    for (TDatRoomGroup *group : groups)
        group->CollectMaterials2();
    if (withDrawnRuns)
        TDM_CustomDatPipes::CollectDrawnRunMaterials();
    // Sub-items are gathered last, when groups and drawn runs have both offered their materials.
    // Moved further up, this step would miss what came later.
    if (TDM_ResMatSets *own = ResMatSets()) {
        if (TDM_ResMatSetDzt *valves = own->Valves())
            valves->ResMatItemsArray->CollectSubItems();
        if (TDM_ResMatSetFittings *fittings = own->Fittings())
            fittings->ResMatItemsArray->CollectSubItems();
    }
}

// The pipes, radiators, valves and fittings the sets hold, as rows of the group (0: the totals).
void WriteBillRows(TBillTablesWriter &writer, TDM_ResMatSets &sets, qint32 groupId = 0)
{
    // Each set is optional: one that does not exist writes no rows, and the others are still
    // written.
    if (TDM_ResMatSetPipes *pipes = sets.Pipes())
        writer.WritePipes(*pipes, groupId);
    if (TDM_ResMatSetRadiators *radiators = sets.Radiators())
        writer.WriteRadiators(*radiators, groupId);
    if (TDM_ResMatSetDzt *valves = sets.Valves())
        writer.WriteValves(*valves, groupId);
    if (TDM_ResMatSetFittings *fittings = sets.Fittings())
        writer.WriteFittings(*fittings, groupId);
}

QList<TDatRoomGroup *> RoomGroups()
{
    QList<TDatRoomGroup *> groups;
    // Null entries are left out here, so the loops over the result can use each group without a
    // test. Without the rooms module the list is empty and only drawn runs can yield materials.
    if (const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG())
        for (TDatRoomGroup *group : rooms->RoomGroupList())
            if (group)
                groups.append(group);
    return groups;
}
} // namespace

TDM_ResMatSetUFRadiators::TDM_ResMatSetUFRadiators(QObject *owner)
    : TDM_CustomResMatSet(owner, QStringLiteral("DM_ResMatSetUFRadiators")),
      FEmptyGroupResult(std::make_unique<TZRGSingleGroupResult>()),
      FAutomationResult(std::make_unique<TASEAllGroupsResult>())
{
    // Never null: with no group chosen it points at the empty result. The table handlers below
    // depend on this and use it without a test.
    FCurrentGroupResult = FEmptyGroupResult.get();
    AllGroupsResult = new TZRGAllGroupsResult(this);
    AllGroupsResult->setObjectName(QStringLiteral("AllGroupsResult"));
    Cat_Mat->SetCaption(QStringLiteral("Katalog der im Projekt verwendeten Elemente"));
    TD_ResMatItems->SetCaption(QStringLiteral("!BMaterial - Fußbodenheizflächen"));
    TD_ResMatSubItems->SetCaption(QStringLiteral("!BMaterial - Fußbodenheizflächen - Sammeltabelle"));
    TD_ResMatItems->SetReadOnly(true);
    TD_ResMatSubItems->SetReadOnly(true);

    // The row list makes and compares coil rows through the static handlers at the end; the types
    // in the next call must be the ones those handlers create.
    BindRowListHandlers<TDM_ResMatSetUFRadiators>(*ResMatItems);
    BindCountOnceHandlers<TMatUFRadiatorItem, TMatUFRadiatorSubItem>(*ResMatItems);

    // The result tables.
    auto named = [](auto *object, const char *name) {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    };
    R_DatZRGGroupResult = named(new TQXDBRecord(this), "R_DatZRGGroupResult");
    PF_GroupResult_Symbol = named(new TPropertyStringField(this), "PF_GroupResult_Symbol");
    PF_GroupResult_Symbol->SetCaption(QStringLiteral("Gruppenname"));
    PF_GroupResult_Symbol->SetValuePropertyName(QStringLiteral("D_Symbol"));
    PF_GroupResult_Symbol->SetRecord(R_DatZRGGroupResult);
    R_DatZRGResult = named(new TQXDBRecord(this), "R_DatZRGResult");
    R_DatZRGSummaryResult = named(new TQXDBRecord(this), "R_DatZRGSummaryResult");
    // Group rows and summary rows get the same columns. The prefix keeps the names apart, as in
    // PF_ZRGResult_Typ and PF_ZRGSummaryResult_Typ.
    AddZRGResultFields(this, R_DatZRGResult, QStringLiteral("PF_ZRGResult_"));
    AddZRGResultFields(this, R_DatZRGSummaryResult, QStringLiteral("PF_ZRGSummaryResult_"));
    TD_DatZRGGroupResult = named(new TDBTabData(this), "TD_DatZRGGroupResult");
    TD_DatZRGGroupResult->SetQXDBRecord(R_DatZRGGroupResult);
    TD_DatZRGGroupResult->SetQXDBRowRecord(R_DatZRGGroupResult);
    TD_DatZRGResult = named(new TDBTabData(this), "TD_DatZRGResult");
    TD_DatZRGResult->SetQXDBRecord(R_DatZRGResult);
    TD_DatZRGResult->SetQXDBRowRecord(R_DatZRGResult);
    TD_DatZRGSummaryResult = named(new TDBTabData(this), "TD_DatZRGSummaryResult");
    TD_DatZRGSummaryResult->SetQXDBRecord(R_DatZRGSummaryResult);
    TD_DatZRGSummaryResult->SetQXDBRowRecord(R_DatZRGSummaryResult);

    // The counts are read from the lists at each request, not stored. Code that changes a list
    // outside these handlers has to reset the views itself, as FillMaterialsTables does.
    TD_DatZRGGroupResult->OnGetCount = [this](QObject *, qint32 &count) { count = AllGroupsResult->GetGroupCount(); };
    TD_DatZRGResult->OnGetCount = [this](QObject *, qint32 &count) { count = FCurrentGroupResult->GetRowCount(); };
    TD_DatZRGSummaryResult->OnGetCount = [this](QObject *, qint32 &count) { count = AllGroupsResult->GetSummaryCount(); };
    // Fetching a group's row also makes it the current group, which is how the row table follows
    // the group table. The views are reset only when the group really changes, so reading the same
    // row again costs no refresh. A null group leaves the current one in place.
    TD_DatZRGGroupResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        TZRGSingleGroupResult *group = AllGroupsResult->GetGroupResult(row);
        object = group;
        if (group && group != FCurrentGroupResult) {
            FCurrentGroupResult = group;
            TD_DatZRGResult->ResetViews();
        }
    };
    TD_DatZRGResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = FCurrentGroupResult->GetRow(row);
    };
    TD_DatZRGSummaryResult->OnGetRecordLinkedObject = [this](QObject *, qint32 row, TStreamableObject *&object) {
        object = AllGroupsResult->GetSummaryRow(row);
    };
    // The upper limit is the size itself, not the last index, so a row past the end is appended.
    // For a list of 4, row -1 gives 0 and row 9 gives 4, both valid places to insert.
    auto rowIndex = [](qint32 row, size_t size) { return size_t(std::clamp<qint64>(row, 0, qint64(size))); };
    TD_DatZRGGroupResult->OnInsRow = [this, rowIndex](QObject *, qint32 row, bool &ok) {
        auto &list = AllGroupsResult->GroupResults;
        // Inserting moves the owning pointers but not the group results behind them, so
        // FCurrentGroupResult stays valid.
        list.insert(list.begin() + qint64(rowIndex(row, list.size())), std::make_unique<TZRGSingleGroupResult>());
        ok = true;
    };
    TD_DatZRGResult->OnInsRow = [this, rowIndex](QObject *, qint32 row, bool &ok) {
        auto &list = FCurrentGroupResult->Rows;
        list.insert(list.begin() + qint64(rowIndex(row, list.size())), std::make_unique<TElementMatSetResultItem>());
        ok = true;
    };
    TD_DatZRGSummaryResult->OnInsRow = [this, rowIndex](QObject *, qint32 row, bool &ok) {
        auto &list = AllGroupsResult->SummaryRows;
        list.insert(list.begin() + qint64(rowIndex(row, list.size())), std::make_unique<TElementMatSetResultItem>());
        ok = true;
    };
    TD_DatZRGGroupResult->OnDelRow = [this](QObject *, qint32 row, bool &ok) {
        auto &list = AllGroupsResult->GroupResults;
        // An index outside the list reports failure and changes nothing.
        ok = row >= 0 && row < qint32(list.size());
        if (!ok)
            return;
        // Erasing frees the group result. If it is the one on display, the pointer has to move to
        // the empty result first, or the row table would read freed memory.
        if (list[size_t(row)].get() == FCurrentGroupResult)
            ResetCurrentGroupResult();
        list.erase(list.begin() + row);
    };
    TD_DatZRGResult->OnDelRow = [this](QObject *, qint32 row, bool &ok) {
        auto &list = FCurrentGroupResult->Rows;
        ok = row >= 0 && row < qint32(list.size());
        if (ok)
            list.erase(list.begin() + row);
    };
    TD_DatZRGSummaryResult->OnDelRow = [this](QObject *, qint32 row, bool &ok) {
        auto &list = AllGroupsResult->SummaryRows;
        ok = row >= 0 && row < qint32(list.size());
        if (ok)
            list.erase(list.begin() + row);
    };
    RenameResultGroups(this, QStringLiteral("DM_CustomResMatSet"));
}

// Turns the pointer away from the group results before the members and child objects are
// destroyed.
TDM_ResMatSetUFRadiators::~TDM_ResMatSetUFRadiators() { FCurrentGroupResult = FEmptyGroupResult.get(); }

void TDM_ResMatSetUFRadiators::ResetCurrentGroupResult()
{
    // The empty result lives as long as this object, so it can always be pointed at. The reset
    // makes the row table ask for its count again.
    FCurrentGroupResult = FEmptyGroupResult.get();
    TD_DatZRGResult->ResetViews();
}

void TDM_ResMatSetUFRadiators::FillMaterialsTables(bool)
{
    TDM_PrnMaterials *prn = DM_PrnMaterials();
    // Exists only together with prn, so a test of the writer also covers the uses of prn beside
    // it. Without the print module the results are still worked out, but no bill rows are written.
    std::unique_ptr<TBillTablesWriter> writer;
    if (prn) {
        prn->DisableTableControls();
        prn->SetTablesUnfiltered();
        prn->CloseTables();
        prn->OpenTables();
        writer = std::make_unique<TBillTablesWriter>(*prn);
    }
    // Whatever happens, the tables' controls work again.
    const auto enable = qScopeGuard([prn] {
        if (prn)
            prn->EnableTableControls();
    });
    // Comes before the group loop, which asks prn for the row id of each group.
    if (prn)
        prn->FillRoomGroups();

    // Has to precede the clearing: that frees the group results, and FCurrentGroupResult may still
    // point at one of them.
    ResetCurrentGroupResult();
    AllGroupsResult->GroupResults.clear();
    AllGroupsResult->SummaryRows.clear();
    FAutomationResult->GroupResults.clear();
    FAutomationResult->SummaryRows.clear();

    const QList<TDatRoomGroup *> groups = RoomGroups();
    TDM_CustomResMatSets *container = DM_ResMatSets();
    TDM_ResMatSets *sets = ResMatSets();
    for (TDatRoomGroup *group : groups) {
        // One group is collected alone, so that the rows written below can be credited to it. The
        // cycle of collecting, writing and finishing must be complete before the next group
        // begins.
        CollectGroups({group}, false);
        WorkOutGroup(*group);
        if (writer && sets) {
            const qint32 groupId = prn->RoomGroupRowId(group->GetSymbol());
            // Rows go to the totals under 0 and then to the group's own id: a group with id 7
            // writes for 0 and for 7. A negative id means the group has no row, and only the
            // totals get its materials.
            for (qint32 id : {0, groupId})
                if (id >= 0)
                    WriteBillRows(*writer, *sets, id);
        }
        if (container)
            for (TDM_CustomResItem *set : container->Sets())
                set->FinishCollection();
    }
    // The drawn runs belong to no room group: they count in the project's totals.
    if (!TDM_CustomDatPipes::DrawnRuns().empty()) {
        // With an empty group list only the drawn runs are collected, and the rows below go to id
        // 0 alone.
        CollectGroups({}, true);
        if (writer && sets)
            WriteBillRows(*writer, *sets);
        if (container)
            for (TDM_CustomResItem *set : container->Sets())
                set->FinishCollection();
    }
    // Runs after the last group result was added and before the views and print tables read the
    // summary rows.
    AllGroupsResult->CalcSummary();
    FAutomationResult->CalcSummary();
    TD_DatZRGGroupResult->ResetViews();
    TD_DatZRGSummaryResult->ResetViews();

    // The sets were working space: they end with the whole project's materials.
    CollectGroups(groups, true);

    if (prn) {
        // Both tables are filled from the finished results, not from the sets, so the renewed
        // collection above does not affect them.
        prn->FillUnderfloorElementTables(*AllGroupsResult);
        prn->FillAutomationTables(*FAutomationResult);
        prn->SetTablesFiltered();
        prn->mdGrupaPomieszczen->First();
    }
}

void TDM_ResMatSetUFRadiators::WorkOutGroup(TDatRoomGroup &group)
{
    auto result = std::make_unique<TZRGSingleGroupResult>();
    result->Symbol = group.GetSymbol();
    auto automation = std::make_unique<TASESingleGroupResult>();
    automation->SymbolGrupy = group.GetSymbol();
    // A plain pointer for the calls below. It stays valid when the owning pointer is moved into
    // the list at the end, since the object itself does not move.
    TZRGSingleGroupResult *r = result.get();

    // Cabinets: each manifold's circuits go to the count of its kind.
    TElementMatSetSelectionParams p;
    // The parameters are shared by all the calls for this group, so a field keeps its value until
    // it is overwritten. This is why the coil loop sets its layer fields back to zero each time.
    const bool mixing = group.UFManifoldHasPumpModule();
    auto cabinet = [&](const QString &symbol, qint32 circuits) {
        TCatSzafkaDoRozdzielaczyItem *box = Cabinet(symbol);
        // A symbol that leads to no cabinet, or a manifold without circuits, adds nothing.
        // Otherwise the pump module decides the field: 6 circuits go to CircuitsWithMixing if
        // there is one, else to CircuitsWithoutMixing. The second cabinet overwrites the first
        // one's number, so each result item must be made right after its own.
        if (!box || circuits <= 0)
            return;
        (mixing ? p.CircuitsWithMixing : p.CircuitsWithoutMixing) = circuits;
        box->MakeResultItem(p, r);
    };
    cabinet(group.GetUFManifofdBoxDisplaySymbol(), group.GetUFManifoldCoilsCount());
    cabinet(group.GetManifofdBoxDisplaySymbol(), group.GetManifoldRadiatorsCount());

    // Rooms, then the smooth boards of their coils' systems in the order they first came.
    std::vector<std::pair<TCustomCatElementMatItem *, qint32>> boards;
    for (TDatRoomZRG *room : group.GetRooms()) {
        if (!HasUnderfloorHeating(*room))
            continue;
        const TDatUFRadItemZRG *first = room->Coil(0);
        // The first coil's system stands for the room in both CalcElementQuantities calls. Boards
        // and layer elements are looked up in each coil's own system instead. If the first coil
        // has no system, the whole room is passed over, its boards included.
        TCatUFSystemItem *system = first ? first->GetUFSystemCatItem() : nullptr;
        if (!system)
            continue;
        for (qint32 i = 0; i < room->CoilLinkCount(); ++i) {
            const TDatUFRadItemZRG *coil = room->Coil(i);
            TCustomCatElementMatItem *board = coil ? FindSmoothBoardElement(coil->GetUFSystemCatItem()) : nullptr;
            if (!board)
                continue;
            // Boards are told apart by object, and the list keeps the order in which they first
            // came. Coils with boards A, B, A give A with 2 and B with 1.
            auto it = std::find_if(boards.begin(), boards.end(), [board](const auto &b) { return b.first == board; });
            if (it == boards.end())
                boards.emplace_back(board, 1);
            else
                ++it->second;
        }
        const double area = Num(room->GetR_A());
        p.Area = area;
        p.HeatedArea = Num(room->GetR_ApUFRad());
        // The perimeter is that of a square of the same area: 25 gives 4 * 5 = 20. The lower limit
        // of 0 keeps a negative area from giving an invalid root.
        p.RoomPerimeter = 4 * std::sqrt(std::max(0.0, area));
        p.ActiveCoilCount = room->ActiveCoilCount();
        DropEmptyRows(*r);
        // The room step, marked by 2, works with the area and perimeter of the room. It comes
        // before the coil loop because that loop overwrites the area with each coil's own.
        system->CalcElementQuantities(p, r, 2);

        for (qint32 i = 0; i < room->CoilLinkCount(); ++i) {
            const TDatUFRadItemZRG *coil = room->Coil(i);
            const double coilArea = coil ? coil->GetR_A() : UndefReal;
            // A missing coil has been given an undefined area, so this one test covers it too, and
            // the coil can be used freely below. Written as a negation, the second condition also
            // turns away a value that is not a number.
            if (IsUndefinedReal(coilArea) || !(coilArea > 0))
                continue;
            p.Area = coilArea;
            p.HeatedArea = Num(coil->GetR_Ap());
            p.PipeDnz = Num(coil->GetR_DoutPrim());
            // Again the side of a square times four, so an area of 9 gives 12. The room's
            // perimeter and active coil count stay in the parameters beside it.
            p.CoilPerimeter = 4 * std::sqrt(coilArea);
            p.PipeLength = Num(coil->GetR_LPipeTot());
            p.Spacing = Num(coil->GetT());
            p.SpacingTp = Num(coil->GetTp());
            // Cleared first, so that a coil without screed does not take over the values of the
            // coil before it.
            p.ScreedVolume = 0;
            p.ScreedThickness = 0;
            const TDatUFRadSystem *layers = coil->GetUFRadSystem();
            const TCatUFSystemItem *coilSystem = coil->GetUFSystemCatItem();
            // The layer choice gives the material's symbol, and the coil's system gives the
            // element that has it. Without layers, without a system or without a match there is no
            // screed element.
            TCustomCatElementMatItem *screed =
                layers ? LayerElement(coilSystem, {26}, layers->GetScreedDisplaySymbol()) : nullptr;
            if (screed) {
                const double d = Num(layers->GetScreedD());
                // Thickness times area: 0.065 over 20 gives 1.3. The values must be in the
                // parameters before the result item is made from them.
                p.ScreedVolume = d * coilArea;
                p.ScreedThickness = d;
                screed->MakeResultItem(p, r);
            }
            // A missing screed or one of another class gives null here, and the flag becomes
            // false. It is assigned for each coil, so it does not carry over.
            const auto *jastrych = dynamic_cast<const TCatJastrychItem *>(screed);
            p.NeedPlastyfikator = jastrych && jastrych->GetNeedPlastyfikator();
            // The same pattern as for the screed: clear the thickness, look for the element by the
            // symbol chosen in the layers, then set the thickness and make the item. Insulation
            // and damp insulation follow it with their own slot types.
            p.SystemBoardThickness = 0;
            if (TCustomCatElementMatItem *board =
                    layers ? LayerElement(coilSystem, {2, 4, 9}, layers->GetSystemBoardDisplaySymbol()) : nullptr) {
                p.SystemBoardThickness = Num(layers->GetSystemBoardD());
                board->MakeResultItem(p, r);
            }
            p.InsulationThickness = 0;
            if (TCustomCatElementMatItem *insulation =
                    layers ? LayerElement(coilSystem, {27}, layers->GetInsulationDisplaySymbol()) : nullptr) {
                p.InsulationThickness = layers->GetInsulationD();
                insulation->MakeResultItem(p, r);
            }
            p.DampInsulationThickness = 0;
            if (TCustomCatElementMatItem *damp =
                    layers ? LayerElement(coilSystem, {28}, layers->GetDPCDisplaySymbol()) : nullptr) {
                p.DampInsulationThickness = layers->GetDPCD();
                damp->MakeResultItem(p, r);
            }
            DropEmptyRows(*r);
            // The coil step, marked by 1, comes after the layer items because it uses the
            // thicknesses and the flag they left in the parameters.
            system->CalcElementQuantities(p, r, 1);
        }
    }
    for (const auto &[board, count] : boards) {
        // Only now is each count final, as one board may serve coils in several rooms. Each board
        // is therefore asked once, with its number of coils in the whole group.
        p.SmoothBoardCoilCount = count;
        board->MakeResultItem(p, r);
    }

    // Control elements of a group with floor heating.
    if (group.HasUFRadiatorRooms()) {
        TASESelectionParams ap;
        const TConnectionBarMatSet *bars = group.GetConnectionBars();
        ap.CircuitCount = group.GetUFManifoldCoilsCount();
        ap.ThermostatCount = group.GetUFThermostatsCount();
        ap.ActuatorCount = group.GetUFServomotorsCount();
        ap.UnitCount = 1;
        // A group may have no connection bars; the count is 0 then, and the bars are not added
        // further down either.
        ap.ConnectionBarCount = bars ? bars->GetBarCount() : 0;
        ap.RoomCount = group.GetUFRadiatorRoomsCount();
        // Each part of the control system is optional and is asked only if it was chosen. The
        // thermostat, actuator and programmer select their own items from the counts above.
        if (const TDatUFRadAttomationSystem *set = group.GetAutomationSystem()) {
            if (TTermostatPokojowy *thermostat = set->GetRoomThermostatItem())
                thermostat->SelectForGroup(ap, *automation);
            if (TSilownik *actuator = set->GetActuatorItem())
                actuator->SelectForGroup(ap, *automation);
            // The bars were already worked out by the group, so they are taken over as they are
            // instead of being selected. The chosen strip only decides whether they count.
            if (set->GetConnectionStripItem() && bars)
                automation->AddConnectionBars(*bars);
            if (TProgramator *programmer = set->GetProgrammerItem())
                programmer->SelectForGroup(ap, *automation);
            if (const TCatAutomationSystemsItem *system = set->GetAutomationSystemItem())
                for (qint32 i = 0; i < system->GetSlotCount(); ++i)
                    if (const TAutomationSystemElementItem *slot = system->GetSlot(i))
                        if (auto *universal = dynamic_cast<TUniwersalnyItem *>(slot->GetElement()))
                            universal->SelectForGroup(ap, *automation);
        }
    }

    // Added for each group, even one without floor heating, whose automation result holds only its
    // name.
    FAutomationResult->GroupResults.push_back(std::move(automation));
    // Merging waits until the rooms, coils and boards have all added their rows, so that it sees
    // the complete group.
    MergeGroupRows(*r);
    std::erase_if(AllGroupsResult->GroupResults, [](const auto &g) { return !g || g->IsEmpty(); });
    AllGroupsResult->GroupResults.push_back(std::move(result));
}

void TDM_ResMatSetUFRadiators::ResMatItemsGetNewMatItem(TMatItems *, TLinesItem *, TCustomMatItem *&row)
{
    row = new TMatUFRadiatorItem;
}

void TDM_ResMatSetUFRadiators::ResMatItemsGetNewMatSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *&result)
{
    // The fields are copied from the same key that the comparison uses, so a later coil with equal
    // values finds this sub-row.
    const TCoilKey key(inst);
    auto *sub = new TMatUFRadiatorSubItem;
    TakePriceBlock(key.Reads, *sub);
    sub->SetCatSymbol(key.Reads.CatSymbol());
    sub->FA = key.A;
    sub->FAp = key.Ap;
    sub->FLCoilPipe = key.LCoilPipe;
    sub->FLpCoilPipe = key.LpCoilPipe;
    sub->FLConnPipe = key.LConnPipe;
    sub->FT = key.T;
    sub->FTp = key.Tp;
    sub->FDn = key.Dn;
    sub->FDout = key.Dout;
    sub->SetRemarks(key.Reads.Remarks());
    // Ownership passes to the caller with the pointer.
    result = sub;
}

void TDM_ResMatSetUFRadiators::ResMatItemsCompareInstItemAndSubItem(TMatItems *, TLinesItem *inst, TCustomMatSubItem *matSub, qint32 &result)
{
    const TCoilKey key(inst);
    const auto *sub = static_cast<TMatUFRadiatorSubItem *>(matSub);
    // Zero puts the coil into this sub-row, and the first difference ends the comparison. Two
    // coils with the same symbol but areas of 12 and 15 get separate sub-rows. The outer diameter
    // and the order number are stored but not compared; the sub-row keeps those of the coil that
    // created it.
    result = CompareTextLocale(key.Reads.DisplaySymbol(), sub->GetDisplaySymbol());
    if (result == 0)
        result = CompareReal(key.A, sub->FA);
    if (result == 0)
        result = CompareReal(key.Ap, sub->FAp);
    if (result == 0)
        result = CompareReal(key.LCoilPipe, sub->FLCoilPipe);
    if (result == 0)
        result = CompareReal(key.LpCoilPipe, sub->FLpCoilPipe);
    if (result == 0)
        result = CompareReal(key.LConnPipe, sub->FLConnPipe);
    if (result == 0)
        result = CompareReal(key.T, sub->FT);
    if (result == 0)
        result = CompareReal(key.Tp, sub->FTp);
    if (result == 0)
        result = CompareInt(sub->FDn, key.Dn);
    if (result == 0)
        result = CompareTextLocale(sub->GetRemarks(), key.Reads.Remarks());
}

void TDM_ResMatSetUFRadiators::ResMatItemsCompareMatItemSubItems(TMatItems *, TCustomMatSubItem *a, TCustomMatSubItem *b, qint32 &result)
{
    // Uses only symbol, order number and remark. Sub-rows that differ just in area, lengths or
    // spacing compare as equal here, although the item comparison above keeps them apart.
    result = CompareTextLocale(a->GetDisplaySymbol(), b->GetDisplaySymbol());
    if (result == 0)
        result = CompareCatSymbolAndRemarks(*a, *b);
}
