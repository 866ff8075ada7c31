#pragma once
// The table window's scroll helper: header lines stay fixed at the top, only the body scrolls
// under them; auto-scrolling moves whole lines.
#include "controls/gui/panes/Scroller.h"

class TTabScroller : public TScroller {
public:
    TTabScroller(TWindow *window, quint32 style, qint32 headerRows, qint32 xUnit, qint32 yUnit, qint32 xRange,
                 qint32 yRange);

    qint32 HeaderRows = 0;
    bool NoVertAutoScroll = false;

    // The page counts only body lines.
    void UpdatePageSizes() override;
    void AutoScrollAt(QPoint cursor) override;
    void ScrollTo(qint32 x, qint32 y) override;
};
