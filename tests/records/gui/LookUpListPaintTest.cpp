// How look-up lists paint: the hot cell's frame, the gradient image column, the raised look and
// the shadows of bsEveryItem. Set ZRG_SCREENSHOTS to a folder to keep the pictures.
#include "platform/SystemColors.h"
#include "records/gui/LookUpBoxes.h"
#include "records/gui/LookUpList.h"
#include "records/lookups/LookUpEnvironment.h"
#include "records/lookups/LookUpItems.h"

#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QPixmap Glyph(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setBrush(color);
    p.setPen(Qt::black);
    p.drawEllipse(1, 1, 13, 13);
    return pixmap;
}

QImage Shot(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    return image;
}


class LookUpListPaintTest : public ::testing::Test {
protected:
    LookUpListPaintTest()
    {
        const Qt::GlobalColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
        const char *captions[] = {"Punkt", "Linie", "!BDreieck!b", "Rechteck", "Kreis", "Bogen"};
        for (int i = 0; i < 6; ++i) {
            Glyphs[i] = Glyph(colors[i]);
            TLookUpItem *item = LookUp.AddNewItem(QString::fromUtf8(captions[i]), QString(), i);
            item->SetGlyph(&Glyphs[i]);
        }
        LookUp.GetItem(3)->SetEnabled(false);
    }
    QPixmap Glyphs[6];
    TLookUp LookUp;
};

} // namespace

TEST_F(LookUpListPaintTest, FlatListFramesTheHotCellAndFillsTheImageColumn)
{
    TLookUpList list;
    list.SetStyle(TLookUpListStyle::lsFlat);
    list.SetColumns(2);
    list.SetLookUp(&LookUp);
    list.SetHotIndex(1);
    const QImage image = Shot(list, "lookup-flat");
    const QRect hot = list.ItemRect(1);
    // A highlight frame around the hot cell.
    EXPECT_EQ(image.pixelColor(hot.left(), hot.center().y()), SysQColor(13));
    EXPECT_EQ(image.pixelColor(hot.center().x(), hot.top()), SysQColor(13));
    // The image column of another cell is a gradient: lighter on the left than on the right.
    const QRect other = list.ItemRect(4);
    const int y = other.top() + 2;
    const QColor left = image.pixelColor(other.left() + 1, y);
    const QColor right = image.pixelColor(other.left() + list.Layout().PictureCellWidth - 2, y);
    EXPECT_GT(left.lightness(), right.lightness());
    // The one-pixel frame of the window in the button shadow colour.
    EXPECT_EQ(image.pixelColor(0, 0), SysQColor(16));
}

TEST_F(LookUpListPaintTest, RaisedListHighlightsTheHotCellAndEmbossesDisabledText)
{
    TLookUpList list;
    list.SetStyle(TLookUpListStyle::lsStandsrd);
    list.SetLookUp(&LookUp);
    list.SetHotIndex(2);
    const QImage image = Shot(list, "lookup-raised");
    const QRect hot = list.ItemRect(2);
    EXPECT_EQ(image.pixelColor(hot.right() - 1, hot.center().y()), SysQColor(13));
    // The disabled cell's text shows the highlight copy under the grey text.
    const QRect disabled = list.ItemRect(3);
    bool highlight = false, grey = false;
    for (int x = disabled.left() + list.Layout().PictureCellWidth; x < disabled.right(); ++x)
        for (int yy = disabled.top(); yy < disabled.bottom(); ++yy) {
            const QColor c = image.pixelColor(x, yy);
            highlight |= c == SysQColor(20) && SysQColor(20) != SysQColor(15);
            grey |= c == SysQColor(17);
        }
    EXPECT_TRUE(grey);
    if (SysQColor(20) != SysQColor(15)) {
        EXPECT_TRUE(highlight);
    }
}

TEST_F(LookUpListPaintTest, EveryItemBorderDrawsShadows)
{
    TLookUpList list;
    list.SetStyle(TLookUpListStyle::lsFlat);
    list.SetBorderStyle(TLookUpListBorderStyle::bsEveryItem);
    list.SetDisplayStyle(TDisplayStyle::dsCaption);
    list.SetLookUp(&LookUp);
    const QImage image = Shot(list, "lookup-everyitem");
    const QRect cell = list.ItemRect(0).adjusted(0, 0, -3, -3);
    EXPECT_EQ(image.pixelColor(cell.center().x(), cell.top() + cell.height()), SysQColor(16));
    EXPECT_EQ(image.pixelColor(cell.left() + cell.width(), cell.center().y()), SysQColor(16));
}

TEST_F(LookUpListPaintTest, ComboBoxShowsTheDisplayTextInItsEditPart)
{
    TLookUpComboBox box;
    box.resize(160, 26);
    box.SetDisplayStyle(TDisplayStyle::dsCaptionGlyph);
    box.SetLookUp(&LookUp);
    box.SetText(QStringLiteral("Linie"));
    const QImage image = Shot(box, "lookup-combo");
    // The green glyph of the chosen line is drawn in the edit part.
    bool green = false;
    for (int x = 0; x < image.width() / 2; ++x)
        for (int y = 0; y < image.height(); ++y)
            green |= image.pixelColor(x, y) == QColor(Qt::green);
    EXPECT_TRUE(green);
}
