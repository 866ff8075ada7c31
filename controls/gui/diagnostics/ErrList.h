#pragma once
// The owner-drawn diagnostics list: one row per visible diagnostic of a view, with its check
// box, help button, running number and word-wrapped text; rows have different heights and the
// list scrolls by whole rows.
#include "controls/ErrListData.h"
#include "controls/gui/forms/ActionTarget.h"
#include "controls/gui/panes/Window.h"

#include <QPointer>
#include <functional>

class TCustomErrList;

// Scrolls by whole rows: the position is the first visible row.
class TErrListScroller : public TScroller {
public:
    explicit TErrListScroller(TCustomErrList *list);
    void ScrollTo(qint32 x, qint32 y) override;
};

class TCustomErrList : public TFontWindow, public TErrListControlLink, public TActionTarget {
    Q_OBJECT
public:
    enum THotPart { hpNone = -1, hpCheckBox = 0, hpHelp = 1 };

    explicit TCustomErrList(QWidget *parent = nullptr);
    ~TCustomErrList() override;

    TErrListData *ErrListData() const { return FData.data(); }
    void SetErrListData(TErrListData *data);
    // Selection colour (clBtnFace at creation).
    quint32 ColorSelec() const { return FColorSelec; }
    void SetColorSelec(quint32 color);
    qint32 HotRow = -1;
    qint32 HotPart = hpNone;
    // Fired when the control loses the focus.
    std::function<void(TCustomErrList *sender)> OnExit;
    // The control's own hint, shown away from the check boxes and help buttons.
    QString OwnHint;

    int FocusedRow() const;
    void SetFocusedRow(int row);
    int FirstVisibleRow() const;
    void EnsureFocusedVisible();
    // The row under a client position and the part of it (-1 when none).
    int RowAt(QPoint pos, int *part = nullptr);
    // The height of a row, measured when not yet known.
    int RowHeight(int row);

    // TErrListControlLink
    void ViewRebuilt() override;
    bool ControlHasFocus() const override { return hasFocus(); }
    void ShowError() override;
    void CopyRow() override;
    void CopyAll() override;

    // TActionTarget: copy puts the whole set onto the clipboard; the focused row's diagnostic is
    // ticked, shown, copied or asked for help.
    TTargetKind TargetKind() const override { return TTargetKind::ErrList; }
    bool TargetState(TTargetState state) const override;
    bool TargetExecute(TTargetCommand command) override;

    // The copy of the diagnostic last handed to OnShowError (kept until the program ends).
    static TErrorItem *SpareErrorItem();

protected:
    void Paint(QPainter &painter, const QRect &rect) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void FocusChanged() override;
    bool focusNextPrevChild(bool next) override;

private:
    void MoveTo(int row);
    void ResetRowHeights();
    void DrawRow(QPainter &painter, int row, int y, int height);
    int Margin() const;
    int LineH() const;
    void FireRowEnter();
    QRect MarkRect(int y, int x) const;

    QPointer<TErrListData> FData;
    quint32 FColorSelec = 0xFF00000F;
};

class TErrList : public TCustomErrList {
    Q_OBJECT
public:
    using TCustomErrList::TCustomErrList;
};
