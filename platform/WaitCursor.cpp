/*
 * Sets Qt's override cursor on construction and takes it off on destruction, so nested scopes
 * unwind in order. FShown remembers whether the first step ran, which keeps each restore paired
 * with one set.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

TWaitCursor::TWaitCursor()
    : FShown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (FShown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    if (FShown)
        QGuiApplication::restoreOverrideCursor();
}
