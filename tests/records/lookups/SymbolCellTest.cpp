/*
 * Checks that a symbol cell without a picture item is painted pixel for pixel like a list item
 * with the same text and glyph, and that without a glyph the text starts near the left edge.
 */
#include "DrawingTestHelpers.h"
#include "TestSupport.h"

#include "lib/system/DrawingHelpers.h"
#include "lib/text/TextMarkup.h"
#include "records/lookups/LookUpEnvironment.h"

#include <QImage>
#include <QPainter>

namespace {

TEST(ListItems, SymbolCellWithoutAPictureItemDrawsLikeAListItem)
{
    const QImage glyph = Strip(8, {Qt::red});
    QImage cell(100, 20, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        // The painter ends with this block, so drawing is finished before the image is compared.
        QPainter painter(&cell);
        painter.setPen(Qt::black);
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        DrawSymbolCell(painter, 4, QRect(0, 0, 100, 20), 0, 0, iaLeft, QStringLiteral("Wy"), nullptr, glyph);
    }
    EXPECT_EQ(cell, DrawItem(100, 20, 0, 0, 0, iaLeft, QStringLiteral("Wy"), glyph));
    // No picture: the text alone, at the left.
    const QImage textOnly = DrawItem(100, 20, 0, 0, 0, iaLeft, QStringLiteral("Wy"), QImage());
    EXPECT_TRUE(ColumnsWith(textOnly, qRgb(255, 0, 0)).isEmpty());
    EXPECT_LE(ColumnsWith(textOnly, qRgb(0, 0, 0), 100).first(), 8);
}

} // namespace
