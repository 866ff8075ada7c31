#pragma once
// The owner-painted scrolling windows: TWindow owns a scroller and runs the drag loop (a mouse
// grab with a timer that auto-scrolls while the left button is held); TFontWindow measures in
// character cells of one font and paints in scrolled coordinates. The drag loop's timer runs every
// 1 ms; posted window messages become queued calls.
#include "controls/gui/panes/Scroller.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <memory>

class TWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TWindow(QWidget *parent = nullptr);
    ~TWindow() override;

    bool Tracking() const { return FTracking; }
    void SetTracking(bool value);
    bool DragWithoutFocus = false;
    // Set while a thumb-track scroll is applied.
    bool ThumbTracking = false;
    TScroller *Scroller() const { return FScroller.get(); }
    void SetScroller(std::unique_ptr<TScroller> scroller);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    quint8 ScrollBars() const { return FScrollBars; }
    virtual void SetScrollBars(quint8 value);
    quint32 GetScrollBarStyle() const;
    // The window's background colour (clWindow after creation).
    quint32 Color = 0xFF000005;

    QRect ClientRect() const;
    void ScrollClient(int dx, int dy);
    void InvalidateClient();
    // The drag loop's mouse move with the left button held at a client position.
    virtual void DragMouseMove(QPoint pos);
    bool Dragging() const { return FDragTimer.isActive(); }
    // After a scroller moved the position (the table window fires its OnScroll here).
    virtual void Scrolled(qint32 x, qint32 y) {}
    // After an auto-scroll step of a table scroller, with the two steps.
    virtual void AutoScrolled(qint32 dx, qint32 dy) {}
    void StopDragLoop();

protected:
    // Hook after the focus was gained or lost.
    virtual void FocusChanged() {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override {}

private:
    void BarAction(Qt::Orientation orientation, int action);
    void DragTick();

    bool FTracking = true;
    std::unique_ptr<TScroller> FScroller;
    quint8 FScrollBars = 0;
    QTimer FDragTimer;
};

class TFontWindow : public TWindow {
    Q_OBJECT
public:
    explicit TFontWindow(QWidget *parent = nullptr);

    double ccYMul() const { return FccYMul; }
    // Accepted within 0.9 .. 20; recomputes the line height and the scroller's units.
    void SetccYMul(double value);
    bool DefaultFont() const { return FDefaultFont; }
    void SetDefaultFont(bool value);
    quint16 CharWidth = 10;
    quint16 CharHeight = 20;
    quint16 ExternalLeading = 5;
    qint32 LineHeight = 0;

    // After construction: takes the default font when asked to and measures it.
    virtual void Loaded();
    // Truncated in extended precision: (20 + 5) x 1.4 gives 34.
    static qint32 ComputeLineHeight(quint16 charHeight, quint16 leading, double mul);
    // Measures the current font.
    void MeasureFont();

protected:
    virtual void Paint(QPainter &painter, const QRect &rect) {}
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    double FccYMul = 1.4;
    bool FDefaultFont = true;
    bool FApplyingFont = false;
};
