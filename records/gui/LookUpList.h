#pragma once
// The look-up list: an owner-drawn grid of look-up entries, filled column by column, with a hot
// entry that follows the mouse and the keyboard. A placed list lives on its window; a pop-up list
// opens next to a control or at a screen rectangle, routes the application's keys and clicks to
// itself while it is open and frees itself when it closes.
//
// A pop-up is a frameless tool window that never takes the focus; at most one is open. While it is
// open an application event filter routes input: keys go to the pop-up (Shift and Ctrl pass), clicks
// inside reach it, a left click elsewhere closes it and still reaches its window, other mouse input
// elsewhere is dropped, and the activation of another window of the program, or the program losing
// the activation, closes it. A pop-up closes by hiding and deleting itself later; a temporary look-up
// (FreeWithList) is its child. The look-up draws and measures single entries itself.
#include "records/gui/LookUpListLayout.h"
#include "records/lookups/LookUp.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class TCustomLookUpList : public QWidget {
    Q_OBJECT
public:
    // A placed list (on a window) or a pop-up list (owned by Control, or none).
    explicit TCustomLookUpList(QWidget *parent = nullptr);
    ~TCustomLookUpList() override;

    // Makes this list a pop-up next to its owner component (a control, a toolbar button, ...) or,
    // without owner, at an anchor rectangle on the screen. Call before Recreate.
    void MakePopup(QObject *ownerControl, const QRect &anchor = QRect());
    bool IsPopup() const { return !FPlaced; }
    QObject *OwnerControl() const { return FOwnerControl.data(); }
    QRect AnchorRect() const { return FAnchor; }

    // ---- published
    TReturnStr LookUpReturnStr = TReturnStr::rsCaption;
    int Alignment() const { return FAlignment; }
    void SetAlignment(int value);
    TDisplayStyle DisplayStyle() const { return FDisplayStyle; }
    void SetDisplayStyle(TDisplayStyle value);
    int Columns() const { return FColumns; }
    void SetColumns(int value);
    bool AutoSizeList() const { return FAutoSizeList; }
    void SetAutoSizeList(bool value);
    TLookUpListStyle Style() const { return FStyle; }
    void SetStyle(TLookUpListStyle value);
    TLookUpListBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TLookUpListBorderStyle value);
    int PictureWidth() const { return FPictureWidth; }
    void SetPictureWidth(int value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; update(); }
    bool SlimRows() const { return FSlimRows; }
    void SetSlimRows(bool value) { FSlimRows = value; }
    TSetTextEvent OnSetText;
    TLookUpDrawItemEvent OnDrawItem;
    TLookUpMeasureItemEvent OnMeasureItem;
    // Passed with the chosen text, resp. to the look-up's item editing.
    QString TextPrefix;
    QString EditText;

    // ---- entries (the base answers the edit entry and nothing else)
    virtual void SetAddEditItem(bool) {}
    virtual bool GetAddEditItem() const { return false; }
    virtual int GetItemCount() const { return 0; }
    virtual TCustomLookUpItem *GetItemEntry(int index) const { return nullptr; }
    virtual QString GetItemCaption(int index, bool forReturn) const;
    virtual QString GetItemHint(int index) const;
    virtual QString GetItemIdStr(int index) const { return {}; }
    virtual qint32 GetItemId(int index) const { return qint32(0x80000001); }
    virtual QImage GetItemGlyph(int index) const;
    virtual TLookUpPicture GetItemPicture(int index) const { return {}; }
    virtual bool IsItemEnabled(int index) const { return isEnabled(); }
    virtual void SelectIndex(int index);
    virtual void ShowItemHelp() {}
    virtual QString GetReturnCaption(int index, bool forReturn) const { return GetItemCaption(index, forReturn); }
    virtual QString GetReturnHint(int index) const { return GetItemHint(index); }
    virtual QString GetReturnIdStr(int index) const { return GetItemIdStr(index); }
    virtual void EditItems() {}

    // The cells: entries plus the edit entry.
    int CellCount() const { return GetItemCount() + (GetAddEditItem() ? 1 : 0); }
    bool IsFlat() const;
    // Lays the list out again (the window's recreation).
    void Recreate();
    const TLookUpListLayout &Layout() const { return FLayout; }
    int HotIndex() const { return FHotIndex; }
    void SetHotIndex(int index);
    QRect ItemRect(int index) const { return LookUpListCellRect(FLayout, index); }
    // The cell at a point, which becomes the hot entry; -1 for a pop-up that is no longer current.
    int HitTest(int x, int y);
    // Closes a pop-up: it hides, stops being the current pop-up and frees itself; pending mouse
    // input is dropped. A placed list stays.
    void CloseList();
    bool IsClosing() const { return FClosing; }

    // The open pop-up list (at most one).
    static TCustomLookUpList *CurrentPopup();

    // The look-up whose entries the list shows; none in the base.
    virtual TCustomLookUp *ShownLookUp() const { return nullptr; }

protected:
    // The look-up that measures and draws the cells (look-up mode); none in the base.
    virtual TCustomLookUp *DrawingLookUp() const { return nullptr; }
    // Paints one cell.
    void DrawCell(QPainter &painter, int index, quint32 state, const QImage &glyph, const QString &text,
                  const QRect &rect);

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CalcLayout();
    void PlacePopup();
    void MoveHot(int index);
    QColor ControlColor() const;
    QString CellText(int index) const;

    bool FPlaced = true;
    bool FWindowShown = false;
    QPointer<QObject> FOwnerControl;
    QRect FAnchor;
    int FAlignment = 0;
    TDisplayStyle FDisplayStyle = TDisplayStyle::dsCaptionGlyph;
    int FColumns = 0;
    bool FAutoSizeList = true;
    TLookUpListStyle FStyle = TLookUpListStyle::lsDefault;
    TLookUpListBorderStyle FBorderStyle = TLookUpListBorderStyle::bsSingle;
    int FPictureWidth = 0;
    int FItemHeight = 0;
    bool FActive = true;
    bool FSlimRows = false;
    bool FKeyboardUsed = false;
    bool FInLayout = false;
    bool FClosing = false;
    int FHotIndex = -1;
    TLookUpListLayout FLayout;
};

class TLookUpList : public TCustomLookUpList, public TLookUpUser {
    Q_OBJECT
public:
    explicit TLookUpList(QWidget *parent = nullptr);
    ~TLookUpList() override;

    TCustomLookUp *LookUp() const { return FLookUp.data(); }
    void SetLookUp(TCustomLookUp *value);
    TCustomLookUp *ShownLookUp() const override { return FLookUp.data(); }

    bool GetAddEditItem() const override;
    int GetItemCount() const override;
    TCustomLookUpItem *GetItemEntry(int index) const override;
    QString GetItemCaption(int index, bool forReturn) const override;
    QString GetItemHint(int index) const override;
    QString GetItemIdStr(int index) const override;
    qint32 GetItemId(int index) const override;
    QImage GetItemGlyph(int index) const override;
    TLookUpPicture GetItemPicture(int index) const override;
    bool IsItemEnabled(int index) const override;
    void SelectIndex(int index) override;
    QString GetReturnCaption(int index, bool forReturn) const override;
    QString GetReturnHint(int index) const override;
    QString GetReturnIdStr(int index) const override;
    void EditItems() override;

    void LookUpChanged(TCustomLookUp *lookUp) override;
    void LookUpFreed(TCustomLookUp *lookUp) override;

    // The timer that follows the state of the entries' actions (placed lists of action look-ups).
    bool ActionsTimerActive() const { return FActionsTimer.isActive(); }
    // One tick of that timer: repaints the cells whose action changed its state.
    void UpdateActionStates();

protected:
    TCustomLookUp *DrawingLookUp() const override;
    void showEvent(QShowEvent *event) override;

private:
    bool ValidIndex(int index) const { return FLookUp && index >= 0 && index < FLookUp->GetCount(); }
    // Reads from the look-up with AccessedByList on (off afterwards, also on failure).
    template <typename F> auto Accessed(F f) const;
    void ReturnTexts(int index, QString &caption, QString &hint, QString &idStr, bool forReturn) const;

    QPointer<TCustomLookUp> FLookUp;
    QTimer FActionsTimer;
    QList<bool> FActionStates;
};

// Opens look-up pop-ups for the look-ups and the Boolean fields. Called once at start-up.
void InstallLookUpLists();
// The true/false choice of a Boolean field under a control: the true text with a checked box,
// then the false text with an unchecked box.
TLookUpList *ShowBooleanPullDown(QObject *control, const QStringList &displayTexts, TSetTextEvent onSetText);
