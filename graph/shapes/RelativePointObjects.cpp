/*
 * Loads, stores, copies and draws the marker points of a block's drawing. The simple insertion
 * point carries the common behaviour and asks the virtual ClassCode and MarkerSymbol for what
 * differs, so most derived classes supply just those two. Insertion and connection points add a
 * record that refers to a layer and an object class, whose numbers are translated when the stream
 * has an older signature. Each Load reads its fields in the order the matching Store writes them,
 * after the base class's record. One connection point is shared by the whole program as a place to
 * return computed positions.
 */
#include "graph/shapes/RelativePointObjects.h"

#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/LayerIds.h"
#include "graph/objects/ObjClassIds.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"

ZRG_STREAM_CLASS_SHORT(TRelativeSimpleInsertionPointObject, TSimpleBlockObject,
                       TRelativeSimpleInsertionPointObject::KCode, 0)
ZRG_STREAM_CLASS(TRelativeMirrorHPointObject, TRelativeSimpleInsertionPointObject, TRelativeMirrorHPointObject::KCode)
ZRG_STREAM_CLASS(TRelativeMirrorVPointObject, TRelativeSimpleInsertionPointObject, TRelativeMirrorVPointObject::KCode)
ZRG_STREAM_CLASS(TRelativeRotatePointObject, TRelativeSimpleInsertionPointObject, TRelativeRotatePointObject::KCode)
ZRG_STREAM_CLASS(TRelativeInsertionPointObject, TRelativeSimpleInsertionPointObject,
                 TRelativeInsertionPointObject::KCode)
ZRG_STREAM_CLASS(TRelativeConnectionPointObject, TRelativeInsertionPointObject,
                 TRelativeConnectionPointObject::KCode)
ZRG_STREAM_CLASS(TRelativeSelectorPointObject, TRelativeSimpleInsertionPointObject,
                 TRelativeSelectorPointObject::KCode)

namespace {
// The 64-bit type makes the subtractions in both conversions below run in 64 bits, where the
// negated extremes of a 32-bit value still fit.
constexpr qint64 KFirstVariantClass = 130;
} // namespace

// ------------------------------------------------------------------ simple insertion point

TRelativeSimpleInsertionPointObject::TRelativeSimpleInsertionPointObject(qint32 x, qint32 y)
    : TSimpleBlockObject(x, y, false)
{
    // Virtual calls in a constructor do not reach derived classes, so ClassCode would not help
    // here; each derived constructor sets its own code after this one.
    SetObjClass(KObjClass);
}

void TRelativeSimpleInsertionPointObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TSimpleBlockObject::Load(stream);
    // Once the object is built the virtual call gives the real class's code, so this one line
    // serves the derived classes too.
    SetObjClass(ClassCode());
    Spare = UndefReal;
}

void TRelativeSimpleInsertionPointObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TSimpleBlockObject::LoadOld(stream);
    SetObjClass(ClassCode());
    Spare = UndefReal;
}

void TRelativeSimpleInsertionPointObject::CopyFieldsTo(TStreamableObject &target)
{
    TSimpleBlockObject::CopyFieldsTo(target);
    // The cast is unchecked: target must be of this class or one derived from it. The same holds
    // for the other CopyFieldsTo methods here.
    static_cast<TRelativeSimpleInsertionPointObject &>(target).Spare = Spare;
}

// Looks the block up by name at each call, so a selector point whose kind changes gets its new
// marker without further work.
TDrawnBlock *TRelativeSimpleInsertionPointObject::GetBlock() const { return SystemBlock(MarkerSymbol()); }

void TRelativeSimpleInsertionPointObject::Draw(TDrawDevice &device, double scale) const
{
    if (DrawingContext().Exporting)
        return;
    // A point without a layer, or on a layer without a drawing, leaves picture null and gets the
    // cross, unless blocks are being edited.
    const auto *layer = dynamic_cast<const TLayer *>(GetLayer());
    const TVectPicture *picture = layer ? layer->GetVectPicture() : nullptr;
    if ((picture && picture->BlockSymbol) || BlockEditingDrawing()) {
        TSimpleBlockObject::Draw(device, scale);
        return;
    }
    // The arguments run x1, y1, y2, x2. A point at (10, 20) gives a line from (6, 20) to (14, 20)
    // and one from (10, 16) to (10, 24).
    DrawSegment(device, GetX() - 4, GetY(), GetY(), GetX() + 4);
    DrawSegment(device, GetX(), GetY() - 4, GetY() + 4, GetX());
}

void TRelativeSimpleInsertionPointObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TSimpleBlockObject::AddToUpdateRegion(region);
    // Both areas are added whichever marker is drawn, so the region does not depend on the drawing
    // mode.
    region.AddRect(GetX() - 4, GetY() - 4, GetX() + 4, GetY() + 4);
}

// ------------------------------------------------------------------ RelatedClass in streams

qint32 EncodeRelatedClass(qint32 value, qint32 readIndex)
{
    // Negative values, such as the initial -1, are not class numbers and skip the older numbering;
    // they reach the end unchanged.
    if (readIndex < 0 && value >= 0)
        return OldObjClassFromNew(value);
    // The two shifted ranges do not meet: 130 becomes -100000 and 131 becomes -100001, while 60 to
    // 129 become -10000 to -10069. DecodeRelatedClass can therefore tell them apart by size alone.
    if (value >= KFirstVariantClass)
        return qint32(KFirstVariantClass - qint64(value) - 100000);
    if (value >= 60)
        return -value - 9940;
    return value;
}

qint32 DecodeRelatedClass(qint32 stored, qint32 readIndex)
{
    if (readIndex < 0 && stored >= 0)
        return NewObjClassFromOld(stored);
    // The undefined marker is returned before the range tests can turn it into a class number.
    if (stored == UndefInt)
        return stored;
    qint64 value = stored;
    // The lower range must be tested first, because its values also satisfy the second test.
    // -100000 gives 130, -10069 gives 129 and a plain 81 gives 61.
    if (stored <= -100000)
        value = KFirstVariantClass - qint64(stored) - 100000;
    else if (stored <= -10000)
        value = -qint64(stored) - 9940;
    else if (stored > 80)
        value = stored - 20;
    // Every stored value decodes into the 32-bit range.
    return qint32(value);
}

// ------------------------------------------------------------------ insertion point

TRelativeInsertionPointObject::TRelativeInsertionPointObject(qint32 x, qint32 y)
    : TRelativeSimpleInsertionPointObject(x, y)
{
    SetObjClass(KObjClass);
}

void TRelativeInsertionPointObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRelativeSimpleInsertionPointObject::Load(stream);
    // The read index applies to both LayerId and RelatedClass; a negative LayerId is kept as it
    // is.
    const qint32 index = stream.ReadIndex();
    FLayerId = stream.ReadInteger();
    if (index < 0 && FLayerId >= 0)
        FLayerId = NewLayerIdFromOld(FLayerId);
    FRelatedClass = DecodeRelatedClass(stream.ReadInteger(), index);
    FObjectType = stream.ReadInteger();
    FPointId = stream.ReadInteger();
    FD_ConnPointsGroup = stream.ReadInteger();
    FOrder = stream.ReadInteger();
    FRotAngleRad = stream.ReadDouble();
    FOptions = stream.ReadInteger();
    // The remembered index belonged to the previous LayerId, so the next FindLayer has to search
    // again.
    FLayerIndex = -1;
}

void TRelativeInsertionPointObject::Store(TObjectStream &stream)
{
    TRelativeSimpleInsertionPointObject::Store(stream);
    // Writing also goes by the stream's read index, so the numbers land in the numbering that Load
    // expects for the same signature.
    const qint32 index = stream.ReadIndex();
    stream.WriteInteger(index < 0 && FLayerId >= 0 ? OldLayerIdFromNew(FLayerId) : FLayerId);
    stream.WriteInteger(EncodeRelatedClass(FRelatedClass, index));
    stream.WriteInteger(FObjectType);
    stream.WriteInteger(FPointId);
    stream.WriteInteger(FD_ConnPointsGroup);
    stream.WriteInteger(FOrder);
    stream.WriteDouble(FRotAngleRad);
    stream.WriteInteger(FOptions);
}

void TRelativeInsertionPointObject::CopyFieldsTo(TStreamableObject &target)
{
    TRelativeSimpleInsertionPointObject::CopyFieldsTo(target);
    auto &t = static_cast<TRelativeInsertionPointObject &>(target);
    t.FLayerId = FLayerId;
    t.FRelatedClass = FRelatedClass;
    t.FObjectType = FObjectType;
    t.FPointId = FPointId;
    t.FD_ConnPointsGroup = FD_ConnPointsGroup;
    t.FOrder = FOrder;
    t.FOptions = FOptions;
    t.FRotAngleRad = FRotAngleRad;
    // The copy may end up in another drawing, so it starts without a remembered layer index.
    t.FLayerIndex = -1;
}

quint8 TRelativeInsertionPointObject::RelatedClassByte() const
{
    if (FRelatedClass == UndefInt || FRelatedClass < 0 || FRelatedClass > 255)
        return 255;
    // Folding makes room for the higher classes: 130 becomes 60 and 255 becomes 185.
    return quint8(FoldObjClass(FRelatedClass));
}

bool TRelativeInsertionPointObject::IsInsertionReference() const
{
    switch (FPointId) {
    case 10: case 11: case 12: case 110: case 111: case 112: return true;
    default: return false;
    }
}

qint32 TRelativeInsertionPointObject::GetPipeSide() const
{
    // The first bit found wins, so left and top set together give 1.
    if (FOptions & poPipeLeft)
        return 1;
    if (FOptions & poPipeRight)
        return 2;
    if (FOptions & poPipeTop)
        return 3;
    if (FOptions & poPipeBottom)
        return 4;
    return 0;
}

TLayer *TRelativeInsertionPointObject::FindLayer(const TVectPicture &picture) const
{
    // The remembered index is only a hint: it is checked against the layer count and the id at
    // each call, so removed or reordered layers, or a different drawing, lead to a new search. The
    // range test has to precede the access to the layer.
    if (FLayerIndex >= 0 && FLayerIndex < picture.LayerCount() && picture.Layer(FLayerIndex)->GetId() == FLayerId)
        return picture.Layer(FLayerIndex);
    FLayerIndex = -1;
    // With duplicate ids the first layer is taken. When none matches, the index stays -1 and the
    // next call searches again.
    for (qint32 i = 0; i < picture.LayerCount(); ++i)
        if (picture.Layer(i)->GetId() == FLayerId) {
            FLayerIndex = i;
            return picture.Layer(i);
        }
    return nullptr;
}

// ------------------------------------------------------------------ connection and selector points

TRelativeConnectionPointObject::TRelativeConnectionPointObject(qint32 x, qint32 y)
    : TRelativeInsertionPointObject(x, y)
{
    SetObjClass(KObjClass);
    // Adds to the default poX and poY, giving 0x0103. Load later replaces the whole set with the
    // stored one.
    SetOptions(GetOptions() | poDistance);
}

void TRelativeSelectorPointObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TRelativeSimpleInsertionPointObject::Load(stream);
    FOrder = stream.ReadInteger();
}

void TRelativeSelectorPointObject::Store(TObjectStream &stream)
{
    TRelativeSimpleInsertionPointObject::Store(stream);
    stream.WriteInteger(FOrder);
}

void TRelativeSelectorPointObject::CopyFieldsTo(TStreamableObject &target)
{
    TRelativeSimpleInsertionPointObject::CopyFieldsTo(target);
    static_cast<TRelativeSelectorPointObject &>(target).FOrder = FOrder;
}

QString TRelativeSelectorPointObject::MarkerSymbol() const
{
    // The kinds are those given to grips: TRectangleObject uses 0 at corners, 11 at the left and
    // right midpoints and 12 at the top and bottom ones.
    switch (GetStoredTyp()) {
    case 0: return QStringLiteral("STANDARDPOINT");
    case 1: return QStringLiteral("ALIGNPOINT");
    case 11: return QStringLiteral("HMOVEONLYPOINT");
    case 12: return QStringLiteral("VMOVEONLYPOINT");
    default: return QStringLiteral("NOBLOCK");
    }
}

// Callers get the same object each time and must neither delete it nor rely on its values after
// another connection query. Fields a caller does not write keep what was last put there.
TRelativeConnectionPointObject &SharedConnectionPoint()
{
    // Made on first use and kept for the whole run.
    static auto *point = new TRelativeConnectionPointObject();
    return *point;
}
