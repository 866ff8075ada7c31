/*
 * Replaces Qt's tool tips by the program's own hint windows. A filter on the application catches
 * tool-tip events, finds the hint text and activates the bar window for toolbars and menus or the
 * plain window for other widgets. Activation resolves the text, finds an optional hint object and
 * sizes the window; painting relies on that stored text and object. Mouse presses, keys, the wheel
 * and leaving a widget hide the hint, while F1 on a catalogue item's hint opens the item's
 * information.
 */
#include "controls/gui/hints/QXHintWindow.h"

#include "controls/DrawingServices.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/HintObjects.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextMarkup.h"
#include "platform/SystemColors.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QToolBar>

namespace {
constexpr int ColorWindowFrame = 6, ColorBtnShadow = 16, ColorBtnHighlight = 20, ColorInfoText = 23,
              ColorInfoBk = 24;

QPointer<TQXHintWindow> GHintWindow;
QPointer<TQXdxBarHintWindow> GBarHintWindow;
// The control whose hint was shown last.
QPointer<QWidget> GHintControl;

// Hides the shown hints on input and shows them for tool-tip events.
class THintEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

void HideHints()
{
    if (GHintWindow)
        GHintWindow->hide();
    if (GBarHintWindow)
        GBarHintWindow->hide();
}

bool IsOnToolBar(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QToolBar *>(w) || qobject_cast<const QMenu *>(w))
            return true;
    return false;
}

// Answering true consumes the event. For tool tips this keeps Qt from showing its own and from
// offering the event to the parent widget.
bool THintEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The application filter also sees events of objects that are not widgets; those go on
        // unchanged.
        if (!widget)
            break;
        HideHints();
        if (!ShowHintsEnabled)
            return true;
        // Forms show no hint of their own; a form with its hints off shows none of its controls'.
        if (qobject_cast<TdxBar_Form *>(widget))
            return true;
        // Looks at all enclosing forms, so an outer form with its hints off also silences the
        // forms embedded in it.
        for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
            if (auto *form = qobject_cast<TdxBar_Form *>(w); form && !form->ShowHint)
                return true;
        auto *help = static_cast<QHelpEvent *>(event);
        const QString hint = HintOfWidgetAt(widget, help->pos());
        if (hint.trimmed().isEmpty())
            return true;
        const bool bar = IsOnToolBar(widget);
        TQXHintWindow *window = nullptr;
        if (bar) {
            // Created on first use, and again if the earlier window has been freed.
            if (!GBarHintWindow)
                GBarHintWindow = new TQXdxBarHintWindow;
            window = GBarHintWindow;
        } else {
            if (!GHintWindow)
                GHintWindow = new TQXHintWindow;
            window = GHintWindow;
        }
        const QScreen *screen = widget->screen();
        const int maxWidth = screen ? screen->availableGeometry().width() : 1024;
        GHintControl = widget;
        // The hint opens 20 pixels below the pointer so as not to lie under it: a pointer at (100,
        // 200) puts its top left corner at (100, 220).
        window->ActivateHint(help->globalPos() + QPoint(0, 20), hint, maxWidth, HintDisplayTime(hint));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Leave:
        if ((GHintWindow && GHintWindow->isVisible()) || (GBarHintWindow && GBarHintWindow->isVisible())) {
            // F1 is swallowed just when the hint belongs to a catalogue item. Otherwise the hint
            // is hidden and the key travels on, so the form's own help still works.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
                TQXHintWindow *shown = GHintWindow && GHintWindow->isVisible() ? GHintWindow.data() : GBarHintWindow.data();
                auto *hint = qobject_cast<TCatItemQXHint *>(shown->HintObject());
                if (hint && hint->Item) {
                    HideHints();
                    DrawingServices().ShowItemInfo(hint->Item);
                    return true;
                }
            }
            HideHints();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
} // namespace

// ------------------------------------------------------------------------------ TQXHintWindow

TQXHintWindow::TQXHintWindow(QWidget *parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The focus stays with the control the user is working in, so key presses go there and not to
    // the hint.
    setAttribute(Qt::WA_ShowWithoutActivating);
    FHideTimer.setSingleShot(true);
    connect(&FHideTimer, &QTimer::timeout, this, &QWidget::hide);
}

// Measures in the order hint object, markup, plain text. It also stores the hint object that
// painting and F1 use later, so calling it changes the window's state. An object passed in takes
// precedence over one found for the text.
QRect TQXHintWindow::CalcHintRect(int maxWidth, const QString &hint, TCustomQXHint *data)
{
    const QString text = ResolveHintText(hint);
    FHintObject = data ? data : HintObjectForText(text);
    // Measuring needs a painter, and outside a paint event the window cannot be painted on, so a
    // one-pixel image serves.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    painter.setFont(font());
    QRect rect;
    if (FHintObject) {
        FHintObject->CalcHintRect(painter, maxWidth, rect, StripMarkup(text));
        return rect;
    }
    if (CalcMarkupHintRect(painter, maxWidth, text, rect))
        return rect;
    const QRect measured = painter.fontMetrics().boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap, text);
    // Leaves room for the frame and for the text offset of 2 pixels in paintEvent: text measuring
    // 100 by 26 gives a window of 106 by 28.
    return QRect(0, 0, measured.width() + 6, measured.height() + 2);
}

void TQXHintWindow::ActivateHint(const QPoint &pos, const QString &hint, int maxWidth, int displayMs)
{
    FText = ResolveHintText(hint);
    const QRect rect = CalcHintRect(maxWidth, FText);
    // Placed and sized before it is shown, so the window does not appear first with the previous
    // hint's geometry.
    setGeometry(QRect(pos, rect.size()));
    show();
    raise();
    // A window that is already visible at the same size would otherwise keep the old text.
    update();
    // Starting again replaces the time left from the previous hint. With zero or less the timer is
    // stopped, so an old time-out cannot hide this hint, which then stays until something else
    // hides it.
    if (displayMs > 0)
        FHideTimer.start(displayMs);
    else
        FHideTimer.stop();
}

QRect TQXHintWindow::PaintFrame(QPainter &painter)
{
    painter.setPen(SysQColor(ColorWindowFrame));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
    // rectangle is reduced to keep the right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    return rect();
}

void TQXHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SysQColor(ColorInfoBk));
    painter.setFont(font());
    // Drawn after the background, which would cover it. The frame changes the painter's pen, so
    // the text colour is set afterwards.
    QRect client = PaintFrame(painter);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(SysQColor(ColorInfoText));
    if (FHintObject) {
        FHintObject->Paint(painter, client, FText);
        return;
    }
    client.adjust(2, 2, 0, 0);
    TTextRect r = TTextRect::FromQRect(client);
    DrawMarkupText(painter, StripMarkup(FText), r, 1.0, dtWordBreak | dtNoPrefix, maLeft);
}

// The same jump as in the event filter, for a key press delivered to the hint window itself. Other
// keys go to the base class.
void TQXHintWindow::keyPressEvent(QKeyEvent *event)
{
    auto *hint = qobject_cast<TCatItemQXHint *>(FHintObject.data());
    if (event->key() == Qt::Key_F1 && hint && hint->Item) {
        hide();
        DrawingServices().ShowItemInfo(hint->Item);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Hints with an object get light top and left edges and dark bottom and right ones; the dark lines
// come last and so own the shared corners.
QRect TQXdxBarHintWindow::PaintFrame(QPainter &painter)
{
    if (!FHintObject)
        return TQXHintWindow::PaintFrame(painter);
    // A raised outer edge.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(SysQColor(ColorBtnHighlight));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(SysQColor(ColorBtnShadow));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    return rect();
}

TQXHintWindow *ApplicationHintWindow() { return GHintWindow.data(); }

QWidget *ApplicationHintControl() { return GHintControl.data(); }

void SetApplicationHintControl(QWidget *control) { GHintControl = control; }

// Hides the hint just when it belongs to this control, so a control going away does not remove
// another control's hint. Null is ignored, as it would otherwise match an empty pointer.
void ClearApplicationHintControl(const QWidget *control)
{
    if (!control || GHintControl.data() != control)
        return;
    GHintControl = nullptr;
    HideHints();
}

void InstallQXHintWindow()
{
    // Keeps a second call from installing a second filter. The filter is a child of the
    // application, so the pointer turns null with it and a later application object gets a new
    // filter.
    static QPointer<THintEventFilter> filter;
    if (filter || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    filter = new THintEventFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
    if (!GHintWindow)
        GHintWindow = new TQXHintWindow;
}

// The position matters for menus and toolbars alone, where the hint is that of the action under
// it; between actions the hint is empty.
QString HintOfWidgetAt(QWidget *widget, const QPoint &localPos)
{
    if (!widget)
        return {};
    QString hint;
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        if (!menu->toolTipsVisible())
            return {};
        if (QAction *action = menu->actionAt(localPos))
            hint = action->toolTip();
    } else if (auto *bar = qobject_cast<QToolBar *>(widget)) {
        if (QAction *action = bar->actionAt(localPos))
            hint = action->toolTip();
    } else {
        hint = widget->toolTip();
    }
    // Keeps the short part before the first bar: "Save|Saves the file" gives "Save". A hint that
    // starts with the bar gives an empty text, and the event filter then shows nothing.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar >= 0 ? hint.left(bar) : hint;
}
