/*
 * Fills three LibHooks entries with lambdas: the active window's font or else the application's,
 * the release of a mouse grab if a widget holds one, and the cast to QWidget.
 */
#include "lib/gui/LibGuiRegistration.h"

#include "lib/system/LibHooks.h"

#include <QApplication>
#include <QWidget>

void RegisterLibWindows()
{
    TLibHooks &hooks = LibHooks();
    hooks.ActiveWindowFont = [] {
        const QWidget *form = QApplication::activeWindow();
        return form ? form->font() : QApplication::font();
    };
    hooks.ReleaseMouseCapture = [] {
        if (QWidget *grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    };
    hooks.WidgetOf = [](QObject *object) { return qobject_cast<QWidget *>(object); };
}
