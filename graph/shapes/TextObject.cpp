/*
 * Keeps, draws and edits a text of one or more lines, optionally framed and filled, running
 * horizontally or turned upwards. The size depends on the font of the device, so drawing measures
 * the lines and stores the box size and alignment offset in the object; bounds, hit tests and the
 * grip then work from those stored values. They are therefore only as fresh as the last full draw.
 * The derived class holds the lines themselves, reads and writes them as a single string split at
 * vertical bars, and keeps the object class in step with frame and fill.
 */
#include "graph/shapes/TextObject.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/Selector.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/shapes/LabelObject.h"
#include "lib/streams/ObjectStream.h"
#include "lib/system/DrawingGlobals.h"
#include "records/fields/FieldHelpWindows.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS_INHERITED(TTextObject0, TRectangleObject)
ZRG_STREAM_CLASS(TTextObject, TTextObject0, TTextObject::KCode)

namespace {

// The text written at the point, turned counter-clockwise by the angle (radians).
void WriteText(TDrawDevice &device, const QPoint &at, const QString &text, double angle)
{
    // The orientation is given in tenths of a degree: an angle of pi / 2 becomes 900. The scope
    // object must stay alive until the text is written.
    TTextOrientationScope turned(RoundReal(angle / std::numbers::pi * 1800.0));
    MarkupTextOut(device, at.x(), at.y(), text);
}

// Older alignment bits: 0x10 centred, else 0x20 right-aligned, else left.
quint8 NewAlignmentBits(quint8 flags)
{
    // The low four bits hold the writing direction and pass through unchanged. With 0x32 both
    // older bits are set, and centring wins because it is tested first.
    const quint8 direction = flags & 0x0F;
    if (flags & 0x10)
        return direction | TTextObject0::tfCentre;
    if (flags & 0x20)
        return direction | TTextObject0::tfRight;
    return direction | TTextObject0::tfLeft;
}

} // namespace

// ====================================================================================== text box

TTextObject0::TTextObject0() { SetObjClass(KObjClass); }

// The 10 by 10 box only stands in until a full draw measures the text and stores its size.
TTextObject0::TTextObject0(qint32 x, qint32 y) : TRectangleObject(x, y, x + 10, y + 10) { SetObjClass(KObjClass); }

void TTextObject0::CopyFieldsTo(TStreamableObject &target)
{
    TRectangleObject::CopyFieldsTo(target);
    auto &t = static_cast<TTextObject0 &>(target);
    t.FFramed = FFramed;
    t.FAlignOffset = FAlignOffset;
    t.FTextFlags = FTextFlags;
}

// The offset leads from the anchor point to the start of the text along its running direction: for
// a length of 100 it is 0 left-aligned, -50 centred and -100 right-aligned.
void TTextObject0::ComputeAlignOffset(qint32 length)
{
    if (FTextFlags & tfCentre)
        FAlignOffset = -RoundReal(length / 2.0);
    else if (FTextFlags & tfRight)
        FAlignOffset = -length;
    else
        FAlignOffset = 0;
}

qint32 TTextObject0::GetAlign() const
{
    if (FTextFlags & tfCentre)
        return 2;
    if (FTextFlags & tfRight)
        return 3;
    return 1;
}

void TTextObject0::StoreAlign(qint32 value)
{
    ExtentChanged();
    // The old alignment is cleared first so that the bits cannot pile up; any value other than 2
    // or 3 then means left.
    FTextFlags &= quint8(~tfAlignBits);
    FTextFlags |= value == 2 ? tfCentre : value == 3 ? tfRight : tfLeft;
}

void TTextObject0::SetAlign(qint32 value)
{
    ExtentChanged();
    TUpdateRegion region(true);
    // The old area is collected before the alignment changes, because afterwards the box no longer
    // tells where the text stood.
    AddToUpdateRegion(region);
    StoreAlign(value);
    // A turned text runs upwards, so its length is stored as a negative height: a DY of -80 gives
    // a length of 80.
    ComputeAlignOffset(IsTurned() ? -GetDY() : GetDX());
    PaintOnViews();
    InvalidateArea(region);
}

// The offset shifts the box along the text. A centred text 40 long with offset -20 at x = 100
// covers x from 80 to 120; turned at y = 100, it covers y from 80 to 120. The turned box has a
// negative height, hence the sorting of the corners.
QRect TTextObject0::ShiftedBox() const
{
    const qint32 x = GetX(), y = GetY();
    QPoint a(x + FAlignOffset, y), b(x + FAlignOffset + GetDX(), y + GetDY());
    if (IsTurned()) {
        a = QPoint(x, y - FAlignOffset);
        b = QPoint(x + GetDX(), y - FAlignOffset + GetDY());
    }
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The grip sits a quarter of the text height past the end of the text, halfway across it. For a
// box of 40 by 20 at (100, 50) with no offset that is (145, 60).
QPoint TTextObject0::GetTextGripPoint() const
{
    const qint32 x = GetX(), y = GetY(), dx = GetDX(), dy = GetDY();
    if (FTextFlags & tfTurned)
        return QPoint(x + RoundReal(dx / 2.0), y + dy - RoundReal(dx / 4.0) - FAlignOffset);
    return QPoint(x + dx + RoundReal(dy / 4.0) + FAlignOffset, y + RoundReal(dy / 2.0));
}

// ------------------------------------------------------------------------------------ drawing

void TTextObject0::DrawTextBox(TDrawDevice &device, double scale, const QPoint &origin, double c, double n,
                               double rotation) const
{
    // Measuring needs the device, so this const method has to write the new size and alignment
    // offset back into the object.
    auto *self = const_cast<TTextObject0 *>(this);
    const auto map = [&](qint32 x, qint32 y) { return RotatePoint(x, y, c, n) + origin; };
    // Reads the box at the moment of the call: the early exits below show the last measured size,
    // the frame further down the new one.
    const auto drawBox = [&](bool fill) {
        const QRect b = ShiftedBox();
        QPolygon box;
        box << map(b.left(), b.top()) << map(b.right(), b.top()) << map(b.right(), b.bottom()) << map(b.left(), b.bottom());
        if (fill) {
            DrawPolygon(device, box.constData(), 3);
        } else {
            box << box.front();
            DrawPolyline(device, box.constData(), 4);
        }
    };
    const qint32 state = GetDrawState();
    const double t = TextHeight(device, QStringLiteral("W"));
    // A text height of 30 at a scale of -2 counts as 15; a scale of zero must not be divided by.
    // Text that would be too small to read, or is being moved, is reduced to an outline and not
    // measured again.
    const double onScreen = scale == 0 ? t : t / std::abs(scale);
    if (state == stMoving || onScreen < GlobalDrawConfig().GetMinScreenTextHeigh_cm()) {
        drawBox(false);
        return;
    }
    if (state == stHidden) {
        drawBox(true);
        return;
    }
    // The sample has a mark above and a tail below the letters; its height serves as the distance
    // between lines.
    const qint32 f = TextHeight(device, QStringLiteral("żj"));
    const qint32 quarter = RoundReal(f / 4.0);
    const qint32 count = GetLineCount();
    QStringList lines;
    std::vector<qint32> widths;
    qint32 width = 0, extra = 0;
    for (qint32 i = 0; i < count; ++i) {
        QString line = GetLine(i);
        // A lone blank line would leave nothing to see, so it gets a placeholder; blank lines
        // among others stay blank.
        if (line.trimmed().isEmpty() && count == 1)
            line = QStringLiteral("???");
        qint32 w;
        // The two prefix characters are not measured as text but stay in the line for the output
        // call. With a line height of 20 such a line adds 10 to its own width and 5 to the total
        // height.
        if (line.startsWith(QLatin1String("%B"))) {
            w = TextWidth(device, line.mid(2)) + 2 * quarter;
            extra += quarter;
        } else {
            w = TextWidth(device, line);
        }
        lines << line;
        widths.push_back(w);
        width = std::max(width, w);
    }
    qint32 height = extra + count * f;
    QPainter &painter = device.Painter();
    const Qt::BGMode mode = painter.backgroundMode();
    painter.setBackgroundMode(Qt::TransparentMode);
    const qint32 m = FFramed ? quarter : 0;
    width += 2 * m;
    height += 2 * m;
    // Offset and size are stored before the frame is drawn, since both go into ShiftedBox.
    self->ComputeAlignOffset(width);
    const bool turned = IsTurned();
    // A text 80 long and 20 high is stored as (80, 20), or as (20, -80) when turned, because it
    // then runs towards smaller y.
    if (turned)
        self->SetPoint(2, QPoint(height, -width));
    else
        self->SetPoint(2, QPoint(width, height));
    if (FFramed) {
        const QBrush brush = painter.brush();
        if (!GetFilled())
            painter.setBrush(Qt::NoBrush);
        drawBox(GetFilled());
        if (GetFilled()) {
            // The frame's rim in the pen over the fill.
            painter.setBrush(Qt::NoBrush);
            drawBox(false);
        }
        painter.setBrush(brush);
    }
    const qint32 x = GetX(), y = GetY();
    for (qint32 i = 0; i < qint32(lines.size()); ++i) {
        // The room left beside this line inside the margins: in a width of 100 without a frame, a
        // line of 60 leaves 40, so it moves by 20 when centred and by 40 when right-aligned.
        const qint32 gap = width - 2 * m - widths[size_t(i)];
        const qint32 shift = (FTextFlags & tfCentre) ? RoundReal(gap / 2.0) : (FTextFlags & tfRight) ? gap : 0;
        // Turned lines follow one another in x and are aligned in y. WriteText counts
        // counter-clockwise, so the rotation of the surrounding drawing is subtracted.
        if (turned)
            WriteText(device, map(x + m + i * f, y - m - FAlignOffset - shift), lines[i], std::numbers::pi / 2 - rotation);
        else
            WriteText(device, map(x + m + FAlignOffset + shift, y + m + i * f), lines[i], -rotation);
    }
    // The new size may have moved the end of the text, so the grip has to follow. Grip 1 may
    // belong to another object, hence the owner test, and it is repainted only when its place
    // really differs.
    if (TVectPicture *picture = VectPictureOf(this)) {
        auto *grip = dynamic_cast<TSelector *>(picture->GetGrip(1));
        const QPoint at = GetTextGripPoint();
        if (grip && grip->OwnerObject == this && QPoint(grip->GetX(), grip->GetY()) != at) {
            grip->SetX(at.x());
            grip->SetY(at.y());
            grip->Repaint();
        }
    }
    painter.setBackgroundMode(mode);
}

// No shift and no rotation: the mapping then returns the points unchanged.
void TTextObject0::Draw(TDrawDevice &device, double scale) const { DrawTextBox(device, scale, QPoint(0, 0), 1, 0, 0); }

void TTextObject0::DrawTransformed(TDrawDevice &device, qint32 x0, double scale, double c, double n, qint32 y0)
{
    DrawTextBox(device, scale, QPoint(x0, y0), c, n, std::atan2(n, c));
}

void TTextObject0::TransformPosition(qint32 x0, qint32 y0, double c, double n)
{
    ExtentChanged();
    TLineObject::TransformPosition(x0, y0, c, n);
    // Only quarter turns change the direction, within a tolerance of 0.001. For n = -1 the codes
    // go round as 1, 4, 2, 8 and back to 1, for n = 1 the other way; other angles keep the code.
    // The upper four bits are carried over.
    const quint8 direction = FTextFlags & 0x0F, rest = FTextFlags & 0xF0;
    quint8 turned = direction;
    if (std::abs(n + 1) <= 0.001)
        turned = direction == 1 ? 4 : direction == 2 ? 8 : direction == 4 ? 2 : direction == 8 ? 1 : direction;
    else if (std::abs(n - 1) <= 0.001)
        turned = direction == 1 ? 8 : direction == 2 ? 4 : direction == 4 ? 1 : direction == 8 ? 2 : direction;
    FTextFlags = rest | turned;
}

// ------------------------------------------------------------------------------------ grips

void TTextObject0::CreateGrips(TVectPicture &picture)
{
    // Slot 1 is also the one DrawTextBox looks up to move the grip after measuring.
    const QPoint at = GetTextGripPoint();
    picture.SetGrip(1, new TSelector(this, GetTotalAngle(), 1, KTextGrip, at.x(), at.y()));
}

void TTextObject0::DragHandle(qint32, qint32 x, qint32, qint32, qint32, qint32, qint32 y)
{
    ExtentChanged();
    const qint32 ax = x - GetX(), ay = y - GetY();
    const qint32 dx = GetDX(), dy = GetDY();
    const bool wasTurned = IsTurned();
    // Only centring and right alignment survive the drag; with neither bit set the text counts as
    // left-aligned.
    quint8 flags = FTextFlags & (tfCentre | tfRight);
    // The axis on which the pointer lies farther from the anchor decides: an offset of (10, -60)
    // turns the text upwards, equal distances give horizontal.
    if (std::abs(ax) < std::abs(ay)) {
        flags |= tfTurned;
        // The stored size is turned along, so the box fits before the next draw: (80, 20) becomes
        // (20, -80), and the other branch makes it (80, 20) again.
        if (!wasTurned)
            SetPoint(2, QPoint(dy, -dx));
    } else {
        flags |= 2;
        if (wasTurned)
            SetPoint(2, QPoint(-dy, dx));
    }
    FTextFlags = flags;
}

// ------------------------------------------------------------------------------------ hit tests

qint32 TTextObject0::DistanceTo(qint32 x, qint32 y) const
{
    const QRect b = ShiftedBox();
    return std::min(PointToRectDistance(x, y, GetX(), GetY(), GetEndX(), GetEndY()),
                    PointToRectDistance(x, y, b.left(), b.top(), b.right(), b.bottom()));
}

bool TTextObject0::HitRect(const QRect &rect) const
{
    // A selection rectangle may be pulled in any direction, so it is normalized first; the whole
    // shifted box must lie inside it.
    const QRect box = rect.normalized(), b = ShiftedBox();
    return TGraphObject::HitRect(rect) && box.contains(b.topLeft()) && box.contains(b.bottomRight());
}

bool TTextObject0::IntersectsRect(const QRect &rect, bool) const
{
    const QRect box = rect.normalized(), b = ShiftedBox();
    return RectsOverlap(b.left(), b.top(), b.right(), b.bottom(), box.left(), box.top(), box.right(), box.bottom());
}

void TTextObject0::AddToUpdateRegion(TUpdateRegion &region) const
{
    TGraphObject::AddToUpdateRegion(region);
    const QRect b = ShiftedBox();
    region.AddRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
}

void TTextObject0::MirrorH(qint32 x)
{
    ExtentChanged();
    TLineObject::MirrorH(x);
    if (FTextFlags & (tfTurned | 0x08)) {
        SetX(GetX() + GetDX());
    } else if (!(FTextFlags & tfCentre)) {
        // The letters are not mirrored, so the alignment swaps sides instead: a left-aligned text
        // reaching from 30 to 70 becomes right-aligned at 170 when mirrored at 100, reaching from
        // 130 to 170. Centred text needs no change. The offset catches up at the next full draw.
        const bool right = FTextFlags & tfRight;
        FTextFlags &= quint8(~tfAlignBits);
        FTextFlags |= right ? tfLeft : tfRight;
    }
}

void TTextObject0::MirrorV(qint32 y)
{
    ExtentChanged();
    TLineObject::MirrorV(y);
    SetY(GetY() + GetDY());
}

void TTextObject0::ScaleBy(double fx, double fy)
{
    ExtentChanged();
    TLineObject::ScaleBy(fx, fy);
    FAlignOffset = RoundReal(fx * FAlignOffset);
}

// ====================================================================================== text

TTextObject::TTextObject()
{
    SetTextFlags(1);
    FLines << QStringLiteral("???");
}

TTextObject::TTextObject(qint32 x, qint32 y) : TTextObject0(x, y)
{
    SetTextFlags(1);
    FLines << QStringLiteral("???");
}

void TTextObject::CopyFieldsTo(TStreamableObject &target)
{
    TTextObject0::CopyFieldsTo(target);
    auto &t = static_cast<TTextObject &>(target);
    t.FLines = FLines;
    t.FIdStr = FIdStr;
}

void TTextObject::StoreText(const QString &value)
{
    ExtentChanged();
    // "A||B" gives three lines with an empty one in the middle. Empty text is handled apart, as
    // splitting it would yield one empty line and not an empty list.
    FLines = value.isEmpty() ? QStringList() : value.split(QLatin1Char('|'));
}

void TTextObject::SetText(const QString &value)
{
    ExtentChanged();
    if (value == GetText())
        return;
    TUpdateRegion region(true);
    // Collected while the old text still determines the box, so that a shorter new text leaves no
    // remains on the views.
    AddToUpdateRegion(region);
    StoreText(value);
    PaintOnViews();
    InvalidateArea(region);
}

void TTextObject::UpdateObjClass()
{
    ExtentChanged();
    // An unframed text gets the plain class even when it is filled; the fill counts only together
    // with a frame.
    SetObjClass(!GetFramed() ? KObjClass : GetFilled() ? KFilledObjClass : KFramedObjClass);
}

void TTextObject::SetFilled(bool value)
{
    ExtentChanged();
    if (value == GetFilled())
        return;
    TGraphObject::SetFilled(value);
    UpdateObjClass();
}

void TTextObject::SetFramed(bool value)
{
    ExtentChanged();
    TTextObject0::SetFramed(value);
    UpdateObjClass();
}

void TTextObject::Load(TObjectStream &stream)
{
    ExtentChanged();
    // The fields must be read in exactly the order in which Store writes them.
    TRectangleObject::Load(stream);
    QString text;
    SplitIdAndText(stream.ReadString(), FIdStr, text);
    StoreText(text);
    // Frame and fill go through the inherited setters, so the class is worked out once at the end,
    // when both are known.
    TTextObject0::SetFramed(stream.ReadBoolean());
    SetTextFlags(stream.ReadByte());
    TGraphObject::SetFilled(stream.ReadBoolean());
    ComputeAlignOffset(GetDX());
    UpdateObjClass();
}

void TTextObject::LoadOld(TObjectStream &stream)
{
    ExtentChanged();
    TGraphObject::LoadOld(stream);
    const qint32 dx = stream.ReadInteger();
    const qint32 dy = stream.ReadInteger();
    SetPoint(2, QPoint(dx, dy));
    CheckStoredEnd();
    QString text;
    SplitIdAndText(stream.ReadString(), FIdStr, text);
    StoreText(text);
    TTextObject0::SetFramed(stream.ReadBoolean());
    // The older layout marks alignment with different bits, which are translated here. It carries
    // no fill flag, so the fill is switched off.
    SetTextFlags(NewAlignmentBits(stream.ReadByte()));
    TGraphObject::SetFilled(false);
    ComputeAlignOffset(GetDX());
    UpdateObjClass();
}

void TTextObject::Store(TObjectStream &stream)
{
    TRectangleObject::Store(stream);
    stream.WriteString(JoinIdAndText(FIdStr, GetText()));
    stream.WriteBoolean(GetFramed());
    stream.WriteByte(GetTextFlags());
    stream.WriteBoolean(GetFilled());
}

bool TTextObject::EditText()
{
    const auto *layer = GetLayer();
    const TVectPicture *picture = VectPictureOf(this);
    TTextEditorRequest request;
    request.Text = GetText();
    request.MultiLine = true;
    request.MaxLength = KMaxTextLength;
    // The editor still opens for a locked text, so that it can be read, but the result is then
    // discarded.
    request.ReadOnly = (picture && picture->LabelsOnly) || (layer && layer->GetFrozen());
    QString edited = request.Text;
    // The callback writes into a local variable by reference, so it may only be called while this
    // method is running.
    request.SetText = [&edited](const QString &text) { edited = text; };
    if (!ShowTextEditor(request) || request.ReadOnly)
        return false;
    SetText(edited);
    return true;
}
