#pragma once
// A shown window of 200 x 100 pixels at scale 1 that paints and does nothing else: the graph tests
// derive from it the windows that count or note what a drawing asks of them.
#include "graph/objects/PictureViews.h"

class TTestDrawView : public TDrawView {
public:
    bool IsShowing() const override { return true; }
    bool PaintingEnabled() const override { return true; }
    QSize PixelSize() const override { return QSize(200, 100); }
    double ScaleX() const override { return 1; }
    double ScaleY() const override { return 1; }
    QPoint ScrollPosition() const override { return {}; }
    QPoint ScrollUnit() const override { return QPoint(1, 1); }
    void InvalidatePixels(const QRect &, bool) override {}
    void RepaintNow() override {}
    void RepaintObject(TGraphObject *) override {}
};
