#pragma once
// A scroll bar placed beside a drawing window and bound to it (TDrawWnd::SetHScrollBar and
// SetVScrollBar). Its range is 0 .. 32000 whatever the window's scroll range: the window sets the
// bar's position from its own (WindowScrolled), and a bar moved by the user scrolls the window to
// the same share of its range. A change the window itself caused never scrolls it back.
#include <QPointer>
#include <QScrollBar>

#include <functional>

class TDrawWndScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int KMax = 32000;

    explicit TDrawWndScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The window's side: its scroll range on the bar's axis, scrolling it to a position (a thumb
    // scroll), and the window that takes the focus when the bar is entered.
    std::function<qint32()> WindowRange;
    std::function<void(qint32 position)> ScrollWindow;
    QPointer<QWidget> Window;

    // The window scrolled to p: the bar shows round(p / range x 32000) without scrolling back.
    void WindowScrolled(qint32 position, qint32 range);
    // Line and page steps of the window in the bar's units, each 1 .. 32767.
    void SetWindowSteps(qint32 line, qint32 page, qint32 range);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void BarChanged(int value);
    void FocusWindow();
    bool FReentry = false; // the window is setting the bar
    bool FDriving = false; // the bar is scrolling the window
};
