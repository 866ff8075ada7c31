/*
 * Draws a message panel: an icon and background colour chosen by kind, an optional block drawing
 * below the icon, and word-wrapped marked-up text to the right of both. Text and kind are set
 * first; FitToText then refreshes the drawing and searches for a suitable width, HeightForWidth
 * gives the height at the width finally chosen, and ArrangeControls places the children once the
 * window has its size. All three take the room used by the pictures from PictureArea, so showing
 * or hiding a picture changes the measurement as well as the layout.
 */
#include "controls/gui/dialogs/CustomMessage.h"

#include "controls/DrawingServices.h"
#include "lib/text/TextMarkup.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <cmath>

namespace {

// Background colours of the message kinds.
QColor KindColour(int kind, const QPalette &palette)
{
    // Kind 0x40 has an icon but no colour of its own, so it gets the button colour like an unknown
    // kind.
    switch (kind) {
    case 0x10:
        return QColor(0xFF, 0xC1, 0xC1);
    case 0x20:
        return palette.color(QPalette::Base);
    case 0x30:
        return QColor(0xFF, 0xFF, 0xD9);
    case 0x80:
        return QColor(0xFF, 0xCE, 0xFF);
    default:
        return palette.color(QPalette::Button);
    }
}

// The serious warning: a red triangle with a white exclamation mark.
QIcon SeriousWarningIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0, 0), 1.5));
    painter.setBrush(QColor(0xE0, 0x10, 0x10));
    painter.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30.5, 29), QPointF(1.5, 29)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(14.2, 9.5, 3.6, 12), 1.5, 1.5);
    painter.drawEllipse(QRectF(14, 23, 4, 4));
    return QIcon(pixmap);
}

QIcon KindIcon(int kind, QStyle *style)
{
    switch (kind) {
    case 0x10:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case 0x20:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case 0x30:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case 0x80:
        return SeriousWarningIcon();
    case 0x40:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return QIcon();
    }
}

int ScreenWidth(const QWidget *w)
{
    // A widget without a screen falls back to the primary one, and with no screen at all a width
    // of 1024 is assumed.
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 1024;
}

constexpr quint32 LabelFlags = dtWordBreak | dtNoPrefix;

} // namespace

TMarkupLabel::TMarkupLabel(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TMarkupLabel::setText(const QString &text)
{
    FText = text;
    // The size hint is computed from the text, so a surrounding layout has to be told as well as
    // the painting.
    updateGeometry();
    update();
}

QSize TMarkupLabel::TextExtent(int maxWidth) const
{
    if (FText.isEmpty())
        return QSize(0, 0);
    // Measuring needs a painter but no visible surface; a 1 x 1 pixmap supplies the font metrics.
    QPixmap device(1, 1);
    QPainter painter(&device);
    painter.setFont(font());
    TTextRect rect;
    MarkupCalcRect(painter, FText, 1, rect, qMax(1, maxWidth));
    return QSize(rect.Right - rect.Left, rect.Bottom - rect.Top);
}

void TMarkupLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    TTextRect rect = TTextRect::FromQRect(contentsRect());
    DrawMarkupText(painter, FText, rect, 1.0, LabelFlags, maLeft);
}

TF_CustomMessage::TF_CustomMessage(QObject *owner) : TdxBar_Form(owner)
{
    setObjectName(QStringLiteral("F_CustomMessage"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAutoFillBackground(true);

    Pic_MsgType = new QLabel(this);
    Pic_MsgType->setObjectName(QStringLiteral("Pic_MsgType"));
    Pic_MsgType->setFixedSize(32, 32);
    Pic_MsgType->hide();

    L_Help = new TMarkupLabel(this);
    L_Help->setObjectName(QStringLiteral("L_Help"));

    Pic_Drawing = new QLabel(this);
    Pic_Drawing->setObjectName(QStringLiteral("Pic_Drawing"));
    Pic_Drawing->resize(130, 130);
    Pic_Drawing->setToolTip(QStringLiteral("¤¤"));
    Pic_Drawing->setAutoFillBackground(true);
    Pic_Drawing->setStyleSheet(QStringLiteral("QLabel { border: 1px solid grey; }"));
    Pic_Drawing->hide();

    // FMsgType starts at -1, so this call passes the equality test and sets the initial colour and
    // the hidden icon.
    SetMsgType(0);
}

void TF_CustomMessage::SetHelpText(const QString &text)
{
    // Equal text is skipped only while the label holds something; a text that strips to nothing is
    // set again each time.
    if (text == FText && !L_Help->text().isEmpty())
        return;
    FText = text;
    // Links and pictures are dropped; formatting stays for the label.
    L_Help->setText(StripMarkup(text));
}

void TF_CustomMessage::SetMsgType(int kind)
{
    if (kind == FMsgType)
        return;
    FMsgType = kind;
    QPalette p = palette();
    p.setColor(QPalette::Window, KindColour(kind, QApplication::palette()));
    setPalette(p);
    const QIcon icon = KindIcon(kind, style());
    if (icon.isNull()) {
        Pic_MsgType->clear();
        Pic_MsgType->hide();
    } else {
        Pic_MsgType->setPixmap(icon.pixmap(32, 32));
        Pic_MsgType->show();
    }
}

// Measures the column left of the text, with 14 pixels of horizontal spacing and 8 between stacked
// pictures. The icon alone gives 46 x 32. Icon plus a drawing of 120 x 120 gives 14 + 32 + (120 -
// 32) = 134 wide, as the drawing's width replaces the icon's, and 8 + 32 + 120 = 160 high. Without
// pictures both are 0.
void TF_CustomMessage::PictureArea(int &picW, int &picH) const
{
    // isHidden tells whether the picture itself was switched off. isVisible would also be false
    // while the panel is not yet shown, which is when the message box measures it.
    const bool kind = !Pic_MsgType->isHidden();
    const bool drawing = !Pic_Drawing->isHidden();
    picW = (kind || drawing) ? 14 : 0;
    picH = (kind && drawing) ? 8 : 0;
    if (kind) {
        picW += Pic_MsgType->width();
        picH += Pic_MsgType->height();
    }
    if (drawing) {
        picW += Pic_Drawing->width() - (kind ? Pic_MsgType->width() : 0);
        picH += Pic_Drawing->height();
    }
}

void TF_CustomMessage::UpdateDrawing()
{
    TLinesItem *item = nullptr;
    double factor = 1;
    TDrawingServices &services = DrawingServices();
    if (FText.isEmpty() || !services.FindHintPictureCatItem(FText, item, factor) || !item
        || !services.IsBlockItem(item)) {
        Pic_Drawing->clear();
        Pic_Drawing->hide();
        return;
    }
    // The negated test also catches NaN, which falls back to 1 like zero and negative factors.
    if (!(factor > 0))
        factor = 1;
    factor = qMin(3.0, factor);
    // This is the width at the time of the call; a later resize does not rescale the picture. In a
    // window 268 wide room is 260, so a factor of 3 (390 pixels) drops to 2 and side becomes 260.
    const int room = width() - 8;
    if (factor * 130 > room)
        factor = qMax(0.0, double(room) / 130);
    const int side = int(std::lround(factor * 130));
    QRect square = services.FitRectToBlock(item, QRect(0, 0, side, side));
    // Five pixels come off each edge, so a fit of 130 x 130 leaves 120 x 120. If nothing is left
    // the label is hidden, as a painter cannot work on an empty pixmap.
    square.adjust(5, 5, -5, -5);
    if (square.width() <= 0 || square.height() <= 0) {
        Pic_Drawing->clear();
        Pic_Drawing->hide();
        return;
    }
    QPixmap picture(square.size());
    picture.fill(palette().color(QPalette::Base));
    {
        // The inner scope ends the painter before the pixmap goes to the label.
        QPainter painter(&picture);
        services.DrawBlockItem(item, painter, QRect(QPoint(0, 0), square.size()));
    }
    Pic_Drawing->resize(square.size());
    Pic_Drawing->setPixmap(picture);
    Pic_Drawing->show();
}

// Starts at the widest wrap allowed and narrows it by a tenth per round until the proportions
// suit. The drawing is refreshed first, because its size decides the room left for the text.
// maxHeight only stops the ratio rule; the returned height is not capped by it, so the caller has
// to do that.
QSize TF_CustomMessage::FitToText(int minWidth, int maxWidth, double ratio, int maxHeight)
{
    const int frameW = 16, frameH = 16;
    UpdateDrawing();
    int picW, picH;
    PictureArea(picW, picH);
    int right = qMin(ScreenWidth(this), maxWidth - frameW - picW);
    int width = 0, height = 0, previousWidth = -1, rounds = 0;
    QRect extent;
    for (;;) {
        extent = QRect(QPoint(0, 0), L_Help->TextExtent(right));
        width = frameW + picW + extent.width();
        height = qMax(extent.height(), frameH + picH);
        bool shrink = false;
        // The first rule breaks up long flat shapes: 1216 x 16 is 76 to 1, so a wrap width of 1200
        // drops to 1080 and so on, for at most 41 rounds. The second works towards ratio, but only
        // while the width still changes, the height is below maxHeight and the width is at least
        // 0.7 of maxWidth.
        if (rounds < 41 && (height <= 0 || double(width) / height >= 6))
            shrink = true;
        else if (width != previousWidth && ratio > 0 && extent.height() > 0
                 && double(extent.width()) / extent.height() > ratio && height < maxHeight && width >= 0.7 * maxWidth)
            shrink = true;
        if (!shrink || rounds > 200 || right <= 1)
            break;
        // Rounding can stall the narrowing (4 * 0.9 = 3.6 goes back to 4), so the loop cannot rely
        // on right reaching 1.
        right = int(std::nearbyint(right * 0.9));
        previousWidth = width;
        ++rounds;
    }
    return QSize(qMax(extent.width() + frameW + picW, minWidth), qMax(frameH + extent.height(), frameH + picH));
}

int TF_CustomMessage::HeightForWidth(int width) const
{
    const int frameW = 16, frameH = 16;
    int picW, picH;
    PictureArea(picW, picH);
    // With the icon alone, a window 400 wide wraps its text at 400 - 16 - 46 = 338 and is at least
    // 16 + 32 = 48 high.
    const int textHeight = L_Help->TextExtent(width - frameW - picW).height();
    return qMax(frameH + textHeight, frameH + picH);
}

void TF_CustomMessage::ArrangeControls()
{
    int picW, picH;
    PictureArea(picW, picH);
    int placedH = 0;
    if (!Pic_MsgType->isHidden()) {
        Pic_MsgType->move(8, 8);
        placedH = Pic_MsgType->height() + 8;
    }
    if (!Pic_Drawing->isHidden())
        Pic_Drawing->move(8, placedH + 8);
    // The text ends 8 pixels before the right edge and is 2 pixels wider than the wrap width used
    // by HeightForWidth, so the measured lines have room.
    L_Help->setGeometry(picW + 6, 8, width() - picW - 14, height() - 16);
}
