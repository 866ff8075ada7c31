/*
 * Exports a drawing as DXF text by letting its objects paint themselves on a QPainter whose engine
 * writes entities instead of pixels. A builder walks the layers and points the engine at a text
 * buffer, a layer name and a fill layer before each object paints. Unfilled circles, quarter arcs
 * and block references skip the painter and are written directly. Layer records, block definitions
 * and entities gather in separate buffers during the walk and are put together only afterwards,
 * because the tables and blocks stand first in the file but are known last. Saving builds the
 * bytes in memory and writes them to the temporary name that the safe-saving helper hands over.
 */
#include "graph/plotting/DxfWriter.h"

#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/DrawingModuleState.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/ArcObject.h"
#include "graph/shapes/EllipseObject.h"
#include "graph/shapes/TextObject.h"
#include "lib/messages/Exceptions.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/streams/SafeSaving.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

constexpr qint64 KDwgNotWritten = 3404;
constexpr qint64 KSaveDataFailed = 68758;

// One group code and value per line pair.
class TDxfText {
public:
    // The code is padded to three places and both lines end in CR LF, so Put(8, "0") gives "  8",
    // then "0".
    void Put(int code, const QString &value)
    {
        FData += QByteArray::number(code).rightJustified(3, ' ');
        FData += "\r\n";
        FData += Encoded(value);
        FData += "\r\n";
    }
    void Put(int code, const char *value) { Put(code, QString::fromLatin1(value)); }
    void Put(int code, int value) { Put(code, QString::number(value)); }
    void Put(int code, double value) { Put(code, Number(value)); }
    // Y goes to code + 10 and Z to code + 20, so Point(11, p) writes groups 11, 21 and 31. Z is
    // always 0, the output being flat.
    void Point(int code, const QPointF &p)
    {
        Put(code, p.x());
        Put(code + 10, p.y());
        Put(code + 20, 0.0);
    }
    // Copies finished pairs as they are; they must not pass through Encoded a second time.
    void Append(const TDxfText &other) { FData += other.FData; }
    const QByteArray &Data() const { return FData; }

private:
    static QString Number(double value)
    {
        // NaN and infinity have no numeric spelling a DXF reader could parse, so they become 0.
        if (!std::isfinite(value))
            value = 0;
        // Six decimals with the trailing zeros cut, but one digit kept after the point: 12.5 ends
        // as "12.5" and 3 as "3.0". A tiny negative such as -0.0000001 rounds to "-0.0" and loses
        // its sign.
        QString text = QString::number(value, 'f', 6);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('0');
        return text == QStringLiteral("-0.0") ? QStringLiteral("0.0") : text;
    }
    // ASCII as it is; everything else as \U+XXXX; line breaks become blanks.
    static QByteArray Encoded(const QString &value)
    {
        QByteArray out;
        // Working on UCS-4 turns a surrogate pair into one escape instead of two halves. "é"
        // becomes \U+00E9; control characters other than CR and LF are dropped, since a raw one
        // could upset the line pairs.
        for (const char32_t code : value.toUcs4()) {
            if (code == '\r' || code == '\n')
                out += ' ';
            else if (code >= 32 && code < 127)
                out += char(code);
            else if (code >= 32)
                out += QStringLiteral("\\U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper().toLatin1();
        }
        return out;
    }
    QByteArray FData;
};

// Drawing coordinates (Y down) as DXF coordinates (Y up).
QPointF Flip(const QPointF &p) { return {p.x(), -p.y()}; }

// Brings an angle into 0 up to but not including 360: -90 gives 270. fmod keeps the sign, hence
// the added turn. A tiny negative rounding error would land just under 360, so it is snapped to 0.
double NormalDegrees(double degrees)
{
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360;
    if (std::abs(degrees - 360) < 1e-9)
        degrees = 0;
    return degrees;
}

// Receives what an object paints and writes it as DXF entities on the current layer.
class TDxfEngine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter pass pens, brushes, transforms and clips on as state
    // instead of emulating them before they get here.
    TDxfEngine() : QPaintEngine(AllFeatures) {}
    // Borrowed, and must be set before anything is painted. The builder switches it between the
    // entity buffer and the body of a block.
    TDxfText *Target = nullptr;
    QString Layer, FillLayer; // FillLayer empty: fills are not written
    bool UseTextAlignment = false;
    qint32 TextAlign = 1; // of the object painting: 1 left, 2 centre, 3 right
    // Entities per layer name, tallied by Begin. May be null; the vertices of a polyline are not
    // counted.
    std::map<QString, qint32> *Counts = nullptr;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        // Only the parts flagged as changed are valid news. The transform has to be taken over
        // before the clips, because they are mapped through it.
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            FPen = state.pen();
        if (flags & DirtyBrush)
            FBrush = state.brush();
        if (flags & DirtyTransform)
            FTransform = state.transform();
        // Clips arrive in the coordinates of the transform in force; kept in device coordinates.
        if (flags & DirtyClipPath)
            SetClip(FTransform.map(state.clipPath()), state.clipOperation());
        if (flags & DirtyClipRegion) {
            QPainterPath path;
            path.addRegion(state.clipRegion());
            SetClip(FTransform.map(path), state.clipOperation());
        }
        // Enabling has an effect only while a clip is stored; an empty FClip would otherwise cut
        // everything away.
        if (flags & DirtyClipEnabled)
            FClipOn = state.isClipEnabled() && FHasClip;
    }

    // Clears the clip between objects.
    void ResetClip()
    {
        // Without this an intersecting clip of the next object would be narrowed by the clip of
        // the one before.
        FHasClip = FClipOn = false;
        FClip = QPainterPath();
    }

    // Points are mapped to device coordinates here, so Poly and all it calls work without the
    // transform. Every mode but PolylineMode means a closed shape.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << FTransform.map(points[i]);
        Poly(polygon, mode != PolylineMode);
    }

    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << FTransform.map(QPointF(points[i]));
        Poly(polygon, mode != PolylineMode);
    }

    void drawLines(const QLineF *lines, int count) override
    {
        if (FPen.style() == Qt::NoPen)
            return;
        for (int i = 0; i < count; ++i) {
            const QPointF a = FTransform.map(lines[i].p1()), b = FTransform.map(lines[i].p2());
            // A segment without length draws nothing, and Clipped divides by the squared length.
            if (a == b)
                continue;
            for (const QLineF &piece : Clipped(QLineF(a, b))) {
                Begin("LINE", Layer);
                Target->Point(10, Flip(piece.p1()));
                Target->Point(11, Flip(piece.p2()));
            }
        }
    }

    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QLineF line(lines[i]);
            drawLines(&line, 1);
        }
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // The corners go through drawPolygon rather than staying a rectangle, so a rotated or
            // sheared transform turns them correctly.
            const QPointF c[4] = {rects[i].topLeft(), rects[i].topRight(), rects[i].bottomRight(), rects[i].bottomLeft()};
            drawPolygon(c, 4, OddEvenMode);
        }
    }

    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF rect(rects[i]);
            drawRects(&rect, 1);
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        const QPointF centre = FTransform.map(rect.center());
        const double rx = rect.width() / 2 * Scale(), ry = rect.height() / 2 * Scale();
        // CIRCLE is used only for equal sides under a transform that at most shifts. isScaling
        // also answers true for rotation and shear, so those cases, like real ellipses, are
        // flattened by drawPath. A fill becomes a second circle on the fill layer.
        if (std::abs(rect.width() - rect.height()) < 1e-9 && !FTransform.isScaling()) {
            if (FPen.style() != Qt::NoPen)
                Circle(Layer, centre, rx);
            if (FBrush.style() != Qt::NoBrush && !FillLayer.isEmpty())
                Circle(FillLayer, centre, rx);
            return;
        }
        (void)ry;
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    }

    void drawPath(const QPainterPath &path) override
    {
        // Curves are broken into chords and mapped in one go. A closed triangle arrives as four
        // points with the first repeated; the repeat is removed and the closed flag carries that
        // fact on.
        for (const QPolygonF &polygon : path.toSubpathPolygons(FTransform)) {
            const bool closed = polygon.size() > 2 && polygon.first() == polygon.last();
            QPolygonF open = polygon;
            if (closed)
                open.removeLast();
            Poly(open, closed || FBrush.style() != Qt::NoBrush);
        }
    }

    // Pixmaps leave no trace in the output. The override must exist because the base class
    // declares it pure virtual.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        const QFont font = item.font();
        // pixelSize is not positive for a font sized in points; such a size is converted at the 96
        // dpi that TDxfDevice reports. 12 points make 16 pixels, and 0.7 of that gives a text
        // height of 11.2 at scale 1.
        const double em = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        const double height = std::max(0.01, em * 0.7 * Scale());
        const QPointF at = FTransform.map(p);
        // The direction of the transformed X axis, negated because DXF counts angles with Y up. A
        // painter turned by 30 degrees gives -30, written as 330.
        const double angle = -std::atan2(FTransform.m12(), FTransform.m11()) * 180 / M_PI;
        Begin("TEXT", Layer);
        Target->Point(10, Flip(at));
        Target->Put(40, height);
        Target->Put(1, text);
        if (std::abs(angle) > 1e-9)
            Target->Put(50, NormalDegrees(angle));
        Target->Put(7, "STANDARD");
        // Centred and right-aligned text also needs a second point, which lies on the baseline at
        // half or all of the text width. Text 40 wide, centred and unrotated gets it 20 to the
        // right of the start; left-aligned text does without.
        if (UseTextAlignment && (TextAlign == 2 || TextAlign == 3)) {
            const double width = QFontMetricsF(font).horizontalAdvance(text) * Scale();
            const double share = TextAlign == 2 ? 0.5 : 1.0;
            const double radians = angle * M_PI / 180;
            const QPointF base = Flip(at);
            Target->Put(72, TextAlign == 2 ? 1 : 2);
            Target->Point(11, base + QPointF(std::cos(radians), std::sin(radians)) * width * share);
        }
    }

private:
    // The square root of the area factor gives one length factor for any transform: doubling both
    // axes has determinant 4 and yields 2. Uneven scaling yields the geometric mean.
    double Scale() const { return std::sqrt(std::abs(FTransform.determinant())); }

    void SetClip(const QPainterPath &path, Qt::ClipOperation operation)
    {
        if (operation == Qt::NoClip) {
            FHasClip = FClipOn = false;
            return;
        }
        // Only an intersecting clip with one already in force narrows it; anything else replaces
        // the old clip.
        FClip = operation == Qt::IntersectClip && FHasClip ? FClip.intersected(path) : path;
        FHasClip = FClipOn = true;
    }

    // The parts of a segment inside the clip.
    std::vector<QLineF> Clipped(const QLineF &line) const
    {
        if (!FClipOn)
            return {line};
        // Cuts are positions along the segment, 0 at its start and 1 at its end. For a segment
        // from x = 0 to 100 and a clip from 20 to 60 they are 0, 0.2, 0.6 and 1, and only the
        // piece from 0.2 to 0.6 has its middle inside.
        std::vector<double> cuts{0.0, 1.0};
        for (const QPolygonF &ring : FClip.toSubpathPolygons()) {
            for (qsizetype i = 0; i + 1 < ring.size(); ++i) {
                QPointF at;
                if (line.intersects(QLineF(ring[i], ring[i + 1]), &at) != QLineF::BoundedIntersection)
                    continue;
                const QPointF d = line.p2() - line.p1();
                const double length2 = d.x() * d.x() + d.y() * d.y();
                // Projecting the crossing onto the segment's direction gives its position between
                // 0 and 1.
                cuts.push_back(QPointF::dotProduct(at - line.p1(), d) / length2);
            }
        }
        std::sort(cuts.begin(), cuts.end());
        std::vector<QLineF> pieces;
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            // Passing through a corner of the clip meets two edges at one point, which leaves a
            // piece of no length.
            if (cuts[i + 1] - cuts[i] < 1e-9)
                continue;
            if (!FClip.contains(line.pointAt((cuts[i] + cuts[i + 1]) / 2)))
                continue;
            const QPointF from = line.pointAt(cuts[i]), to = line.pointAt(cuts[i + 1]);
            // Neighbouring pieces that are both inside are joined again, so a cut that does not
            // leave the clip does not split the line.
            if (!pieces.empty() && pieces.back().p2() == from)
                pieces.back().setP2(to);
            else
                pieces.emplace_back(from, to);
        }
        return pieces;
    }

    // Opens an entity written by the engine; the caller must follow with its geometry.
    // WriteCircular and WriteInsert write their own opening pairs and tally themselves.
    void Begin(const char *kind, const QString &layer)
    {
        Target->Put(0, kind);
        Target->Put(8, layer);
        if (Counts)
            ++(*Counts)[layer];
    }

    void Circle(const QString &layer, const QPointF &centre, double r)
    {
        Begin("CIRCLE", layer);
        Target->Point(10, Flip(centre));
        Target->Put(40, r);
    }

    void Poly(QPolygonF polygon, bool closed)
    {
        if (FClipOn) {
            QPainterPath inside;
            inside.addPolygon(polygon);
            if (closed)
                inside.closeSubpath();
            // The bounding box is a cheap test: a shape wholly inside the clip keeps its form.
            // Otherwise a closed shape is intersected as an area, while an open one is cut segment
            // by segment into single lines, since an area intersection would treat it as closed.
            if (!FClip.contains(inside.boundingRect())) {
                if (closed) {
                    for (const QPolygonF &part : inside.intersected(FClip).toSubpathPolygons())
                        PolyUnclipped(part, true);
                } else {
                    for (qsizetype i = 0; i + 1 < polygon.size(); ++i) {
                        const QLineF segment(polygon[i], polygon[i + 1]);
                        drawLinesMapped(segment);
                    }
                }
                return;
            }
        }
        PolyUnclipped(polygon, closed);
    }

    // A segment already in device coordinates.
    void drawLinesMapped(const QLineF &segment)
    {
        if (FPen.style() == Qt::NoPen || segment.p1() == segment.p2())
            return;
        for (const QLineF &piece : Clipped(segment)) {
            Begin("LINE", Layer);
            Target->Point(10, Flip(piece.p1()));
            Target->Point(11, Flip(piece.p2()));
        }
    }

    void PolyUnclipped(QPolygonF polygon, bool closed)
    {
        // Repeated points are dropped; a closed ring does not repeat its first point.
        QPolygonF points;
        for (const QPointF &p : polygon)
            if (points.isEmpty() || points.last() != p)
                points << p;
        if (closed && points.size() > 2 && points.first() == points.last())
            points.removeLast();
        // Fewer than two distinct points remain when a shape collapses, for example a rectangle of
        // no size; nothing is written.
        if (points.size() < 2)
            return;
        if (FPen.style() != Qt::NoPen) {
            // A plain LINE is enough for one open segment; everything else becomes a POLYLINE.
            if (points.size() == 2 && !closed) {
                Begin("LINE", Layer);
                Target->Point(10, Flip(points[0]));
                Target->Point(11, Flip(points[1]));
            } else {
                PolyLine(Layer, points, closed);
            }
        }
        // A fill is written as a second closed outline on the fill layer, not as a filled area. It
        // does not depend on the pen, so a shape without outline still leaves its fill contour.
        if (closed && points.size() > 2 && FBrush.style() != Qt::NoBrush && !FillLayer.isEmpty())
            PolyLine(FillLayer, points, true);
    }

    void PolyLine(const QString &layer, const QPolygonF &points, bool closed)
    {
        Begin("POLYLINE", layer);
        // Group 66 announces that vertices follow, and the point after it is only a placeholder.
        // The vertices are entities of their own, so the run must be closed by SEQEND.
        Target->Put(66, 1);
        Target->Point(10, QPointF());
        Target->Put(70, closed ? 1 : 0);
        for (const QPointF &p : points) {
            Target->Put(0, "VERTEX");
            Target->Put(8, layer);
            Target->Point(10, Flip(p));
        }
        Target->Put(0, "SEQEND");
        Target->Put(8, layer);
    }

    QPen FPen;
    QBrush FBrush;
    QTransform FTransform;
    QPainterPath FClip;
    bool FHasClip = false, FClipOn = false;
};

// A surface without pixels that exists to give QPainter the engine and plausible measures.
class TDxfDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return &FEngine; }
    TDxfEngine &Engine() const { return FEngine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 1 << 24;
        case PdmWidthMM:
        // Dividing first keeps the product within int: 16777216 / 96 * 254 is about 44 million,
        // whereas 16777216 * 254 would overflow.
        case PdmHeightMM: return (1 << 24) / 96 * 254 / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 1 << 24;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    // Mutable because paintEngine is const in Qt but must hand out a changeable engine.
    mutable TDxfEngine FEngine;
};

// Unique DXF names for layers and blocks.
class TNames {
public:
    QString Unique(const QString &wanted)
    {
        // Names are compared in upper case, as DXF does not tell them apart by case: "Wall"
        // followed by "WALL" gives "WALL_2". Layers and blocks share one set, so a block named
        // like a layer gets a suffix too.
        const QString base = DxfName(wanted);
        QString name = base;
        for (int i = 2; FUsed.contains(name.toUpper()); ++i)
            name = base + QLatin1Char('_') + QString::number(i);
        FUsed.insert(name.toUpper());
        return name;
    }

private:
    QSet<QString> FUsed;
};

struct TDxfLayer {
    QString Name;
    qint32 Color = 7;
    bool Off = false;
};

void WriteLayer(TDxfText &out, const TDxfLayer &layer)
{
    out.Put(0, "LAYER");
    out.Put(2, layer.Name);
    out.Put(70, 0);
    // A negative colour number marks a layer as switched off, so Color itself must stay positive;
    // NearestDwgColor answers 1 to 255.
    out.Put(62, layer.Off ? -layer.Color : layer.Color);
    out.Put(6, "CONTINUOUS");
}

// The arc or circle an object stands for, when it is one: a circular ellipse or quarter arc.
bool WriteCircular(TDxfText &out, const TGraphObject &object, const QString &layer, std::map<QString, qint32> &counts)
{
    // False means nothing has been written and the caller has to paint the object instead. Filled
    // shapes are left to painting because they also need their contour on the fill layer.
    if (const auto *arc = dynamic_cast<const TArcObject *>(&object);
        arc && !dynamic_cast<const TArc2Object *>(&object) && !arc->GetFilled()) {
        const qint32 dx = arc->GetDX(), dy = arc->GetDY();
        if (dx == 0 || std::abs(dx) != std::abs(dy))
            return false;
        // The quarter from (x, y + dy) to (x + dx, y), counter-clockwise in DXF coordinates.
        const double a = NormalDegrees(std::atan2(double(-dy), 0.0) * 180 / M_PI);
        const double b = NormalDegrees(std::atan2(0.0, double(dx)) * 180 / M_PI);
        // An ARC runs counter-clockwise from group 50 to 51, so the end that lies 90 degrees
        // before the other comes first. With dx = dy = 10, a is 270 and b is 0, giving 270 to 0;
        // with dx = -10, b is 180 and the order turns to 180 to 270.
        const bool aFirst = std::abs(NormalDegrees(b - a) - 90) < 1e-6;
        out.Put(0, "ARC");
        out.Put(8, layer);
        out.Point(10, Flip(QPointF(arc->GetX(), arc->GetY())));
        out.Put(40, double(std::abs(dx)));
        out.Put(50, aFirst ? a : b);
        out.Put(51, aFirst ? b : a);
        ++counts[layer];
        return true;
    }
    if (const auto *ellipse = dynamic_cast<const TEllipseObject *>(&object); ellipse && !ellipse->GetFilled()) {
        // Unlike the arc, whose position is the centre and whose dx is the radius, the ellipse has
        // a corner and a full size, hence the halves below. A negative size still gives the right
        // centre and radius.
        const qint32 dx = ellipse->GetDX(), dy = ellipse->GetDY();
        if (dx == 0 || std::abs(dx) != std::abs(dy))
            return false;
        out.Put(0, "CIRCLE");
        out.Put(8, layer);
        out.Point(10, Flip(QPointF(ellipse->GetX() + dx / 2.0, ellipse->GetY() + dy / 2.0)));
        out.Put(40, std::abs(dx) / 2.0);
        ++counts[layer];
        return true;
    }
    return false;
}

class TDxfBuilder {
public:
    TDxfBuilder(TVectPicture &picture, const TDxfOptions &options) : FPicture(picture), FOptions(options)
    {
        // Reserves "0", which File writes itself and block bodies use. A layer of the drawing
        // called "0" therefore becomes "0_2".
        FNames.Unique(QStringLiteral("0"));
        FEngine().UseTextAlignment = options.UseTextAlignment;
        FEngine().Counts = &FCounts;
    }

    QByteArray Build()
    {
        TDrawingSwitch<bool> exporting(&TDrawingContext::Exporting, true);
        TDrawingSwitch<QPoint> offset(&TDrawingContext::ExportOffset, QPoint());
        const qint32 oldMinText = GlobalDrawConfig().GetMinScreenTextHeigh();
        GlobalDrawConfig().SetMinScreenTextHeigh(qint32(0x80000002));
        // The setting is global, so a destructor puts the old value back even when painting
        // throws. The paint pass below is closed the same way.
        struct TRestore {
            qint32 Old;
            ~TRestore() { GlobalDrawConfig().SetMinScreenTextHeigh(Old); }
        } restore{oldMinText};
        FPicture.BeginPaintPass();
        struct TPass {
            TVectPicture &Picture;
            ~TPass() { Picture.EndPaintPass(); }
        } pass{FPicture};
        QPainter painter(&FDevice);
        TDrawDevice device(painter);
        // The walk fills FLayers, FBlocks and FEntities, so File may run only after it.
        for (qint32 i = 0; i < FPicture.LayerCount(); ++i)
            WriteLayerObjects(device, *FPicture.Layer(i));
        painter.end();
        return File();
    }

private:
    TDxfEngine &FEngine() const { return FDevice.Engine(); }

    void WriteLayerObjects(TDrawDevice &device, TLayer &layer)
    {
        TDxfLayer main;
        main.Name = FNames.Unique(layer.GetName());
        main.Color = NearestDwgColor(layer.GetDXFDWGPenColor());
        // An off layer is still written with all its objects; only its colour sign differs.
        main.Off = !layer.GetFVisible() || (FOptions.TurnOffNotPrintLayers && !layer.GetPrintable());
        FLayers.push_back(main);
        QString fillName;
        DrawingContext().LastPaintedState = -1;
        for (qint32 i = 0; i < layer.Count(); ++i) {
            TGraphObject *object = layer.At(i);
            if (object->GetOwnerObject() && object->GetOwnerObject()->GetDrawState() == TGraphObject::stHidden)
                continue;
            // A block with a catalogue entry becomes a reference; one without goes on and is
            // painted like any other object.
            if (auto *block = dynamic_cast<TCustomBlockObject *>(object); block && block->GetBlockEntry()) {
                WriteInsert(device, *block, main.Name);
                continue;
            }
            if (WriteCircular(FEntities, *object, main.Name, FCounts))
                continue;
            // The fill layer is made at the first filled object that gets here and then shared by
            // the rest of the layer, so layers without fills gain no extra entry. A layer "Walls"
            // gets "Walls_FILL".
            if (object->GetFilled() && fillName.isEmpty()) {
                TDxfLayer fill;
                fill.Name = fillName = FNames.Unique(layer.GetName() + QStringLiteral("_FILL"));
                fill.Color = NearestDwgColor(layer.GetDXFDWGBrushColor());
                fill.Off = main.Off || FOptions.TurnOffFillLayers;
                FLayers.push_back(fill);
            }
            FEngine().Target = &FEntities;
            FEngine().Layer = main.Name;
            FEngine().FillLayer = object->GetFilled() ? fillName : QString();
            const auto *text = dynamic_cast<const TTextObject *>(object);
            FEngine().TextAlign = text ? text->GetAlign() : 1;
            // Both the painter's clipping and the engine's own copy have to go, or the previous
            // object's clip would cut this one.
            device.Painter().setClipping(false);
            FEngine().ResetClip();
            // The object is painted in its normal state so that its present one does not shape the
            // output. The old state is put back on both ways out, including a throw.
            const quint8 state = quint8(object->GetState());
            object->StoreState(TGraphObject::stNormal);
            try {
                object->PaintObject(device, -1);
            } catch (...) {
                object->StoreState(state);
                throw;
            }
            object->StoreState(state);
        }
    }

    QString BlockName(TCatBlockItem &entry, TDrawDevice &device)
    {
        // Each base entry is drawn only at its first use; later references find the name by the
        // entry's address.
        if (auto found = FBlockNames.find(&entry); found != FBlockNames.end())
            return found->second;
        // The DXF name is preferred, then the symbol, then "BLOCK". Unique may still alter it, so
        // references must use the returned name.
        const QString wanted = entry.GetDXFDWGName().trimmed().isEmpty() ? entry.GetSymbol() : entry.GetDXFDWGName();
        const QString name = FNames.Unique(wanted.trimmed().isEmpty() ? QStringLiteral("BLOCK") : wanted);
        FBlockNames[&entry] = name;
        TDxfText body;
        FEngine().Target = &body;
        // Entities on layer "0" inside a block take on the layer of the reference, which lets one
        // definition serve every layer. Fills inside blocks are not written, the fill layer being
        // empty.
        FEngine().Layer = QStringLiteral("0");
        FEngine().FillLayer.clear();
        FEngine().TextAlign = 1;
        device.Painter().setClipping(false);
        FEngine().ResetClip();
        // Drawn at the origin to match the base point written below, so the reference's position
        // alone places it. The body lives only during this call; WriteLayerObjects sets Target
        // anew before each object it paints.
        entry.Draw(device, 0, 0, -1);
        FBlocks.Put(0, "BLOCK");
        FBlocks.Put(8, "0");
        FBlocks.Put(2, name);
        FBlocks.Put(70, 0);
        FBlocks.Point(10, QPointF());
        FBlocks.Put(3, name);
        FBlocks.Append(body);
        FBlocks.Put(0, "ENDBLK");
        FBlocks.Put(8, "0");
        return name;
    }

    void WriteInsert(TDrawDevice &device, TCustomBlockObject &block, const QString &layer)
    {
        TCatBlockItem *entry = block.GetBlockEntry();
        // Mirrored copies refer to the definition of their base entry and differ only in the signs
        // of the scale, so no second block is written for them.
        TCatBlockItem *base = entry->GetBaseEntry() ? entry->GetBaseEntry() : entry;
        const QString name = BlockName(*base, device);
        // The mirrored copies are the base drawing mirrored about its insertion point.
        const auto kind = entry->GetMirrorKind();
        // mkV negates the X scale, mkH the Y scale, and mkHV both.
        const bool mirrorX = kind == TCatBlockItem::mkV || kind == TCatBlockItem::mkHV;
        const bool mirrorY = kind == TCatBlockItem::mkH || kind == TCatBlockItem::mkHV;
        FEntities.Put(0, "INSERT");
        FEntities.Put(8, layer);
        FEntities.Put(2, name);
        FEntities.Point(10, Flip(QPointF(block.GetX(), block.GetY())));
        FEntities.Put(41, mirrorX ? -1.0 : 1.0);
        FEntities.Put(42, mirrorY ? -1.0 : 1.0);
        FEntities.Put(43, 1.0);
        // Radians with Y down become degrees with Y up, hence the minus: a quarter turn gives -90,
        // written as 270. Group 50 is left out for 0.
        const double angle = block.IsRotated() ? NormalDegrees(-block.GetTotalAngle() * 180 / M_PI) : 0;
        if (angle != 0)
            FEntities.Put(50, angle);
        ++FCounts[layer];
    }

    // Puts the sections in the order header, tables, blocks, entities, so that layers and blocks
    // are defined before entities name them. AC1009 is the R12 format, which suits the POLYLINE
    // and VERTEX form used here.
    QByteArray File() const
    {
        TDxfText out;
        out.Put(0, "SECTION");
        out.Put(2, "HEADER");
        out.Put(9, "$ACADVER");
        out.Put(1, "AC1009");
        out.Put(9, "$INSUNITS");
        out.Put(70, 5);
        out.Put(0, "ENDSEC");
        out.Put(0, "SECTION");
        out.Put(2, "TABLES");
        // CONTINUOUS has to be defined because WriteLayer names it for every layer; likewise
        // STANDARD further down for the TEXT entities.
        out.Put(0, "TABLE");
        out.Put(2, "LTYPE");
        out.Put(70, 1);
        out.Put(0, "LTYPE");
        out.Put(2, "CONTINUOUS");
        out.Put(70, 0);
        out.Put(3, "Solid line");
        out.Put(72, 65);
        out.Put(73, 0);
        out.Put(40, 0.0);
        out.Put(0, "ENDTAB");
        out.Put(0, "TABLE");
        out.Put(2, "LAYER");
        // One more than the collected layers, for the layer "0" written next.
        out.Put(70, int(FLayers.size()) + 1);
        WriteLayer(out, {QStringLiteral("0"), 7, false});
        for (const TDxfLayer &layer : FLayers)
            WriteLayer(out, layer);
        out.Put(0, "ENDTAB");
        out.Put(0, "TABLE");
        out.Put(2, "STYLE");
        out.Put(70, 1);
        out.Put(0, "STYLE");
        out.Put(2, "STANDARD");
        out.Put(70, 0);
        out.Put(40, 0.0);
        out.Put(41, 1.0);
        out.Put(50, 0.0);
        out.Put(71, 0);
        out.Put(42, 2.5);
        out.Put(3, "txt");
        out.Put(4, "");
        out.Put(0, "ENDTAB");
        out.Put(0, "ENDSEC");
        out.Put(0, "SECTION");
        out.Put(2, "BLOCKS");
        out.Append(FBlocks);
        out.Put(0, "ENDSEC");
        out.Put(0, "SECTION");
        out.Put(2, "ENTITIES");
        out.Append(FEntities);
        out.Put(0, "ENDSEC");
        out.Put(0, "EOF");
        return out.Data();
    }

    TVectPicture &FPicture;
    TDxfOptions FOptions;
    TDxfDevice FDevice;
    TNames FNames;
    std::vector<TDxfLayer> FLayers;
    std::map<const TCatBlockItem *, QString> FBlockNames;
    std::map<QString, qint32> FCounts;
    TDxfText FBlocks, FEntities;
};

} // namespace

QString DxfName(const QString &name)
{
    QString out;
    for (const QChar ch : name.trimmed()) {
        // Anything outside printable ASCII and the characters refused in names turn into an
        // underscore: " Wand/Süd " becomes "Wand_S_d". An empty name becomes "0", which TNames
        // then makes unique.
        const bool refused = ch.unicode() < 32 || ch.unicode() > 126 || QStringLiteral("<>/\\\":;?*|=`,").contains(ch);
        out += refused ? QLatin1Char('_') : ch;
    }
    return out.isEmpty() ? QStringLiteral("0") : out.left(255);
}

qint32 NearestDwgColor(qint32 color)
{
    // Black takes colour 7, which CAD programs show in the contrast of their background.
    if ((color & 0xFFFFFF) == 0)
        return 7;
    // Red sits in the lowest byte and blue in the third; the top byte is ignored, here as in the
    // test for black.
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    qint32 best = 7;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    // Takes the smallest squared distance over the three channels. Starting at 1 keeps the answer
    // positive for WriteLayer, and the strict comparison lets the lowest index win a tie.
    for (qint32 index = 1; index <= 255; ++index) {
        const qint32 c = DwgColor(index);
        const qint64 dr = r - (c & 0xFF), dg = g - ((c >> 8) & 0xFF), db = b - ((c >> 16) & 0xFF);
        const qint64 distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return best;
}

TDxfOptions DxfOptionsFromConfig()
{
    TDxfOptions options;
    const TDrawingModuleState *module = DrawingModuleState();
    // Without a drawing module the defaults of TDxfOptions stand; with one, a setting that is
    // absent takes the fallback given below.
    if (!module)
        return options;
    const auto flag = [module](const char *name, bool fallback) { return module->RasterSetting(name).value_or(fallback); };
    options.TurnOffNotPrintLayers = flag("PF_DXFDWGTurnOffNotPrintLayersOnStore", true);
    options.TurnOffFillLayers = flag("PF_DXFDWGTurnOffFillLayersOnStore", true);
    options.UseTextAlignment = flag("PF_DXFDWGUseTextAlignment", false);
    return options;
}

QByteArray DrawingDxfBytes(TVectPicture &picture, const TDxfOptions &options)
{
    // A new builder for each export, since names, layers and buffers pile up in it and must not
    // carry over.
    return TDxfBuilder(picture, options).Build();
}

bool SaveDrawingAsDxf(TVectPicture &picture, QString &fileName, const TDxfOptions &options, bool keepBackup)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Refused with a message before anything is written; the caller's file name stays as it was.
    if (suffix == QLatin1String("dwg")) {
        ErrorBoxFmt(KDwgNotWritten, {fileName});
        return false;
    }
    if (suffix.isEmpty())
        fileName += QStringLiteral(".dxf");
    TSafeSaveOptions save;
    save.KeepBackup = keepBackup;
    save.ReportWriteError = [](const QString &text) { ErrorBoxFmt(KSaveDataFailed, {text}); };
    const TSafeSaveResult result = SaveFileSafely(
        fileName,
        [&](const QString &temp) {
            // The bytes are complete before the file is opened, so an error while painting leaves
            // the temporary file untouched.
            const QByteArray bytes = DrawingDxfBytes(picture, options);
            QFile file(temp);
            // A short write or a failed flush counts as an error like a failed open, so that a
            // cut-off file is not reported as written.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
                throw Exception(file.errorString());
        },
        save);
    return result.Ok();
}
