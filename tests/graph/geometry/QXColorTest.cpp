/*
 * Checks that the base colour entry ignores a colour set on it and draws a fixed 16 by 16 glyph,
 * and that a colour entry keeps its values through a stream and its colour through a copy.
 */
#include "graph/geometry/QXColor.h"
#include "graph/GraphRegistration.h"
#include "lib/streams/ObjectStream.h"
#include "TestSupport.h"

#include <QPixmap>

namespace {

TEST(QXColorTest, TheBaseEntryAlwaysAnswersTheDefaultColour)
{
    TCustomQXColor base;
    base.SetColor(0x123456);
    EXPECT_EQ(base.GetColor(), 0x1FFFFFFF);
    const QImage glyph = base.GetGlyph()->toImage();
    ASSERT_EQ(glyph.size(), QSize(16, 16));
    // Three corners and a point on the bottom edge are black, the inside is magenta.
    for (const QPoint &p : {QPoint(0, 0), QPoint(15, 15), QPoint(15, 0), QPoint(7, 15)})
        EXPECT_EQ(glyph.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(glyph.pixelColor(7, 7), QColor(255, 0, 255));
}

TEST(QXColorTest, AColourEntryTravelsAsTheFieldValuesOfTheColourRecord)
{
    RegisterGraphClasses();
    TQXColor color;
    color.SetSymbol(QStringLiteral("ROT"));
    color.SetDescription(QStringLiteral("Rot der Vorlaufleitungen"));
    color.SetColor(0x0000FF);
    TObjectStream stream;
    stream.WriteObject(&color);
    // Writing leaves the stream behind the object, so reading starts again from 0.
    stream.SetPosition(0);
    auto read = stream.ReadObjectOf<TQXColor>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetColor(), 0x0000FF);
    EXPECT_EQ(read->GetSymbol(), QStringLiteral("ROT"));
    EXPECT_EQ(read->GetDescription(), QStringLiteral("Rot der Vorlaufleitungen"));
    std::unique_ptr<TQXColor> copy(CopyOf(*read));
    EXPECT_EQ(copy->GetColor(), 0x0000FF);
}

} // namespace
