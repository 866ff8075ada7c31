#include "graph/Layer.h"
#include "graph/VectPicture.h"
#include "graph/gui/CustomPictureWnd.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>

#include <climits>

namespace {

struct CustomPictureWndTest : ::testing::Test {
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TTestBox *Box = BoxOn(*Layer, 0, 0, 100, 60);
};

TEST_F(CustomPictureWndTest, ScaleStoresTheAbsoluteValue)
{
    TCustomPictureWnd view;
    const std::pair<qint32, qint32> cases[] = {{-200, 200}, {150, 150}, {0, 0}, {INT_MIN, 0}};
    for (const auto &[given, stored] : cases) {
        view.SetScale(given);
        EXPECT_EQ(view.Scale(), stored) << given;
    }
}

TEST_F(CustomPictureWndTest, AFixedScalePaintsAtThatZoomWithoutMargin)
{
    TCustomPictureWnd view;
    view.resize(101, 81);
    view.SetPicture(&Picture);
    view.SetScale(50);
    TPictureViewMapping mapping;
    ASSERT_TRUE(view.CurrentMapping(mapping));
    EXPECT_DOUBLE_EQ(mapping.Factor, 2.0);
    view.SetScale(0);
    ASSERT_TRUE(view.CurrentMapping(mapping));
    EXPECT_GT(mapping.Factor, 1.0) << "fitted with the 10 per cent margin";
    Picture.BeginUpdate();
    EXPECT_FALSE(view.CurrentMapping(mapping)) << "an updating picture is not painted";
    Picture.EndUpdate();
}

TEST_F(CustomPictureWndTest, AFreedPictureIsForgotten)
{
    TCustomPictureWnd view;
    auto picture = std::make_unique<TVectPicture>();
    view.SetPicture(picture.get());
    picture.reset();
    EXPECT_EQ(view.Picture(), nullptr);
    TPictureViewMapping mapping;
    EXPECT_FALSE(view.CurrentMapping(mapping));
    view.grab(); // paints the frame alone
}

TEST_F(CustomPictureWndTest, TheSamePictureSymbolDoesNotReload)
{
    TPictureWnd view;
    view.SetPictureSymbol(QStringLiteral("NOCAT.BLOCK")); // found nowhere: nothing shown
    EXPECT_EQ(view.Picture(), nullptr);
    EXPECT_EQ(view.toolTip(), QString(QChar(0x00A4)) + "NOCAT.BLOCK" + QChar(0x00A4));
    view.SetPicture(&Picture);
    view.SetPictureSymbol(QStringLiteral("NOCAT.BLOCK"));
    EXPECT_EQ(view.Picture(), &Picture);
    view.SetPictureSymbol(QStringLiteral("NOCAT.OTHER"));
    EXPECT_EQ(view.Picture(), nullptr);
}

TEST_F(CustomPictureWndTest, ThePictureIsPaintedInsideTheFrame)
{
    TCustomPictureWnd view;
    view.resize(120, 90);
    view.SetPicture(&Picture);
    const QImage empty = [&] {
        TCustomPictureWnd blank;
        blank.resize(120, 90);
        return blank.grab().toImage();
    }();
    const QImage shot = view.grab().toImage();
    shot.save(QStringLiteral("/tmp/w3-121a-picturewnd.png"));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::black)) << "the frame";
    EXPECT_NE(shot, empty) << "the box is drawn";
}

} // namespace
