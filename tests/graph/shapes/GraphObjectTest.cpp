/*
 * Pins the byte layout of stored graph objects, then checks the behaviour around it: identifiers,
 * pens, copying, scaling, layer moves and drawing. The stream tests build an object, turn it into
 * bytes with Stored, compare these with hand-written hex and load them into a second object. The
 * head runs id (4 bytes), type (2), X (4), Y (4) and flags (2); where present, a data object or
 * owned labels follow, then the presence byte of the pen record. Owned labels are made from their
 * class code on reading, so the fixture registers the test label class first.
 */
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/objects/GraphObject.h"
#include "graph/objects/GroupObject.h"
#include "graph/shapes/LabelObject.h"
#include "graph/document/Layer.h"
#include "graph/objects/MoveScaleObjects.h"
#include "graph/shapes/PointObject.h"
#include "graph/objects/ShapeHints.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/shapes/RelativePointObjects.h"
#include "graph/document/VectPicture.h"
#include "lib/streams/StreamErrors.h"
#include "lib/streams/StreamRegistry.h"
#include "MessageCapture.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// An owned label as the label classes will be: it reports itself as one.
class TTestOwnedLabel : public TGraphObject {
    // Q_GADGET makes moc write this class's meta object into GraphObjectTest.moc, which is why
    // that file is included at the end; without the include the program does not link.
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Reading an owner accepts this class in its list of owned labels, while a TPointObject in the
    // same place is refused with EObjectStream.
    bool IsOwnedLabel() const override { return true; }
};

// An object class that keeps the offset flag of the older form.
class TOffsetKeeper : public TGraphObject {
    Q_GADGET
    ZRG_LINES_ITEM()
public:
    // Lets LoadOld carry over bit 0x0040 of the old flag word: from a stored 0x00C0 this class
    // keeps 0x0040, the base class 0x0000.
    bool KeepsOldOffsetFlag() const override { return true; }
};

// Stands as four bytes before each stored test label. It must differ from the code of every other
// registered class, since the reader picks the class to create by it.
constexpr quint32 KTestLabelCode = 0x7FFF0941;

// Calls Store directly, so the bytes begin with the object's own id and carry no class code in
// front. Load, not ReadObject, is the matching way back.
QByteArray Stored(TStreamableObject &object)
{
    TObjectStream stream;
    object.Store(stream);
    return stream.MemoryData();
}

// The values are chosen to be seen in the hex: id 3 is 03 00 00 00, X 5 is 05 00 00 00 and Y -7 is
// F9 FF FF FF.
std::unique_ptr<TPointObject> Point()
{
    auto point = std::make_unique<TPointObject>(5, -7);
    point->SetId(3);
    return point;
}

std::unique_ptr<TTestOwnedLabel> Label(qint32 id)
{
    auto label = std::make_unique<TTestOwnedLabel>();
    label->SetId(id);
    return label;
}

class GraphObjectTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. TOffsetKeeper needs no registration, because
    // the tests load it directly and never by class code.
    static void SetUpTestSuite() { RegisterStreamClass<TTestOwnedLabel>(); }
};

TEST_F(GraphObjectTest, PlainPointWritesItsSeventeenByteHead)
{
    auto point = Point();
    const QByteArray head = Hex("03 00 00 00 FF FF 05 00 00 00 F9 FF FF FF 00 00 00");
    EXPECT_EQ(ToHex(Stored(*point)), ToHex(head));
    // A pen colour set and set back leaves no record behind.
    point->SetPenColor(255);
    // With -1 back in the colour no field of the record differs from its undefined value, so the
    // record itself is dropped and the presence byte is 0 again.
    point->SetPenColor(-1);
    EXPECT_EQ(point->GetPenFontBrush(), nullptr);
    EXPECT_EQ(ToHex(Stored(*point)), ToHex(head));
    // Left set, the presence byte is 1 and the 38-byte record follows.
    point->SetPenColor(255);
    const QByteArray bytes = Stored(*point);
    // An assertion, since the lines below read byte 16 and the 38 bytes from offset 17 on and need
    // the full length.
    ASSERT_EQ(bytes.size(), 17 + 38);
    EXPECT_EQ(bytes.at(16), 1);
    EXPECT_EQ(ToHex(bytes.mid(17)), ToHex(Hex("FF 00 00 00 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF "
                                               "FF FF FF FF 00 00 FF FF FF FF FF FF FF FF FF FF FF FF")));
    // Read back, the point is equal in every stored field and writes the same bytes.
    TPointObject read;
    read.Load(*StreamOf(bytes));
    EXPECT_EQ(read.GetPenColor(), 255);
    EXPECT_EQ(read.GetX(), 5);
    EXPECT_EQ(read.GetY(), -7);
    EXPECT_EQ(read.GetObjClass(), 1);
    EXPECT_EQ(read.GetState(), TGraphObject::stNormal);
    EXPECT_EQ(Stored(read), bytes);
}

TEST_F(GraphObjectTest, OwnedLabelsStandBeforeThePenRecordAndComeBackInOrder)
{
    auto point = Point();
    for (qint32 id : {21, 22, 23})
        point->AddOwnedLabel(Label(id));
    TGraphObject attached;
    point->AttachChild(&attached); // an attached object is no owned label and is not stored
    point->SetFontName(QStringLiteral("Arial"));
    const QByteArray bytes = Stored(*point);
    // A label takes its 4-byte class code and a bare 17-byte record. The whole is 16 + 4 + 63 + 1
    // + 38 + 10 = 132 bytes; the 10 are the five letters of "Arial" at two bytes each.
    const qint32 labelBytes = 4 + 17;
    ASSERT_EQ(bytes.size(), 16 + 4 + 3 * labelBytes + 1 + 38 + 2 * 5);
    EXPECT_EQ(ToHex(bytes.mid(16, 4)), "03 00 00 00");
    EXPECT_EQ(bytes.at(16 + 4 + 3 * labelBytes), 1); // the presence byte follows the labels

    TPointObject read;
    read.Load(*StreamOf(bytes));
    ASSERT_EQ(read.GetOwnedLabelCount(), 3);
    for (qint32 i = 0; i < 3; ++i) {
        // The ids 21, 22, 23 show the order was kept, and the owner link, which is not in the
        // bytes, must be set again by the reader.
        EXPECT_EQ(read.GetOwnedLabel(i)->GetId(), 21 + i);
        EXPECT_EQ(read.GetOwnedLabel(i)->GetOwnerObject(), &read);
    }
    EXPECT_EQ(read.GetFontName(), QStringLiteral("Arial"));
    // Cuts the link while both objects exist: attached is declared after point and is therefore
    // destroyed before it.
    point->DetachChild(&attached);
}

TEST_F(GraphObjectTest, OlderFormKeepsOnlyTheOffsetFlagOfClassesThatAskForIt)
{
    // Id 7, then three FF bytes that give -1 for both the type and the group, X 10 at offset 7, Y
    // 11 at offset 11 and the flags 0x00C0 in the last two bytes.
    const QByteArray old = Hex("07 00 00 00 FF FF FF 0A 00 00 00 0B 00 00 00 C0 00");
    TGraphObject base;
    base.LoadOld(*StreamOf(old));
    EXPECT_EQ(base.GetFlags(), 0x0000);
    EXPECT_EQ(base.GetStoredTyp(), -1);
    EXPECT_EQ(base.GetStoredGroupId(), -1);
    EXPECT_EQ(base.GetId(), 7);
    EXPECT_EQ(base.GetX(), 10);
    EXPECT_EQ(base.GetY(), 11);
    TOffsetKeeper keeper;
    keeper.LoadOld(*StreamOf(old));
    EXPECT_EQ(keeper.GetFlags(), 0x0040);
    // Older drawings hold their objects in the 16-bit object form, which is this record.
    TPointObject point;
    // Gives the point a pen record beforehand, so that the load has to remove it; the older form
    // holds none.
    point.SetPenColor(255);
    point.Load16(*StreamOf(old));
    EXPECT_EQ(point.GetX(), 10);
    EXPECT_EQ(point.GetObjClass(), 1);
    EXPECT_EQ(point.GetPenFontBrush(), nullptr);
}

TEST_F(GraphObjectTest, TypeNoneIsStoredAsAllOnes)
{
    TGraphObject object;
    object.SetTyp(12);
    EXPECT_EQ(object.GetTyp(), 12);
    // A negative type is stored as the none value, not as itself: -5 ends as 0xFFFF at offset 4,
    // behind the id.
    object.SetTyp(-5);
    EXPECT_EQ(quint16(object.GetStoredTyp()), 0xFFFF);
    EXPECT_EQ(ToHex(Stored(object).mid(4, 2)), "FF FF");
}

TEST_F(GraphObjectTest, DamagedRecordsRaiseStreamErrors)
{
    auto point = Point();
    point->AddOwnedLabel(Label(1));
    // Offsets in this record: the label count at 16, the label's class code at 20, the label's 17
    // bytes from 24 and the presence byte at 41.
    const QByteArray good = Stored(*point);
    // Count of owned labels far beyond the bytes left.
    QByteArray hugeCount = good;
    // The bytes are the largest int32, 2147483647. The count has to be checked against the bytes
    // left before anything is read or reserved for it.
    hugeCount.replace(16, 4, Hex("FF FF FF 7F"));
    // A negative count.
    QByteArray negativeCount = good;
    negativeCount.replace(16, 4, Hex("FF FF FF FF"));
    // A label that is no owned label (a point).
    QByteArray notALabel = good;
    const quint32 pointCode = TPointObject::KCode;
    // Copies the code in memory order, which equals the stream's low-byte-first order on a
    // little-endian machine.
    notALabel.replace(20, 4, QByteArray(reinterpret_cast<const char *>(&pointCode), 4));
    // A data object that is neither a data nor a result item.
    auto withData = Point();
    QByteArray foreignData = Stored(*withData);
    // Byte 15 is the high half of the flag word, so 0x80 there sets 0x8000, the sign that a data
    // object follows. The point's code and record then go in at 16, ahead of the presence byte.
    foreignData[15] = char(0x80);
    foreignData.insert(16, QByteArray(reinterpret_cast<const char *>(&pointCode), 4) + Stored(*Point()));
    // The last entry lacks just the final presence byte, so even a record short by one byte has to
    // throw.
    for (const QByteArray &bytes : {hugeCount, negativeCount, notALabel, foreignData, good.left(good.size() - 1)}) {
        TPointObject read;
        EXPECT_THROW(read.Load(*StreamOf(bytes)), EObjectStream) << ToHex(bytes).toStdString();
    }
    const QString message = MessageOf<EObjectStream>([&] {
        TPointObject read;
        read.Load(*StreamOf(hugeCount));
    });
    // The message must name the class being read, so that a damaged drawing can be traced to the
    // object concerned.
    EXPECT_TRUE(message.contains(QStringLiteral("TPointObject"))) << message.toStdString();
}

TEST_F(GraphObjectTest, IdentifierMakesAndFreesAMoveScaleDataObject)
{
    TGraphObject object;
    // The identifier is trimmed and put in upper case on setting. It is kept in a move-scale data
    // object, which is made on demand.
    object.SetIdStr(QStringLiteral("  ab "));
    auto *data = dynamic_cast<TDatMoveScaleObject *>(object.GetDataObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetMoveScaleIdStr(), QStringLiteral("AB"));
    EXPECT_EQ(object.GetIdStr(), QStringLiteral("AB"));
    // Stored with the object: flag 0x8000, the code 734, a string and an int32, nothing else.
    const QByteArray bytes = Stored(object);
    EXPECT_EQ(quint8(bytes.at(15)), 0x80);
    // DE 02 00 00 is 734, 02 00 the string length, 41 00 42 00 the letters "AB", then four bytes
    // of int32 zero; the last byte is the pen record's presence byte.
    EXPECT_EQ(ToHex(bytes.mid(16)), "DE 02 00 00 02 00 41 00 42 00 00 00 00 00 00");
    TGraphObject read;
    read.Load(*StreamOf(bytes));
    EXPECT_EQ(read.GetMoveScaleIdStr(), QStringLiteral("AB"));

    object.SetMoveScaleOptions(1);
    object.SetIdStr(QString());
    EXPECT_NE(object.GetDataObject(), nullptr); // options keep it
    // The data object goes once the identifier is empty and the options are 0; either one alone
    // keeps it alive.
    object.SetMoveScaleOptions(0);
    EXPECT_EQ(object.GetDataObject(), nullptr);
    // Without a data object the stored flag 0x8000 is cleared.
    EXPECT_EQ(quint8(Stored(object).at(15)), 0x00);
}

TEST_F(GraphObjectTest, ResultStreamsCarryTheResultTwinOfTheMoveScaleObject)
{
    TGraphObject object;
    object.SetIdStr(QStringLiteral("x1"));
    object.SetMoveScaleOptions(2);
    TObjectStream stream;
    // The writing and the reading stream both need the result form, so it is set again on the
    // second one.
    stream.SetResultForm(true);
    object.StoreAsResult(stream);
    // The result twin has the same code with the top bit set: 734 is 0x000002DE, its twin
    // 0x800002DE.
    EXPECT_EQ(ToHex(stream.MemoryData().mid(16, 4)), "DE 02 00 80");
    auto in = StreamOf(stream.MemoryData());
    in->SetResultForm(true);
    TGraphObject read;
    read.LoadAsResult(*in);
    ASSERT_NE(dynamic_cast<TRestMoveScaleObject *>(read.GetDataObject()), nullptr);
    EXPECT_EQ(read.GetMoveScaleIdStr(), QStringLiteral("X1"));
}

TEST_F(GraphObjectTest, WidePensAreSolid)
{
    TGraphObject object;
    // Width and style push each other out: setting style 1 resets width 3 to 0, and setting width
    // 2 resets the style to 0.
    object.SetPenWidth(3);
    object.SetPenStyle(1);
    EXPECT_EQ(object.GetPenWidth(), 0);
    EXPECT_EQ(object.GetPenStyle(), 1);
    object.SetPenWidth(2);
    EXPECT_EQ(object.GetPenStyle(), 0);
    // The _cm forms: a low byte of 0x80 reads undefined and writes -1.
    EXPECT_EQ(object.GetPenWidth_cm(), 2);
    object.SetPenWidth_cm(0x180);
    EXPECT_EQ(object.GetPenWidth(), -1);
    // The accepted range ends at 15; 16 raises EListError instead of being cut down.
    EXPECT_THROW(object.SetDataEnterSource(16), EListError);
    object.SetDataEnterSource(15);
    EXPECT_EQ(object.GetDataEnterSource(), 15);
}

TEST_F(GraphObjectTest, CopyReplacesSurplusOwnedLabelsFromTheHead)
{
    auto source = Point();
    source->AddOwnedLabel(Label(31));
    source->SetBrushColor(-2);
    source->SetIdStr(QStringLiteral("k"));
    TPointObject target;
    // Three labels meet a source with one. The surplus goes from the front, 41 and 42, and the
    // remaining label takes the copied fields but keeps its id 43, not the source's 31.
    for (qint32 id : {41, 42, 43})
        target.AddOwnedLabel(Label(id));
    TStreamableObject *into = &target;
    source->GetCopy(into);
    ASSERT_EQ(target.GetOwnedLabelCount(), 1);
    EXPECT_EQ(target.GetOwnedLabel(0)->GetId(), 43); // the tail label survived and received the copy
    EXPECT_EQ(target.GetBrushColor(), -2);
    EXPECT_EQ(target.GetIdStr(), QStringLiteral("K"));
    // The copy has a data object of its own; a shared pointer would have two owners.
    EXPECT_NE(target.GetDataObject(), source->GetDataObject());
    std::unique_ptr<TPointObject> copy(CopyOf(*source));
    ASSERT_EQ(copy->GetOwnedLabelCount(), 1);
    EXPECT_NE(copy->GetOwnedLabel(0), source->GetOwnedLabel(0));
    EXPECT_EQ(copy->GetX(), 5);
    EXPECT_EQ(copy->GetBrushColor(), -2);
}

TEST_F(GraphObjectTest, ScalingTakesOwnPenAndFontOnlyWithEqualFactors)
{
    TGraphObject object(3, 5);
    object.SetFontSize(10);
    // Unequal factors scale the position alone: 3 * 2 = 6 and 5 * 1 = 5, the font stays 10. With
    // 2.5 on both axes, 6 becomes 15 and the font 25.
    object.ScaleBy(2, 1);
    EXPECT_EQ(object.GetX(), 6);
    EXPECT_EQ(object.GetY(), 5);
    EXPECT_EQ(object.GetFontSize(), 10);
    object.ScaleBy(2.5, 2.5);
    EXPECT_EQ(object.GetX(), 15);
    EXPECT_EQ(object.GetFontSize(), 25);
    TGraphObject half(1, 3);
    half.ScaleBy(0.5, 0.5); // ties go to even
    // 0.5 rounds to 0 and 1.5 to 2; rounding halves up would give 1 for X.
    EXPECT_EQ(half.GetX(), 0);
    EXPECT_EQ(half.GetY(), 2);
}

} // namespace

// The first macro gives the label class a stream code of its own; the second names a parent for
// TOffsetKeeper but no code.
ZRG_STREAM_CLASS(TTestOwnedLabel, TGraphObject, KTestLabelCode)
ZRG_STREAM_CLASS_INHERITED(TOffsetKeeper, TGraphObject)

TEST_F(GraphObjectTest, OnlyObjectsFreeToMoveChangeTheirLayer)
{
    TVectPicture picture;
    TLayer *fixed = BoxLayer(picture, QStringLiteral("FEST"), 0);
    TLayer *target = BoxLayer(picture, QStringLiteral("ZIEL"), 0);
    TLayer *free = BoxLayer(picture, QStringLiteral("FREI"), 0);
    // A layer that may not be removed holds its objects only while its id is not 0, so the id is
    // set here and cleared for one check below.
    fixed->SetId(7);
    fixed->SetCanRemove(false);
    free->SetCanRemove(true);
    target->SetCanRemove(true);
    auto *point = new TPointObject(0, 0);
    auto *locked = new TPointObject(1, 0);
    locked->SetLockedFlag(true);
    auto *reference = new TRelativeConnectionPointObject(2, 0);
    auto *onFixed = new TPointObject(3, 0);
    auto *group = new TGroupObject(4, 0);
    for (TGraphObject *object : {static_cast<TGraphObject *>(point), static_cast<TGraphObject *>(locked),
                                 static_cast<TGraphObject *>(reference), static_cast<TGraphObject *>(group)})
        free->AddObject(object);
    fixed->AddObject(onFixed);
    EXPECT_TRUE(point->CanChangeLayer());
    EXPECT_FALSE(locked->CanChangeLayer());
    EXPECT_FALSE(reference->CanChangeLayer());
    EXPECT_FALSE(group->CanChangeLayer());
    EXPECT_FALSE(onFixed->CanChangeLayer());
    // While BlockSymbol is set, even an object on the fixed layer may change.
    picture.BlockSymbol = true;
    EXPECT_TRUE(onFixed->CanChangeLayer());
    picture.BlockSymbol = false;
    fixed->SetId(0);
    EXPECT_TRUE(onFixed->CanChangeLayer());
    fixed->SetId(7);
    free->SetFrozen(true);
    EXPECT_FALSE(point->CanChangeLayer());
    free->SetFrozen(false);

    // Moving the selection asks each object.
    picture.SelectAdd(point);
    picture.SelectAdd(reference);
    picture.MoveSelectionToLayer(target);
    EXPECT_EQ(point->GetLayer(), target);
    EXPECT_EQ(reference->GetLayer(), free);
}

// The layer column of the object tables writes FLayerName: the object moves to the named layer,
// with an undo step, or stays and a message says why.
TEST_F(GraphObjectTest, WritingTheLayerNameMovesTheObjectOrSaysWhyNot)
{
    struct TCase {
        const char *Target;
        bool Locked, TargetFrozen, Unfreeze;
        qint64 Message; // -1 none
        const char *Layer; // where the object ends
    };
    const TCase cases[] = {
        {"ZIEL", false, false, false, -1, "ZIEL"},
        {"QUELLE", false, false, false, -1, "QUELLE"}, // unchanged name: nothing
        {"  ", false, false, false, -1, "QUELLE"},     // blank: nothing
        {"FEHLT", false, false, false, 68110, "QUELLE"},
        {"ZIEL", true, false, false, 68108, "QUELLE"},
        {"ZIEL", false, true, false, 68109, "QUELLE"},
        {"ZIEL", false, true, true, -1, "ZIEL"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Target) + (c.Locked ? " locked" : "") + (c.TargetFrozen ? " frozen" : "") +
                     (c.Unfreeze ? " unfreeze" : ""));
        TVectPicture picture;
        picture.SetUndoEnabled(true);
        TLayer *source = BoxLayer(picture, QStringLiteral("QUELLE"), 0);
        TLayer *target = BoxLayer(picture, QStringLiteral("ZIEL"), 0);
        // The source layer must let its objects go, or the moving cases would fail for a reason
        // they do not test.
        source->SetCanRemove(true);
        target->SetFrozen(c.TargetFrozen);
        TTestBox *box = BoxOn(*source, 0, 0, 10, 10);
        box->SetLockedFlag(c.Locked);
        // Building the drawing may mark it modified; cleared here, the flag reports the write
        // alone.
        picture.SetModified(false);
        // Restores the global setting at the end of each round, so no case leaks into the next.
        TScopedValue unfreeze(DrawingContext().UnfreezeOnMove, c.Unfreeze);
        TMessageCapture capture;
        // Written as the table's field writes it: through the published property.
        ASSERT_TRUE(box->WritePublished(QStringLiteral("FLayerName"), QString::fromLatin1(c.Target)));
        EXPECT_EQ(box->GetLayerName(), QString::fromLatin1(c.Layer));
        // The capture reports the low 16 bits of a message number: 68110 is 65536 + 2574, so 2574
        // is expected.
        EXPECT_EQ(capture.OnlyEntry(), c.Message == -1 ? -1 : (c.Message & 0xFFFF));
        const bool moved = box->GetLayer() == target;
        EXPECT_EQ(target->IndexOfObject(box) >= 0, moved);
        EXPECT_EQ(source->IndexOfObject(box) >= 0, !moved);
        // A refused or empty write must leave no undo step and no modified mark.
        EXPECT_EQ(picture.CanUndo(), moved);
        EXPECT_EQ(picture.GetModified(), moved);
        if (moved) {
            picture.UndoLast();
            EXPECT_EQ(box->GetLayer(), source);
            // Undo has to restore the place in the layer's order as well as the layer.
            EXPECT_EQ(source->IndexOfObject(box), 0);
        }
    }
}

// An owned label lies on no layer: it answers the labels-only flag of its owner's drawing (which
// keeps calculation-mark colours off it there).
TEST_F(GraphObjectTest, OwnedLabelsAnswerTheLabelsOnlyFlagOfTheirOwnersDrawing)
{
    for (const bool labelsOnly : {false, true}) {
        SCOPED_TRACE(labelsOnly ? "labels only" : "editable");
        TVectPicture picture;
        picture.LabelsOnly = labelsOnly;
        TLayer *layer = BoxLayer(picture, QStringLiteral("L"), 0);
        TTestBox *box = BoxOn(*layer, 0, 0, 10, 10);
        box->AddOwnedLabel(std::make_unique<TLabelOwnedByGraphObject>(0, 0, 50, 50, 2, 0));
        const TGraphObject *label = box->GetOwnedLabel(0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLayer(), nullptr);
        EXPECT_EQ(box->IsLabelsOnly(), labelsOnly);
        EXPECT_EQ(label->IsLabelsOnly(), labelsOnly);
    }
}

TEST_F(GraphObjectTest, TypeStrIsTheCaptionOfTheObjectClass)
{
    // Swaps the global caption lookup for the length of the test. It knows one class code, so 99
    // gives an empty string.
    TScopedValue<std::function<QString(qint32)>> captions{ObjClassCaptionLookup(), [](qint32 code) {
        return code == TPointObject::KObjClass ? QStringLiteral("Punkt") : QString();
    }};
    TPointObject point(0, 0);
    EXPECT_EQ(point.GetTypeStr(), QStringLiteral("Punkt"));
    point.SetObjClass(99);
    EXPECT_EQ(point.GetTypeStr(), QString());
}

// The moving cross inverts what lies beneath whatever pen the layer chose, so a second drawing
// takes it away again.
TEST_F(GraphObjectTest, AMovingPointInvertsThePictureInSolidBlack)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    TPointObject point(5, 5);
    point.StoreState(TGraphObject::stMoving);
    // Opens a painter of its own for each drawing, with a red pen: a cross drawn in the pen's
    // colour would not turn black into pure white.
    const auto draw = [&] {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::red, 0));
        TDrawDevice device(painter);
        point.Draw(device, 1);
        // The pen is the layer's again afterwards.
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    };
    draw();
    EXPECT_EQ(image.pixel(4, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 4), qRgb(255, 255, 255));
    draw();
    EXPECT_EQ(image.pixel(4, 5), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 4), qRgb(0, 0, 0));
}

#include "GraphObjectTest.moc"
