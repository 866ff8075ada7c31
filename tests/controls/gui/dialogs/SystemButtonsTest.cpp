/*
 * Tests the building of button rows from a kind number or a list of codes, their sizes and their
 * placement on a form, and then the message panel with its picture, background and wrapped text.
 * The button tests follow the same course: add the buttons, measure them and arrange them. Text
 * widths depend on the font, so expected positions are worked out from the measured buttons and
 * only margins, gaps and minimum sizes are fixed numbers.
 */
#include "controls/gui/dialogs/CustomMessage.h"
#include "controls/gui/dialogs/SystemButtons.h"
#include "TestSupport.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <utility>
#include <vector>

namespace {

// Reads the captions in the order the buttons were added, so a comparison with the result also
// checks that order.
QStringList Captions(const TSystemButtonsCreator &creator)
{
    QStringList captions;
    for (int i = 0; i < creator.Count(); ++i)
        captions << creator.Button(i)->text();
    return captions;
}

TEST(SystemButtonsTest, StandardButtonsByKind)
{
    // The lowest hex digit picks the buttons: 0x04 here and 0x14 in the message window test both
    // give Ja and Nein. An empty text stands for a kind without standard buttons.
    const struct {
        quint32 Kind;
        const char *Captions;
    } cases[] = {
        {0x00, "OK"},
        {0x41, "OK,Abbrechen"},
        {0x02, "Unterbrechen,Wiederholen,Ignorieren"},
        {0x23, "Ja,Nein,Abbrechen"},
        {0x04, "Ja,Nein"},
        {0x05, "Wiederholen,Abbrechen"},
        {0x06, "Ja,Nein,Überspringen,Abbrechen"},
        {0x07, "Ja,Nein,Überspringen,Alle überspringen,Abbrechen"},
        {0x08, "Ja,Nein,Ignorieren,Alle Ignorieren,Abbrechen"},
        {0x09, "Ja,Ja für alle,Nein,Nein für alle,Abbrechen"},
        {0x0A, "Ja,Ja für alle,Nein,Nein für alle,Überspringen,Abbrechen"},
        {0x0B, "Ja,Ja für alle,Nein,Nein für alle,Überspringen,Alle überspringen,Abbrechen"},
        {0x0C, "Ja,Ja für alle,Nein,Nein für alle,Ignorieren,Alle Ignorieren,Abbrechen"},
        {0x0D, ""},
        {0x0F, ""},
    };
    for (const auto &c : cases) {
        // Each case gets a new form and creator, because a creator keeps the buttons added to it.
        QWidget form;
        TSystemButtonsCreator creator(&form, &form);
        creator.AddStandardButtons(c.Kind, true, nullptr);
        const QString expected = QString::fromUtf8(c.Captions);
        // Splitting an empty string would give a list with one empty entry and not an empty list,
        // so that case is handled apart.
        EXPECT_EQ(Captions(creator), expected.isEmpty() ? QStringList() : expected.split(QLatin1Char(','))) << c.Kind;
    }
}

TEST(SystemButtonsTest, ButtonCarriesCaptionHintTagAndHandler)
{
    QWidget form;
    TSystemButtonsCreator creator(&form, &form);
    QList<int> clicked;
    const auto handler = [&](QPushButton *b) { clicked << ButtonTag(b); };
    // The codes 15 and 0 yield no button. The count of 2 at the end shows that they left no gap
    // behind either.
    EXPECT_EQ(creator.AddButton(15, true, handler), nullptr);
    EXPECT_EQ(creator.AddButton(0, true, handler), nullptr);
    QPushButton *skipAll = creator.AddButton(11, true, handler);
    ASSERT_NE(skipAll, nullptr);
    EXPECT_EQ(skipAll->text(), QStringLiteral("Alle überspringen"));
    EXPECT_EQ(skipAll->toolTip(), skipAll->text());
    EXPECT_EQ(skipAll->parentWidget(), &form);
    skipAll->click();
    EXPECT_EQ(clicked, QList<int>{11});
    // Text width plus 24 is cut down to a multiple of ten by the integer division, with 70 as the
    // least. A text of 101 gives 125 and so a width of 120.
    const int expected = qMax(70, (24 + skipAll->fontMetrics().horizontalAdvance(skipAll->text())) / 10 * 10);
    // Makes sure the caption is long enough to exceed the minimum, or the rounding would not be
    // tested.
    EXPECT_GT(expected, 70);
    EXPECT_EQ(skipAll->width(), expected);
    QPushButton *ok = creator.AddButton(1, true, handler);
    EXPECT_EQ(ok->width(), 70);
    EXPECT_EQ(creator.Count(), 2);
}

TEST(SystemButtonsTest, ArrangesByAlignment)
{
    QWidget form;
    form.resize(400, 200);
    TSystemButtonsCreator creator(&form, &form);
    creator.AddStandardButtons(0x3, false, nullptr);
    const QSize total = creator.GetTotalSize();
    const int w0 = creator.Button(0)->width(), w1 = creator.Button(1)->width(), w2 = creator.Button(2)->width();
    // Three buttons have two gaps of 6 between them, which makes the 12.
    EXPECT_EQ(total.width(), w0 + w1 + w2 + 12);
    // Alignment 3 keeps 8 from the far edge, 1 and 0 keep 8 from the near edge, and 2 centres.
    // With a total width of 222, x is 400 - 222 - 8 = 170 at the right and 178 / 2 = 89 in the
    // middle. An odd remainder gives a half, which nearbyint rounds to the even number.
    const struct {
        int H, V, X, Y;
    } cases[] = {
        {3, 3, 400 - total.width() - 8, 200 - total.height() - 8},
        {1, 1, 8, 8},
        {2, 2, int(std::nearbyint((400 - total.width()) / 2.0)), int(std::nearbyint((200 - total.height()) / 2.0))},
        {0, 0, 8, 8},
    };
    for (const auto &c : cases) {
        creator.SetHorzAlignment(c.H);
        creator.SetVertAlignment(c.V);
        // The same buttons are arranged again for every case, so the result must not depend on
        // where they were before.
        creator.Arrange();
        EXPECT_EQ(creator.Button(0)->pos(), QPoint(c.X, c.Y)) << c.H;
        EXPECT_EQ(creator.Button(2)->x(), c.X + w0 + w1 + 12);
    }
    creator.Vertical = true;
    creator.Arrange();
    // Stacked, the widest button sets the width, and the same two gaps of 6 now add to the height.
    EXPECT_EQ(creator.GetTotalSize(), QSize(qMax(w0, qMax(w1, w2)), 3 * creator.Button(0)->height() + 12));
    EXPECT_EQ(creator.Button(1)->y(), creator.Button(0)->y() + creator.Button(0)->height() + 6);
}

TEST(SystemButtonsTest, EqualSizeWidensAll)
{
    QWidget form;
    TSystemButtonsCreator creator(&form, &form);
    creator.AddButtons({1, 11}, false, nullptr);
    creator.EqualSize = true;
    // Called for its effect on the buttons, as its result is dropped. The short OK button,
    // otherwise 70 wide, must now be as wide as the long one.
    creator.GetTotalSize();
    EXPECT_EQ(creator.Button(0)->width(), creator.Button(1)->width());
    EXPECT_GT(creator.Button(0)->width(), 70);
}

// Each kind shows its own picture (no two alike) and background; other kinds show none.
TEST(CustomMessageTest, KindSelectsPictureAndBackground)
{
    // One panel goes through all kinds, so the last case also proves that a picture shown earlier
    // is hidden again.
    TF_CustomMessage panel;
    const struct {
        int Kind;
        bool Picture;
        QColor Colour;
    } cases[] = {
        {0x10, true, QColor(0xFF, 0xC1, 0xC1)},
        {0x30, true, QColor(0xFF, 0xFF, 0xD9)},
        {0x80, true, QColor(0xFF, 0xCE, 0xFF)},
        {0x20, true, QColor()},
        {0x40, true, QColor()},
        {0x50, false, QColor()},
    };
    std::vector<std::pair<int, QImage>> pictures;
    for (const auto &c : cases) {
        panel.SetMsgType(c.Kind);
        // The panel is never shown, so isVisible() would be false for its children in every case.
        // isHidden() tells whether the picture was hidden explicitly.
        EXPECT_EQ(!panel.Pic_MsgType->isHidden(), c.Picture) << c.Kind;
        // An invalid colour in the table means that the background is not checked for that kind.
        if (c.Colour.isValid()) {
            EXPECT_EQ(panel.palette().color(QPalette::Window), c.Colour) << c.Kind;
        }
        if (!c.Picture)
            continue;
        const QImage image = panel.Pic_MsgType->pixmap().toImage();
        EXPECT_FALSE(image.isNull()) << c.Kind;
        for (const auto &[kind, other] : pictures)
            EXPECT_NE(image, other) << c.Kind << " shows the picture of " << kind;
        pictures.emplace_back(c.Kind, image);
    }
}

TEST(CustomMessageTest, LongTextIsWrappedTowardsTheRatio)
{
    TF_CustomMessage panel;
    panel.SetMsgType(0x10);
    panel.SetHelpText(QStringLiteral("!BWort!b !Lglossar¤Link!l ").repeated(100));
    // The link mark is reduced to its visible word: "!Lglossar¤Link!l" becomes "Link", while the
    // bold marks stay in the text.
    EXPECT_EQ(panel.L_Help->text().left(20), QStringLiteral("!BWort!b Link !BWort"));
    const QSize size = panel.FitToText(100, 1000, 6, 700);
    // The cast keeps the fraction, since an integer division would turn a ratio of 6.9 into 6.
    EXPECT_LT(double(size.width()) / size.height(), 6.0);
    EXPECT_GE(size.width(), 100);
    EXPECT_LE(size.width(), 1000);

    panel.SetHelpText(QStringLiteral("Kurz"));
    const QSize small = panel.FitToText(300, 1000, 6, 700);
    // A short text does not fill the minimum width, so the result stays at 300.
    EXPECT_EQ(small.width(), 300);
    EXPECT_GE(small.height(), 16 + 32);
    // The size is applied by hand before arranging, so that the controls are placed in the fitted
    // panel.
    panel.resize(small);
    panel.ArrangeControls();
    EXPECT_EQ(panel.Pic_MsgType->pos(), QPoint(8, 8));
    // The text starts to the right of the picture, at 14 + 32 + 6 = 52.
    EXPECT_EQ(panel.L_Help->x(), 14 + 32 + 6);
}

} // namespace
