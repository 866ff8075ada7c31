/*
 * Tests how a text object splits its lines, keeps its alignment bits, reads both forms of its
 * record, turns under the grip and paints itself. Records are written field by field after
 * WriteHead and then loaded, while Painted renders into an image that Inked probes pixel by pixel.
 * Painting also sizes the box to the text, so checks of DX, DY or the alignment offset have to
 * follow a call of Painted. The minimum text height on screen is a global setting, which both
 * painting tests set before they draw.
 */
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/DrawingGeometry.h"
#include "graph/document/Layer.h"
#include "graph/objects/PictureViews.h"
#include "graph/shapes/TextObject.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/ObjectStream.h"
#include "TestBox.h"
#include "TestDrawView.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <memory>

namespace {

// The text record up to the text: the drawing object's record and the rectangle's.
void WriteHead(TObjectStream &s, bool old)
{
    // The older form has one more byte before the position and lacks the boolean after the flags
    // word. The last two integers make a box 40 wide and 10 high, which is where the offset of -40
    // in the record test comes from.
    s.WriteInteger(3);
    s.WriteInt16(-1);
    if (old)
        s.WriteByte(255);
    s.WriteInteger(10);
    s.WriteInteger(20);
    s.WriteWord(0);
    if (!old)
        s.WriteBoolean(false);
    s.WriteInteger(40);
    s.WriteInteger(10);
}

// A window that counts the objects it repaints.
class TRepaintCounter : public TTestDrawView {
public:
    int Repaints = 0;
    void RepaintObject(TGraphObject *) override { ++Repaints; }
};

// The origin lies at (50, 100) so that boxes shifted left or turned upwards still fall inside the
// image. The painter itself is not scaled: a corner of the box is found at the same pixel whatever
// scale is passed to Draw.
QImage Painted(TGraphObject &object, double scale)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(50, 100);
    TDrawDevice device(painter);
    TDrawFont font;
    font.Height = 12;
    SelectDrawFont(device, font, 0);
    SelectDrawPen(device, TDrawPen{0, 1, 0});
    SelectDrawBrush(device, TDrawBrush{0x00FFFF, 0});
    object.Draw(device, scale);
    painter.end();
    return image;
}

// Takes the object's own coordinates and adds the same (50, 100) as Painted; the two must change
// together.
bool Inked(const QImage &image, int x, int y) { return image.pixel(50 + x, 100 + y) != qRgb(255, 255, 255); }

} // namespace

TEST(TextObjectTest, ANewTextShowsQuestionMarksLeftAligned)
{
    TTextObject text(5, 6);
    EXPECT_EQ(text.GetText(), QStringLiteral("???"));
    EXPECT_EQ(text.GetAlign(), 1);
    EXPECT_EQ(text.GetTextFlags() & 0x0F, 1);
    // The class number goes with the alignment: 19 here for left, 21 in the record test for right.
    EXPECT_EQ(text.GetObjClass(), 19);
    EXPECT_FALSE(text.CanDeleteIfEmpty());
}

TEST(TextObjectTest, BarsSplitTheLinesAndAreStoredBetweenThem)
{
    TTextObject text(0, 0);
    text.SetText(QStringLiteral("A|B"));
    ASSERT_EQ(text.GetLineCount(), 2);
    EXPECT_EQ(text.GetLine(0), QStringLiteral("A"));
    EXPECT_EQ(text.GetLine(1), QStringLiteral("B"));
    text.SetIdStr(QStringLiteral("k1"));
    TObjectStream out;
    text.Store(out);
    TObjectStream expected;
    // Built with WriteString so that the search covers the string as the stream encodes it. The id
    // stands between two characters of code 1 and is stored in upper case, although it was set as
    // k1.
    expected.WriteString(QString(QChar(1)) + QStringLiteral("K1") + QChar(1) + QStringLiteral("A|B"));
    EXPECT_TRUE(out.MemoryData().contains(expected.MemoryData()));
    // An empty text has no line at all, not one empty line.
    text.SetText(QString());
    EXPECT_EQ(text.GetLineCount(), 0);
}

TEST(TextObjectTest, RecordKeepsTheSecondFilledAndTheOlderAlignmentIsRecoded)
{
    {
        TObjectStream s;
        WriteHead(s, false);
        s.WriteBoolean(false);                   // Filled of the rectangle record
        s.WriteString(QString(QChar(1)) + QStringLiteral("t9") + QChar(1) + QStringLiteral("X|Y"));
        s.WriteBoolean(true);                    // Framed
        s.WriteByte(0x41);                       // right-aligned, direction 1
        s.WriteBoolean(true);                    // Filled again
        auto in = StreamOf(s.MemoryData());
        TTextObject text;
        text.Load(*in);
        EXPECT_EQ(in->BytesLeft(), 0);
        // The rectangle's record said false and the later boolean true, so true here means that
        // the last one read counts.
        EXPECT_TRUE(text.GetFilled());
        EXPECT_TRUE(text.GetFramed());
        EXPECT_EQ(text.GetObjClass(), 21);
        EXPECT_EQ(text.GetAlign(), 3);
        EXPECT_EQ(text.GetAlignOffset(), -40);
        EXPECT_EQ(text.GetIdStr(), QStringLiteral("T9"));
        EXPECT_EQ(text.GetText(), QStringLiteral("X|Y"));

        TObjectStream out;
        text.Store(out);
        auto again = StreamOf(out.MemoryData());
        TTextObject read;
        read.Load(*again);
        EXPECT_EQ(read.GetText(), text.GetText());
        EXPECT_EQ(read.GetTextFlags(), text.GetTextFlags());
        EXPECT_EQ(read.GetObjClass(), 21);
    }
    struct TCase {
        quint8 OldFlags;
        qint32 Align;
    };
    // In the older byte 0x10 is centred and 0x20 right, where the current form has 0x20 for
    // centred and 0x40 for right. 0x32 carries both bits and reads as centred, 0x02 carries
    // neither and reads as left. The low four bits pass through unchanged.
    for (const TCase c : {TCase{0x12, 2}, TCase{0x22, 3}, TCase{0x02, 1}, TCase{0x32, 2}}) {
        TObjectStream s;
        WriteHead(s, true);
        s.WriteString(QStringLiteral("alt"));
        s.WriteBoolean(false);
        s.WriteByte(c.OldFlags);
        auto in = StreamOf(s.MemoryData());
        TTextObject text;
        text.LoadOld(*in);
        EXPECT_EQ(in->BytesLeft(), 0);
        EXPECT_EQ(text.GetAlign(), c.Align) << int(c.OldFlags);
        EXPECT_EQ(text.GetTextFlags() & 0x0F, 2);
    }
}

TEST(TextObjectTest, SettingTheSameTextAgainDoesNotRepaint)
{
    TDrawToolStateScope tools;
    TVectPicture picture;
    TLayer *layer = BoxLayer(picture, QStringLiteral("T"), 0);
    TRepaintCounter view;
    picture.AddWindow(&view);
    auto *text = new TTextObject(10, 10);
    layer->AddObject(text);
    text->SetText(QStringLiteral("Vorlauf"));
    const int afterChange = view.Repaints;
    EXPECT_GT(afterChange, 0);
    text->SetText(QStringLiteral("Vorlauf"));
    EXPECT_EQ(view.Repaints, afterChange);
    // The view is declared after the picture and so destroyed before it; taken off first, it
    // leaves no dangling pointer in the picture.
    picture.RemoveWindow(&view);
}

TEST(TextObjectTest, DraggingTheGripMostlyUpwardsTurnsTheBox)
{
    TTextObject text(0, 0);
    text.SetPoint(2, QPoint(40, 10));
    text.SetTextFlags(0x22); // centred, horizontal
    // The box keeps its measures and swaps them: the length of 40 becomes DY -40 and the height of
    // 10 becomes DX, whatever distance was dragged. The direction goes from 2 to 4 while the
    // centring bit 0x20 stays.
    text.DragHandle(TTextObject::KTextGrip, 10, 0, 0, 0, 0, -60);
    EXPECT_EQ(QPoint(text.GetDX(), text.GetDY()), QPoint(10, -40));
    EXPECT_EQ(text.GetTextFlags(), 0x24);
    // Dragged sideways again it turns back; the left bit is cleared.
    text.SetTextFlags(0x14);
    text.DragHandle(TTextObject::KTextGrip, 60, 0, 0, 0, 0, 5);
    EXPECT_EQ(QPoint(text.GetDX(), text.GetDY()), QPoint(40, 10));
    EXPECT_EQ(text.GetTextFlags(), 0x02);
}

TEST(TextObjectTest, ATextTooSmallOnScreenDrawsOnlyItsBoxOutline)
{
    GlobalDrawConfig().SetMinScreenTextHeigh(6);
    TTextObject text(0, 0);
    text.SetText(QStringLiteral("WWWW"));
    text.SetFramed(true);
    text.SetFilled(true);
    // Readable: the frame is filled and sized to the text.
    const QImage readable = Painted(text, 1);
    EXPECT_GT(text.GetDX(), 30);
    // Two pixels in from the top right corner, off the outline, so that ink here comes from the
    // filled frame.
    const QPoint inside(text.GetDX() - 2, 2);
    EXPECT_TRUE(Inked(readable, inside.x(), inside.y()));
    // Too small: only the outline of the box it had.
    const QImage small = Painted(text, 10);
    EXPECT_TRUE(Inked(small, 0, 0));
    EXPECT_TRUE(Inked(small, text.GetDX(), text.GetDY()));
    EXPECT_FALSE(Inked(small, inside.x(), inside.y()));
}

TEST(TextObjectTest, CentredAndRightAlignedBoxesShiftAlongTheText)
{
    GlobalDrawConfig().SetMinScreenTextHeigh(1);
    struct TCase {
        qint32 Align;
        bool Turned;
    };
    for (const TCase c : {TCase{1, false}, TCase{2, false}, TCase{3, false}, TCase{2, true}, TCase{3, true}}) {
        SCOPED_TRACE(c.Align * 10 + c.Turned);
        TTextObject text(0, 0);
        text.SetText(QStringLiteral("Rücklauf"));
        text.SetTextFlags(c.Turned ? 0x04 : 0x02);
        text.StoreAlign(c.Align);
        Painted(text, 1);
        // Turned text runs upwards, so its DY is negative and the length is -DY.
        const qint32 length = c.Turned ? -text.GetDY() : text.GetDX();
        const qint32 expected = c.Align == 1 ? 0 : c.Align == 2 ? -RoundReal(length / 2.0) : -length;
        EXPECT_EQ(text.GetAlignOffset(), expected);
        const QRect box = text.ShiftedBox();
        // For a right-aligned text 50 long the offset is -50: lying, its box begins at x -50;
        // turned, its bottom is at y 50.
        if (c.Turned)
            EXPECT_EQ(box.bottom(), -text.GetAlignOffset());
        else
            EXPECT_EQ(box.left(), text.GetAlignOffset());
        EXPECT_EQ(text.DistanceTo(box.center().x(), box.center().y()), 0);
    }
}
