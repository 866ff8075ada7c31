/*
 * Blocks that draw a catalogue entry, with mirroring, rotation, fixed size and automatic
 * connection to neighbouring objects. A symbol is resolved to an entry, the mirror flags pick the
 * mirrored variant of that entry, and Recalculate repeats this whenever flags or symbol change.
 * The total angle feeds a cached sine and cosine, so ComputeSinCos has to follow a change of the
 * own or the added rotation. Connectable blocks are queued on insertion, look for a partner in
 * ConnectEnds, and afterwards follow its angle and insertion point. The free functions work on
 * plain graph objects and receive the turning step as a callback.
 */
#include "graph/blocks/BlockObject.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlocksGroup.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/shapes/DrawingRoutines.h"
#include "graph/document/GraphClipBoard.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/objects/ShapeHints.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/VectPicture.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamRegistry.h"
#include "lib/text/NumberedTexts.h"

#include <cmath>

// The custom block carries no code and is not registered below; the concrete classes each pass
// their KCode to the macro.
ZRG_STREAM_CLASS_INHERITED(TCustomBlockObject, TSimpleBlockObject)
ZRG_STREAM_CLASS(TCustomLinkedBlockObject, TCustomBlockObject, TCustomLinkedBlockObject::KCode)
ZRG_STREAM_CLASS(TBlockObject, TCustomLinkedBlockObject, TBlockObject::KCode)
ZRG_STREAM_CLASS(TConnectableBlockObject, TCustomLinkedBlockObject, TConnectableBlockObject::KCode)

void RegisterBlockObjectClasses()
{
    RegisterStreamClass<TCustomLinkedBlockObject>();
    RegisterStreamClass<TBlockObject>();
    RegisterStreamClass<TConnectableBlockObject>();
    RegisterStreamClass<TConnectableBlocksGroup>();
}

namespace {

// The entry that decides what a block may do: a mirrored copy answers for its base entry.
const TCatBlockItem *DecidingEntry(const TCatBlockItem *entry)
{
    return entry && entry->GetBaseEntry() ? entry->GetBaseEntry() : entry;
}

// Number of the text that GetBaseHint puts before the layer name.
constexpr qint64 KLayerText = 68181;

// Grip angles arrive as whole millionths of a radian: 1570796 becomes 1.570796, a quarter turn.
double GripAngle(qint32 param1) { return param1 / 1e6; }

// The group carrying a block: its searches look past it.
const TGraphObject *CarryingGroup(const TSimpleBlockObject &block)
{
    return dynamic_cast<const TCustomBlocksGroup *>(block.GetParent());
}

// A block carried by a group records no undo steps of its own: it connects placed on the drawing
// and is put back into the group's frame afterwards, and a step would outlive it with the group.
bool RecordsUndo(const TGraphObject &object, const TVectPicture &picture)
{
    const auto *block = dynamic_cast<const TSimpleBlockObject *>(&object);
    return picture.CanRecordUndo() && !(block && CarryingGroup(*block));
}

} // namespace

// ------------------------------------------------------------------ custom block

TCustomBlockObject::TCustomBlockObject(qint32 x, qint32 y, bool relative)
    : TSimpleBlockObject(x, y, relative), FFixedWidth(UndefInt), FFixedHeight(UndefInt)
{
}

// The order vertical flag, horizontal flag, angle is the stored format and must match
// WriteMirrorsAndAngle. A NaN or infinite angle is replaced by 0, because it would spread into
// every sine, cosine and position computed from it.
void ReadMirrorsAndAngle(TObjectStream &stream, bool &mirroredV, bool &mirroredH, double &angle)
{
    mirroredV = stream.ReadBoolean();
    mirroredH = stream.ReadBoolean();
    angle = stream.ReadDouble();
    if (!std::isfinite(angle))
        angle = 0;
}

void WriteMirrorsAndAngle(TObjectStream &stream, bool mirroredV, bool mirroredH, double angle)
{
    stream.WriteBoolean(mirroredV);
    stream.WriteBoolean(mirroredH);
    stream.WriteDouble(angle);
}

void TCustomBlockObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TSimpleBlockObject::Load(stream);
    ReadMirrorsAndAngle(stream, FMirroredV, FMirroredH, FAngle);
    // Sine and cosine are never both 0 for a real angle, so this pair marks the cache as empty.
    // GetAngleSin and GetAngleCos then compute it on first use, when the total angle is complete.
    FAngleSin = 0;
    FAngleCos = 0;
}

void TCustomBlockObject::Store(TObjectStream &stream)
{
    TSimpleBlockObject::Store(stream);
    WriteMirrorsAndAngle(stream, FMirroredV, FMirroredH, FAngle);
}

void TCustomBlockObject::CopyFieldsTo(TStreamableObject &target)
{
    TSimpleBlockObject::CopyFieldsTo(target);
    auto &t = static_cast<TCustomBlockObject &>(target);
    t.FAngle = FAngle;
    t.FMirroredV = FMirroredV;
    t.FMirroredH = FMirroredH;
    t.FAngleSin = FAngleSin;
    t.FAngleCos = FAngleCos;
    t.FFixedWidth = FFixedWidth;
    t.FFixedHeight = FFixedHeight;
}

// Null when the block is missing or is not a catalogue entry; callers have to handle both cases.
TCatBlockItem *TCustomBlockObject::GetBlockEntry() const { return dynamic_cast<TCatBlockItem *>(GetBlock()); }

qint32 TCustomBlockObject::BlockWidth() const
{
    const TCatBlockItem *entry = GetBlockEntry();
    return entry ? entry->Extents().right() - entry->Extents().left() : 0;
}

qint32 TCustomBlockObject::BlockHeight() const
{
    const TCatBlockItem *entry = GetBlockEntry();
    return entry ? entry->Extents().bottom() - entry->Extents().top() : 0;
}

// Works from the total angle, not from FAngle alone, so it also has to run after a change of the
// added rotation.
void TCustomBlockObject::ComputeSinCos()
{
    ExtentChanged();
    const double angle = GetTotalAngle();
    FAngleSin = std::sin(angle);
    FAngleCos = std::cos(angle);
}

double TCustomBlockObject::GetAngleSin() const
{
    if (FAngleSin == 0 && FAngleCos == 0)
        const_cast<TCustomBlockObject *>(this)->ComputeSinCos();
    return FAngleSin;
}

double TCustomBlockObject::GetAngleCos() const
{
    if (FAngleSin == 0 && FAngleCos == 0)
        const_cast<TCustomBlockObject *>(this)->ComputeSinCos();
    return FAngleCos;
}

// Sets the own rotation only; labels stay where they are, and RotateTo is the variant that takes
// them along. An entry without smooth rotation forces the angle to 0, whatever was asked for.
void TCustomBlockObject::SetRotation(double value)
{
    ExtentChanged();
    const TCatBlockItem *entry = DecidingEntry(GetBlockEntry());
    if ((entry && !entry->GetSmoothRotation()) || !std::isfinite(value))
        value = 0;
    value = NormalizedAngle(value);
    // Changes up to KMinAngleChange are dropped, which keeps rounding noise from altering the
    // stored angle.
    if (std::abs(value - FAngle) <= KMinAngleChange)
        return;
    FAngle = value;
    ComputeSinCos();
}

// Turns the labels' positions about the block's own position. With a delta of a quarter turn, a
// label at offset (10, 0) ends at offset (0, 10).
void TCustomBlockObject::TurnChildren(double delta)
{
    ExtentChanged();
    if (delta == 0)
        return;
    const double c = std::cos(delta), s = std::sin(delta);
    for (TGraphObject *label : Labels()) {
        const double dx = double(label->GetX()) - GetX(), dy = double(label->GetY()) - GetY();
        const qint32 nx = GetX() + RoundReal(c * dx - s * dy);
        const qint32 ny = GetY() + RoundReal(s * dx + c * dy);
        // The target nx, ny is fixed before this call, and the distance to move is taken after it.
        // The label therefore reaches its target even if the update shifts it.
        label->UpdateFromOwner();
        label->MoveRaw(nx - label->GetX(), ny - label->GetY());
    }
}

void TCustomBlockObject::RotateTo(double value)
{
    ExtentChanged();
    const double old = GetTotalAngle();
    SetRotation(value);
    // The labels turn by the change that really happened. SetRotation may refuse or normalise the
    // value, so the requested angle would not do here.
    TurnChildren(GetTotalAngle() - old);
}

// The pairing is crossed: the horizontal flag is governed by GetHasMirrorV and the vertical one by
// GetHasMirrorH. ResolveBlock pairs them the same way, so these places must change together.
// Without an entry, mirroring is allowed.
bool TCustomBlockObject::AllowsMirrorH() const
{
    const TCatBlockItem *entry = DecidingEntry(GetBlockEntry());
    return !entry || entry->GetHasMirrorV();
}

bool TCustomBlockObject::AllowsMirrorV() const
{
    const TCatBlockItem *entry = DecidingEntry(GetBlockEntry());
    return !entry || entry->GetHasMirrorH();
}

// Changes the flag and picks the matching entry without repainting; SetMirrorH wraps it for use on
// a visible block.
void TCustomBlockObject::StoreMirrorH(bool flag)
{
    ExtentChanged();
    flag = flag && AllowsMirrorH();
    if (flag == FMirroredH)
        return;
    FMirroredH = flag;
    Recalculate();
}

void TCustomBlockObject::StoreMirrorV(bool flag)
{
    ExtentChanged();
    flag = flag && AllowsMirrorV();
    if (flag == FMirroredV)
        return;
    FMirroredV = flag;
    Recalculate();
}

void TCustomBlockObject::SetMirrorH(bool flag)
{
    ExtentChanged();
    flag = flag && AllowsMirrorH();
    if (flag == FMirroredH)
        return;
    // The region collects the block's area before and after the change, since the mirrored entry
    // may cover a different area. Leaving out the first call would leave the old image on screen.
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    StoreMirrorH(flag);
    AddToUpdateRegion(region);
    InvalidateArea(region);
}

void TCustomBlockObject::SetMirrorV(bool flag)
{
    ExtentChanged();
    flag = flag && AllowsMirrorV();
    if (flag == FMirroredV)
        return;
    TUpdateRegion region(true);
    AddToUpdateRegion(region);
    StoreMirrorV(flag);
    AddToUpdateRegion(region);
    InvalidateArea(region);
}

// Reflects the block about the vertical line x = a. The flag toggles, or is cleared if the entry
// does not allow mirroring, and the angle changes sign because a reflection reverses the sense of
// rotation.
void TCustomBlockObject::MirrorH(qint32 a)
{
    ExtentChanged();
    FMirroredH = !GetMirrorH() && AllowsMirrorH();
    FAngle = NormalizedAngle(-FAngle);
    ComputeSinCos();
    const TCatBlockItem *before = GetBlockEntry();
    if (!before) {
        TPointObject::MirrorH(a);
        return;
    }
    // Must be read before TPointObject::MirrorH moves the block and Recalculate swaps the entry.
    const qint64 left = qint64(GetX()) + before->Extents().left();
    TPointObject::MirrorH(a);
    Recalculate();
    const TCatBlockItem *after = GetBlockEntry();
    const qint32 right = after ? after->Extents().right() : before->Extents().right();
    // The old left edge, reflected, becomes the new right edge. With a = 100, X = 20 and extents
    // -5 to 15, left is 15. If the mirrored entry spans -15 to 5, X becomes 200 - 15 - 5 = 180 and
    // the block covers 165 to 185, the reflection of 15 to 35.
    SetX(qint32(2 * qint64(a) - left - right));
}

// Same scheme as MirrorH about the line y = a, with top and bottom in place of left and right.
void TCustomBlockObject::MirrorV(qint32 a)
{
    ExtentChanged();
    FMirroredV = !GetMirrorV() && AllowsMirrorV();
    FAngle = NormalizedAngle(-FAngle);
    ComputeSinCos();
    const TCatBlockItem *before = GetBlockEntry();
    if (!before) {
        TPointObject::MirrorV(a);
        return;
    }
    const qint64 top = qint64(GetY()) + before->Extents().top();
    TPointObject::MirrorV(a);
    Recalculate();
    const TCatBlockItem *after = GetBlockEntry();
    const qint32 bottom = after ? after->Extents().bottom() : before->Extents().bottom();
    SetY(qint32(2 * qint64(a) - top - bottom));
}

// Compares magnitudes only, as the sign of a fixed size expresses mirroring. The 64-bit step is
// needed because the absolute value of the lowest qint32 does not fit into a qint32; it is capped
// to 2147483647 afterwards.
bool TCustomBlockObject::SizeWithinLimits() const
{
    const qint64 w = std::abs(qint64(GetFixedWidth())), h = std::abs(qint64(GetFixedHeight()));
    const qint64 width = w > 2147483647 ? 2147483647 : w, height = h > 2147483647 ? 2147483647 : h;
    return width >= GetMinWidth() && width <= GetMaxWidth() && height >= GetMinHeight() && height <= GetMaxHeight();
}

// Moves the sign of the fixed size into the mirror flags, leaving width at zero or above and
// height at zero or below. An undefined dimension and its flag stay untouched.
void TCustomBlockObject::NormaliseSize()
{
    qint32 w = GetFixedWidth();
    if (w != UndefInt) {
        // Undoing the current mirroring first makes the result depend on the given sign alone: -50
        // ends as 50 with the flag set, and 50 ends as 50 with the flag cleared, whatever the flag
        // was before.
        if (FMirroredH)
            w = -w;
        if (w < 0) {
            FMirroredH = !FMirroredH;
            w = -w;
        }
        SetFixedWidth(w);
    }
    qint32 h = GetFixedHeight();
    if (h != UndefInt) {
        if (FMirroredV)
            h = -h;
        // Heights run the other way: 30 becomes -30 with the flag set, while -30 stays and leaves
        // the block unmirrored.
        if (h > 0) {
            FMirroredV = !FMirroredV;
            h = -h;
        }
        SetFixedHeight(h);
    }
}

// The index selects the action: rotation grips, mirror grips, or the corners -4 to -1 that resize.
// Other values do nothing.
void TCustomBlockObject::DragHandle(qint32 index, qint32 x, qint32 param1, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    if (index == KRotateGrip || index == KRotate90Grip) {
        // Taking off the grip's own direction gives the block's angle, so a grip that lies at an
        // angle does not make the block jump when it is seized.
        double angle = SegmentAngle(GetX(), GetY(), x, y) - GripAngle(param1);
        constexpr double step = M_PI / 12;
        // Rounds to steps of 15 degrees: 50 degrees gives 3.33 steps, hence 45 degrees.
        if (GlobalDrawConfig().GetOrto() || DrawKeyDown(TDrawKey::Shift))
            angle = std::nearbyint(angle / step) * step;
        if (index == KRotate90Grip)
            angle = std::nearbyint(angle / (M_PI / 2)) * (M_PI / 2);
        const double old = GetTotalAngle();
        if (NormalizedAngle(angle) != NormalizedAngle(old)) {
            SetTotalRotationRaw(angle);
            // Uses the angle actually reached, so the labels stay in step with the block.
            TurnChildren(GetTotalAngle() - old);
        }
        return;
    }
    if (index == KMirrorVGrip || index == KMirrorHGrip) {
        const QPoint local = ToLocal(QPoint(x, y));
        if (index == KMirrorVGrip) {
            // A coordinate of exactly 0 keeps the present state. The signs agree with
            // NormaliseSize: positive y and negative x mean mirrored.
            if (local.y() > 0 && !GetMirrorV())
                SetMirrorV(true);
            else if (local.y() < 0 && GetMirrorV())
                SetMirrorV(false);
        } else {
            if (local.x() < 0 && !GetMirrorH())
                SetMirrorH(true);
            else if (local.x() > 0 && GetMirrorH())
                SetMirrorH(false);
        }
        return;
    }
    if (index >= -4 && index <= -1) {
        const TCatBlockItem *entry = GetBlockEntry();
        if (!entry)
            return;
        const QPoint d = ToLocal(QPoint(x, y));
        // Looks up one coordinate of a grip on the entry; a missing grip yields UndefInt, which
        // the size helper passes on.
        const auto grip = [&](const TCatBlockItem *e, qint32 order, bool wantX) -> qint64 {
            const TRelativeSelectorPointObject *p = e ? e->FindGripPoint(order) : nullptr;
            return p ? (wantX ? p->GetX() : p->GetY()) : qint64(UndefInt);
        };
        // Subtracts in 64 bits and returns UndefInt when an operand is undefined or the result
        // does not fit into a qint32.
        const auto size = [&](qint64 a, qint64 b) -> qint32 {
            if (a == UndefInt || b == UndefInt)
                return UndefInt;
            const qint64 v = a - b;
            return v > 2147483647 || v < -2147483647 ? UndefInt : qint32(v);
        };
        qint32 w = UndefInt, h = UndefInt;
        // Each corner is measured against grips on the opposite sides, in an order that gives
        // positive width and negative height for an uncrossed drag. With grip -1 at (0, 0),
        // dragging grip -2 to (80, 50) gives w = 80 and h = -50. Dragging it across to (-80, 50)
        // gives w = -80, which NormaliseSize turns into a mirrored block 80 wide.
        switch (index) {
        case -4: w = size(d.x(), grip(entry, -3, true)); h = size(d.y(), grip(entry, -2, false)); break;
        case -3: w = size(grip(entry, -2, true), d.x()); h = size(grip(entry, -1, false), d.y()); break;
        case -2: w = size(d.x(), grip(entry, -1, true)); h = size(grip(entry, -1, false), d.y()); break;
        default: w = size(grip(entry, -2, true), d.x()); h = size(d.y(), grip(entry, -3, false)); break;
        }
        SetFixedWidth(w);
        SetFixedHeight(h);
        if (!SizeWithinLimits())
            return;
        NormaliseSize();
        Recalculate();
        // Recalculate may have put another entry in place, so both entry and grip are fetched
        // anew.
        const TCatBlockItem *now = GetBlockEntry();
        const TRelativeSelectorPointObject *p = now ? now->FindGripPoint(index) : nullptr;
        // Without the dragged grip on the new entry the block stays where it is.
        if (!p || KeepsPlaceOnResize())
            return;
        // Moves the block so that the grip on the resized entry lies at the dragged point; the
        // opposite corner is then the one that holds still.
        const QPoint offset = ToGlobal(d) - ToGlobal(QPoint(p->GetX(), p->GetY()));
        MoveWithLabels(GetX() + offset.x(), GetY() + offset.y(), offset.x(), offset.y());
    }
}

// ------------------------------------------------------------------ linked block

TCustomLinkedBlockObject::~TCustomLinkedBlockObject() { SetBlock(nullptr); }

// Takes a reference and a watch on the new entry before giving up the old one. Setting the block
// already held changes no counts.
void TCustomLinkedBlockObject::SetBlock(TDrawnBlock *block)
{
    ExtentChanged();
    if (block == FBlock)
        return;
    TCatBlockItem *oldEntry = FEntry;
    auto *entry = dynamic_cast<TCatBlockItem *>(block);
    FBlock = block;
    FEntry = entry;
    if (entry) {
        entry->AddRef();
        entry->AddWatcher(this);
    }
    if (oldEntry && oldEntry != entry) {
        oldEntry->RemoveWatcher(this);
        // When a mirrored copy replaces its own base entry, the base keeps the reference taken
        // earlier. ResolveBlock relies on this by setting the base first and the copy second.
        if (!(entry && entry->GetBaseEntry() == oldEntry))
            oldEntry->Release();
    }
}

// When the held entry reports operation 1, the pointers are dropped without Release, so a later
// SetBlock or the destructor no longer touches that entry.
void TCustomLinkedBlockObject::ObjectNotification(TStreamableObject *object, qint32 operation)
{
    TCustomBlockObject::ObjectNotification(object, operation);
    if (operation == 1 && FEntry && object == static_cast<TStreamableObject *>(FEntry)) {
        FEntry = nullptr;
        FBlock = nullptr;
    }
}

// Pastes the entry's drawing into the given picture, or into the block's own when none is given,
// offset by the block's position. It goes through the shared clipboard and replaces what was
// there. The result is false if there is no drawing or no target.
bool TCustomLinkedBlockObject::PasteBlockDrawing(TVectPicture *picture)
{
    TCatBlockItem *entry = GetBlockEntry();
    TVectPicture *drawing = entry ? entry->GetVectPicture() : nullptr;
    TVectPicture *into = picture ? picture : VectPictureOf(this);
    if (!drawing || !into)
        return false;
    std::unique_ptr<TGraphClipBoard> &board = TVectPicture::ClipBoard();
    board = std::make_unique<TGraphClipBoard>();
    board->CopyAll(*drawing);
    board->PasteOffsetX = GetX();
    board->PasteOffsetY = GetY();
    board->PasteInto(*into, false, false, false);
    return true;
}

bool TCustomLinkedBlockObject::DontCreateSelector() const
{
    const TCatBlockItem *entry = GetBlockEntry();
    return entry && entry->GetDontCreateSelector();
}

void TCustomLinkedBlockObject::CopyFieldsTo(TStreamableObject &target)
{
    TCustomBlockObject::CopyFieldsTo(target);
    auto &copy = static_cast<TCustomLinkedBlockObject &>(target);
    copy.SetBlock(FBlock);
    if (auto *entry = dynamic_cast<TCatBlockItem *>(FBlock))
        entry->AddRef();
}

// ------------------------------------------------------------------ block object

TBlockObject::TBlockObject(qint32 x, qint32 y) : TCustomLinkedBlockObject(x, y)
{
    SetObjClass(KObjClass);
    // Counted like any other entry: a later SetBlock releases what this took.
    SetBlock(SystemBlock(QStringLiteral("NOBLOCK")));
}

// Only the symbol is read here; the entry that belongs to it is found by ResolveBlock.
void TBlockObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TCustomLinkedBlockObject::Load(stream);
    FBlockSymbol = stream.ReadString();
    SetObjClass(KObjClass);
}

void TBlockObject::Store(TObjectStream &stream)
{
    TCustomLinkedBlockObject::Store(stream);
    stream.WriteString(FBlockSymbol);
}

void TBlockObject::CopyFieldsTo(TStreamableObject &target)
{
    TCustomLinkedBlockObject::CopyFieldsTo(target);
    auto &copy = static_cast<TBlockObject &>(target);
    copy.FBlockSymbol = FBlockSymbol;
    // The catalogue comes from the source's picture, so the copy need not belong to one yet. The
    // mirror flags must have been copied by then, as ResolveBlock reads them.
    if (TVectPicture *picture = VectPictureOf(this))
        copy.ResolveBlock(qobject_cast<TCustomCat *>(picture->CatalogueLink.data()));
}

void TBlockObject::SetBlockSymbol(const QString &value)
{
    ExtentChanged();
    // Surrounding blanks do not count: " A1 " equals a stored "A1" and causes no new lookup.
    const QString symbol = value.trimmed();
    if (symbol == FBlockSymbol)
        return;
    FBlockSymbol = symbol;
    Recalculate();
}

// Finds the entry for the symbol and then its variant for the mirror flags. Without a catalogue or
// a match the block shows the system block NOBLOCK, while symbol and flags are kept for a later
// attempt.
void TBlockObject::ResolveBlock(TCustomCat *cat)
{
    auto *entry = cat ? dynamic_cast<TCatBlockItem *>(cat->FindBySymbol(FBlockSymbol, false)) : nullptr;
    if (!entry) {
        SetBlock(SystemBlock(QStringLiteral("NOBLOCK")));
        return;
    }
    SetBlock(entry);
    SetBlock(entry->GetMirroredBlock(FMirroredH && entry->GetHasMirrorV(), FMirroredV && entry->GetHasMirrorH()));
}

void TBlockObject::Recalculate()
{
    ExtentChanged();
    TVectPicture *picture = VectPictureOf(this);
    ResolveBlock(picture ? qobject_cast<TCustomCat *>(picture->CatalogueLink.data()) : nullptr);
}

QString TBlockObject::GetBaseHint() const
{
    return ObjClassHint(GetObjClass()) + QStringLiteral(" \"") + FBlockSymbol + QStringLiteral("\"  X=") +
           MetresText(ShownX(*this, GetX())) + QStringLiteral("  Y=") + MetresText(ShownY(*this, GetY())) +
           QStringLiteral("  ") + LoadNumberedText(KLayerText) + QStringLiteral(": ") + LayerNameAndState();
}

// ------------------------------------------------------------------ connectable block

void ReadConnectionTail(TObjectStream &stream, QPoint &insertOffset, qint32 &storedOwnerId, double &addedRotation)
{
    // Read into named variables because the order in which constructor arguments are evaluated is
    // not fixed; reading inside the QPoint call could swap x and y.
    const qint32 ox = stream.ReadInteger(), oy = stream.ReadInteger();
    insertOffset = QPoint(qint32(CheckedStoredCoordinate(ox)), qint32(CheckedStoredCoordinate(oy)));
    storedOwnerId = stream.ReadInteger();
    addedRotation = stream.ReadDouble();
    if (!std::isfinite(addedRotation))
        addedRotation = 0;
}

void WriteConnectionTail(TObjectStream &stream, const TGraphObject &object, const QPoint &insertOffset,
                         double addedRotation)
{
    stream.WriteInteger(insertOffset.x());
    stream.WriteInteger(insertOffset.y());
    // The owner is stored by its id, with -1 for none, and turned back into a pointer by
    // ResolveAfterLoad.
    stream.WriteInteger(object.GetOwnerObject() ? object.GetOwnerObject()->GetId() : -1);
    stream.WriteDouble(addedRotation);
}

void QueueForConnection(TGraphObject &object)
{
    if (TVectPicture *picture = VectPictureOf(&object))
        picture->QueueConnection(&object);
}

void UnqueueFromConnection(TGraphObject &object)
{
    if (TVectPicture *picture = VectPictureOf(&object))
        picture->UnqueueConnection(&object);
}

void TConnectableBlockObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TCustomLinkedBlockObject::Load(stream);
    ReadConnectionTail(stream, FInsertOffset, FStoredOwnerId, FAddedRotation);
    // Has to come after the tail is read, since the total angle includes the added rotation.
    ComputeSinCos();
}

void TConnectableBlockObject::Store(TObjectStream &stream)
{
    TCustomLinkedBlockObject::Store(stream);
    WriteConnectionTail(stream, *this, FInsertOffset, FAddedRotation);
}

void TConnectableBlockObject::ResolveAfterLoad()
{
    ExtentChanged();
    TCustomLinkedBlockObject::ResolveAfterLoad();
    TVectPicture *picture = VectPictureOf(this);
    // An owner already set is kept, and an id leading back to the block itself is ignored, as a
    // block cannot follow itself.
    if (picture && FStoredOwnerId != -1 && !GetOwnerObject())
        if (TGraphObject *owner = picture->FindObjectById(FStoredOwnerId); owner && owner != this)
            SetOwnerObject(owner);
}

void TConnectableBlockObject::CopyFieldsTo(TStreamableObject &target)
{
    TCustomLinkedBlockObject::CopyFieldsTo(target);
    auto &t = static_cast<TConnectableBlockObject &>(target);
    t.FInsertOffset = FInsertOffset;
    t.FAddedRotation = FAddedRotation;
    // The copy must not attach itself to the original's owner through a stored id.
    t.FStoredOwnerId = -1;
}

bool TConnectableBlockObject::UsesPreciseDistance() const
{
    const TCatBlockItem *entry = DecidingEntry(GetBlockEntry());
    return !entry || entry->GetPrecDistCalc();
}

void TConnectableBlockObject::SetAddedRotation(double value)
{
    ExtentChanged();
    const TCatBlockItem *entry = DecidingEntry(GetBlockEntry());
    // Follows the same rule as SetRotation: an entry without smooth rotation, or a non-finite
    // value, gives 0.
    FAddedRotation = (!entry || entry->GetSmoothRotation()) && std::isfinite(value) ? NormalizedAngle(value) : 0;
    ComputeSinCos();
}

// Searches within the snap distance first and then, if that is smaller, within the default
// auto-connect distance. A point marked poNoConnect is still returned, with noConnect set, so the
// caller decides. FInsertOffset is updated as a side effect.
TGraphObject *TConnectableBlockObject::FindConnectionPoint(double scale, bool &noConnect, QPoint &offset)
{
    noConnect = false;
    const TCatBlockItem *entry = GetBlockEntry();
    if (!entry)
        return nullptr;
    TGraphObject *found = nullptr;
    const qint32 distance = GlobalDrawConfig().GetSnapConnectDistance();
    const TGraphObject *carrier = CarryingGroup(*this);
    TRelativeInsertionPointObject *point = entry->FindInsertionPoint(*this, distance, scale, found, carrier);
    if (!found && distance < GlobalDrawConfig().GetDefaultAutoConnectDist())
        point = entry->FindInsertionPoint(*this, GlobalDrawConfig().GetDefaultAutoConnectDist(), scale, found,
                                          carrier);
    if (!found || !point)
        return nullptr;
    noConnect = point->GetOptions() & TRelativeInsertionPointObject::poNoConnect;
    offset = QPoint(point->GetX(), point->GetY());
    FInsertOffset = offset;
    return found;
}

bool TConnectableBlockObject::ConnectEnds(TUpdateRegion *)
{
    ExtentChanged();
    TVectPicture *picture = VectPictureOf(this);
    if (GetOwnerObject() || !picture || !GetBlockEntry())
        return true;
    const double oldAngle = GetTotalAngle(), oldAdded = FAddedRotation, oldOwn = GetRotation();
    const qint32 d = GlobalDrawConfig().GetSnapConnectDistance();
    TGraphObject *found = nullptr;
    TRelativeInsertionPointObject *point = nullptr;
    // Widening searches let a close partner win over a farther one; -1 marks a step to skip. With
    // d = 10 and a default distance of 25 the steps are 5, 10 and 25; with d = 30 they are 15 and
    // 30.
    for (qint32 distance : {d >= 2 ? RoundReal(d / 2.0) : -1, d,
                            d < GlobalDrawConfig().GetDefaultAutoConnectDist()
                                ? GlobalDrawConfig().GetDefaultAutoConnectDist()
                                : -1}) {
        if (distance < 0)
            continue;
        point = GetBlockEntry()->FindInsertionPoint(*this, distance, UndefReal, found, CarryingGroup(*this));
        if (found)
            break;
    }
    if (found && point && (point->GetOptions() & TRelativeInsertionPointObject::poNoConnect))
        found = nullptr;
    if (found) {
        FInsertOffset = QPoint(point->GetX(), point->GetY());
        QPoint at = GetInsertionPoint();
        double angle = 0;
        // The insertion point goes in through at and the place to connect to comes back in it.
        TGraphObject *c = found->NearestConnectionPoint(this, at, angle);
        if (auto *cp = dynamic_cast<TRelativeInsertionPointObject *>(c)) {
            double s = cp->GetRotAngleRad();
            if (dynamic_cast<TCustomBlockObject *>(found)) {
                if (GetMirrorV())
                    s = M_PI - s;
                if (GetMirrorH())
                    s = -s;
            }
            if (s != 0) {
                const double cs = std::cos(-s), sn = std::sin(-s);
                // Turns the offset by s. For a quarter turn (10, 0) becomes (0, 10). Both
                // coordinates are computed from the old offset before the assignment takes place.
                FInsertOffset = QPoint(RoundReal(FInsertOffset.x() * cs + FInsertOffset.y() * sn),
                                       RoundReal(-FInsertOffset.x() * sn + FInsertOffset.y() * cs));
            }
            if (FAddedRotation != s)
                SetAddedRotation(s);
            const QPoint target = at;
            // Measured after the offset and the added rotation have changed, because the insertion
            // point depends on them.
            const QPoint delta = target - GetInsertionPoint();
            MoveWithLabels(GetX() + delta.x(), GetY() + delta.y(), delta.x(), delta.y());
        }
        SetOwnerObject(found);
        // Needs the owner and the added rotation in place, as it turns the block to the sum of
        // both angles.
        UpdateFromOwner();
    } else {
        SetAddedRotation(0);
        FInsertOffset = QPoint();
        SetOwnerObject(nullptr);
    }
    // The turn joins the last undo step (the own rotation is kept: with the added rotation it
    // gives the old total angle back).
    constexpr double KChanged = 0.00001;
    if ((std::abs(GetTotalAngle() - oldAngle) > KChanged || std::abs(FAddedRotation - oldAdded) > KChanged) &&
        RecordsUndo(*this, *picture))
        picture->Undo()->AddToLast(std::make_unique<TUndoRotate>(this, oldOwn, oldAdded));
    return true;
}

// Turns the object to its partner's angle while holding its insertion point in place, and returns
// whether position or angle changed. The region receives the old area and, after a change, the new
// one.
bool FollowPartner(TGraphObject &object, const QPoint &insertOffset, double partnerAngle,
                   const std::function<void(double)> &rotateTo, TUpdateRegion &region)
{
    const QPoint old(object.GetX(), object.GetY());
    const QPoint insertion = old + insertOffset;
    const double oldAngle = object.GetTotalAngle();
    object.AddToUpdateRegion(region);
    rotateTo(partnerAngle);
    const double a = object.GetTotalAngle(), c = std::cos(a), s = std::sin(a);
    const QPoint now = insertion - QPoint(RoundReal(insertOffset.x() * c + insertOffset.y() * s),
                                          RoundReal(-insertOffset.x() * s + insertOffset.y() * c));
    if (now == old && a == oldAngle)
        return false;
    TVectPicture *picture = VectPictureOf(&object);
    if (now != old && picture) {
        if (RecordsUndo(object, *picture)) {
            auto move = std::make_unique<TUndoMove>();
            move->AddObject(&object);
            // The step stores the way back: moving from x = 100 to x = 130 records DX = -30.
            move->DX = old.x() - now.x();
            move->DY = old.y() - now.y();
            picture->Undo()->AddToLast(std::move(move));
        }
        // While an undo or redo is running, the object is turned but not moved here.
        const bool executing = (picture->Undo() && picture->Undo()->Busy) || (picture->Redo() && picture->Redo()->Busy);
        if (!executing)
            object.MoveWithLabels(now.x(), now.y(), now.x() - old.x(), now.y() - old.y());
    } else if (now != old) {
        object.MoveWithLabels(now.x(), now.y(), now.x() - old.x(), now.y() - old.y());
    }
    object.AddToUpdateRegion(region);
    return true;
}

void TConnectableBlockObject::AfterConnect(TGraphObject *partner)
{
    ExtentChanged();
    if (!partner)
        return;
    TUpdateRegion region(true);
    if (FollowPartner(*this, FInsertOffset, partner->GetTotalAngle(), [this](double angle) { RotateTo(angle); },
                      region))
        InvalidateArea(region);
}

// Lets an object that is being inserted follow the pointer. Returns false if a different object is
// being drawn or if neither place nor angle changes; an undefined angle means keep the present
// one.
bool TrackInsertPlace(TGraphObject &object, TVectPicture &picture, const QPoint &point, double angle,
                      const std::function<void(double)> &turnTo)
{
    TGlobalDrawConfig &config = GlobalDrawConfig();
    if (config.GetDrawingObject() && config.GetDrawingObject() != &object)
        return false;
    const bool turns = !IsUndefinedReal(angle) && std::isfinite(angle) && angle != object.GetTotalAngle();
    if (!turns && point == QPoint(object.GetX(), object.GetY()))
        return false;
    // The qualified name bypasses virtual dispatch. A virtual call would reach the override that
    // calls this function and recurse without end.
    object.TGraphObject::TrackInsertPosition(picture, point, angle);
    // Painted on the current layer while it has none of its own.
    const bool bound = !object.GetLayer() && picture.GetCurLayer();
    if (bound)
        object.SetLayerField(picture.GetCurLayer());
    object.PaintOnViews();
    picture.BeginUpdate();
    config.LastInsertPoint = point;
    if (point != QPoint(object.GetX(), object.GetY()))
        object.MoveRaw(point.x() - object.GetX(), point.y() - object.GetY());
    if (turns)
        turnTo(angle);
    picture.EndUpdate();
    object.PaintOnViews();
    // The borrowed layer is given back only after the second painting, which still needs it.
    if (bound)
        object.SetLayerField(nullptr);
    return true;
}

void TConnectableBlockObject::TrackInsertPosition(TVectPicture &picture, const QPoint &point, double angle)
{
    ExtentChanged();
    // RotateTo sets the own rotation, so the added part is taken off first: a total of 90 degrees
    // with 30 added means 60 of its own.
    TrackInsertPlace(*this, picture, point, angle, [this](double total) { RotateTo(total - GetAddedRotation()); });
}

void TConnectableBlockObject::AfterInsert()
{
    ExtentChanged();
    QueueForConnection(*this);
    TCustomLinkedBlockObject::AfterInsert();
}

void TConnectableBlockObject::DetachFromPicture()
{
    // Comes before the base call, because the queue is reached through the picture that the block
    // is about to leave.
    UnqueueFromConnection(*this);
    TCustomLinkedBlockObject::DetachFromPicture();
}

TGraphObject::TObjClassSet LinkableBlockClasses(const TGraphObject &object)
{
    TGraphObject::TObjClassSet classes;
    classes.set(130);
    // A class code of 40 adds 110; sums outside 0 to 255 are left out of the set.
    if (const qint32 own = object.GetObjClass() + 70; own >= 0 && own < 256)
        classes.set(size_t(own));
    return classes;
}

TGraphObject::TObjClassSet TConnectableBlockObject::GetLinkableClasses() const { return LinkableBlockClasses(*this); }

void TConnectableBlockObject::UpdateFromOwner()
{
    ExtentChanged();
    // On a drawing of labels only the block turns with its parent, else with its owner. Without
    // either it keeps its angle: turning it to its own rotation would turn it by its added
    // rotation at every call.
    const TVectPicture *picture = VectPictureOf(this);
    const TGraphObject *leader = GetParent();
    if (!leader || !picture || !picture->LabelsOnly)
        leader = GetOwnerObject();
    if (!leader)
        return;
    // A leader at 90 degrees and an added rotation of 30 give 120. Both sides of the comparison
    // are normalised, so angles a full turn apart count as equal.
    const double wanted = NormalizedAngle(leader->GetTotalAngle() + FAddedRotation);
    if (wanted == NormalizedAngle(GetTotalAngle()))
        return;
    // During a move the block is turned without collecting or invalidating an area here.
    const bool moving = GetState() == stMoving;
    TUpdateRegion region(true);
    if (!moving)
        AddToUpdateRegion(region);
    SetTotalRotationRaw(wanted);
    ComputeSinCos();
    if (!moving) {
        AddToUpdateRegion(region);
        InvalidateArea(region);
    }
}
