#pragma once
// A shown drawing window for the window tests that look at what it paints.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <gtest/gtest.h>

// Saves the grab when ZRG_SHOT_DIR names a folder (for looking at the window).
void KeepShot(const QImage &image, const char *name);

// A window of 800 x 600 client pixels at 100 % over a drawing with one layer (black pen; name,
// fill and text height set by the test before SetUp); the drawing point (0, 0) lies at the
// client's centre.
class TDrawWndShotTest : public ::testing::Test {
protected:
    TDrawWndShotTest(const QString &layerName, quint32 brushColor, qint32 fontSize = 0);
    void SetUp() override;
    // Repaints, grabs and keeps the window.
    QImage Shot(const char *name);
    // Pixels of the drawing's rectangle (left, top, right, bottom in drawing units) that pass.
    int Count(const QImage &shot, const QRect &area, const std::function<bool(QRgb)> &pass) const;

    TDrawToolStateScope Tools;
    TVectPicture Picture;
    TDrawWndConfig Config;
    TLayer *Layer = nullptr;
    TDrawWnd Wnd;

private:
    QString FLayerName;
    quint32 FBrushColor;
    qint32 FFontSize;
};
