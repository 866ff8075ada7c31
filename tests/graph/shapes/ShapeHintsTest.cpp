#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/objects/ShapeHints.h"
#include "graph/shapes/Connector.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/shapes/RelativePointObjects.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <memory>

namespace {

// The decimal point for the time of a test.
struct TPointSeparator {
    const QChar Before = DecimalSeparator();
    TPointSeparator() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TPointSeparator() { SetDecimalSeparator(Before); }
};

// Points (and the reference points and connectors built on them) name their class and position;
// lines add their offset (upwards positive) and length, rectangles their offset; all in metres
// from the drawing's zero point (Y upwards), then the layer; nothing without a layer.
TEST(ShapeHintsTest, PointsLinesAndRectanglesNameClassPositionAndLayer)
{
    TPointSeparator separator;
    TScopedValue lookup(ObjClassCaptionLookup(), [](qint32 c) { return QStringLiteral("K%1").arg(c); });
    TVectPicture picture;
    picture.SetZeroPoint(100, 200);
    struct Case {
        TGraphObject *Object;
        const char *Hint;
    };
    const Case cases[] = {
        {new TPointObject(350, 150), "K1  X=2.50  Y=0.50"},
        {new TRelativeConnectionPointObject(350, 150), "K34  X=2.50  Y=0.50"},
        {new TRelativeRotatePointObject(-50, 1234), "K39  X=-1.50  Y=-10.34"},
        {new TConnector(350, 150), "K41  X=2.50  Y=0.50"},
        {new TLineObject(350, 150, 650, -250), "K2  X=2.50  Y=0.50  dX=3.00  dY=4.00  L=5.00"},
        {new TLineObject(100, 200, 100, 333), "K2  X=0.00  Y=0.00  dX=0.00  dY=-1.33  L=1.33"},
        {new TRectangleObject(350, 150, 650, 550), "K5  X=2.50  Y=0.50  dX=3.00  dY=-4.00"},
    };
    TLayer *layer = picture.GetActiveLayer();
    for (const Case &c : cases) {
        std::unique_ptr<TGraphObject> owned(c.Object);
        EXPECT_TRUE(c.Object->GetBaseHint().isEmpty()) << c.Hint << " without a layer";
        layer->AddObject(owned.release());
        const QString tail = QStringLiteral("  Ebene: !B") + c.Object->LayerNameAndState() + QStringLiteral("!b");
        EXPECT_EQ(c.Object->GetBaseHint(), QString::fromLatin1(c.Hint) + tail);
    }
}

} // namespace
