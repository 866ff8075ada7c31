#pragma once
// A flat tool button that clicks at once and opens a pull-down when held for the pull-down delay
// (or at once with QuickPullDown, or on a double click), placed under the button.
#include "controls/ControlGlobals.h"

#include <QPointer>
#include <QToolButton>

class TPullDownSBtn : public QToolButton {
    Q_OBJECT
public:
    explicit TPullDownSBtn(QWidget *parent = nullptr);

    TQXPullDownEvent OnPullDown;
    bool QuickPullDown = false;
    // Receives the focus when the button is pressed.
    QPointer<QWidget> FocusControl;
    std::function<void(QObject *sender)> OnClick;
    std::function<void(QObject *sender)> OnDblClick;

    // The shared hold timer (one for all pull-down buttons).
    static void StartHoldTimer(TPullDownSBtn *button);
    static void FreeHoldTimer();
    static bool HoldTimerActive();
    // The hold timer's tick (the pull-down delay has passed).
    static void HoldTimerTick();
    void DoPullDown();
    // The corners of the pull-down mark: a small corner triangle, or a drop-down arrow when the
    // button sits in an edit.
    QPolygon TrianglePoints() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CompleteClick();
    bool FSuppressStop = false;
};
