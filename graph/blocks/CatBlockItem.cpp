/*
 * Holds a catalogue entry whose content is a drawing of its own, and covers its storage, copying,
 * mirroring, scaling, painting, picking and connecting. A load or InitNew supplies the drawing.
 * ExtractRefPoints then moves the reference points from the drawing's layer into collections for
 * insertion, connection and grips, and RestoreRefPoints puts them back when drawing and points
 * must travel together. A base entry owns up to three mirrored copies, each a full entry pointing
 * back to it. SetOwnerCat rebuilds these copies and AfterAddToCat measures the extents, so a
 * change to the drawing has to be followed by RefreshBlock, which runs both in that order. The
 * painting and picking methods get the placing as position, cosine and sine, and work on the
 * shared drawing and its extents.
 */
#include "graph/blocks/CatBlockItem.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/document/Layer.h"
#include "graph/objects/LayerIds.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "lib/collections/SortedCollection.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/FileVerInfo.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_SHORT(TCatBlockItem, TSDPCatItem, TCatBlockItem::KCode, TCatBlockItem::KShortCode)
ZRG_STREAM_CLASS_INHERITED(TCatScaledBlockItem, TCatBlockItem)

namespace {

// The order of an insertion or connection point; 0 for anything else (a damaged file may hold
// other objects while the loaded collection sorts, before they are refused).
qint32 PointOrder(const void *item)
{
    // The raw pointer first becomes a TStreamableObject again, the type the collection holds,
    // because a checked cast cannot start from a void pointer.
    const auto *p = dynamic_cast<const TRelativeInsertionPointObject *>(static_cast<const TStreamableObject *>(item));
    return p ? p->GetOrder() : 0;
}

qint32 CompareOrder(const void *a, const void *b)
{
    const qint32 x = PointOrder(a), y = PointOrder(b);
    // Compared instead of subtracted, since the difference of two far apart orders could overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Duplicates are allowed because two points may carry the same order, and both must stay in the
// collection.
std::unique_ptr<TCompareEventSortedCollection> NewOrderCollection()
{
    auto collection = std::make_unique<TCompareEventSortedCollection>();
    collection->OnCompareItems = &CompareOrder;
    collection->SetDuplicates(true);
    return collection;
}

// Reads a sorted collection record into the collection (keeping its order event); anything but
// insertion and connection points fails the entry.
void LoadSorted(TCompareEventSortedCollection &collection, TObjectStream &stream)
{
    // The order event and the duplicates flag are set again after the read, so that later inserts
    // sort by order whatever the read did to these settings.
    collection.Load(stream);
    collection.OnCompareItems = &CompareOrder;
    collection.SetDuplicates(true);
    // The class check runs after the whole collection is read. One foreign item is enough to
    // throw, and the exception leaves Load with the entry half filled.
    for (qint32 i = 0; i < collection.Count(); ++i)
        if (!dynamic_cast<TRelativeInsertionPointObject *>(collection.At(i)))
            throw EObjectStream(LoadNumberedText(KForeignBlockPointText));
}

// Every item of the collection taken out without freeing it.
std::vector<TGraphObject *> TakeAll(TObjectCollection &collection)
{
    // The pointers are gathered before DeleteAll empties the collection, and from then on the
    // caller has to find them a new owner.
    std::vector<TGraphObject *> items;
    for (qint32 i = 0; i < collection.Count(); ++i)
        if (auto *object = dynamic_cast<TGraphObject *>(collection.At(i)))
            items.push_back(object);
    collection.DeleteAll();
    return items;
}

// Gives 0 inside the rectangle and the straight distance to the nearest edge or corner outside.
// For a rectangle from (10, 0) to (20, 5) and the point (23, 9), dx is 3 and dy is 4, so the
// answer is 5. The differences are taken in 64 bits and the result is capped at the largest
// qint32, so extreme coordinates do not wrap.
qint32 RectDistance(const QRect &r, qint32 x, qint32 y)
{
    const qint64 dx = x < r.left() ? qint64(r.left()) - x : (x > r.right() ? qint64(x) - r.right() : 0);
    const qint64 dy = y < r.top() ? qint64(r.top()) - y : (y > r.bottom() ? qint64(y) - r.bottom() : 0);
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    return d >= 2147483647.0 ? 2147483647 : qint32(std::lround(d));
}

// The four corners of the rectangle turned by (c, s) and shifted to (x, y).
std::array<QPoint, 4> TurnedCorners(const QRect &r, qint32 x, qint32 y, double c, double s)
{
    const QPoint at(x, y);
    // The corners go round the rectangle, so neighbours in the array form its edges, the last one
    // closing to the first. MeetsRectRotated walks the edges in this order.
    return {RotatePoint(r.left(), r.top(), c, s) + at, RotatePoint(r.right(), r.top(), c, s) + at,
            RotatePoint(r.right(), r.bottom(), c, s) + at, RotatePoint(r.left(), r.bottom(), c, s) + at};
}

// Built from two corner points, so right() and bottom() give back exactly the largest coordinates
// found.
QRect BoundsOf(const std::array<QPoint, 4> &p)
{
    qint32 l = p[0].x(), r = l, t = p[0].y(), b = t;
    for (const QPoint &q : p) {
        l = std::min(l, q.x());
        r = std::max(r, q.x());
        t = std::min(t, q.y());
        b = std::max(b, q.y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Two segments cross when the ends of each lie on different sides of the other. For (0,0)-(4,4)
// and (0,4)-(4,0) the products are -16 and 16, then 16 and -16, so they cross. A product of 0
// means an end lies on the other's line and passes that half of the test, so touching counts as
// crossing.
bool SegmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    auto cross = [](QPointF o, QPointF p, QPointF q) {
        return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
    };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0) || d1 == 0 || d2 == 0) && ((d3 > 0) != (d4 > 0) || d3 == 0 || d4 == 0);
}

// The shift is set before the turn, so the drawing turns about its own origin, which lands on (x,
// y). QPainter wants degrees, hence the angle is regained from sine and cosine. An unturned block
// skips the rotation entirely.
void PaintPicture(TVectPicture &picture, TDrawDevice &device, qint32 x, qint32 y, double scale, double c, double s)
{
    QPainter &painter = device.Painter();
    painter.save();
    painter.translate(x, y);
    if (c != 1 || s != 0)
        painter.rotate(std::atan2(s, c) * 180 / M_PI);
    picture.Paint(painter, false, scale);
    painter.restore();
}

void DrawCross(QPainter &painter, QPoint p, qint32 half)
{
    painter.drawLine(p.x() - half, p.y() - half, p.x() + half, p.y() + half);
    painter.drawLine(p.x() - half, p.y() + half, p.x() + half, p.y() - half);
}

} // namespace

// ------------------------------------------------------------------ construction

TCatBlockItem::TCatBlockItem() { InitPointCollections(); }

// The selection is dropped while the drawing's objects still exist, and then the drawing goes. The
// mirrored copies are freed with their base, so a pointer to one must not outlive the base entry.
TCatBlockItem::~TCatBlockItem()
{
    FManifoldData.reset();
    if (FPicture)
        FPicture->DeselectAll();
    FPicture.reset();
    FreePointCollections();
    FMirrorHCopy.reset();
    FMirrorVCopy.reset();
    FMirrorHVCopy.reset();
}

// The caller owns the new entry. It belongs to no catalogue yet and has no mirrored copies until
// SetOwnerCat runs.
TCatBlockItem *TCatBlockItem::CreateNew(quint8 kind)
{
    auto *entry = new TCatBlockItem();
    entry->InitNew(kind);
    return entry;
}

// The constructor makes just the point collections; the drawing comes from here or from a load.
// That is why so many methods test FPicture before using it.
void TCatBlockItem::InitNew(quint8 kind)
{
    FPictureKind = kind;
    CreatePicture();
    FLegacyX = FLegacyY = 0;
    FDefaulLayerId = -1;
    FBlockFlags = bfForDiagram;
}

// Fills in what is missing and leaves existing collections with their points alone; Load16
// therefore frees them first to start empty.
void TCatBlockItem::InitPointCollections()
{
    if (!FInsertionPoints)
        FInsertionPoints = NewOrderCollection();
    if (!FConnectionPoints)
        FConnectionPoints = NewOrderCollection();
    if (!FGripPoints)
        FGripPoints = std::make_unique<TObjectCollection>();
}

void TCatBlockItem::FreePointCollections()
{
    FInsertionPoints.reset();
    FConnectionPoints.reset();
    FGripPoints.reset();
}

// Handed out by reference so that another module can install the factory by assignment. It starts
// empty, and CreatePicture tests for that before calling it.
std::function<TVectPicture *(quint8 kind, qint32 arg)> &TCatBlockItem::PictureFactory()
{
    static std::function<TVectPicture *(quint8, qint32)> factory;
    return factory;
}

std::function<TVectPicture *(TObjectStream &stream)> &TCatBlockItem::OldPictureReader()
{
    static std::function<TVectPicture *(TObjectStream &)> reader;
    return reader;
}

void TCatBlockItem::CreatePicture(qint32 arg)
{
    TVectPicture *picture = nullptr;
    // Other kinds, an empty factory and a factory answering null all end in a plain TVectPicture,
    // so FPicture is set after this method in each case. A drawing returned by the factory becomes
    // this entry's property.
    if (FPictureKind >= 1 && FPictureKind <= 3 && PictureFactory())
        picture = PictureFactory()(FPictureKind, arg);
    FPicture.reset(picture ? picture : new TVectPicture());
    // Block drawings keep no undo.
    FPicture->SetUndoEnabled(false);
    FPicture->SetRedoEnabled(false);
}

void TCatBlockItem::CreatePictureFromStream(TObjectStream &stream)
{
    // Kinds 1 to 3 read through the factory's drawing class; none installed: the plain drawing.
    std::unique_ptr<TVectPicture> picture(TVectPicture::LoadFromStream(nullptr, stream));
    // The drawing is finished in a local pointer and replaces the old one at the very end. If a
    // step throws, the entry still has its former drawing.
    picture->AfterLoad();
    picture->ResolveAfterLoad();
    picture->SetUndoEnabled(false);
    picture->SetRedoEnabled(false);
    FPicture = std::move(picture);
}

// ------------------------------------------------------------------ stored forms

void TCatBlockItem::Load(TObjectStream &stream)
{
    // The index picks the record layout. From 0 on the base class reads the common part; below 0
    // it is read here field by field. Flags and producer exist from -1 on, the legacy position,
    // block flags and extents from -3 on. Store branches on the same conditions, so the two must
    // be changed together.
    const qint32 v = stream.ReadIndex();
    if (v >= 0) {
        TSDPCatItem::Load(stream);
    } else {
        TDatObjectWithCatItemsReferences::Load(stream);
        ApplyStoredTypeWord(stream.ReadWord());
        if (v >= -1)
            SetFlags(stream.ReadCardinal());
        // At -2 and -3 the kind byte stands before the symbol; from -1 on it follows the common
        // part. The two conditions exclude each other, so the byte is read once at most.
        if (v >= -3 && v <= -2)
            FPictureKind = stream.ReadByte();
        LoadSymbol(stream);
        SetDescriptionPair(stream.ReadString());
        if (v >= -1)
            SetProducer(stream.ReadString());
    }
    if (v >= -1)
        FPictureKind = stream.ReadByte();
    if (v >= -3) {
        FLegacyX = stream.ReadInteger();
        FLegacyY = stream.ReadInteger();
        FBlockFlags = stream.ReadInteger();
        // The four edges are read into named variables first. As arguments of the constructors
        // their reading order would be left to the compiler, and the edges could be swapped.
        const qint32 l = stream.ReadInteger(), t = stream.ReadInteger();
        const qint32 r = stream.ReadInteger(), b = stream.ReadInteger();
        FExtents = QRect(QPoint(l, t), QPoint(r, b));
        // The extents with the drawn points are not part of the record. They start equal to the
        // plain ones until ComputeExtents widens them.
        FPointExtents = FExtents;
        FDefaulLayerId = stream.ReadInteger();
        // Older records carry old layer ids, which are translated here and translated back in
        // Store. A negative id means no default layer and passes unchanged.
        if (v < 0 && FDefaulLayerId >= 0)
            FDefaulLayerId = NewLayerIdFromOld(FDefaulLayerId);
    } else {
        // Below -3 the record holds no kind, so it is taken from the low byte of the type: a type
        // of 258 gives kind 2. The type 255 or an undefined one gives kind 0, the plain drawing.
        const qint32 typ = GetTyp();
        FPictureKind = typ == 255 || typ == UndefInt ? 0 : quint8(typ & 0xFF);
        FLegacyX = FLegacyY = 0;
        FBlockFlags = 0;
        FDefaulLayerId = -1;
    }
    CreatePictureFromStream(stream);
    // A damaged point collection fails the entry: the catalogue reader skips and keeps the record.
    FreePointCollections();
    // Fresh collections replace the old ones, so nothing from an earlier content of this entry
    // mixes with the points read next.
    FInsertionPoints = NewOrderCollection();
    FConnectionPoints = NewOrderCollection();
    FGripPoints = std::make_unique<TObjectCollection>();
    // The order insertion, connection, grips is the one Store writes. The grip collection is read
    // without the class check, so the code using it tests the class of each item itself.
    LoadSorted(*FInsertionPoints, stream);
    LoadSorted(*FConnectionPoints, stream);
    FGripPoints->Load(stream);
}

void TCatBlockItem::Load16(TObjectStream &stream)
{
    TDatObjectWithCatItemsReferences::Load16(stream);
    LoadSymbol(stream);
    SetDescriptionPair(stream.ReadString());
    // This byte is read and dropped, but it has to be consumed to keep the stream in step with the
    // fields that follow.
    stream.ReadByte();
    const quint8 type = stream.ReadByte();
    SetTyp(type == 255 ? 65535 : type);
    // The word is taken as signed before widening: 0xFFFF becomes -1, while 0x8000, which is
    // -32768, stands for undefined and becomes UndefInt.
    const auto word = [](qint16 w) { return w == -32768 ? UndefInt : qint32(w); };
    FLegacyX = word(qint16(stream.ReadWord()));
    FLegacyY = word(qint16(stream.ReadWord()));
    FPictureKind = 1;
    SetLogPointsIncm10(true);
    // Drawings of this format are read by an installed reader. Both a missing reader and a reader
    // answering null fail the entry, with its symbol in the message, before FPicture is touched.
    const auto &reader = OldPictureReader();
    if (!reader)
        throw EObjectStream(LoadNumberedTextFmt(KNoOldPictureReaderText, {GetSymbol()}));
    std::unique_ptr<TVectPicture> picture(reader(stream));
    if (!picture)
        throw EObjectStream(LoadNumberedTextFmt(KNoOldPictureReaderText, {GetSymbol()}));
    FPicture = std::move(picture);
    // Points of an earlier content are discarded and empty collections take their place, so the
    // entry ends with a drawing but with no extracted reference points.
    FreePointCollections();
    InitPointCollections();
}

void TCatBlockItem::Store(TObjectStream &stream)
{
    // Writes the layouts that Load reads, under the same index conditions. The points must be in
    // their collections at this moment and not restored into the drawing, because both are written
    // separately.
    const qint32 v = stream.ReadIndex();
    if (v >= 0) {
        TSDPCatItem::Store(stream);
    } else {
        TDatObjectWithCatItemsReferences::Store(stream);
        stream.WriteWord(TypeWordToStore());
        if (v >= -1)
            stream.WriteCardinal(GetFlags());
        if (v >= -3 && v <= -2)
            stream.WriteByte(FPictureKind);
        StoreSymbol(stream);
        StoreDescriptions(stream);
        if (v >= -1)
            StoreProducer(stream);
    }
    if (v >= -1)
        stream.WriteByte(FPictureKind);
    if (v >= -3) {
        stream.WriteInteger(FLegacyX);
        stream.WriteInteger(FLegacyY);
        stream.WriteInteger(FBlockFlags);
        stream.WriteInteger(FExtents.left());
        stream.WriteInteger(FExtents.top());
        stream.WriteInteger(FExtents.right());
        stream.WriteInteger(FExtents.bottom());
        stream.WriteInteger(v < 0 && FDefaulLayerId >= 0 ? OldLayerIdFromNew(FDefaulLayerId) : FDefaulLayerId);
    }
    // Load reads a drawing in every layout, so an entry without one gets an empty drawing here
    // instead of leaving a gap in the record.
    if (!FPicture)
        CreatePicture();
    // The limits are cleared in the entry's own drawing and are not put back after the store.
    FPicture->SetXLimit(0);
    FPicture->SetYLimit(0);
    // The objects are numbered afresh from 0 for each record, so the numbers hold within this
    // drawing alone.
    qint32 counter = 0;
    FPicture->NumberAndStore(stream, counter);
    FInsertionPoints->Store(stream);
    FConnectionPoints->Store(stream);
    FGripPoints->Store(stream);
}

bool TCatBlockItem::IsEmpty() const { return TSDPCatItem::IsEmpty() && (!FPicture || FPicture->IsEmpty()); }

// A mirrored copy answers with the name of its base, so all mirrorings of a block share one name.
QString TCatBlockItem::GetDXFDWGName() const { return FBaseEntry ? FBaseEntry->GetDXFDWGName() : FDXFDWGName; }

// ------------------------------------------------------------------ catalogue item

void TCatBlockItem::SetTypExt(qint32 value)
{
    // The type and its extended form are kept equal when set through this method; CopyTo still
    // copies both, one after the other.
    TSDPCatItem::SetTypExt(value);
    SetTyp(value);
}

void TCatBlockItem::SetPredefinied(bool v)
{
    TSDPCatItem::SetPredefinied(v);
    // The copies carry flags of their own, so the change is handed on at once instead of waiting
    // for the next rebuild by SetOwnerCat.
    for (auto *copy : {FMirrorHCopy.get(), FMirrorVCopy.get(), FMirrorHVCopy.get()})
        if (copy)
            copy->SetPredefinied(v);
}

void TCatBlockItem::AddRef()
{
    // A reference to a mirrored copy counts on the base too, since the base owns the copy and
    // takes it along when it is freed.
    if (FBaseEntry)
        FBaseEntry->AddRef();
    TSDPCatItem::AddRef();
}

void TCatBlockItem::Release()
{
    if (FBaseEntry)
        FBaseEntry->Release();
    TSDPCatItem::Release();
}

void TCatBlockItem::SetOwnerCat(TCustomCat *cat)
{
    // The kind is reset to base on each call, also when the call comes from BuildCopy for a copy.
    // BuildCopy therefore sets the real kind afterwards.
    FMirrorKind = mkBase;
    TSDPCatItem::SetOwnerCat(cat);
    if (FPicture)
        FPicture->BlockSymbol = true;
    // A copy stops here, so copies get no copies of their own and the mutual calls of SetOwnerCat
    // and BuildCopy end after one level.
    if (FBaseEntry)
        return;
    BuildCopy(FMirrorVCopy, GetHasMirrorV(), true, false, mkV);
    BuildCopy(FMirrorHCopy, GetHasMirrorH(), false, true, mkH);
    BuildCopy(FMirrorHVCopy, GetHasMirrorV() && GetHasMirrorH(), true, true, mkHV);
}

// Brings one mirrored copy in line with this entry. An existing copy is refilled in place, so its
// address stays the same across rebuilds. When the mirroring is no longer wanted the copy is
// freed, and pointers to it become invalid.
void TCatBlockItem::BuildCopy(std::unique_ptr<TCatBlockItem> &slot, bool wanted, bool mirrorV, bool mirrorH,
                              quint8 kind)
{
    if (!wanted) {
        slot.reset();
        return;
    }
    if (!slot)
        slot.reset(CreateNew(FPictureKind));
    CopyTo(slot.get());
    slot->FBaseEntry = this;
    // CopyTo has just copied the base's flags, including those that allow mirroring. They are
    // cleared so that the copy does not ask for copies itself.
    slot->SetHasMirrorV(false);
    slot->SetHasMirrorH(false);
    // The points go back into the drawing first, so they are mirrored with the other objects, and
    // are taken out again afterwards. Mirroring the drawing alone would leave them at their
    // unmirrored places.
    slot->RestoreRefPoints();
    // The names cross: the vertical flag runs MirrorAllH and the horizontal one MirrorAllV.
    // CreateGrips follows the same pairing, with x negated for mkV and y for mkH.
    if (mirrorV)
        slot->FPicture->MirrorAllH();
    if (mirrorH)
        slot->FPicture->MirrorAllV();
    slot->ExtractRefPoints();
    slot->SetOwnerCat(GetOwnerCat());
    // Has to stay after SetOwnerCat, which sets the kind to mkBase. Set earlier, the value would
    // be lost and CreateGrips would treat the copy as unmirrored.
    slot->FMirrorKind = kind;
}

void TCatBlockItem::ComputeExtents()
{
    // Without a drawing the extents are the small box from (0, 0) to (1, 1), so the entry still
    // has something to pick and repaint.
    FExtents = FPicture ? FPicture->GetExtents(false) : QRect(QPoint(0, 0), QPoint(1, 1));
    FPointExtents = FExtents;
    for (qint32 i = 0; i < FInsertionPoints->Count(); ++i) {
        auto *point = dynamic_cast<TRelativeInsertionPointObject *>(FInsertionPoints->At(i));
        if (!point || !(point->GetOptions() & TRelativeInsertionPointObject::poDrawPoint))
            continue;
        // A point marked for drawing adds 4 units on each side, the half size of the cross DrawAt
        // paints: a point at (100, 50) adds 96 to 104 by 46 to 54. FExtents stays without this
        // margin, because picking works with it.
        FPointExtents = FPointExtents.united(
            QRect(QPoint(point->GetX() - 4, point->GetY() - 4), QPoint(point->GetX() + 4, point->GetY() + 4)));
    }
}

void TCatBlockItem::AfterAddToCat(TCustomCat *cat)
{
    TSDPCatItem::AfterAddToCat(cat);
    // The mirrored copies got their extents from the base through CopyTo and hold those unmirrored
    // values until this loop measures their own drawings. The objects are recalculated first, as
    // the measuring relies on their current shape.
    for (TCatBlockItem *entry : {this, FMirrorVCopy.get(), FMirrorHCopy.get(), FMirrorHVCopy.get()}) {
        if (!entry || !entry->FPicture)
            continue;
        TVectPicture &picture = *entry->FPicture;
        for (qint32 l = 0; l < picture.LayerCount(); ++l)
            for (TGraphObject *object : picture.Layer(l)->Snapshot())
                object->Recalculate();
        picture.SetNameStr(GetSymbol());
        entry->ComputeExtents();
    }
}

// SetOwnerCat rebuilds the mirrored copies from the present drawing, and AfterAddToCat then
// measures them together with the base. In the opposite order the rebuilt copies would keep the
// extents of the base.
void TCatBlockItem::RefreshBlock()
{
    TCustomCat *owner = GetOwnerCat();
    SetOwnerCat(owner);
    AfterAddToCat(owner);
}

// ------------------------------------------------------------------ reference points

void TCatBlockItem::ExtractRefPoints()
{
    if (!FPicture)
        return;
    TVectPicture &picture = *FPicture;
    picture.BeginUpdate();
    // Empty layers are removed for kind 0 alone, once before the points are taken out and once
    // after, since the removal of the points can leave their layer empty.
    if (FPictureKind == 0)
        picture.RemoveEmptyLayers();
    // The points held so far are freed. Running this again without RestoreRefPoints in between
    // finds none in the drawing and loses them all, so the two methods must be called in pairs.
    FInsertionPoints->FreeAll();
    FConnectionPoints->FreeAll();
    FGripPoints->FreeAll();
    // Reference points are looked for on the layer with id 0 and nowhere else. Without that layer
    // the three collections stay empty.
    if (TLayer *layer = picture.FindLayerById(0)) {
        bool originSeen = false;
        // The loop takes objects off the layer, so it walks a snapshot instead of the list that is
        // changing.
        for (TGraphObject *object : layer->Snapshot()) {
            const qint32 cls = object->GetObjClass();
            if (cls == TRelativeSimpleInsertionPointObject::KObjClass) {
                // The origin marker goes; the block origin is the drawing origin.
                layer->RemoveObject(object);
                delete object;
                originSeen = true;
                continue;
            }
            // From here on the objects change owner: removed from the layer, they belong to the
            // collection they are inserted in. The points for insertion and connection are sorted
            // by order there, while the grips stay in the order of the layer.
            if (cls == TRelativeConnectionPointObject::KObjClass) {
                layer->RemoveObject(object);
                FConnectionPoints->Insert(object);
            } else if (cls == TRelativeInsertionPointObject::KObjClass) {
                layer->RemoveObject(object);
                FInsertionPoints->Insert(object);
            } else if (cls == TRelativeMirrorHPointObject::KObjClass || cls == TRelativeMirrorVPointObject::KObjClass
                       || cls == TRelativeRotatePointObject::KObjClass
                       || cls == TRelativeSelectorPointObject::KObjClass) {
                layer->RemoveObject(object);
                FGripPoints->Insert(object);
            }
        }
        Q_UNUSED(originSeen);
    }
    if (FPictureKind == 0)
        picture.RemoveEmptyLayers();
    picture.EndUpdate();
}

void TCatBlockItem::RestoreRefPoints()
{
    if (!FPicture)
        return;
    TLayer *layer = FPicture->FindDefaultLayer();
    if (!layer) {
        // A drawing without a default layer gets one with id 0, the id under which
        // ExtractRefPoints searches. The plain pointer is fetched before release hands the layer
        // to the drawing.
        auto fresh = std::make_unique<TLayer>(0);
        fresh->SetName(QStringLiteral("0"));
        layer = fresh.get();
        FPicture->AddLayer(fresh.release());
    }
    // An origin marker already on the layer is enough. A missing one is added at (0, 0), so a
    // drawing with restored points shows where the block is placed from; ExtractRefPoints deletes
    // it again.
    bool hasOrigin = false;
    for (qint32 i = 0; i < layer->Count() && !hasOrigin; ++i)
        hasOrigin = layer->At(i)->GetObjClass() == TRelativeSimpleInsertionPointObject::KObjClass;
    if (!hasOrigin)
        layer->AddObject(new TRelativeSimpleInsertionPointObject(0, 0));
    // TakeAll empties each collection without freeing, so the points belong to the drawing alone
    // afterwards. The casts give the sorted and the plain collections one common type for the
    // list.
    for (TObjectCollection *collection :
         {static_cast<TObjectCollection *>(FInsertionPoints.get()), static_cast<TObjectCollection *>(FConnectionPoints.get()),
          FGripPoints.get()})
        for (TGraphObject *object : TakeAll(*collection))
            layer->AddObject(object);
}

TCatBlockItem *TCatBlockItem::GetMirroredBlock(bool mirrorV, bool mirrorH)
{
    // The search starts from the base even when a copy is asked, so the flags describe the
    // mirroring wanted and are not added to the copy's own. The V copy asked for (true, true)
    // answers the HV copy of its base. A mirroring that was not built answers the base itself.
    TCatBlockItem *base = FBaseEntry ? FBaseEntry : this;
    TCatBlockItem *copy = nullptr;
    if (mirrorV && mirrorH)
        copy = base->FMirrorHVCopy.get();
    else if (mirrorV)
        copy = base->FMirrorVCopy.get();
    else if (mirrorH)
        copy = base->FMirrorHCopy.get();
    else
        return base;
    return copy ? copy : base;
}

TLinesItem *TCatBlockItem::MirroredBlock(bool vertical, bool horizontal) const
{
    return const_cast<TCatBlockItem *>(this)->GetMirroredBlock(vertical, horizontal);
}

// ------------------------------------------------------------------ copies

void TCatBlockItem::CopyFieldsTo(TStreamableObject &target)
{
    TSDPCatItem::CopyFieldsTo(target);
    // The cast is unchecked, so the target must really be a TCatBlockItem or derived from it.
    auto &entry = static_cast<TCatBlockItem &>(target);
    entry.FDXFDWGName = FDXFDWGName;
    entry.FPictureKind = FPictureKind;
    entry.FLegacyX = FLegacyX;
    entry.FLegacyY = FLegacyY;
    entry.FBlockFlags = FBlockFlags;
    entry.FExtents = FExtents;
    entry.FPointExtents = FPointExtents;
    entry.FDefaulLayerId = FDefaulLayerId;
    CopyTo(&entry);
    // The data is cloned, not shared, since each entry frees its own in the destructor.
    entry.FManifoldData = FManifoldData ? FManifoldData->Clone() : nullptr;
}

// Copies the content but neither the owner catalogue nor the mirrored copies; GetCopy and
// CopyBlock add what follows from those. A null target makes a new entry that the caller owns, and
// an entry copied onto itself is returned untouched.
TCatBlockItem *TCatBlockItem::CopyTo(TCatBlockItem *target) const
{
    if (!target)
        target = CreateNew(FPictureKind);
    if (target == this)
        return target;
    target->SetSymbol(GetSymbol());
    target->SetDescription(GetDescription());
    target->SetProducer(GetProducer());
    target->FMirrorKind = FMirrorKind;
    target->SetTyp(GetTyp());
    target->SetD_TypExt(GetD_TypExt());
    target->SetFlags(GetFlags());
    target->FDXFDWGName = FDXFDWGName;
    target->FPictureKind = FPictureKind;
    target->FLegacyX = FLegacyX;
    target->FLegacyY = FLegacyY;
    target->FBlockFlags = FBlockFlags;
    target->FExtents = FExtents;
    target->FPointExtents = FPointExtents;
    target->FDefaulLayerId = FDefaulLayerId;
    if (FPicture) {
        // The drawing goes through its record with its points, so connections among the copied
        // objects come back as they were.
        auto *self = const_cast<TCatBlockItem *>(this);
        // Although the method is const, the source loses its selection and its points move into
        // its drawing for a moment. Its collections are empty until ExtractRefPoints runs, so
        // nothing may use the source in between.
        FPicture->DeselectAll();
        self->RestoreRefPoints();
        TObjectStream stream;
        qint32 counter = 0;
        // If writing or reading fails, the source gets its points back into the collections before
        // the exception goes on. Otherwise it would keep them in the drawing and have no insertion
        // or connection points.
        try {
            FPicture->NumberAndStore(stream, counter);
            stream.SetPosition(0);
            target->CreatePictureFromStream(stream);
        } catch (...) {
            self->ExtractRefPoints();
            throw;
        }
        // Both entries now have their points inside the drawing, so both need them taken out: the
        // source to return to its former state, the target to fill its collections.
        self->ExtractRefPoints();
        target->ExtractRefPoints();
    }
    return target;
}

TCatBlockItem *TCatBlockItem::GetCopy(TCatBlockItem *target) const
{
    // After the plain copy the owner is set, which builds the mirrored copies, and then the
    // extents are measured. A target passed in is returned, so the result may be either that or a
    // new entry.
    target = CopyTo(target);
    target->SetOwnerCat(GetOwnerCat());
    target->AfterAddToCat(GetOwnerCat());
    target->FManifoldData = FManifoldData ? FManifoldData->Clone() : nullptr;
    return target;
}

TCatItem *TCatBlockItem::CopyBlock() const
{
    // The copy is held by a unique_ptr until all steps are done, so a failure on the way frees it.
    // It is made a base entry even when the source is a mirrored copy.
    auto copy = std::make_unique<TCatBlockItem>();
    copy->InitNew(FPictureKind);
    CopyTo(copy.get());
    copy->FMirrorKind = mkBase;
    copy->RefreshBlock();
    copy->FManifoldData = FManifoldData ? FManifoldData->Clone() : nullptr;
    return copy.release();
}

// ------------------------------------------------------------------ scaling and composing

void TCatBlockItem::ScaleBlock(double sx, double sy)
{
    // The reference points lie outside the drawing, so ScaleAll does not reach them and they are
    // scaled one by one below. RefreshBlock at the end rebuilds the mirrored copies from the
    // scaled drawing and measures the extents anew.
    if (FPicture)
        FPicture->ScaleAll(sx, sy);
    FLegacyX = RoundReal(FLegacyX * sx);
    FLegacyY = RoundReal(FLegacyY * sy);
    const auto scaled = [&](const QRect &r) {
        return QRect(QPoint(RoundReal(r.left() * sx), RoundReal(r.top() * sy)),
                     QPoint(RoundReal(r.right() * sx), RoundReal(r.bottom() * sy)));
    };
    FExtents = scaled(FExtents);
    FPointExtents = scaled(FPointExtents);
    for (TObjectCollection *collection :
         {static_cast<TObjectCollection *>(FInsertionPoints.get()), static_cast<TObjectCollection *>(FConnectionPoints.get()),
          FGripPoints.get()})
        for (qint32 i = 0; i < collection->Count(); ++i)
            if (auto *point = dynamic_cast<TGraphObject *>(collection->At(i)))
                point->ScaleBy(sx, sy);
    RefreshBlock();
}

void TCatBlockItem::Stretch(qint32 baseX, bool refresh, bool keepGrips, double sx, double sy)
{
    if (!FPicture)
        return;
    FPicture->BeginUpdate();
    // Moving by -baseX, scaling and moving back keeps the column at baseX in place, while y is
    // scaled about 0. The points use the same rule: with baseX 100 and sx 2, an x of 130 becomes
    // 100 + 30 * 2 = 160.
    FPicture->MoveAll(-baseX, 0);
    FPicture->ScaleAll(sx, sy);
    FPicture->MoveAll(baseX, 0);
    // Measured after the scaling, because the selectors below are placed against the new edges of
    // the drawing.
    const QRect extents = FPicture->GetExtents(false);
    const auto scaleAbout = [&](TGraphObject &point) {
        point.SetX(RoundReal(baseX + (point.GetX() - baseX) * sx));
        point.SetY(RoundReal(point.GetY() * sy));
    };
    for (TObjectCollection *collection :
         {static_cast<TObjectCollection *>(FInsertionPoints.get()), static_cast<TObjectCollection *>(FConnectionPoints.get())})
        for (qint32 i = 0; i < collection->Count(); ++i)
            if (auto *point = dynamic_cast<TGraphObject *>(collection->At(i)))
                scaleAbout(*point);
    for (qint32 i = 0; i < FGripPoints->Count(); ++i) {
        auto *point = dynamic_cast<TGraphObject *>(FGripPoints->At(i));
        if (!point)
            continue;
        const QPoint before(point->GetX(), point->GetY());
        scaleAbout(*point);
        if (!keepGrips || point->GetObjClass() != TRelativeSelectorPointObject::KObjClass)
            continue;
        // A selector outside the drawing keeps its distance from it.
        if (sx != 1 && sx != 0) {
            // The scaled distance from the edge is divided by the factor again. With baseX 0 and
            // sx 2, a right edge at 100 goes to 200 and a selector at 120 goes to 240; 200 + 40 /
            // 2 puts it at 220, again 20 outside. A factor of 1 needs no correction and 0 cannot
            // be divided by.
            if (point->GetX() > extents.right())
                point->SetX(extents.right() + RoundReal((point->GetX() - extents.right()) / sx));
            else if (point->GetX() < extents.left())
                point->SetX(extents.left() - RoundReal((extents.left() - point->GetX()) / sx));
        }
        // The same correction for the height, independent of the one for x, so a selector beyond a
        // corner is corrected in both directions.
        if (sy != 1 && sy != 0) {
            if (point->GetY() > extents.bottom())
                point->SetY(extents.bottom() + RoundReal((point->GetY() - extents.bottom()) / sy));
            else if (point->GetY() < extents.top())
                point->SetY(extents.top() - RoundReal((extents.top() - point->GetY()) / sy));
        }
        Q_UNUSED(before);
    }
    FPicture->EndUpdate();
    // Without the refresh, FExtents, FPointExtents and the mirrored copies still belong to the old
    // size until the caller runs RefreshBlock. This lets several changes share one rebuild.
    if (refresh)
        RefreshBlock();
}

void TCatBlockItem::AppendBlock(TCatBlockItem *other, qint32 x, qint32 y, bool refresh, bool renumber,
                                qint32 &nextNumber)
{
    if (!other || other == this || !other->FPicture || !FPicture)
        return;
    // The other drawing's objects, copied through their record, join this drawing at (x, y).
    TObjectStream stream;
    qint32 counter = 0;
    // The other entry's points are in its collections and not in its drawing, so this record
    // carries the plain objects alone.
    other->FPicture->NumberAndStore(stream, counter);
    stream.SetPosition(0);
    std::unique_ptr<TVectPicture> copy(TVectPicture::LoadFromStream(nullptr, stream));
    copy->AfterLoad();
    copy->ResolveAfterLoad();
    copy->MoveAll(x, y);
    // Without a default layer there is no place for objects whose layer has no namesake here, so
    // the copy is discarded and the drawing stays as it was.
    TLayer *target = FPicture->FindDefaultLayer();
    if (!target)
        return;
    for (qint32 l = 0; l < copy->LayerCount(); ++l) {
        TLayer *source = copy->Layer(l);
        // Objects go to the layer of the same name where there is one and to the default layer
        // otherwise. Each is removed from its source layer before it is added, so it does not have
        // two owners when the copied drawing is freed.
        TLayer *into = FPicture->FindLayerByName(source->GetName());
        if (!into)
            into = target;
        for (TGraphObject *object : source->Snapshot()) {
            source->RemoveObject(object);
            into->AddObject(object);
        }
    }
    // The flag decides more than the numbering: without it the other block's reference points are
    // not taken over at all.
    if (renumber) {
        qint32 largest = -1;
        const auto copyPoints = [&](TObjectCollection &from, TObjectCollection &to, bool number) {
            for (qint32 i = 0; i < from.Count(); ++i) {
                auto *point = dynamic_cast<TGraphObject *>(from.At(i));
                if (!point)
                    continue;
                auto *dup = static_cast<TGraphObject *>(point->MakeCopy());
                dup->MoveBy(x, y);
                auto *conn = dynamic_cast<TRelativeInsertionPointObject *>(dup);
                // Only connection points without an id are numbered, and only when a starting
                // number is given. With nextNumber 10, points of order 1 and 3 get the ids 11 and
                // 13; an undefined order or one below 1 counts as 0 and gives 10.
                if (number && conn && nextNumber != UndefInt && conn->GetPointId() == UndefInt) {
                    const qint32 order = conn->GetOrder() == UndefInt || conn->GetOrder() < 1 ? 0 : conn->GetOrder();
                    conn->SetPointId(nextNumber + order);
                    largest = std::max(largest, order);
                }
                to.Insert(dup);
            }
        };
        copyPoints(*other->FInsertionPoints, *FInsertionPoints, false);
        copyPoints(*other->FConnectionPoints, *FConnectionPoints, true);
        copyPoints(*other->FGripPoints, *FGripPoints, false);
        // Moves on past the largest order used, so the next block appended gets ids of its own. In
        // the example above nextNumber becomes 10 + 3 + 1 = 14. When no point was numbered it
        // stays as it is.
        if (nextNumber != UndefInt && largest >= 0)
            nextNumber += largest + 1;
    }
    if (refresh)
        RefreshBlock();
}

void TCatBlockItem::InsertLinkedBlock(TLinesItem *block, const QPointF &at)
{
    // An undefined number turns the numbering off, while the points are still copied. A null block
    // or one of another class makes the cast give null, and AppendBlock then does nothing.
    qint32 next = UndefInt;
    AppendBlock(dynamic_cast<TCatBlockItem *>(block), RoundReal(at.x()), RoundReal(at.y()), true, true, next);
}

qint32 TCatBlockItem::CollectUsedBlocks(QList<TCatBlockItem *> &list)
{
    // A mirrored copy is listed as its base, so a block used in several mirrorings takes one place
    // in the list. The answer is the index in the list, or -1 for a block whose own walk is still
    // running.
    if (FBaseEntry)
        return FBaseEntry->CollectUsedBlocks(list);
    const qint32 index = qint32(list.indexOf(this));
    if (index >= 0)
        return index;
    // Marked before the walk: a block inside itself ends here instead of recursing forever.
    if (FCollecting)
        return -1;
    FCollecting = true;
    // Every placed block hears it, also those inside block groups.
    if (FPicture)
        FPicture->BroadcastToLayers(&list);
    FCollecting = false;
    // Added after the walk, so the blocks collected during it come before the block that uses
    // them. Writing the list from front to back therefore meets the parts before the whole.
    list.append(this);
    return qint32(list.size()) - 1;
}

void TCatBlockItem::CollectUsedBlocks(void *argument)
{
    // The argument must be the address of a QList of TCatBlockItem pointers, as sent by the
    // broadcast above; the cast from void has no means to check this.
    if (argument)
        CollectUsedBlocks(*static_cast<QList<TCatBlockItem *> *>(argument));
}

void TCatBlockItem::RenameBlockReferences(const QString &oldSymbol, TCatItem *newItem)
{
    if (!FPicture || !newItem)
        return;
    // Looks at the objects lying directly on the layers and changes those whose published symbol
    // equals the old one exactly.
    for (qint32 l = 0; l < FPicture->LayerCount(); ++l)
        for (qint32 i = 0; i < FPicture->Layer(l)->Count(); ++i) {
            TGraphObject *object = FPicture->Layer(l)->At(i);
            if (object->GetObjClass() != 27)
                continue;
            const QVariant symbol = object->ReadPublished(QStringLiteral("BlockSymbol"));
            if (symbol.isValid() && symbol.toString() == oldSymbol)
                object->WritePublished(QStringLiteral("BlockSymbol"), newItem->GetSymbol());
        }
}

// ------------------------------------------------------------------ painting

namespace {

// Paints the block's drawing turned by (c, s) at (x, y), never while it is being painted already
// (a block holding itself); a moving block shows crosses of that size at its insertion points
// marked for drawing.
void PaintBlock(bool &busy, TVectPicture &picture, const TCompareEventSortedCollection &points, TDrawDevice &device,
                qint32 x, qint32 y, bool topLevel, qint32 state, double scale, double c, double s, qint32 cross)
{
    if (busy)
        return;
    busy = true;
    // The flag is cleared by a destructor, so it is reset on each way out, also when painting
    // throws. Left set, the block would not be painted again.
    struct TBusyEnd {
        bool &Flag;
        ~TBusyEnd() { Flag = false; }
    } end{busy};
    PaintPicture(picture, device, x, y, scale, c, s);
    if (topLevel && state == 32) {
        QPainter &painter = device.Painter();
        const QPen old = painter.pen();
        QPen pen = old;
        pen.setStyle(Qt::SolidLine);
        painter.setPen(pen);
        // PaintPicture has restored the painter, so the turn and the shift are applied to each
        // point by hand. The crosses therefore stay upright on a turned block.
        for (qint32 i = 0; i < points.Count(); ++i)
            if (auto *p = dynamic_cast<TRelativeInsertionPointObject *>(points.At(i)))
                if (p->GetOptions() & TRelativeInsertionPointObject::poDrawPoint)
                    DrawCross(painter, RotatePoint(p->GetX(), p->GetY(), c, s) + QPoint(x, y), cross);
        painter.setPen(old);
    }
}

} // namespace

void TCatBlockItem::DrawAt(TDrawDevice &device, qint32 x, qint32 y, bool topLevel, qint32 state, double scale) const
{
    // FBusy belongs to the entry and not to the placed object, so a block reached again through
    // its own drawing is recognised at whatever depth. The cosine 1 and sine 0 stand for an
    // unturned block.
    if (FPicture)
        PaintBlock(FBusy, *FPicture, *FInsertionPoints, device, x, y, topLevel, state, scale, 1, 0, 4);
}

void TCatBlockItem::DrawRotated(TDrawDevice &device, qint32 x, qint32 y, bool topLevel, qint32 state, double scale,
                                double c, double s, double) const
{
    if (FPicture)
        PaintBlock(FBusy, *FPicture, *FInsertionPoints, device, x, y, topLevel, state, scale, c, s, 6);
}

void TCatBlockItem::DrawAtAngle(TDrawDevice &device, qint32 x, qint32 y, qint32 state, double scale,
                                double angle) const
{
    // The angle is in radians, as the standard cosine and sine expect. The false keeps the crosses
    // at the insertion points away.
    DrawRotated(device, x, y, false, state, scale, std::cos(angle), std::sin(angle), angle);
}

void TCatBlockItem::Draw(TDrawDevice &device, qint32 x, qint32 y, double scale) const
{
    DrawAt(device, x, y, false, 1, scale);
}

void TCatBlockItem::DrawTransformed(TDrawDevice &device, qint32 x, qint32 y, bool withoutOwner, qint32 state,
                                    double scale, double c, double s, double angle) const
{
    // The flag for an object without owner arrives as topLevel, so a moving block shows its
    // crosses when it is not attached to anything.
    DrawRotated(device, x, y, withoutOwner, state, scale, c, s, angle);
}

// ------------------------------------------------------------------ picking

qint32 TCatBlockItem::PointDistance(qint32 dx, qint32 dy, bool includeAll) const
{
    // Takes the point relative to the block origin. The box distance is the cheap first test and
    // already the answer when precise measuring is off or the point is beyond the ignore distance;
    // the drawing's objects are measured in the remaining cases.
    qint32 best = RectDistance(FExtents, dx, dy);
    if (!GetPrecDistCalc() || best >= GlobalDrawConfig().GetIgnoreDistance())
        return best;
    qint32 precise = FPicture ? FPicture->NearestDistance(dx, dy, GlobalDrawConfig().GetIgnoreDistance()) : UndefInt;
    // Nothing found near the point counts as the largest distance. A point inside the box but away
    // from the lines is thus not reported as near the block.
    if (precise == UndefInt || precise < 0)
        precise = 2147483647;
    for (qint32 i = 0; i < FConnectionPoints->Count(); ++i) {
        auto *p = dynamic_cast<TRelativeInsertionPointObject *>(FConnectionPoints->At(i));
        if (!p || !(p->GetOptions() & TRelativeInsertionPointObject::poDistance))
            continue;
        if (!includeAll && p->IsInsertionReference())
            continue;
        // A QRect of width and height 1 covers exactly one coordinate, so this is the distance to
        // the point itself.
        precise = std::min(precise, RectDistance(QRect(p->GetX(), p->GetY(), 1, 1), dx, dy));
    }
    return precise;
}

qint32 TCatBlockItem::DistanceAt(qint32 px, qint32 py, bool includeAll, qint32 x, qint32 y) const
{
    return PointDistance(qint32(qint64(px) - x), qint32(qint64(py) - y), includeAll);
}

qint32 TCatBlockItem::DistanceRotated(qint32 px, qint32 py, bool includeAll, qint32 x, qint32 y, double c,
                                      double s) const
{
    // Instead of turning the drawing, the asked point is turned back by the opposite angle, which
    // is what the negated sine does. The stored extents and objects can then be used unturned.
    const QPoint local = RotatePoint(qint32(qint64(px) - x), qint32(qint64(py) - y), c, -s);
    return PointDistance(local.x(), local.y(), includeAll);
}

bool TCatBlockItem::InsideRectAt(const QRect &rect, qint32 x, qint32 y) const
{
    return rect.contains(FExtents.topLeft() + QPoint(x, y)) && rect.contains(FExtents.bottomRight() + QPoint(x, y));
}

bool TCatBlockItem::InsideRectRotated(const QRect &rect, qint32 x, qint32 y, double c, double s) const
{
    // The bounding box of the four turned corners lies inside the rectangle exactly when all the
    // corners do, so two of its corners are enough for the test.
    const QRect box = BoundsOf(TurnedCorners(FExtents, x, y, c, s));
    return rect.contains(box.topLeft()) && rect.contains(box.bottomRight());
}

bool TCatBlockItem::MeetsRectAt(const QRect &rect, qint32 x, qint32 y) const
{
    return rect.intersects(FExtents.translated(x, y));
}

bool TCatBlockItem::MeetsRectRotated(const QRect &rect, qint32 x, qint32 y, double c, double s) const
{
    const auto corners = TurnedCorners(FExtents, x, y, c, s);
    const QRect box = BoundsOf(corners);
    // Containment is decided first, because a box wholly inside another has no crossing edges and
    // the test below would miss it.
    if ((rect.contains(box.topLeft()) && rect.contains(box.bottomRight()))
        || (box.contains(rect.topLeft()) && box.contains(rect.bottomRight())))
        return true;
    if (!box.intersects(rect))
        return false;
    const QPointF r[4] = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    // Each of the four turned edges is tried against each edge of the rectangle. The remainder
    // closes the outline from the last corner to the first.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (SegmentsCross(corners[i], corners[(i + 1) % 4], r[j], r[(j + 1) % 4]))
                return true;
    return false;
}

void TCatBlockItem::AddToRegionAt(TUpdateRegion &region, qint32 x, qint32 y, bool withPointExtents) const
{
    const QRect r = (withPointExtents ? FPointExtents : FExtents).translated(x, y);
    region.AddRect(r.left(), r.top(), r.right(), r.bottom());
}

void TCatBlockItem::AddToRegionRotated(TUpdateRegion &region, qint32 x, qint32 y, bool withPointExtents, double c,
                                       double s) const
{
    const auto corners = TurnedCorners(withPointExtents ? FPointExtents : FExtents, x, y, c, s);
    region.AddRect(corners[0].x(), corners[0].y(), corners[2].x(), corners[2].y());
    region.AddRect(corners[1].x(), corners[1].y(), corners[3].x(), corners[3].y());
}

qint32 TCatBlockItem::DistanceTo(const TGraphObject &instance, qint32 x, qint32 y, double c, double s) const
{
    // Insertion references among the connection points are left out here, so a placed block is not
    // picked by them.
    return DistanceRotated(x, y, false, instance.GetX(), instance.GetY(), c, s);
}

bool TCatBlockItem::IntersectsRect(const TGraphObject &instance, const QRect &rect, double c, double s) const
{
    return MeetsRectRotated(rect, instance.GetX(), instance.GetY(), c, s);
}

// ------------------------------------------------------------------ grips and connections

void TCatBlockItem::CreateGrips(TGraphObject &instance, TVectPicture &picture, double c, double s, double)
{
    // The new grips are put behind those the picture already has. The place moves on just when a
    // grip is really made, so skipped points leave no gaps.
    qint32 place = picture.GetGripCount() + 1;
    for (qint32 i = 0; i < FGripPoints->Count(); ++i) {
        auto *point = dynamic_cast<TRelativeSimpleInsertionPointObject *>(FGripPoints->At(i));
        if (!point)
            continue;
        const QPoint at = RotatePoint(point->GetX(), point->GetY(), c, s) + QPoint(instance.GetX(), instance.GetY());
        // In a mirrored copy the points lie mirrored. Negating y for mkH and x for mkV undoes
        // this, so the mirror grips get the angle of the unmirrored block, while the grip itself
        // is placed by the coordinates as stored.
        QPoint mirrored(point->GetX(), point->GetY());
        if (FMirrorKind & mkH)
            mirrored.setY(-mirrored.y());
        if (FMirrorKind & mkV)
            mirrored.setX(-mirrored.x());
        qint32 kind = 0, id = 0;
        double angle = 0;
        switch (point->GetObjClass()) {
        case TRelativeMirrorHPointObject::KObjClass:
            kind = 5, id = 0x7FFFFFFD, angle = SegmentAngle(0, 0, mirrored.x(), mirrored.y());
            break;
        case TRelativeMirrorVPointObject::KObjClass:
            kind = 6, id = 0x7FFFFFFE, angle = SegmentAngle(0, 0, mirrored.x(), mirrored.y());
            break;
        case TRelativeRotatePointObject::KObjClass:
            // An attached object gets no turning grip. The continue belongs to the loop and not to
            // the switch, so it skips the whole point.
            if (instance.GetOwnerObject())
                continue;
            kind = 4, id = 0x7FFFFFFC, angle = SegmentAngle(0, 0, point->GetX(), point->GetY());
            break;
        default: {
            auto *selector = dynamic_cast<TRelativeSelectorPointObject *>(point);
            if (!selector)
                continue;
            // A negative stored type becomes kind 0. Kind 1 has a fixed id and the others use
            // their order, by which FindGripPoint finds the selector again. The fixed ids lie at
            // the top of the qint32 range, so orders must stay well below them.
            kind = selector->GetStoredTyp() < 0 ? 0 : selector->GetStoredTyp();
            id = kind == 1 ? 0x7FFFFFF8 : selector->GetOrder();
        }
        }
        auto *grip = new TSelector(&instance, angle, kind, id, at.x(), at.y());
        grip->Angle = angle;
        // Param1 is an integer and carries the angle in millionths of a radian: 0.5 becomes
        // 500000.
        grip->Param1 = RoundReal(angle * 1e6);
        picture.SetGrip(place++, grip);
    }
}

// Answers the first selector of that order, or null. Mirror and turning points are passed over,
// even if their order is the same.
TRelativeSelectorPointObject *TCatBlockItem::FindGripPoint(qint32 order) const
{
    for (qint32 i = 0; i < FGripPoints->Count(); ++i)
        if (auto *p = dynamic_cast<TRelativeSelectorPointObject *>(FGripPoints->At(i)))
            if (p->GetOrder() == order)
                return p;
    return nullptr;
}

TRelativeInsertionPointObject *TCatBlockItem::FindInsertionPoint(TGraphObject &blockObject, qint32 distance,
                                                                 double scale, TGraphObject *&found,
                                                                 const TGraphObject *excluded) const
{
    found = nullptr;
    TVectPicture *picture = VectPictureOf(&blockObject);
    if (!picture)
        return nullptr;
    // The search distance depends on the zoom, so the radius in drawing units has to be worked out
    // for each call. An object outside any drawing has no layers to search and is answered with
    // null before this.
    const qint32 radius = RoundReal(ZoomSearchDistance(distance, scale));
    const double angle = blockObject.GetTotalAngle(), c = std::cos(angle), s = std::sin(angle);
    for (qint32 i = 0; i < FInsertionPoints->Count(); ++i) {
        auto *point = dynamic_cast<TRelativeInsertionPointObject *>(FInsertionPoints->At(i));
        if (!point)
            continue;
        // A point at the block origin takes the object's position directly; turning it would give
        // the same place.
        const QPoint at = (point->GetX() == 0 && point->GetY() == 0)
                              ? QPoint(blockObject.GetX(), blockObject.GetY())
                              : RotatePoint(point->GetX(), point->GetY(), c, s)
                                    + QPoint(blockObject.GetX(), blockObject.GetY());
        TLayer *layer = point->FindLayer(*picture);
        if (!layer)
            continue;
        // A group carrying the block lies on the layer around it: it is looked past.
        TGraphObject *object = layer->FindNearestObject(at.x(), at.y(), false, radius,
                                                        excluded ? excluded : &blockObject);
        // The nearest object counts only within the search radius.
        if (!object || object == &blockObject || object == excluded || object->DistanceTo(at.x(), at.y()) > radius)
            continue;
        // A negative related class accepts any object. Otherwise the object's class has to match
        // either the full number or its byte form.
        if (point->GetRelatedClass() >= 0 && object->GetObjClass() != point->RelatedClassByte()
            && object->GetObjClass() != point->GetRelatedClass())
            continue;
        // The types are compared when both the block object and the point have one; if either is
        // undefined, the type does not matter.
        if (blockObject.GetTyp() != UndefInt && point->GetObjectType() != UndefInt
            && object->GetTyp() != point->GetObjectType())
            continue;
        // The first point in order that finds a fitting object ends the search, even if a later
        // one would find something closer.
        found = object;
        // A point without the X and Y options gives way to another one of the same layer and
        // related class that has one of them. The object found stays the one found through the
        // first point.
        if (!(point->GetOptions() & (TRelativeInsertionPointObject::poX | TRelativeInsertionPointObject::poY)))
            for (qint32 j = 0; j < FInsertionPoints->Count(); ++j) {
                auto *other = dynamic_cast<TRelativeInsertionPointObject *>(FInsertionPoints->At(j));
                if (other && other->GetLayerId() == point->GetLayerId()
                    && other->GetRelatedClass() == point->GetRelatedClass()
                    && (other->GetOptions() & (TRelativeInsertionPointObject::poX | TRelativeInsertionPointObject::poY)))
                    return other;
            }
        return point;
    }
    return nullptr;
}

// An undefined class or type on the point accepts everything, as does an undefined type on the
// instance. The type is compared with that of the asking object, while the instance's own type
// merely decides whether to compare.
bool TCatBlockItem::AcceptsConnection(const TRelativeInsertionPointObject &point, const TGraphObject &instance,
                                      const TGraphObject &asking) const
{
    if (point.GetRelatedClass() >= 0 && point.RelatedClassByte() != asking.GetObjClass())
        return false;
    if (instance.GetTyp() != UndefInt && point.GetObjectType() != UndefInt && point.GetObjectType() != asking.GetTyp())
        return false;
    return true;
}

bool TCatBlockItem::HasMatchingConnectionPoint(const TGraphObject &instance, const TGraphObject &other) const
{
    for (qint32 i = 0; i < FConnectionPoints->Count(); ++i)
        if (auto *p = dynamic_cast<TRelativeInsertionPointObject *>(FConnectionPoints->At(i)))
            if (AcceptsConnection(*p, instance, other))
                return true;
    return false;
}

bool TCatBlockItem::FindConnectionPoint(TGraphObject &instance, TGraphObject *asking, QPoint &p, double c, double s,
                                        bool, TGraphObject *&point) const
{
    point = nullptr;
    if (!asking)
        return false;
    // The point p is relative to the block's position on the way in and on the way out, so the
    // caller has to subtract and add that position. It is changed on success alone.
    const QPoint local = RotatePoint(p.x(), p.y(), c, -s);
    qint64 best = -1;
    TRelativeInsertionPointObject *chosen = nullptr;
    for (qint32 i = 0; i < FConnectionPoints->Count(); ++i) {
        auto *cp = dynamic_cast<TRelativeInsertionPointObject *>(FConnectionPoints->At(i));
        if (!cp || !AcceptsConnection(*cp, instance, *asking))
            continue;
        const qint64 dx = qint64(cp->GetX()) - local.x(), dy = qint64(cp->GetY()) - local.y();
        // Squares are compared in 64 bits, which avoids the root. The strict comparison lets the
        // point of lower order win at equal distance. No limit applies here, so the caller has to
        // judge whether the point is close enough.
        const qint64 d = dx * dx + dy * dy;
        if (best < 0 || d < best) {
            best = d;
            chosen = cp;
        }
    }
    if (!chosen)
        return false;
    p = RotatePoint(chosen->GetX(), chosen->GetY(), c, s);
    point = chosen;
    return true;
}

bool TCatBlockItem::GetBlockPoints(const TGraphObject &blockObject, qint32 group, TBlockPointsRecord &record,
                                   bool clearFirst) const
{
    // Without clearing, the points are added to what the record holds, so several blocks can fill
    // one record together.
    if (clearFirst)
        ClearBlockPointsRecord(record);
    const double angle = blockObject.GetTotalAngle(), c = std::cos(angle), s = std::sin(angle);
    bool any = false;
    for (qint32 i = 0; i < FConnectionPoints->Count(); ++i) {
        auto *p = dynamic_cast<TRelativeInsertionPointObject *>(FConnectionPoints->At(i));
        if (!p || (group != UndefInt && p->GetConnPointsGroup() != group))
            continue;
        qint32 pair = -1;
        // The point ids choose the place in the record: 5 and 105 go to 0, 6 and 106 to 1, 10 and
        // 110 to 3. Other ids count just when the related class is 64 and go to 4. If two points
        // share a place, the later one overwrites the earlier.
        switch (p->GetPointId()) {
        case 5: case 105: pair = 0; break;
        case 6: case 106: pair = 1; break;
        case 10: case 110: pair = 3; break;
        default: pair = p->GetRelatedClass() == 64 ? 4 : -1;
        }
        if (pair < 0)
            continue;
        const QPoint at = RotatePoint(p->GetX(), p->GetY(), c, s) + QPoint(blockObject.GetX(), blockObject.GetY());
        record.X[pair] = at.x();
        record.Y[pair] = at.y();
        if (pair < 2)
            record.Side[pair] = p->GetPipeSide();
        any = true;
    }
    // Found is set but not reset here, so a block without matching points leaves the success of an
    // earlier one standing in a shared record.
    if (any)
        record.Found = true;
    return any;
}

// ------------------------------------------------------------------ catalogue rows

void TCatBlockItem::DrawCatItemBlock(const TLinesItem *item, QPainter &painter, const QRect &rect, qint32 margin)
{
    const auto *entry = dynamic_cast<const TCatBlockItem *>(item);
    if (entry && entry->FPicture) {
        entry->FPicture->PaintFitted(painter, rect, margin);
        return;
    }
    // An item that is no block, or a block without drawing, is shown as a single diagonal line.
    painter.drawLine(rect.topLeft(), rect.bottomRight());
}

void TCatBlockItem::DrawCatItemRowWithBlock(QPainter &canvas, TLinesItem *item, quint32 state, const QRect &rect)
{
    if (!item)
        return;
    canvas.save();
    // The painter is restored by a destructor, so pen and brush return to the caller's state even
    // if drawing the row throws.
    struct TRestore {
        QPainter &Canvas;
        ~TRestore() { Canvas.restore(); }
    } restore{canvas};
    const bool selected = state & idsSelected;
    // System colours: 5 window, 8 window text, 14 highlight text, 15 button face, 22 light 3D.
    if (selected) {
        canvas.setPen(ToQColor(GetItemBackColor(true, true, false)));
    } else {
        canvas.setPen(SysQColor(15));
        canvas.drawLine(rect.left(), rect.bottom() + 1, rect.right(), rect.bottom() + 1);
        canvas.setPen(SysQColor(state & idsHot ? 22 : 5));
    }
    canvas.setBrush(Qt::NoBrush);
    // QPainter draws the outline of a rectangle one pixel beyond its width and height, so the size
    // is reduced by 1 to keep the frame inside the row.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    const QPixmap *glyph = item->GetGlyph();
    // The text band is as high as the larger of a text line and the glyph with 2 pixels added: a
    // text of 15 and a glyph of 16 give 18. The picture gets the rest of the row, held at 0 when
    // the row is lower than the band.
    const int band = std::max(QFontMetrics(canvas.font()).size(0, QStringLiteral("Wy")).height(),
                              glyph && !glyph->isNull() ? glyph->height() + 2 : 0);
    DrawCatItemBlock(item, canvas, QRect(inner.left(), inner.top() + band, inner.width(), std::max(0, inner.height() - band)),
                     10);
    canvas.setPen(SysQColor(selected ? 14 : 8));
    // Catalogue items show their list text; any other item falls back to its symbol text.
    const auto *catItem = dynamic_cast<const TCatItem *>(item);
    DrawTextWithGlyph(canvas, 2, QRect(inner.left(), inner.top(), inner.width(), band), 0, 0,
                      state & (idsSelected | idsGrayed | idsDisabled), iaLeft,
                      catItem ? catItem->GetListText() : item->GetSymbolText(),
                      glyph ? glyph->toImage() : QImage());
}

QRect TCatBlockItem::FitRect(const QRect &rect, qint32 margin) const
{
    // Without a drawing the given rectangle comes back unchanged, also without the margin.
    return FPicture ? FPicture->FitRectToPicture(rect, margin) : rect;
}

QRectF TCatBlockItem::PictureExtents() const { return QRectF(FExtents); }

void TCatBlockItem::DrawPicture(QPainter &painter, const QRectF &rect) const
{
    DrawCatItemBlock(this, painter, rect.toRect(), 5);
}

// ------------------------------------------------------------------ scaled entries

TCatScaledBlockItem *TCatScaledBlockItem::Create(TCatBlockItem *source, quint8 kind)
{
    auto *entry = new TCatScaledBlockItem();
    entry->InitNew(kind);
    entry->FSourceBlock = source;
    entry->ScaleBlock(1.0, 1.0);
    return entry;
}

void TCatScaledBlockItem::ScaleBlock(double sx, double sy)
{
    // Unchanged factors end here, which saves the copy through the stream and the rebuild of the
    // mirrored copies.
    if (sx == FScaleX && sy == FScaleY)
        return;
    FScaleX = sx;
    FScaleY = sy;
    // Each scaling starts from a fresh copy of the source, so the factors are absolute: 2 followed
    // by 3 gives three times the source, not six, and rounding does not add up. Without a source
    // the present drawing is scaled further.
    if (FSourceBlock)
        FSourceBlock->GetCopy(this);
    TCatBlockItem::ScaleBlock(sx, sy);
}

void TCatScaledBlockItem::CopyFieldsTo(TStreamableObject &target)
{
    TCatBlockItem::CopyFieldsTo(target);
    auto &entry = static_cast<TCatScaledBlockItem &>(target);
    // The copy refers to the same source block, so a later change of its factors starts from there
    // and not from the entry it was copied from.
    entry.FSourceBlock = FSourceBlock;
    entry.FScaleX = FScaleX;
    entry.FScaleY = FScaleY;
}

// ------------------------------------------------------------------ file signatures

TFileVerInfo &BlockCatalogueVerInfo()
{
    // Created at the first call and shared from then on. The signatures are listed from the
    // highest number to the lowest, and a new one should keep to that order.
    static TFileVerInfo info({QStringLiteral("ZEZOZIZU4.00"), QStringLiteral("PLVSYSBL1.51"),
                              QStringLiteral("PLVSYSBL1.50"), QStringLiteral("PLVSYSBL1.10"),
                              QStringLiteral("PLVSYSBL1.00")});
    return info;
}

TFileVerInfo &SystemBlockCatalogueVerInfo()
{
    static TFileVerInfo info({QStringLiteral("SYSBLOCK4.00"), QStringLiteral("SYSBLOCK1.50"),
                              QStringLiteral("SYSBLOCK1.10"), QStringLiteral("SYSBLOCK1.00")});
    return info;
}

void InstallCatBlockServices()
{
    // Lets the catalogue code create block entries without knowing this class. The kind is cut to
    // one byte, and the caller owns the entry returned. The installation has to run before the
    // catalogue code asks for these services.
    CatBlockServices().NewBlockItem = [](qint32 kind) -> TCatItem * { return TCatBlockItem::CreateNew(quint8(kind)); };
    CatBlockServices().BlockCatalogueFormat = [] { return &BlockCatalogueVerInfo(); };
}
