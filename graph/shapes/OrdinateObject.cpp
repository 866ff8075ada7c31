/*
 * Draws a level mark whose number is the height of its point above or below the zero line of the
 * picture. UpdateValue derives the value from the picture's zero Y, and Draw turns it into a sign
 * and a number. Draw also measures the text and stores the mark's size, which the distance,
 * rectangle and update region methods then use. AfterInsert ties the mark to a carrier under it,
 * and the zero mark's version first sets the picture's zero point and then has the other objects
 * of its layer run theirs again.
 */
#include "graph/shapes/OrdinateObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/ShapeHints.h"
#include "graph/objects/UpdateRegion.h"
#include "lib/numbers/NumericFunctions.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"

#include <cmath>
#include <cstdlib>

ZRG_STREAM_CLASS(TOrdinateObject, TGraphObject, TOrdinateObject::KCode)
ZRG_STREAM_CLASS(TOrdinate0Object, TOrdinateObject, TOrdinate0Object::KCode)

namespace {

TVectPicture *PictureOf(const TGraphObject &object)
{
    const auto *layer = dynamic_cast<const TLayer *>(object.GetLayer());
    return layer ? layer->GetVectPicture() : nullptr;
}

} // namespace

TOrdinateObject::TOrdinateObject(qint32 x, qint32 y) : TGraphObject(x, y) { SetObjClass(KObjClass); }

// The fields are read in the order in which Store writes them. The owner arrives only as an id, -1
// for none, and is not turned into an object here.
void TOrdinateObject::ReadFields(TObjectStream &stream)
{
    FStoredOwnerId = stream.ReadInteger();
    FValue = CheckedStoredCoordinate(stream.ReadInteger());
    FMarkHeight = CheckedStoredCoordinate(stream.ReadInteger());
    FMarkWidth = CheckedStoredCoordinate(stream.ReadInteger());
    FMarkTop = CheckedStoredCoordinate(stream.ReadInteger());
    FMarkBottom = CheckedStoredCoordinate(stream.ReadInteger());
}

void TOrdinateObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::Load(stream);
    ReadFields(stream);
    SetObjClass(KObjClass);
}

void TOrdinateObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::LoadOld(stream);
    ReadFields(stream);
    SetObjClass(KObjClass);
}

void TOrdinateObject::Store(TObjectStream &stream)
{
    TGraphObject::Store(stream);
    stream.WriteInteger(GetOwnerObject() ? GetOwnerObject()->GetId() : -1);
    stream.WriteInteger(FValue);
    stream.WriteInteger(FMarkHeight);
    stream.WriteInteger(FMarkWidth);
    stream.WriteInteger(FMarkTop);
    stream.WriteInteger(FMarkBottom);
}

// Of this class's own fields only the value is copied; Draw measures the size of the copy's mark
// when it is painted.
void TOrdinateObject::CopyFieldsTo(TStreamableObject &target)
{
    TGraphObject::CopyFieldsTo(target);
    static_cast<TOrdinateObject &>(target).FValue = FValue;
}

// Zero and an undefined value both get a plus.
QString TOrdinateObject::SignText() const
{
    return FValue != KUndefined && FValue < 0 ? QStringLiteral("-") : QStringLiteral("+");
}

QString TOrdinateObject::NumberText() const
{
    if (FValue == KUndefined)
        return {};
    // The sign is left out because SignText supplies it: a value of -1250 is formatted here as
    // 12.5 with two decimals. Trimming removes the padding, which would otherwise widen the mark.
    return FormatReal(8, 2, std::abs(double(FValue)) / 100.0).trimmed();
}

void TOrdinateObject::UpdateValue()
{
    ExtentChanged();
    const TVectPicture *picture = PictureOf(*this);
    if (!picture || IsUndefinedInt(picture->GetZeroY()))
        FValue = KUndefined;
    else
        FValue = qint32(qint64(picture->GetZeroY()) - GetY());
}

QString TOrdinateObject::GetBaseHint() const
{
    return PositionHint(*this);
}

// The value is worked out afresh on selection, since a change of position such as MirrorV does not
// update it.
void TOrdinateObject::Select()
{
    TGraphObject::Select();
    UpdateValue();
}

void TOrdinateObject::Draw(TDrawDevice &device, double scale) const
{
    const QString sign = SignText(), number = NumberText();
    const bool moving = GetDrawState() == stMoving;
    const qint32 a = TextHeight(device, QStringLiteral("9"));
    // The extra letter leaves room after the number and keeps the width above zero when the number
    // is empty.
    const qint32 b = TextWidth(device, number + QLatin1Char('w'));
    // The mark's size follows the text as painted: the index measures it again when it changed.
    const bool changed = FMarkHeight != a || FMarkTop != 2 * a || FMarkWidth != b || FMarkBottom != 0;
    FMarkHeight = a;
    FMarkTop = 2 * a;
    FMarkWidth = b;
    FMarkBottom = 0;
    // Drawing is const but marking the extent as changed is not, hence the cast. The test keeps
    // repeated painting at one size from marking it each time.
    if (changed)
        const_cast<TOrdinateObject *>(this)->ExtentChanged();
    const qint32 x = GetX(), y = GetY();
    // One stroke of three segments: down the stem to the marked point, up to the left, then right
    // along the shelf. With a = 10 and b = 50 it runs from (x, y - 20) to (x, y), (x - 10, y - 10)
    // and (x + 50, y - 10).
    const QPoint lines[4] = {QPoint(x, y - 2 * a), QPoint(x, y), QPoint(x - a, y - a), QPoint(x + b, y - a)};
    DrawPolyline(device, lines, 3);
    // The scale may be negative or zero; its size is used, and 1 in place of zero, to keep the
    // division below valid.
    const double s = std::abs(scale) > 0 ? std::abs(scale) : 1.0;
    // While the mark is moving, or when its text would be too small on the screen, only the lines
    // are drawn. The size has been stored by then, so hit tests do not depend on this choice.
    if (moving || TextHeight(device, QStringLiteral("W")) / s < GlobalDrawConfig().GetMinScreenTextHeigh_cm())
        return;
    QPainter &painter = device.Painter();
    const Qt::BGMode mode = painter.backgroundMode();
    // The text must not paint a filled background over the lines; the earlier mode is put back
    // because the painter belongs to the device.
    painter.setBackgroundMode(Qt::TransparentMode);
    const qint32 inset = RoundReal(a / 5.0) + 1;
    MarkupTextOut(device, x - a + inset, y - 2 * a, sign);
    MarkupTextOut(device, x + inset, y - 2 * a, number);
    painter.setBackgroundMode(mode);
}

qint32 TOrdinateObject::DistanceTo(qint32 x, qint32 y) const
{
    const qint32 box = PointToRectDistance(x, y, GetX() - FMarkHeight, GetY() - FMarkTop, GetX() + FMarkWidth,
                                           GetY() + FMarkBottom);
    qint32 d = MinDefinedInt(TGraphObject::DistanceTo(x, y), box);
    if (const TCustomLayer *layer = GetLayer())
        d -= RoundReal(layer->GetPenWidth() / 2.0);
    return d;
}

bool TOrdinateObject::IntersectsRect(const QRect &rect, bool withLabels) const
{
    if (TGraphObject::IntersectsRect(rect, withLabels))
        return true;
    const QRect r = rect.normalized();
    return RectsOverlap(GetX() - FMarkHeight, GetY() - FMarkTop, GetX() + FMarkWidth, GetY() + FMarkBottom, r.left(),
                        r.top(), r.right(), r.bottom());
}

// The comparisons are strict, so a mark that just touches the edge of the rectangle is not inside
// it.
bool TOrdinateObject::HitRect(const QRect &rect) const
{
    const QRect r = rect.normalized();
    return TGraphObject::HitRect(rect) && GetX() - FMarkHeight > r.left() && GetX() + FMarkWidth < r.right() &&
           GetY() - FMarkTop > r.top() && GetY() + FMarkBottom < r.bottom();
}

void TOrdinateObject::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    region.AddRect(GetX() - FMarkHeight, GetY() - FMarkTop, GetX() + FMarkWidth, GetY() + FMarkBottom);
}

void TOrdinateObject::MirrorH(qint32 x)
{
    ExtentChanged();
    TGraphObject::MirrorH(x);
    SetX(2 * x - GetX());
}

void TOrdinateObject::MirrorV(qint32 y)
{
    ExtentChanged();
    TGraphObject::MirrorV(y);
    SetY(2 * y - GetY());
}

void TOrdinateObject::AfterInsert()
{
    ExtentChanged();
    TGraphObject::AfterInsert();
    TVectPicture *picture = PictureOf(*this);
    TUpdateRegion region;
    // The region takes the mark's rectangle here and again after it may have jumped to a carrier,
    // so both the old and the new place are repainted.
    AddToUpdateRegion(region);
    if (GetOwnerObject())
        SetOwnerObject(nullptr);
    if (picture) {
        // The mark itself is left out of the search, as it lies at this very point. An object of
        // another class than the carrier's leaves the mark without an owner.
        TGraphObject *carrier = picture->FindObjectAt(GetX(), GetY(), 0, false, false, this);
        if (carrier && carrier->GetBaseObjClass() == KCarrierClass) {
            SetOwnerObject(carrier);
            QPoint p(GetX(), GetY());
            double angle = 0;
            if (carrier->NearestConnectionPoint(this, p, angle)) {
                SetX(p.x());
                SetY(p.y());
            }
        }
    }
    // Must follow the move to the carrier, because the value depends on the final Y.
    UpdateValue();
    AddToUpdateRegion(region);
    if (picture)
        region.InvalidatePicture(picture);
}

// --------------------------------------------------------------------------------- zero mark

TOrdinate0Object::TOrdinate0Object(qint32 x, qint32 y) : TOrdinateObject(x, y) { SetObjClass(KObjClass); }

void TOrdinate0Object::Load(TObjectStream &stream)
{
    TOrdinateObject::Load(stream);
    // The inherited Load ends by setting the ordinary mark's class, so the zero mark's own class
    // has to be set after it.
    SetObjClass(KObjClass);
}

void TOrdinate0Object::LoadOld(TObjectStream &stream)
{
    TOrdinateObject::LoadOld(stream);
    SetObjClass(KObjClass);
}

void TOrdinate0Object::Draw(TDrawDevice &device, double scale) const
{
    // Red is used only in the normal state; in any other state the mark keeps the pen already set
    // on the painter.
    if (GetDrawState() != stNormal) {
        TOrdinateObject::Draw(device, scale);
        return;
    }
    QPainter &painter = device.Painter();
    const QPen pen = painter.pen();
    QPen red = pen;
    red.setColor(Qt::red);
    painter.setPen(red);
    TOrdinateObject::Draw(device, scale);
    painter.setPen(pen);
}

// Allows one zero mark per layer. The mark already there may join again, and a layer that is not a
// TLayer accepts it without a check.
bool TOrdinate0Object::CanJoinLayer(TCustomLayer *layer) const
{
    const auto *list = dynamic_cast<const TLayer *>(layer);
    if (!list)
        return true;
    const TGraphObject *zero = list->FindObjectByClass(KObjClass);
    return !zero || zero == this;
}

void TOrdinate0Object::AfterInsert()
{
    ExtentChanged();
    auto *layer = dynamic_cast<TLayer *>(GetLayer());
    TVectPicture *picture = layer ? layer->GetVectPicture() : nullptr;
    // The zero point is set before the others run AfterInsert, since ordinary marks read it there.
    // If it is not accepted, they are left alone.
    if (picture && picture->SetZeroPoint(GetX(), GetY())) {
        // A snapshot is needed because AfterInsert can remove an object from the drawing, as an
        // empty line does. Other zero marks are skipped, or each would set the zero point to its
        // own place and start this loop again.
        for (TGraphObject *object : layer->Snapshot())
            if (object != this && object->GetObjClass() != KObjClass)
                object->AfterInsert();
        picture->RefreshViews();
    }
    TOrdinateObject::AfterInsert();
}
