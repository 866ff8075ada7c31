/*
 * Helpers that work directly on the widgets passed in and keep no state between calls. Most accept
 * a null widget and then do nothing or return 0, false or null; SetPaletteColor needs a real one.
 * FocusControlOnPage builds on ShowControlPages, and MonitorOfComponent on GetComponentScreenRect.
 * FlushMouseMessages has an effect after it returns, through a filter object that frees itself.
 */
#include "lib/gui/WindowHelpers.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/system/SystemHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

void GetComponentScreenRect(const QObject *component, QRect &rect)
{
    rect = QRect(0, 0, 0, 0);
    const QWidget *widget = qobject_cast<const QWidget *>(component);
    if (!widget)
        return;
    if (widget->isWindow())
        rect = widget->frameGeometry();
    else
        rect = QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QScreen *MonitorOfComponent(const QObject *component)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return nullptr;
    // A null component or one that is no widget gives a zero rectangle, so the lookup goes on with
    // the point (0, 0). The bounds are listed in the order of the screens, so one index fits both
    // lists.
    QRect rect;
    GetComponentScreenRect(component, rect);
    QList<QRect> bounds;
    for (const QScreen *screen : screens)
        bounds << screen->geometry();
    return screens[MonitorIndexAt(bounds, rect.topLeft())];
}

bool ShowControlPages(QWidget *control)
{
    if (!control)
        return false;
    QWidget *inner = control;
    while (QWidget *parent = inner->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            // QTabWidget keeps its pages in an inner QStackedWidget. The page is chosen through
            // the tab widget so that the tab bar follows, and the walk goes on from there.
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
                tabs->setCurrentWidget(inner);
                inner = tabs;
            } else {
                stack->setCurrentWidget(inner);
                inner = stack;
            }
            continue;
        }
        inner = parent;
    }
    return true;
}

bool FocusControlOnPage(QWidget *control)
{
    if (!control)
        return false;
    try {
        ShowControlPages(control);
        // Lets the events caused by the page change run before the focus is set.
        QCoreApplication::processEvents();
        if (control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus(Qt::OtherFocusReason);
        // Also true when the control is disabled or takes no focus; its pages were shown all the
        // same.
        return true;
    } catch (...) {
        return false;
    }
}

void EmbedForm(QWidget *form, QWidget *parent, bool show)
{
    if (!form || !parent || form->parentWidget() == parent)
        return;
    // Read before setParent, which hides the widget.
    const bool wasVisible = form->isVisible();
    form->setParent(parent, Qt::Widget);
    form->setWindowState(Qt::WindowNoState);
    QLayout *layout = parent->layout();
    // Only a layout made here gets zero margins and spacing; one that exists keeps its own.
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(form);
    // Gives the form its size at once, without waiting for the layout's next pass.
    form->setGeometry(parent->contentsRect());
    // A window that was not shown stays hidden unless asked for.
    form->setVisible(show || wasVisible);
}

void SetControlBounds(QWidget *control, int left, int top, int width, int height)
{
    if (control)
        control->setGeometry(left, top, width, height);
}

void SetControlBoundsKeepHeight(QWidget *control, int left, int top, int width)
{
    if (control)
        control->setGeometry(left, top, width, control->height());
}

void SetControlPos(QWidget *control, int left, int top)
{
    if (control)
        control->move(left, top);
}

void SetPaletteColor(QWidget *control, QPalette::ColorRole role, const QColor &color)
{
    const QPalette current = control->palette();
    QPalette palette = current;
    palette.setColor(role, color);
    // Comparing palettes ignores which colours were set explicitly. The resolve masks are compared
    // too, so a colour that is merely inherited is still set and then no longer follows the
    // parent.
    if (palette == current && palette.resolveMask() == current.resolveMask())
        return;
    control->setPalette(palette);
}

// With start 10 and a width of 80, an undefined extent gives 90 and an extent of 25 gives 35.
// isHidden() is true only for explicit hiding, so a control in a window not yet shown still
// counts.
int RightOfControl(const QWidget *control, int start, qint32 extent)
{
    if (!control || control->isHidden())
        return 0;
    return start + (extent == UndefInt ? control->width() : extent);
}

int BottomOfControl(const QWidget *control, int start, qint32 extent)
{
    if (!control || control->isHidden())
        return 0;
    return start + (extent == UndefInt ? control->height() : extent);
}

QWidget *OwnerFormOf(const QObject *component)
{
    // Follows the QObject parents, so it works for components that are no widgets; owners that are
    // no windows are passed over.
    for (QObject *owner = component ? component->parent() : nullptr; owner; owner = owner->parent())
        if (auto *widget = qobject_cast<QWidget *>(owner); widget && widget->isWindow())
            return widget;
    return nullptr;
}

namespace {

// Lists the same five types that FlushMouseMessages removes from the queue; the two lists must
// stay in step.
bool IsMouseEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Swallows mouse input for a window and its children until the event loop turns once more.
class TMouseSwallower : public QObject {
public:
    explicit TMouseSwallower(QWidget *window)
        : FWindow(window)
    {
        // Installed on the application, the filter sees the events of every widget, including
        // children added later. Deleting the object takes the filter off again.
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // FWindow becomes null when the window is destroyed meanwhile; from then on everything
        // passes.
        if (!FWindow || !IsMouseEvent(event->type()))
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && (widget == FWindow || FWindow->isAncestorOf(widget));
    }

private:
    QPointer<QWidget> FWindow;
};

} // namespace

void FlushMouseMessages(QWidget *window)
{
    if (!window || !QCoreApplication::instance())
        return;
    // Posted events are removed per receiver, so each child at any depth needs its own calls.
    const QList<QWidget *> widgets = QList<QWidget *>{window} + window->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::Wheel})
            QCoreApplication::removePostedEvents(widget, type);
    new TMouseSwallower(window);
}
