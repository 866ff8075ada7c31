/*
 * Paints the drawing tools' cursors with QPainter and keeps them in one table by number. A name
 * passes through DrawingCursorImage, which chooses the shape and the hot spot, then LoadCursor
 * stores the result as a QCursor, and DrawingCursor reads the table. The fixed numbers are loaded
 * together on demand, while number 15 is replaced whenever the tool changes. The remembered tool
 * kind lets a repeated request be skipped, so it must be reset whenever cursor 15 changes by
 * another path.
 */
#include "graph/config/DrawingCursors.h"

#include "graph/config/DrawConfig.h"
#include "lib/system/DrawingHelpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace {

std::map<int, QCursor> &Cursors()
{
    // Built on the first call, so the table does not depend on the order in which static objects
    // are initialised.
    static std::map<int, QCursor> cursors;
    return cursors;
}

// -1 matches no built-in kind, so after a reset the next request for 8 to 14 loads its cursor
// again.
int GToolKind = -1;
// Borrowed: nothing here deletes the source, so it has to stay alive until another pointer or null
// is set.
TToolCursorSource *GSource = nullptr;

// Arrow with its tip at the top-left corner.
void DrawArrow(QPainter &p)
{
    QPainterPath arrow;
    arrow.moveTo(0, 0);
    arrow.lineTo(0, 16);
    arrow.lineTo(4, 12);
    arrow.lineTo(7, 18);
    arrow.lineTo(9, 17);
    arrow.lineTo(6, 11);
    arrow.lineTo(11, 11);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
}

// Four arrow heads round a centre.
void DrawMoveMark(QPainter &p, QPoint c)
{
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(c.x() - 7, c.y(), c.x() + 7, c.y());
    p.drawLine(c.x(), c.y() - 7, c.x(), c.y() + 7);
    p.setBrush(Qt::black);
    // Each row holds a tip and the two corners of its base, as offsets from the centre. The tips
    // at 8 reach one pixel past the lines, which end at 7.
    const QPoint heads[4][3] = {{{0, -8}, {-3, -5}, {3, -5}}, {{0, 8}, {-3, 5}, {3, 5}},
                                {{-8, 0}, {-5, -3}, {-5, 3}}, {{8, 0}, {5, -3}, {5, 3}}};
    for (const auto &h : heads)
        p.drawPolygon(QPolygon({c + h[0], c + h[1], c + h[2]}));
}

void DrawPlus(QPainter &p, QPoint c)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
    p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
}

void DrawGrip(QPainter &p, QPoint c)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(c.x() - 3, c.y() - 3, 6, 6);
}

void DrawMagnifier(QPainter &p, QPoint c, bool dynamic)
{
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 6, 6);
    p.drawLine(c + QPoint(5, 5), c + QPoint(11, 11));
    if (dynamic) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
        p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
    }
}

void DrawHand(QPainter &p, QPoint c)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(c.x() - 6, c.y() - 2, 12, 10, 3, 3);
    // Four fingers 3 wide start at offsets -6, -3, 0 and 3 and so span the 12 wide palm. They end
    // at y 0, below the palm's top at -2, which leaves no gap.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(c.x() - 6 + 3 * i, c.y() - 9, 3, 9, 1, 1);
}

void DrawSheet(QPainter &p, QPoint c, bool picture)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(c.x() - 6, c.y() - 8, 12, 15);
    if (picture) {
        p.drawLine(c.x() - 4, c.y() + 4, c.x() - 1, c.y());
        p.drawLine(c.x() - 1, c.y(), c.x() + 4, c.y() + 4);
    } else {
        // Gives three text lines, at -5, -2 and 1; the next value, 4, ends the loop.
        for (int y = -5; y <= 3; y += 3)
            p.drawLine(c.x() - 4, c.y() + y, c.x() + 4, c.y() + y);
    }
}

void DrawLink(QPainter &p, QPoint c, int step)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(step == 1 ? Qt::black : Qt::white);
    p.drawRect(c.x() - 8, c.y() - 8, 7, 7);
    p.setBrush(step == 2 ? Qt::black : Qt::white);
    p.drawRect(c.x() + 1, c.y() + 1, 7, 7);
    p.drawLine(c.x() - 1, c.y() - 1, c.x() + 1, c.y() + 1);
}

void DrawCrop(QPainter &p, QPoint c)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(c.x() - 8, c.y() - 4, c.x() + 4, c.y() - 4);
    p.drawLine(c.x() + 4, c.y() - 4, c.x() + 4, c.y() + 8);
    p.drawLine(c.x() - 4, c.y() - 8, c.x() - 4, c.y() + 4);
    p.drawLine(c.x() - 4, c.y() + 4, c.x() + 8, c.y() + 4);
}

} // namespace

QImage DrawingCursorImage(const QString &name, QPoint *hotSpot)
{
    QImage image(KCursorSize, KCursorSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // "IDC_MOVE2" gives thread true and base "IDC_MOVE". The 2 of "IDC_Synchro2" is cut off as
    // well, which is why names without a crosshair form are compared by the full name below.
    const bool thread = name.endsWith(QLatin1Char('2'));
    const QString base = thread ? name.left(name.size() - 1) : name;
    // With the crosshair the symbol sits in the middle; else beside the arrow.
    const QPoint middle(15, 15), beside(20, 20);
    QPoint hot(0, 0);
    // Draws the symbol at the place the variant calls for. Only the crosshair form moves the hot
    // spot; with the arrow it stays at the tip, (0, 0).
    auto withArrow = [&](auto draw) {
        if (thread) {
            draw(middle);
            hot = middle;
        } else {
            DrawArrow(p);
            draw(beside);
        }
    };
    if (base == QLatin1String("IDC_MOVE"))
        withArrow([&](QPoint c) { DrawMoveMark(p, c); });
    else if (base == QLatin1String("IDC_MOVEPLUS"))
        withArrow([&](QPoint c) {
            DrawMoveMark(p, c);
            DrawPlus(p, c + QPoint(8, -8));
        });
    else if (base == QLatin1String("IDC_SELECTOR"))
        withArrow([&](QPoint c) { DrawGrip(p, c); });
    else if (base == QLatin1String("IDC_Paste"))
        withArrow([&](QPoint c) { DrawSheet(p, c, false); });
    else if (base == QLatin1String("IDC_WinPic"))
        withArrow([&](QPoint c) { DrawSheet(p, c, true); });
    else if (name == QLatin1String("IDC_SELECT"))
        DrawArrow(p);
    else if (name == QLatin1String("IDC_CROP")) {
        DrawCrop(p, middle);
        hot = middle;
    } else if (name == QLatin1String("IDC_ZoomWindow") || name == QLatin1String("IDC_ZoomDynamic")) {
        // The hot spot is the centre of the lens, not the corner of the image, so the handle may
        // run on to (20, 20).
        DrawMagnifier(p, QPoint(9, 9), name == QLatin1String("IDC_ZoomDynamic"));
        hot = QPoint(9, 9);
    } else if (name == QLatin1String("IDC_Pan")) {
        DrawHand(p, middle);
        hot = middle;
    } else if (name == QLatin1String("IDC_Synchro1") || name == QLatin1String("IDC_Synchro2")) {
        DrawArrow(p);
        DrawLink(p, beside, name.endsWith(QLatin1Char('1')) ? 1 : 2);
    } else {
        // An unknown name leaves *hotSpot unwritten; the null image is the only sign of failure.
        p.end();
        return QImage();
    }
    p.end();
    if (hotSpot)
        *hotSpot = hot;
    return image;
}

namespace {
void LoadCursor(int number, const QString &name)
{
    // An unknown name leaves the number's earlier cursor in place. QPixmap needs a running
    // QGuiApplication, so nothing may be loaded before that exists.
    QPoint hot;
    const QImage image = DrawingCursorImage(name, &hot);
    if (!image.isNull())
        Cursors()[number] = QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

// The setting is read at load time, so a cursor already in the table keeps its form until it is
// loaded again.
QString Threaded(const char *name) { return QLatin1String(name) + (GlobalDrawConfig().GetThreadCursor() ? QStringLiteral("2") : QString()); }
} // namespace

QCursor DrawingCursor(int number)
{
    // Number 6 stands for the whole fixed set, because its name does not depend on the setting and
    // is known. A test for an empty table would not do: SetToolCursorKind may already have filled
    // 15 alone.
    if (!HasDrawingCursor(6))
        LoadDrawingCursors();
    const auto at = Cursors().find(number);
    return at == Cursors().end() ? QCursor(Qt::ArrowCursor) : at->second;
}

bool HasDrawingCursor(int number) { return Cursors().count(number) > 0; }

void LoadDrawingCursors()
{
    LoadCursor(3, Threaded("IDC_MOVE"));
    LoadCursor(4, Threaded("IDC_MOVEPLUS"));
    LoadCursor(5, Threaded("IDC_SELECTOR"));
    LoadCursor(6, QStringLiteral("IDC_SELECT"));
    LoadCursor(7, QStringLiteral("IDC_CROP"));
    LoadCursor(10, QStringLiteral("IDC_ZoomWindow"));
}

TToolCursorSource::~TToolCursorSource() = default;

TToolCursorSource *ToolCursorSource() { return GSource; }

void SetToolCursorSource(TToolCursorSource *source) { GSource = source; }

void SetToolCursorKind(int kind)
{
    if (kind == GToolKind)
        return;
    // Recorded before loading: a kind for which the source gives no cursor leaves 15 as it was.
    GToolKind = kind;
    switch (kind) {
    case 8: LoadCursor(15, Threaded("IDC_Paste")); break;
    case 9: LoadCursor(15, QStringLiteral("IDC_Pan")); break;
    case 10: LoadCursor(15, QStringLiteral("IDC_ZoomWindow")); break;
    case 11: LoadCursor(15, QStringLiteral("IDC_ZoomDynamic")); break;
    case 12: LoadCursor(15, Threaded("IDC_WinPic")); break;
    case 13: LoadCursor(15, QStringLiteral("IDC_Synchro1")); break;
    case 14: LoadCursor(15, QStringLiteral("IDC_Synchro2")); break;
    default:
        if (GSource)
            if (const std::optional<QCursor> cursor = GSource->ToolCursor(kind))
                Cursors()[15] = *cursor;
        break;
    }
}

int ToolCursorKind() { return GToolKind; }

void SetToolCursorFromBitmap(const QImage &bitmap, quint32 colorIndexes, bool cross)
{
    // Forgotten even if no cursor can be made below, so the next SetToolCursorKind for a built-in
    // kind loads afresh.
    GToolKind = -1;
    if (const std::optional<QCursor> cursor = CreateCursorFromBitmap(bitmap, colorIndexes, 7, 7, cross)) {
        Cursors()[15] = *cursor;
        Cursors()[17] = *cursor;
    }
}

void SetToolCursorFromAction(const QImage &actionImage, quint32 colorIndexes, bool cross)
{
    SetToolCursorFromBitmap(actionImage, colorIndexes, cross);
    // Must follow the call above, which resets the kind to -1.
    GToolKind = 15;
    // Cursor 16 is made without the cross whatever the caller passed, so it can differ from 15.
    if (const std::optional<QCursor> cursor = CreateCursorFromBitmap(actionImage, colorIndexes, 7, 7, false))
        Cursors()[16] = *cursor;
}

void ClearDrawingCursors()
{
    Cursors().clear();
    // Goes together with the clearing: with the old kind kept, SetToolCursorKind would return
    // early for it and 15 would stay empty.
    GToolKind = -1;
}
