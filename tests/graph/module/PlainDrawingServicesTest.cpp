/*
 * Exercises what the drawing layer offers to the controls: finding the picture object a hint text
 * names, and fitting and painting a vector picture in a pixel box. The calls go through the
 * installed DrawingServices() object, whose type the first test asserts before using it. A hint
 * carries an object's id as text, not a pointer, so a lookup can fail cleanly once the object is
 * gone.
 */
#include "controls/DrawingServices.h"
#include "controls/HintObjects.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/module/PlainDrawingServices.h"
#include "TestBox.h"

#include <QPainter>
#include "lib/streams/ObjectIds.h"
#include "TestSupport.h"

namespace {

TEST(PlainDrawingServicesTest, HintPicturesAreFoundByTheirObjectId)
{
    // Start-up installs the drawing layer's services.
    ASSERT_NE(dynamic_cast<TPlainDrawingServices *>(&DrawingServices()), nullptr);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    auto graphic = std::make_unique<TGraphicObject>(image);
    QObject other;
    const qint64 id = ObjectIdOf(graphic.get());
    struct TCase {
        QString Hint;
        bool Found;
        double Scale;
    };
    // QString::arg replaces %1 with the id and leaves %S2 as it is, so for id 7 the first row
    // reads @7%S2 between its signs. The second row has no closing sign and is still found.
    const TCase cases[] = {
        {QStringLiteral("Bild \u00A4@%1%S2\u00A4").arg(id), true, 2},
        {QStringLiteral("\u00A4@%1").arg(id), true, 1},
        {QStringLiteral("\u00A4@%1\u00A4").arg(ObjectIdOf(&other)), false, 1}, // no picture
        {QStringLiteral("\u00A4@abc\u00A4"), false, 1},
        {QStringLiteral("\u00A4@-5\u00A4"), false, 1},
        {QStringLiteral("\u00A4SYSPIC.Block\u00A4"), false, 1},
        {QStringLiteral("ohne"), false, 1},
    };
    for (const TCase &c : cases) {
        QObject *picture = nullptr;
        double scale = 0;
        EXPECT_EQ(DrawingServices().FindHintPictureObject(c.Hint, picture, scale), c.Found) << c.Hint.toStdString();
        EXPECT_EQ(picture, c.Found ? graphic.get() : nullptr) << c.Hint.toStdString();
        if (c.Found) {
            EXPECT_DOUBLE_EQ(scale, c.Scale);
        }
    }
    bool isBitmap = false;
    EXPECT_EQ(DrawingServices().GraphicImage(graphic.get(), isBitmap), image);
    EXPECT_TRUE(isBitmap);
    // The shared hint object shows the graphic in a box of the scale.
    TCustomQXHint *hint = HintObjectForText(cases[0].Hint);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->PictureBoxSize(), 260);
    // A freed graphic is never reached through its old id.
    const QString hintText = cases[0].Hint;
    // From here the id in the text belongs to a deleted object; both lookups must report nothing
    // instead of handing out a dangling pointer.
    graphic.reset();
    QObject *picture = nullptr;
    double scale = 0;
    EXPECT_FALSE(DrawingServices().FindHintPictureObject(hintText, picture, scale));
    EXPECT_EQ(HintObjectForText(hintText), nullptr);
}

TEST(PlainDrawingServicesTest, DrawingsAreFittedAndPaintedForTheControls)
{
    TVectPicture picture;
    // The colour value has red in its low byte, hence the QColor(255, 0, 0) expected below.
    TLayer *layer = BoxLayer(picture, QStringLiteral("A"), 0x0000FF);
    BoxOn(*layer, 0, 0, 2000, 1000);
    QObject other;
    TDrawingServices &services = DrawingServices();
    EXPECT_TRUE(services.IsVectPicture(&picture));
    EXPECT_FALSE(services.IsVectPicture(&other));
    // 5 per cent margin: 2000 x 1000 units into 105 pixels.
    EXPECT_EQ(services.FitRectToPicture(&picture, QRect(0, 0, 105, 105)), QRect(0, 0, 100, 50));
    EXPECT_EQ(services.FitRectToPicture(&other, QRect(0, 0, 105, 105)), QRect(0, 0, 105, 105));
    QImage image(105, 105, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        services.DrawVectPicture(&picture, painter, QRect(0, 0, 105, 105));
    }
    // The 100 x 50 image is centred in the 105 pixels and covers about rows 27 to 77, so row 52 is
    // red and row 5 stays white. Drawn at the top left it would be the other way round.
    EXPECT_EQ(image.pixelColor(52, 52), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(52, 5), QColor(Qt::white));
}

} // namespace
