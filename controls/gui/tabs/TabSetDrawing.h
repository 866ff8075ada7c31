#pragma once
// The two painted tab sets: the sheet-tab set with sloped tabs hanging from the top edge and a
// two-button scroller, and the card-tab set with chamfered tabs above or below the pages, hot
// colours and arrows at both ends of the strip. Both draw off screen and copy in one step.
#include "controls/gui/tabs/TabSets.h"

// The two small scroll buttons of the sheet-tab set.
class TTabSetScroller : public QWidget {
    Q_OBJECT
public:
    explicit TTabSetScroller(QWidget *parent = nullptr);
    int Min() const { return FMin; }
    // Changes only to a value below Max.
    void SetMin(int value);
    int Max() const { return FMax; }
    // Changes only to a value above Min.
    void SetMax(int value);
    int Position() const { return FPosition; }
    // Clamped to Min .. Max; a change repaints and fires OnClick (unless notify is off).
    void SetPosition(int value, bool notify = true);
    int Change = 1;
    bool FlatLook = false;
    std::function<void(QObject *sender)> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int FMin = 0, FMax = 0, FPosition = 0;
    bool FPressing = false, FPressedLook = false;
    int FSide = 0;
};

// Draws a glyph or picture into a tab's text rectangle and moves its left edge on.
void DrawTabPicture(QPainter &painter, TCustomQXTabSet0 &tabSet, int position, QRect &textRect, bool enabled,
                    bool picture);

class TCustomQXTabSet : public TCustomQXTabSet0 {
    Q_OBJECT
public:
    explicit TCustomQXTabSet(QWidget *parent = nullptr);
    TTabSetScroller *Scroller() const { return FScroller; }
    int ItemAtPos(const QPoint &point) override;
    QRect ItemRect(int position) override;
    void ScrollLeft() override;
    void ScrollRight() override;
    void MakeSelectedVisible() override;
    // The edge part k (0 selected left, 1 not selected left, 2 selected right, 3 not selected
    // right) at x.
    void DrawEdgePart(QPainter &painter, int part, int x);
    void Layout();
    // The pre-drawn edge parts (rebuilt when style, margin, height or colours change).
    const QImage &EdgePart(int part);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    int DropTargetAt(const QPoint &point) override;
    void SelectAtPress(const QPoint &point) override;

private:
    void DrawEdgeShape(QPainter &painter, int part, int x);
    TTabSetScroller *FScroller;
    QImage FEdgeParts[4];
    QString FEdgeKey;
};

class TQXTabSet : public TCustomQXTabSet {
    Q_OBJECT
public:
    using TCustomQXTabSet::TCustomQXTabSet;
};

enum class TQXTabPosition : quint8 { tpTop, tpBottom };

class TCustomQXTabSetExt : public TCustomQXTabSet0 {
    Q_OBJECT
public:
    explicit TCustomQXTabSetExt(QWidget *parent = nullptr);
    ~TCustomQXTabSetExt() override;
    TQXTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TQXTabPosition value);
    int SelTabHeight() const { return FSelTabHeight; }
    // A value equal to TabHeight is stored as 0.
    void SetSelTabHeight(int value);
    int EffectiveSelTabHeight() const { return FSelTabHeight == 0 ? TabHeight() : FSelTabHeight; }
    bool HotUnderline = false;
    qint32 HotUnselectedColor = qint32(0xFF000005);
    qint32 HotSelectedColor = qint32(0xFF00000F);
    QColor HotTextColor = Qt::black;
    int HotPosition() const { return FHot; }
    void SetHotPosition(int position);
    bool ArrowsShown() const { return FArrows; }
    // 0 left arrow, 1 right arrow, -1 none.
    int ArrowAtPos(const QPoint &point) const;
    bool LeftArrowEnabled();
    bool RightArrowEnabled();

    int ItemAtPos(const QPoint &point) override;
    QRect ItemRect(int position) override;
    void ScrollLeft() override;
    void ScrollRight() override;
    void MakeSelectedVisible() override;
    void Layout();
    QTimer *RepeatTimer() const { return FRepeat; }
    std::function<void(QObject *sender)> OnDblClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void SelectAtPress(const QPoint &point) override {}

private:
    void DrawTab(QPainter &painter, int position, bool selected, const QRect &rect);
    void DrawArrows(QPainter &painter);
    QRect TabRect(int index) const;
    TQXTabPosition FTabPosition = TQXTabPosition::tpBottom;
    int FSelTabHeight = 0;
    bool FArrows = false;
    bool FLeftHot = false, FRightHot = false;
    int FHot = -1;
    QTimer *FRepeat = nullptr;
};

class TQXTabSetExt : public TCustomQXTabSetExt {
    Q_OBJECT
public:
    using TCustomQXTabSetExt::TCustomQXTabSetExt;
};
