/*
 * Draws a check box from a generated image strip or from two images set by the user, and handles
 * its clicks and groups. Mouse and keyboard both end in Click, which toggles through SetChecked;
 * SetChecked applies the group rules and clears the siblings. FClickEvent is switched off during
 * that toggle, so that OnClick runs once per click. GlyphSize feeds both AdjustSize and
 * paintEvent, whose margins must stay in step or captions get cut.
 */
#include "controls/gui/edits/QXCheckBox.h"

#include "controls/ControlGlobals.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int KFrame = 18;
constexpr int KStyles = 14;

// Fourteen looks: square, round and diamond boxes with a tick, a cross, a dot, a fill or a bar.
QImage MakeStrip()
{
    // Gives 1008 by 18 pixels: 14 styles of 4 frames, each 18 wide. CheckBoxStyleCount and
    // StripFrame rely on square frames and on this order.
    QImage strip(KFrame * 4 * KStyles, KFrame, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor marks[] = {Qt::black, QColor(0, 0, 128), QColor(0, 110, 0), QColor(160, 0, 0)};
    for (int s = 0; s < KStyles; ++s) {
        // Shape, mark and colour come from different remainders of s, which makes the looks vary.
        // Style 3 is s = 2: a diamond with a tick in dark green.
        const int shape = s % 3;       // square, round, diamond
        const int mark = (s / 3) % 5;  // tick, cross, dot, fill, bar
        for (int f = 0; f < 4; ++f) {
            // Bit 0 of the frame number means checked and bit 1 disabled, the same coding that
            // StripFrame adds up.
            const bool checked = f % 2 == 1;
            const bool disabled = f >= 2;
            // The half-pixel offset centres the one-pixel outline on whole pixels, so straight
            // edges stay sharp under antialiasing. The box ends at 15.5, inside its 18-pixel
            // frame.
            const QRectF box(KFrame * (4 * s + f) + 2.5, 2.5, 13, 13);
            p.setPen(QPen(disabled ? QColor(160, 160, 160) : QColor(64, 64, 64), 1));
            p.setBrush(disabled ? QColor(236, 236, 236) : QColor(Qt::white));
            if (shape == 0)
                p.drawRect(box);
            else if (shape == 1)
                p.drawEllipse(box);
            else
                p.drawPolygon(QPolygonF({QPointF(box.center().x(), box.top()), QPointF(box.right(), box.center().y()),
                                         QPointF(box.center().x(), box.bottom()), QPointF(box.left(), box.center().y())}));
            if (!checked)
                continue;
            const QColor color = disabled ? QColor(150, 150, 150) : marks[s % 4];
            p.setPen(QPen(color, 2));
            p.setBrush(color);
            const QRectF in = box.adjusted(3, 3, -3, -3);
            switch (mark) {
            case 0: p.drawPolyline(QPolygonF({QPointF(in.left(), in.center().y()), QPointF(in.center().x() - 1, in.bottom()),
                                              QPointF(in.right(), in.top())})); break;
            case 1: p.drawLine(in.topLeft(), in.bottomRight()); p.drawLine(in.bottomLeft(), in.topRight()); break;
            case 2: p.drawEllipse(in.adjusted(1, 1, -1, -1)); break;
            case 3: p.drawRect(in); break;
            default: p.drawLine(QPointF(in.left(), in.center().y()), QPointF(in.right(), in.center().y())); break;
            }
        }
    }
    return strip;
}

} // namespace

const QImage &CheckBoxStrip()
{
    // Built at the first call and then shared by all boxes, so the drawing cost is paid once.
    static const QImage strip = MakeStrip();
    return strip;
}

int CheckBoxStyleCount()
{
    const QImage &strip = CheckBoxStrip();
    // Derived from the image itself: 1008 / (18 * 4) = 14.
    return strip.height() > 0 ? strip.width() / (strip.height() * 4) : 0;
}

TQXCustomExtCheckBox::TQXCustomExtCheckBox(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers every pixel, so no background is erased beforehand. The
    // full fill at the start of painting keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

TQXCustomExtCheckBox::~TQXCustomExtCheckBox() { ForgetPopupMenuComponent(this); }

TQXExtCheckBox::TQXExtCheckBox(QWidget *parent) : TQXCustomExtCheckBox(parent) { resize(100, 17); }

void TQXCustomExtCheckBox::SetStyle(int value)
{
    // The inner max keeps the upper bound at 1 or more, because std::clamp needs a lower bound
    // that is not above the upper one.
    value = std::clamp(value, 1, std::max(1, CheckBoxStyleCount()));
    if (value != FStyle) {
        FStyle = value;
        update();
    }
}

void TQXCustomExtCheckBox::SetCaption(const QString &caption)
{
    FCaption = caption;
    if (FAutoSize)
        AdjustSize();
    update();
}

void TQXCustomExtCheckBox::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    if (value)
        AdjustSize();
}

void TQXCustomExtCheckBox::SetAlignment(TQXCBAlignment value)
{
    if (value != FAlignment) {
        FAlignment = value;
        update();
    }
}

void TQXCustomExtCheckBox::SetGlyphChecked(const QImage &glyph)
{
    FGlyphChecked = glyph;
    if (FAutoSize)
        AdjustSize();
    update();
}

void TQXCustomExtCheckBox::SetGlyphUnChecked(const QImage &glyph)
{
    FGlyphUnChecked = glyph;
    if (FAutoSize)
        AdjustSize();
    update();
}

// Takes the larger of the two states, so that toggling does not shift the caption. A missing image
// counts as one strip frame: a 24 by 24 checked image with no unchecked one gives 24 by 24.
QSize TQXCustomExtCheckBox::GlyphSize() const
{
    const int strip = CheckBoxStrip().height();
    const int w = std::max(FGlyphChecked.isNull() ? strip : FGlyphChecked.width(),
                           FGlyphUnChecked.isNull() ? strip : FGlyphUnChecked.width());
    const int h = std::max(FGlyphChecked.isNull() ? strip : FGlyphChecked.height(),
                           FGlyphUnChecked.isNull() ? strip : FGlyphUnChecked.height());
    return QSize(w, h);
}

void TQXCustomExtCheckBox::AdjustSize()
{
    const QSize glyph = GlyphSize();
    // Text can be measured only with a painter, and none is active outside paintEvent, so a
    // one-pixel image serves as its target.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    painter.setFont(font());
    const int h = std::max(glyph.height(), painter.fontMetrics().height() + 2);
    int w = glyph.width();
    if (!FCaption.isEmpty())
        w += MarkupTextWidth(painter, FCaption) + 4;
    resize(w, h);
}

void TQXCustomExtCheckBox::SetChecked(bool value)
{
    const bool differs = value != FChecked;
    if (differs) {
        // Only unchecking can be refused. Group 0 is free, a positive group allows it while
        // AllowAllUp is set, and a negative group never does.
        const bool refused = !value && GroupIndex != 0 && !(GroupIndex > 0 && AllowAllUp);
        if (!refused) {
            FChecked = value;
            update();
            // The box is already checked when the siblings are cleared. Negative groups are left
            // out, so they exclude nobody.
            if (GroupIndex > 0 && FChecked)
                UncheckGroup();
        }
    }
    if (FClickEvent && differs && OnClick)
        OnClick(this);
}

void TQXCustomExtCheckBox::UncheckGroup()
{
    if (!parentWidget())
        return;
    // A group reaches only as far as the direct children of one parent; equal indexes under
    // different parents do not affect each other.
    for (QObject *child : parentWidget()->children())
        if (auto *box = qobject_cast<TQXCustomExtCheckBox *>(child))
            box->GroupUncheck(GroupIndex, this);
}

void TQXCustomExtCheckBox::GroupUncheck(qint32 groupIndex, QObject *sender)
{
    // Writes the field directly instead of calling SetChecked, which would refuse where AllowAllUp
    // is off. The cleared box therefore raises no event, and a read-only one keeps its check.
    if (groupIndex == GroupIndex && !ReadOnly && sender != this && FChecked) {
        FChecked = false;
        update();
    }
}

void TQXCustomExtCheckBox::Click()
{
    // Without this SetChecked would call OnClick as well, and the handler would run twice for one
    // click.
    FClickEvent = false;
    if (!ReadOnly)
        SetChecked(!FChecked);
    FClickEvent = true;
    // Both handlers also run for a read-only box, with the state unchanged, so they cannot take a
    // call as proof of a toggle. The flag is on again by now: a handler that changes the state
    // through SetChecked calls OnClick anew.
    if (OnClick)
        OnClick(this);
    setFocus(Qt::MouseFocusReason);
    if (OnChange)
        OnChange(this, FChecked);
}

void TQXCustomExtCheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Acting on the release lets the user take back a press by moving off the box before letting
    // go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TQXCustomExtCheckBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Click();
}

void TQXCustomExtCheckBox::keyReleaseEvent(QKeyEvent *event)
{
    // A held key sends repeated releases marked as auto-repeat; skipping them leaves one toggle
    // for each real key press.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        Click();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TQXCustomExtCheckBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        int key = Qt::Key_F1;
        HandleHintHelpKey(this, key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TQXCustomExtCheckBox::enterEvent(QEnterEvent *)
{
    FHot = true;
    update();
}

void TQXCustomExtCheckBox::leaveEvent(QEvent *)
{
    FHot = false;
    update();
}

void TQXCustomExtCheckBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the caption's measure, so an auto-sized box must be measured again.
    if (event->type() == QEvent::FontChange && FAutoSize)
        AdjustSize();
    if (event->type() == QEvent::EnabledChange)
        update();
}

// Example: style 3, checked and disabled, gives 4 * 2 + 1 + 2 = 11.
int TQXCustomExtCheckBox::StripFrame() const { return 4 * (FStyle - 1) + (FChecked ? 1 : 0) + (isEnabled() ? 0 : 2); }

void TQXCustomExtCheckBox::paintEvent(QPaintEvent *)
{
    // Painted off screen and copied in one block.
    QPixmap buffer(size());
    QPainter p(&buffer);
    p.fillRect(rect(), ToQColor(Color));
    const QSize glyph = GlyphSize();
    // Alignment names the side of the caption: with taLeftJustify the glyph moves to the right
    // edge.
    int glyphLeft = FAlignment == TQXCBAlignment::taLeftJustify ? width() - glyph.width() : 0;
    const int glyphTop = (height() - glyph.height()) / 2;
    const QImage &own = FChecked ? FGlyphChecked : FGlyphUnChecked;
    if (!own.isNull()) {
        // The image is centred in the common glyph area, since it may be smaller than the one for
        // the other state. It has no disabled version and is drawn the same way in both cases.
        p.drawImage(glyphLeft + (glyph.width() - own.width()) / 2, glyphTop + (glyph.height() - own.height()) / 2, own);
    } else if (!CheckBoxStrip().isNull()) {
        const int s = CheckBoxStrip().height();
        p.drawImage(QPoint(glyphLeft + (glyph.width() - s) / 2, glyphTop + (glyph.height() - s) / 2), CheckBoxStrip(),
                    QRect(StripFrame() * s, 0, s, s));
    }
    if (!FCaption.isEmpty()) {
        // A painter on a pixmap does not take over the widget's font, and it must be set before
        // measuring.
        p.setFont(font());
        const int tw = MarkupTextWidth(p, FCaption);
        const int th = MarkupTextHeight(p, FCaption);
        QRect textRect;
        if (FAlignment == TQXCBAlignment::taRightJustify)
            textRect = QRect(glyph.width() + 2, (height() - th) / 2 - 1, tw + 4, th + 2);
        else
            textRect = QRect(0, (height() - th) / 2 - 2, std::min(tw + 2, width() - glyph.width() - 2), th + 4);
        // With a glyph of 18 and a text of 50, the auto-sized width is 72. The text rectangle from
        // 20 is cut to 52 pixels and then loses 1 on each side, which leaves exactly 50.
        const QRect clipped = textRect.intersected(rect()).adjusted(1, 1, -1, -1);
        if (!isEnabled()) {
            // The white copy one pixel lower and to the right goes first, so that the grey text
            // lies over it and looks engraved.
            p.setPen(Qt::white);
            MarkupTextRect(p, TTextRect::FromQRect(clipped.translated(1, 1)), clipped.left() + 1, clipped.top() + 1,
                           FCaption, 0);
            p.setPen(QColor(0x80, 0x80, 0x80));
        } else {
            p.setPen(palette().color(QPalette::WindowText));
        }
        MarkupTextRect(p, TTextRect::FromQRect(clipped), clipped.left(), clipped.top(), FCaption, 0);
        if (hasFocus()) {
            p.setPen(QPen(SysQColor(8), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(textRect.adjusted(0, 0, -1, -1));
        }
    }
    // Painting on the buffer has to end before the buffer is drawn onto the widget.
    p.end();
    QPainter(this).drawPixmap(0, 0, buffer);
}
