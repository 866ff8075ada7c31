/*
 * Converts between client pixels, scroll units and drawing units, and changes what part of the
 * drawing a window shows. Scale is the requested ratio; Mapping turns it into the factors Fx and
 * Fy, which the conversions and scroll ranges then use. Zoom steps go through SetScale, rectangle
 * zooms straight to ShowRect, and ShowRect bounds Scale, maps, updates the ranges, scrolls and
 * reports the change, in that order. ScrollTo, SetRanges and ViewChanged are virtual, so a derived
 * window takes part in the middle of that sequence.
 */
#include "graph/tools/DrawWndView.h"

#include "graph/config/DrawConfig.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double KZoomPresets[] = {0.5, 1,   1.5, 2,   3,   5,   8,   10,  12,  15,  20,  30,
                                   50,  75,  100, 125, 150, 200, 300, 400, 500, 600, 700, 800};
constexpr qint32 KDefaultLimit = 32000;

qint32 ClampToArea(qint64 v)
{
    return qint32(std::clamp<qint64>(v, -KDrawHalfWidth, KDrawHalfWidth));
}
} // namespace

// The 1 % slack skips a preset the view has practically reached: at 99.5 % the test for 100 is 99
// > 99.5, so the answer is 125, while at 98 % it is 100.
double NextZoomInPercent(double percent)
{
    for (double p : KZoomPresets)
        if (0.99 * p > percent)
            return p;
    return 0;
}

double NextZoomOutPercent(double percent)
{
    for (auto it = std::rbegin(KZoomPresets); it != std::rend(KZoomPresets); ++it)
        if (1.01 * *it < percent)
            return *it;
    return 0;
}

// One anchor serves all views. ZoomAtPoint fills it while Valid is false and keeps it afterwards,
// so a new run of zoom steps starts only once Valid is set to false again.
TZoomAnchor &ZoomAnchor()
{
    static TZoomAnchor anchor;
    return anchor;
}

TDrawWndView::~TDrawWndView() = default;

qint32 TDrawWndView::XLimit() const { return Picture ? Picture->GetXLimit() : KDefaultLimit; }
qint32 TDrawWndView::YLimit() const { return Picture ? Picture->GetYLimit() : KDefaultLimit; }

quint8 TDrawWndView::ToolMode() const { return GlobalDrawConfig().GetSelMode(); }

// Scroll position plus client pixel gives pixels from the drawing's left or top edge; Fx and Fy
// turn them into units. With XPos 100, XUnit 1 and Fx 2, client x 50 becomes 300 - 16000 = -15700.
// The sum stays in double and the subtraction in 64 bits, and the result is clamped to the drawing
// area.
QPoint TDrawWndView::ClientToDrawing(const QPoint &client) const
{
    return {ClampToArea(qint64(RoundReal((double(XPos) * XUnit + client.x()) * Fx)) - KDrawHalfWidth),
            ClampToArea(qint64(RoundReal((double(YPos) * YUnit + client.y()) * Fy)) - KDrawHalfWidth)};
}

// The inverse of ClientToDrawing but without its clamp, so points outside the window give negative
// or oversized pixels.
QPoint TDrawWndView::DrawingToClient(const QPoint &drawing) const
{
    return {RoundReal((double(drawing.x()) + KDrawHalfWidth) / Fx - double(XPos) * XUnit),
            RoundReal((double(drawing.y()) + KDrawHalfWidth) / Fy - double(YPos) * YUnit)};
}

TDrawRect TDrawWndView::VisibleRect() const
{
    TDrawRect r;
    r.Left = RoundReal(double(XPos) * XUnit * Fx) - KDrawHalfWidth;
    r.Top = RoundReal(double(YPos) * YUnit * Fy) - KDrawHalfWidth;
    r.Right = RoundReal(PageWidth() * XUnit * Fx + r.Left);
    r.Bottom = RoundReal(PageHeight() * YUnit * Fy + r.Top);
    return r;
}

void TDrawWndView::Mapping()
{
    const qint32 w = RoundReal(Client.width() / 2.0);
    const qint32 h = RoundReal(Client.height() / 2.0);
    if (w < 1 || h < 1)
        return;
    // Isotropic mapping: both axes take the larger ratio of window to viewport extent.
    const double wx = RoundReal(w * Scale * 100), wy = RoundReal(h * Scale * 100);
    // Comes out as Scale, apart from the rounding above: for an 800 x 600 client at 1.25, wx is
    // 50000 and 50000 / 40000 is 1.25 again.
    const double f = std::max(wx / (w * 100.0), wy / (h * 100.0));
    Fx = Fy = std::min(1000.0, f);
    if (OnScaleChange)
        OnScaleChange(Fx, Fy, XPos, YPos);
}

void TDrawWndView::UpdateScrollRanges()
{
    // The range is the drawing's size in scroll units less one page, plus 1. At Fx 2 with a limit
    // of 32000 and 800 pixels this is 16000 - 800 + 1 = 15201. It depends on Fx, so Mapping has to
    // run first after a scale change.
    const qint32 xr = std::max(1, RoundReal(double(XLimit()) / XUnit / Fx) - PageWidth() + 1);
    const qint32 yr = std::max(1, RoundReal(double(YLimit()) / YUnit / Fy) - PageHeight() + 1);
    SetRanges(xr, yr);
}

void TDrawWndView::SetRanges(qint32 xRange, qint32 yRange)
{
    XRange = xRange;
    YRange = yRange;
    // A shrunken range can leave the position outside it; only then is the window scrolled back.
    if (XPos > XRange || YPos > YRange)
        ScrollTo(std::min(XPos, XRange), std::min(YPos, YRange));
}

void TDrawWndView::ScrollTo(qint32 x, qint32 y)
{
    XPos = std::clamp(x, 0, std::max(0, XRange));
    YPos = std::clamp(y, 0, std::max(0, YRange));
}

// A larger Scale shows more, so the smaller quotient wins: 32000 units over 800 x 600 pixels allow
// 40, not 53.3. The lower bound comes last and therefore prevails if the two conflict.
double TDrawWndView::BoundScale(double scale) const
{
    if (Client.width() > 0)
        scale = std::min(scale, double(XLimit()) / Client.width());
    if (Client.height() > 0)
        scale = std::min(scale, double(YLimit()) / Client.height());
    return std::max(scale, 100.0 / LargestZoom);
}

void TDrawWndView::SetScale(double scale)
{
    ClearCrosshair();
    // Bounding before the comparison makes a request beyond the largest zoom a no-op when the view
    // is already there.
    scale = std::max(scale, 100.0 / LargestZoom);
    if (scale == Scale)
        return;
    // The view must be read before ShowRect changes the factors. Its size is then multiplied by
    // new over old scale around the same centre: 800 units at Scale 1 become 400 at 0.5, with hw
    // 200.
    const TDrawRect before = VisibleRect();
    scale = BoundScale(scale);
    const double k = scale / Scale;
    const double cx = (double(before.Left) + before.Right) / 2, cy = (double(before.Top) + before.Bottom) / 2;
    const qint32 hw = RoundReal(before.Width() * k / 2), hh = RoundReal(before.Height() * k / 2);
    TDrawRect rect{RoundReal(cx - hw), RoundReal(cy - hh), 0, 0};
    rect.Right = rect.Left + 2 * hw;
    rect.Bottom = rect.Top + 2 * hh;
    Scale = scale;
    if (ShowRect(rect, scale) && ToolMode() != TGlobalDrawConfig::smZoomDynamic)
        PrevView = before;
}

void TDrawWndView::ApplyScale()
{
    const double bounded = BoundScale(Scale);
    if (bounded != Scale) {
        SetScale(bounded);
        return;
    }
    Mapping();
    UpdateScrollRanges();
}

bool TDrawWndView::ShowRect(TDrawRect rect, double scale)
{
    if (!Picture || rect.Width() == 0 || rect.Height() == 0)
        return false;
    if (rect.Left > rect.Right)
        std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom)
        std::swap(rect.Top, rect.Bottom);
    // Into the scroll space, shifted back into 0 .. limit keeping the size.
    qint64 l = qint64(rect.Left) + KDrawHalfWidth, r = qint64(rect.Right) + KDrawHalfWidth;
    qint64 t = qint64(rect.Top) + KDrawHalfWidth, b = qint64(rect.Bottom) + KDrawHalfWidth;
    // Moves a span without resizing it: with limit 32000, 31000 .. 33000 becomes 30000 .. 32000.
    // The low edge is handled last, so a span longer than the limit starts at 0 and sticks out at
    // the far end.
    const auto fit = [](qint64 &lo, qint64 &hi, qint64 limit) {
        if (hi > limit) {
            lo -= hi - limit;
            hi = limit;
        }
        if (lo < 0) {
            hi -= lo;
            lo = 0;
        }
    };
    fit(l, r, XLimit());
    fit(t, b, YLimit());
    const double cw = Client.width() > 0 ? Client.width() : 10;
    const double ch = Client.height() > 0 ? Client.height() : 10;
    // The larger ratio makes the whole rectangle fit: 1600 x 600 units in 800 x 600 pixels need
    // Scale 2, leaving spare room vertically.
    Scale = BoundScale(scale > 0 ? scale : std::max(double(r - l) / cw, double(b - t) / ch));
    Mapping();
    double left = double(l), top = double(t);
    // At the largest zoom the rectangle may be smaller than the view, so its centre is put in the
    // middle instead of its corner at the top left.
    if (AtLargestZoom()) {
        left = (double(l) + r) / 2 - cw * Fx / 2;
        top = (double(t) + b) / 2 - ch * Fy / 2;
    }
    // The new ranges must be in place before ScrollTo, which clamps to them.
    UpdateScrollRanges();
    const qint32 nx = RoundReal(left / Fx / XUnit), ny = RoundReal(top / Fy / YUnit);
    const qint32 oldX = XPos, oldY = YPos;
    if (nx != XPos || ny != YPos)
        ScrollTo(nx, ny);
    ViewChanged();
    return XPos != oldX || YPos != oldY;
}

void TDrawWndView::Resize(const QSize &client)
{
    Client = client;
    XUnit = YUnit = 1;
    UpdateScrollRanges();
    ApplyScale();
    XLine = std::max(1, client.width() / 10);
    YLine = std::max(1, client.height() / 10);
    Mapping();
    const qint32 largest = std::max(client.width(), client.height());
    // This cap uses the default limit whatever the picture's own limits are: a client 1600 pixels
    // wide allows at most 20.
    if (largest > 0 && Scale > double(KDefaultLimit) / largest)
        SetScale(double(KDefaultLimit) / largest);
    if (ViewOnly)
        ZoomToExtents(0.02);
}

void TDrawWndView::ZoomIn()
{
    // A result of 0 means no further preset, and the scale stays. SetScale clears the crosshair,
    // so it is redrawn afterwards in either case.
    const double p = NextZoomInPercent(ZoomPercent());
    if (p > 0)
        SetScale(100.0 / p);
    RedrawCrosshair();
}

void TDrawWndView::ZoomOut()
{
    const double p = NextZoomOutPercent(ZoomPercent());
    if (p > 0)
        SetScale(100.0 / p);
    RedrawCrosshair();
}

// Deliberately huge; BoundScale reduces it to the limits over the client size.
void TDrawWndView::ZoomAll() { SetScale(10000); }

TDrawRect TDrawWndView::ExtentsTarget(double margin) const
{
    const QRect e = Picture ? Picture->GetExtents(false) : QRect(QPoint(0, 0), QPoint(1, 1));
    TDrawRect r{e.left(), e.top(), e.right(), e.bottom()};
    // The margin is the total share, half on either side: 0.02 of a width of 1000 adds 10 left and
    // 10 right.
    const qint32 mx = RoundReal(r.Width() * margin / 2), my = RoundReal(r.Height() * margin / 2);
    r.Left -= mx;
    r.Right += mx;
    r.Top -= my;
    r.Bottom += my;
    // An empty extent is widened to 2 units, because ShowRect rejects a zero size and the aspect
    // ratio below divides by it.
    if (r.Width() == 0) {
        r.Left -= 1;
        r.Right += 1;
    }
    if (r.Height() == 0) {
        r.Top -= 1;
        r.Bottom += 1;
    }
    if (Client.width() > 0 && Client.height() > 0) {
        const double client = double(Client.width()) / Client.height();
        const double own = double(r.Width()) / r.Height();
        // Only the side that is too short grows, so nothing is cut off: 1000 x 1000 for an 800 x
        // 600 client gets d = 167 and becomes 1334 wide.
        if (own < client) {
            const qint32 d = RoundReal(r.Width() * (client / own - 1) / 2);
            r.Left -= d;
            r.Right += d;
        } else if (own > client) {
            const qint32 d = RoundReal(r.Height() * (own / client - 1) / 2);
            r.Top -= d;
            r.Bottom += d;
        }
    }
    return r;
}

void TDrawWndView::ZoomToExtents(double margin)
{
    if (!Picture || Client.isEmpty())
        return;
    const TDrawRect before = VisibleRect();
    const TDrawRect target = ExtentsTarget(margin);
    if (ShowRect(target)) {
        const TDrawRect again = ExtentsTarget(margin);
        if (!(again == target) && ShowRect(again))
            PrevView = before;
    } else {
        ViewChanged();
    }
}

void TDrawWndView::ZoomPrev()
{
    if (!PrevView.IsValid())
        return;
    const TDrawRect before = VisibleRect();
    const TDrawRect shown = PrevView;
    if (shown.Width() > 0 && shown.Height() > 0)
        ShowRect(shown);
    else
        ZoomToExtents(0.02);
    // Storing the view just left makes a second call return to it. It is written last because
    // ZoomToExtents may set PrevView itself.
    PrevView = before;
}

void TDrawWndView::ZoomAtPoint(const QPoint &point, double factor, double minScale)
{
    const TDrawRect view = VisibleRect();
    if (view.Width() <= 0 || view.Height() <= 0 || factor <= 0)
        return;
    TZoomAnchor &anchor = ZoomAnchor();
    // Later steps ignore their point and reuse the first one, so rounding and pointer movement do
    // not make the picture drift.
    if (!anchor.Valid) {
        anchor.Valid = true;
        anchor.Point = point;
        anchor.RelX = double(point.x() - view.Left) / view.Width();
        anchor.RelY = double(point.y() - view.Top) / view.Height();
    }
    const double cw = Client.width() > 0 ? Client.width() : 10;
    const double ch = Client.height() > 0 ? Client.height() : 10;
    double w = view.Width() * factor, h = view.Height() * factor;
    // Uses the same ratio as ShowRect: 80 units over 800 pixels give 0.1, and a minimum of 0.125
    // enlarges both sides by 1.25.
    if (minScale > 0) {
        const double result = std::max(w / cw, h / ch);
        if (result < minScale) {
            w *= minScale / result;
            h *= minScale / result;
        }
    }
    // Keeps the anchor at its relative place: point 200 at a quarter of the view with a new width
    // of 400 puts the left edge at 100.
    double left = anchor.Point.x() - anchor.RelX * w;
    double top = anchor.Point.y() - anchor.RelY * h;
    left = std::max(left, -XLimit() / 2.0);
    top = std::max(top, -YLimit() / 2.0);
    TDrawRect rect{RoundReal(left), RoundReal(top), RoundReal(left + w), RoundReal(top + h)};
    ShowRect(rect);
}
