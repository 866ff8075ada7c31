/*
 * Drives the sheet gluer from raw glue lines up to whole commands, using small painted images as
 * sheets. A sheet enters the gluer's list as an entry with its full picture, and placing it adds a
 * separate drawing object, the first one serving as the glued base. Glue then moves, turns and
 * scales a later sheet by one or two lines, while Execute runs the command held in CommandCode.
 * Results are read from the placed object, from its entry and from captured messages. The RIP
 * library's current image is shared state, overwritten by the helpers that encode or fetch pixels.
 */
#include "graph/geometry/Metafile.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/pictures/PicManCommandObject.h"
#include "graph/document/VectPicture.h"
#include "graph/pictures/PictureForGlueObject.h"
#include "graph/pictures/RIPLibrary.h"
#include "graph/module/DM_GraphPicturesGluer.h"
#include "graph/objects/GroupObject.h"
#include "graph/pictures/CatPictureForGlueBlockItem.h"
#include "lib/text/NumberedTexts.h"
#include "MessageCapture.h"
#include "TestSupport.h"

#include <QFile>
#include <QPainter>

#include <cmath>

namespace {

// The two blocks differ in size, colour and place, so a turned or shifted sheet can be told from
// the original. Integer division sets the sizes: 200 x 100 gives a mark of 66 x 33 and a grey
// block of 50 x 20 at (100, 50).
QImage Sheet(int w, int h, QColor mark = Qt::black)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 3, h / 3, mark);
    p.fillRect(w / 2, h / 2, w / 4, h / 5, Qt::darkGray);
    return image;
}

// Works out the expected position independently of the gluer. At 90 degrees an offset of (1, 0)
// becomes (0, 1), and the scale acts about the same point as the turn, so that point itself stays
// put.
QPointF Turned(QPointF p, QPointF about, double degrees, double scale)
{
    const double a = degrees * M_PI / 180.0;
    const QPointF d = p - about;
    return about + scale * QPointF(d.x() * std::cos(a) - d.y() * std::sin(a), d.x() * std::sin(a) + d.y() * std::cos(a));
}

class DM_GraphPicturesGluerTest : public TempDirTest {
protected:
    // Gluer is a member and is therefore built before this body runs; the classes are registered
    // before a test adds its first sheet.
    DM_GraphPicturesGluerTest() { RegisterGraphClasses(); }

    // Returns null when the image is not accepted as a sheet, which is why tests that use the
    // pointer at length assert it first.
    TPictureForGlueObject *PlaceNew(int w = 200, int h = 100)
    {
        TCatPictureForGlueBlockItem *entry = Gluer.AddSheetFromImage(Sheet(w, h));
        return entry ? Gluer.Place(entry) : nullptr;
    }
    // The file is closed when the local QFile goes out of scope, so the bytes are written out by
    // the time the caller uses the returned path.
    QString WriteFile(const char *name, const QByteArray &bytes)
    {
        QFile file(Path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // Encoding takes two library calls: the first makes the image current, the second saves the
    // current image to memory. QByteArray copies the bytes, so the result does not depend on the
    // library's buffer afterwards.
    static QByteArray Png(const QImage &image)
    {
        RIPCreateFromHBITMAP(image);
        const char *data = nullptr;
        qint32 count = 0;
        EXPECT_TRUE(RIPSaveMemory(&data, &count, "PNG"));
        return QByteArray(data, count);
    }
    // Loading replaces the library's current image, so the pixels are fetched right after it. Both
    // sides of a comparison are brought to RGB32, as QImage's equality also looks at the format.
    static QImage Pixels(const TPictureObject &picture)
    {
        EXPECT_TRUE(picture.Raster() && picture.Raster()->LoadIntoLibrary());
        return RIPCurrentImage().convertToFormat(QImage::Format_RGB32);
    }

    TDM_GraphPicturesGluer Gluer;
};

// Lines run from N on the new sheet to B on the base. In the quarter turn the shift is (100, 100),
// so N2 goes from (10, 0) to (110, 100), which is (10, 0) from the pivot. B2 is (0, 10) from it:
// 90 degrees at equal length. In the last case B2 is (0, -10) from the pivot, expected as 270 and
// not as -90.
TEST_F(DM_GraphPicturesGluerTest, GlueTransformOfOneAndTwoLines)
{
    struct Case {
        const char *Name;
        std::vector<QLineF> Lines;
        QPointF Shift;
        double Angle, Scale;
    };
    const Case cases[] = {
        {"one line moves only", {QLineF(10, 10, 110, 60)}, QPointF(100, 50), 0, 1},
        {"parallel lines of equal length", {QLineF(0, 0, 50, 0), QLineF(0, 80, 50, 80)}, QPointF(50, 0), 0, 1},
        {"second line twice as long on the base", {QLineF(0, 0, 100, 0), QLineF(0, 50, 100, 100)}, QPointF(100, 0), 0, 2},
        {"quarter turn", {QLineF(0, 0, 100, 100), QLineF(10, 0, 100, 110)}, QPointF(100, 100), 90, 1},
        {"turn the other way lands in 0-360", {QLineF(0, 0, 100, 100), QLineF(10, 0, 100, 90)}, QPointF(100, 100), 270,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const TGlueTransform t = TDM_GraphPicturesGluer::GlueTransformOf(c.Lines);
        EXPECT_EQ(t.Shift, c.Shift);
        EXPECT_EQ(t.Pivot, c.Lines.front().p2());
        EXPECT_NEAR(t.Angle, c.Angle, 1e-9);
        EXPECT_NEAR(t.Scale, c.Scale, 1e-9);
        // N2 lands on B2.
        if (c.Lines.size() == 2) {
            // The shift has to come first: the pivot is B1, which is where N1 lies only once the
            // sheet has been shifted. Turning before shifting would need another centre.
            const QPointF n2 = Turned(c.Lines[1].p1() + t.Shift, t.Pivot, t.Angle, t.Scale);
            EXPECT_NEAR(n2.x(), c.Lines[1].x2(), 1e-6);
            EXPECT_NEAR(n2.y(), c.Lines[1].y2(), 1e-6);
        }
    }
}

// One line gives a point to move to but no direction or length to compare, so turn and scale must
// stay at 0 and 1.
TEST_F(DM_GraphPicturesGluerTest, OneGlueLineOnlyMovesTheNewSheet)
{
    TPictureForGlueObject *base = PlaceNew();
    TPictureForGlueObject *sheet = PlaceNew();
    ASSERT_TRUE(base && sheet);
    // The first sheet placed counts as glued at once, without a glue line; the second waits,
    // unglued, 500 units to the right of it.
    EXPECT_TRUE(base->Glued());
    EXPECT_EQ(sheet->GroupState(), 1);
    EXPECT_EQ(sheet->GetX(), base->GetEndX() + 500);
    // Copied before gluing because Glue changes the placed object itself.
    const QRect before(sheet->GetX(), sheet->GetY(), sheet->GetDX(), sheet->GetDY());
    // Drawn from the base to the new sheet: the line is turned round.
    const QPointF b1(150, 40), n1(sheet->GetX() + 20, sheet->GetY() + 10);
    TMessageCapture messages;
    EXPECT_EQ(Gluer.Glue({QLineF(b1, n1)}), 0);
    EXPECT_TRUE(messages.Requests.isEmpty());
    // With n1 at 20, 10 inside the sheet and b1 at (150, 40), the corner must end at (130, 30),
    // wherever the sheet was placed. Had the line not been turned round, the sheet would move the
    // opposite way.
    EXPECT_EQ(QPoint(sheet->GetX(), sheet->GetY()), before.topLeft() + (b1 - n1).toPoint());
    EXPECT_EQ(QSize(sheet->GetDX(), sheet->GetDY()), before.size());
    EXPECT_TRUE(sheet->Glued());
    EXPECT_EQ(sheet->Entry()->State(), TCatPictureForGlueBlockItem::gsGlued);
    EXPECT_EQ(sheet->Entry()->Turn, 0);
    EXPECT_EQ(sheet->Entry()->ScaleX, 1);
}

// From N1 to N2 is (100, 0) on the sheet and from B1 to B2 is (0, 150) on the base, so the sheet
// must turn by 90 and grow by 150 / 100 = 1.5.
TEST_F(DM_GraphPicturesGluerTest, TwoGlueLinesOfDifferentLengthsMoveTurnAndScale)
{
    PlaceNew(400, 300);
    TPictureForGlueObject *sheet = PlaceNew();
    ASSERT_TRUE(sheet);
    const QPointF corner0(sheet->GetX(), sheet->GetY());
    const QLineF line1(QPointF(sheet->GetX() + 10, sheet->GetY() + 10), QPointF(100, 100));
    const QLineF line2(QPointF(sheet->GetX() + 110, sheet->GetY() + 10), QPointF(100, 250));
    const TGlueTransform t = TDM_GraphPicturesGluer::GlueTransformOf({line1, line2});
    // Asserted, not just expected, because the corner position further down is calculated from
    // this transform.
    ASSERT_NEAR(t.Angle, 90, 1e-9);
    ASSERT_NEAR(t.Scale, 1.5, 1e-9);

    EXPECT_EQ(Gluer.Glue({line1, line2}), 0);
    EXPECT_NEAR(sheet->Entry()->Turn, 90, 1e-9);
    EXPECT_NEAR(sheet->Entry()->ScaleX, 1.5, 1e-9);
    EXPECT_NEAR(sheet->Entry()->ScaleY, 1.5, 1e-9);
    // The sheet's first corner went where the glue transform takes it; both N ends reach B.
    const QPointF expected = Turned(corner0 + t.Shift, t.Pivot, t.Angle, t.Scale);
    // The corner is not an end of either line, so it shows that the whole sheet followed the
    // transform and not just the two glue points.
    const QPointF actual = sheet->CornerPolygon().at(0);
    EXPECT_NEAR(actual.x(), expected.x(), 1.0);
    EXPECT_NEAR(actual.y(), expected.y(), 1.0);
    // A 200 x 100 sheet turned by 90 and scaled by 1.5 spans 150 x 300.
    EXPECT_NEAR(std::abs(sheet->GetDX()), 150, 1);
    EXPECT_NEAR(std::abs(sheet->GetDY()), 300, 1);
}

// A refusal must return the text number, show one message and leave the sheet where it was, still
// unglued.
TEST_F(DM_GraphPicturesGluerTest, GlueLinesThatDoNotJoinTwoSheetsAreRefused)
{
    PlaceNew();
    TPictureForGlueObject *sheet = PlaceNew();
    ASSERT_TRUE(sheet);
    const QPointF on(sheet->GetX() + 20, sheet->GetY() + 20), onToo(sheet->GetX() + 60, sheet->GetY() + 50);
    struct Case {
        const char *Name;
        std::vector<QLineF> Lines;
    };
    // Offsets of (1, 1) make a line about 1.41 long, below the limit of 2. Two lines starting at
    // one point have no distance between their N ends, so a scale would be a division by zero; the
    // finite check on ScaleX at the end of the loop covers that.
    const Case cases[] = {
        {"both ends miss every unglued sheet", {QLineF(10, 10, 50, 50)}},
        {"ends closer than 2 units", {QLineF(on, on + QPointF(1, 1))}},
        {"coincident ends of the second line", {QLineF(on, QPointF(10, 10)), QLineF(onToo, onToo)}},
        {"both ends on the new sheet", {QLineF(on, onToo)}},
        {"second line misses the new sheet", {QLineF(on, QPointF(10, 10)), QLineF(20, 20, 60, 60)}},
        {"both lines start at the same point", {QLineF(on, QPointF(10, 10)), QLineF(on, QPointF(40, 40))}},
    };
    // Taken once, ahead of the loop, so that a small shift left by one refused case would also
    // show in the cases after it.
    const QRect before(sheet->GetX(), sheet->GetY(), sheet->GetDX(), sheet->GetDY());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew per case, since OnlyEntry expects a single message.
        TMessageCapture messages;
        EXPECT_EQ(Gluer.Glue(c.Lines), TDM_GraphPicturesGluer::KGlueLinesText);
        EXPECT_EQ(messages.OnlyEntry(), 2682);
        EXPECT_EQ(QRect(sheet->GetX(), sheet->GetY(), sheet->GetDX(), sheet->GetDY()), before);
        EXPECT_FALSE(sheet->Glued());
        EXPECT_TRUE(std::isfinite(sheet->Entry()->ScaleX));
    }
}

// With one sheet left there is no doubt which becomes the base, so it is glued at once. With two
// left neither is chosen, and the first stays unglued.
TEST_F(DM_GraphPicturesGluerTest, TakingOffTheBaseMakesASingleUngluedSheetTheBase)
{
    struct Case {
        const char *Name;
        int Others;
        bool NewBase;
    };
    for (const Case &c : {Case{"one other sheet", 1, true}, Case{"two other sheets", 2, false}}) {
        SCOPED_TRACE(c.Name);
        // Both cases use the same gluer, and the first PlaceNew of a case makes a base only when
        // nothing is placed yet.
        Gluer.Clear();
        TPictureForGlueObject *base = PlaceNew();
        std::vector<TPictureForGlueObject *> others;
        for (int i = 0; i < c.Others; ++i)
            others.push_back(PlaceNew());
        // Fetched beforehand: taking off frees the placed object, so base must not be used after
        // that, while the entry stays in the list.
        TCatPictureForGlueBlockItem *baseEntry = base->Entry();
        // Turned first, so that the check for a Turn of 0 also covers a sheet that was rotated
        // before it was taken off.
        base->RotateAbout(0, 0, 30);
        Gluer.TakeOff(baseEntry);
        EXPECT_EQ(baseEntry->Placed(), nullptr);
        EXPECT_EQ(baseEntry->State(), TCatPictureForGlueBlockItem::gsUnglued);
        EXPECT_EQ(baseEntry->Turn, 0);
        EXPECT_EQ(Gluer.Placed().size(), size_t(c.Others));
        EXPECT_EQ(others.front()->Glued(), c.NewBase);
    }
}

// Follows the group through its life: none at first, made with the base, joined on gluing, left on
// taking off and freed by Clear.
TEST_F(DM_GraphPicturesGluerTest, TheGluedSheetsAreTheMembersOfOneGroupOnTheGroupLayer)
{
    // Asks for the group at each call, as it can appear and vanish during the test, and yields an
    // empty list when there is none.
    const auto members = [this] {
        TGroupObject *group = Gluer.GlueGroup();
        return group ? group->Members() : std::vector<TGraphObject *>{};
    };
    EXPECT_EQ(Gluer.GlueGroup(), nullptr);
    TPictureForGlueObject *base = PlaceNew();
    TPictureForGlueObject *sheet = PlaceNew();
    ASSERT_NE(Gluer.GlueGroup(), nullptr);
    EXPECT_EQ(Gluer.VectPicture()->GroupLayer()->Count(), 1);
    EXPECT_EQ(Gluer.GlueGroup()->GetLayer(), Gluer.VectPicture()->GroupLayer());
    // The second sheet is placed already but not glued, so it must not be a member yet.
    EXPECT_EQ(members(), std::vector<TGraphObject *>{base});
    EXPECT_EQ(base->GetGroup(), Gluer.GlueGroup());

    ASSERT_EQ(Gluer.Glue({QLineF(QPointF(150, 40), QPointF(sheet->GetX() + 20, sheet->GetY() + 10))}), 0);
    EXPECT_EQ(members(), (std::vector<TGraphObject *>{base, sheet}));
    EXPECT_EQ(Gluer.GluedCount(), 2);
    // The group's box follows its sheets (a margin of a few units for their frames).
    Gluer.RebuildAll();
    const QRect extents = Gluer.Extents();
    const QRect box(Gluer.GlueGroup()->GetX(), Gluer.GlueGroup()->GetY(), Gluer.GlueGroup()->GetWidth(),
                    Gluer.GlueGroup()->GetHeight());
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(extents)) << box.x() << " " << box.width();
    // The containment check alone would pass for a box of any greater size; these upper limits
    // keep it within 10 units of the sheets.
    EXPECT_LE(box.width(), extents.width() + 10);
    EXPECT_LE(box.height(), extents.height() + 10);

    // A sheet taken off leaves the group; clearing frees the group.
    Gluer.TakeOff(sheet->Entry());
    EXPECT_EQ(members(), std::vector<TGraphObject *>{base});
    Gluer.Clear();
    EXPECT_EQ(Gluer.GlueGroup(), nullptr);
    EXPECT_EQ(Gluer.VectPicture()->GroupLayer()->Count(), 0);
    // The next first sheet starts a new group.
    EXPECT_TRUE(PlaceNew()->Glued());
}

TEST_F(DM_GraphPicturesGluerTest, TakingOffAsksAndNoKeepsTheSheet)
{
    TPictureForGlueObject *sheet = PlaceNew();
    qint64 asked = 0;
    // The callback writes to the local variable asked, so it is meant for calls made while the
    // test body runs. Returning false stands for the answer No.
    Gluer.Confirm = [&](qint64 text) {
        asked = text;
        return false;
    };
    Gluer.TakeOff(sheet->Entry());
    EXPECT_EQ(asked, TDM_GraphPicturesGluer::KTakeOffText);
    EXPECT_EQ(Gluer.Placed().size(), 1u);
}

// Turning already turned pixels again would blur them and enlarge the picture. A 120 x 80 sheet at
// 60 degrees spans about 129 x 144, but turning the 144 x 129 box of a first 30 degrees by another
// 30 would span about 189 x 184.
TEST_F(DM_GraphPicturesGluerTest, TurningTheSetTwiceTurnsThePixelsOnceFromTheFullSheet)
{
    TPictureForGlueObject *first = PlaceNew(120, 80);
    TPictureForGlueObject *second = PlaceNew(90, 60);
    ASSERT_TRUE(first && second);
    for (int i = 0; i < 2; ++i) {
        // Set again in each pass because Execute puts the code back to gcNone.
        Gluer.CommandCode = gcRotate;
        Gluer.Angle = 30;
        EXPECT_EQ(Gluer.Execute(), 0);
        EXPECT_EQ(Gluer.CommandCode, gcNone);
    }
    for (TPictureForGlueObject *sheet : {first, second}) {
        EXPECT_DOUBLE_EQ(sheet->Entry()->Turn, 60);
        TPictureObject once;
        // The reference is a copy, so turning it leaves the entry's full sheet untouched for the
        // size check at the end.
        CopyPictureInto(*sheet->Entry()->FullSheet(), once);
        ASSERT_TRUE(once.RotateRaster(60));
        EXPECT_EQ(Pixels(*sheet), Pixels(once));
        EXPECT_EQ(QSize(sheet->GetDX(), sheet->GetDY()), QSize(once.GetDX(), once.GetDY()));
    }
    // The full sheets stay as loaded.
    EXPECT_EQ(first->Entry()->FullSheet()->GraphicSize(), QSize(120, 80));
}

TEST_F(DM_GraphPicturesGluerTest, ScalingTheSetKeepsTheCentreOfTheUnion)
{
    PlaceNew(200, 100);
    PlaceNew(300, 150);
    // The line is 100 units long and is declared to measure 2 m. At 100 units to the metre that is
    // 200 / 100, a factor of 2.
    Gluer.SetCommandLines({QLineF(0, 0, 100, 0)});
    Gluer.CommandCode = gcScaleH;
    Gluer.HDimMetres = 2;
    Gluer.ScaleProp = true;
    // Execute first moves the drawing to the origin; the centre is taken after that.
    const QRect before = Gluer.Extents();
    EXPECT_EQ(Gluer.Execute(), 0);
    const QRect after = Gluer.Extents();
    // Positions and sizes are whole units, and QRect's centre is rounded too, so a few units of
    // difference are allowed.
    EXPECT_NEAR(after.center().x(), before.center().x(), 2);
    EXPECT_NEAR(after.center().y(), before.center().y(), 2);
    EXPECT_NEAR(after.width(), 2 * before.width(), 4);
    for (const auto &sheet : Gluer.Placed())
        EXPECT_DOUBLE_EQ(sheet->Entry()->ScaleX, 2);
}

TEST_F(DM_GraphPicturesGluerTest, ScalingChecksTheLineAndTheLimit)
{
    PlaceNew(20000, 100);
    TMessageCapture messages;
    // A line of one unit is too short to scale by. The flag picks the direction measured, and each
    // direction has its own message number.
    EXPECT_EQ(Gluer.ScaleSet(QLineF(0, 0, 1, 0), true, 2, true), 2712);
    EXPECT_EQ(Gluer.ScaleSet(QLineF(0, 0, 0, 1), false, 2, true), 2713);
    // 200 units typed as 4 m would make the sheet 40000 wide.
    Gluer.Confirm = [](qint64) { return true; };
    // Drops what the two refusals above may have left, so that OnlyEntry sees just the message
    // about the limit.
    messages.Requests.clear();
    // A result of 0 does not mean that the sheet was scaled: the limit is reported by a message,
    // and the width checked below is still 20000 although Confirm answers yes.
    EXPECT_EQ(Gluer.ScaleSet(QLineF(0, 0, 200, 0), true, 4, true), 0);
    ASSERT_EQ(messages.OnlyEntry(), 2714);
    EXPECT_EQ(messages.Requests[0].Args, (QVariantList{320, 320}));
    EXPECT_EQ(Gluer.Placed().front()->GetDX(), 20000);
}

TEST_F(DM_GraphPicturesGluerTest, FilesThatAreNoRasterOrUnreadableAreReportedAndSkipped)
{
    TMetafileDevice device(TMetafileDevice::mkEnhanced, QSize(40, 30), 96, 10);
    {
        // The inner block ends the painter before Bytes is called, so the recording is finished
        // when it is written to the file.
        QPainter p(&device);
        p.drawRect(2, 2, 30, 20);
    }
    const QString emf = WriteFile("plan.emf", device.Bytes());
    // Starts like a PNG but goes on as plain text, so it must fail on loading rather than on its
    // kind. The length of 15 covers the whole literal.
    const QString broken = WriteFile("broken.png", QByteArray("\x89PNG not really", 15));
    const QString good = WriteFile("good.png", Png(Sheet(60, 40)));

    TMessageCapture messages;
    // The result counts the sheets added, not the files given. One bad file must not stop those
    // after it, and the messages come in the order of the files.
    EXPECT_EQ(Gluer.AddSheetsFromFiles({emf, broken, good}), 1);
    ASSERT_EQ(messages.Requests.size(), 2);
    EXPECT_EQ(messages.Requests[0].Number & 0xFFFF, TDM_GraphPicturesGluer::KNotRasterText);
    EXPECT_TRUE(messages.Requests[0].Text.contains(emf));
    EXPECT_EQ(messages.Requests[1].Number & 0xFFFF, TDM_GraphPicturesGluer::KSheetLoadFailedText);
    EXPECT_TRUE(messages.Requests[1].Text.contains(QStringLiteral("broken.png")));
    ASSERT_EQ(Gluer.Sheets().size(), 1u);
    TCatPictureForGlueBlockItem *entry = Gluer.Sheet(0);
    // Numbered in the order chosen.
    EXPECT_EQ(entry->GetSymbol(), QStringLiteral("3"));
    EXPECT_EQ(entry->FullSheet()->RipPaintModeF, 3);
    EXPECT_EQ(entry->FullSheet()->GraphicSize(), QSize(60, 40));
}

TEST_F(DM_GraphPicturesGluerTest, ClipboardSheetsGetUniqueNamesAndAReducedPreview)
{
    // Noise, so that the sheet's data exceed the 10000 bytes below which nothing is reduced.
    QImage noisy(900, 600, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run. The multiplication is meant to wrap, which
    // is well defined for unsigned numbers.
    quint32 seed = 12345;
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noisy.setPixel(x, y, seed >> 8);
        }
    TCatPictureForGlueBlockItem *a = Gluer.AddSheetFromImage(noisy);
    TCatPictureForGlueBlockItem *b = Gluer.AddSheetFromImage(Sheet(50, 40));
    ASSERT_TRUE(a && b);
    const QString base = LoadNumberedText(3598);
    EXPECT_EQ(a->GetSymbol(), base + QStringLiteral(" 1"));
    EXPECT_EQ(b->GetSymbol(), base + QStringLiteral(" 2"));
    EXPECT_EQ(a->FullSheet()->GraphicSize(), QSize(900, 600));
    // The width is brought to 200 and the height follows in proportion: 600 * 200 / 900 = 133.3,
    // cut to 133.
    EXPECT_EQ(a->Preview()->GraphicSize(), QSize(200, 133));
    EXPECT_EQ(a->Preview()->GetPicFormat(), pfJPG);
    // A placed sheet cannot be deleted; an unplaced one can.
    Gluer.Place(a);
    EXPECT_FALSE(Gluer.DeleteSheets({0}));
    // True here although sheet 0 is placed and stays: the call deletes what it can, and just the
    // unplaced sheet 1 goes.
    EXPECT_TRUE(Gluer.DeleteSheets({0, 1}));
    EXPECT_EQ(Gluer.Sheets().size(), 1u);
    EXPECT_EQ(Gluer.Sheet(0), a);
}

// The entry outlives its placed object, so its link has to be cleared when that object goes;
// otherwise it would point to freed memory.
TEST_F(DM_GraphPicturesGluerTest, DestroyingAPlacedSheetClearsTheEntrysLink)
{
    TPictureForGlueObject *sheet = PlaceNew();
    TCatPictureForGlueBlockItem *entry = sheet->Entry();
    ASSERT_EQ(entry->Placed(), sheet);
    Gluer.TakeOff(entry);
    EXPECT_EQ(entry->Placed(), nullptr);
    EXPECT_TRUE(entry->CanEditEntry());
}

TEST_F(DM_GraphPicturesGluerTest, PlacedSheetsAndCommandLinesLiveOnTheGluingDrawing)
{
    TPictureForGlueObject *base = PlaceNew();
    TPictureForGlueObject *sheet = PlaceNew();
    ASSERT_TRUE(base && sheet);
    EXPECT_EQ(base->GetLayer(), Gluer.SheetLayer());
    EXPECT_EQ(Gluer.SheetLayer()->GetVectPicture(), Gluer.VectPicture());
    EXPECT_EQ(Gluer.Placed(), (std::vector<TPictureForGlueObject *>{base, sheet}));
    EXPECT_EQ(Gluer.SheetAt(QPointF(sheet->GetX() + 5, sheet->GetY() + 5)), sheet);
    // New sheets are placed 500 units apart, so 100 past the base's end lies in the gap between
    // the two.
    EXPECT_EQ(Gluer.SheetAt(QPointF(base->GetEndX() + 100, 5)), nullptr);
    EXPECT_FALSE(Gluer.VectPicture()->GetUndoEnabled());

    // A glue line drawn anew takes the place of its own kind and keeps the other; another command
    // line clears both.
    const auto draw = [&](qint32 code, QPoint at) {
        TPicManCommandObject *line = Gluer.NewCommandLine(at, code);
        if (!line)
            return false;
        line->SetDX(40);
        return Gluer.CommandLayer()->AddObject(line);
    };
    EXPECT_TRUE(draw(gcGlueLine2, QPoint(10, 20)));
    EXPECT_TRUE(draw(gcGlueLine1, QPoint(30, 40)));
    EXPECT_TRUE(draw(gcGlueLine1, QPoint(50, 60)));
    ASSERT_EQ(Gluer.CommandLines().size(), 2u);
    EXPECT_EQ(Gluer.CommandLines()[0], QLineF(50, 60, 90, 60));
    EXPECT_EQ(Gluer.CommandLines()[1], QLineF(10, 20, 50, 20));
    EXPECT_FALSE(draw(gcRotate, QPoint(0, 0)));
    EXPECT_TRUE(draw(gcScaleH, QPoint(5, 5)));
    EXPECT_EQ(Gluer.CommandLines(), (std::vector<QLineF>{QLineF(5, 5, 45, 5)}));

    // Executing moves the lines with the sheets and removes them afterwards.
    Gluer.CommandCode = gcGlueLine2;
    // The two N ends and the two B ends are both 80 apart in the same direction, so this glue
    // moves the sheet without turning or scaling it.
    Gluer.SetCommandLines({QLineF(sheet->GetX() + 5, 10, 150, 10), QLineF(sheet->GetX() + 5, 90, 150, 90)});
    EXPECT_EQ(Gluer.Execute(), 0);
    EXPECT_EQ(Gluer.CommandLayer()->Count(), 0);
    EXPECT_TRUE(sheet->Glued());

    // Taking off frees the placed copy from the drawing; clearing empties the drawing.
    Gluer.TakeOff(sheet->Entry());
    EXPECT_EQ(Gluer.SheetLayer()->Count(), 1);
    Gluer.Clear();
    EXPECT_EQ(Gluer.SheetLayer()->Count(), 0);
    EXPECT_TRUE(Gluer.Sheets().empty());
}

} // namespace
