/*
 * Checks how a drawing's extents map to a client area, as units per pixel plus an origin, and how
 * a symbol name and a scale are read out of marked text. The mapping tests turn units back into
 * pixels with (unit - Origin) / Factor. The fitting and parsing cases sit in tables, each row with
 * its expected result.
 */
#include "graph/module/PictureViewMapping.h"

#include "TestSupport.h"

#include <cmath>

namespace {

TEST(PictureViewMappingTest, FixedScaleIgnoresTheMarginAndCentresTheExtents)
{
    // 100 x 60 units in a client of 101 x 81 pixels (usable 100 x 80) at 50 per cent.
    const TPictureViewMapping m = PictureViewMapping(QRect(QPoint(0, 0), QPoint(100, 60)), QSize(101, 81), 50, 10);
    // At 50 per cent a pixel covers two units, and the margin of 10 must not enlarge that.
    // Centring asks for an origin of (-50, -50): (50 + 50) / 2 = 50 and (30 + 50) / 2 = 40.
    EXPECT_DOUBLE_EQ(m.Factor, 2.0);
    // The centre of the extents lands on the centre of the usable area.
    EXPECT_DOUBLE_EQ((50 - m.Origin.x()) / m.Factor, 50.0);
    EXPECT_DOUBLE_EQ((30 - m.Origin.y()) / m.Factor, 40.0);
}

TEST(PictureViewMappingTest, FittingTakesTheTighterAxisWidenedByTheMargin)
{
    const struct {
        QRect Extents;
        QSize Client;
        qint32 Margin;
        double Factor;
    } cases[] = {
        {QRect(QPoint(0, 0), QPoint(1000, 200)), QSize(101, 101), 10, 11.0},  // width decides
        {QRect(QPoint(0, 0), QPoint(200, 1000)), QSize(101, 101), 0, 10.0},   // height decides
        {QRect(QPoint(5, 5), QPoint(5, 5)), QSize(100, 100), 10, 0.11},       // a single point: 0.1 x 1.1
        {QRect(QPoint(-500, -500), QPoint(500, 500)), QSize(201, 101), 10, 11.0},
    };
    for (const auto &c : cases) {
        // Scale 0 selects fitting: in the last row the axes need 5 and 10 units per pixel, the
        // larger wins and 10 x 1.1 gives 11.
        const TPictureViewMapping m = PictureViewMapping(c.Extents, c.Client, 0, c.Margin);
        EXPECT_NEAR(m.Factor, c.Factor, 1e-9) << c.Extents.width() << " x " << c.Extents.height();
        const double usableW = c.Client.width() - 1, usableH = c.Client.height() - 1;
        const double centreX = (c.Extents.left() + c.Extents.right()) / 2.0;
        const double centreY = (c.Extents.top() + c.Extents.bottom()) / 2.0;
        // The tolerance is one drawing unit in pixels; at factor 0.11 that is about 9 pixels.
        EXPECT_NEAR((centreX - m.Origin.x()) / m.Factor, usableW / 2, 1.0 / m.Factor);
        EXPECT_NEAR((centreY - m.Origin.y()) / m.Factor, usableH / 2, 1.0 / m.Factor);
    }
}

TEST(SymbolReferenceTest, TheTextBetweenTheFirstTwoSignsNamesSymbolAndScale)
{
    const QChar sign(0x00A4);
    const struct {
        QString Text;
        bool Found;
        QString Symbol;
        double Scale;
    } cases[] = {
        {QString(sign) + "HK.A" + sign, true, "HK.A", 1.0},
        {"Heizkörper " + QString(sign) + "HK.A%s2.5" + sign + " rest", true, "HK.A", 2.5},
        {QString(sign) + "HK.A%S" + sign, true, "HK.A", 1.0},        // scale missing
        {QString(sign) + "HK.A%Sxyz" + sign, true, "HK.A", 1.0},     // scale undefined
        {QString(sign) + sign + "HK.A" + sign, false, "", 1.0},      // doubled sign
        {QString(sign) + "HK.A", false, "", 1.0},                    // not closed
        {"HK.A", false, "", 1.0},
    };
    for (const auto &c : cases) {
        // The starting values fit no row, so the scale must be reset to 1 even when nothing is
        // found; the symbol is compared after a match only.
        QString symbol = QStringLiteral("old");
        double scale = 7;
        EXPECT_EQ(ParseSymbolReference(c.Text, symbol, scale), c.Found) << c.Text.toStdString();
        if (c.Found)
            EXPECT_EQ(symbol, c.Symbol);
        EXPECT_DOUBLE_EQ(scale, c.Scale) << c.Text.toStdString();
    }
}

} // namespace
