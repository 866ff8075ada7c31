#pragma once
// The scroll helper of the owner-painted windows: a position and range in logical units, the
// window's scroll bars (ranges above 512000 units shown scaled on bars of 512000), scrolling or
// repainting of the window, and auto-scrolling while the mouse is dragged outside it.
#include <QPoint>
#include <QPointer>
#include <functional>

class QPainter;
class QWidget;
class TWindow;

constexpr qint32 ScrollBarLimit = 512000;

// The thumb of a position and the position of a thumb on a bar of at most 512000 steps.
qint32 ScaleToBar(qint32 pos, qint32 range);
qint32 ScaleFromBar(qint32 bar, qint32 range);

// Scroll-bar codes.
namespace ScrollCode {
constexpr int LineUp = 0;
constexpr int LineDown = 1;
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
} // namespace ScrollCode

class TScroller {
public:
    using TPosEvent = std::function<void(QObject *sender, qint32 newPos)>;

    // Style bit 0x100000: horizontal bar, 0x200000: vertical bar.
    TScroller(TWindow *window, quint32 style, qint32 xUnit, qint32 yUnit, qint32 xRange, qint32 yRange);
    virtual ~TScroller() = default;
    TScroller(const TScroller &) = delete;
    TScroller &operator=(const TScroller &) = delete;

    TPosEvent OnXPos;
    TPosEvent OnYPos;
    bool HasHScroll = false;
    bool HasVScroll = false;
    QPointer<TWindow> Window;
    qint32 XPos = 0, YPos = 0;
    qint32 XUnit = 1, YUnit = 1;
    qint32 XRange = 0, YRange = 0;
    qint32 XLine = 1, YLine = 1;
    qint32 XPage = 1, YPage = 1;
    bool TrackMode = true;
    bool AutoOrg = true;
    bool ForceRepaint = false;

    void SetRange(qint32 xRange, qint32 yRange);
    void SetUnits(qint32 xUnit, qint32 yUnit);
    void ScrollBy(qint32 dx, qint32 dy) { ScrollTo(XPos + dx, YPos + dy); }

    virtual void UpdatePageSizes();
    virtual void UpdateScrollRanges();
    // One step while a button is held outside the client area; reads the cursor.
    virtual void AutoScroll();
    // The same for a cursor at the given client position.
    virtual void AutoScrollAt(QPoint cursor);
    virtual void ScrollTo(qint32 x, qint32 y);
    virtual void VScroll(int code, qint32 pos);
    virtual void HScroll(int code, qint32 pos);
    // Moves the painter's origin to the scrolled position (AutoOrg, both offsets within 512000).
    virtual void BeginView(QPainter &painter);
    virtual void UpdateScrollPos();
};
