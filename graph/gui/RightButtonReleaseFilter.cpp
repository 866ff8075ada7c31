/*
 * An event filter that consumes right-button releases by screen position: eventFilter asks
 * IsPointOverWatchedWindow, which checks the list kept by Watch and Unwatch.
 */
#include "graph/gui/RightButtonReleaseFilter.h"

#include <QMouseEvent>

TRightButtonReleaseFilter::TRightButtonReleaseFilter(QObject *parent) : QObject(parent) {}

void TRightButtonReleaseFilter::Watch(QWidget *window)
{
    if (window && !FWindows.contains(window))
        FWindows.append(window);
}

void TRightButtonReleaseFilter::Unwatch(QWidget *window) { FWindows.removeAll(window); }

bool TRightButtonReleaseFilter::IsPointOverWatchedWindow(const QPoint &global) const
{
    for (const QPointer<QWidget> &window : FWindows) {
        // A destroyed window leaves a null entry in the list, which is passed over.
        if (!window)
            continue;
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        if (global.x() >= origin.x() && global.x() < origin.x() + window->width() && global.y() >= origin.y() &&
            global.y() < origin.y() + window->height())
            return true;
    }
    return false;
}

bool TRightButtonReleaseFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position decides, not the object that receives the event, so a release delivered to
        // a child of a watched window is swallowed too.
        if (mouse->button() == Qt::RightButton && IsPointOverWatchedWindow(mouse->globalPosition().toPoint()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
