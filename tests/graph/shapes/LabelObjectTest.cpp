/*
 * Checks labels from their geometry up to their life in a drawing. The first tests work on loose
 * labels and cover the text's side, the text box, the stored form and the painted pixels. Later
 * ones put labels on a layer of a picture and follow them through painting, attaching to an owner,
 * selecting, moving, editing, deletion and undo. A label's position value gives the text's side at
 * the leader's end: 1 left, 2 right, 4 above, 8 below. The draw settings are one shared object, so
 * tests that hand it a local window or drawing object take that pointer out again.
 */
#include "graph/config/DrawConfig.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/objects/UpdateRegion.h"
#include "graph/document/Layer.h"
#include "graph/document/PictureUndo.h"
#include "graph/shapes/PointObject.h"
#include "graph/shapes/RectangleObject.h"
#include "graph/objects/Selector.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/ObjectStream.h"
#include "lib/streams/StreamErrors.h"
#include "catalogue/catalogues/CustomCat.h"
#include "ProjectTestItems.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <memory>

namespace {

// Paints the object into a white image (the painter maps drawing units one to one, shifted by
// 100, 100) at the scale given; answers the image.
QImage Painted(TGraphObject &object, double scale, qint32 state = TGraphObject::stNormal)
{
    // The image is larger than the labels drawn here, so with the shift of 100 the parts at
    // negative coordinates are still seen.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(100, 100);
    TDrawDevice device(painter);
    TDrawFont font;
    // The height of 12 units is the base of the scale limits in the tests; at scale 3 it counts as
    // 4 pixels.
    font.Height = 12;
    SelectDrawFont(device, font, 0);
    SelectDrawPen(device, TDrawPen{0, 1, 0});
    // Stores the state without going through Select. The object keeps it after the call, so each
    // call passes the state it needs.
    object.StoreState(quint8(state));
    object.Draw(device, scale);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

int InkedPixels(const QImage &image)
{
    // Counts every pixel that is not pure white, so the grey edges of smoothed text count too.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

struct TLabelFixture : ::testing::Test {
    // Declared before the picture, so this scope opens first and closes after the picture is
    // destroyed.
    TDrawToolStateScope Tools;
    TVectPicture Picture;
    // The layer belongs to the picture and owns what is added to it; that is why the tests create
    // objects with new and do not delete them.
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x000000);
};

} // namespace

TEST(LabelObjectTest, MirrorsAndQuarterTurnsMoveTheTextToTheMatchingSide)
{
    struct TCase {
        const char *Name;
        quint8 From, To;
        std::function<void(TLabelObject &)> Change;
    };
    // A mirror swaps the two sides on its axis and leaves the others: 2 becomes 1, while 4 stays.
    // The flag 32 survives, so 33 (32 + 1) becomes 34. The last two arguments of TransformPosition
    // are cosine and sine; with Y growing downwards, +90 degrees takes right (2) to below (8). A
    // turn of 45 degrees changes nothing.
    const TCase cases[] = {
        {"mirror h 2", 2, 1, [](TLabelObject &l) { l.MirrorH(0); }},
        {"mirror h 1", 1, 2, [](TLabelObject &l) { l.MirrorH(0); }},
        {"mirror h 4", 4, 4, [](TLabelObject &l) { l.MirrorH(0); }},
        {"mirror h 33", 33, 34, [](TLabelObject &l) { l.MirrorH(0); }},
        {"mirror v 4", 4, 8, [](TLabelObject &l) { l.MirrorV(0); }},
        {"mirror v 2", 2, 2, [](TLabelObject &l) { l.MirrorV(0); }},
        {"turn +90 2", 2, 8, [](TLabelObject &l) { l.TransformPosition(0, 0, 0, 1); }},
        {"turn -90 2", 2, 4, [](TLabelObject &l) { l.TransformPosition(0, 0, 0, -1); }},
        {"turn +90 4", 4, 2, [](TLabelObject &l) { l.TransformPosition(0, 0, 0, 1); }},
        {"turn -90 8", 8, 2, [](TLabelObject &l) { l.TransformPosition(0, 0, 0, -1); }},
        {"turn 45", 2, 2, [](TLabelObject &l) { l.TransformPosition(0, 0, 0.7071, 0.7071); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TLabelObject label(0, 0, 30, 20, c.From);
        c.Change(label);
        EXPECT_EQ(label.GetPosition(), c.To);
    }
}

TEST(LabelObjectTest, TextGripChoosesTheSideAndEndDragsFlipIt)
{
    struct TCase {
        QPoint To;
        quint8 Position;
    };
    // The larger of the two distances from the leader's end decides: (10, -30) is further up than
    // right and gives 4, (40, 5) further right than down and gives 2.
    for (const TCase c : {TCase{{10, -30}, 4}, TCase{{-30, 10}, 1}, TCase{{5, 40}, 8}, TCase{{40, 5}, 2}}) {
        TLabelObject label(-20, -20, 0, 0, 2);
        // The target's X is the second argument and its Y the last one; the four between them are
        // left at 0.
        label.DragHandle(TLabelObject::KTextGrip, c.To.x(), 0, 0, 0, 0, c.To.y());
        EXPECT_EQ(label.GetPosition(), c.Position) << c.To.x() << "," << c.To.y();
        EXPECT_EQ(QPoint(label.GetEndX(), label.GetEndY()), QPoint(0, 0));
    }
    TLabelObject label(0, 0, 30, 0, 2);
    // Handle 2 is the leader's end. Dragged from 30 to -40 it passes the start at 0, so the text
    // changes from the right side to the left.
    label.DragHandle(2, -40, 0, 0, 0, 0, 0);
    EXPECT_EQ(label.GetPosition(), 1);
}

TEST(LabelObjectTest, TextBoxLiesOnTheSideOfTheLeadersEnd)
{
    struct TCase {
        quint8 Position;
        QRect Box; // left, top, right, bottom as corners
    };
    // End (100, 50), width 40, above 10, below 4.
    const TCase cases[] = {
        {1, QRect(QPoint(60, 40), QPoint(100, 54))},  {2, QRect(QPoint(100, 40), QPoint(140, 54))},
        {4, QRect(QPoint(90, 10), QPoint(104, 50))},  {8, QRect(QPoint(90, 50), QPoint(104, 90))},
        {16, QRect(QPoint(80, 40), QPoint(120, 54))}, {48, QRect(QPoint(80, 43), QPoint(120, 57))},
    };
    // For 4 and 8 the text is turned: its width of 40 runs along Y, with 10 units to the left of
    // the end and 4 to the right. Position 16 centres the width alone, 80 to 120. With 32 added,
    // 48, the height of 14 is centred too, 7 on either side of 50.
    for (const TCase &c : cases) {
        TLabelObject label(0, 0, 100, 50, c.Position);
        label.SetWidth(40);
        label.SetAbove(10);
        label.SetBelow(4);
        EXPECT_EQ(label.GetTextRect(), c.Box) << int(c.Position);
    }
}

TEST(LabelObjectTest, TextLabelStoresItsIdentifierBeforeTheTextAndReadsThemApart)
{
    TTextLabelObject label(0, 0, 30, -20);
    // As with other objects the identifier is trimmed and set in upper case, so " k1 " reads back
    // as "K1".
    label.SetIdStr(QStringLiteral(" k1 "));
    label.SetText(QStringLiteral("Abc"));
    EXPECT_EQ(label.GetIdStr(), QStringLiteral("K1"));
    EXPECT_EQ(label.GetAlign(), 1);
    // This label refuses the value 3: the alignment stays 1.
    label.SetAlign(3);
    EXPECT_EQ(label.GetAlign(), 1);

    TObjectStream out;
    label.Store(out);
    const QByteArray bytes = out.MemoryData();
    // Identifier and text share one string. A character of code 1 opens the identifier and another
    // closes it; the rest is the text. A reader must split at these marks, or "K1" would show up
    // as text.
    const QString stored = QString(QChar(1)) + QStringLiteral("K1") + QChar(1) + QStringLiteral("Abc");
    TObjectStream expected;
    expected.WriteString(stored);
    // Compares the end of the record, since the joined string is the last thing written.
    EXPECT_TRUE(bytes.endsWith(expected.MemoryData()));

    auto in = StreamOf(bytes);
    TTextLabelObject read;
    read.Load(*in);
    // The reader must use up the record exactly, or the next object in a drawing would start at
    // the wrong byte.
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(read.GetIdStr(), QStringLiteral("K1"));
    EXPECT_EQ(read.GetText(), QStringLiteral("Abc"));
    EXPECT_EQ(read.GetObjClass(), 23);
    // The width read back is the configured minimum length, not a measured one.
    EXPECT_EQ(read.GetWidth(), GlobalDrawConfig().GetMinLabelLen());
}

TEST(LabelObjectTest, LabelKindsRoundTripThroughTheStream)
{
    // The last argument is the index among the owner's labels, 3 here; it must survive both the
    // stream and the copy.
    TLabelOwnedByGraphObject owned(1, 2, 30, 40, 8, 3);
    owned.StoreTextAngle(0.5);
    owned.SetDisplayStyle(4);
    TZoneLabelObject zone;
    zone.SetOutside(true);
    // Goes through the base pointer and the class code, so it shows that the right class is
    // created as well as that the fields return.
    for (TLabelObject *label : {static_cast<TLabelObject *>(&owned), static_cast<TLabelObject *>(&zone)}) {
        TObjectStream out;
        out.WriteObject(label);
        auto in = StreamOf(out.MemoryData());
        std::unique_ptr<TStreamableObject> read(in->ReadObject());
        ASSERT_TRUE(read);
        EXPECT_EQ(&read->ClassType(), &label->ClassType());
        auto *back = dynamic_cast<TLabelObject *>(read.get());
        EXPECT_EQ(back->GetPosition(), label->GetPosition());
        EXPECT_EQ(back->GetDisplayStyle(), label->GetDisplayStyle());
        // Neither label has an owner, which comes back as the id -1.
        EXPECT_EQ(back->GetStoredOwnerId(), -1);
    }
    // The second pass reads straight into an object of the known class, to reach the index and the
    // angle that the base class pointer above does not offer.
    TObjectStream out;
    owned.Store(out);
    auto in = StreamOf(out.MemoryData());
    TLabelOwnedByGraphObject back;
    back.Load(*in);
    EXPECT_EQ(back.GetIndex(), 3);
    EXPECT_DOUBLE_EQ(back.GetTextAngle(), 0.5);
    std::unique_ptr<TLabelOwnedByGraphObject> copy(CopyOf(owned));
    EXPECT_EQ(copy->GetIndex(), 3);
    EXPECT_DOUBLE_EQ(copy->GetTextAngle(), 0.5);
    // The part picked with the mouse is no property of the copy; it starts at 0.
    EXPECT_EQ(copy->GetPickedPart(), 0);
    EXPECT_FALSE(zone.GivesCopy());
}

TEST(LabelObjectTest, ALabelTooSmallOnScreenDrawsNothingAndBetweenHalfAndFullAnOutline)
{
    // With a least height of 6 pixels the limits are 3 and 6: 2 pixels give nothing, 4 an outline,
    // 12 the full text. Painted does not shrink the drawing; the scale merely tells the label how
    // large a unit is on the screen.
    GlobalDrawConfig().SetMinScreenTextHeigh(6);
    TTextLabelObject label(0, 0, 60, 40);
    label.SetText(QStringLiteral("Heizkörper"));
    // The font is 12 units high: 2 pixels at scale 6, 4 at scale 3, 12 at scale 1.
    EXPECT_EQ(InkedPixels(Painted(label, 6)), 0);
    // A label being moved is drawn even below the limit, so it does not vanish under the mouse.
    EXPECT_GT(InkedPixels(Painted(label, 6, TGraphObject::stMoving)), 0);
    const int outline = InkedPixels(Painted(label, 3));
    EXPECT_GT(outline, 0);
    EXPECT_GT(InkedPixels(Painted(label, 1)), outline / 2);
}

TEST(LabelObjectTest, DisplayStylesDecideLeaderAndShelf)
{
    // Pixels on the leader's middle and on the shelf's middle.
    for (const quint8 style : {0, 1, 2, 3, 4, 5}) {
        TTextLabelObject label(0, 0, 80, 80);
        label.SetText(QStringLiteral("X"));
        label.SetDisplayStyle(style);
        // Painted first, so that the box read next is the one belonging to the text as drawn.
        const QImage image = Painted(label, 1);
        const QRect box = label.GetTextRect();
        // (40, 40) is the middle of the leader from (0, 0) to (80, 80); the 100 is the shift that
        // Painted applies.
        const bool leader = image.pixel(100 + 40, 100 + 40) != qRgb(255, 255, 255);
        const bool shelf = image.pixel(100 + box.center().x(), 100 + box.bottom()) != qRgb(255, 255, 255);
        // Taken together: styles 0 and 4 show leader and shelf, 1 and 5 the leader alone, 2 the
        // shelf alone and 3 neither.
        EXPECT_EQ(leader, style != 2 && style != 3) << int(style);
        EXPECT_EQ(shelf, style == 0 || style == 2 || style == 4) << int(style);
    }
}

TEST_F(TLabelFixture, AZoneLabelWithoutZoneGoesOnlyAfterThePaintPass)
{
    auto *orphan = new TZoneLabelObject();
    orphan->SetX(10);
    orphan->SetY(10);
    Layer->AddObject(orphan);
    // Added after the orphan. If the label were deleted in the middle of the walk, the layer's
    // list would shift and this box could be skipped.
    TTestBox *box = BoxOn(*Layer, 20, 20, 30, 30);
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Picture.Paint(painter, false, 1);
    }
    // The walk went on past the label, which is gone now.
    EXPECT_FALSE(Picture.ContainsObject(orphan));
    EXPECT_TRUE(Picture.ContainsObject(box));
    EXPECT_EQ(Layer->Count(), 1);
    EXPECT_NE(image.pixel(35, 35), qRgb(255, 255, 255));

    // While an undo step runs the label stays.
    auto *kept = new TZoneLabelObject();
    Layer->AddObject(kept);
    // An undo step still works with the objects, so the label must be neither deleted nor marked
    // for deletion meanwhile.
    Picture.Undo()->Busy = true;
    {
        QPainter painter(&image);
        Picture.Paint(painter, false, 1);
    }
    Picture.Undo()->Busy = false;
    EXPECT_TRUE(Picture.ContainsObject(kept));
    EXPECT_FALSE(Picture.IsPendingDeletion(kept));
}

TEST_F(TLabelFixture, APassTheDrawingDoesNotRunDeletesOnTheNextTurnOfTheEventLoop)
{
    auto *orphan = new TZoneLabelObject();
    Layer->AddObject(orphan);
    QImage image(50, 50, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        TDrawDevice device(painter);
        // Paints the label without Picture.Paint, so there is no end of a pass at which it could
        // be deleted.
        orphan->PaintObject(device, 1);
    }
    EXPECT_TRUE(Picture.ContainsObject(orphan));
    // Marked but still there, so the caller may go on using the pointer until control returns to
    // the event loop.
    EXPECT_TRUE(Picture.IsPendingDeletion(orphan));
    // Runs the queued deletion; from here on orphan points to a deleted object and serves for the
    // comparison alone.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Picture.ContainsObject(orphan));
}

TEST_F(TLabelFixture, AZoneLabelInsideItsZoneDropsLeaderAndShelfAndOutsideTakesALeaderFromTheOutline)
{
    auto *zone = new TRectangleObject(0, 0, 100, 100);
    Layer->AddObject(zone);
    auto *label = new TZoneLabelObject(zone);
    Layer->AddObject(label);
    // Lying on the same layer is not enough: the link to the zone is what UpdatePlacement goes by.
    zone->AttachChild(label);
    label->SetPoint(1, QPoint(40, 40));
    label->UpdatePlacement();
    EXPECT_FALSE(label->GetOutside());
    // Style 3 is the one without leader and shelf, which fits a text lying within its zone.
    EXPECT_EQ(label->GetDisplayStyle(), 3);

    // The end dragged out with the start outside too: the start moves onto the outline.
    label->SetX(150);
    label->SetY(50);
    // The second point is given relative to the start: (150, 50) + (20, 0) makes the end (170,
    // 50).
    label->SetPoint(1, QPoint(20, 0));
    label->UpdatePlacement();
    EXPECT_TRUE(label->GetOutside());
    EXPECT_EQ(label->GetDisplayStyle(), 255);
    // The start goes to the nearest point of the outline, from (150, 50) to (100, 50), while the
    // end keeps its place; the leader grows from 20 to 70 units.
    EXPECT_EQ(QPoint(label->GetX(), label->GetY()), QPoint(100, 50));
    EXPECT_EQ(QPoint(label->GetEndX(), label->GetEndY()), QPoint(170, 50));
}

// A damaged record must not put the text box beyond the plane the drawing can hold.
TEST(LabelObjectTest, StoredBoxSizesBeyondTheCoordinateRangeAreRefusedAndFarEndsStayBounded)
{
    TTextLabelObject label(0, 0, 30, -20);
    label.SetText(QStringLiteral("Abc"));
    TObjectStream line;
    // The qualified call writes the line part alone. Its length tells where the label's own fields
    // begin.
    label.TLineObject::Store(line);
    // One byte lies between the line part and the width, hence the 1. Three int32 fields follow
    // each other from there, and the loop damages them one at a time.
    const int widthAt = int(line.MemoryData().size()) + 1;
    TObjectStream out;
    label.Store(out);
    for (int field = 0; field < 3; ++field) {
        QByteArray bytes = out.MemoryData();
        const qint32 huge = -1499027802;
        memcpy(bytes.data() + widthAt + 4 * field, &huge, 4);
        auto in = StreamOf(bytes);
        TTextLabelObject read;
        EXPECT_THROW(read.Load(*in), EObjectStream) << field;
    }

    // The leader's end at the edge of the range: box and grip stay on the plane.
    TTextLabelObject far(0, 0, qint32(KMaxStoredCoordinate), 0);
    far.SetWidth(qint32(KMaxStoredCoordinate));
    // End and width are both at the limit, so the right edge would come to twice the limit; it is
    // held at the limit instead. On the left side the two cancel out and the edge is 0.
    far.StorePosition(2);
    EXPECT_EQ(far.GetTextRect().right(), qint32(KMaxStoredCoordinate));
    EXPECT_EQ(far.GetTextGripPoint().x(), qint32(KMaxStoredCoordinate));
    far.StorePosition(1);
    EXPECT_EQ(far.GetTextRect().left(), 0);
}

namespace {

// A drawing whose owner answers the object at a point within the editor's connect distance, as
// the program's connection search does, and counts the questions.
struct TAttachFixture : TLabelFixture {
    // Builds the drawing's answer to a connection search. The lambda reads Candidates,
    // AnswerItself and the current connect distance at each question, so a test may change them
    // after the set-up.
    TAttachFixture()
    {
        Layer->AddObject(Target = new TRectangleObject(0, 0, 100, 40));
        Picture.OnGetConnectedToObjectForObject = [this](TVectPicture *, TGraphObject *asking, qint32 x, qint32 y,
                                                         TGraphObject *&found) {
            ++Asked;
            for (TGraphObject *object : Candidates)
                if (object != asking || AnswerItself)
                    if (object->DistanceTo(x, y) <= GlobalDrawConfig().GetConnectDistance())
                        found = object;
        };
        Candidates = {Target};
    }
    TRectangleObject *Target = nullptr;
    std::vector<TGraphObject *> Candidates;
    bool AnswerItself = false;
    int Asked = 0;
};

// A box that notes which labels told it they were selected.
class TNotedBox : public TTestBox {
public:
    using TTestBox::TTestBox;
    // Keeps every call in order, so a test sees both who reported and how often.
    void LabelSelected(TGraphObject *label) override { Selected.push_back(label); }
    std::vector<TGraphObject *> Selected;
};

} // namespace

TEST_F(TAttachFixture, ConnectEndsAttachesTheLabelToTheObjectAtItsStartAndMovesItOntoTheOutline)
{
    struct TCase {
        const char *Name;
        QPoint Start;
        qint32 ConnectDistance;
        quint8 PictureFlags;
        bool Attached;
        QPoint StartAfter;
        int Questions;
    };
    const TCase cases[] = {
        // Found with the current distance: the start moves onto the right edge, the end along.
        {"near", QPoint(104, 20), 6, 0, true, QPoint(100, 20), 1},
        // The current distance is too small: asked again with the default distance.
        {"retried", QPoint(104, 20), 1, 0, true, QPoint(100, 20), 2},
        // The drawing keeps the starts of attached labels.
        {"kept start", QPoint(104, 20), 6, TVectPicture::pfLabelsKeepStart, true, QPoint(104, 20), 1},
        // Nothing there: asked with the current distance only when it is the default one.
        {"far", QPoint(200, 20), 6, 0, false, QPoint(200, 20), 1},
        {"far retried", QPoint(200, 20), 2, 0, false, QPoint(200, 20), 2},
    };
    // The target's right edge is at X = 100, so a start at 104 is 4 units away: within 6, beyond
    // 1. The start at 200 is out of reach for both distances.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        GlobalDrawConfig().SetConnSupportField(true, c.ConnectDistance);
        Picture.OptionFlags = c.PictureFlags;
        Asked = 0;
        auto *label = new TLabelObject(c.Start.x(), c.Start.y(), c.Start.x() + 40, c.Start.y() - 30, 2);
        Layer->AddObject(label);
        // The call answers true whether or not an object was found; the owner is what tells the
        // cases apart.
        EXPECT_TRUE(label->ConnectEnds(nullptr));
        EXPECT_EQ(label->GetOwnerObject(), c.Attached ? Target : nullptr);
        EXPECT_EQ(QPoint(label->GetX(), label->GetY()), c.StartAfter);
        // The end moves by the same amount as the start, so the leader keeps its length and
        // direction: (40, -30) in every case.
        EXPECT_EQ(QPoint(label->GetEndX(), label->GetEndY()), c.StartAfter + QPoint(40, -30));
        EXPECT_EQ(Asked, c.Questions);
        // The search distance is the editor's again.
        EXPECT_EQ(GlobalDrawConfig().GetConnectDistance(), c.ConnectDistance);
        // An attached label asks no more.
        Asked = 0;
        EXPECT_TRUE(label->ConnectEnds(nullptr));
        EXPECT_EQ(Asked, c.Attached ? 0 : c.Questions);
        // Takes the label out, so the next case starts with the target alone on the layer.
        Picture.DeleteObject(label, false, false, false);
    }
}

TEST_F(TAttachFixture, ALabelNeverBecomesItsOwnOwnerAndOneOffTheDrawingLosesItsOwner)
{
    auto *label = new TLabelObject(300, 300, 340, 270, 2);
    Layer->AddObject(label);
    Candidates = {label};
    AnswerItself = true;
    EXPECT_TRUE(label->ConnectEnds(nullptr));
    EXPECT_EQ(label->GetOwnerObject(), nullptr);
    EXPECT_EQ(Asked, 1);

    // Not on a layer, so it has no drawing that could be asked for an object.
    TLabelObject loose(104, 20, 140, 0, 2);
    EXPECT_TRUE(loose.ConnectEnds(nullptr));
    EXPECT_EQ(loose.GetOwnerObject(), nullptr);
}

TEST_F(TAttachFixture, DetachingTheOwnerOrTurningTheTextKeepsTheLabelsSelection)
{
    auto *label = new TLabelObject(104, 20, 140, 0, 2);
    Layer->AddObject(label);
    label->ConnectEnds(nullptr);
    ASSERT_EQ(label->GetOwnerObject(), Target);
    label->Select();
    // The owner is taken away while the label is selected; state and selection must not be reset
    // by that.
    label->DetachConnection(Target);
    EXPECT_EQ(label->GetOwnerObject(), nullptr);
    EXPECT_EQ(label->GetState(), TGraphObject::stSelected);
    // Dragging the text grip to another side keeps it selected too.
    label->DragHandle(TLabelObject::KTextGrip, label->GetEndX() - 30, 0, 0, 0, 0, label->GetEndY());
    EXPECT_EQ(label->GetPosition(), 1);
    EXPECT_EQ(label->GetState(), TGraphObject::stSelected);
}

TEST_F(TLabelFixture, ALabelLeavesItsOwnerOnMoveUnlessTheOwnerMovesOrItsTextWasPickedAlone)
{
    auto *owner = BoxOn(*Layer, 0, 0, 20, 20);
    auto *other = BoxOn(*Layer, 200, 200, 20, 20);
    auto *label = new TLabelObject(10, 10, 40, -20, 2);
    Layer->AddObject(label);
    EXPECT_FALSE(label->LeavesOwnerOnMove());  // no owner
    owner->AttachChild(label);
    struct TCase {
        const char *Name;
        quint8 Picked;
        bool OwnerMoving;
        std::vector<TGraphObject *> Selection;
        bool Leaves;
    };
    // The checks fall in this order: an owner that moves too keeps its label; a text picked by
    // itself keeps the link unless another object is selected with it; a picked leader gives the
    // link up.
    const TCase cases[] = {
        {"owner moves too", TLabelObject::ppLeader, true, {label, other}, false},
        {"text alone", TLabelObject::ppText, false, {label}, false},
        {"text, nothing selected", TLabelObject::ppText, false, {}, false},
        {"text with another", TLabelObject::ppText, false, {label, other}, true},
        {"leader alone", TLabelObject::ppLeader, false, {label}, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case selected, since one leftover object would turn "text
        // alone" into "text with another".
        Picture.DeselectAll();
        for (TGraphObject *object : c.Selection)
            object->Select();
        owner->StoreState(c.OwnerMoving ? TGraphObject::stMoving : TGraphObject::stNormal);
        label->SetPickedPart(c.Picked);
        EXPECT_EQ(label->LeavesOwnerOnMove(), c.Leaves);
    }
}

TEST_F(TLabelFixture, DraggingTheTextAloneMovesOnlyTheLeadersEnd)
{
    auto *label = new TLabelObject(10, 10, 40, -20, 2);
    auto *other = BoxOn(*Layer, 200, 200, 20, 20);
    Layer->AddObject(label);
    label->Select();
    label->SetPickedPart(TLabelObject::ppText);
    // Comes after Select, which sets the state to selected and would undo this.
    label->StoreState(TGraphObject::stMoving);
    // The shift is (5, 7): the end goes from (40, -20) to (45, -13) and the start stays.
    label->MoveWithLabels(0, 0, 5, 7);
    EXPECT_EQ(QPoint(label->GetX(), label->GetY()), QPoint(10, 10));
    EXPECT_EQ(QPoint(label->GetEndX(), label->GetEndY()), QPoint(45, -13));

    // With a second object selected the whole label moves.
    other->Select();
    // Now both points take the same shift: (10, 10) becomes (15, 17) and (45, -13) becomes (50,
    // -6).
    label->MoveWithLabels(0, 0, 5, 7);
    EXPECT_EQ(QPoint(label->GetX(), label->GetY()), QPoint(15, 17));
    EXPECT_EQ(QPoint(label->GetEndX(), label->GetEndY()), QPoint(50, -6));
}

TEST_F(TLabelFixture, SelectingALabelTellsItsOwnerAndInAGroupForgetsThePickedPart)
{
    auto *owner = new TNotedBox(0, 0, 20, 20);
    Layer->AddObject(owner);
    auto *label = new TLabelObject(10, 10, 40, -20, 2);
    Layer->AddObject(label);
    owner->AttachChild(label);
    label->SetPickedPart(TLabelObject::ppText);
    label->Select();
    EXPECT_EQ(label->GetState(), TGraphObject::stSelected);
    EXPECT_TRUE(label->GetObjOptions() & TGraphObject::goSelected);
    EXPECT_TRUE(Picture.IsInSelection(label));
    EXPECT_EQ(label->GetPickedPart(), TLabelObject::ppText);
    // The owner hears of the selection through LabelSelected, once for this first Select.
    EXPECT_EQ(owner->Selected, std::vector<TGraphObject *>{label});
    // Selected again: listed once.
    label->Select();
    // The selection is a list, so a second Select must not add the label again, or actions on the
    // selection would reach it twice.
    EXPECT_EQ(std::count(Picture.Selection().begin(), Picture.Selection().end(), label), 1);

    auto *grouped = new TLabelObject(0, 0, 20, 20, 2);
    Layer->AddObject(grouped);
    TGroupObject group;
    group.AddMember(grouped);
    grouped->SetPickedPart(TLabelObject::ppText);
    grouped->Select();
    // A member moves with its group as a whole, so a text picked alone has no meaning there.
    EXPECT_EQ(grouped->GetPickedPart(), TLabelObject::ppNone);
    // Takes the member out before the local group is destroyed; the label itself belongs to the
    // layer.
    group.RemoveMember(grouped);
}

namespace {

// Acts as the active window for the draw settings. The one answer that varies is Kind; the scale
// is fixed and the notifications do nothing.
class TKindWindow : public TDrawConfigClient {
public:
    double GetWindowScale() const override { return 1; }
    void SetWindowScale(double) override {}
    void DrawParamsChanged() override {}
    void DrawConfigGone() override {}
    qint32 WindowPictureKind() const override { return Kind; }
    qint32 Kind = 0;
};

} // namespace

TEST_F(TLabelFixture, LabelsAttachToInstallationClassesAndToMarkersOnlyOnFloorPlans)
{
    TLabelObject label(0, 0, 20, 20, 2);
    const auto attach = label.GetAttachClasses();
    // No window is active yet, and class 63 is among the allowed ones; it becomes dependent on the
    // window below.
    for (int code : {63, 64, 66, 83, 85, 98, 100, 107, 109, 111, 113, 114, 117, 119, 121, 122, 125, 132})
        EXPECT_TRUE(attach.test(size_t(code))) << code;
    for (int code : {0, 2, 22, 41, 62, 65, 84, 99, 108, 112, 115, 116, 118, 120, 123, 124, 126, 131, 133})
        EXPECT_FALSE(attach.test(size_t(code))) << code;

    TKindWindow window;
    for (qint32 kind : {0, 1, 2, 3, 4, 5}) {
        window.Kind = kind;
        GlobalDrawConfig().SetActiveWindow(&window);
        // Class 63 follows the kind of the active window, allowed for 1 and 4 alone, while 64
        // stays allowed for every kind tried.
        EXPECT_EQ(label.GetAttachClasses().test(63), kind == 1 || kind == 4) << kind;
        EXPECT_TRUE(label.GetAttachClasses().test(64)) << kind;
    }
    // The settings outlive this test and window does not, so the pointer must be taken out.
    GlobalDrawConfig().SetActiveWindow(nullptr);
}

TEST_F(TLabelFixture, LabelsConnectOnlyWhileConnectingIsOnOrAGripFrameOfKindOneIsDragged)
{
    auto *label = new TLabelObject(0, 0, 20, 20, 2);
    Layer->AddObject(label);
    TGlobalDrawConfig &config = GlobalDrawConfig();
    config.SetConnSupportField(true, 6);
    // With connecting switched on and nothing being drawn, a label may connect to just what it may
    // attach to.
    EXPECT_EQ(label->GetConnectionClasses(), label->GetAttachClasses());
    TLineObject drawn(0, 0, 10, 10);
    // An object being drawn by clicks blocks connecting, although the switch is still on.
    config.SetDrawingObject(&drawn);
    EXPECT_TRUE(label->GetConnectionClasses().none());
    config.SetDrawingObject(nullptr);
    config.SetConnSupportField(false, 6);
    EXPECT_TRUE(label->GetConnectionClasses().none());
    for (qint32 kind : {0, 1}) {
        // Connecting is off here, so the frame's kind, the third argument, decides alone: 1 opens
        // the connection, 0 does not.
        TSelector frame(label, 0, kind, 1, 0, 0);
        Picture.DragFrame = &frame;
        EXPECT_EQ(label->GetConnectionClasses().any(), kind == 1) << kind;
        // The frame dies at the end of the round, so the picture must not keep its address.
        Picture.DragFrame = nullptr;
    }
}

TEST_F(TLabelFixture, EditingALabelAsksTheDrawingOfTheLabelOrOfItsOwner)
{
    std::vector<TGraphObject *> edited;
    int plotHandled = 0;
    bool useDefault = true;
    Picture.OnEditLabels = [&](TVectPicture *, TGraphObject *label, bool &useDefaultProc) {
        edited.push_back(label);
        // The callback answers through its reference parameter: true lets the default handling
        // run, false means the callback has done the work.
        useDefaultProc = useDefault;
    };
    Picture.PlotDataLabelHandler = [&](TVectPicture *, TGraphObject *) { ++plotHandled; };
    auto *label = new TLabelObject(0, 0, 20, 20, 2);
    Layer->AddObject(label);
    EXPECT_TRUE(label->Edit(nullptr));
    EXPECT_EQ(plotHandled, 1);
    useDefault = false;
    EXPECT_TRUE(label->Edit(nullptr));
    // Still 1 after the second edit, as the callback declined the default handling; Edit answers
    // true all the same.
    EXPECT_EQ(plotHandled, 1);

    // Off the drawing: its owner's drawing; without either nothing happens.
    auto *owner = BoxOn(*Layer, 0, 0, 10, 10);
    TLabelObject loose(0, 0, 20, 20, 2);
    owner->AttachChild(&loose);
    EXPECT_TRUE(loose.Edit(nullptr));
    owner->DetachChild(&loose);
    // Neither layer nor owner leads to a drawing now, so no callback runs and Edit answers false.
    // That is why loose stands in the list just once.
    EXPECT_FALSE(loose.Edit(nullptr));
    EXPECT_EQ(edited, (std::vector<TGraphObject *>{label, label, &loose}));
}

TEST_F(TLabelFixture, ALabelBeingInsertedFollowsTheMouseWithItsStartOnly)
{
    TLabelObject label(0, 0, 30, -20, 2);
    // Moves the start to the mouse and leaves the end, so the leader stretches from (10, 5) to
    // (30, -20). The point is also kept in the settings.
    label.TrackInsertPosition(Picture, QPoint(10, 5));
    EXPECT_EQ(QPoint(label.GetX(), label.GetY()), QPoint(10, 5));
    EXPECT_EQ(QPoint(label.GetEndX(), label.GetEndY()), QPoint(30, -20));
    EXPECT_EQ(GlobalDrawConfig().LastInsertPoint, QPoint(10, 5));
    // Following the mouse does not yet put the label on a layer.
    EXPECT_EQ(label.GetLayer(), nullptr);

    // Not while an object is drawn by clicks.
    TLineObject drawn(0, 0, 10, 10);
    GlobalDrawConfig().SetDrawingObject(&drawn);
    label.TrackInsertPosition(Picture, QPoint(50, 50));
    EXPECT_EQ(QPoint(label.GetX(), label.GetY()), QPoint(10, 5));
    GlobalDrawConfig().SetDrawingObject(nullptr);
}

TEST_F(TLabelFixture, AZoneLabelTakenOutByADeletionComesBackToItsZoneOnUndo)
{
    auto *zone = new TRectangleObject(0, 0, 100, 100);
    Layer->AddObject(zone);
    auto *label = new TZoneLabelObject(zone);
    Layer->AddObject(label);
    zone->AttachChild(label);
    // The undo step keeps the label alive, so the pointer may still be used after the deletion.
    Picture.DeleteObject(label, false, true, true);
    ASSERT_FALSE(Picture.ContainsObject(label));
    EXPECT_EQ(label->GetOwnerObject(), nullptr);
    // The live link is cut on both sides and the zone is merely remembered, which is what undo
    // uses to attach the label again.
    EXPECT_EQ(label->GetStoredOwner(), zone);
    EXPECT_TRUE(zone->Labels().empty());

    Picture.UndoLast();
    ASSERT_TRUE(Picture.ContainsObject(label));
    EXPECT_EQ(label->GetOwnerObject(), zone);
    EXPECT_EQ(label->GetStoredOwner(), nullptr);

    // Its zone gone meanwhile: it comes back without one.
    Picture.DeleteObject(label, false, true, true);
    // The zone goes while the label waits in its undo step. UndoLast still brings the label back,
    // but it must not be linked to a zone that has left the drawing.
    Picture.DeleteObject(zone, false, true, false);
    Picture.UndoLast();
    ASSERT_TRUE(Picture.ContainsObject(label));
    EXPECT_EQ(label->GetOwnerObject(), nullptr);
}

TEST_F(TLabelFixture, AReadZoneLabelFindsItsZoneByTheStoredId)
{
    auto *zone = new TRectangleObject(0, 0, 100, 100);
    zone->SetId(17);
    Layer->AddObject(zone);
    auto *label = new TZoneLabelObject();
    label->SetStoredOwnerId(17);
    Layer->AddObject(label);
    // Needs the label on its layer first, because the id 17 is looked up among the objects of the
    // drawing.
    label->AfterLoad();
    EXPECT_EQ(label->GetOwnerObject(), zone);

    auto *orphan = new TZoneLabelObject();
    orphan->SetStoredOwnerId(99);
    Layer->AddObject(orphan);
    orphan->AfterLoad();
    // An id that no object has is no error; the label simply stays without an owner.
    EXPECT_EQ(orphan->GetOwnerObject(), nullptr);
}

namespace {

// An item that answers its label styles and notes for which label index it was asked.
class TStyledItem : public TTestInstItem {
public:
    TCustomCat *GetLabelStylesForLabel(qint32 position) const override
    {
        Asked.push_back(position);
        return Styles;
    }
    TCustomCat *Styles = nullptr;
    // Mutable, because the overridden method is const and still has to note the question.
    mutable std::vector<qint32> Asked;
};

} // namespace

TEST(LabelObjectTest, LabelStylesComeFromTheOwnersItemByTheLabelsIndex)
{
    TCustomCat styles;
    auto *item = new TStyledItem;
    item->Styles = &styles;
    auto owner = std::make_unique<TPointObject>(0, 0);
    item->SetPlanObject(owner.get());
    TLabelObject label(0, 0, 20, 20, 2);
    // Without an owner there is no item to ask, so nothing is noted and the list below begins with
    // the attached label.
    EXPECT_EQ(label.GetLabelStyles(), nullptr);
    owner->AttachChild(&label);
    EXPECT_EQ(label.GetLabelStyles(), &styles);
    owner->AddOwnedLabel(std::make_unique<TLabelOwnedByGraphObject>(0, 0, 20, 20, 2, 2));
    auto *owned = static_cast<TCustomLabelObject *>(owner->GetOwnedLabel(0));
    EXPECT_EQ(owned->GetLabelStyles(), &styles);
    // An attached label has no index and asks with -1; the owned one asks with the 2 given to its
    // constructor.
    EXPECT_EQ(item->Asked, (std::vector<qint32>{-1, 2}));
    // An owner without item has none.
    TPointObject plain(0, 0);
    TLabelObject other(0, 0, 20, 20, 2);
    plain.AttachChild(&other);
    EXPECT_EQ(other.GetLabelStyles(), nullptr);
    plain.DetachChild(&other);
    // The label is destroyed before its owner, being declared later, so the link is cut here.
    owner->DetachChild(&label);
}

// A label shows its owner's text: an object drawn for an item the item's text whatever its shape
// (a radiator drawn as a rectangle is no box "X=... Y=..."), a plain shape its own hint.
TEST(LabelObjectTest, ALabelOfAnItemsObjectShowsTheItemsTextWhateverTheShape)
{
    TLayer layer;
    layer.SetName(QStringLiteral("Heizung"));
    struct TShapeCase {
        const char *Name;
        TGraphObject *Object;
    };
    const TShapeCase shapes[] = {{"rectangle", new TRectangleObject(0, 0, 60, 10)},
                                 {"point", new TPointObject(0, 0)},
                                 {"line", new TLineObject(0, 0, 100, 0)}};
    for (const TShapeCase &shape : shapes) {
        SCOPED_TRACE(shape.Name);
        // The layer takes the shape over, so the objects made with new above are not deleted here.
        layer.AddObject(shape.Object);
        TLabelObject label(0, 0, 40, -40, 2);
        shape.Object->AttachChild(&label);
        const QString ownHint = shape.Object->GetBaseHint();
        EXPECT_TRUE(ownHint.contains(QStringLiteral("X="))) << ownHint.toStdString();
        EXPECT_EQ(label.GetLabelText(), ownHint);
        auto item = std::make_unique<TTestInstItem>();
        item->SetD_DisplaySymbol(QStringLiteral("PK 22-600"));
        item->SetPlanObject(shape.Object);
        // The text is fetched at each call, not stored: it changes as soon as an item is tied to
        // the shape and returns to the hint when the tie is cut.
        EXPECT_EQ(label.GetLabelText(), QStringLiteral("PK 22-600"));
        item->SetPlanObject(nullptr);
        EXPECT_EQ(label.GetLabelText(), ownHint);
        shape.Object->DetachChild(&label);
    }
}

namespace {

TEST(LabelObjectTest, ATurnedTextBoxFarOutStaysWithinTheStoredRange)
{
    // A leader from one end of the stored range to the other, its text box wide and turned.
    TLabelOwnedByGraphObject label(-1000000000, -1000000000, 1000000000, 1000000000, 2, 0);
    // A box this wide, starting at the leader's end, would reach to 2000000000 before turning,
    // near the limit of a 32-bit number; turning adds further sums.
    label.SetWidth(1000000000);
    label.StoreTextAngle(45);
    TUpdateRegion region;
    label.AddToUpdateRegion(region);
    ASSERT_FALSE(region.IsEmpty());
    // Widened to 64 bits before the absolute value is taken, because the smallest 32-bit number
    // has no positive counterpart in 32 bits.
    for (qint64 edge : {qint64(region.Left), qint64(region.Top), qint64(region.Right), qint64(region.Bottom)})
        EXPECT_LE(std::abs(edge), KMaxStoredCoordinate + 100);
    // An overflow in the distance would show as a negative result.
    EXPECT_GE(label.TextBoxDistance(-1000000000, 1000000000), 0);
}

} // namespace
