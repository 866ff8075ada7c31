#pragma once
// The page layout of plotted drawings: the page layout with the plot scale (a standard entry or a
// scale of its own), the part plotted, the preview marks and the colour mode of the plot.
#include "tables/PageLayOut.h"

class TPictureLayOut : public TPageLayOut {
    Q_OBJECT
public:
    explicit TPictureLayOut(QObject *owner = nullptr);

    // 10 .. 1000 (1:N), -1 a scale of its own, -2 the drawing fitted on one page.
    qint32 StandardScale = 100;
    qint32 Scale = 100;
    bool PlotWindow = false;
    bool PlotAll = true;
    bool ShowPageNumbers = true;
    bool ShowPagenation = true;
    qint32 GetColorMode() const { return FColorMode; }
    // Clamped to 0 .. 6.
    void SetColorMode(qint32 value);

    void SetDefaults() override;

private:
    qint32 FColorMode = 1;
};
