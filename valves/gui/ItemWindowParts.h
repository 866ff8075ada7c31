#pragma once
// Controls the valve and fitting item windows make alike.
#include <QLatin1String>
#include <QList>
#include <QWidget>

#include <functional>

class QStackedWidget;
class TCustomQXField;
class TQXTabSetExt;
class TCatPictureWnd;
class TDBTabData;
class TTab;

// A data-bound control named objectName over the field (none: unbound), kept among the window's
// bound controls.
template <class Control>
Control *NewBoundControl(QWidget *parent, const char *objectName, TCustomQXField *field, QList<QWidget *> &bound)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(objectName));
    control->SetBoundField(field);
    bound.append(control);
    return control;
}

// A drawing view on a white background.
TCatPictureWnd *NewDrawingWindow(QWidget *parent, const char *objectName);
// A table over a module's table (none: an empty table).
TTab *NewTable(QWidget *parent, const char *objectName, TDBTabData *data, bool readOnly = false);
// The tab set along the bottom of the window; the documents page over the rest of the window with
// its documents window, any other page under the description (after beforePage has run).
void ArrangeItemPages(QWidget &window, TQXTabSetExt *tabs, QStackedWidget *notebook, QWidget *description,
                      int documentsTab, QWidget *documents, const std::function<void()> &beforePage);
// Drops the edits' end-of-editing handlers of a window; its destructor calls it first, since an edit
// that loses the focus while the window goes would run them on a half-destroyed window.
void DisconnectEditsFrom(QWidget *window);
