#pragma once
// Small operations on windows and controls that many windows share: bounds, owners, pages,
// embedding, screens, colours and pending mouse input.
#include <QCoreApplication>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QString>

class QObject;
class QScreen;
class QWidget;

// The screen rectangle of a component: a window's frame, a control's area in screen coordinates;
// (0, 0, 0, 0) for anything else.
void GetComponentScreenRect(const QObject *component, QRect &rect);
// The first screen whose bounds hold the top-left corner of the component strictly inside; the
// first screen when none does.
QScreen *MonitorOfComponent(const QObject *component);
// Brings every page that holds the control to the front, from the inside out (stacked pages and
// tab pages). False only for a missing control.
bool ShowControlPages(QWidget *control);
// Shows the control's pages, lets pending events run, then focuses the control when it can take
// the focus. False for a missing control or when any of this raised.
bool FocusControlOnPage(QWidget *control);
// Makes a window a borderless child that fills the parent's client area (through the parent's
// layout, made when missing); shown when show is true. Nothing when it is a child of parent already.
void EmbedForm(QWidget *form, QWidget *parent, bool show);

void SetControlBounds(QWidget *control, int left, int top, int width, int height);
void SetControlBoundsKeepHeight(QWidget *control, int left, int top, int width);
void SetControlPos(QWidget *control, int left, int top);
// Sets one colour of the control's palette; the colour it already has sends no palette change
// through the control.
void SetPaletteColor(QWidget *control, QPalette::ColorRole role, const QColor &color);
// 0 for a hidden control; else start plus extent, or plus the control's width (height) when
// extent is the undefined integer.
int RightOfControl(const QWidget *control, int start, qint32 extent);
int BottomOfControl(const QWidget *control, int start, qint32 extent);
// The first window among the owners of a component (not the component itself); none when none.
QWidget *OwnerFormOf(const QObject *component);
// Drops the mouse input (move, buttons, double clicks, wheel) pending for a window and its
// children: posted mouse events are removed, and mouse input that arrives before the event loop
// has turned once more is swallowed.
void FlushMouseMessages(QWidget *window);
// Does nothing (an empty handler for controls).
inline void NoOpControl(QWidget *) {}

// One program-wide event filter of a kind at a time: installed when first needed, taken off when
// done and freed once it has returned (it may be running when it is removed).
template <class F> class TAppWideFilter : public QObject {
public:
    static void Install()
    {
        if (!Instance() && qApp) {
            Instance() = new F;
            qApp->installEventFilter(Instance());
        }
    }
    static void Remove()
    {
        if (Instance()) {
            qApp->removeEventFilter(Instance());
            Instance()->deleteLater();
            Instance() = nullptr;
        }
    }
    static bool Installed() { return Instance() != nullptr; }

private:
    static F *&Instance()
    {
        static F *instance = nullptr;
        return instance;
    }
};
