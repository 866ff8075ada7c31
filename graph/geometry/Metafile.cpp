/*
 * Turns QPainter drawing into the bytes of a Windows metafile, enhanced (EMF) or placeable (WMF).
 * TMetafileDevice is what a painter paints on; it owns a TMetafileEngine, which receives Qt's
 * state changes and shapes and appends record after record to FBody. Pens, brushes and fonts are
 * noted when they change and written as GDI objects only when a shape or text needs them.
 * Coordinates are transformed, scaled to logical units and rounded on the way. File puts the
 * headers in front of the collected records, because sizes and counts are known only at the end,
 * so finish painting before calling Bytes.
 */
#include "graph/geometry/Metafile.h"

#include "lib/text/CodePage.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Little-endian record data.
class TRecord {
public:
    void U8(quint8 v) { FData.append(char(v)); }
    void U16(quint16 v)
    {
        U8(quint8(v));
        U8(quint8(v >> 8));
    }
    void U32(quint32 v)
    {
        U16(quint16(v));
        U16(quint16(v >> 16));
    }
    void I32(qint32 v) { U32(quint32(v)); }
    // Saturates instead of wrapping, so a coordinate past the 16-bit range sticks to the edge
    // rather than reappearing on the opposite side.
    void I16(qint32 v) { U16(quint16(qint16(std::clamp(v, -32768, 32767)))); }
    void F32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Bytes(const QByteArray &bytes) { FData.append(bytes); }
    void PadTo(int multiple)
    {
        while (FData.size() % multiple)
            U8(0);
    }
    int Size() const { return int(FData.size()); }
    const QByteArray &Data() const { return FData; }
    void PutU32(int at, quint32 v) { qToLittleEndian(v, FData.data() + at); }

private:
    QByteArray FData;
};

// GDI keeps red in the lowest byte, so (255, 128, 0) becomes 0x0080FF. Alpha is lost.
quint32 ColorRef(const QColor &c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

quint32 GdiPenStyle(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine: return 1;
    case Qt::DotLine: return 2;
    case Qt::DashDotLine: return 3;
    case Qt::DashDotDotLine: return 4;
    case Qt::NoPen: return 5;
    default: return 0;
    }
}

// Style and hatch of a brush: 0 solid, 1 none, 2 hatched.
void GdiBrush(const QBrush &brush, quint32 &style, quint32 &hatch)
{
    hatch = 0;
    switch (brush.style()) {
    case Qt::NoBrush: style = 1; return;
    case Qt::HorPattern: style = 2; hatch = 0; return;
    case Qt::VerPattern: style = 2; hatch = 1; return;
    case Qt::FDiagPattern: style = 2; hatch = 2; return;
    case Qt::BDiagPattern: style = 2; hatch = 3; return;
    case Qt::CrossPattern: style = 2; hatch = 4; return;
    case Qt::DiagCrossPattern: style = 2; hatch = 5; return;
    // Gradients, textures and dense patterns have no hatch number here and turn into a solid brush
    // of the brush's colour.
    default: style = 0; return;
    }
}

} // namespace

// AllFeatures makes QPainter pass primitives on untransformed, so the drawing methods apply
// FTransform themselves, through Map. The handles, slots and dirty flags mirror what a player of
// the file holds at the same point, so a record that creates, selects or deletes an object must go
// together with an update of them.
class TMetafileEngine : public QPaintEngine {
public:
    explicit TMetafileEngine(TMetafileDevice &device) : QPaintEngine(AllFeatures), FDevice(device)
    {
        FEmf = device.Kind() == TMetafileDevice::mkEnhanced;
    }

    bool begin(QPaintDevice *) override
    {
        // Drops the previous recording, so a device can be painted again; the dirty flags make the
        // first shape or text create its own objects.
        FBody = TRecord();
        FRecords = 0;
        FLargestRecord = 0;
        FSlots.clear();
        FPenHandle = FBrushHandle = FFontHandle = -1;
        FPenDirty = FBrushDirty = FFontDirty = true;
        // ColorRef never sets the top byte, so this value matches no colour and the first text
        // always writes its own.
        FTextColor = 0xFFFFFFFF;
        const int k = FDevice.LogicalPerPixel();
        const QSize px = FDevice.PixelSize();
        FDivisor = 1;
        // WMF coordinates have 16 bits. An image 3000 pixels wide at 20 units per pixel needs
        // 60000, so FDivisor becomes 2 and the width 30000; Logical then divides each coordinate
        // by it. EMF keeps 1.
        if (!FEmf)
            while (qint64(px.width()) * k / FDivisor > 32000 || qint64(px.height()) * k / FDivisor > 32000)
                ++FDivisor;
        if (FEmf) {
            if (!FDevice.Comment.isEmpty()) {
                TRecord r;
                r.U32(FDevice.Comment.size());
                r.Bytes(FDevice.Comment);
                r.PadTo(4);
                Emit(Emf::GdiComment, r);
            }
            // The map mode comes first, since GDI accepts window and viewport extents only in a
            // scalable mode. A window of 1000 * k units over a viewport of 1000 makes k logical
            // units one pixel.
            Emit(Emf::SetMapMode, Words32({8}));
            Emit(Emf::SetWindowOrgEx, Words32({0, 0}));
            Emit(Emf::SetWindowExtEx, Words32({quint32(1000 * k), quint32(1000 * k)}));
            Emit(Emf::SetViewportOrgEx, Words32({0, 0}));
            Emit(Emf::SetViewportExtEx, Words32({1000, 1000}));
            Emit(Emf::SetBkMode, Words32({1}));
            Emit(Emf::SetTextAlign, Words32({24}));
        } else {
            EmitW(Wmf::SetMapMode, Words16({8}));
            EmitW(Wmf::SetWindowOrg, Words16({0, 0}));
            // WMF stores call parameters last to first, so height precedes width here, y precedes
            // x in the text record, and WriteBox starts with the bottom.
            EmitW(Wmf::SetWindowExt, Words16({quint16(Logical(px.height())), quint16(Logical(px.width()))}));
            EmitW(Wmf::SetBkMode, Words16({1}));
            EmitW(Wmf::SetTextAlign, Words16({24}));
        }
        return true;
    }

    bool end() override
    {
        if (FEmf) {
            TRecord r;
            r.U32(0);
            r.U32(16);
            // The last word repeats the record's size: 8 bytes of head and 12 of data.
            r.U32(20);
            Emit(Emf::Eof, r);
        } else {
            EmitW(Wmf::Eof, TRecord());
        }
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    // Only notes the changes; records follow when something is drawn, so a pen that is set and
    // replaced unused leaves no trace. A new transform also dirties pen and font, because their
    // width, height and angle are written already transformed.
    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen) {
            FPen = state.pen();
            FPenDirty = true;
        }
        if (flags & DirtyBrush) {
            FBrush = state.brush();
            FBrushDirty = true;
        }
        if (flags & DirtyFont) {
            FFont = state.font();
            FFontDirty = true;
        }
        if (flags & DirtyTransform) {
            FTransform = state.transform();
            FPenDirty = FFontDirty = true;
        }
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPoint> p(size_t(std::max(0, count)));
        for (int i = 0; i < count; ++i)
            p[size_t(i)] = Map(points[i]);
        WritePoly(p, mode != PolylineMode);
    }

    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        std::vector<QPointF> f(points, points + std::max(0, count));
        drawPolygon(f.data(), count, mode);
    }

    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QPointF ends[2] = {lines[i].p1(), lines[i].p2()};
            drawPolygon(ends, 2, PolylineMode);
        }
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            // Rectangle records hold only axis-parallel boxes, so a rotated or sheared rectangle
            // goes out as a polygon of its four corners. In the plain case normalized reorders
            // corners that a mirroring transform has swapped.
            if (!FTransform.isRotating()) {
                SelectShapeObjects();
                const QRect box = QRect(Map(rects[i].topLeft()), Map(rects[i].bottomRight())).normalized();
                WriteBox(FEmf ? quint32(Emf::Rectangle) : quint32(Wmf::Rectangle), box);
            } else {
                const QPointF c[4] = {rects[i].topLeft(), rects[i].topRight(), rects[i].bottomRight(),
                                      rects[i].bottomLeft()};
                drawPolygon(c, 4, OddEvenMode);
            }
        }
    }

    void drawEllipse(const QRectF &rect) override
    {
        // An Ellipse record has no angle either; drawPath flattens the curve into a polygon.
        if (FTransform.isRotating()) {
            QPainterPath path;
            path.addEllipse(rect);
            drawPath(path);
            return;
        }
        SelectShapeObjects();
        const QRect box = QRect(Map(rect.topLeft()), Map(rect.bottomRight())).normalized();
        WriteBox(FEmf ? quint32(Emf::Ellipse) : quint32(Wmf::Ellipse), box);
    }

    void drawPath(const QPainterPath &path) override
    {
        const QList<QPolygonF> polygons = path.toSubpathPolygons();
        if (polygons.isEmpty())
            return;
        // Without a brush each subpath is an outline of its own, and an open one must stay open.
        // With a brush, several subpaths go into a single PolyPolygon record, since separate
        // polygons would fill the holes.
        if (FBrush.style() == Qt::NoBrush || polygons.size() == 1) {
            for (const QPolygonF &polygon : polygons)
                drawPolygon(polygon.constData(), int(polygon.size()),
                            FBrush.style() == Qt::NoBrush ? PolylineMode : OddEvenMode);
            return;
        }
        std::vector<std::vector<QPoint>> mapped;
        for (const QPolygonF &polygon : polygons) {
            std::vector<QPoint> p;
            for (const QPointF &point : polygon)
                p.push_back(Map(point));
            mapped.push_back(std::move(p));
        }
        WritePolyPolygon(mapped);
    }

    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        SelectFont(item.font());
        // Text takes the pen's colour in Qt; the pen object itself need not be selected for it.
        const quint32 colour = ColorRef(FPen.color());
        if (colour != FTextColor) {
            FTextColor = colour;
            if (FEmf)
                Emit(Emf::SetTextColor, Words32({colour}));
            else
                EmitW(Wmf::SetTextColor, Words16({quint16(colour), quint16(colour >> 16)}));
        }
        const QPoint at = Map(p);
        const QFontMetricsF metrics(item.font());
        // Brings advances measured in unscaled pixels to logical units, with the same scale as the
        // font height. Writing them out holds the spacing even where the player substitutes
        // another font.
        const double factor = Scale() * FDevice.LogicalPerPixel() / (FEmf ? 1 : FDivisor);
        std::vector<qint32> dx;
        for (const QChar ch : text)
            dx.push_back(qRound(metrics.horizontalAdvance(ch) * factor));
        if (FEmf) {
            TRecord r;
            r.I32(0), r.I32(0), r.I32(-1), r.I32(-1); // bounds not computed
            r.U32(1);                                  // compatible graphics mode
            r.F32(0), r.F32(0);
            r.I32(at.x()), r.I32(at.y());
            r.U32(quint32(text.size()));
            // Offsets count from the start of the record: 8 bytes of head and 68 of fields before
            // the string. Three characters take 6 bytes, padded to 8, so their advances begin at
            // 84.
            const quint32 offString = 76;
            const quint32 stringBytes = quint32((text.size() * 2 + 3) / 4 * 4);
            r.U32(offString);
            r.U32(0);
            r.I32(0), r.I32(0), r.I32(-1), r.I32(-1);
            r.U32(offString + stringBytes);
            for (const QChar ch : text)
                r.U16(ch.unicode());
            r.PadTo(4);
            for (qint32 d : dx)
                r.I32(d);
            Emit(Emf::ExtTextOutW, r);
        } else {
            const QByteArray ansi = ToAnsi(text);
            TRecord r;
            r.I16(at.y()), r.I16(at.x());
            r.U16(quint16(ansi.size()));
            r.U16(0);
            r.Bytes(ansi);
            r.PadTo(2);
            for (qint32 d : dx)
                r.I16(d);
            EmitW(Wmf::ExtTextOut, r);
        }
    }

    // The finished file.
    QByteArray File() const
    {
        const QSize px = FDevice.PixelSize();
        const int dpi = FDevice.Dpi();
        if (FEmf) {
            TRecord h;
            const QString description = FDevice.Description;
            // Two bytes per character plus a closing zero, rounded up to four: a description of 3
            // characters takes 8. The characters, the zero and PadTo below must add up to the same
            // number, as size is written before them.
            const int descriptionBytes = int((description.size() + 1) * 2 + 3) / 4 * 4;
            const quint32 size = 108 + quint32(descriptionBytes);
            h.U32(Emf::Header);
            h.U32(size);
            // Bounds in pixels with inclusive edges; the next line is the frame in hundredths of a
            // millimetre, where 96 pixels at 96 dpi make 2540.
            h.I32(0), h.I32(0), h.I32(std::max(0, px.width() - 1)), h.I32(std::max(0, px.height() - 1));
            h.I32(0), h.I32(0), h.I32(qRound(px.width() * 2540.0 / dpi)), h.I32(qRound(px.height() * 2540.0 / dpi));
            h.U32(Emf::KSignature);
            h.U32(0x10000);
            h.U32(size + quint32(FBody.Size()));
            // The header counts as a record too. Handle 0 is reserved in EMF, so the table below
            // also has one entry more than there are slots.
            h.U32(quint32(FRecords + 1));
            h.U16(quint16(FSlots.size() + 1));
            h.U16(0);
            h.U32(description.isEmpty() ? 0 : quint32(description.size() + 1));
            h.U32(description.isEmpty() ? 0 : 108);
            h.U32(0);
            // The reference screen is constant and its millimetres follow from dpi, so a player
            // derives the same pixel size that the device reports.
            const int screenW = 1920, screenH = 1080;
            h.I32(screenW), h.I32(screenH);
            h.I32(qRound(screenW * 25.4 / dpi)), h.I32(qRound(screenH * 25.4 / dpi));
            h.U32(0), h.U32(0), h.U32(0);
            h.I32(qRound(screenW * 25400.0 / dpi)), h.I32(qRound(screenH * 25400.0 / dpi));
            for (const QChar ch : description)
                h.U16(ch.unicode());
            h.U16(0);
            h.PadTo(4);
            return h.Data() + FBody.Data();
        }
        TRecord p;
        p.U32(Wmf::KPlaceableKey);
        p.U16(0);
        p.I16(0), p.I16(0), p.I16(Logical(px.width())), p.I16(Logical(px.height()));
        p.U16(quint16(std::max(1, FDevice.LogicalPerPixel() * dpi / FDivisor)));
        p.U32(0);
        // XOR over the ten 16-bit words written so far, so any field added above changes the range
        // of this loop.
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= quint16(quint8(p.Data()[i]) | quint8(p.Data()[i + 1]) << 8);
        p.U16(sum);
        TRecord h;
        h.U16(1);
        h.U16(9);
        h.U16(0x0300);
        // In words: 9 for this header plus the records; the placeable header in front is not
        // counted.
        h.U32(quint32(9 + FBody.Size() / 2));
        // FSlots never shrinks, so its size is the peak number of objects alive together.
        h.U16(quint16(FSlots.size()));
        h.U32(FLargestRecord);
        h.U16(0);
        return p.Data() + h.Data() + FBody.Data();
    }

private:
    static TRecord Words32(std::initializer_list<quint32> values)
    {
        TRecord r;
        for (quint32 v : values)
            r.U32(v);
        return r;
    }
    static TRecord Words16(std::initializer_list<quint16> values)
    {
        TRecord r;
        for (quint16 v : values)
            r.U16(v);
        return r;
    }

    // data must already be a multiple of four bytes long; the stored size includes the type and
    // size fields.
    void Emit(quint32 type, const TRecord &data)
    {
        FBody.U32(type);
        FBody.U32(quint32(8 + data.Size()));
        FBody.Bytes(data.Data());
        ++FRecords;
    }

    // Sizes are in 16-bit words, 2 for the size itself and 1 for the function, so data must have
    // an even length.
    void EmitW(quint16 function, const TRecord &data)
    {
        const quint32 words = quint32(3 + data.Size() / 2);
        FBody.U32(words);
        FBody.U16(function);
        FBody.Bytes(data.Data());
        FLargestRecord = std::max(FLargestRecord, words);
        ++FRecords;
    }

    // The mean linear scale, for quantities without a direction: stretching by 2 and 8 gives 4,
    // and rotation alone leaves 1.
    double Scale() const { return std::sqrt(std::abs(FTransform.determinant())); }

    // Rounds after scaling, so fractions of a pixel survive: at 20 units per pixel and divisor 1,
    // 12.34 becomes 247.
    qint32 Logical(double pixels) const { return qint32(std::lround(pixels * FDevice.LogicalPerPixel() / FDivisor)); }

    QPoint Map(const QPointF &point) const
    {
        const QPointF d = FTransform.map(point);
        return QPoint(Logical(d.x()), Logical(d.y()));
    }

    // Handles: EMF from 1 on; WMF the lowest free slot of the object table.
    int NewHandle()
    {
        // A WMF player puts each new object into the lowest free slot itself, and the create
        // records carry no number, so this search has to arrive at the same slot. The first pen
        // gets 0, the brush 1 and the next pen 2; Replace then frees 0, which the following object
        // gets.
        for (size_t i = 0; i < FSlots.size(); ++i)
            if (!FSlots[i]) {
                FSlots[i] = true;
                return int(i) + (FEmf ? 1 : 0);
            }
        FSlots.push_back(true);
        return int(FSlots.size()) - 1 + (FEmf ? 1 : 0);
    }

    // GDI does not delete an object that is still selected, so the new one is selected first; its
    // handle is therefore taken while the old slot is occupied. The value -1 marks that there is
    // no predecessor, as 0 is a valid WMF handle.
    void Replace(int &current, int created)
    {
        if (FEmf)
            Emit(Emf::SelectObject, Words32({quint32(created)}));
        else
            EmitW(Wmf::SelectObject, Words16({quint16(created)}));
        if (current >= 0) {
            if (FEmf)
                Emit(Emf::DeleteObject, Words32({quint32(current)}));
            else
                EmitW(Wmf::DeleteObject, Words16({quint16(current)}));
            FSlots[size_t(current - (FEmf ? 1 : 0))] = false;
        }
        current = created;
    }

    void SelectShapeObjects()
    {
        if (FPenDirty) {
            FPenDirty = false;
            // Width 0 means one device pixel at any zoom; other pens are kept at 1 or more, so
            // that scaling down does not turn them into that kind.
            const qint32 width =
                FPen.isCosmetic() || FPen.widthF() == 0 ? 0 : std::max(1, Logical(FPen.widthF() * Scale()));
            const int handle = NewHandle();
            if (FEmf) {
                TRecord r;
                r.U32(quint32(handle));
                r.U32(GdiPenStyle(FPen.style()));
                r.I32(width), r.I32(0);
                r.U32(ColorRef(FPen.color()));
                Emit(Emf::CreatePen, r);
            } else {
                TRecord r;
                r.U16(quint16(GdiPenStyle(FPen.style())));
                r.I16(width), r.I16(0);
                r.U32(ColorRef(FPen.color()));
                EmitW(Wmf::CreatePenIndirect, r);
            }
            Replace(FPenHandle, handle);
        }
        if (FBrushDirty) {
            FBrushDirty = false;
            quint32 style, hatch;
            GdiBrush(FBrush, style, hatch);
            const int handle = NewHandle();
            if (FEmf) {
                Emit(Emf::CreateBrushIndirect, Words32({quint32(handle), style, ColorRef(FBrush.color()), hatch}));
            } else {
                TRecord r;
                r.U16(quint16(style));
                r.U32(ColorRef(FBrush.color()));
                r.U16(quint16(hatch));
                EmitW(Wmf::CreateBrushIndirect, r);
            }
            Replace(FBrushHandle, handle);
        }
    }

    void SelectFont(const QFont &font)
    {
        if (!FFontDirty && font == FFont)
            return;
        FFont = font;
        FFontDirty = false;
        // A font sized in points has no positive pixelSize and is converted: 12 points at 96 dpi
        // are 16 pixels. The negative height below asks GDI for the character height, not the cell
        // height.
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * FDevice.Dpi() / 72.0;
        const qint32 height = -std::max(1, Logical(pixels * Scale()));
        // In tenths of a degree, counter-clockwise, while Qt's angles grow clockwise on the
        // screen: rotate(90) gives -900.
        const qint32 escapement =
            qRound(-std::atan2(FTransform.m12(), FTransform.m11()) * 1800.0 / M_PI);
        const int handle = NewHandle();
        TRecord r;
        if (FEmf) {
            r.U32(quint32(handle));
            r.I32(height), r.I32(0), r.I32(escapement), r.I32(escapement), r.I32(font.weight());
        } else {
            r.I16(height), r.I16(0), r.I16(escapement), r.I16(escapement), r.I16(font.weight());
        }
        r.U8(font.italic()), r.U8(font.underline()), r.U8(font.strikeOut());
        r.U8(FEmf ? 1 : 238); // default, respectively the East European character set
        r.U8(0), r.U8(0);
        r.U8(font.styleStrategy() & QFont::NoAntialias ? 3 : 0);
        r.U8(0);
        const QString family = font.family().left(31);
        if (FEmf) {
            for (int i = 0; i < 32; ++i)
                r.U16(i < family.size() ? family.at(i).unicode() : 0);
            Emit(Emf::ExtCreateFontIndirectW, r);
        } else {
            QByteArray name = ToAnsi(family);
            name.resize(32, '\0');
            r.Bytes(name);
            EmitW(Wmf::CreateFontIndirect, r);
        }
        Replace(FFontHandle, handle);
    }

    void WritePoly(const std::vector<QPoint> &points, bool closed)
    {
        if (points.empty())
            return;
        SelectShapeObjects();
        if (FEmf) {
            TRecord r;
            WriteBounds(r, points);
            r.U32(quint32(points.size()));
            for (const QPoint &p : points)
                r.I32(p.x()), r.I32(p.y());
            Emit(closed ? Emf::Polygon : Emf::Polyline, r);
        } else {
            TRecord r;
            // At most 16000 points go into a WMF record; the count and the loop must use the same
            // limit or the record would not parse.
            r.U16(quint16(std::min<size_t>(points.size(), 16000)));
            for (size_t i = 0; i < std::min<size_t>(points.size(), 16000); ++i)
                r.I16(points[i].x()), r.I16(points[i].y());
            EmitW(closed ? Wmf::Polygon : Wmf::Polyline, r);
        }
    }

    void WritePolyPolygon(const std::vector<std::vector<QPoint>> &polygons)
    {
        SelectShapeObjects();
        std::vector<QPoint> all;
        for (const auto &polygon : polygons)
            all.insert(all.end(), polygon.begin(), polygon.end());
        TRecord r;
        if (FEmf) {
            WriteBounds(r, all);
            r.U32(quint32(polygons.size()));
            r.U32(quint32(all.size()));
            // The counts of all polygons come first, then all points in one run, so both loops
            // must follow the same polygon order.
            for (const auto &polygon : polygons)
                r.U32(quint32(polygon.size()));
            for (const QPoint &p : all)
                r.I32(p.x()), r.I32(p.y());
            Emit(Emf::PolyPolygon, r);
        } else {
            r.U16(quint16(polygons.size()));
            for (const auto &polygon : polygons)
                r.U16(quint16(polygon.size()));
            for (const QPoint &p : all)
                r.I16(p.x()), r.I16(p.y());
            EmitW(Wmf::PolyPolygon, r);
        }
    }

    // Needs at least one point, as front() supplies the starting values.
    static void WriteBounds(TRecord &r, const std::vector<QPoint> &points)
    {
        qint32 l = points.front().x(), t = points.front().y(), rr = l, b = t;
        for (const QPoint &p : points) {
            l = std::min(l, p.x()), rr = std::max(rr, p.x());
            t = std::min(t, p.y()), b = std::max(b, p.y());
        }
        r.I32(l), r.I32(t), r.I32(rr), r.I32(b);
    }

    void WriteBox(quint32 type, const QRect &box)
    {
        TRecord r;
        if (FEmf) {
            r.I32(box.left()), r.I32(box.top()), r.I32(box.right()), r.I32(box.bottom());
            Emit(type, r);
        } else {
            r.I16(box.bottom()), r.I16(box.right()), r.I16(box.top()), r.I16(box.left());
            EmitW(quint16(type), r);
        }
    }

    TMetafileDevice &FDevice;
    bool FEmf = true;
    TRecord FBody;
    int FRecords = 0;
    quint32 FLargestRecord = 0;
    int FDivisor = 1;
    std::vector<bool> FSlots;
    int FPenHandle = -1, FBrushHandle = -1, FFontHandle = -1;
    bool FPenDirty = true, FBrushDirty = true, FFontDirty = true;
    quint32 FTextColor = 0xFFFFFFFF;
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QTransform FTransform;
};

// The engine's constructor calls Kind(), so FKind must be set before FEngine. Both numbers are
// raised to at least 1: dpi is a divisor in File and metric, and 0 units per pixel would collapse
// every coordinate to 0.
TMetafileDevice::TMetafileDevice(TKind kind, const QSize &size, int dpi, int logicalPerPixel)
    : FKind(kind), FSize(size), FDpi(std::max(1, dpi)), FLogicalPerPixel(std::max(1, logicalPerPixel)),
      FEngine(std::make_unique<TMetafileEngine>(*this))
{
}

// Defined here because destroying FEngine needs the complete TMetafileEngine.
TMetafileDevice::~TMetafileDevice() = default;

QPaintEngine *TMetafileDevice::paintEngine() const { return FEngine.get(); }

QByteArray TMetafileDevice::Bytes() const { return FEngine->File(); }

int TMetafileDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return FSize.width();
    case PdmHeight: return FSize.height();
    case PdmWidthMM: return qRound(FSize.width() * 25.4 / FDpi);
    case PdmHeightMM: return qRound(FSize.height() * 25.4 / FDpi);
    case PdmNumColors: return 0xFFFFFF;
    case PdmDepth: return 32;
    // Logical and physical dpi agree, and SelectFont converts points with the same value, so text
    // sizes match between Qt's layout and the file.
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return FDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}
