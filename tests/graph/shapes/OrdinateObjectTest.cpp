/*
 * Checks level marks, which show their height above or below a zero point, and the zero mark that
 * sets this point for its picture. The fixture's Put adds a mark to the active layer and calls
 * AfterInsert, through which values are worked out. Y grows downwards, so a value is the zero
 * point's Y minus the mark's Y, shown divided by 100. Later tests draw marks, as their height and
 * width come from the text measured while drawing.
 */
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/shapes/OrdinateObject.h"
#include "lib/numbers/UndefinedValues.h"
#include "lib/text/TextFormat.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// The decimal point for the time of a test.
struct TPointSeparator {
    // This initialiser runs before the constructor body, so it still gets the separator that was
    // valid before the test.
    const QChar Before = DecimalSeparator();
    TPointSeparator() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TPointSeparator() { SetDecimalSeparator(Before); }
};

// The order of the members matters: Layer is taken from Picture and must follow it. Separator
// comes first and is therefore restored last.
struct TOrdinateObjectTest : ::testing::Test {
    TPointSeparator Separator;
    TVectPicture Picture;
    TLayer *Layer = Picture.GetActiveLayer();

    template <class T> T *Put(qint32 x, qint32 y)
    {
        // The mark must be on its layer before AfterInsert, as a mark without a layer has no zero
        // point to measure from.
        auto *mark = new T(x, y);
        EXPECT_TRUE(Layer->AddObject(mark));
        mark->AfterInsert();
        return mark;
    }
};

TEST_F(TOrdinateObjectTest, WithoutAZeroPointAMarkShowsOnlyItsSign)
{
    TOrdinateObject loose(10, 20);
    loose.UpdateValue();
    EXPECT_EQ(loose.GetValue(), TOrdinateObject::KUndefined);
    EXPECT_EQ(loose.SignText(), QStringLiteral("+"));
    EXPECT_TRUE(loose.NumberText().isEmpty());
    // A mark on a layer needs a defined zero point as well, so this clears the picture's own
    // before the mark is added.
    Picture.SetZeroPoint(UndefInt, UndefInt);
    TOrdinateObject *mark = Put<TOrdinateObject>(0, 300);
    EXPECT_EQ(mark->GetValue(), TOrdinateObject::KUndefined);
    EXPECT_EQ(mark->SignText(), QStringLiteral("+"));
    EXPECT_TRUE(mark->NumberText().isEmpty());
}

TEST_F(TOrdinateObjectTest, TheZeroMarkSetsTheLevelOfEveryMarkOnItsLayer)
{
    TOrdinateObject *above = Put<TOrdinateObject>(0, 350);
    TOrdinateObject *below = Put<TOrdinateObject>(50, 620);
    TOrdinate0Object *zero = Put<TOrdinate0Object>(-100, 500);
    EXPECT_EQ(QPoint(Picture.GetZeroX(), Picture.GetZeroY()), QPoint(-100, 500));
    // 500 - 350 = 150 gives +1.50, and 500 - 620 = -120 gives -1.20. Both marks were added before
    // the zero mark, so inserting that one has to update them.
    EXPECT_EQ(above->GetValue(), 150);
    EXPECT_EQ(above->SignText() + above->NumberText(), QStringLiteral("+1.50"));
    EXPECT_EQ(below->SignText() + below->NumberText(), QStringLiteral("-1.20"));
    // Moving the zero mark recomputes them.
    zero->MoveRaw(0, -200);
    // The zero mark is now at Y = 300, which gives 300 - 350 = -50 and 300 - 620 = -320.
    zero->AfterInsert();
    EXPECT_EQ(above->GetValue(), -50);
    EXPECT_EQ(below->GetValue(), -320);
    // A second zero mark is refused by the layer that has one.
    auto second = std::make_unique<TOrdinate0Object>(0, 0);
    EXPECT_FALSE(Layer->AddObject(second.get()));
    EXPECT_EQ(second->GetLayer(), nullptr);
    EXPECT_EQ(Layer->Count(), 3);
    EXPECT_EQ(zero->GetObjClass(), 28);
    EXPECT_EQ(above->GetObjClass(), 29);
    // A zero mark moves also when locked.
    zero->SetLockedFlag(true);
    EXPECT_TRUE(zero->IsMovable());
    // The left side runs first, so the lock is set only after the mark has been asked once. The
    // check fails if the mark is still movable when locked.
    EXPECT_FALSE(above->IsMovable() && (above->SetLockedFlag(true), above->IsMovable()));
}

TEST_F(TOrdinateObjectTest, RecordsKeepTheOwnerIdAndTheExtent)
{
    TOrdinate0Object *zero = Put<TOrdinate0Object>(0, 100);
    TOrdinateObject *mark = Put<TOrdinateObject>(30, 40);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    TDrawDevice device(painter);
    // Drawing has to come before writing, because it sets the height and width that the record
    // keeps. The value 100 - 40 = 60 gives the text 0.60, and the width leaves room for one more
    // letter.
    mark->Draw(device, 1);
    const qint32 a = TextHeight(device, QStringLiteral("9"));
    EXPECT_EQ(mark->GetMarkHeight(), a);
    EXPECT_EQ(mark->GetMarkWidth(), TextWidth(device, QStringLiteral("0.60w")));
    painter.end();

    TObjectStream out;
    out.WriteObject(mark);
    out.WriteObject(zero);
    auto in = StreamOf(out.MemoryData());
    std::unique_ptr<TOrdinateObject> read(dynamic_cast<TOrdinateObject *>(in->ReadObject()));
    std::unique_ptr<TOrdinate0Object> readZero(dynamic_cast<TOrdinate0Object *>(in->ReadObject()));
    ASSERT_TRUE(read && readZero);
    EXPECT_EQ(in->BytesLeft(), 0);
    // The mark read back is on no layer, so its 60 can only come from the record.
    EXPECT_EQ(read->GetValue(), 60);
    EXPECT_EQ(read->GetStoredOwnerId(), -1);
    EXPECT_EQ(read->GetMarkHeight(), a);
    EXPECT_EQ(readZero->GetObjClass(), 28);
    // The mark's box: (X - a, Y - 2a) to (X + width, Y).
    EXPECT_EQ(read->DistanceTo(30 + 2, 40 - a), 0);
    EXPECT_EQ(read->DistanceTo(30, 40 + 7), 7);
    EXPECT_TRUE(read->IntersectsRect(QRect(QPoint(31, 30), QPoint(32, 31)), false));
    EXPECT_FALSE(read->HitRect(QRect(QPoint(31, 30), QPoint(32, 31))));
    EXPECT_TRUE(read->HitRect(QRect(QPoint(0, 0), QPoint(200, 200))));
    read->MirrorH(100);
    read->MirrorV(0);
    // Mirroring at 100 gives 2 * 100 - 30 = 170, and at 0 it turns 40 into -40.
    EXPECT_EQ(QPoint(read->GetX(), read->GetY()), QPoint(170, -40));
    std::unique_ptr<TStreamableObject> copy(mark->MakeCopy());
    EXPECT_EQ(static_cast<TOrdinateObject *>(copy.get())->GetValue(), 60);
}

TEST_F(TOrdinateObjectTest, DrawnMarkShowsSignAndNumber)
{
    Put<TOrdinate0Object>(0, 200);
    TOrdinateObject *mark = Put<TOrdinateObject>(60, 150);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        TDrawDevice device(painter);
        mark->Draw(device, 1);
    }
    const qint32 a = mark->GetMarkHeight();
    // The search for text below covers a - 1 rows, so a very small height would leave it next to
    // nothing to look at.
    ASSERT_GT(a, 2);
    EXPECT_NE(image.pixel(60, 150 - a / 2), QColor(Qt::white).rgb()); // the stem
    EXPECT_NE(image.pixel(60 + mark->GetMarkWidth() - 1, 150 - a), QColor(Qt::white).rgb()); // the underline
    bool text = false;
    // The search starts right of the stem and stops above the underline, so neither can pass for
    // text. Both loops end at the first pixel that is not white.
    for (int x = 62; x < 60 + mark->GetMarkWidth() && !text; ++x)
        for (int y = 150 - 2 * a; y < 150 - a - 1 && !text; ++y)
            text = image.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(text);
}

} // namespace
