/*
 * Turns the bytes of an EMF or WMF file into drawing calls on a QPainter, and works out the
 * rectangle of logical units that the picture fills. Parsing first cuts the bytes into a list of
 * records, without interpreting most of them. The frame then comes from a header or from the
 * window and viewport records, and PlayMetafile maps it onto the target by the painter's
 * transform. The player therefore draws raw record coordinates and skips the mapping records. Its
 * pen, brush, font and object table carry over from record to record, so the records must be
 * played in file order.
 */
#include "graph/geometry/MetafilePlayer.h"

#include "graph/geometry/DrawingColors.h"
#include "graph/geometry/Metafile.h"
#include "lib/text/CodePage.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// One record cut out of the file. Its data may be shorter than its type calls for, so each handler
// has to cope with missing parameters.
struct TRec {
    quint32 Type = 0;
    QByteArray Data; // the parameters after the type and size
};

// Reads little-endian values; a read past the end sets Bad and gives 0.
class TReader {
public:
    // Only a reference to the array is kept, so the array must outlive the reader; a temporary
    // must not be passed in.
    explicit TReader(const QByteArray &data) : FData(data) {}
    bool Bad = false;
    qint64 Left() const { return FData.size() - FAt; }
    // An offset outside the data sets Bad and leaves the position where it was. Seeking to exactly
    // the end is allowed.
    void Seek(qint64 at)
    {
        if (at < 0 || at > FData.size())
            Bad = true;
        else
            FAt = at;
    }
    quint32 U32() { return Take<quint32>(); }
    qint32 I32() { return qint32(Take<quint32>()); }
    quint16 U16() { return Take<quint16>(); }
    qint16 I16() { return qint16(Take<quint16>()); }
    quint8 U8() { return Take<quint8>(); }
    // x, then y (read in that order).
    QPointF Point32()
    {
        // C++ doesn't fix the order in which constructor arguments are evaluated. Reading x in its
        // own statement makes sure that it comes off the data before y.
        const qint32 x = I32();
        return QPointF(x, I32());
    }
    QPointF Point16()
    {
        const qint16 x = I16();
        return QPointF(x, I16());
    }
    QByteArray Bytes(qint64 count)
    {
        // The count is tested before anything is copied, so a bad length from the data gives an
        // empty array and leaves the position unchanged.
        if (count < 0 || count > Left()) {
            Bad = true;
            return {};
        }
        const QByteArray out = FData.mid(FAt, count);
        FAt += count;
        return out;
    }

private:
    template <class T> T Take()
    {
        if (qint64(sizeof(T)) > Left()) {
            Bad = true;
            // Moving to the end makes all later numeric reads fail too. A handler can thus read a
            // whole group of values and test Bad once afterwards.
            FAt = FData.size();
            return 0;
        }
        const T v = qFromLittleEndian<T>(FData.constData() + FAt);
        FAt += qint64(sizeof(T));
        return v;
    }
    const QByteArray &FData;
    qint64 FAt = 0;
};

struct TParsed {
    bool Emf = false;
    // Cleared when the records stop before an end record: on a bad size, at the end of the data or
    // at the record limit. Records read up to then are kept and still drawn.
    bool Complete = true;
    // Set only from a placeable WMF header with non-zero extents; otherwise FrameOf derives the
    // frame from the records.
    std::optional<QRectF> Frame; // logical units
    QRect DeviceBounds;          // EMF header bounds (inclusive)
    std::vector<TRec> Records;
};

// Bounds the memory and time a file can take. Reaching it without an end record counts as
// incomplete.
constexpr int KMaxRecords = 1 << 20;
// Device pixels per logical unit at most; font heights and pen widths in logical units at most.
constexpr double KMaxZoom = 1e4;
constexpr int KMaxLogicalSize = 1 << 16;
// The largest text height on the device drawn through the glyph cache.
constexpr double KMaxGlyphPixels = 2048;
// The most uneven stretch of a text drawn through glyph bitmaps.
constexpr double KMaxGlyphAspect = 16;

// Walks the records by their size fields. Returns false if there is no valid header record; a
// later break in the chain still returns true with Complete cleared, so the part before it can be
// shown.
bool ParseEmf(const QByteArray &bytes, TParsed &out)
{
    TReader r(bytes);
    qint64 at = 0;
    while (at + 8 <= bytes.size() && int(out.Records.size()) < KMaxRecords) {
        r.Seek(at);
        const quint32 type = r.U32(), size = r.U32();
        // The size includes the 8 bytes of type and size, so anything smaller couldn't advance
        // properly; a size of 0 would stay on the same record. Sizes must also be multiples of 4
        // and fit into the remaining bytes.
        if (size < 8 || size % 4 || size > bytes.size() - at) {
            out.Complete = false;
            break;
        }
        TRec rec{type, bytes.mid(at + 8, size - 8)};
        if (out.Records.empty()) {
            // The signature sits at byte 40 of the header record. The size test stands before it,
            // and together with the check above it ensures that those bytes exist.
            if (type != Emf::Header || size < 88 || qFromLittleEndian<quint32>(bytes.constData() + at + 40) != Emf::KSignature)
                return false;
            TReader h(rec.Data);
            const qint32 l = h.I32(), t = h.I32(), rr = h.I32(), b = h.I32();
            out.DeviceBounds = QRect(QPoint(l, t), QPoint(rr, b));
        }
        out.Records.push_back(std::move(rec));
        at += size;
        if (type == Emf::Eof)
            return true;
    }
    out.Complete = false;
    return !out.Records.empty();
}

// Reads the optional 22-byte placeable header, the 18-byte standard header and then the records.
// Once the standard header is accepted the result is true, even if no record follows; Complete
// tells whether the end record was reached.
bool ParseWmf(const QByteArray &bytes, TParsed &out)
{
    qint64 at = 0;
    if (bytes.size() >= 22 && qFromLittleEndian<quint32>(bytes.constData()) == Wmf::KPlaceableKey) {
        TReader p(bytes);
        // The bounds follow the 4-byte key and a 2-byte handle.
        p.Seek(6);
        const qint16 l = p.I16(), t = p.I16(), rr = p.I16(), b = p.I16();
        if (rr != l && b != t)
            out.Frame = QRectF(QPointF(l, t), QPointF(rr, b)).normalized();
        at = 22;
    }
    if (bytes.size() - at < 18)
        return false;
    TReader h(bytes);
    h.Seek(at);
    const quint16 kind = h.U16(), headerWords = h.U16();
    if ((kind != 1 && kind != 2) || headerWords != 9)
        return false;
    at += 18;
    while (at + 6 <= bytes.size() && int(out.Records.size()) < KMaxRecords) {
        // WMF sizes count 16-bit words and include the record's own 3 words of size and function.
        // A record of 5 words takes 10 bytes, of which 4 are parameters.
        const quint32 words = qFromLittleEndian<quint32>(bytes.constData() + at);
        const quint16 function = qFromLittleEndian<quint16>(bytes.constData() + at + 4);
        if (words < 3 || qint64(words) * 2 > bytes.size() - at) {
            out.Complete = false;
            return true;
        }
        out.Records.push_back({function, bytes.mid(at + 6, qint64(words) * 2 - 6)});
        at += qint64(words) * 2;
        if (function == Wmf::Eof)
            return true;
    }
    out.Complete = false;
    return true;
}

bool Parse(const QByteArray &bytes, TParsed &out)
{
    // A WMF without the placeable header can't be mistaken for an EMF here: its type 1 and header
    // size 9 read together as 0x00090001, not 1.
    if (bytes.size() >= 8 && qFromLittleEndian<quint32>(bytes.constData()) == Emf::Header) {
        out.Emf = true;
        return ParseEmf(bytes, out);
    }
    return ParseWmf(bytes, out);
}

// The window and viewport of the records before the first drawing one.
struct TMapping {
    QPointF WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
    bool Scaled = false; // window and viewport apply (anisotropic or isotropic mapping)
    // Maps a device point back to logical units. With a window extent of 1000 over a viewport
    // extent of 100 and both origins at 0, device x 25 gives 25 * 1000 / 100 = 250. Without
    // scaling, or with a zero extent that would divide by zero, only the origins shift the point.
    QPointF ToLogical(const QPointF &device) const
    {
        if (!Scaled || WinExt.x() == 0 || WinExt.y() == 0 || VpExt.x() == 0 || VpExt.y() == 0)
            return device - VpOrg + WinOrg;
        return {(device.x() - VpOrg.x()) * WinExt.x() / VpExt.x() + WinOrg.x(),
                (device.y() - VpOrg.y()) * WinExt.y() / VpExt.y() + WinOrg.y()};
    }
};

// Gives the picture's rectangle in the units of its record coordinates, or an empty one if the
// file doesn't define it. The loop runs through all records, so the last setting of each mapping
// value wins.
QRectF FrameOf(const TParsed &parsed)
{
    if (parsed.Frame)
        return *parsed.Frame;
    TMapping map;
    std::optional<QRectF> window;
    for (const TRec &rec : parsed.Records) {
        TReader r(rec.Data);
        if (parsed.Emf) {
            switch (rec.Type) {
            // Modes 7 and 8 are the isotropic and anisotropic ones, in which the extents count.
            // The lower modes have fixed scales, and here only their origins are used.
            case Emf::SetMapMode: map.Scaled = r.U32() >= 7; break;
            case Emf::SetWindowExtEx: map.WinExt = r.Point32(); break;
            case Emf::SetWindowOrgEx: map.WinOrg = r.Point32(); break;
            case Emf::SetViewportExtEx: map.VpExt = r.Point32(); break;
            case Emf::SetViewportOrgEx: map.VpOrg = r.Point32(); break;
            default: break;
            }
        } else {
            if (rec.Type == Wmf::SetWindowOrg) {
                const qint16 y = r.I16(), x = r.I16();
                // Origin and extent arrive in separate records and in either order, so each one
                // keeps what the other has already set. WMF stores these parameters in reverse, y
                // before x.
                window = QRectF(x, y, window ? window->width() : 0, window ? window->height() : 0);
            } else if (rec.Type == Wmf::SetWindowExt) {
                const qint16 h = r.I16(), w = r.I16();
                window = QRectF(window ? window->x() : 0, window ? window->y() : 0, w, h);
            }
        }
    }
    if (!parsed.Emf)
        return window && window->width() != 0 && window->height() != 0 ? window->normalized() : QRectF();
    const QRect b = parsed.DeviceBounds;
    if (b.right() < b.left() || b.bottom() < b.top())
        return {};
    // The bounds include their last pixel, hence the 1 added to the right and bottom: 0 to 99
    // covers 100 pixels. Converting to double first keeps the addition from overflowing at the
    // largest integer.
    const QPointF a = map.ToLogical(QPointF(b.left(), b.top())), z = map.ToLogical(QPointF(double(b.right()) + 1, double(b.bottom()) + 1));
    return QRectF(a, z).normalized();
}

// An entry of the object table. Kind tells which of the values below is meaningful; the others
// keep their defaults.
struct TObj {
    enum { Pen, Brush, Font } Kind = Pen;
    QPen PenValue;
    QBrush BrushValue;
    QFont FontValue;
    double Escapement = 0; // degrees, counter-clockwise
};

// The mask drops the top byte of the COLORREF, which isn't part of the red, green and blue values.
QColor Mapped(quint32 colorRef, bool brush) { return MappedQColor(qint32(colorRef & 0xFFFFFF), brush); }

Qt::PenStyle PenStyle(quint32 style)
{
    // Only the low four bits hold the line style; higher bits of a GDI pen style describe caps,
    // joins and the pen type. Unlisted styles are drawn solid.
    switch (style & 0xF) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// Style 1 is the null brush and 2 a hatched one; the order of the table follows the GDI hatch
// numbers 0 to 5. Other styles, and hatches outside the table, become a solid fill in the given
// colour. Without fills, every brush is empty.
QBrush Brush(quint32 style, quint32 colorRef, quint32 hatch, bool fills)
{
    if (!fills || style == 1)
        return Qt::NoBrush;
    const QColor colour = Mapped(colorRef, true);
    if (style == 2) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(colour, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(colour, Qt::SolidPattern);
}

// Plays records against a small copy of the GDI state: create records fill the object table,
// select records copy an entry into the current tools, and drawing records use those tools. One
// player must serve the whole file, and the painter must outlive it.
class TPlayer {
public:
    TPlayer(QPainter &painter, bool emf, bool fills) : FPainter(painter), FEmf(emf), FFills(fills)
    {
        // Until a file selects its own tools, a black pen and a white brush apply, as in a new GDI
        // device context. Width 0 makes a cosmetic pen, which stays one device pixel wide at any
        // zoom.
        FPen = QPen(Mapped(0, false), 0);
        FBrush = fills ? QBrush(Mapped(0xFFFFFF, true)) : QBrush(Qt::NoBrush);
    }

    void Play(const TRec &rec)
    {
        // Each record gets its own reader, so a short record can't leave Bad set for the next one.
        TReader r(rec.Data);
        if (FEmf)
            PlayEmf(rec.Type, r, rec.Data);
        else
            PlayWmf(rec.Type, r, rec.Data);
    }

private:
    // Makes an object current by copying its value, so deleting or replacing the table entry later
    // doesn't change what is being drawn with. Unknown handles leave the current tools as they
    // are.
    void Select(quint32 handle)
    {
        if (FEmf && (handle & 0x80000000)) {
            // Stock objects: 0 white, 4 black, 5 null brush; 6 white, 7 black, 8 null pen.
            switch (handle & 0xFF) {
            case 0: FBrush = FFills ? QBrush(Mapped(0xFFFFFF, true)) : QBrush(Qt::NoBrush); break;
            case 4: FBrush = FFills ? QBrush(Mapped(0, true)) : QBrush(Qt::NoBrush); break;
            case 5: FBrush = Qt::NoBrush; break;
            case 6: FPen = QPen(Mapped(0xFFFFFF, false), 0); break;
            case 7: FPen = QPen(Mapped(0, false), 0); break;
            case 8: FPen = Qt::NoPen; break;
            default: break;
            }
            return;
        }
        const auto found = FObjects.find(handle);
        if (found == FObjects.end())
            return;
        switch (found->second.Kind) {
        case TObj::Pen: FPen = found->second.PenValue; break;
        case TObj::Brush: FBrush = found->second.BrushValue; break;
        case TObj::Font:
            FFont = found->second.FontValue;
            FEscapement = found->second.Escapement;
            break;
        }
    }

    // WMF objects take the lowest free slot.
    quint32 FreeSlot() const
    {
        // WMF create records carry no handle; later records refer to the object by this slot
        // number. After creating 0, 1 and 2 and deleting 1, the next object takes 1. The create
        // handlers store an object even from a short record, because skipping it would shift the
        // numbers of those that follow.
        quint32 slot = 0;
        while (FObjects.count(slot))
            ++slot;
        return slot;
    }

    void Shape()
    {
        FPainter.setPen(FPen);
        FPainter.setBrush(FBrush);
    }

    void Poly(const QPolygonF &points, bool closed)
    {
        // A single point has no line to draw. An open polyline is only stroked; a closed polygon
        // is also filled with the current brush.
        if (points.size() < 2)
            return;
        Shape();
        if (closed)
            FPainter.drawPolygon(points, Qt::OddEvenFill);
        else
            FPainter.drawPolyline(points);
    }

    // Draws one line of text at its reference point. Moving the origin there before rotating makes
    // the alignment offsets run along the turned baseline; the saved painter state undoes both
    // steps afterwards.
    void Text(const QPointF &at, const QString &text)
    {
        if (text.isEmpty())
            return;
        FPainter.save();
        FPainter.setFont(FFont);
        FPainter.setPen(FTextColor);
        FPainter.translate(at);
        // Escapement counts counter-clockwise, while a positive QPainter angle turns clockwise on
        // a y axis pointing down, hence the minus.
        if (FEscapement != 0)
            FPainter.rotate(-FEscapement);
        const QFontMetricsF metrics(FFont);
        double dx = 0, dy = 0;
        // Centring is 6 and right alignment is 2, so 6 contains the bit of 2 and must be tested
        // first.
        if ((FTextAlign & 6) == 6)
            dx = -metrics.horizontalAdvance(text) / 2;
        else if (FTextAlign & 2)
            dx = -metrics.horizontalAdvance(text);
        // Qt places text by its baseline. Value 0 means the point is at the top of the text, so
        // the baseline moves down by the ascent; 8 means the bottom, so it moves up by the
        // descent; 24 is the baseline itself and needs no shift.
        if ((FTextAlign & 24) == 0)
            dy = metrics.ascent();
        else if ((FTextAlign & 24) == 8)
            dy = -metrics.descent();
        // Glyphs are cached as bitmaps of their size on the device: a text far larger than any screen,
        // squashed below a pixel in one direction or stretched very unevenly (the glyph cache fails
        // on such bitmaps) is filled as outlines instead, which needs no glyph bitmaps.
        const QTransform device = FPainter.combinedTransform();
        // The stretch is the larger scale of the two axes, and the determinant divided by it gives
        // the scale across it. Scaling by 40 and 2 gives stretch 40 and squash 80 / 40 = 2; the
        // ratio of 20 exceeds 16, so such a text is filled as an outline.
        const double stretch = std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
        // A transform that collapses the text to a line or a point, or isn't finite, draws
        // nothing; it also keeps the division below from having a zero divisor.
        const bool drawable = std::isfinite(stretch) && device.isInvertible();
        const double squash = drawable ? std::abs(device.m11() * device.m22() - device.m12() * device.m21()) / stretch : 0;
        if (drawable && metrics.height() * stretch <= KMaxGlyphPixels && metrics.height() * squash >= 1 &&
            stretch <= KMaxGlyphAspect * squash) {
            FPainter.drawText(QPointF(dx, dy), text);
        } else if (drawable) {
            QPainterPath outline;
            outline.addText(QPointF(dx, dy), FFont, text);
            FPainter.fillPath(outline, FTextColor);
        }
        FPainter.restore();
    }

    static QFont MakeFont(qint32 height, qint32 weight, bool italic, bool underline, bool strike, const QString &face)
    {
        QFont font(face.isEmpty() ? QStringLiteral("Arial") : face);
        // The sign of a GDI height only chooses between cell and character height; here both give
        // the same pixel size, in logical units. Widening before std::abs matters because the
        // smallest 32-bit value has no positive counterpart. A height of 0 becomes 1, since Qt
        // needs a positive size.
        font.setPixelSize(int(std::clamp<qint64>(std::abs(qint64(height)), 1, KMaxLogicalSize)));
        // Weight 0 means "don't care" in GDI and becomes normal, 400. The clamp keeps the value in
        // the range that Qt accepts.
        font.setWeight(QFont::Weight(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
        font.setItalic(italic);
        font.setUnderline(underline);
        font.setStrikeOut(strike);
        return font;
    }

    void PlayEmf(quint32 type, TReader &r, const QByteArray &data)
    {
        switch (type) {
        case Emf::SetTextColor: FTextColor = Mapped(r.U32(), false); break;
        case Emf::SetTextAlign: FTextAlign = r.U32(); break;
        case Emf::CreatePen: {
            const quint32 handle = r.U32(), style = r.U32();
            const qint32 width = r.I32();
            // The pen width is stored as a point; its y part is read only to reach the colour.
            r.I32();
            const quint32 colour = r.U32();
            TObj obj;
            obj.Kind = TObj::Pen;
            obj.PenValue = QPen(Mapped(colour, false), std::clamp(width, 0, KMaxLogicalSize), PenStyle(style));
            // A record that ended early creates nothing, and an object already stored under that
            // handle stays.
            if (!r.Bad)
                FObjects[handle] = obj;
            break;
        }
        case Emf::CreateBrushIndirect: {
            const quint32 handle = r.U32(), style = r.U32(), colour = r.U32(), hatch = r.U32();
            TObj obj;
            obj.Kind = TObj::Brush;
            obj.BrushValue = Brush(style, colour, hatch, FFills);
            if (!r.Bad)
                FObjects[handle] = obj;
            break;
        }
        case Emf::ExtCreateFontIndirectW: {
            const quint32 handle = r.U32();
            const qint32 height = r.I32();
            r.I32();
            const qint32 escapement = r.I32();
            r.I32();
            const qint32 weight = r.I32();
            const bool italic = r.U8(), underline = r.U8(), strike = r.U8();
            // Skips character set, precisions, quality and pitch, which lie between the style
            // flags and the face name.
            r.Bytes(5);
            QString face;
            for (int i = 0; i < 32; ++i) {
                const quint16 ch = r.U16();
                // The name ends at the first zero or after 32 units. A read past the end also
                // gives 0, so a shortened record ends the name too.
                if (ch == 0)
                    break;
                face += QChar(ch);
            }
            TObj obj;
            obj.Kind = TObj::Font;
            obj.FontValue = MakeFont(height, weight, italic, underline, strike, face);
            // Escapement is stored in tenths of a degree: 900 becomes 90.
            obj.Escapement = escapement / 10.0;
            FObjects[handle] = obj;
            break;
        }
        case Emf::SelectObject: Select(r.U32()); break;
        case Emf::DeleteObject: FObjects.erase(r.U32()); break;
        case Emf::Polygon:
        case Emf::Polyline:
        case 86: // Polygon16
        case 87: // Polyline16
        {
            // Skips the record's bounding rectangle, which isn't needed for drawing.
            r.Bytes(16);
            const quint32 count = r.U32();
            const bool wide = type == Emf::Polygon || type == Emf::Polyline;
            // The count comes from the file, so it is checked against the bytes left, at 8 or 4
            // per point, before the loop allocates anything.
            if (count > quint32(r.Left() / (wide ? 8 : 4)))
                return;
            QPolygonF points;
            for (quint32 i = 0; i < count; ++i)
                points << (wide ? r.Point32() : r.Point16());
            Poly(points, type == Emf::Polygon || type == 86);
            break;
        }
        case Emf::PolyPolygon:
        case 91: // PolyPolygon16
        {
            r.Bytes(16);
            const quint32 polygons = r.U32(), total = r.U32();
            const bool wide = type == Emf::PolyPolygon;
            if (polygons > quint32(r.Left() / 4) || total > quint32(r.Left() / (wide ? 8 : 4)))
                return;
            std::vector<quint32> counts;
            // A 64-bit sum can't wrap round, so a set of huge counts can't pass for the stated
            // total.
            quint64 sum = 0;
            for (quint32 i = 0; i < polygons; ++i) {
                counts.push_back(r.U32());
                sum += counts.back();
            }
            if (sum != total || r.Bad)
                return;
            // All rings go into one path, so the odd-even rule works across them: a ring inside
            // another one becomes a hole. Drawn one by one, the inner ring would be painted over
            // the outer one.
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (quint32 count : counts) {
                QPolygonF ring;
                for (quint32 i = 0; i < count; ++i)
                    ring << (wide ? r.Point32() : r.Point16());
                if (!ring.isEmpty()) {
                    path.addPolygon(ring);
                    path.closeSubpath();
                }
            }
            Shape();
            FPainter.drawPath(path);
            break;
        }
        case Emf::Rectangle:
        case Emf::Ellipse: {
            const qint32 l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
            if (r.Bad)
                return;
            Shape();
            const QRectF box(QPointF(l, t), QPointF(rr, b));
            if (type == Emf::Rectangle)
                FPainter.drawRect(box.normalized());
            else
                FPainter.drawEllipse(box.normalized());
            break;
        }
        case Emf::ExtTextOutW: {
            // Skips the bounds (16 bytes) and the graphics mode with its two scales (12 bytes) to
            // reach the reference point.
            r.Bytes(16 + 12);
            const qint32 x = r.I32(), y = r.I32();
            const quint32 chars = r.U32(), offString = r.U32();
            if (r.Bad || chars > 1 << 20)
                return;
            // offString counts from the record's start (8 bytes before its parameters).
            const qint64 from = qint64(offString) - 8;
            // The sum is formed in 64 bits, so a large offset or count can't wrap round and pass
            // the test.
            if (from < 0 || from + qint64(chars) * 2 > data.size())
                return;
            QString text;
            for (quint32 i = 0; i < chars; ++i)
                text += QChar(qFromLittleEndian<quint16>(data.constData() + from + 2 * i));
            Text(QPointF(x, y), text);
            break;
        }
        default: break; // not drawn here
        }
    }

    void PlayWmf(quint32 function, TReader &r, const QByteArray &)
    {
        switch (function) {
        case Wmf::SetTextColor: FTextColor = Mapped(r.U32(), false); break;
        case Wmf::SetTextAlign: FTextAlign = r.U16(); break;
        case Wmf::CreatePenIndirect: {
            const quint16 style = r.U16();
            const qint16 width = r.I16();
            r.I16();
            const quint32 colour = r.U32();
            TObj obj;
            obj.Kind = TObj::Pen;
            obj.PenValue = QPen(Mapped(colour, false), std::max<int>(0, width), PenStyle(style));
            FObjects[FreeSlot()] = obj;
            break;
        }
        case Wmf::CreateBrushIndirect: {
            const quint16 style = r.U16();
            const quint32 colour = r.U32();
            const quint16 hatch = r.U16();
            TObj obj;
            obj.Kind = TObj::Brush;
            obj.BrushValue = Brush(style, colour, hatch, FFills);
            FObjects[FreeSlot()] = obj;
            break;
        }
        case Wmf::CreateFontIndirect: {
            const qint16 height = r.I16();
            r.I16();
            const qint16 escapement = r.I16();
            r.I16();
            const qint16 weight = r.I16();
            const bool italic = r.U8(), underline = r.U8(), strike = r.U8();
            r.Bytes(5);
            // The face name may be stored shorter than its full 32 bytes, so only what the record
            // holds is read; the name is then cut at its first zero byte.
            const QByteArray name = r.Bytes(std::min<qint64>(32, r.Left()));
            TObj obj;
            obj.Kind = TObj::Font;
            obj.FontValue = MakeFont(height, weight, italic, underline, strike, FromAnsi(name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'))));
            obj.Escapement = escapement / 10.0;
            FObjects[FreeSlot()] = obj;
            break;
        }
        case Wmf::SelectObject: Select(r.U16()); break;
        case Wmf::DeleteObject: FObjects.erase(r.U16()); break;
        case Wmf::Polygon:
        case Wmf::Polyline: {
            const qint16 count = r.I16();
            if (count < 0 || count > r.Left() / 4)
                return;
            QPolygonF points;
            for (int i = 0; i < count; ++i)
                points << r.Point16();
            Poly(points, function == Wmf::Polygon);
            break;
        }
        case Wmf::PolyPolygon: {
            const qint16 polygons = r.I16();
            if (polygons < 0 || polygons > r.Left() / 2)
                return;
            std::vector<int> counts;
            qint64 sum = 0;
            for (int i = 0; i < polygons; ++i) {
                counts.push_back(r.I16());
                if (counts.back() < 0)
                    return;
                sum += counts.back();
            }
            // The points start after all the counts, so their total can be tested against the
            // remaining bytes only here.
            if (sum > r.Left() / 4)
                return;
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (int count : counts) {
                QPolygonF ring;
                for (int i = 0; i < count; ++i)
                    ring << r.Point16();
                if (!ring.isEmpty()) {
                    path.addPolygon(ring);
                    path.closeSubpath();
                }
            }
            Shape();
            FPainter.drawPath(path);
            break;
        }
        case Wmf::Rectangle:
        case Wmf::Ellipse: {
            // WMF stores the box in reverse: bottom, right, top, left.
            const qint16 b = r.I16(), rr = r.I16(), t = r.I16(), l = r.I16();
            if (r.Bad)
                return;
            Shape();
            const QRectF box(QPointF(l, t), QPointF(rr, b));
            if (function == Wmf::Rectangle)
                FPainter.drawRect(box.normalized());
            else
                FPainter.drawEllipse(box.normalized());
            break;
        }
        case Wmf::ExtTextOut: {
            const qint16 y = r.I16(), x = r.I16(), count = r.I16();
            const quint16 options = r.U16();
            // Either of these two options means that a rectangle of four 16-bit values stands
            // before the string; without skipping it, its bytes would be read as text.
            if (options & 0x0006)
                r.Bytes(8);
            if (count < 0 || r.Bad)
                return;
            const QByteArray text = r.Bytes(count);
            if (!r.Bad)
                Text(QPointF(x, y), FromAnsi(text));
            break;
        }
        default: break; // not drawn here
        }
    }

    QPainter &FPainter;
    bool FEmf, FFills;
    // Keyed by the handle given in an EMF record, or by the slot from FreeSlot in a WMF.
    std::map<quint32, TObj> FObjects;
    QPen FPen;
    QBrush FBrush;
    QFont FFont{QStringLiteral("Arial")};
    double FEscapement = 0;
    QColor FTextColor = Qt::black;
    quint32 FTextAlign = 0;
};

} // namespace

// Returns an empty rectangle both for bytes that aren't a metafile and for a metafile without a
// usable frame.
QRectF MetafileFrame(const QByteArray &bytes)
{
    TParsed parsed;
    if (!Parse(bytes, parsed))
        return {};
    return FrameOf(parsed);
}

// Fits the frame into the target. False means that the bytes weren't recognised, the scale was out
// of range, or the file was incomplete; in the last case the records found have still been drawn.
bool PlayMetafile(QPainter &painter, const QByteArray &bytes, const QRectF &target, const TMetafilePlayOptions &options)
{
    TParsed parsed;
    if (!Parse(bytes, parsed))
        return false;
    const QRectF frame = FrameOf(parsed);
    // With no area on either side there is no scale to compute, so nothing is drawn and the result
    // only tells whether the file was complete.
    if (frame.isEmpty() || target.width() == 0 || target.height() == 0)
        return parsed.Complete;
    // A mapping that blows a logical unit up beyond reason is a lie of the data.
    const double sx = target.width() / frame.width(), sy = target.height() / frame.height();
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::abs(sx) > KMaxZoom || std::abs(sy) > KMaxZoom)
        return false;
    painter.save();
    // Painter transforms apply to a point in reverse order of these calls. With a frame from x
    // 100, 1000 wide, and a target from x 20, 100 wide, x 600 becomes 500, then 50, then 70. A
    // negative target size mirrors the picture.
    painter.translate(target.left(), target.top());
    painter.scale(sx, sy);
    painter.translate(-frame.left(), -frame.top());
    TPlayer player(painter, parsed.Emf, options.Fills);
    for (const TRec &rec : parsed.Records)
        player.Play(rec);
    painter.restore();
    return parsed.Complete;
}
