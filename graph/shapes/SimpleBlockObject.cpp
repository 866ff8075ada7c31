/*
 * Shows a block symbol at a point and answers drawing, hit, bounds and connection queries by
 * passing them to the block that GetBlock returns. The block knows nothing of its placement, so
 * the methods hand it the object itself or its position, together with the sine and cosine of the
 * total angle. Without a block, drawing writes a notice text and the queries fall back to the
 * plain point or report nothing. GetBlock is asked afresh in each method and its result is tested
 * for null before use.
 */
#include "graph/shapes/SimpleBlockObject.h"

#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/DrawnBlock.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/items/DatObject.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/NumberedTexts.h"

#include <algorithm>
#include <cmath>

ZRG_STREAM_CLASS_INHERITED(TSimpleBlockObject, TPointObject)

namespace {
constexpr qint64 KNoBlockText = 68097;

// The colour mode of one drawing, restored on every exit.
class TColorModeKeeper {
public:
    TColorModeKeeper() : FOld(DrawingContext().ColorMode) {}
    ~TColorModeKeeper() { DrawingContext().ColorMode = FOld; }

private:
    quint8 FOld;
};
} // namespace

TSimpleBlockObject::TSimpleBlockObject(qint32 x, qint32 y, bool relative) : TPointObject(x, y)
{
    SetRelativeBlockPoints(relative);
}

TGraphObject *TSimpleBlockObject::GetParent() const { return FParentOverride ? FParentOverride : GetParentLink(); }

void TSimpleBlockObject::SetTyp(qint32 value) { ChangeBlockTyp(value); }

void TSimpleBlockObject::Draw(TDrawDevice &device, double scale) const
{
    const TDrawnBlock *block = GetBlock();
    if (!block) {
        MarkupTextOut(device, GetX(), GetY(), LoadNumberedText(KNoBlockText));
        return;
    }
    // Has to be created before the colour mode is changed below, as it remembers the mode it finds
    // and puts it back when the method returns.
    TColorModeKeeper keeper;
    const TDrawingSwitch<const TCustomLayer *> byLayer(&TDrawingContext::ByLayerStyle,
                                                      block->DrawByLayer() ? StyleLayer() : nullptr);
    // Greying applies only to a free-standing object in its normal state; an owned, selected or
    // moving one keeps the current colour mode.
    if (GetDrawState() == stNormal && !GetOwnerObject() && block->DrawGrayed())
        DrawingContext().ColorMode = 10;
    // The plain draw takes no angle, so a turned object has to go through the transforming one.
    if (IsRotated()) {
        const double angle = GetTotalAngle();
        block->DrawTransformed(device, GetX(), GetY(), !GetOwnerObject(), GetDrawState(), scale, std::cos(angle),
                               std::sin(angle), angle);
    } else {
        block->Draw(device, GetX(), GetY(), scale);
    }
}

void TSimpleBlockObject::DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0)
{
    // The position is turned by the outer transformation first and shifted afterwards: with c = 1
    // and n = 0, a point (5, 7) and an origin (100, 200) give (105, 207).
    const QPoint at = RotatePoint(GetX(), GetY(), c, n) + QPoint(x0, y0);
    const TDrawnBlock *block = GetBlock();
    if (!block) {
        MarkupTextOut(device, at.x(), at.y(), LoadNumberedText(KNoBlockText));
        return;
    }
    // The outer rotation is recovered from its sine and cosine and added to the object's own: c =
    // 0 and n = 1 add a quarter turn.
    const double angle = GetTotalAngle() + std::atan2(n, c);
    const TDrawingSwitch<const TCustomLayer *> byLayer(&TDrawingContext::ByLayerStyle,
                                                      block->DrawByLayer() ? StyleLayer() : nullptr);
    block->DrawTransformed(device, at.x(), at.y(), !GetOwnerObject(), GetDrawState(), scale, std::cos(angle),
                           std::sin(angle), angle);
}

void TSimpleBlockObject::CreateGrips(TVectPicture &picture)
{
    if (TDrawnBlock *block = GetBlock()) {
        const double angle = GetTotalAngle();
        block->CreateGrips(*this, picture, std::cos(angle), std::sin(angle), angle);
    }
}

qint32 TSimpleBlockObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 own = TPointObject::DistanceTo(x, y);
    const TDrawnBlock *block = GetBlock();
    if (!block)
        return own;
    const double angle = GetTotalAngle();
    return MinDefinedInt(own, block->DistanceTo(*this, x, y, std::cos(angle), std::sin(angle)));
}

// Both the point and its block must pass, whereas IntersectsRect is content with either of them.
bool TSimpleBlockObject::HitRect(const QRect &rect) const
{
    const bool base = TPointObject::HitRect(rect);
    const TDrawnBlock *block = GetBlock();
    if (!block)
        return base;
    const double angle = GetTotalAngle();
    return base && block->HitRect(*this, rect, std::cos(angle), std::sin(angle));
}

bool TSimpleBlockObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TPointObject::IntersectsRect(rect, withLabels))
        return true;
    const TDrawnBlock *block = GetBlock();
    if (!block)
        return false;
    const double angle = GetTotalAngle();
    return block->IntersectsRect(*this, rect, std::cos(angle), std::sin(angle));
}

void TSimpleBlockObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    if (DrawingContext().AddLabelAreas)
        for (const TGraphObject *label : Labels())
            label->AddToUpdateRegion(region);
    const QRect bounds = BlockBounds();
    region.AddRect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
}

// Works in three steps: take the block's extents, turn them about the object's own point, then
// shift them into place. Without a block the extents are zero and the result shrinks to the
// position alone.
QRect TSimpleBlockObject::BlockBounds() const
{
    const TDrawnBlock *block = GetBlock();
    qint32 left = 0, top = 0, right = 0, bottom = 0;
    if (block) {
        const QRect e = block->Extents();
        left = e.left();
        top = e.top();
        right = e.right();
        bottom = e.bottom();
    }
    if (IsRotated()) {
        const double a = GetTotalAngle(), c = std::cos(a), s = std::sin(a);
        // All four corners are turned, since two opposite ones do not bound a turned box. Extents
        // 40 wide and 10 high become 10 wide and 40 high after a quarter turn.
        const QPoint corners[4] = {RotatePoint(left, top, c, s), RotatePoint(right, top, c, s),
                                   RotatePoint(left, bottom, c, s), RotatePoint(right, bottom, c, s)};
        // The search starts from a real corner and not from zero, because the turned box need not
        // contain the origin.
        left = right = corners[0].x();
        top = bottom = corners[0].y();
        for (const QPoint &p : corners) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    QPoint shift(GetX(), GetY());
    // A relative position (5, 5) under a parent at (100, 200) shifts the box by (105, 205); a
    // relative object with no parent is not shifted at all.
    if (HasRelativeBlockPoints()) {
        const TGraphObject *parent = GetParent();
        shift = parent ? shift + QPoint(parent->GetX(), parent->GetY()) : QPoint();
    }
    return QRect(QPoint(left, top) + shift, QPoint(right, bottom) + shift);
}

bool TSimpleBlockObject::HasMatchingConnectionPoint(const TGraphObject *other) const
{
    const TDrawnBlock *block = GetBlock();
    return other && block && block->HasMatchingConnectionPoint(*this, *other);
}

// Tries the sources in order: the shared point at the position for two asking classes, the block's
// own connection points, then the plain point for a few more classes. The angle is set even when
// null is returned, so callers must judge success by the result.
TGraphObject *TSimpleBlockObject::NearestConnectionPoint(TGraphObject *asking, QPoint &p, double &angle)
{
    angle = GetTotalAngle();
    if (!asking)
        return nullptr;
    const qint32 askingClass = asking->GetBaseObjClass();
    if (askingClass == 48 || askingClass == 49) {
        p = QPoint(GetX(), GetY());
        return &SharedConnectionPoint();
    }
    TDrawnBlock *block = GetBlock();
    if (!block)
        return TPointObject::NearestConnectionPoint(asking, p, angle);
    // The block searches relative to the object's position: p = (130, 90) on an object at (100,
    // 50) is looked up as (30, 40). A hit moves the copy, which is converted back below; a miss
    // leaves p as it was.
    QPoint relative = p - QPoint(GetX(), GetY());
    TGraphObject *found = nullptr;
    if (block->FindConnectionPoint(*this, asking, relative, std::cos(angle), std::sin(angle), true, found) && found) {
        p = relative + QPoint(GetX(), GetY());
        angle = GetTotalAngle();
        return found;
    }
    if (askingClass == 22 || askingClass == 23 || askingClass == 53 || askingClass == 58) {
        p = QPoint(GetX(), GetY());
        TGraphObject *result = TPointObject::NearestConnectionPoint(asking, p, angle);
        // Set again because the inherited call receives the angle by reference and the object's
        // total angle is to be reported.
        angle = GetTotalAngle();
        return result;
    }
    return nullptr;
}

TGraphObject *TSimpleBlockObject::FindBlockPoint(TGraphObject *asking, QPoint &p)
{
    TDrawnBlock *block = GetBlock();
    if (!asking || !block)
        return nullptr;
    const double angle = GetTotalAngle();
    // The search works on a copy, so p changes only when a point is found.
    QPoint relative = p - QPoint(GetX(), GetY());
    TGraphObject *found = nullptr;
    if (!block->FindConnectionPoint(*this, asking, relative, std::cos(angle), std::sin(angle), false, found) || !found)
        return nullptr;
    p = relative + QPoint(GetX(), GetY());
    return found;
}

bool TSimpleBlockObject::GetBlockPoints(qint32 group, TBlockPointsRecord &record) const
{
    // Cleared first, so that nothing from an earlier query survives when there is no block to fill
    // the record.
    ClearBlockPointsRecord(record);
    if (const TDrawnBlock *block = GetBlock())
        block->GetBlockPoints(*this, group, record, true);
    return record.Found;
}

void TSimpleBlockObject::HandleBroadcast(void *argument)
{
    if (TDrawnBlock *block = GetBlock())
        block->CollectUsedBlocks(argument);
}
