/*
 * Draws, lays out, scrolls and hit-tests two tab strips: sheet tabs that hang down and have a
 * small scroller widget, and card tabs above or below the pages that paint their own arrows. A
 * paint first brings the selected tab into view if a resize asked for it, then runs Layout() and
 * draws into a pixmap that is copied to the widget in one step. FLaid[i] describes the tab at
 * position FFirst + i. Mouse handling and ItemRect read the same FLaid, so a change of FFirst has
 * to be followed by a new layout before positions match again.
 */
#include "controls/gui/tabs/TabSetDrawing.h"

#include "controls/DrawingServices.h"
#include "controls/gui/edits/QXControls.h"
#include "lib/gui/WindowHelpers.h"
#include "lib/system/DrawingHelpers.h"
#include "lib/text/NumberedTexts.h"
#include "lib/text/TextFunctions.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace {
constexpr int cWindowFrame = 6, cWindowText = 8, cBtnShadow = 16, cGrayText = 17, cBtnHighlight = 20, cHotLight = 26;
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return int(std::nearbyint(value)); }

// The checkered background: the background colour with white where column and row are both even
// or both odd.
QBrush BrushPattern(const TCustomQXTabSet0 &tabSet)
{
    // The side is even, so the checks run on without a seam where the brush repeats the image.
    QImage pattern(8, 8, QImage::Format_RGB32);
    const QColor back = ToQColor(tabSet.ResolvedBackgroundColor());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixelColor(x, y, tabSet.DitherBackground && (x % 2 == y % 2) ? QColor(Qt::white) : back);
    return QBrush(pattern);
}

// Fills the polygon moved right by dx. The pen has the fill colour, so the outline pixels belong
// to the filled area too.
void Fill(QPainter &p, const QColor &color, const QList<QPoint> &points, int dx)
{
    QPolygon polygon;
    for (const QPoint &point : points)
        polygon << point + QPoint(dx, 0);
    p.setPen(color);
    p.setBrush(color);
    p.drawPolygon(polygon);
}

// Draws an open line through the points; the last is not joined to the first, which lets a shape
// stay open on one side.
void Poly(QPainter &p, const QColor &color, const QList<QPoint> &points, int dx)
{
    QPolygon polygon;
    for (const QPoint &point : points)
        polygon << point + QPoint(dx, 0);
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(polygon);
}

// The tab's caption centred in the text rectangle, moved down by half the free height.
void DrawCaption(QPainter &painter, TCustomQXTabSet0 &tabSet, int position, QRect textRect, const QColor &color,
                 bool underline)
{
    const QString caption = tabSet.CaptionAt(position);
    // Only a carriage return with line feed counts as a line break for the height.
    const int lines = int(caption.count(QStringLiteral("\r\n"))) + 1;
    const int blockHeight = lines * painter.fontMetrics().boundingRect(QStringLiteral("WY")).height();
    // Two lines of 13 in a rectangle 31 high leave 5 free; half of that, 2.5, rounds to 2. A block
    // higher than the rectangle starts at its top.
    textRect.setTop(textRect.top() + std::max(0, RoundEven((textRect.height() - blockHeight) / 2.0)));
    QFont font = tabSet.font();
    font.setUnderline(underline);
    painter.setFont(font);
    painter.setPen(color);
    TTextRect r = TTextRect::FromQRect(textRect);
    MarkupDrawText(painter, caption, -1, r, dtCenter);
}
} // namespace

// Draws the picture or glyph at the left of textRect and moves textRect's left side past it, so
// the caption drawn afterwards starts to the right. A tab without a picture item falls back to its
// glyph.
void DrawTabPicture(QPainter &painter, TCustomQXTabSet0 &tabSet, int position, QRect &textRect, bool enabled,
                    bool picture)
{
    TLinesItem *item = picture ? tabSet.PictureAt(position) : nullptr;
    const int pictureWidth = tabSet.PictureWidth();
    if (item) {
        // Leaves three pixels above and below: a tab height of 22 gives a box 16 high. A fixed
        // picture width replaces the square, so captions start in one column.
        const int side = tabSet.TabHeight() - 6;
        const int boxWidth = pictureWidth > 0 ? pictureWidth : side;
        const QRect box(textRect.left(), textRect.top() + std::max(0, (textRect.height() - side) / 2), boxWidth, side);
        DrawSymbolCell(painter, 0, box, boxWidth, enabled ? 0u : quint32(idsDisabled), 2, QString(), item,
                       DrawingServices().ItemGraphic(item));
        textRect.setLeft(textRect.left() + boxWidth + tabSet.GlyphHMargin());
        return;
    }
    const QImage glyph = tabSet.GlyphAt(position);
    // With neither picture nor glyph textRect stays as it was and the caption gets the whole face.
    if (glyph.isNull())
        return;
    const int numGlyphs = tabSet.NumGlyphs();
    // The frames lie side by side: an image 32 wide with two glyphs has frames of 16.
    const int frameWidth = RoundEven(double(glyph.width()) / numGlyphs);
    // The second frame is the disabled look. With a single frame the loop below greys it instead.
    const int frame = !enabled && numGlyphs > 1 ? 1 : 0;
    // The loop below reads the scan lines as QRgb values and writes alpha, which needs this 32-bit
    // format.
    QImage image = glyph.copy(frame * frameWidth, 0, frameWidth, glyph.height()).convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel's colour is transparent.
    const QRgb key = image.pixel(0, image.height() - 1);
    // The key colour is read before this loop because the loop clears the corner pixel itself.
    // Pixels must match the key exactly, alpha included.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
            else if (!enabled && numGlyphs == 1)
                line[x] = qRgba(128, 128, 128, 160);
    }
    const int top = textRect.top() + std::max(0, RoundEven((textRect.height() - image.height()) / 2.0));
    if (pictureWidth == 0) {
        painter.drawImage(textRect.left(), top, image);
        textRect.setLeft(textRect.left() + frameWidth + tabSet.GlyphHMargin());
    } else {
        // Centres the frame in the fixed column: a frame of 16 in a column of 24 is moved right by
        // 4.
        painter.drawImage(textRect.left() + (pictureWidth - frameWidth) / 2, top, image);
        textRect.setLeft(textRect.left() + pictureWidth + tabSet.GlyphHMargin());
    }
}

// ------------------------------------------------------------------------------ TTabSetScroller

TTabSetScroller::TTabSetScroller(QWidget *parent) : QWidget(parent)
{
    setFixedSize(23, 13);
    // Qt does not clear the background for such a widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(LoadNumberedText(3417));
}

// A value that is not below the maximum is ignored, because std::clamp in SetPosition needs a
// range whose ends are in order.
void TTabSetScroller::SetMin(int value)
{
    if (value < FMax) {
        FMin = value;
        update();
    }
}

// Ignored unless above the minimum, so a range of one position cannot be set; the old maximum then
// stays.
void TTabSetScroller::SetMax(int value)
{
    if (value > FMin) {
        FMax = value;
        update();
    }
}

// Sets the position within the range. From 4 in a range of 0 to 5, a step of 3 stops at 5.
// Layout() passes false for notify, so that taking over FFirst does not call OnClick, which would
// write FFirst back and ask for another paint.
void TTabSetScroller::SetPosition(int value, bool notify)
{
    if (value == FPosition)
        return;
    FPosition = std::clamp(value, FMin, FMax);
    update();
    if (notify && OnClick)
        OnClick(this);
}

void TTabSetScroller::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The size test ends the recursion, since resize() leads to another resize event.
    if (size() != QSize(23, 13))
        resize(23, 13);
}

void TTabSetScroller::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    auto side = [&](int index, QStyle::PrimitiveElement arrow, bool enabled) {
        const QRect r(index * 12, 0, 12, 13);
        // The half looks sunken only while the mouse is over the half that was pressed.
        const bool down = FPressing && FPressedLook && FSide == index;
        QStyleOption option;
        option.initFrom(this);
        option.rect = r;
        option.state = (enabled ? QStyle::State_Enabled : QStyle::State_None) |
                       (down ? QStyle::State_Sunken : QStyle::State_Raised);
        if (!FlatLook)
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        // The arrow moves one pixel right and down with the pressed button.
        option.rect = r.adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
        style()->drawPrimitive(arrow, &option, &painter, this);
    };
    // An arrow turns grey when the position has reached that end of the range.
    side(0, QStyle::PE_IndicatorArrowLeft, FPosition > FMin);
    side(1, QStyle::PE_IndicatorArrowRight, FPosition < FMax);
}

void TTabSetScroller::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FSide = event->position().x() < 12 ? 0 : 1;
    // At the end of the range FPressing stays false, so the moves and the release that follow are
    // ignored.
    if ((FSide == 0 && FPosition > FMin) || (FSide == 1 && FPosition < FMax)) {
        FPressing = true;
        FPressedLook = true;
        update();
    }
}

// Qt delivers the second press of a quick pair as a double click; without this, fast clicking
// would lose steps.
void TTabSetScroller::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TTabSetScroller::mouseMoveEvent(QMouseEvent *event)
{
    if (!FPressing)
        return;
    // Dragging off the half releases its look and dragging back presses it again.
    const bool over = QRect(FSide * 12, 0, 12, 13).contains(event->position().toPoint());
    if (over != FPressedLook) {
        FPressedLook = over;
        update();
    }
}

void TTabSetScroller::mouseReleaseEvent(QMouseEvent *)
{
    if (!FPressing)
        return;
    FPressing = false;
    // Read before it is cleared: it tells whether the button was let go over the pressed half.
    // Letting go elsewhere cancels the step.
    const bool move = FPressedLook;
    FPressedLook = false;
    update();
    if (move)
        SetPosition(FPosition + (FSide == 0 ? -Change : Change));
}

// ------------------------------------------------------------------------------ sheet-tab set

TCustomQXTabSet::TCustomQXTabSet(QWidget *parent) : TCustomQXTabSet0(parent), FScroller(new TTabSetScroller(this))
{
    FScroller->hide();
    FScroller->move(0, 1);
    // The scroller's position is the position of the first tab shown. The repaint then lays out
    // the strip from there.
    FScroller->OnClick = [this](QObject *) {
        FFirst = FScroller->Position();
        update();
    };
}

// Places the scroller for the style, lays out the tabs from FFirst and decides whether the
// scroller is needed. It runs at each paint, before anything is drawn.
void TCustomQXTabSet::Layout()
{
    const TTabStyle style = Style();
    const int scrollerWidth = FScroller->width();
    FScroller->FlatLook = style == TTabStyle::tsFlat;
    if (style == TTabStyle::tsStandard)
        FScroller->move(width() - scrollerWidth - 2, 3);
    else
        FScroller->move(width() - scrollerWidth, style == TTabStyle::tsEnhanced ? 1 : 2);
    bool fit = true;
    const int displayed = LayoutTabs(StartMargin() + Margin(), width(), FFirst, &fit);
    const int visible = VisibleTabCount();
    // If the last laid tab does not fit, it does not count as displayed: with 10 visible tabs and
    // 10 laid out, a cut last one leaves 9, and the scroller appears.
    const bool show = AutoScroll && displayed >= 1 && (fit ? displayed < visible : displayed - 1 < visible);
    if (show) {
        FScroller->SetMin(0);
        // With 10 tabs and 4 displayed the maximum is 6, the position that brings the last four
        // into view. If the last tab reaches under the scroller, one more step is allowed to
        // uncover it.
        int max = Tabs().Count() - displayed;
        if (!FLaid.isEmpty()) {
            const TLaidTab &last = FLaid.last();
            if (last.X + last.Width + Margin() > width() - scrollerWidth - 4)
                ++max;
        }
        FScroller->SetMax(max);
        // The range has to be set first, because the position is clamped to it.
        FScroller->SetPosition(FFirst, false);
        FScroller->show();
    } else if (fit && displayed >= visible) {
        // Hidden only when every visible tab fits. If tabs are cut off but AutoScroll is off,
        // neither branch runs and the scroller keeps its state.
        FScroller->hide();
    }
}

// Draws one side piece of a tab, Margin() wide, at x. Parts 0 and 1 are the left side of a
// selected and an unselected tab, parts 2 and 3 the right side of the same two. B is the lowest
// row of the tab.
void TCustomQXTabSet::DrawEdgeShape(QPainter &p, int part, int x)
{
    const int M = Margin(), B = TabHeight() - 1;
    const QColor selected = ToQColor(SelectedColor), unselected = ToQColor(UnselectedColor);
    if (Style() == TTabStyle::tsStandard) {
        switch (part) {
        case 0:
            // The standard side slopes from column 3 at the top to M - 1 at the bottom, so the tab
            // narrows downwards. The frame line along the top stops at the slope, which leaves the
            // selected tab open to the page.
            Fill(p, selected, {{3, 0}, {M - 1, B}, {M, B}, {M, 0}, {3, 0}}, x);
            Poly(p, SysQColor(cBtnShadow), {{0, 0}, {4, 0}}, x);
            Poly(p, SysQColor(cBtnHighlight), {{4, 1}, {M, B + 1}}, x);
            Poly(p, SysQColor(cWindowFrame), {{0, 1}, {3, 1}, {M - 1, B}, {M, B}}, x);
            break;
        case 1:
            // An unselected side has its lines across the full top, closing it off from the page.
            Poly(p, SysQColor(cBtnShadow), {{0, 0}, {M + 1, 0}}, x);
            Fill(p, unselected, {{3, 1}, {M - 1, B}, {M, B}, {M, 1}, {3, 1}}, x);
            Poly(p, SysQColor(cWindowFrame), {{0, 1}, {M + 1, 1}, {3, 1}, {M - 1, B}, {M, B}}, x);
            break;
        case 2:
            Fill(p, selected, {{M - 3, 1}, {2, B}, {0, B}, {0, 0}, {M + 1, 0}}, x);
            Poly(p, SysQColor(cBtnShadow), {{M - 3, 0}, {M + 1, 0}, {M - 3, 1}, {1, B}, {0, B - 2}}, x);
            Poly(p, SysQColor(cWindowFrame), {{M, 1}, {M - 2, 1}, {2, B}, {-1, B}}, x);
            break;
        default:
            Poly(p, SysQColor(cBtnShadow), {{-1, 0}, {M + 1, 0}}, x);
            Fill(p, unselected, {{M - 3, 1}, {1, B}, {0, B}, {0, 1}, {M - 3, 1}}, x);
            Poly(p, SysQColor(cBtnShadow), {{-1, 0}, {M + 1, 0}}, x);
            Poly(p, SysQColor(cWindowFrame), {{0, 1}, {M + 1, 1}, {M - 2, 1}, {2, B}, {-1, B}}, x);
            break;
        }
        return;
    }
    const bool enhanced = Style() == TTabStyle::tsEnhanced;
    switch (part) {
    case 0:
        // The other styles have upright sides with a cut bottom corner: one pixel on the left, two
        // on the right. The enhanced style adds a light line inside the left side and a shadow
        // along the bottom.
        Fill(p, selected, {{0, 2}, {0, B - 1}, {1, B}, {M - 1, B}, {M - 1, 2}, {0, 2}}, x);
        Poly(p, FrameColor1(), {{0, 2}, {0, B - 1}, {1, B}, {M, B}}, x);
        if (enhanced) {
            Poly(p, Qt::white, {{1, 1}, {1, B - 1}, {2, B}}, x);
            Poly(p, SysQColor(cBtnShadow), {{2, B - 1}, {M, B - 1}}, x);
        }
        break;
    case 1:
        Fill(p, unselected, {{0, 2}, {0, B - 1}, {1, B}, {M - 1, B}, {M - 1, 2}, {0, 2}}, x);
        Poly(p, FrameColor2(), {{0, 2}, {0, B - 1}, {1, B}, {M, B}}, x);
        break;
    case 2:
        Fill(p, selected, {{M, 1}, {M, B - 2}, {M - 2, B}, {0, B}, {0, 2}, {M, 2}}, x);
        Poly(p, FrameColor1(), {{M, 1}, {M, B - 2}, {M - 2, B}, {-1, B}}, x);
        if (enhanced)
            Poly(p, SysQColor(cBtnShadow), {{-1, B - 1}, {M - 2, B - 1}, {M - 1, B - 2}, {M - 1, 0}}, x);
        break;
    default:
        Fill(p, unselected, {{M, 1}, {M, B - 2}, {M - 2, B}, {0, B}, {0, 2}, {M, 2}}, x);
        Poly(p, FrameColor2(), {{M, 1}, {M, B - 2}, {M - 2, B}, {-1, B}}, x);
        break;
    }
}

// Returns a side piece from a cache of four images, redrawn together when the key changes. A new
// setting that alters DrawEdgeShape must go into the key, or the old images stay in use.
const QImage &TCustomQXTabSet::EdgePart(int part)
{
    const QString key = QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                            .arg(int(Style()))
                            .arg(Margin())
                            .arg(TabHeight())
                            .arg(SelectedColor)
                            .arg(UnselectedColor)
                            .arg(FrameColor1().rgb())
                            .arg(FrameColor2().rgb());
    if (key != FEdgeKey) {
        FEdgeKey = key;
        // One pixel of room on both sides for the lines that reach past the part.
        const int width = Margin() + (Style() == TTabStyle::tsStandard ? 0 : 1) + 3;
        for (int k = 0; k < 4; ++k) {
            FEdgeParts[k] = QImage(width, TabHeight() + 1, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, and the area outside the slope must let the
            // neighbouring tab show through.
            FEdgeParts[k].fill(Qt::transparent);
            QPainter painter(&FEdgeParts[k]);
            DrawEdgeShape(painter, k, 1);
        }
    }
    // The clamp keeps the index within the four images.
    return FEdgeParts[std::clamp(part, 0, 3)];
}

// The images hold the shape one pixel in from the left, so drawing at x - 1 puts it exactly at x.
void TCustomQXTabSet::DrawEdgePart(QPainter &p, int part, int x) { p.drawImage(x - 1, 0, EdgePart(part)); }

void TCustomQXTabSet::paintEvent(QPaintEvent *)
{
    // One row more than the widget, because the bitmap is copied one row higher at the end. A low
    // widget still gets room for a whole tab: with a tab height of 22 and a widget height of 20
    // the bitmap is 28 high.
    const int bitmapHeight = height() < TabHeight() + 6 ? TabHeight() + 6 : height() + 1;
    // resizeEvent sets this flag, so the work is done once at the next paint, however many resizes
    // came before. It must precede Layout(), as it may change FFirst.
    if (FRelayout) {
        FRelayout = false;
        MakeSelectedVisible();
    }
    Layout();
    QPixmap bitmap(std::max(1, width()), bitmapHeight);
    QPainter p(&bitmap);
    p.setFont(font());
    p.fillRect(bitmap.rect(), BrushPattern(*this));
    const TTabStyle style = Style();
    const int M = Margin(), H = TabHeight();
    if (style == TTabStyle::tsStandard) {
        p.setPen(SysQColor(cBtnShadow));
        p.drawLine(0, 0, width(), 0);
        p.setPen(SysQColor(cWindowFrame));
        p.drawLine(0, 1, width(), 1);
    } else {
        p.setPen(ToQColor(SelectedColor));
        p.drawLine(0, 1, width(), 1);
    }
    int firstIndex = -1, lastIndex = -1;
    // Entries without width are not drawn, so the outer side pieces go to the first and last
    // entries that have one.
    for (int i = 0; i < FLaid.size(); ++i)
        if (FLaid[i].Width > 0) {
            if (firstIndex < 0)
                firstIndex = i;
            lastIndex = i;
        }
    int stripEnd = 0;
    for (int i = 0; i < FLaid.size(); ++i) {
        const int x = FLaid[i].X, w = FLaid[i].Width;
        if (w <= 0)
            continue;
        const int position = FFirst + i;
        const bool selected = position == FCurrent;
        const bool afterSelected = position == FCurrent + 1;
        const int ex = x - M;
        // Draws the gap between two tabs: this tab's left side and the previous tab's right side.
        // Whichever is drawn second lies on top.
        auto combined = [&](int leftPart, int rightPart, bool rightFirst) {
            // In the standard style both slopes share one gap; in the others the previous tab's
            // side lies one margin further left.
            const int rightX = style == TTabStyle::tsStandard ? ex : ex - M;
            if (rightFirst) {
                DrawEdgePart(p, rightPart, rightX);
                DrawEdgePart(p, leftPart, ex);
            } else {
                DrawEdgePart(p, leftPart, ex);
                DrawEdgePart(p, rightPart, rightX);
            }
        };
        // The first tab has no neighbour and gets just its left side. In the other cases the
        // selected tab's side is drawn second, so that it overlaps its neighbour; between two
        // unselected tabs the left one lies on top.
        if (i == firstIndex)
            DrawEdgePart(p, selected ? 0 : 1, ex);
        else if (afterSelected)
            combined(1, 2, false); // selected to not selected
        else if (selected)
            combined(0, 3, true); // not selected to selected
        else
            combined(1, 3, false); // not selected to not selected
        const QRect face(x, 0, w, H);
        p.fillRect(face, ToQColor(selected ? SelectedColor : UnselectedColor));
        TTabObject *item = Tabs().GetTabObject(position);
        const bool enabled = isEnabled() && item->Enabled();
        // The handler draws on a face that is already filled. The border lines below are drawn
        // afterwards and lie over what it painted.
        if (PaintStyle() == TPaintStyle::psOwnerDraw) {
            if (OnDrawTab)
                OnDrawTab(this, p, face, position, selected);
        } else {
            QRect textRect = face;
            // The picture has to come before the caption, because it moves the left side of
            // textRect.
            if (PaintStyle() != TPaintStyle::psCaption)
                DrawTabPicture(p, *this, position, textRect,
                               enabled, PaintStyle() == TPaintStyle::psPicture || PaintStyle() == TPaintStyle::psCaptionPicture);
            if (PaintStyle() != TPaintStyle::psGlyph && PaintStyle() != TPaintStyle::psPicture)
                DrawCaption(p, *this, position, textRect, SysQColor(enabled ? cWindowText : cGrayText), false);
        }
        // The right sides of the other tabs were drawn with the left side of their next neighbour.
        if (i == lastIndex)
            DrawEdgePart(p, selected ? 2 : 3, x + w);
        if (style == TTabStyle::tsStandard) {
            p.setPen(SysQColor(cWindowFrame));
            p.drawLine(x, H - 1, x + w, H - 1);
            // Filling the face covered the two top lines of the strip. An unselected tab gets them
            // back; the selected one stays open and seems joined to the page.
            if (selected) {
                p.setPen(SysQColor(cBtnShadow));
                p.drawLine(x, H - 2, x + w, H - 2);
            } else {
                p.setPen(SysQColor(cWindowFrame));
                p.drawLine(x, 1, x + w, 1);
                p.setPen(SysQColor(cBtnShadow));
                p.drawLine(x, 0, x + w + 1, 0);
            }
        } else if (selected) {
            p.setPen(FrameColor1());
            p.drawLine(x, H - 1, x + w, H - 1);
            if (style == TTabStyle::tsEnhanced) {
                p.setPen(SysQColor(cBtnShadow));
                p.drawLine(x, H - 2, x + w, H - 2);
            }
        } else {
            p.setPen(FrameColor1());
            // Reaches one margin to both sides, so the top line also runs over the side pieces.
            p.drawLine(x - M, 1, x + w + M, 1);
            p.setPen(FrameColor2());
            p.drawLine(x, H - 1, x + w, H - 1);
        }
        // After the loop this is the right end of the last drawn tab, from where the top line
        // continues to the edge of the widget.
        stripEnd = x + w + M;
    }
    if (style != TTabStyle::tsStandard) {
        p.setPen(FrameColor1());
        p.drawLine(0, 1, StartMargin() + 1, 1);
        p.drawLine(stripEnd, 1, width(), 1);
    }
    if (FDropTarget >= 0) {
        QRect target = ItemRect(FDropTarget);
        // The mark stands left of the target tab. A target without a rectangle, such as the tab
        // count from DropTargetAt, puts it at the end of the last tab, or at 0 if none is laid
        // out.
        int x = target.isEmpty() ? (FLast >= 0 ? ItemRect(FLast).right() + 1 - 2 : 0) : target.left() - M - 2;
        x = std::clamp(x, 0, width() - 5);
        const int y = 1, h = H - 2;
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 2, y + 2), QPoint(x + 2, y + h - 2), QPoint(x, y + h),
                                QPoint(x + 5, y + h), QPoint(x + 3, y + h - 2), QPoint(x + 3, y + h - 2),
                                QPoint(x + 3, y + 2), QPoint(x + 5, y)}));
    }
    p.end();
    // Drawn one row up: the bitmap's top row falls outside and its row 1 becomes the widget's row
    // 0.
    QPainter(this).drawPixmap(0, -1, bitmap);
}

// Returns the position of the tab under the point, or -1. With FFirst at 3 a hit on entry 2 gives
// 5. In the standard style the sloped sides do not count; in the others they belong to the tab.
// Where two ranges meet, the left tab wins.
int TCustomQXTabSet::ItemAtPos(const QPoint &point)
{
    if (point.y() < 0 || point.y() >= height())
        return -1;
    const int widen = Style() == TTabStyle::tsStandard ? 0 : Margin();
    for (int i = 0; i < FLaid.size(); ++i)
        if (FLaid[i].Width > 0 && point.x() >= FLaid[i].X - widen && point.x() <= FLaid[i].X + FLaid[i].Width + widen)
            return FFirst + i;
    return -1;
}

// Empty for a tab that is scrolled out or has no width; callers test for that.
QRect TCustomQXTabSet::ItemRect(int position)
{
    const int i = position - FFirst;
    if (i < 0 || i >= FLaid.size() || FLaid[i].Width <= 0)
        return {};
    return QRect(FLaid[i].X - 1, 2, FLaid[i].Width + 2, TabHeight() - 4);
}

// Moves the scroller and not FFirst; the scroller's OnClick handler carries the new position over.
// A hidden scroller means no scrolling.
void TCustomQXTabSet::ScrollLeft()
{
    if (FScroller->isVisible() && FScroller->Position() > FScroller->Min())
        FScroller->SetPosition(FScroller->Position() - 1);
}

void TCustomQXTabSet::ScrollRight()
{
    if (FScroller->isVisible() && FScroller->Position() < FScroller->Max())
        FScroller->SetPosition(FScroller->Position() + 1);
}

// Changes FFirst as little as needed for the selected tab to be in view: a tab left of the strip
// becomes the first, and a tab already laid out changes nothing.
void TCustomQXTabSet::MakeSelectedVisible()
{
    if (FCurrent < 0)
        return;
    if (FCurrent < FFirst) {
        FFirst = FCurrent;
        return;
    }
    // A trial layout, needed to bring FLast up to date for the test below.
    LayoutTabs(StartMargin() + Margin(), width(), FFirst);
    if (FCurrent <= FLast)
        return;
    // Keeps the room of the scroller free when it is likely to be shown.
    const int available = AutoScroll && FVisibleOnScreen < Tabs().Count() - 1 ? width() - FScroller->width() - 4 : width();
    int rest = available;
    int first = FCurrent;
    // Walks back from the selected tab, taking in tabs while they fit. With 200 available, 68 per
    // tab, a starting margin of 10 and tab 7 selected, tab 7 leaves 132 and tab 6 leaves 64; tab 5
    // no longer fits, so the strip starts at 6.
    for (int p = FCurrent; p >= 0; --p) {
        const int need = GetTabWidth(p) + Margin();
        if (rest - need < StartMargin() + Margin())
            break;
        rest -= need;
        first = p;
    }
    FFirst = first;
}

void TCustomQXTabSet::resizeEvent(QResizeEvent *event)
{
    TCustomQXTabSet0::resizeEvent(event);
    if (Tabs().Count() > 1) {
        int x = StartMargin() + Margin(), n = 0;
        // Counts how many tabs fit the new width when the strip starts at the first one.
        for (int p = 0; p < Tabs().Count(); ++p) {
            x += GetTabWidth(p) + Margin();
            if (x > width())
                break;
            ++n;
        }
        // If more tabs fit than were on screen, the strip moves so that it ends with the last tab:
        // 10 tabs with room for 6 start at position 4. This avoids empty space at the right.
        if (FVisibleOnScreen < n || n == Tabs().Count())
            FFirst = std::max(0, Tabs().Count() - n);
        if (n == Tabs().Count())
            FFirst = 0;
    }
    // The new first tab may have pushed the selected one out of view; the next paint corrects
    // that.
    FRelayout = true;
    update();
}

// Returns the position to drop before. The tab count means after the last tab and is used for the
// free space, and for the last pixels at the right edge even over a tab; -1 means no target.
int TCustomQXTabSet::DropTargetAt(const QPoint &point)
{
    const int hit = ItemAtPos(point);
    if (hit >= 0 && point.x() <= width() - 5)
        return hit;
    return point.x() > StartMargin() ? Tabs().Count() : -1;
}

void TCustomQXTabSet::SelectAtPress(const QPoint &point)
{
    if (FScroller->isVisible() && FScroller->geometry().contains(point)) {
        // A press on the scroller's area scrolls by its halves and selects nothing.
        point.x() < FScroller->geometry().center().x() ? ScrollLeft() : ScrollRight();
        return;
    }
    if (point.y() > TabHeight())
        return;
    for (int i = 0; i < FLaid.size(); ++i) {
        const TLaidTab &tab = FLaid[i];
        // The side pieces count as part of the tab here in all styles, unlike in ItemAtPos.
        if (tab.Width > 0 && point.x() >= tab.X - Margin() && point.x() <= tab.X + tab.Width + Margin()) {
            SelectPosition(FFirst + i);
            // A tab that reaches under the scroller is moved into the open by one step. The first
            // entry is left alone, as the step would push it out of the strip.
            if (tab.X + tab.Width > width() - FScroller->width() && i > 0)
                ScrollRight();
            return;
        }
    }
}

// ------------------------------------------------------------------------------- card-tab set

TCustomQXTabSetExt::TCustomQXTabSetExt(QWidget *parent) : TCustomQXTabSet0(parent) {}

TCustomQXTabSetExt::~TCustomQXTabSetExt() { delete FRepeat; }

void TCustomQXTabSetExt::SetTabPosition(TQXTabPosition value)
{
    if (value != FTabPosition) {
        FTabPosition = value;
        TabsChanged();
    }
}

// The normal tab height is stored as 0, so setting it explicitly and setting nothing are the same
// state.
void TCustomQXTabSetExt::SetSelTabHeight(int value)
{
    if (value == TabHeight())
        value = 0;
    if (value != FSelTabHeight) {
        FSelTabHeight = value;
        TabsChanged();
    }
}

void TCustomQXTabSetExt::SetHotPosition(int position)
{
    if (position == FHot)
        return;
    FHot = position;
    // Repaints only if a hot tab looks different from others. FHot is stored in either case, so a
    // later paint uses the right tab.
    const bool differs = SelectedColor != HotSelectedColor || ResolvedUnselectedColor() != HotUnselectedColor ||
                         HotUnderline || palette().color(QPalette::WindowText) != HotTextColor;
    if (differs)
        update();
}

// Lays out twice if needed: first over the full width to find out whether the tabs fit, then again
// between the arrows. In a strip 300 wide the arrows take 12 pixels at both ends and the tabs end
// at 288.
void TCustomQXTabSetExt::Layout()
{
    bool fit = true;
    const int displayed = LayoutTabs(StartMargin() + Margin(), width(), FFirst, &fit);
    const int visible = VisibleTabCount();
    FArrows = AutoScroll && displayed >= 1 && (fit ? displayed < visible : displayed - 1 < visible);
    if (FArrows)
        LayoutTabs(Margin() + 11, width() - 12, FFirst);
}

// The face of a laid out tab; index must be valid in FLaid. The tab starts at the pages' side and
// a taller selected tab grows away from them. At the top, with a height of 30, a tab height of 22
// and a selected height of 26, an unselected face spans rows 8 to 29 and the selected one 4 to 29.
// The enhanced style takes one row off unselected tabs at the pages' side.
QRect TCustomQXTabSetExt::TabRect(int index) const
{
    const TLaidTab &tab = FLaid[index];
    const int position = FFirst + index;
    const bool selected = position == FCurrent;
    const bool enhanced = Style() == TTabStyle::tsEnhanced;
    if (FTabPosition == TQXTabPosition::tpTop) {
        int top = height() - TabHeight();
        int bottom = height() - 1;
        if (selected)
            top = height() - EffectiveSelTabHeight();
        else if (enhanced)
            --bottom;
        return QRect(QPoint(tab.X, top), QPoint(tab.X + tab.Width, bottom));
    }
    int top = 0;
    int bottom = TabHeight();
    if (selected)
        bottom = EffectiveSelTabHeight();
    else if (enhanced)
        ++top;
    return QRect(QPoint(tab.X, top), QPoint(tab.X + tab.Width, bottom));
}

// Hidden tabs do not count: if there are only hidden ones before FFirst, there is nothing to
// scroll to.
bool TCustomQXTabSetExt::LeftArrowEnabled()
{
    for (int p = 0; p < FFirst && p < Tabs().Count(); ++p)
        if (Tabs().GetTabObject(p)->Visible())
            return true;
    return false;
}

bool TCustomQXTabSetExt::RightArrowEnabled()
{
    // FLast comes from the latest layout, so the answer holds for the strip as last laid out.
    for (int p = FLast + 1; p < Tabs().Count(); ++p)
        if (Tabs().GetTabObject(p)->Visible())
            return true;
    return false;
}

// Draws one tab: frame and face, then the edge towards the pages, then the contents. rect is the
// face; the frame reaches one margin further to both sides.
void TCustomQXTabSetExt::DrawTab(QPainter &p, int position, bool selected, const QRect &rect)
{
    const int M = Margin();
    const int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    TTabObject *item = Tabs().GetTabObject(position);
    const bool enabled = isEnabled() && item->Enabled();
    // A disabled tab does not light up under the mouse.
    const bool hot = enabled && position == FHot;
    QColor face = ToQColor(selected ? SelectedColor : ResolvedUnselectedColor());
    QColor text = SysQColor(enabled ? cWindowText : cGrayText);
    bool underline = false;
    if (hot) {
        // The value 0x1FFFFFFF is not converted to a colour in these branches; it selects a
        // fallback that depends on the selection and the style.
        if (selected)
            face = HotSelectedColor == qint32(0x1FFFFFFF) ? SysQColor(15) : ToQColor(HotSelectedColor);
        else if (HotUnselectedColor == qint32(0x1FFFFFFF))
            face = ToQColor(Style() == TTabStyle::tsFlat ? GetItemBackColor(true, true, false) : ResolvedUnselectedColor());
        else
            face = ToQColor(HotUnselectedColor);
        text = HotTextColor;
        underline = HotUnderline && !selected;
    }
    const bool top = FTabPosition == TQXTabPosition::tpTop;
    // The outline starts and ends at the pages' side and has corners cut by 3 pixels at the other.
    // Drawn as a polyline it therefore stays open towards the pages.
    QPolygon shape = top ? QPolygon({QPoint(L - M, B), QPoint(L - M, T + 3), QPoint(L - M + 3, T), QPoint(R + M - 3, T),
                                     QPoint(R + M, T + 3), QPoint(R + M, B)})
                         : QPolygon({QPoint(L - M, T), QPoint(L - M, B - 3), QPoint(L - M + 3, B), QPoint(R + M - 3, B),
                                     QPoint(R + M, B - 3), QPoint(R + M, T)});
    if (Style() == TTabStyle::tsEnhanced) {
        p.setPen(Qt::black);
        p.setBrush(face);
        p.drawPolygon(shape);
        p.setPen(SysQColor(cBtnHighlight));
        p.drawLine(L - M + 1, top ? B : T, L - M + 1, top ? T + 3 : B - 3);
        // The long outer edge is lit when the tabs are at the top and in shadow when they are at
        // the bottom.
        p.setPen(top ? SysQColor(cBtnHighlight) : SysQColor(cBtnShadow));
        p.drawLine(L - M + 3, top ? T + 1 : B - 1, R + M - 3, top ? T + 1 : B - 1);
        p.setPen(SysQColor(cBtnShadow));
        p.drawLine(R + M - 1, top ? T + 3 : B - 3, R + M - 1, top ? B : T);
    } else if (Style() == TTabStyle::tsFlat) {
        if (selected) {
            p.setPen(SysQColor(cBtnShadow));
            p.setBrush(face);
            p.drawPolygon(shape);
        } else {
            const QRect fill(QPoint(L - M + 1, T + 1), QPoint(R + M, top ? B : B - 1));
            QLinearGradient gradient(fill.topLeft(), fill.bottomLeft());
            const QColor light = ToQColor(ScaleColor(FromQColor(face), 190, 190, 190));
            const QColor dark = ToQColor(ScaleColor(FromQColor(face), 90, 90, 90));
            // The gradient is turned round with the position, so the first shade lies at the outer
            // edge and the second towards the pages.
            gradient.setColorAt(0, top ? light : dark);
            gradient.setColorAt(1, top ? dark : light);
            p.fillRect(fill, gradient);
            p.setPen(hot ? SysQColor(cHotLight) : SysQColor(cBtnShadow));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(shape);
        }
    } else {
        p.fillRect(rect, face);
    }
    // The edge towards the pages.
    const int edge = top ? B : T;
    // A line in the face colour covers the strip's border, which joins the selected tab to its
    // page. This has to follow the frame drawing, as the closed polygon draws a line there too.
    if (selected) {
        p.setPen(face);
        p.drawLine(L - M + 1, edge, R + M, edge);
    } else if (Style() == TTabStyle::tsEnhanced) {
        p.setPen(Qt::black);
        p.drawLine(L - M + 1, edge, R + M, edge);
    }
    // The frame and face are ready by now; the handler supplies the contents, and without one the
    // tab stays blank.
    if (PaintStyle() == TPaintStyle::psOwnerDraw) {
        if (OnDrawTab)
            OnDrawTab(this, p, rect, position, selected);
        return;
    }
    QRect textRect = rect;
    if (PaintStyle() != TPaintStyle::psCaption)
        DrawTabPicture(p, *this, position, textRect, enabled,
                       PaintStyle() == TPaintStyle::psPicture || PaintStyle() == TPaintStyle::psCaptionPicture);
    if (PaintStyle() != TPaintStyle::psGlyph && PaintStyle() != TPaintStyle::psPicture)
        DrawCaption(p, *this, position, textRect, text, underline);
}

void TCustomQXTabSetExt::DrawArrows(QPainter &p)
{
    const bool top = FTabPosition == TQXTabPosition::tpTop;
    const int bandTop = top ? height() - TabHeight() : 0;
    const int bandHeight = top ? TabHeight() : TabHeight() + 1;
    for (int side = 0; side < 2; ++side) {
        const QRect zone(side == 0 ? 0 : width() - 12, bandTop, 12, bandHeight);
        // Covers the parts of tabs that reach into the arrow zone, so the arrows have to be drawn
        // after the tabs.
        p.fillRect(zone, ToQColor(ResolvedBackgroundColor()));
        const bool enabled = side == 0 ? LeftArrowEnabled() : RightArrowEnabled();
        QStyleOption option;
        option.initFrom(this);
        option.rect = zone.adjusted(1, 2, -1, -2);
        option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        if ((side == 0 && FLeftHot) || (side == 1 && FRightHot))
            option.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &p, this);
        option.rect = zone.adjusted(2, 4, -2, -4);
        style()->drawPrimitive(side == 0 ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight, &option,
                               &p, this);
    }
}

void TCustomQXTabSetExt::paintEvent(QPaintEvent *)
{
    if (FRelayout) {
        FRelayout = false;
        MakeSelectedVisible();
    }
    Layout();
    QPixmap bitmap(std::max(1, width()), std::max(1, height()));
    QPainter p(&bitmap);
    p.setFont(font());
    p.fillRect(bitmap.rect(), BrushPattern(*this));
    if (FLaid.isEmpty()) {
        p.end();
        QPainter(this).drawPixmap(0, 0, bitmap);
        return;
    }
    const bool top = FTabPosition == TQXTabPosition::tpTop;
    // The border lines come before the tabs, so that the selected tab can cover its part of them.
    if (Style() == TTabStyle::tsStandard) {
        p.setPen(SysQColor(cBtnShadow));
        p.drawLine(0, 0, width(), 0);
        p.setPen(SysQColor(cWindowFrame));
        p.drawLine(0, 1, width(), 1);
    } else {
        p.setPen(SysQColor(cBtnShadow));
        p.drawLine(0, top ? height() - 1 : 0, width(), top ? height() - 1 : 0);
        if (Style() == TTabStyle::tsEnhanced) {
            p.setPen(Qt::black);
            p.drawLine(0, top ? height() - 2 : 1, width(), top ? height() - 2 : 1);
        }
    }
    // Unselected tabs first, so that the selected one lies on top.
    int selectedIndex = -1;
    for (int i = 0; i < FLaid.size(); ++i) {
        if (FLaid[i].Width <= 0)
            continue;
        if (FFirst + i == FCurrent) {
            selectedIndex = i;
            continue;
        }
        DrawTab(p, FFirst + i, false, TabRect(i));
    }
    if (selectedIndex >= 0)
        DrawTab(p, FCurrent, true, TabRect(selectedIndex));
    if (FArrows)
        DrawArrows(p);
    if (FDropTarget >= 0) {
        const QRect target = ItemRect(FDropTarget);
        // A target that is not laid out puts the mark behind the last tab, or at the left edge if
        // there is none.
        int x = !target.isEmpty() ? target.left() - Margin() - 2 : (FLast >= 0 ? ItemRect(FLast).right() + 1 : 0);
        x = std::clamp(x, 0, width() - 5);
        const int T = top ? height() - TabHeight() : 1, B = top ? height() - 2 : TabHeight();
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygon({QPoint(x, T), QPoint(x + 2, T + 2), QPoint(x + 2, B - 2), QPoint(x, B), QPoint(x + 6, B),
                                QPoint(x + 3, B - 3), QPoint(x + 3, B - 2), QPoint(x + 3, T + 2), QPoint(x + 5, T)}));
    }
    p.end();
    QPainter(this).drawPixmap(0, 0, bitmap);
}

// Gives 0 for the left arrow, 1 for the right one and -1 elsewhere or when no arrows are shown.
// The zones reach as high as an unselected tab, even if the selected one is taller.
int TCustomQXTabSetExt::ArrowAtPos(const QPoint &point) const
{
    if (!FArrows)
        return -1;
    const bool inBand = FTabPosition == TQXTabPosition::tpBottom ? point.y() <= TabHeight()
                                                                  : point.y() >= height() - TabHeight();
    if (!inBand)
        return -1;
    if (point.x() <= 12)
        return 0;
    if (point.x() >= width() - 12)
        return 1;
    return -1;
}

int TCustomQXTabSetExt::ItemAtPos(const QPoint &point)
{
    if (ArrowAtPos(point) >= 0 || point.y() < 0 || point.y() >= height())
        return -1;
    const int depth = std::max(TabHeight(), EffectiveSelTabHeight());
    const bool top = FTabPosition == TQXTabPosition::tpTop;
    // Measured from the pages' side, so one set of tests serves both positions. In a strip 30 high
    // with tabs at the top, row 6 is at 24.
    const int bandY = top ? height() - point.y() : point.y();
    if (bandY > depth)
        return -1;
    const int widen = Style() == TTabStyle::tsStandard ? 0 : Margin();
    for (int i = 0; i < FLaid.size(); ++i) {
        const TLaidTab &tab = FLaid[i];
        if (tab.Width <= 0 || point.x() < tab.X - widen || point.x() > tab.X + tab.Width + widen)
            continue;
        // Tabs can differ in height: with heights of 22 and 26 a point at 24 hits the selected tab
        // but lies beyond an unselected one, which gives -1.
        const int own = FFirst + i == FCurrent ? EffectiveSelTabHeight() : TabHeight();
        return bandY <= own ? FFirst + i : -1;
    }
    return -1;
}

QRect TCustomQXTabSetExt::ItemRect(int position)
{
    const int i = position - FFirst;
    if (i < 0 || i >= FLaid.size() || FLaid[i].Width <= 0)
        return {};
    return TabRect(i);
}

void TCustomQXTabSetExt::ScrollLeft()
{
    if (!LeftArrowEnabled())
        return;
    // Steps over hidden tabs, which would not change the picture: from 4, with 3 hidden, the strip
    // goes to 2.
    do
        --FFirst;
    while (FFirst > 0 && !Tabs().GetTabObject(FFirst)->Visible());
    FFirst = std::max(FFirst, 0);
    update();
}

void TCustomQXTabSetExt::ScrollRight()
{
    if (!RightArrowEnabled())
        return;
    const int target = FLast + 1;
    // Moves the start until the tab after the old last one is laid out. A wide tab can take
    // several steps: if tabs 0 to 3 show and starting at 1 still ends at 3, the loop goes on to 2.
    // The widths must be those used in Layout(), or FLast would not match the next paint.
    while (FFirst < Tabs().Count() - 1) {
        ++FFirst;
        if (FArrows)
            LayoutTabs(Margin() + 11, width() - 12, FFirst);
        else
            LayoutTabs(StartMargin() + Margin(), width(), FFirst);
        if (FLast >= target)
            break;
    }
    update();
}

void TCustomQXTabSetExt::MakeSelectedVisible()
{
    if (FCurrent < 0)
        return;
    if (FCurrent < FFirst) {
        FFirst = FCurrent;
        return;
    }
    // The full layout is used because the arrows narrow the strip and so change FLast.
    Layout();
    if (FCurrent <= FLast)
        return;
    const int available = AutoScroll && FVisibleOnScreen < Tabs().Count() - 1 ? width() - 4 : width();
    int rest = available;
    int first = FCurrent;
    // Takes in tabs to the left of the selected one while they fit. If even the selected tab is
    // too wide, the loop ends at once and the strip starts with it.
    for (int p = FCurrent; p >= 0; --p) {
        const int need = GetTabWidth(p) + Margin();
        if (rest - need < StartMargin() + Margin())
            break;
        rest -= need;
        first = p;
    }
    FFirst = first;
}

void TCustomQXTabSetExt::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        TCustomQXTabSet0::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int arrow = ArrowAtPos(pos);
    // The arrows are tested first, since tabs can lie beneath them.
    if (arrow >= 0) {
        arrow == 0 ? ScrollLeft() : ScrollRight();
        if (!FRepeat) {
            FRepeat = new QTimer(this);
            // While the button is held the scrolling repeats: first after 200 milliseconds, then
            // each 100. The mouse is looked up at each tick, so leaving the arrow pauses the
            // scrolling and moving to the other arrow turns it round.
            connect(FRepeat, &QTimer::timeout, this, [this] {
                FRepeat->setInterval(100);
                const int side = ArrowAtPos(mapFromGlobal(QCursor::pos()));
                if (side == 0)
                    ScrollLeft();
                else if (side == 1)
                    ScrollRight();
            });
        }
        FRepeat->start(200);
        return;
    }
    const int widen = Margin();
    for (int i = 0; i < FLaid.size(); ++i) {
        const TLaidTab &tab = FLaid[i];
        if (tab.Width <= 0 || pos.x() < tab.X - widen || pos.x() > tab.X + tab.Width + widen)
            continue;
        if (!Tabs().GetTabObject(FFirst + i)->Enabled())
            return;
        const int first = FFirst;
        SelectPosition(FFirst + i);
        // A press that did not change the selection goes on to the base class only if customizing
        // is allowed.
        if (!LastSelectionChanged() && !IsCustomizingAllowed())
            return;
        // Selecting may have scrolled the strip, and then the pressed tab is no longer under the
        // mouse; the press ends here.
        if (first != FFirst)
            return;
        break;
    }
    TCustomQXTabSet0::mousePressEvent(event);
}

void TCustomQXTabSetExt::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool leftHot = ArrowAtPos(pos) == 0, rightHot = ArrowAtPos(pos) == 1;
    if (leftHot != FLeftHot || rightHot != FRightHot) {
        FLeftHot = leftHot;
        FRightHot = rightHot;
        if (FArrows)
            update();
    }
    // While the left button is held no tab is hot.
    SetHotPosition(event->buttons() & Qt::LeftButton ? -1 : ItemAtPos(pos));
    TCustomQXTabSet0::mouseMoveEvent(event);
}

void TCustomQXTabSetExt::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the repeated scrolling. The pointer must be cleared, as the next press on an arrow
    // creates a timer only if it is null.
    delete FRepeat;
    FRepeat = nullptr;
    update();
    TCustomQXTabSet0::mouseReleaseEvent(event);
}

void TCustomQXTabSetExt::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Also called for the free part of the strip, not just for tabs; the arrow zones are left out.
    if (ArrowAtPos(event->position().toPoint()) < 0 && OnDblClick)
        OnDblClick(this);
}

void TCustomQXTabSetExt::leaveEvent(QEvent *)
{
    // No move events come once the mouse is outside, so the hot marks have to be cleared here.
    FLeftHot = FRightHot = false;
    FHot = -1;
    update();
}

void TCustomQXTabSetExt::resizeEvent(QResizeEvent *event)
{
    TCustomQXTabSet0::resizeEvent(event);
    // As the sheet-tab set: when every tab fits again the strip starts at the first tab.
    if (Tabs().Count() > 1) {
        int x = StartMargin() + Margin(), n = 0;
        for (int p = 0; p < Tabs().Count(); ++p) {
            // A tab counts with a margin on both sides. With a start margin and a margin of 4
            // each, three tabs of 50 end at 66, 124 and 182, so they fit from a width of 182.
            x += GetTabWidth(p) + 2 * Margin();
            if (x > width())
                break;
            ++n;
        }
        if (n == Tabs().Count())
            FFirst = 0;
    }
    // Leaves it to the next paint to bring the selected tab back into view at the new width.
    FRelayout = true;
    update();
}
