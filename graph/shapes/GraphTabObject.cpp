/*
 * Paints a database table into a drawing and feeds its painted size back into the object that
 * shows it. Both classes first ask for a table and test whether the text is readable at the scale,
 * and otherwise fall back to their base class's drawing. DrawTabOnDC does the shared painting:
 * width and height go in as the last known size and come back as the new one. Since painting is
 * const, that size is written back through a const_cast, and the next painting starts from it.
 */
#include "graph/shapes/GraphTabObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "lib/streams/ObjectStream.h"
#include "tables/DBTabData.h"

#include <QPainter>

#include <cmath>

ZRG_STREAM_CLASS(TGraphTabObject, TRectangleObject, 737)
ZRG_STREAM_CLASS(TTabLabelObject, TLabelObject, 738)

namespace {

// The text is tall enough on the screen at this scale.
bool Readable(TDrawDevice &device, double scale)
{
    // Scale is in drawing units per pixel, so text 12 units high at scale 4 stands 3 pixels high.
    // Scale 0 would divide by zero and leaves the height as it is.
    const double textHeight = TextHeight(device, QStringLiteral("W"));
    const double onScreen = scale == 0 ? textHeight : textHeight / std::abs(scale);
    return onScreen >= GlobalDrawConfig().GetMinScreenTextHeigh_cm();
}

} // namespace

void DrawTabOnDC(QPainter &dc, QPainter *measure, TCustomDBTabData *table, qint32 &height, qint32 &width,
                 qint32 top, qint32 left)
{
    if (!table)
        return;
    // Measuring may use another painter than the one drawn on, so the column and row sizes follow
    // that painter's font.
    const QFontMetrics metrics = (measure ? measure : &dc)->fontMetrics();
    const QRect extent = metrics.boundingRect(QStringLiteral("88888W"));
    const qint32 charWidth = qint32(std::lround(metrics.horizontalAdvance(QStringLiteral("88888W")) / 6.0));
    const qint32 textHeight = metrics.height();
    Q_UNUSED(extent);
    // A text height of 16 without leading gives 22.4, cut to rows of 22.
    const qint32 rowHeight = qint32((textHeight + metrics.leading()) * 1.4);
    dc.save();
    // The text in the pen's colour, no fill.
    dc.setBrush(Qt::NoBrush);
    QRect rect(left, top, width, height);
    // DrawGrid may throw; the painter's saved state must be taken back on that path too, or later
    // drawing would run with this brush setting.
    try {
        table->DrawGrid(dc, rect, charWidth, textHeight, rowHeight);
    } catch (...) {
        dc.restore();
        throw;
    }
    dc.restore();
    // The table reports its size through rect, so the caller's values are replaced after the grid
    // is drawn and stay untouched when it throws.
    width = rect.width();
    height = rect.height();
}

// ------------------------------------------------------------------ TGraphTabObject

TGraphTabObject::TGraphTabObject() { SetObjClass(KObjClass); }

// The start is the lower left corner and DY is negative, the same orientation Draw leaves behind.
TGraphTabObject::TGraphTabObject(qint32 x, qint32 y) : TOwnClassShape(x, y + 10, x + 10, y)
{
    SetObjClass(KObjClass);
}

void TGraphTabObject::Draw(TDrawDevice &device, double scale) const
{
    // While the object is being moved no table is asked for and the plain rectangle is painted.
    TCustomDBTabData *table = GetDrawState() != stMoving ? GetTabData() : nullptr;
    if (!table || !Readable(device, scale)) {
        TRectangleObject::Draw(device, scale);
        return;
    }
    const QPolygon corners = QPolygon() << QPoint(GetX(), GetY()) << QPoint(GetX() + GetDX(), GetY() + GetDY());
    const QRect box = corners.boundingRect();
    // A QRect counts its last column and row: corners at 100 and 160 give a width of 61, so 1 is
    // taken off to get the side of 60.
    qint32 width = box.width() - 1, height = box.height() - 1;
    DrawTabOnDC(device.Painter(), device.Measure(), table, height, width, box.top(), box.left());
    // The painted size is the rectangle's: the top-left corner stays.
    auto *self = const_cast<TGraphTabObject *>(this);
    // Y becomes the bottom edge and DY the negative height. With top 50 and height 80, Y is 130
    // and DY is -80, so the next painting finds the top at 50 again and the table does not wander.
    self->SetY(box.top() + height);
    self->SetX(box.left());
    self->SetDX(width);
    self->SetDY(-height);
}

// ------------------------------------------------------------------ TTabLabelObject

TTabLabelObject::TTabLabelObject() { SetObjClass(KObjClass); }

TTabLabelObject::TTabLabelObject(qint32 x1, qint32 y1, qint32 x2, qint32 y2, quint8 position)
    : TLabelObject(x1, y1, x2, y2, position)
{
    SetObjClass(KObjClass);
}

void TTabLabelObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    TLabelObject::Load(stream);
    FTabWidth = stream.ReadInteger();
    FTabHeight = stream.ReadInteger();
    SetObjClass(KObjClass);
}

// The two sizes follow the label's fields, in the order in which Load reads them back.
void TTabLabelObject::Store(TObjectStream &stream)
{
    TLabelObject::Store(stream);
    stream.WriteInteger(FTabWidth);
    stream.WriteInteger(FTabHeight);
}

void TTabLabelObject::CopyFieldsTo(TStreamableObject &target)
{
    TLabelObject::CopyFieldsTo(target);
    auto &label = static_cast<TTabLabelObject &>(target);
    label.FTabWidth = FTabWidth;
    label.FTabHeight = FTabHeight;
}

TCustomDBTabData *TTabLabelObject::GetTabData() const
{
    TGraphObject *owner = GetOwnerObject();
    QObject *answer = owner ? owner->GetDataValue1() : nullptr;
    // An answer of another kind is no table: the plain label paints.
    return qobject_cast<TCustomDBTabData *>(answer);
}

QRect TTabLabelObject::TabBox() const
{
    const qint32 x0 = GetEndX(), y0 = GetEndY(), w = FTabWidth, h = FTabHeight;
    const qint32 halfW = qint32(std::lround(w / 2.0)), halfH = qint32(std::lround(h / 2.0));
    // Starts with the left position. With the end point at (100, 100) and a 40 x 20 table the box
    // starts at (60, 90); right gives (100, 90), above (80, 80) and below (80, 100).
    qint32 left = x0 - w, top = y0 - halfH;
    switch (GetPosition()) {
    case lpRight:
        left = x0;
        break;
    case lpAbove:
        left = x0 - halfW;
        top = y0 - h;
        break;
    case lpBelow:
        left = x0 - halfW;
        top = y0;
        break;
    default:
        break;
    }
    // Built from two corners, so right - left is exactly the table's width, while QRect::width()
    // would answer one more.
    return QRect(QPoint(left, top), QPoint(left + w, top + h));
}

void TTabLabelObject::DrawLabel(TDrawDevice &device, double scale) const
{
    const qint32 state = GetDrawState();
    TCustomDBTabData *table = state != stMoving && state != stHidden ? GetTabData() : nullptr;
    if (!table || !Readable(device, scale)) {
        TLabelObject::DrawLabel(device, scale);
        return;
    }
    auto *self = const_cast<TTabLabelObject *>(this);
    // The table is placed by the size kept from the last painting; the box is worked out again
    // afterwards, so that the rounded frame has the size just painted.
    const QRect box = TabBox();
    qint32 width = FTabWidth, height = FTabHeight;
    DrawTabOnDC(device.Painter(), device.Measure(), table, height, width, box.top(), box.left());
    self->FTabWidth = width;
    self->FTabHeight = height;
    self->SetWidth(width + 15);
    const QRect painted = TabBox();
    // Styles 2 and 3 show the bare table, 4 and 5 add a rounded frame to the label outline, and
    // the rest draw the outline alone.
    switch (GetDisplayStyle()) {
    case 2:
    case 3:
        break;
    case 4:
    case 5:
        DrawOutline(device);
        device.Painter().drawRoundedRect(painted, 2, 2);
        break;
    default:
        DrawOutline(device);
        break;
    }
}

TGraphObject::TObjClassSet TTabLabelObject::GetAttachClasses() const
{
    TObjClassSet set;
    set.set(79);
    return set;
}
