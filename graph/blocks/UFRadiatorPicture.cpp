/*
 * Draws the cross-section of an underfloor heating construction: its material layers from the top
 * down, the pipes with their fixings, the wall and a table of the layers. SetConstruction triggers
 * Rebuild, which makes the drawing layers and calls FillPicture; that sets up a TFill, whose Run
 * computes all positions before it places shapes. Curved shapes are collected in a TBezierPath and
 * turned into objects by Make. One shared picture serves the installed hooks, so it shows one
 * construction at a time.
 */
#include "graph/blocks/UFRadiatorPicture.h"

#include "controls/VisualServices.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/PolyBezierObject.h"
#include "graph/blocks/UFRadiatorConstructionTabObject.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "lib/text/TextFunctions.h"
#include "project/DesignWindowSeam.h"
#include "underfloor/constructions/UFConstructionPictureSeam.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/materials/CatBCMatItems.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DatUFRadSystem.h"

#include <QPointer>
#include <cmath>
#include <numbers>

ZRG_STREAM_CLASS_INHERITED(TUFCrossMatLayerRectangleObject, TBCCrossMatLayerRectangleObject)

namespace {

constexpr qint32 KWhite = 0xFFFFFF;
constexpr qint32 KBlack = 0x000000;
constexpr qint32 KRed = 0x0000FF;
constexpr qint32 KMatTypeInsulation = 7;
constexpr qint32 KMatTypeWaterproof = 18;
constexpr qint32 KMatTypeScreed = 22;
constexpr qint32 KMatTypeSystemBoard = 24;

// Nearest whole number, a half going to the even neighbour.
qint32 Rnd(double value) { return qint32(std::nearbyint(value)); }

// The layers kept for one fill; shared by every picture, used only within one fill.
std::vector<TDatBCMatLayer *> &ScratchLayers()
{
    static std::vector<TDatBCMatLayer *> layers;
    return layers;
}

// A missing layer or material gives UndefInt, which matches none of the special types, so such a
// layer is drawn as a plain hatched rectangle.
qint32 MaterialType(const TDatBCMatLayer *layer)
{
    const TCatBCMatItem0 *material = layer ? layer->GetMaterial() : nullptr;
    return material ? material->GetTyp() : UndefInt;
}

// A chain of cubic segments: the start, then control point 1, control point 2 and end of each.
class TBezierPath {
public:
    explicit TBezierPath(QPoint start) { FPoints.push_back(start); }
    QPoint Last() const { return FPoints.back(); }
    void Curve(QPoint c1, QPoint c2, QPoint end) { FPoints.insert(FPoints.end(), {c1, c2, end}); }
    // A straight line is stored as a cubic with its control points on the two ends, which keeps
    // the list at one start plus three points per segment.
    void Line(QPoint end) { Curve(Last(), end, end); }
    // An arc about the centre from angle a0 to a1 (degrees, counter-clockwise on the screen).
    void Arc(QPointF centre, double r, double a0, double a1)
    {
        // One cubic covers at most 90 degrees, beyond which it strays from the circle: 180 to 360
        // gives two parts of 90, 95 to 220 two parts of 62.5. The arc's own start is not added;
        // its first segment begins at the path's last point, so callers bring the path there
        // first. In Holder the inner arc thus starts from the outer arc's end.
        const int parts = std::max(1, int(std::ceil(std::abs(a1 - a0) / 90.0)));
        const double step = (a1 - a0) / parts;
        const auto at = [&](double a) {
            const double rad = a * std::numbers::pi / 180;
            // Y is subtracted because it grows downwards: 90 degrees lies above the centre and 270
            // below it.
            return QPointF(centre.x() + r * std::cos(rad), centre.y() - r * std::sin(rad));
        };
        const auto tangent = [&](double a) {
            const double rad = a * std::numbers::pi / 180;
            return QPointF(-std::sin(rad), -std::cos(rad));
        };
        for (int i = 0; i < parts; ++i) {
            const double s = a0 + i * step, e = s + step;
            // The usual handle length for a circular arc, about 0.55 r for 90 degrees. A negative
            // step makes k negative, which turns the handles round for clockwise arcs.
            const double k = 4.0 / 3.0 * std::tan(step * std::numbers::pi / 180 / 4) * r;
            const QPointF p0 = at(s), p3 = at(e);
            Curve((p0 + tangent(s) * k).toPoint(), (p3 - tangent(e) * k).toPoint(), p3.toPoint());
        }
    }
    TPolyBezierObject *Make(TLayer *layer, bool filled) const
    {
        auto *object = new TPolyBezierObject();
        object->SetAbsolutePoints(FPoints);
        object->SetFilled(filled);
        layer->AddObject(object);
        return object;
    }

private:
    std::vector<QPoint> FPoints;
};

} // namespace

TInsulationCells InsulationCells(qint32 w, qint32 h)
{
    // Strips lower than 15 units get no cells, and Pattern then draws nothing.
    if (h < 15 || w <= 0)
        return {};
    TInsulationCells cells;
    for (qint32 d = 30;; ++d) {
        // Looks for a whole number of cells, each at least 31 wide, that fills w exactly. For w
        // 1200 the first hit is d 49: Rnd(1200 / 49) is 24, and 24 cells of 50 make 1200.
        const qint32 m = Rnd(double(w) / d);
        if ((d + 1) * m == w) {
            cells = {m, d + 1};
            break;
        }
        if (d >= w - 1) { // narrow strips: one cell over the whole width
            cells = {1, w};
            break;
        }
    }
    // Cells too flat for the loop shape are halved. At width 50 a height of 60 gives 1.2, so 24
    // cells of 50 become 48 of 25; a height of 100 gives 2 and stays. Rounding may leave Count
    // times Width a little off w.
    if (double(h) / cells.Width < 1.7) {
        cells.Count *= 2;
        cells.Width = Rnd(double(w) / cells.Count);
    }
    return cells;
}

// ------------------------------------------------------------------ the fill

struct TUFRadiatorPicture::TFill {
    // One drawing unit is a thousandth of the model's length unit, so 0.022 becomes 22. Y 0 is the
    // top of the first layer and grows downwards; the floor covering, the table and most of the
    // wall have negative y. X runs to W at the right edge.
    TUFRadiatorPicture &P;
    TCatUFRadiatorItem &C;
    qint32 W = 1200;
    qint32 Kind = 0;
    qint32 Pitch = 200; // drawn pipe spacing in units
    qint32 D = 22;      // outer pipe diameter in units

    TUFCrossMatLayerRectangleObject *Rect(TLayer *layer, qint32 x1, qint32 y1, qint32 x2, qint32 y2,
                                          TDatBCMatLayer *mat = nullptr)
    {
        auto *rect = new TUFCrossMatLayerRectangleObject(x1, y1, x2, y2);
        // Rectangles without a material layer are decoration: highlighting a layer does not select
        // them.
        rect->SetMatLayer(mat);
        layer->AddObject(rect);
        return rect;
    }
    void Colours(TBCCrossRectangleObject *rect, qint32 c2, qint32 c1, quint8 direction)
    {
        rect->SetColor2(c2);
        rect->SetColor1(c1);
        rect->SetGradientDirection(direction);
    }

    void Pattern(qint32 x, qint32 w, qint32 t, qint32 h)
    {
        const TInsulationCells cells = InsulationCells(w, h);
        if (cells.Count == 0)
            return;
        const qint32 c = cells.Width;
        // Offsets from the loop's centre line e. A cell 50 wide gives a 10, s 15 and r 25, with
        // the first centre at x + 25. The loop has a neck 4 wide at three quarters of the height
        // and opens to 2r - 4, here 46, at one quarter.
        const qint32 a = Rnd(0.2 * c), s = Rnd(0.3 * c), r = Rnd(0.5 * c);
        const auto Y = [&](double q) { return t + Rnd(q * h); };
        const qint32 base = t + h - 2;
        TBezierPath path(QPoint(x, base));
        for (qint32 i = 0; i < cells.Count; ++i) {
            const qint32 e = x + Rnd(c / 2.0) + i * c;
            path.Curve({e - a, base}, {e - 2, Y(0.85)}, {e - 2, Y(0.75)});
            path.Curve({e - 2, Y(0.6)}, {e + 2 - r, Y(0.4)}, {e + 2 - r, Y(0.25)});
            path.Curve({e + 2 - r, Y(0.15)}, {e - s, t + 2}, {e, t + 2});
            path.Curve({e + s, t + 2}, {e - 2 + r, Y(0.15)}, {e - 2 + r, Y(0.25)});
            path.Curve({e - 2 + r, Y(0.4)}, {e + 2, Y(0.6)}, {e + 2, Y(0.75)});
            // The last loop ends exactly at x + w, taking up what rounding the cell width left
            // over.
            const QPoint end = i == cells.Count - 1 ? QPoint(x + w, base) : QPoint(e + r, base);
            path.Curve({e + 2, Y(0.85)}, {e + a, base}, end);
        }
        path.Make(P.FIsolation, false);
    }

    void Foil(qint32 y, qint32 x0)
    {
        // Waves are about 40 long and stretched to fit: 1200 gives 30 and 1400 gives 35. At least
        // one is kept, so the period is defined for a short foil too.
        const qint32 waves = std::max(1, Rnd((W - x0) / 40.0));
        const double period = double(W - x0) / waves;
        TBezierPath path(QPoint(x0, y));
        for (qint32 j = 0; j < waves; ++j) {
            const double xs = x0 + j * period;
            path.Curve({Rnd(xs + period / 6), y}, {Rnd(xs + period / 3), y - 3}, {Rnd(xs + period / 2), y - 3});
            path.Curve({Rnd(xs + 2 * period / 3), y - 3}, {Rnd(xs + 5 * period / 6), y}, {Rnd(xs + period), y});
        }
        // The straight way back along y closes the waves into a filled band. Its crests reach y -
        // 3, the room Run leaves by ending the layer above 3 units early.
        path.Line({x0, y});
        TPolyBezierObject *band = path.Make(P.FIsolation, true);
        band->SetPenColor(KBlack);
        band->SetBrushColor(KBlack);
    }

    void Mesh(qint32 y, qint32 x0)
    {
        auto *band = Rect(P.FMesh, x0, y - 4, W, y);
        Colours(band, RGBColor(105, 161, 100), RGBColor(105, 161, 100), TBCCrossRectangleObject::gdVertical);
        const qint32 pitch = Pitch / 2;
        // Both ends get a dot whatever the pitch. With Pitch 200, x0 0 and W 1200 the others stand
        // at 100, 200 and so on to 1100, which includes every pipe position.
        std::vector<qint32> dots{x0};
        for (qint32 x = x0 + 100; x <= W - 50; x += pitch)
            dots.push_back(x);
        dots.push_back(W);
        for (qint32 x : dots) {
            auto *dot = new TEllipseObject(x - 2, y - 4, x + 2, y);
            dot->SetFilled(true);
            dot->SetPenColor(RGBColor(59, 77, 57));
            dot->SetBrushColor(RGBColor(59, 77, 57));
            P.FMesh->AddObject(dot);
        }
    }

    // Seat centres of a profile: aligned with the pipes, counted from the right.
    std::vector<qint32> Seats(qint32 x0, qint32 pitch, qint32 count)
    {
        std::vector<qint32> seats;
        for (qint32 j = count - 1; j >= 0; --j) {
            // The same grid as the pipes in Run: W 1200, pitch 200 and count 6 give centres from
            // 100 to 1100. A seat that would stick out at either end is dropped.
            const qint32 cx = W - pitch / 2 - j * pitch;
            if (cx - D / 2 >= x0 && cx + D / 2 <= W)
                seats.push_back(cx);
        }
        return seats;
    }

    // A profile along the line y from x0 to W with a seat as wide as the pipe every pitch, closed
    // along the line yClose.
    void Profile(qint32 x0, qint32 y, qint32 yClose, qint32 pitch, bool vpk)
    {
        // The board tries one seat more in case the division rounded down; Seats drops it if it
        // does not fit. For 1200 / 200 the seventh centre would be -100 and goes.
        const qint32 count = Rnd(double(W - x0) / pitch) + (vpk ? 1 : 0);
        const qint32 depth = std::min(D, std::abs(yClose - y) - 2);
        TBezierPath path(QPoint(x0, y));
        for (qint32 cx : Seats(x0, pitch, count)) {
            path.Line({cx - D / 2, y});
            // From 180 to 360 degrees the arc passes below the centre, so the seat hangs under the
            // line y.
            path.Arc(QPointF(cx, y), D / 2.0, 180, 360);
            if (depth < D / 2) // a shallow rail: the seat's bottom stays inside the profile
                path.Line({cx + D / 2, y});
        }
        path.Line({W, y});
        path.Line({W, yClose});
        path.Line({x0, yClose});
        path.Line({x0, y});
        TPolyBezierObject *profile = path.Make(vpk ? P.FBoard : P.FRail, true);
        if (vpk)
            profile->SetBrushstyle(4);
    }

    void StuddedBoard(qint32 x0, qint32 t, qint32 b)
    {
        // Each stud takes 50 units, fills offsets 14 to 36 and rises 22 above t. A pipe 22 wide
        // centred at x 100 covers 89 to 111 and so stands in the gap from 86 to 114.
        const qint32 studs = Rnd((W - x0) / 50.0);
        TBezierPath path(QPoint(x0, t));
        for (qint32 j = 0; j < studs; ++j) {
            const qint32 xs = x0 + j * 50;
            path.Line({xs + 14, t});
            path.Curve({xs + 14, t - 8}, {xs + 16, t - 22}, {xs + 25, t - 22});
            path.Curve({xs + 34, t - 22}, {xs + 36, t - 8}, {xs + 36, t});
        }
        path.Line({W, t});
        path.Line({W, b});
        path.Line({x0, b});
        path.Line({x0, t});
        path.Make(P.FPlate, true);
        Pattern(x0, W - x0, t, b - t);
    }

    // A clip over the pipe reaching down into the layer below (tacker) or a U under it.
    void Clip(QPoint c, bool overPipe)
    {
        // ClipSize 0.006 gives a thickness of 3. The outline follows the outer arc one way and the
        // inner arc back, so filling it colours only the band between them.
        const double r = D / 2.0, thick = std::max(2, Rnd(P.ClipSize * 1000) / 2);
        TBezierPath path(QPoint(c.x() - Rnd(r + thick), c.y() + (overPipe ? 20 : -4)));
        // The legs end 20 below the centre. For a tacker the centre lies D / 2, or 11, above the
        // pipe layer's bottom, so they reach 9 units into the layer below.
        if (overPipe) {
            path.Line({c.x() - Rnd(r + thick), c.y()});
            path.Arc(QPointF(c), r + thick, 180, 0);
            path.Line({c.x() + Rnd(r + thick), c.y() + 20});
            path.Line({c.x() + Rnd(r), c.y() + 20});
            path.Line({c.x() + Rnd(r), c.y()});
            path.Arc(QPointF(c), r, 0, 180);
            path.Line({c.x() - Rnd(r), c.y() + 20});
            path.Line({c.x() - Rnd(r + thick), c.y() + 20});
        } else {
            path.Line({c.x() - Rnd(r + thick), c.y()});
            path.Arc(QPointF(c), r + thick, 180, 360);
            path.Line({c.x() + Rnd(r + thick), c.y() - 4});
            path.Line({c.x() + Rnd(r), c.y() - 4});
            path.Line({c.x() + Rnd(r), c.y()});
            path.Arc(QPointF(c), r, 360, 180);
            path.Line({c.x() - Rnd(r), c.y() - 4});
            path.Line({c.x() - Rnd(r + thick), c.y() - 4});
        }
        path.Make(P.FClip, true);
    }

    // The VPK holder: a strip along the pipe layer's top and a clip round the pipe.
    void Holder(QPoint c, qint32 top)
    {
        // 500 is half of the 1000 units per length unit: a width of 0.15 gives 75 to each side of
        // the pipe.
        const qint32 half = Rnd(P.HolderWidth * 500);
        TBezierPath strip(QPoint(c.x() - half, top));
        strip.Line({c.x() + half, top});
        strip.Line({c.x() + half, top + 2});
        strip.Line({c.x() - half, top + 2});
        strip.Line({c.x() - half, top});
        strip.Make(P.FClip, true);
        const double r = D / 2.0 + 2;
        TBezierPath clip(QPoint(c.x() - 2, top + 2));
        // The ring is 2 units thick and starts 2 units outside the pipe's radius, running from
        // just left of the top down the left side to the lower left, then back along the inside.
        clip.Arc(QPointF(c), r, 95, 220);
        clip.Arc(QPointF(c), r - 2, 220, 95);
        clip.Line({c.x() - 2, top + 2});
        clip.Make(P.FClip, true);
    }

    void Pipe(QPoint c)
    {
        const qint32 d = Rnd(P.InnerPipeDiameter * 1000);
        // The pen is centred on the ellipse, so its radius is reduced by half the pen width. With
        // D 22 and d 15, f is 1, the radius 10 and the pen 2: the ring runs from 9 to 11 and the
        // outer diameter stays 22.
        const qint32 f = std::max(1, (D - d) / 4);
        const qint32 radius = D / 2 - f;
        auto *pipe = new TEllipseObject(c.x() - radius, c.y() - radius, c.x() + radius, c.y() + radius);
        pipe->SetFilled(true);
        pipe->SetPenColor(KRed);
        pipe->SetPenWidth(2 * f);
        pipe->SetBrushColor(KWhite);
        P.FPipes->AddObject(pipe);
    }

    void Run()
    {
        std::vector<TDatBCMatLayer *> &layers = ScratchLayers();
        layers.clear();
        // Top layers come before bottom ones, giving one list from the floor surface down. Layers
        // without a thickness are left out, here and in the count below, so that p stays an index
        // into this list.
        for (TObjectCollection *list : {C.GetMatLayersTop(), C.GetMatLayersBottom()})
            for (qint32 i = 0; i < list->Count(); ++i)
                if (auto *layer = dynamic_cast<TDatBCMatLayer *>(list->At(i)); layer && !IsUndefinedReal(layer->GetD()))
                    layers.push_back(layer);
        // p becomes the index of the layer holding the pipes: the last kept top layer, or -1
        // without one. Types 1, 6 and 7 move it one further down. With two top layers p is 1, or 2
        // for these types.
        qint32 p = -1;
        for (qint32 i = 0; i < C.GetMatLayersTop()->Count(); ++i)
            if (auto *layer = dynamic_cast<TDatBCMatLayer *>(C.GetMatLayersTop()->At(i)); layer && !IsUndefinedReal(layer->GetD()))
                ++p;
        const qint32 en = C.GetUFRadSystem()->GetENRadiatorType();
        if (layers.size() > 1 && (en == 1 || en == 6 || en == 7))
            ++p;
        // The step down may pass the end when there are no bottom layers; the last layer is then
        // taken.
        if (p >= qint32(layers.size()))
            p = qint32(layers.size()) - 1;
        const qint32 n = qint32(layers.size());
        // Tops and bottoms first: the screed needs the pipe layer's bottom before it is reached.
        std::vector<qint32> tops(static_cast<size_t>(n)), bottoms(static_cast<size_t>(n));
        for (qint32 i = 0, t = 0; i < n; ++i) {
            tops[size_t(i)] = t;
            // Each thickness is rounded before it is added, so neighbours share an edge: 0.065 and
            // 0.03 give tops 0 and 65, bottoms 65 and 95.
            bottoms[size_t(i)] = t = t + Rnd(layers[size_t(i)]->GetD() * 1000);
        }
        const qint32 pipeTop = p >= 0 ? tops[size_t(p)] : 0;
        const qint32 pipeBottom = p >= 0 ? bottoms[size_t(p)] : 0;
        const bool net = Kind == skNet || Kind == skTackerNet || Kind == skNetUClips;

        qint32 x0 = 0, wallFoot = 0, brush = 5;
        for (qint32 i = 0; i < n; ++i) {
            TDatBCMatLayer *layer = layers[size_t(i)];
            const qint32 t = tops[size_t(i)], b = bottoms[size_t(i)];
            const qint32 type = MaterialType(layer);
            if (i == 0 && C.GetHasFloorCovering()) {
                // The covering lies above y 0, so a thickness of 0.015 spans -15 to 0. It starts
                // at -10 to cover the edge strip beside the wall too.
                auto *cover = Rect(P.MatLayer(), -10, t - Rnd(C.GetFloorCoveringD() * 1000), W, t);
                Colours(cover, RGBColor(168, 115, 69), RGBColor(168, 115, 69), TBCCrossRectangleObject::gdVertical);
            }
            const TDatBCMatLayer *next = i + 1 < n ? layers[size_t(i + 1)] : layer;
            const qint32 drawnBottom = MaterialType(next) == KMatTypeWaterproof ? b - 3 : b;
            if (type == KMatTypeScreed) {
                if (Kind == skVPK)
                    Profile(x0, t, b, Pitch, true);
                else {
                    Rect(P.MatLayer(), x0, t, W, drawnBottom, layer)->SetBrushstyle(4);
                    if (net && p >= 0)
                        Mesh(pipeBottom, x0);
                }
                if (Kind == skURail && p >= 0)
                    Profile(x0, pipeBottom - Rnd((P.OuterPipeDiameter + 0.006) * 1000), pipeBottom, 50, false);
            }
            if (i == n - 1) {
                // The last layer reaches 200 units further left, so that the wall, drawn from -200
                // to -10, stands on its top.
                x0 = -200;
                wallFoot = t;
            }
            if (type == KMatTypeInsulation || type == KMatTypeSystemBoard) {
                if (type == KMatTypeSystemBoard && Kind == skStudded)
                    StuddedBoard(x0, t, drawnBottom);
                else {
                    auto *rect = Rect(P.FIsolation, x0, t, W, drawnBottom, layer);
                    Colours(rect, qint32(StyleColor(QStringLiteral("ST_InsulationStart"))),
                            qint32(StyleColor(QStringLiteral("ST_InsulationEnd"))), TBCCrossRectangleObject::gdVertical);
                    Pattern(x0, W - x0, t, drawnBottom - t);
                }
            } else if (type == KMatTypeWaterproof)
                Foil(t, x0);
            else {
                Rect(P.MatLayer(), x0, t, W, drawnBottom, layer)->SetBrushstyle(brush);
                // Alternates between two hatches so that successive layers of this branch can be
                // told apart.
                brush = brush == 5 ? 4 : 5;
            }
        }

        if (p >= 0) {
            const qint32 step = Rnd(P.Spacing * 1000);
            const qint32 count = Rnd(P.DrawingWidth / P.Spacing);
            // The pipe centre depends on what the pipe rests on. With pipeBottom 65 and D 22 it is
            // 54 on the layer itself, 48 on a rail or U clips (6 higher) and 50 on a mesh 4 thick.
            // VPK hangs the pipe from the layer's top instead. Other kinds draw no pipes.
            qint32 cy = 0;
            bool draw = true;
            switch (Kind) {
            case skTacker:
            case skStudded: cy = pipeBottom - D / 2; break;
            case skURail:
            case skNetUClips: cy = pipeBottom - D / 2 - 6; break;
            case skNet:
            case skTackerNet: cy = pipeBottom - D / 2 - 4; break;
            case skVPK: cy = pipeTop + D / 2; break;
            default: draw = false;
            }
            for (qint32 j = 0; draw && j < count; ++j) {
                // The row is counted from the right edge with half a spacing left free: W 1200,
                // spacing 0.2 and count 6 give 100, 300 and so on to 1100.
                const QPoint c(W - Rnd(P.Spacing * 500) - step * (count - 1) + j * step, cy);
                Pipe(c);
                if (Kind == skTacker)
                    Clip(c, true);
                else if (Kind == skTackerNet)
                    Clip(c - QPoint(0, 4), true);
                else if (Kind == skNetUClips)
                    Clip(c, false);
                else if (Kind == skVPK)
                    Holder(c, pipeTop);
            }
        }

        const qint32 rows = C.GetTabRowCount();
        // Places the table above the floor and higher up the more rows it has: 5 rows give -(33 *
        // 7 + 70) = -301. The wall is drawn up to the same height.
        const qint32 tableY = -(33 * (rows + 2) + 70);
        auto *table = new TUFRadiatorConstructionTabObject(86, tableY);
        table->SetConstruction(&C);
        P.FText->AddObject(table);

        auto *wall = Rect(P.FWall, -200, wallFoot, -10, tableY);
        Colours(wall, RGBColor(150, 50, 50), RGBColor(100, 50, 50), TBCCrossRectangleObject::gdVertical);
        Rect(P.FIsolation, -10, wallFoot, 0, 0);
        layers.clear();
    }
};

// ------------------------------------------------------------------ the picture

TUFRadiatorPicture::TUFRadiatorPicture(QObject *owner) : TCustomBC0Picture(owner) {}

TUFRadiatorPicture::~TUFRadiatorPicture() = default;

void TUFRadiatorPicture::ResetParameters()
{
    InnerPipeDiameter = 0.015;
    OuterPipeDiameter = 0.02;
    ClipSize = 0.005;
    Spacing = 0.2;
    HolderWidth = 0.15;
    DrawingWidth = 1.0;
}

void TUFRadiatorPicture::SetConstruction(TCatUFRadiatorItem *construction)
{
    // The same construction is not drawn again, even if its contents have changed; call Rebuild
    // for that. The picture and its table hold plain pointers, so pass null before the
    // construction is deleted.
    if (construction == FConstruction)
        return;
    FConstruction = construction;
    Rebuild(true);
}

void TUFRadiatorPicture::CreateLayers()
{
    // Rebuild has deleted the old layers by now, so these pointers have to be set again before
    // FillPicture uses them.
    TCustomBC0Picture::CreateLayers();
    const qint32 dark = RGBColor(82, 82, 82);
    FWall = NewLayer(QStringLiteral("Wall"), RGBColor(208, 208, 208), 0, RGBColor(208, 208, 208));
    FPlate = NewLayer(QStringLiteral("Plate"), dark, 0, qint32(StyleColor(QStringLiteral("ST_InsulationStart"))));
    FIsolation = NewLayer(QStringLiteral("Isolation"), dark, 0, RGBColor(255, 255, 0));
    FRail = NewLayer(QStringLiteral("Szyna"), dark, 0, RGBColor(188, 206, 235));
    FBoard = NewLayer(QStringLiteral("Jastrych"), dark, 0, dark);
    FMesh = NewLayer(QStringLiteral("Siatka"), dark, 0, RGBColor(103, 161, 96));
    FClip = NewLayer(QStringLiteral("Klips"), dark, 0, RGBColor(102, 138, 255));
    FPipes = NewLayer(QStringLiteral("PipesLayer"), KRed, 0, KWhite, 6, 2);
    FText = NewLayer(QStringLiteral("Teksty"), KBlack, 0, KWhite, 16);
}

void TUFRadiatorPicture::FillPicture()
{
    // Without a construction the picture keeps its empty layers; this is how passing null blanks
    // it.
    if (!FConstruction)
        return;
    TCatUFSystemItem *system = FConstruction->GetUFRadSystem()->GetUFSystemItem();
    if (!system)
        return;
    // These three override what ResetParameters or a caller has set. The inner diameter, spacing
    // and holder width are taken as they stand.
    OuterPipeDiameter = 0.022;
    ClipSize = 0.006;
    DrawingWidth = 1.2;
    TFill fill{*this, *FConstruction};
    fill.W = Rnd(DrawingWidth * 1000);
    fill.D = Rnd(OuterPipeDiameter * 1000);
    fill.Pitch = Rnd(Spacing * 1000);
    const qint32 kind = system->GetTypExt();
    fill.Kind = kind == UndefInt ? 0 : kind;
    try {
        fill.Run();
    } catch (...) {
        // Run clears the list only at its normal end; after a failure it would keep pointers to
        // layers that may be deleted later.
        ScratchLayers().clear();
        throw;
    }
}

// ------------------------------------------------------------------ the shared picture

namespace {
QPointer<TUFRadiatorPicture> &SharedPicture()
{
    // QPointer turns null when the picture is destroyed elsewhere, so the next request makes a new
    // one. It has no parent, and FreeSharedUFRadiatorPicture deletes it.
    static QPointer<TUFRadiatorPicture> picture;
    return picture;
}
} // namespace

TUFRadiatorPicture *GetSharedUFRadiatorPicture()
{
    if (!SharedPicture())
        SharedPicture() = new TUFRadiatorPicture(nullptr);
    return SharedPicture();
}

void FreeSharedUFRadiatorPicture()
{
    delete SharedPicture().data();
    SharedPicture() = nullptr;
}

void InstallUFConstructionPictureHooks()
{
    UFConstructionPictureHooks().LinkSharedPicture = [](TCatUFRadiatorItem *construction) -> QObject * {
        TUFRadiatorPicture *picture = GetSharedUFRadiatorPicture();
        picture->SetConstruction(construction);
        // The caller gets the shared picture, not one of its own: the next call with another
        // construction redraws it.
        return picture;
    };
    UFConstructionPictureHooks().StorePictureAsResult = [](TCatUFRadiatorItem *construction, TObjectStream &stream) {
        TUFRadiatorPicture *picture = GetSharedUFRadiatorPicture();
        picture->SetConstruction(construction);
        struct TRestore {
            TObjectStream &Stream;
            bool ResultForm;
            QPointer<TUFRadiatorPicture> Picture;
            // Also runs when storing throws. Setting null releases the construction and makes a
            // later call with the same one draw it afresh.
            ~TRestore()
            {
                Stream.SetResultForm(ResultForm);
                if (Picture)
                    Picture->SetConstruction(nullptr);
            }
        } restore{stream, stream.ResultForm(), picture};
        // Set only after the guard has recorded the stream's previous form.
        stream.SetResultForm(true);
        qint32 counter = 1;
        picture->NumberAndStore(stream, counter);
    };
    DesignWindowServices().FreeSharedPicture = FreeSharedUFRadiatorPicture;
}
