/*
 * Paints a picture fitted into a small framed widget, with an optional grayed look. The setters
 * store a value and ask for a repaint; paintEvent then gets the scale and origin from
 * CurrentMapping, switches the shared drawing settings for the length of the painting and hands
 * its painter to the picture. A subclass chooses the picture by symbol instead of by pointer.
 * Because the drawing settings are global, they must be put back before paintEvent returns.
 */
#include "graph/gui/CustomPictureWnd.h"

#include "controls/gui/forms/BarForm.h"
#include "controls/gui/forms/ControlWindows.h"
#include "controls/gui/hints/QXHintWindow.h"
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/document/VectPicture.h"
#include "lib/system/DrawingHelpers.h"

#include <QContextMenuEvent>
#include <QPainter>

#include <climits>
#include <cstdlib>

namespace {

// The minimum screen text height for the time of a painting.
class TMinTextHeight {
public:
    // The old value is read before the new one is set, and the destructor writes it back, even
    // when painting ends with an exception.
    explicit TMinTextHeight(qint32 value) : FOld(GlobalDrawConfig().GetMinScreenTextHeigh())
    {
        GlobalDrawConfig().SetMinScreenTextHeigh(value);
    }
    ~TMinTextHeight() { GlobalDrawConfig().SetMinScreenTextHeigh(FOld); }
    // A copy would restore the old value a second time, possibly after someone else had changed
    // the setting.
    TMinTextHeight(const TMinTextHeight &) = delete;
    TMinTextHeight &operator=(const TMinTextHeight &) = delete;

private:
    qint32 FOld;
};

constexpr quint32 KGrayedColor = 0xC8C8C8;

} // namespace

TCustomPictureWnd::TCustomPictureWnd(QWidget *parent) : QWidget(parent)
{
    resize(100, 100);
    // Qt does not erase the background of such a widget, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Button);
    if (TDM_dxBarPopUpMenus *menus = DM_dxBarPopUpMenus())
        setProperty("zrgPopupMenu", QVariant::fromValue<QObject *>(menus->PMC_Picture));
}

TCustomPictureWnd::~TCustomPictureWnd() { ClearApplicationHintControl(this); }

bool TCustomPictureWnd::event(QEvent *event)
{
    // The hint shows only while the program shows hints on elements.
    if (event->type() == QEvent::ToolTip && !ShowHintsEnabled) {
        // Returning here skips QWidget::event, which would otherwise show the tool tip.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void TCustomPictureWnd::contextMenuEvent(QContextMenuEvent *event)
{
    if (ShowSharedPopup(this, event->globalPos()))
        event->accept();
    else
        QWidget::contextMenuEvent(event);
}

TVectPicture *TCustomPictureWnd::Picture() const { return qobject_cast<TVectPicture *>(FPicture.data()); }

void TCustomPictureWnd::SetPicture(TVectPicture *picture)
{
    if (picture == Picture())
        return;
    FPicture = picture;
    // Counts real replacements only, since setting the same picture again has already returned.
    ++FPictureChanges;
    // A hidden window needs no request, as Qt paints it when it is shown.
    if (isVisible())
        update();
}

void TCustomPictureWnd::SetBorderColor(qint32 color)
{
    if (color == FBorderColor)
        return;
    FBorderColor = color;
    update();
}

void TCustomPictureWnd::SetScale(qint32 scale)
{
    // The sign is dropped, so -50 is stored as 50. INT_MIN has no positive counterpart in 32 bits,
    // and std::abs of it would be undefined, so it becomes 0.
    const qint32 value = scale == INT_MIN ? 0 : std::abs(scale);
    if (value == FScale)
        return;
    FScale = value;
    update();
}

void TCustomPictureWnd::SetGrayed(bool grayed)
{
    FGrayed = grayed;
    update();
}

void TCustomPictureWnd::SetMargin(qint32 margin)
{
    if (margin == FMargin)
        return;
    FMargin = margin;
    update();
}

bool TCustomPictureWnd::CurrentMapping(TPictureViewMapping &mapping) const
{
    TVectPicture *picture = Picture();
    // Without a picture, or while one is between BeginUpdate and EndUpdate, there is no mapping;
    // paintEvent then leaves just the frame and background.
    if (!picture || picture->IsUpdating())
        return false;
    mapping = PictureViewMapping(picture->GetExtents(false), size(), FScale, FMargin);
    return true;
}

void TCustomPictureWnd::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(ColorValueToQColor(quint32(FBorderColor)), 0));
    painter.setBrush(palette().color(backgroundRole()));
    // The outline is drawn one pixel beyond the rectangle's width and height, hence the -1: a 100
    // by 100 widget gets a 99 by 99 rectangle covering pixels 0 to 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    TPictureViewMapping mapping;
    if (!CurrentMapping(mapping))
        return;
    // This object and the switches below must stay alive until Paint returns; they restore their
    // settings in reverse order at the end of the scope.
    TMinTextHeight minText(0);
    // When not grayed, the current mode is written back to itself, so the switch changes nothing;
    // the colour below works the same way.
    TDrawingSwitch<quint8> mode(&TDrawingContext::ColorMode, quint8(FGrayed ? 7 : DrawingContext().ColorMode));
    TDrawingSwitch<quint32> single(&TDrawingContext::SingleColor,
                                   FGrayed ? KGrayedColor : DrawingContext().SingleColor);
    TDrawingSwitch<bool> fitted(&TDrawingContext::FittedPainting, true);
    TDrawingSwitch<QRect> clip(&TDrawingContext::ClipRect,
                               QRect(QPoint(-KDrawingLimit, -KDrawingLimit), QPoint(KDrawingLimit, KDrawingLimit)));
    const double s = mapping.Factor;
    // The clip is set before the transform, so it is in widget pixels and keeps the picture off
    // the one-pixel frame.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    // The factor is drawing units per pixel, so x becomes (x - origin) / s: with s = 4 and an
    // origin of 100, x = 500 lands on pixel 100.
    painter.setWorldTransform(QTransform(1 / s, 0, 0, 1 / s, -mapping.Origin.x() / s, -mapping.Origin.y() / s));
    Picture()->Paint(painter, false, s);
}

// ------------------------------------------------------------------ TPictureWnd

TPictureWnd::TPictureWnd(QWidget *parent) : TCustomPictureWnd(parent) {}

void TPictureWnd::SetPictureSymbol(const QString &symbol)
{
    if (symbol == FPictureSymbol)
        return;
    FPictureSymbol = symbol;
    // The symbol is wrapped in currency signs to form the reference, so AB becomes ¤AB¤.
    const QString reference = QChar(0x00A4) + symbol + QChar(0x00A4);
    // Starting from null means a lookup that leaves the pointer untouched clears the window's
    // picture.
    TVectPicture *picture = nullptr;
    double scale = 1;
    FindPictureByReference(reference, picture, scale);
    SetPicture(picture);
    // A tool tip that is already set is kept, and a blank symbol does not produce a tip of bare
    // currency signs.
    if (toolTip().isEmpty() && !symbol.trimmed().isEmpty())
        setToolTip(reference);
}
