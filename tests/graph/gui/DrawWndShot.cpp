/*
 * Shows a drawing window over a one-layer picture and turns what it paints into images whose
 * pixels can be counted. SetUp must run first, because Count relies on the scale of 1 and the
 * centred zero point set there. Shot repaints before it grabs, and hands the image to KeepShot.
 */
#include "DrawWndShot.h"

#include <QApplication>
#include <QTest>

void KeepShot(const QImage &image, const char *name)
{
    const QByteArray dir = qgetenv("ZRG_SHOT_DIR");
    if (!dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

TDrawWndShotTest::TDrawWndShotTest(const QString &layerName, quint32 brushColor, qint32 fontSize)
    : FLayerName(layerName), FBrushColor(brushColor), FFontSize(fontSize)
{
}

void TDrawWndShotTest::SetUp()
{
    Layer = new TLayer();
    Layer->SetName(FLayerName);
    Layer->SetPenColor(0x000000);
    Layer->SetBrushColor(FBrushColor);
    if (FFontSize > 0)
        Layer->SetFontSize(FFontSize);
    Picture.AddLayer(Layer);
    Config.SetSnapOn(false);
    Wnd.SetDrawConfig(&Config);
    Wnd.SetPicture(&Picture);
    Wnd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Wnd));
    // The window's frame and bars are added on top, so the viewport itself gets 800 x 600.
    Wnd.resize(800 + Wnd.width() - Wnd.viewport()->width(), 600 + Wnd.height() - Wnd.viewport()->height());
    QApplication::processEvents();
    Wnd.Tools().ShowRect(TDrawRect{-400, -300, 400, 300});
}

QImage TDrawWndShotTest::Shot(const char *name)
{
    Wnd.RepaintNow();
    QImage shot = Wnd.grab().toImage();
    KeepShot(shot, name);
    return shot;
}

int TDrawWndShotTest::Count(const QImage &shot, const QRect &area, const std::function<bool(QRgb)> &pass) const
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            // The grab covers the whole window, hence the mapping from viewport to window.
            const QPoint at = Wnd.viewport()->mapTo(&Wnd, QPoint(x + 400, y + 300));
            if (shot.rect().contains(at) && pass(shot.pixel(at)))
                ++count;
        }
    return count;
}
