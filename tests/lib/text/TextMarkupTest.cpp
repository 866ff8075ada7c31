/*
 * Checks text markup, in which codes starting with an exclamation mark and the sign ¤ steer font,
 * colour, level and links. The string conversions are compared with tables of input and expected
 * text. Measuring and drawing run on a painter over an image in memory: widths are compared with
 * Qt's own font metrics for that image, and drawings are judged by the box around their non-white
 * pixels. Tests that compare several drawings must therefore whiten the image in between. The
 * painter's font is the base of each measurement, and TextOrientation is a global that has to be
 * back at 0 when a test ends.
 */
#include "lib/system/DrawingGlobals.h"
#include "lib/text/TextMarkup.h"

#include "TestSupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The literals are UTF-8, where ¤ takes two bytes. Read as Latin-1 it would become two characters
// and would not match as one sign.
QString U(const char *s) { return QString::fromUtf8(s); }

TEST(TextMarkup, StripMarkup)
{
    // Two signs enclose a part that is dropped with them, so "a¤pic¤b" gives "ab", while an empty
    // pair stays. In a link the text after the sign survives. Bold codes are left alone here,
    // unlike in MarkupToUnicode.
    struct {
        const char *In, *Out;
    } const cases[] = {
        {"see !Lpump¤pump!l here", "see pump here"},
        {"!Lp¤a!l und !Lq¤b!l", "a und b"},
        {"a¤pic¤b", "ab"},
        {"a¤¤b", "a¤¤b"},
        {"a¤b", "ab"},         // a lone sign goes alone
        {"x¤", "x¤"},          // not at the end
        {"!l stays", "!l stays"},
        {"1¤a¤2¤b¤3¤c¤4¤d¤5", "1234¤d¤5"}, // at most three pairs
        {"!Bfett!b", "!Bfett!b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StripMarkup(U(c.In)), U(c.Out)) << c.In;
}

TEST(TextMarkup, MarkupToUnicode)
{
    // With Convert the raised and lowered digits and the symbol letters become Unicode characters;
    // without it the codes just vanish, so "m!+2!=" gives "m²" or "m2". A digit raised twice is
    // still ³, as Unicode has no higher form, and !_ ends the level before the 4.
    struct {
        const char *In;
        bool Convert;
        const char *Out;
    } const cases[] = {
        {"m!+2!=", true, "m²"},
        {"m!+2!=", false, "m2"},
        {"!^a!_", true, "α"},
        {"!^a!_", false, "a"},
        {"!^D!~p", true, "Δp"},
        {"H!-2!=O", true, "H₂O"},
        {"x!+10!= y!-0123456789", true, "x¹⁰ y₀₁₂₃₄₅₆₇₈₉"},
        {"!+!+3!_4", true, "³4"},
        {"!Bfett!b !Ikursiv!i !Uunter!u !Sdurch!s", true, "fett kursiv unter durch"},
        {"a!!b", true, "a!b"},
        {"!!B", true, "!B"},
        {"!C255¤rot!c schwarz", true, "rot schwarz"},
        {"!G65535¤gelb!g", true, "gelb"},
        {"!FArial¤x!f!P12¤y!p", true, "xy"},
        {"!Cabc", true, "!Cabc"},  // no closing sign: left in the text
        {"!x", true, "!x"},
        {"!Hmono!h", true, "!Hmono!h"},
        {"!Lpumpe¤Pumpe!l", true, "Pumpe"},
        {"Ende!", true, "Ende!"},
        {"!^@Jjv~*'!_", true, "≈θφω~*\u044D"},
        {"!^\u0141\u00C8\u00D2\u00E1\u00F1!_", true, "≤U®<>"},
        {"&Datei", true, "&Datei"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MarkupToUnicode(U(c.In), c.Convert), U(c.Out)) << c.In;
}

TEST(TextMarkup, SymbolLetters)
{
    // Letters map to Greek and 0xA5 to the infinity sign. Digits, the degree sign, the control
    // character 0x10 and 0x0100, which lies beyond one byte, come back unchanged.
    struct {
        char16_t In, Out;
    } const cases[] = {{'A', 0x0391}, {'w', 0x03C9}, {'p', 0x03C0}, {'m', 0x03BC}, {'W', 0x03A9}, {'q', 0x03B8},
                       {'5', '5'},    {0xB0, 0xB0},  {0xA5, 0x221E}, {0xB1, 0xB1}, {0x0100, 0x0100}, {0x10, 0x10}};
    for (const auto &c : cases)
        EXPECT_EQ(SymbolToUnicode(QChar(c.In)), QChar(c.Out)) << int(c.In);
}

// A white image with a painter in a known font.
class MarkupCanvas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This format has no transparency, so pixel() returns opaque values and the comparison
        // with qRgb in Inked() holds.
        Image = QImage(600, 300, QImage::Format_RGB32);
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Painter.setFont(Font(10));
        Painter.setPen(Qt::black);
    }
    void TearDown() override
    {
        // A test may already have ended the painter in order to save the image.
        if (Painter.isActive())
            Painter.end();
    }
    static QFont Font(int points)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(points);
        return f;
    }
    // The expected width, taken from Qt without any markup code. The metrics are given the image,
    // so points are converted at the same resolution as in the painter.
    int Plain(const QString &text, int points = 10, bool bold = false)
    {
        QFont f = Font(points);
        f.setBold(bold);
        return QFontMetrics(f, &Image).horizontalAdvance(text);
    }
    // The smallest rectangle holding every non-white pixel.
    QRect Inked()
    {
        // Uniting with a null rectangle yields the other one, so a blank image returns QRect(),
        // which tests compare against directly.
        QRect box;
        for (int y = 0; y < Image.height(); ++y)
            for (int x = 0; x < Image.width(); ++x)
                if (Image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // Declared before the painter and so destroyed after it: a painter must not outlive the device
    // it draws on.
    QImage Image;
    QPainter Painter;
};

TEST_F(MarkupCanvas, CodesTakeNoWidthAndTextKeepsItsOwn)
{
    // An unknown code such as !x is measured as text. In "!Cabc¤x" no number follows the code, so
    // the code goes and the rest counts. The trailing !c in the ampersand rows makes them markup
    // without adding width; there & is a prefix of no width and && stands for one ampersand.
    struct {
        const char *Markup, *Plain;
    } const cases[] = {
        {"a!!b", "a!b"},           {"!x", "!x"},        {"!Cabc¤x", "abc¤x"}, {"!C255¤red!c", "red"},
        {"&File !c", "File "},     {"A&&B !c", "A&B "}, {"!G255¤ab!g", "ab"}, {"!Lziel¤Link!l", "Link"},
        {"!Uunter!u!Sdurch!s", "unterdurch"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MarkupWidth(Painter, U(c.Markup)), Plain(U(c.Plain))) << c.Markup;
    EXPECT_EQ(MarkupWidth(Painter, U("!Bfett!b")), Plain(U("fett"), 10, true));
    // With the no-prefix flag the ampersand is text.
    TTextRect r{0, 0, 100000, 0};
    // With dtCalcRect the rectangle is input and result: it goes in far wider than the text and
    // comes back with the measured edges.
    DrawMarkupText(Painter, U("&File!c"), r, 1.0, dtCalcRect | dtNoPrefix, maLeft);
    EXPECT_EQ(r.Right - r.Left, Plain(U("&File")));
}

TEST_F(MarkupCanvas, WidthsGrow)
{
    // Each text extends the one before, so a run that got lost, or measured as zero after a change
    // of font, would break the strict growth.
    const char *texts[] = {"a", "ab", "ab!Bc!b", "ab!Bc!b!P14¤d", "ab!Bc!b!P14¤d!p e"};
    int previous = 0;
    for (const char *t : texts) {
        const int w = MarkupWidth(Painter, U(t));
        EXPECT_GT(w, previous) << t;
        previous = w;
    }
    EXPECT_EQ(MarkupTextWidth(Painter, U("ab")), Plain(U("ab")));
    // With a separator the parts count as separate lines, and the widest, "abcd", decides.
    EXPECT_EQ(MarkupTextWidth(Painter, U("ab|abcd|a"), QLatin1Char('|')), Plain(U("abcd")));
    EXPECT_EQ(MarkupTextWidthDC(Painter, U("!Bab!b")), MarkupWidth(Painter, U("!Bab!b")));
}

TEST_F(MarkupCanvas, RaisedTextIsSmallerButNotBelowSeven)
{
    // Level 1 at 10 points: round(10 x 0.8) = 8; at 8 points 6.4 rounds to 6 and is raised to 7.
    EXPECT_EQ(MarkupWidth(Painter, U("x!+2!=")), Plain(U("x")) + Plain(U("2"), 8));
    Painter.setFont(Font(8));
    // The " m" after != is back at 8 points, so the reduced size must not leak into the following
    // run.
    EXPECT_EQ(MarkupWidth(Painter, U("x!+2!= m")), Plain(U("x"), 8) + Plain(U("2"), 7) + Plain(U(" m"), 8));
    // The minimum also holds at the third level down, and a level left open simply lasts to the
    // end of the text.
    EXPECT_EQ(MarkupWidth(Painter, U("x!-!-!-2")), Plain(U("x"), 8) + Plain(U("2"), 7));
}

// A window font is given in pixels (11 pixels are 8 points on the 96-dpi canvas): text at the base
// size keeps the base font itself, a raised digit gets whole pixels (7 points are 9 pixels).
TEST_F(MarkupCanvas, APixelFontKeepsItsPixelsAndDerivedSizesAreWholePixels)
{
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPixelSize(11);
    Painter.setFont(base);
    QFont raised = base;
    // 11 pixels are 8.25 points, rounded to 8. Raised, 8 x 0.8 = 6.4 rounds to 6 and is lifted to
    // 7; 7 x 96 / 72 = 9.33 gives 9 pixels.
    raised.setPixelSize(9);
    const auto width = [&](const QFont &font, const QString &text) { return QFontMetrics(font, &Image).horizontalAdvance(text); };
    // The empty bold pair has no width but makes the string markup, so this tests the markup
    // layout and not the path for plain text.
    EXPECT_EQ(MarkupWidth(Painter, U("Wärmeschutz!B!b")), width(base, U("Wärmeschutz")));
    EXPECT_EQ(MarkupWidth(Painter, U("m!+2!=")), width(base, U("m")) + width(raised, U("2")));
    EXPECT_EQ(Painter.font(), base);
}

TEST_F(MarkupCanvas, LinesStackWithoutOverlap)
{
    // The unit for the sums below. It is measured on a text with codes, because plain text takes
    // another path whose line height need not be the same.
    const int one = MarkupHeight(Painter, U("!BA!b"));
    EXPECT_GT(one, 0);
    EXPECT_EQ(MarkupHeight(Painter, U("!BA!b\r\nB")), 2 * one);
    EXPECT_EQ(MarkupHeight(Painter, U("!BA!b\r\n\r\nB")), 3 * one); // an empty line counts
    // Raised and lowered runs make room above and below their line.
    EXPECT_GT(MarkupHeight(Painter, U("H!-2!=O\r\nx!c")), MarkupHeight(Painter, U("HO\r\nx!c")));
    // Here the raised run is in the last line, so its room must be added above that line, between
    // the two.
    EXPECT_GT(MarkupHeight(Painter, U("x\r\nm!+2!=")), MarkupHeight(Painter, U("x\r\nm!c")));
    // Two lines, the second shorter: the height covers both, the width the longer.
    EXPECT_EQ(MarkupTextHeight(Painter, U("!Blonger first line!b\r\nshort")), 2 * one);
    EXPECT_EQ(MarkupWidth(Painter, U("!Blonger first line!b\r\nshort")), Plain(U("longer first line"), 10, true));
    EXPECT_EQ(MarkupTextHeight(Painter, U("plain")), QFontMetrics(Font(10), &Image).height());
}

TEST_F(MarkupCanvas, WordBreak)
{
    const QString text = U("!BHeizkörper!b mit seitlichem Anschluss und Thermostatventil");
    int previousHeight = 0;
    // The limits shrink, so each step has to wrap into more lines than the one before. The extent
    // is returned in w and h; the 1 switches word break on.
    for (int width : {1000, 200, 120}) {
        int w = 0, h = 0;
        MarkupTextExtent(Painter, text, w, width, 1, h);
        EXPECT_LE(w, width) << width;
        EXPECT_GT(h, previousHeight) << width;
        previousHeight = h;
    }
    // A word wider than the rectangle stands alone on its line.
    const int line = MarkupHeight(Painter, U("!Bx!b"));
    TTextRect r;
    // The limit of 10 pixels is narrower than the first word. The rectangle grows to that word's
    // width, and "a" and "b" follow on lines of their own: three lines.
    MarkupCalcRect(Painter, U("!BÜberlänge!b a b"), 1, r, 10);
    EXPECT_EQ(r.Right - r.Left, Plain(U("Überlänge"), 10, true));
    EXPECT_EQ(r.Bottom - r.Top, 3 * line);
    // Without word break the line is not broken.
    MarkupCalcRect(Painter, U("!BÜberlänge!b a b"), 0, r, 10);
    EXPECT_EQ(r.Bottom - r.Top, line);
    // Plain text goes the platform's way and wraps too.
    int w = 0, h = 0;
    MarkupTextExtent(Painter, U("Heizkörper mit seitlichem Anschluss"), w, 90, 1, h);
    EXPECT_LE(w, 90);
    EXPECT_GE(h, 2 * QFontMetrics(Font(10), &Image).height());
}

TEST_F(MarkupCanvas, CalculatedRectangleCoversTheDrawing)
{
    Painter.setFont(Font(16));
    // Mixes symbols, bold, levels, colours, an accelerator, a size change and a line break, and
    // leaves some codes unclosed. The colour numbers hold red in the lowest byte: 255 is pure red,
    // 65535 = 255 + 255 x 256 is red and green, that is yellow.
    const QString text = U("!B!^D!~p!b = 12 m!+3!=/h, !G65535¤&Datei!g\r\n!C255¤H!-2!=O!c !I!P20¤kursiv!_ !Hmono!h !Sweg!s");
    TTextRect calc{40, 60, 600, 60};
    DrawMarkupText(Painter, text, calc, 1.0, dtCalcRect, maLeft);
    EXPECT_EQ(Inked(), QRect()); // measuring draws nothing
    // Left and top equal those of the measured rectangle; otherwise the two could not be compared.
    TTextRect draw{40, 60, 600, 300};
    DrawMarkupText(Painter, text, draw, 1.0, 0, maLeft);
    const QRect inked = Inked();
    ASSERT_FALSE(inked.isEmpty());
    // One pixel of slack on each side, since smoothed glyph edges may reach slightly past the
    // computed box.
    EXPECT_TRUE(calc.ToQRect().adjusted(-1, -1, 1, 1).contains(inked))
        << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height() << " in " << calc.Left << ","
        << calc.Top << " " << calc.Right << "," << calc.Bottom;
    // The red run is drawn in red.
    bool red = false;
    for (int y = inked.top(); y <= inked.bottom() && !red; ++y)
        for (int x = inked.left(); x <= inked.right() && !red; ++x) {
            const QRgb p = Image.pixel(x, y);
            // Glyph edges are blended with the background, so one nearly pure red pixel is enough
            // and an exact match is not asked for.
            red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
        }
    EXPECT_TRUE(red);
    // Setting the variable to a file name keeps the picture for inspection by eye. The painter is
    // ended first so that the image is complete when it is saved.
    if (qEnvironmentVariableIsSet("ZRG_MARKUP_PNG")) {
        Painter.end();
        Image.save(qEnvironmentVariable("ZRG_MARKUP_PNG"));
    }
}

TEST_F(MarkupCanvas, AlignmentPlacesTheLine)
{
    Painter.setFont(Font(16));
    TTextRect r{100, 20, 500, 200};
    DrawMarkupText(Painter, U("!Bright!b"), r, 1.0, 0, maRight);
    const QRect inked = Inked();
    // The ink may stop a little before the edge at 500, because a glyph can carry blank space on
    // its right, but it must not pass it.
    EXPECT_GE(inked.right(), 490);
    EXPECT_LE(inked.right(), 500);
    Image.fill(Qt::white);
    DrawMarkupText(Painter, U("!Bcentre!b"), r, 1.0, 0, maCenter);
    const QRect centred = Inked();
    // The middle of 100 and 500 is 300. The ink's centre can differ a little from that of the
    // text's advance width.
    EXPECT_NEAR(centred.center().x(), 300, 6);
}

TEST_F(MarkupCanvas, LevelsMoveRunsUpAndDown)
{
    Painter.setFont(Font(16));
    // Whitens the image and draws from the same point each time, so the returned boxes can be
    // compared edge by edge.
    auto inkedOf = [this](const char *text) {
        Image.fill(Qt::white);
        MarkupTextOut(Painter, 50, 100, U(text));
        return Inked();
    };
    const QRect plain = inkedOf("x2!c");
    const QRect raised = inkedOf("x!+!+2");
    const QRect lowered = inkedOf("x!-!-2");
    EXPECT_LT(raised.top(), plain.top());
    EXPECT_GT(lowered.bottom(), plain.bottom());
    // The accelerator's underline reaches below the letter.
    EXPECT_GT(inkedOf("&F!c").bottom(), inkedOf("F!c").bottom());
    EXPECT_EQ(inkedOf("&F!c").bottom(), inkedOf("!UF!u").bottom());
}

TEST_F(MarkupCanvas, PainterStateIsRestored)
{
    const QFont font = Painter.font();
    const QPen pen = Painter.pen();
    // Bold, colour, size and level are all left open on purpose: the state must come back from the
    // function itself and not from closing codes.
    MarkupTextOut(Painter, 5, 5, U("!B!C255¤!P20¤x!+2"));
    EXPECT_EQ(Painter.font(), font);
    EXPECT_EQ(Painter.pen(), pen);
    Painter.setBrush(Qt::yellow);
    MarkupTextOutDC(Painter, 5, 50, U("!Ba!b"));
    EXPECT_EQ(Painter.brush().color(), QColor(Qt::yellow));
    // The DC form draws on a clear background: no yellow pixels.
    bool yellow = false;
    // The window encloses the start of the text at 5, 50, where a filled text background would
    // show.
    for (int y = 40; y < 90 && !yellow; ++y)
        for (int x = 0; x < 60 && !yellow; ++x)
            yellow = Image.pixel(x, y) == QColor(Qt::yellow).rgb();
    EXPECT_FALSE(yellow);
}

TEST_F(MarkupCanvas, RotatedTextTurnsAroundItsStart)
{
    Painter.setFont(Font(16));
    // 900 turns the text upright so that it runs upwards from its start. The ink then stays above
    // about y = 250.
    TextOrientation = 900;
    MarkupTextOut(Painter, 100, 250, U("!Bvertical!b"));
    // Reset before the assertion below, which leaves the test at once on failure and would let
    // later tests draw turned text.
    TextOrientation = 0;
    const QRect inked = Inked();
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_GT(inked.height(), inked.width());
    EXPECT_LE(inked.bottom(), 252);
}

} // namespace
