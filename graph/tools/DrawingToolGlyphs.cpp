/*
 * Draws small tool images in code instead of loading them. Both public functions end in Glyph,
 * which prepares a transparent image and a painter and hands the painter to a drawing lambda.
 * DrawingActionGlyph first translates class tools to a code for ObjClassGlyph and then tests the
 * remaining names one by one. Nothing is cached, so a call that finds a glyph paints it anew.
 */
#include "graph/tools/DrawingToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <functional>

namespace {

constexpr int KSize = 16;
const QColor KInk(0, 0, 0);
const QColor KFill(64, 128, 200);

// Runs the lambda before returning, so lambdas may capture local variables by reference. They
// start with a black one-pixel pen and no brush, and need to set only what differs.
QImage Glyph(const std::function<void(QPainter &)> &draw)
{
    QImage image(KSize, KSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Straight glyphs use whole coordinates and stay crisp without smoothing; those with curves or
    // slanted strokes that need it switch it on themselves.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(KInk, 1));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return image;
}

// Changes the brush only, so the outline keeps the current pen. Passing false actively removes a
// brush set earlier.
void Filled(QPainter &painter, bool filled) { painter.setBrush(filled ? QBrush(KFill) : QBrush(Qt::NoBrush)); }

// Frame 0 draws the bare letter, 1 adds an outline and 2 a filled box. The box comes first, or its
// fill would cover the letter.
QImage Letter(const QString &text, int frame)
{
    return Glyph([&](QPainter &p) {
        if (frame > 0) {
            Filled(p, frame == 2);
            // With a one-pixel pen drawRect covers one pixel more than its size, here columns 0 to
            // 15 and rows 1 to 14.
            p.drawRect(0, 1, 15, 13);
        }
        QFont font = p.font();
        // A size in pixels keeps the letter within the 16 pixel image whatever the screen's
        // resolution.
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    });
}

// Two end lines, a line between them and two outlined arrowheads pointing outwards. The vertical
// form is the horizontal one with x and y exchanged, so a change to one needs the same change in
// the other.
QImage Dimension(bool horizontal)
{
    return Glyph([&](QPainter &p) {
        if (horizontal) {
            p.drawLine(1, 3, 1, 13);
            p.drawLine(14, 3, 14, 13);
            p.drawLine(1, 8, 14, 8);
            p.drawPolygon(QPolygon({QPoint(2, 8), QPoint(5, 6), QPoint(5, 10)}));
            p.drawPolygon(QPolygon({QPoint(13, 8), QPoint(10, 6), QPoint(10, 10)}));
        } else {
            p.drawLine(3, 1, 13, 1);
            p.drawLine(3, 14, 13, 14);
            p.drawLine(8, 1, 8, 14);
            p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(6, 5), QPoint(10, 5)}));
            p.drawPolygon(QPolygon({QPoint(8, 13), QPoint(6, 10), QPoint(10, 10)}));
        }
    });
}

} // namespace

// Where an outlined and a filled form share a shape, their codes share one case, and the lambda
// compares the captured code to choose the fill. Codes without a case give a null image, which
// callers can test with isNull.
QImage ObjClassGlyph(qint32 code)
{
    switch (code) {
    case 1: return Glyph([](QPainter &p) {
            p.drawLine(7, 3, 7, 12);
            p.drawLine(3, 7, 12, 7);
            // fillRect ignores the pen, so the dot covers exactly pixels 6 to 8 both ways, centred
            // on the crossing at 7.
            p.fillRect(6, 6, 3, 3, KInk);
        });
    case 2: return Glyph([](QPainter &p) { p.drawLine(1, 14, 14, 1); });
    case 3:
    case 4: return Glyph([code](QPainter &p) {
            Filled(p, code == 4);
            p.drawPolygon(QPolygon({QPoint(7, 1), QPoint(14, 14), QPoint(1, 14)}));
        });
    case 5:
    case 6: return Glyph([code](QPainter &p) {
            Filled(p, code == 6);
            p.drawRect(1, 3, 13, 10);
        });
    case 54:
    case 55: return Glyph([code](QPainter &p) {
            Filled(p, code == 55);
            p.drawPolygon(QPolygon({QPoint(4, 3), QPoint(11, 3), QPoint(14, 13), QPoint(1, 13)}));
        });
    case 7:
    case 8: return Glyph([code](QPainter &p) {
            const QPolygon points({QPoint(1, 13), QPoint(4, 3), QPoint(9, 10), QPoint(14, 2)});
            if (code == 8) {
                Filled(p, true);
                // The filled form needs an area, so the corner (14, 13) is added, and the third
                // point moves up from 10 to 8 to leave some fill visible beneath it.
                p.drawPolygon(QPolygon({QPoint(1, 13), QPoint(4, 3), QPoint(9, 8), QPoint(14, 2), QPoint(14, 13)}));
            } else {
                p.drawPolyline(points);
            }
        });
    case 9:
    case 10: return Glyph([code](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path(QPointF(1, 13));
            // The control points at y -2 and 18 lie outside the image, but they only pull the
            // curve; it stays between y 2 and 13.
            path.cubicTo(QPointF(3, -2), QPointF(11, 18), QPointF(14, 2));
            // The open curve is closed through the lower right corner, so that the fill has a
            // boundary.
            if (code == 10) {
                path.lineTo(14, 14);
                path.closeSubpath();
            }
            Filled(p, code == 10);
            p.drawPath(path);
        });
    case 11:
    case 12: return Glyph([code](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            Filled(p, code == 12);
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The 24
            // pixel circle is centred at 13.5, beyond the middle of the image, so that its upper
            // left quarter alone fills the glyph.
            if (code == 12)
                p.drawPie(QRectF(1.5, 1.5, 24, 24), 90 * 16, 90 * 16);
            else
                p.drawArc(QRectF(1.5, 1.5, 24, 24), 90 * 16, 90 * 16);
        });
    case 13:
    case 14:
    case 15:
    case 16: return Glyph([code](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            // Only codes 13 to 16 get here, so this picks 15 and 16. The direction is independent
            // of it: 13 and 15 lie flat, 14 and 16 stand upright.
            Filled(p, code >= 15);
            const bool horizontal = code == 13 || code == 15;
            // Half of an ellipse that partly leaves the image. The flat form shows the upper half,
            // from y 3.5 to its centre at 12.5; the upright one shows the right half, from its
            // centre at x 3.5 to 12.5.
            if (horizontal)
                p.drawChord(QRectF(1.5, 3.5, 13, 18), 0, 180 * 16);
            else
                p.drawChord(QRectF(-5.5, 1.5, 18, 13), -90 * 16, 180 * 16);
        });
    case 17:
    case 18: return Glyph([code](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            Filled(p, code == 18);
            // The half-pixel offsets put the centre of the one-pixel pen in the middle of a pixel,
            // which keeps the smoothed outline sharp at its extremes.
            p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
        });
    case 19: return Letter(QStringLiteral("A"), 0);
    case 20: return Letter(QStringLiteral("A"), 1);
    case 21: return Letter(QStringLiteral("A"), 2);
    case 23: return Glyph([](QPainter &p) {
            p.drawPolygon(QPolygon({QPoint(1, 4), QPoint(11, 4), QPoint(14, 8), QPoint(11, 12), QPoint(1, 12)}));
            p.drawLine(3, 7, 9, 7);
            p.drawLine(3, 9, 8, 9);
        });
    case 26: return Glyph([](QPainter &p) {
            p.drawRect(1, 2, 13, 11);
            p.drawLine(1, 6, 14, 6);
            p.drawLine(1, 9, 14, 9);
            p.drawLine(6, 2, 6, 13);
        });
    case 30: return Dimension(true);
    case 31: return Dimension(false);
    default: return {};
    }
}

// Names must match exactly, including case, except for one group that is tested by prefix. An
// unknown name falls through to a null image.
QImage DrawingActionGlyph(const QString &name)
{
    static const struct {
        const char *Name;
        qint32 Code;
    } classTools[] = {{"act_DrawPoint", 1},     {"act_DrawLine", 2},         {"act_DrawTriangle", 3},
                      {"act_DrawRect", 5},      {"act_DrawTrapezium", 54},   {"act_DrawPolyLine", 7},
                      {"act_DrawPolyBezier", 9}, {"act_DrawArc", 11},        {"act_DrawArc2", 14},
                      {"act_DrawEllipse", 17},  {"act_DrawText", 19},        {"act_DrawTab", 26},
                      {"act_DrawTextlabel", 23}, {"act_DrawDimH", 30},       {"act_DrawDimV", 31}};
    // The table holds codes of unfilled forms only, so a tool button shows the outline.
    for (const auto &tool : classTools)
        if (name == QLatin1String(tool.Name))
            return ObjClassGlyph(tool.Code);

    if (name == QLatin1String("act_DrawSelect"))
        return Glyph([](QPainter &p) {
            // White inside the arrow keeps it readable on a dark background, where a transparent
            // interior would leave only the black outline.
            p.setBrush(QBrush(Qt::white));
            p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(3, 13), QPoint(6, 10), QPoint(9, 15), QPoint(11, 14),
                                    QPoint(8, 9), QPoint(12, 9)}));
        });
    if (name == QLatin1String("act_DrawSelectorPoint"))
        return Glyph([](QPainter &p) {
            p.drawRect(3, 3, 9, 9);
            // The frame's lines run at 3 and 12, so squares of 3 pixels starting at 2 and 11 are
            // centred on its corners.
            for (const QPoint &corner : {QPoint(2, 2), QPoint(11, 2), QPoint(2, 11), QPoint(11, 11)})
                p.fillRect(corner.x(), corner.y(), 3, 3, KFill);
        });
    if (name == QLatin1String("act_DrawInsertBlock"))
        return Glyph([](QPainter &p) {
            Filled(p, true);
            p.drawRect(4, 4, 10, 10);
            // The brush is removed before the second square, so the filled one stays visible where
            // the two overlap.
            p.setBrush(Qt::NoBrush);
            p.drawRect(1, 1, 7, 7);
            p.drawLine(1, 1, 3, 3);
        });
    if (name == QLatin1String("act_DrawCrop"))
        return Glyph([](QPainter &p) {
            p.drawLine(4, 0, 4, 11);
            p.drawLine(4, 11, 15, 11);
            p.drawLine(0, 4, 11, 4);
            p.drawLine(11, 4, 11, 15);
        });
    if (name == QLatin1String("act_DrawCutObject"))
        return Glyph([](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.drawLine(QPointF(3, 1), QPointF(11, 11));
            p.drawLine(QPointF(12, 1), QPointF(4, 11));
            p.drawEllipse(QRectF(1.5, 10.5, 4, 4));
            p.drawEllipse(QRectF(10.5, 10.5, 4, 4));
        });
    if (name == QLatin1String("act_DrawGlueObject"))
        return Glyph([](QPainter &p) {
            p.drawLine(1, 12, 7, 8);
            p.drawLine(8, 8, 14, 3);
            // Covers the ends of both lines, at (7, 8) and (8, 8), as the joint between them.
            p.fillRect(6, 7, 3, 3, KFill);
        });
    if (name == QLatin1String("act_DrawDivideObject") || name == QLatin1String("act_DivideObject"))
        return Glyph([](QPainter &p) {
            Filled(p, true);
            p.drawRect(1, 3, 13, 10);
            // The dashed pen is set after the rectangle, so only the dividing line is dashed.
            QPen dash(KInk, 1, Qt::DashLine);
            p.setPen(dash);
            p.drawLine(8, 0, 6, 15);
        });
    // The prefix is matched as spelled here; correcting the spelling would lose the glyph unless
    // the action names change too.
    if (name.startsWith(QLatin1String("act_DrawCipboard")) || name == QLatin1String("act_DrawFilePicture") ||
        name == QLatin1String("act_DrawInsertPicture") || name == QLatin1String("act_DrawPicturesGluer"))
        return Glyph([name](QPainter &p) {
            p.setBrush(QBrush(QColor(220, 235, 250)));
            p.drawRect(1, 2, 13, 11);
            p.setBrush(QBrush(QColor(60, 140, 60)));
            p.drawPolygon(QPolygon({QPoint(2, 12), QPoint(6, 6), QPoint(9, 10), QPoint(11, 8), QPoint(13, 12)}));
            // The shared picture glyph gets a vertical seam for this one action, which is why the
            // lambda captures the name.
            if (name == QLatin1String("act_DrawPicturesGluer"))
                p.drawLine(8, 2, 8, 13);
        });
    if (name == QLatin1String("act_DrawEditObjectProperties"))
        return Glyph([](QPainter &p) {
            p.drawRect(1, 1, 13, 13);
            for (int y : {4, 7, 10}) {
                p.drawLine(3, y, 5, y);
                p.drawLine(7, y, 12, y);
            }
        });
    if (name == QLatin1String("act_Move"))
        return Glyph([](QPainter &p) {
            p.drawLine(7, 1, 7, 14);
            p.drawLine(1, 7, 14, 7);
            // The brush is black from here on, so the arrowheads come out solid. Their tips at 0
            // and 15 reach the image's edges.
            p.setBrush(QBrush(KInk));
            p.drawPolygon(QPolygon({QPoint(7, 0), QPoint(5, 3), QPoint(9, 3)}));
            p.drawPolygon(QPolygon({QPoint(7, 15), QPoint(5, 12), QPoint(9, 12)}));
            p.drawPolygon(QPolygon({QPoint(0, 7), QPoint(3, 5), QPoint(3, 9)}));
            p.drawPolygon(QPolygon({QPoint(15, 7), QPoint(12, 5), QPoint(12, 9)}));
        });
    if (name == QLatin1String("act_ViewMagnifier"))
        return Glyph([](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QBrush(QColor(220, 235, 250)));
            p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
            // The thicker pen is set only after the lens, whose rim stays one pixel wide. The
            // handle starts just past the rim, at 9.5.
            p.setPen(QPen(KInk, 2));
            p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        });
    return {};
}
