/*
 * Makes the project's drawings on demand and moves them to and from the project stream. The walks
 * over the rooms catalogue in Storeys and PartItems supply the numbers that stored plans and links
 * use, so storing and loading must walk in the same order. StoreDrawings writes the pictures first
 * and then a table that ties their objects to items; LoadDrawings gathers the pictures in a local
 * list, checks and links them, and hands them over last. ListDrawnRuns reuses the storey order to
 * number the drawing whose pipe runs it lists.
 */
#include "graph/module/ProjectDrawings.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/module/DM_Graph.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/objects/GraphObject.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "lib/collections/IntSets.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/text/NumberedTexts.h"
#include "project/items/DatProjectGraphItem.h"
#include "project/building/FloorItems.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "valves/runs/DatPipes.h"
#include "valves/runs/PipeRun.h"

#include <QPointer>
#include <unordered_map>
#include <unordered_set>

namespace {

// A QPointer turns null by itself when the module is destroyed, so callers of DM_ProjectDrawings
// must expect null.
QPointer<TDM_ProjectDrawings> GModule;

constexpr qint64 KDrawingsCountText = 199660; // stored count does not fit the data
// These values are stored in the links, so they cannot be renumbered freely. Their order also
// ranks the objects of an item: StoreDrawings lets the lowest role write it.
enum : qint32 { roleDiagram = 0, rolePlan = 1, roleLabel = 2 };
// Tells how the two values of a link are read: unused for an own item, drawing and object id for
// another object, and the number in PartItems for a part.
enum : qint32 { sourceOwn = 0, sourceObject = 1, sourcePart = 2 };
// Used to bound the link count before memory is reserved: 240 bytes left can hold at most 10
// links.
constexpr qint64 KLinkBytes = 6 * 4;
// A storey number and the smallest picture record (empty title, no views, two empty internal
// layers, no user layer).
constexpr qint64 KLeastPlanBytes = 4 + 2 + 1 + 9 * 4 + 2 * 40 + 3 * 4;

struct TLink {
    qint32 Picture, Id, Role, Source, Value1, Value2;
};

// Every object a drawing writes: the internal layers' and those of the user layers it stores.
template <class F> void ForEachWrittenObject(const TVectPicture &picture, F &&action)
{
    // Storing and loading both use this walk, so it must visit exactly the objects that the
    // pictures write. An object left out would get no link, and one visited but not written could
    // not be found again on loading.
    const auto visit = [&](const TLayer *layer) {
        if (!layer || !layer->GetStoreGraphObjects())
            return;
        for (qint32 i = 0; i < layer->Count(); ++i)
            action(layer->At(i));
    };
    visit(picture.ConnectorLayer());
    visit(picture.GroupLayer());
    for (qint32 i = 0; i < picture.LayerCount(); ++i)
        if (!picture.Layer(i)->GetDontStore())
            visit(picture.Layer(i));
}

// The reference of the item that holds the object; -1 when none does.
qint32 RoleOf(const TDatProjectGraphItem &item, const TGraphObject *object)
{
    // The item's references are compared as TProjectDrawnObject pointers, hence the cast. The
    // first match decides, so an object held in two roles reports the lower one.
    const auto *drawn = static_cast<const TProjectDrawnObject *>(object);
    if (item.GetDiagramObject() == drawn)
        return roleDiagram;
    if (item.GetPlanObject() == drawn)
        return rolePlan;
    if (item.GetOwnLabelObject() == drawn)
        return roleLabel;
    return -1;
}

TProjectDrawnObject *HeldInRole(const TDatProjectGraphItem &item, qint32 role)
{
    // Any number other than diagram and plan falls to the label, so a role read from a stream must
    // be range-checked before it comes here.
    switch (role) {
    case roleDiagram: return item.GetDiagramObject();
    case rolePlan: return item.GetPlanObject();
    default: return item.GetOwnLabelObject();
    }
}

void StoreInRole(TDatProjectGraphItem &item, qint32 role, TGraphObject *object)
{
    switch (role) {
    case roleDiagram: item.StoreDiagramObject(object); break;
    case rolePlan: item.StorePlanObject(object); break;
    default: item.StoreLabelObject(object); break;
    }
}

[[noreturn]] void InvalidValue(qint64 value)
{
    // Does not return, so the callers can use a pointer or index straight after their check.
    throw EObjectStream(LoadNumberedTextFmt(KInvalidStoredValueText, {value}));
}

qint32 ReadCount(TObjectStream &stream, qint64 leastBytes, qint64 most, const QString &what)
{
    const qint32 count = stream.ReadInteger();
    const qint64 left = stream.BytesLeft();
    // A negative number of bytes left means that the length is unknown, and then only the given
    // maximum limits the count. Otherwise 100 bytes at 24 each allow 4 entries, and a stored count
    // of 5 raises an error instead of reserving memory for it.
    const qint64 fits = left >= 0 ? qMin(most, left / leastBytes) : most;
    if (count < 0 || count > fits)
        throw EObjectStream(LoadNumberedTextFmt(KDrawingsCountText, {count, what, fits}));
    return count;
}

// The partner drawing: the riser diagram under a plan, the current storey's plan under the riser
// diagram.
void SetPartner(TVectPicture &picture)
{
    // The functions capture no drawing but look the partner up at each call, so they still work
    // after a load has replaced the drawings. The kind must be set before this is called, as it
    // selects the branch.
    if (picture.GetKind() == TVectPicture::pkRiserDiagram) {
        picture.UnderlaySource = [] { return TDM_ProjectDrawings::StoreyPlan(TDM_ProjectDrawings::CurrentStorey()); };
        return;
    }
    picture.UnderlaySource = [] { return DM_ProjectDrawings() ? DM_ProjectDrawings()->RiserDiagram() : nullptr; };
    // A plan copies its selection to the next storey's plan, at the same place.
    picture.OnNextTop = [](TVectPicture *plan) {
        TVectPicture *next = TDM_ProjectDrawings::NextStoreyPlan(plan);
        // There is nothing to do on the top storey, for a drawing that is no storey's plan, or
        // without a selection.
        if (!next || plan->Selection().empty())
            return;
        TGraphClipBoard copies;
        copies.CopySelection(*plan, 0);
        if (!copies.IsEmpty())
            copies.PasteInto(*next, false, false, true);
    };
}

// The blocks of the project's drawings are those the block tool offers: the system blocks.
void UseSystemBlocks(TVectPicture &picture)
{
    // Without the module or its catalogues the picture's link stays as it was.
    if (TDM_Graph *module = DM_Graph(); module && module->Catalogues)
        picture.CatalogueLink = module->Catalogues->Cat_SystemBlocks;
}

std::unique_ptr<TVectPicture> NewPicture(quint8 kind)
{
    auto picture = std::make_unique<TVectPicture>(nullptr);
    UseSystemBlocks(*picture);
    // The kind goes before the partner, since SetPartner reads it.
    picture->SetKind(kind);
    SetPartner(*picture);
    return picture;
}

} // namespace

TDM_ProjectDrawings *DM_ProjectDrawings() { return GModule.data(); }

TDM_ProjectDrawings::TDM_ProjectDrawings(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_ProjectDrawings"));
    GModule = this;
    // The section that was installed before is remembered, so that the destructor can put it back.
    FPreviousSection = SetProjectDrawingsSection(this);
}

TDM_ProjectDrawings::~TDM_ProjectDrawings()
{
    // Restored only while this module is still the installed one; a section installed later stays
    // in place.
    if (ProjectDrawingsSection() == this)
        SetProjectDrawingsSection(FPreviousSection);
    FRiserDiagram.reset();
}

TVectPicture *TDM_ProjectDrawings::RiserDiagram()
{
    // After ClearDrawings the next call makes a new empty diagram. A pointer returned earlier is
    // no longer valid then, nor after a load.
    if (!FRiserDiagram)
        FRiserDiagram = NewPicture(TVectPicture::pkRiserDiagram);
    return FRiserDiagram.get();
}

TVectPicture *TDM_ProjectDrawings::StoreyPlan(TDatFloor *storey)
{
    if (!storey)
        return nullptr;
    // The storey takes ownership of the new plan. The cast below relies on each plan given to a
    // storey being a TVectPicture.
    if (!storey->GetPlan())
        storey->SetPlan(NewPicture(TVectPicture::pkFloorPlan));
    return static_cast<TVectPicture *>(storey->GetPlan());
}

std::vector<TDatFloor *> TDM_ProjectDrawings::Storeys()
{
    std::vector<TDatFloor *> storeys;
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    const TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    if (!cat)
        return storeys;
    // Other catalogue entries, such as rooms, are passed over and take no number: the order
    // storey, room, storey gives the storeys 0 and 1.
    for (qint32 i = 0; i < cat->GetCount(); ++i)
        if (auto *storey = dynamic_cast<TDatFloor *>(cat->GetCatItem(i)))
            storeys.push_back(storey);
    return storeys;
}

TVectPicture *TDM_ProjectDrawings::NextStoreyPlan(const TVectPicture *plan)
{
    if (!plan)
        return nullptr;
    const std::vector<TDatFloor *> storeys = Storeys();
    // Writing i + 1 on the left keeps the test right for an empty list, where size() - 1 would
    // wrap round. The search reads GetPlan directly, so it does not create plans for the storeys
    // it passes.
    for (size_t i = 0; i + 1 < storeys.size(); ++i)
        if (storeys[i]->GetPlan() == plan)
            return StoreyPlan(storeys[i + 1]);
    return nullptr;
}

TDatFloor *TDM_ProjectDrawings::CurrentStorey()
{
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    if (!cat)
        return nullptr;
    TDatFloor *first = nullptr, *last = nullptr;
    const TCatItem *current = cat->GetCurrentItem();
    // In the order storey A, room 1, storey B, room 2, a current room 1 gives A and a current room
    // 2 gives B. The storey is noted before the comparison, so a current storey gives itself. If
    // the current item comes before every storey or is missing, the loop runs out and the first
    // storey is returned.
    for (qint32 i = 0; i < cat->GetCount(); ++i) {
        TCatItem *item = cat->GetCatItem(i);
        if (auto *storey = dynamic_cast<TDatFloor *>(item)) {
            last = storey;
            if (!first)
                first = storey;
        }
        if (item == current && last)
            return last;
    }
    return first;
}

std::vector<TDatProjectGraphItem *> TDM_ProjectDrawings::PartItems()
{
    std::vector<TDatProjectGraphItem *> items;
    const TDM_DatRoomsZRG *rooms = DM_DatRoomsZRG();
    const TCustomCat *cat = rooms ? rooms->RoomsCat() : nullptr;
    if (!cat)
        return items;
    for (qint32 i = 0; i < cat->GetCount(); ++i) {
        const auto *room = dynamic_cast<const TDatRoomZRG *>(cat->GetCatItem(i));
        if (!room)
            continue;
        // The position in this list is what a link stores. A room with two radiators and one coil
        // takes 0, 1 and 2, and the next room goes on from 3; swapping the two loops would make
        // stored links point at other items.
        for (qint32 k = 0; k < room->RadiatorLinks().Count(); ++k)
            if (auto *link = room->RadiatorLinks().ItemAs<TDatRad_InRoom>(k))
                items.push_back(link->Receiver());
        for (qint32 k = 0; k < room->CoilLinks().Count(); ++k)
            if (auto *link = room->CoilLinks().ItemAs<TDatUFRad_InRoom>(k))
                items.push_back(link->Receiver());
    }
    return items;
}

// The plans are not touched here, because the storeys own them.
void TDM_ProjectDrawings::ClearDrawings() { FRiserDiagram.reset(); }

void TDM_ProjectDrawings::StoreDrawings(TObjectStream &stream)
{
    // The diagram has index 0 and the plan of storey i has index i + 1. Missing drawings are made
    // here, so each storey gets a record.
    std::vector<TVectPicture *> pictures{RiserDiagram()};
    const std::vector<TDatFloor *> storeys = Storeys();
    for (TDatFloor *storey : storeys)
        pictures.push_back(StoreyPlan(storey));
    // Must come before the objects are collected below, as the list keeps plain pointers to them
    // and has to match what is written.
    for (TVectPicture *picture : pictures)
        picture->FreeLooseConnectors();

    // Every written object that shows an item, in the order the drawings write them.
    struct TDrawn {
        qint32 Picture;
        TGraphObject *Object;
        TDatProjectGraphItem *Item;
        qint32 Role;
    };
    std::vector<TDrawn> drawn;
    for (size_t p = 0; p < pictures.size(); ++p)
        ForEachWrittenObject(*pictures[p], [&](TGraphObject *object) {
            // Objects without an item, and those their item does not hold in a role, get no link.
            if (TDatProjectGraphItem *item = object->GetDatProjectItem())
                if (const qint32 role = RoleOf(*item, object); role >= 0)
                    drawn.push_back({qint32(p), object, item, role});
        });
    // Items held by parts are written elsewhere, so here they are known only by number and no
    // drawn object stores them.
    std::unordered_map<const TDatProjectGraphItem *, qint32> partNumber;
    const std::vector<TDatProjectGraphItem *> partItems = PartItems();
    for (size_t i = 0; i < partItems.size(); ++i)
        partNumber.emplace(partItems[i], qint32(i));
    // Any other item is written by its first written object.
    std::unordered_map<const TDatProjectGraphItem *, size_t> storer;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (partNumber.count(drawn[i].Item))
            continue;
        // An item met first as a label (2) and later as a plan object (1) is stored by the plan
        // object. With equal roles the earlier entry stays.
        const auto [at, added] = storer.emplace(drawn[i].Item, i);
        if (!added && drawn[i].Role < drawn[at->second].Role)
            at->second = i;
    }
    std::unordered_set<const void *> storers;
    for (const auto &[item, index] : storer)
        storers.insert(static_cast<const TProjectDrawnObject *>(drawn[index].Object));

    stream.WriteInteger(KSectionVersion);
    const qint64 lengthAt = stream.GetPosition();
    // A placeholder for the length, which is known only at the end and filled in there; the stream
    // must therefore allow its position to be set back.
    stream.WriteInteger(0);
    {
        // The pictures learn through the drawing context which objects write their item. The
        // braces end the life of the switch before the links are written.
        TDrawingSwitch<const std::unordered_set<const void *> *> only(&TDrawingContext::ItemStorers, &storers);
        // One counter runs through all the pictures, so that numbering goes on from one drawing to
        // the next instead of starting again.
        qint32 counter = 0;
        pictures.front()->NumberAndStore(stream, counter);
        stream.WriteInteger(qint32(storeys.size()));
        for (size_t i = 0; i < storeys.size(); ++i) {
            stream.WriteInteger(qint32(i));
            pictures[i + 1]->NumberAndStore(stream, counter);
        }
    }
    // The links can follow only now, because NumberAndStore has just given the objects the ids
    // that they name.
    stream.WriteInteger(qint32(drawn.size()));
    for (size_t i = 0; i < drawn.size(); ++i) {
        const TDrawn &entry = drawn[i];
        TLink link{entry.Picture, entry.Object->GetId(), entry.Role, sourceOwn, 0, 0};
        // A part goes before a storing object. If object 12 of drawing 1 stores the item, its own
        // link keeps source 0, and another object of that item gets source 1 with the values 1 and
        // 12. The lookup with at() finds an entry because each item without a part was given a
        // storer above.
        if (const auto part = partNumber.find(entry.Item); part != partNumber.end()) {
            link.Source = sourcePart;
            link.Value1 = part->second;
        } else if (const size_t first = storer.at(entry.Item); first != i) {
            link.Source = sourceObject;
            link.Value1 = drawn[first].Picture;
            link.Value2 = drawn[first].Object->GetId();
        }
        for (qint32 value : {link.Picture, link.Id, link.Role, link.Source, link.Value1, link.Value2})
            stream.WriteInteger(value);
    }
    const qint64 end = stream.GetPosition();
    stream.SetPosition(lengthAt);
    // The length field itself is not counted: with the field at 100 and the end at 1104, 1000 is
    // written. The position then returns to the end for whatever is stored next.
    stream.WriteInteger(qint32(end - lengthAt - 4));
    stream.SetPosition(end);
}

void TDM_ProjectDrawings::LoadDrawings(TObjectStream &stream)
{
    const qint32 version = stream.ReadInteger();
    if (version != KSectionVersion)
        InvalidValue(version);
    const qint32 length = stream.ReadInteger();
    const qint64 start = stream.GetPosition();
    const qint64 left = stream.BytesLeft();
    // A negative number of bytes left means unknown; the length is then tested only for being
    // negative, and the position check after the links still applies.
    if (length < 0 || (left >= 0 && length > left))
        throw EObjectStream(osTruncated, {start, qint64(length), qMax<qint64>(0, left)});

    // The pictures belong to this local list until the last lines, so an error before that frees
    // them and leaves the diagram and the storeys' plans in place.
    std::vector<std::unique_ptr<TVectPicture>> pictures;
    pictures.emplace_back(TVectPicture::LoadFromStream(nullptr, stream));
    pictures.back()->SetKind(TVectPicture::pkRiserDiagram);
    UseSystemBlocks(*pictures.back());
    const std::vector<TDatFloor *> storeys = Storeys();
    const qint32 planCount = ReadCount(stream, KLeastPlanBytes, qint64(storeys.size()), QStringLiteral("TDatFloor"));
    std::vector<TDatFloor *> owners;
    qint32 previous = -1;
    for (qint32 i = 0; i < planCount; ++i) {
        const qint32 number = stream.ReadInteger();
        // Numbers must rise, which also rules out two plans for one storey: 0, 2 is accepted and
        // 2, 2 raises an error. A storey that is skipped keeps the plan it has.
        if (number <= previous || number >= qint32(storeys.size()))
            InvalidValue(number);
        previous = number;
        owners.push_back(storeys[size_t(number)]);
        pictures.emplace_back(TVectPicture::LoadFromStream(nullptr, stream));
        pictures.back()->SetKind(TVectPicture::pkFloorPlan);
        UseSystemBlocks(*pictures.back());
    }
    // No natural maximum exists for links, so in practice the bytes left set the limit; the check
    // must come before the vector is sized.
    const qint32 linkCount = ReadCount(stream, KLinkBytes, 0x7FFFFFFF, QStringLiteral("TDatProjectGraphItem"));
    std::vector<TLink> links(static_cast<size_t>(linkCount));
    for (TLink &link : links)
        for (qint32 *value : {&link.Picture, &link.Id, &link.Role, &link.Source, &link.Value1, &link.Value2})
            *value = stream.ReadInteger();
    // The records must end exactly where the stored length says; a shorter or longer reading means
    // that the data was misread.
    if (stream.GetPosition() != start + length)
        throw EObjectStream(osBadPosition, {stream.GetPosition(), start + qint64(length)});

    std::vector<std::unordered_map<qint32, TGraphObject *>> objects(pictures.size());
    // The same walk as in storing, now giving an index from object id to object for each drawing.
    for (size_t p = 0; p < pictures.size(); ++p)
        ForEachWrittenObject(*pictures[p], [&](TGraphObject *object) { objects[p].emplace(object->GetId(), object); });
    const auto objectOf = [&](qint32 picture, qint32 id) {
        // The negative test comes first, since the cast to size_t would turn -1 into a huge
        // number.
        if (picture < 0 || size_t(picture) >= pictures.size())
            InvalidValue(picture);
        const auto found = objects[size_t(picture)].find(id);
        if (found == objects[size_t(picture)].end())
            InvalidValue(id);
        return found->second;
    };
    // Each object shows one item in one role, and each role of an item holds one object.
    std::unordered_set<const TGraphObject *> linked;
    const auto link = [&linked](TDatProjectGraphItem &item, qint32 role, TGraphObject *object) {
        // The range test must precede HeldInRole, which would treat an unknown role as the label.
        // A role that is already filled is refused too, so a second object cannot replace the
        // first.
        if (role < roleDiagram || role > roleLabel || HeldInRole(item, role))
            InvalidValue(role);
        if (!linked.insert(object).second)
            InvalidValue(object->GetId());
        StoreInRole(item, role, object);
    };
    // The objects that carry their items first, so that the others find them.
    for (const TLink &entry : links) {
        if (entry.Source != sourceOwn)
            continue;
        TGraphObject *object = objectOf(entry.Picture, entry.Id);
        // Here the item came in with the object, so a link that claims this for an object without
        // one is damaged.
        TDatProjectGraphItem *item = object->GetDatProjectItem();
        if (!item)
            InvalidValue(entry.Id);
        link(*item, entry.Role, object);
    }
    const std::vector<TDatProjectGraphItem *> partItems = PartItems();
    for (const TLink &entry : links) {
        if (entry.Source == sourceOwn)
            continue;
        TGraphObject *object = objectOf(entry.Picture, entry.Id);
        // An object linked to a foreign item must not have brought data of its own, or two sources
        // would claim it.
        if (object->GetDataObject())
            InvalidValue(entry.Id);
        TDatProjectGraphItem *item = nullptr;
        if (entry.Source == sourceObject) {
            // The named object needs its item by now, from the first pass or from an earlier link
            // of this one; if it has none, the null check below raises an error.
            item = objectOf(entry.Value1, entry.Value2)->GetDatProjectItem();
        } else if (entry.Source == sourcePart) {
            if (entry.Value1 < 0 || size_t(entry.Value1) >= partItems.size())
                InvalidValue(entry.Value1);
            item = partItems[size_t(entry.Value1)];
        } else {
            InvalidValue(entry.Source);
        }
        if (!item)
            InvalidValue(entry.Value2);
        // The link is checked before the object receives the item, so an invalid role or a
        // repeated object stops here.
        link(*item, entry.Role, object);
        object->SetDatProjectItem(item);
    }
    for (const auto &picture : pictures) {
        // This runs after all links are set, so the objects already have their items. The block
        // catalogue was assigned right after reading, which the recalculation of blocks below
        // depends on.
        picture->AfterLoad();
        picture->ResolveAfterLoad();
        // Placed blocks find their entries in the drawing's block catalogue.
        for (qint32 i = 0; i < picture->LayerCount(); ++i)
            for (TGraphObject *object : picture->Layer(i)->Snapshot())
                if (auto *block = dynamic_cast<TBlockObject *>(object))
                    block->Recalculate();
        picture->SetUndoEnabled(true);
        picture->SetRedoEnabled(true);
        // Cleared after the recalculation, so that changes made while loading do not leave the
        // drawing marked as modified.
        picture->SetModified(false);
        SetPartner(*picture);
    }

    // The handover comes last, when nothing is left to check. Picture 0 is the diagram, so the
    // plan of owners[i] is picture i + 1, even where storeys were skipped.
    FRiserDiagram = std::move(pictures.front());
    for (size_t i = 0; i < owners.size(); ++i)
        owners[i]->SetPlan(std::move(pictures[i + 1]));
}

void ListDrawnRuns(TVectPicture *picture)
{
    TDM_DatPipes *pipes = DM_DatPipes();
    if (!pipes)
        return;
    // Emptied before the other tests, so that a call without a drawing still clears the table.
    pipes->ClearDrawnItems();
    TDM_ProjectDrawings *drawings = DM_ProjectDrawings();
    if (!picture || !drawings)
        return;
    qint32 number = picture == drawings->RiserDiagram() ? 1 : 0;
    const std::vector<TDatFloor *> storeys = TDM_ProjectDrawings::Storeys();
    // Zero means not found and also ends the search: the diagram gives 1, the first storey's plan
    // 2, the third 4. GetPlan is used so that no plans are created on the way.
    for (size_t i = 0; number == 0 && i < storeys.size(); ++i)
        if (storeys[i]->GetPlan() == picture)
            number = qint32(i) + 2;
    if (number == 0)
        return;
    pipes->SetDrawingNumber(number);
    std::unordered_set<const TDatProjectGraphItem *> listed;
    // Only the layers reached through Layer are searched; the connector and group layers are not.
    for (qint32 l = 0; l < picture->LayerCount(); ++l) {
        const TLayer *layer = picture->Layer(l);
        for (qint32 i = 0; i < layer->Count(); ++i) {
            TGraphObject *object = layer->At(i);
            TDatProjectGraphItem *item = object->GetDatProjectItem();
            // A run by its diagram or plan object, not by its label.
            if (dynamic_cast<TDatPipeCustom *>(item) && object != item->GetOwnLabelObject() && listed.insert(item).second)
                pipes->AddDrawnItem(object);
        }
    }
    // Called once after all objects are added, when the list is complete.
    pipes->ResetItemsTable();
}
