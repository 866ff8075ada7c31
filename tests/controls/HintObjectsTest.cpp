/*
 * These tests follow a hint from its text to the painted picture. A reference between currency
 * signs is parsed into a name and a scale, the name is looked up through the drawing services, and
 * the resulting hint object first computes its rectangle and then paints into it. A fake service
 * records what is drawn, so sizes can be checked without the drawing layer. The last tests cover
 * markup hints without a picture and how long a hint stays on screen.
 */
#include "controls/HintObjects.h"
#include "FakeDrawingServices.h"
#include "lib/text/TextMarkup.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

struct TReferenceCase {
    const char *Text;
    bool Found;
    const char *Reference;
    double Scale;
};

TEST(HintReferenceTest, ParsesTheFirstReference)
{
    // A reference ends at the next sign or at the end of the text, and only the first one counts.
    // Signs inside !L, !C and !F markup are skipped, and an empty pair is no reference. The scale
    // may be a sum with a decimal comma, so 1+0,5 gives 1.5; one that cannot be evaluated, such as
    // abc or 1/0, gives 1.
    const TReferenceCase cases[] = {
        {"Text \u00A4SYSPIC.Block%S2\u00A4 mehr", true, "SYSPIC.Block", 2},
        {"Ende \u00A4SYSPIC.Block", true, "SYSPIC.Block", 1},
        {"\u00A4@12%S1+0,5\u00A4", true, "@12", 1.5},
        {"\u00A4A.B\u00A4 und \u00A4C.D%S3\u00A4", true, "A.B", 1},
        {"!LTerm\u00A4Verweis!l \u00A4SYSPIC.X\u00A4", true, "SYSPIC.X", 1},
        {"\u00A4X.Y%Sabc\u00A4", true, "X.Y", 1},
        {"!C255\u00A4rot!c !FArial\u00A4 \u00A4X.Y%S2\u00A4", true, "X.Y", 2},
        {"\u00A4X.Y%S1/0\u00A4", true, "X.Y", 1},
        {"Preis 5 \u00A4\u00A4 netto", false, "", 1},
        {"ohne Verweis", false, "", 1},
    };
    for (const auto &c : cases) {
        QString reference;
        // The odd start value shows that the parser sets the scale even when it finds no
        // reference.
        double scale = -7;
        EXPECT_EQ(ParseHintPictureReference(QString::fromUtf8(c.Text), reference, scale), c.Found) << c.Text;
        EXPECT_EQ(reference, QString::fromUtf8(c.Reference)) << c.Text;
        EXPECT_DOUBLE_EQ(scale, c.Scale) << c.Text;
    }
}

TEST(HintObjectTest, ScaleKeepsItsLimits)
{
    // Negative values and NaN fall back to 1, whereas 0 and values that are too small or too large
    // are moved to the nearest limit, 0.001 or 1000.
    const std::pair<double, double> cases[] = {{2, 2},        {-1, 1},       {std::nan(""), 1}, {0, 0.001},
                                               {0.0005, 0.001}, {2000, 1000}, {0.5, 0.5}};
    TCustomQXHint hint;
    for (const auto &[value, expected] : cases) {
        hint.SetScale(value);
        EXPECT_DOUBLE_EQ(hint.Scale(), expected) << value;
    }
    hint.SetScale(2.0);
    // The box side is 130 pixels times the scale, so 2 gives 260.
    EXPECT_EQ(hint.PictureBoxSize(), 260);
    hint.SetScale(0.0125); // 1.625 rounds to 2
    EXPECT_EQ(hint.PictureBoxSize(), 2);
}

// Scope comes first, so the fake is installed before the other members exist and removed after
// they are gone. The fake holds plain pointers to Block and Product. Only Block is registered as a
// drawable block; Product needs a picture item to show anything.
class HintObjectFixture : public ::testing::Test {
protected:
    TFakeDrawingScope Scope;
    TFakeCatItem Block;
    TFakeCatItem Product;
    QImage Canvas{800, 600, QImage::Format_ARGB32};
    void SetUp() override
    {
        Scope.Fake->Items[QStringLiteral("SYSPIC.Block")] = &Block;
        Scope.Fake->Items[QStringLiteral("CAT.Product")] = &Product;
        Scope.Fake->Blocks.insert(&Block, 1.0);
        Canvas.fill(Qt::white);
    }
    // Sizes and paints a hint; answers the size.
    QRect SizeAndPaint(const QString &text, int maxWidth = 1000)
    {
        TCustomQXHint *hint = HintObjectForText(text);
        // ASSERT_NE cannot be used in a function that returns a value, hence the separate check
        // and early return.
        EXPECT_NE(hint, nullptr);
        if (!hint)
            return {};
        QPainter painter(&Canvas);
        QRect rect;
        // Measuring takes the text without markup, while Paint gets the full text and the
        // rectangle computed here.
        hint->CalcHintRect(painter, maxWidth, rect, StripMarkup(text));
        hint->Paint(painter, rect, text);
        return rect;
    }
};

TEST_F(HintObjectFixture, BlockBoxFollowsTheScaleUpToThree)
{
    // The box is round(130 x scale) with the picture drawn 10 pixels inside it.
    const std::pair<const char *, int> cases[] = {{"%S2", 260}, {"%S5", 390}, {"", 130}, {"%S0,5", 65}};
    // For %S5 the scale is capped at 3: 130 x 3 = 390, and the picture is 370 wide. It starts at
    // 13 because the box itself begins 3 pixels inside the hint.
    for (const auto &[scale, box] : cases) {
        Scope.Fake->DrawnBlocks.clear();
        const QRect rect = SizeAndPaint(QStringLiteral("Kurz \u00A4SYSPIC.Block") + QString::fromLatin1(scale) +
                                        QStringLiteral("\u00A4"));
        ASSERT_EQ(Scope.Fake->DrawnBlocks.size(), 1) << scale;
        EXPECT_EQ(Scope.Fake->DrawnBlocks[0], QRect(13, 13, box - 20, box - 20)) << scale;
        EXPECT_GE(rect.width(), box + 6 + 10) << scale;
        EXPECT_EQ(rect.height(), std::max(box, 5) + 6) << scale;
    }
    // The preview flag is up only during the drawing call and is down again afterwards.
    EXPECT_TRUE(Scope.Fake->PreviewWhileDrawing);
    EXPECT_FALSE(DrawingServices().PicturePreviewActive);
}

TEST_F(HintObjectFixture, BoxIsFittedToTheBlockProportions)
{
    Scope.Fake->Blocks[&Block] = 2.0; // twice as wide as high
    const QRect rect = SizeAndPaint(QStringLiteral("\u00A4SYSPIC.Block%S2\u00A4"));
    ASSERT_EQ(Scope.Fake->DrawnBlocks.size(), 1);
    // 240 x 240 inside the box fitted to 240 x 120, the frame 10 pixels around it.
    EXPECT_EQ(Scope.Fake->DrawnBlocks[0].size(), QSize(240, 120));
    // The height follows the fitted picture, 120 + 2 x 10 = 140, while the width keeps the full
    // box of 260.
    EXPECT_EQ(rect.height(), 140 + 6);
    EXPECT_EQ(rect.width(), 260 + 6 + 10);
}

TEST_F(HintObjectFixture, PictureItemOfAnItemIsShown)
{
    TFakeCatItem pictureBlock;
    Scope.Fake->Blocks.insert(&pictureBlock, 1.0);
    Product.Picture = &pictureBlock;
    auto *hint = qobject_cast<TCatItemQXHint *>(HintObjectForText(QStringLiteral("\u00A4CAT.Product\u00A4")));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Item, &Product);
    // Product is no block itself, so its picture item is used. The answer is worked out at each
    // call: clearing Picture changes it for the hint object that already exists.
    EXPECT_EQ(hint->GetBlockItem(), &pictureBlock);
    Product.Picture = nullptr;
    EXPECT_EQ(hint->GetBlockItem(), nullptr);
    EXPECT_FALSE(hint->HasPicture());
}

TEST_F(HintObjectFixture, PictureObjectsAreFoundByTheirIdWhileTheyLive)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    auto picture = std::make_unique<TFakePicture>(false, image);
    const QString text = QStringLiteral("Bild \u00A4@%1%S2\u00A4").arg(ObjectIdOf(picture.get()));
    auto *hint = qobject_cast<TCatItemQXHint *>(HintObjectForText(text));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Item, nullptr);
    EXPECT_EQ(hint->Picture(), picture.get());
    EXPECT_DOUBLE_EQ(hint->Scale(), 2.0);
    // Once the picture is destroyed its id names nothing, so a new lookup fails, and the earlier
    // hint object answers null instead of a dangling pointer.
    picture.reset();
    EXPECT_EQ(HintObjectForText(text), nullptr);
    EXPECT_EQ(hint->Picture(), nullptr);
    // Numbers that name nothing and unknown catalogue references give no hint object.
    EXPECT_EQ(HintObjectForText(QStringLiteral("\u00A4@99999999\u00A4")), nullptr);
    // The fake reads the id as a decimal number, so 0x10 fails to convert and is looked up as 0.
    EXPECT_EQ(HintObjectForText(QStringLiteral("\u00A4@0x10\u00A4")), nullptr);
    EXPECT_EQ(HintObjectForText(QStringLiteral("\u00A4NOCAT.Nothing\u00A4")), nullptr);
}

TEST_F(HintObjectFixture, LongTextIsRewrappedBesideThePicture)
{
    const QString text = QStringLiteral("\u00A4SYSPIC.Block%S0.2\u00A4") +
                         QString(QStringLiteral("Wort ")).repeated(120);
    auto *hint = qobject_cast<TCatItemQXHint *>(HintObjectForText(text));
    ASSERT_NE(hint, nullptr);
    QPainter painter(&Canvas);
    QRect rect;
    hint->CalcHintRect(painter, 2000, rect, StripMarkup(text));
    // The limit shrank by a factor 0.8 per round until the hint is less than four times as wide
    // as high (or the text would get narrower than the box).
    EXPECT_LT(hint->TextWidthLimit(), 1000);
    // The fixed margins, 10 in width and 6 in height, are taken off so that the ratio is that of
    // the contents.
    const int width = rect.width() - 10, height = rect.height() - 6;
    EXPECT_TRUE(double(width) / height < 4 || hint->GetTextWidthLimit() < hint->PictureBoxSize());
}

TEST(MarkupHintTest, WideMarkupWrapsAtHalfTheMaximumWidth)
{
    QImage canvas(10, 10, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    const QString text = QStringLiteral("!BFett!b ") + QString(QStringLiteral("lang ")).repeated(60);
    QRect rect;
    ASSERT_TRUE(CalcMarkupHintRect(painter, 601, text, rect));
    TTextRect wrapped;
    // The tie at 300.5 goes to the even neighbour; rounding up would measure at 301.
    MarkupCalcRect(painter, StripMarkup(text), 1, wrapped, 300); // round(300.5) = 300
    EXPECT_EQ(rect, QRect(0, 0, wrapped.Right - wrapped.Left + 6, wrapped.Bottom - wrapped.Top + 2));
    EXPECT_LE(rect.width(), 306);
    // Narrow markup stays on one line.
    TTextRect single;
    // The greatest possible width rules out wrapping, which gives the size of a single line.
    MarkupCalcRect(painter, QStringLiteral("!BFett!b kurz"), 0, single, 0x7FFFFFFF);
    ASSERT_TRUE(CalcMarkupHintRect(painter, 601, QStringLiteral("!BFett!b kurz"), rect));
    EXPECT_EQ(rect.size(), QSize(single.Right - single.Left + 6, single.Bottom - single.Top + 2));
    // Plain text is left to the framework.
    EXPECT_FALSE(CalcMarkupHintRect(painter, 601, QStringLiteral("schlicht"), rect));
}

// Reading time is 25 ms per character, that is 40 characters a second, but at least 5000 ms. Four
// characters would need only 100 ms and get the minimum, while 400 need 10000.
TEST(MarkupHintTest, DisplayTimeFollowsTheReadingSpeed)
{
    EXPECT_EQ(HintDisplayTime(QStringLiteral("kurz")), 5000);
    EXPECT_EQ(HintDisplayTime(QString(400, QLatin1Char('x'))), 10000);
    // Markup does not count.
    EXPECT_EQ(HintDisplayTime(QStringLiteral("!B") + QString(240, QLatin1Char('x')) + QStringLiteral("!b")), 6000);
    // The optional arguments are the minimum time and the characters per second: 100 / 40 gives
    // 2.5 s, above the lowered minimum of 1000 ms.
    EXPECT_EQ(HintDisplayTime(QString(100, QLatin1Char('x')), 1000, 40), 2500);
}

} // namespace
