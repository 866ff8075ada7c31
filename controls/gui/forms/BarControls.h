#pragma once
// The toolbar items' controls: tool bars and menus built from the link lists, the pull-down
// buttons with their press-and-hold timer, the look-up combo and the pop-up container that shows
// a toolbar-style menu in place of an ordinary one.
#include "controls/BarItems.h"
#include "controls/ControlGlobals.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

class TCustomLookUp;

// ------------------------------------------------------------------------------- pull-down buttons

// A toolbar button that opens a pull-down window after a press-and-hold delay or on a click.
class TdxPullDownBarButton : public TdxBarItem {
    Q_OBJECT
public:
    using TdxBarItem::TdxBarItem;
    TQXPullDownEvent OnPullDown;
    // Open after 1 ms instead of the standard delay.
    bool QuickPullDown = false;
    bool DrawBlackTriangle() const { return FDrawBlackTriangle; }
    void SetDrawBlackTriangle(bool value);

signals:
    void AppearanceChanged();

private:
    bool FDrawBlackTriangle = true;
};

// A toolbar button whose click always opens the pull-down.
class TdxPullDown2BarButton : public TdxBarItem {
    Q_OBJECT
public:
    using TdxBarItem::TdxBarItem;
    TQXPullDownEvent OnPullDown;
};

// The control of a pull-down button on a bar.
class TdxPullDownBarButtonControl : public QToolButton {
    Q_OBJECT
public:
    TdxPullDownBarButtonControl(TdxPullDownBarButton *button, QWidget *parent = nullptr);
    TdxPullDownBarButton *Button() const { return FButton.data(); }
    // The hold timer's event: opens the pull-down when the button is still pressed.
    void OpenPullDown();
    // Whether the hold timer runs (for this control).
    static bool PullDownTimerActive();
    static TdxPullDownBarButtonControl *ArmedControl();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FirePullDown();
    void ClickButton();
    QPointer<TdxPullDownBarButton> FButton;
};

class TdxPullDown2BarButtonControl : public QToolButton {
    Q_OBJECT
public:
    TdxPullDown2BarButtonControl(TdxPullDown2BarButton *button, QWidget *parent = nullptr);

private:
    void Clicked();
    QPointer<TdxPullDown2BarButton> FButton;
};

// The screen rectangle of a pull-down button (the item) on a tool bar that is showing: the
// control's place in its bar, on the screen; the control that opened the last pull-down comes
// first. False when no control of the item shows.
bool PullDownButtonScreenRect(const QObject *button, QRect &rect);

// Frees the pull-down hold timer (program end).
void FreePullDownTimer();
// The corners of the pull-down mark in the bottom-right corner of a button's rectangle.
QPolygon PullDownTrianglePoints(const QRect &rect);

// ------------------------------------------------------------------------------- bars and menus

// Fills a tool bar with the controls of the links (rebuilt when the links change).
void BuildToolBar(TdxBarItemLinks *links, QToolBar *toolBar);
// Fills a menu with the links (sub-items become sub-menus).
void BuildMenu(TdxBarItemLinks *links, QMenu *menu);
// A tool bar widget kept in step with a bar.
QToolBar *CreateBarControl(TdxBar *bar, QWidget *parent);

// ---------------------------------------------------------------------------------- pop-up container

class TdxBarPopupMenuContainer : public QObject {
    Q_OBJECT
public:
    explicit TdxBarPopupMenuContainer(QObject *owner = nullptr, const QString &name = QString());
    ~TdxBarPopupMenuContainer() override;

    TdxBarPopupMenu *dxBarPopupMenu() const { return FMenu.data(); }
    void SetdxBarPopupMenu(TdxBarPopupMenu *menu);
    // The ordinary menu shown without a toolbar-style menu.
    QPointer<QMenu> OrdinaryMenu;
    // The component the container was invoked on.
    QPointer<QObject> PopupComponent;
    bool ManualLineReduction = true;

    // Focuses the pop-up component when it can take the focus, records it as the component of the
    // open pop-up and shows the menu at the screen position.
    void Popup(int x, int y);
    // The menu shown by the last Popup (for tests and for closing it).
    QMenu *ShownMenu() const { return FShownMenu.data(); }
    // Handles a key as the menu's shortcut; true when an item took it.
    bool IsShortCut(int qtKey, Qt::KeyboardModifiers modifiers);
    void ClearMenuLinks();

protected:
    virtual void MenuChanged() {}

private:
    QPointer<TdxBarPopupMenu> FMenu;
    QPointer<QMenu> FShownMenu;
};

// --------------------------------------------------------------------------------- look-up combo

// A toolbar combo listing the items of a look-up.
class TQxdxBarLookupCombo : public TdxBarItem, public TLookUpUser {
    Q_OBJECT
public:
    explicit TQxdxBarLookupCombo(QObject *owner = nullptr);
    ~TQxdxBarLookupCombo() override;

    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    void SetLookUp(TCustomLookUp *lookUp);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    int PictureWidth = 0;
    int ItemHeight = 0;
    int ItemIndex = -1;
    bool ReadOnlyDisplay = false;
    QString EditText;
    // One line per look-up item: its caption.
    QStringList Items;

    // The text of an item in the display style; empty outside the look-up.
    QString ItemText(int index) const;
    // The stored width when above 0, else 30 for picture styles, 16 for glyph styles, else 0.
    int EffectivePictureWidth() const;
    void RebuildItems();
    // Keeps its controls in step with the item.
    QComboBox *CreateControl(QWidget *parent);

    void LookUpChanged(TCustomLookUp *lookUp) override;
    void LookUpFreed(TCustomLookUp *lookUp) override;

signals:
    void ItemsChanged();

private:
    QPointer<TCustomLookUp> FLookUp;
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaption;
};
