/*
 * Grabs the picture widget with no block and a blank symbol, then checks pixel by pixel that it
 * shows a black frame around one plain colour.
 */
#include "catalogue/gui/CatPictureWnd.h"

#include "catalogue/catalogues/CustomCat.h"
#include "TestSupport.h"

#include <QImage>

namespace {

TEST(CatPictureWndTest, AnEmptySymbolShowsOnlyTheFrame)
{
    TCatPictureWnd view;
    view.resize(60, 40);
    view.SetBlock(nullptr, QStringLiteral("   "));
    EXPECT_EQ(view.Symbol(), QString()) << "kept trimmed";
    EXPECT_EQ(view.BlockItem(), nullptr);
    const QImage shot = view.grab().toImage();
    // The inside colour is sampled, not named, so the loop below proves evenness whatever the
    // background is.
    const QColor inside = shot.pixelColor(30, 20);
    for (const QPoint &p : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 39), QPoint(59, 39), QPoint(30, 0)})
        EXPECT_EQ(shot.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 59; ++x)
            ASSERT_EQ(shot.pixelColor(x, y), inside) << x << "," << y;
}

} // namespace
