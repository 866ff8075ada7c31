/*
 * Tests a drawing's rules for layers, undo, windows, groups and ownership, and its record in the
 * current and the older form. Stored and Read take a drawing to bytes and back, and IntAt looks at
 * single counts within those bytes. The older form is put together by hand with WriteShort,
 * WriteOldLayer and the WriteOldObject helpers, whose calls must follow the order in which the
 * reader takes the fields. Layers and objects given to a drawing are freed with it, so a test that
 * removes one takes it into a unique_ptr. A drawing read from the current form counts as loading
 * until AfterLoad and ResolveAfterLoad have run.
 */
#include "graph/shapes/Connector.h"
#include "graph/document/DrawUndoItems.h"
#include "graph/geometry/GraphError.h"
#include "graph/GraphRegistration.h"
#include "graph/objects/GroupObject.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LabelObject.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/PointObject.h"
#include "graph/document/VectPicture.h"
#include "lib/items/UndoBase.h"
#include <QTimer>
#include "lib/streams/StreamErrors.h"
#include "TestDrawView.h"
#include "TestSupport.h"

namespace {

// Where ViewCount stands in a record with an empty title.
constexpr qsizetype KViewCountAt = 2 + 1 + 4 + 4 + 4 + 16;

// Storing can change the drawing: objects that have no valid numbering get their ids on the way.
QByteArray Stored(TVectPicture &picture)
{
    TObjectStream stream;
    picture.StoreToStream(stream);
    return stream.MemoryData();
}

// The result form has to be set on the stream before loading and must match the form the bytes
// were written in. Every successful read also checks that the record was used up to its last byte;
// a damaged one throws before that check.
std::unique_ptr<TVectPicture> Read(const QByteArray &bytes, bool resultForm = false)
{
    auto stream = StreamOf(bytes);
    stream->SetResultForm(resultForm);
    std::unique_ptr<TVectPicture> picture(TVectPicture::LoadFromStream(nullptr, *stream));
    EXPECT_EQ(stream->BytesLeft(), 0);
    return picture;
}

// Copies the four bytes because the offsets used here, such as 7 and 31, are not aligned for an
// integer. The caller must make sure that four bytes follow the offset.
qint32 IntAt(const QByteArray &bytes, qsizetype at)
{
    qint32 value = 0;
    memcpy(&value, bytes.constData() + at, 4);
    return value;
}

// The name is set before the layer is added, since adding is what makes names unique. The picture
// owns the layer from then on, and the pointer returned is only for looking at it.
TLayer *UserLayer(TVectPicture &picture, const QString &name)
{
    auto *layer = new TLayer();
    layer->SetName(name);
    picture.AddLayer(layer);
    return layer;
}

TPointObject *PointOn(TLayer &layer, qint32 x, qint32 y)
{
    auto *point = new TPointObject(x, y);
    layer.AddObject(point);
    return point;
}

QStringList LayerNames(const TVectPicture &picture)
{
    QStringList names;
    for (qint32 i = 0; i < picture.LayerCount(); ++i)
        names << picture.Layer(i)->GetName();
    return names;
}

// ------------------------------------------------------------------ document rules

TEST(VectPictureTest, NewDrawingHasItsInternalLayersAndTheDefaultLayer)
{
    TVectPicture picture;
    EXPECT_EQ(picture.ConnectorLayer()->GetName(), QStringLiteral("L"));
    EXPECT_EQ(picture.ConnectorLayer()->GetPenWidth(), 0);
    EXPECT_EQ(picture.GroupLayer()->GetName(), QStringLiteral("G"));
    EXPECT_EQ(picture.GripLayer()->GetName(), QStringLiteral("S"));
    // LayerCount covers the user layers; the internal layers L, G and S are reached through their
    // own getters and are not part of it.
    ASSERT_EQ(picture.LayerCount(), 1);
    TLayer *layer = picture.Layer(0);
    EXPECT_EQ(layer->GetId(), 0);
    EXPECT_EQ(layer->GetName(), QStringLiteral("0"));
    EXPECT_EQ(layer->GetEditOptions(), 0x1FFE);
    EXPECT_FALSE(layer->GetCanRemove());
    EXPECT_TRUE(layer->GetNeedStoreForRes());
    EXPECT_EQ(picture.GetDefaultLayer(), layer);
    EXPECT_EQ(picture.GetActiveLayer(), layer);
    EXPECT_EQ(picture.GetCurLayer(), layer);
    EXPECT_TRUE(picture.GetUndoEnabled() && picture.GetRedoEnabled());
    EXPECT_EQ(picture.GetXLimit(), 32000);
    // The literal is too large for a signed 32-bit integer; the cast gives the negative value with
    // the same bits, -2147483647.
    EXPECT_EQ(picture.GetReserved(), qint32(0x80000001));
    // Creating the internal layers and the default layer does not count as a change, whereas
    // adding a user layer does, as the next test shows.
    EXPECT_FALSE(picture.GetModified());
    EXPECT_EQ(picture.GetKind(), 0);
}

TEST(VectPictureTest, UserLayersOfTheSameNameAreNumbered)
{
    TVectPicture picture;
    for (int i = 0; i < 3; ++i)
        UserLayer(picture, QStringLiteral("x"));
    // The first x keeps its spelling because the name was free. The later two clash with it and
    // get the upper-case name with the next free number.
    EXPECT_EQ(LayerNames(picture), QStringList({"0", "x", "X 1", "X 2"}));
    EXPECT_TRUE(picture.GetModified());
    // Looking up a name respects case, so "x 1" does not find "X 1", although clashes are detected
    // regardless of case.
    EXPECT_EQ(picture.IndexOfLayerName(QStringLiteral("X 1")), 2);
    EXPECT_EQ(picture.IndexOfLayerName(QStringLiteral("x 1")), -1);
    // The result is in upper case even when the name is free, unlike the name of a layer that is
    // added without a clash.
    EXPECT_EQ(picture.UniqueLayerName(QStringLiteral("neu")), QStringLiteral("NEU"));
}

TEST(VectPictureTest, PredefinedLayerNamesClash)
{
    // A predefined layer keeps the name it had as a user layer.
    const auto predefined = [](qint32 id, const QString &name) {
        auto layer = std::make_unique<TLayer>();
        layer->SetName(name);
        layer->SetId(id);
        return layer;
    };
    TVectPicture picture;
    picture.setObjectName(QStringLiteral("Strangschema"));
    TLayer *user = UserLayer(picture, QStringLiteral("Heizung"));
    // Held by a unique_ptr until AddLayer has returned, because a refused layer stays with the
    // caller. The layer is released to the picture only after the call succeeded.
    auto first = predefined(5, QStringLiteral("Heizung"));
    picture.AddLayer(first.get());
    TLayer *firstLayer = first.release();
    // The listed user layer gave way.
    EXPECT_EQ(user->GetName(), QStringLiteral("HEIZUNG 1"));
    EXPECT_EQ(firstLayer->GetName(), QStringLiteral("Heizung"));
    // The list by id holds the predefined layer alone; neither the user layer nor the default
    // layer with id 0 is in it.
    EXPECT_EQ(picture.LayersById(), std::vector<TLayer *>({firstLayer}));

    auto second = predefined(6, QStringLiteral("Heizung"));
    // Two predefined layers of one name cannot be settled by renaming, so the second is refused
    // with an exception. The picture stays as it was, with three layers: the default one, the user
    // layer and the first predefined one.
    const QString message = MessageOf<EGraphError>([&] { picture.AddLayer(second.get()); });
    EXPECT_EQ(message, QStringLiteral("In der Zeichnung !BStrangschema!b befindet sich bereits eine Ebene mit dem "
                                      "Namen !BHeizung!b."));
    EXPECT_EQ(picture.LayerCount(), 3);
    EXPECT_EQ(second->GetPicture(), nullptr);

    // A new user layer of a predefined layer's name is the one renamed.
    TLayer *late = UserLayer(picture, QStringLiteral("Heizung"));
    // HEIZUNG 1 already belongs to the earlier user layer, so the number goes on to 2.
    EXPECT_EQ(late->GetName(), QStringLiteral("HEIZUNG 2"));
    EXPECT_EQ(firstLayer->GetName(), QStringLiteral("Heizung"));
}

TEST(VectPictureTest, LimitsOutOfRangeFallBackToTheDrawingLimit)
{
    TVectPicture picture;
    // Values outside the range are replaced, not moved to the nearest bound: -5 and 0 become 32000
    // just as 50000 does. The limit itself, 32000, is still valid.
    const std::pair<qint32, qint32> cases[] = {{0, 32000}, {50000, 32000}, {1000, 1000}, {-5, 32000}, {32000, 32000}};
    for (const auto &[written, expected] : cases) {
        picture.SetXLimit(written);
        picture.SetYLimit(written);
        EXPECT_EQ(picture.GetXLimit(), expected) << written;
        EXPECT_EQ(picture.GetYLimit(), expected) << written;
    }
}

TEST(VectPictureTest, UpdateBlocksNeverGoBelowZero)
{
    TVectPicture picture;
    // An end without a beginning is ignored. If the count went to -1 instead, the next BeginUpdate
    // would only bring it back to 0 and block nothing.
    picture.EndUpdate();
    EXPECT_EQ(picture.UpdateCount(), 0);
    EXPECT_FALSE(picture.IsUpdating());
    picture.BeginUpdate();
    picture.BeginUpdate();
    picture.EndUpdate();
    EXPECT_TRUE(picture.IsUpdating());
    picture.EndUpdate();
    // The count has gone 2, 1, 0 by now, and this surplus call leaves it at 0.
    picture.EndUpdate();
    EXPECT_EQ(picture.UpdateCount(), 0);
}

TEST(VectPictureTest, RemovingTheCurrentLayerMakesTheFirstRemainingOneCurrent)
{
    TVectPicture picture;
    TLayer *a = UserLayer(picture, QStringLiteral("A"));
    TLayer *b = UserLayer(picture, QStringLiteral("B"));
    TLayer *defaultLayer = picture.Layer(0);
    std::vector<TLayer *> reported;
    // Collects the reported layers in order. Setting b current reports b, and removing b reports
    // the default layer that takes its place.
    picture.OnCurLayerChange = [&](TVectPicture *, TLayer *layer) { reported.push_back(layer); };
    picture.SetCurLayer(b);
    picture.RemoveLayer(b);
    // RemoveLayer detaches the layer without freeing it, so ownership passes to the test here. The
    // unique_ptr also keeps b alive for the checks below.
    std::unique_ptr<TLayer> removedB(b);
    EXPECT_EQ(picture.GetCurLayer(), defaultLayer);
    EXPECT_EQ(b->GetPicture(), nullptr);
    // Removing a layer that is not current leaves the current one.
    picture.RemoveLayer(a);
    std::unique_ptr<TLayer> removedA(a);
    EXPECT_EQ(picture.GetCurLayer(), defaultLayer);
    picture.RemoveLayer(defaultLayer);
    std::unique_ptr<TLayer> removedDefault(defaultLayer);
    EXPECT_EQ(picture.GetCurLayer(), nullptr);
    EXPECT_EQ(picture.GetActiveLayer(), nullptr);
    // The last layer leaves without a change of layer to report.
    EXPECT_EQ(reported, std::vector<TLayer *>({b, defaultLayer}));
}

TEST(VectPictureTest, ReadOnlyFreesTheUndoStacksForGood)
{
    TVectPicture picture;
    picture.Undo()->Add(std::make_unique<TUndoMove>());
    EXPECT_TRUE(picture.CanUndo());
    picture.SetReadOnly(true);
    // Read-only drawings have no undo or redo stack, so code that calls Undo or Redo has to expect
    // null.
    EXPECT_EQ(picture.Undo(), nullptr);
    EXPECT_EQ(picture.Redo(), nullptr);
    EXPECT_FALSE(picture.CanUndo());
    picture.SetUndoEnabled(true); // refused while read-only
    EXPECT_FALSE(picture.GetUndoEnabled());
    // Lifting read-only brings neither stack back. Undo and redo are switched on separately:
    // enabling redo below succeeds with undo still off.
    picture.SetReadOnly(false);
    EXPECT_FALSE(picture.GetUndoEnabled());
    EXPECT_FALSE(picture.GetRedoEnabled());
    picture.SetRedoEnabled(true);
    EXPECT_TRUE(picture.GetRedoEnabled());
}

TEST(VectPictureTest, KindSetterGivesAStoreyPlanTheFloorPlanTexts)
{
    TVectPicture picture;
    // A new drawing is of kind 0, which counts as a diagram. The three numbers in this test tell
    // the kinds apart: 2591 for the diagram, 2592 for the floor plan and 2590 for the drawing
    // area.
    EXPECT_EQ(picture.KindStatusTextNumber(), 2591);
    EXPECT_TRUE(picture.IsDiagramDrawing());
    picture.SetKind(TVectPicture::pkFloorPlan);
    EXPECT_EQ(picture.KindStatusTextNumber(), 2592);
    EXPECT_FALSE(picture.IsDiagramDrawing());
    // The reader still turns a stored floor plan into a drawing area; the owner sets it again.
    const auto read = Read(Stored(picture));
    EXPECT_EQ(read->GetKind(), TVectPicture::pkDrawingArea);
    EXPECT_EQ(read->KindStatusTextNumber(), 2590);
    read->SetKind(TVectPicture::pkFloorPlan);
    EXPECT_EQ(read->KindStatusTextNumber(), 2592);
}

TEST(VectPictureTest, FreedObjectsLeaveTheirGroupAndFreedGroupsTheirMembers)
{
    TVectPicture picture;
    TLayer *layer = picture.Layer(0);
    TPointObject *a = PointOn(*layer, 1, 1);
    TPointObject *b = PointOn(*layer, 2, 2);
    auto *group = new TGroupObject();
    picture.GroupLayer()->AddObject(group);
    group->AddMember(a);
    group->AddMember(b);
    // Adding a member a second time has no effect; the members stay in the order in which they
    // first came.
    group->AddMember(a);
    EXPECT_EQ(group->Members(), std::vector<TGraphObject *>({a, b}));
    // Deleting an object takes it out of its group and out of its layer, so plain delete leaves no
    // stale pointer in either list.
    delete a;
    EXPECT_EQ(group->Members(), std::vector<TGraphObject *>({b}));
    EXPECT_EQ(layer->Count(), 1);
    // A group does not own its members: b stays on its layer and merely loses its group.
    delete group;
    EXPECT_EQ(b->GetGroup(), nullptr);
    EXPECT_EQ(picture.GroupLayer()->Count(), 0);
}

TEST(VectPictureTest, EmptyLayersGoAndTheDefaultLayerWithThem)
{
    TVectPicture picture;
    TLayer *kept = UserLayer(picture, QStringLiteral("Rohre"));
    PointOn(*kept, 1, 1);
    UserLayer(picture, QStringLiteral("Leer"));
    // Takes away the empty layer "0" as well, although that layer reports that it cannot be
    // removed. Being current does not protect it either, and the current layer passes to the one
    // that is left.
    picture.RemoveEmptyLayers();
    EXPECT_EQ(LayerNames(picture), QStringList({"Rohre"}));
    EXPECT_EQ(picture.GetDefaultLayer(), nullptr);
    EXPECT_EQ(picture.GetCurLayer(), kept);

    // Read back, a drawing without a layer "0" has neither a default nor an active layer.
    const auto read = Read(Stored(picture));
    EXPECT_EQ(read->GetDefaultLayer(), nullptr);
    EXPECT_EQ(read->GetActiveLayer(), nullptr);
    // The current layer does not depend on a layer "0": after reading it is the first in the list,
    // while the active layer stays null.
    EXPECT_EQ(read->GetCurLayer(), read->Layer(0));
}

TEST(VectPictureTest, ResetKeepsTheObjectsThatFreeAllFrees)
{
    TVectPicture picture;
    TLayer *layer = picture.Layer(0);
    // Both the layer and the unique_ptr refer to this point until Reset detaches it; from then on
    // the unique_ptr alone is responsible for it.
    std::unique_ptr<TPointObject> kept(PointOn(*layer, 1, 1));
    // The test keeps no pointer to this one, unlike the point on the user layer.
    PointOn(*picture.ConnectorLayer(), 2, 2);
    picture.Undo()->Add(std::make_unique<TUndoMove>());
    picture.Reset();
    EXPECT_EQ(layer->Count(), 0);
    EXPECT_EQ(kept->GetLayer(), nullptr);
    EXPECT_EQ(picture.ConnectorLayer()->Count(), 0);
    EXPECT_FALSE(picture.CanUndo());

    // Released to the layer again, because FreeAll deletes what lies on the layers; a unique_ptr
    // still holding the point would free it twice.
    layer->AddObject(kept.release());
    picture.GroupLayer()->AddObject(new TGroupObject());
    picture.FreeAll(); // the sanitizer reports what is not freed
    EXPECT_EQ(layer->Count(), 0);
    EXPECT_EQ(picture.GroupLayer()->Count(), 0);
    // FreeAll empties the layers but keeps them in the drawing.
    EXPECT_EQ(picture.LayerCount(), 1);
}

// A window that counts its repaints.
class TCountingView : public TTestDrawView {
public:
    // Lets a test switch painting off for one window while the others go on repainting.
    bool Painting = true;
    int Repaints = 0;
    bool PaintingEnabled() const override { return Painting; }
    void RepaintNow() override { ++Repaints; }
};

TEST(VectPictureTest, TimersLiveWhileWindowsShowTheDrawing)
{
    TVectPicture picture;
    TCountingView first, second;
    EXPECT_EQ(picture.RedrawTimer(), nullptr);
    picture.AddWindow(&first);
    // The same window added twice is listed once, which the count of 2 after adding the second
    // window confirms.
    picture.AddWindow(&first);
    ASSERT_NE(picture.RedrawTimer(), nullptr);
    ASSERT_NE(picture.PanTimer(), nullptr);
    EXPECT_EQ(picture.RedrawTimer()->interval(), 150);
    EXPECT_EQ(picture.PanTimer()->interval(), 2000);
    // The timers exist from the first window on but do not run merely because a window is there.
    EXPECT_FALSE(picture.RedrawTimer()->isActive());
    picture.AddWindow(&second);
    EXPECT_EQ(picture.ViewCount(), 2);

    // Adding a layer repaints every window, except inside an update block or while suppressed.
    UserLayer(picture, QStringLiteral("A"));
    EXPECT_EQ(first.Repaints, 1);
    picture.BeginUpdate();
    UserLayer(picture, QStringLiteral("B"));
    // Ending the block does not make up for the repaint held back. The first window thus counts
    // one repaint for layer A, none for B, none while suppressed and one for the last
    // RefreshViews, which makes 2; the second misses the last because its painting is off.
    picture.EndUpdate();
    picture.SuppressRefresh = true;
    picture.RefreshViews();
    picture.SuppressRefresh = false;
    second.Painting = false;
    picture.RefreshViews();
    EXPECT_EQ(first.Repaints, 2);
    EXPECT_EQ(second.Repaints, 1);

    picture.RemoveWindow(&first);
    EXPECT_NE(picture.PanTimer(), nullptr);
    // The timers go with the last window. Taking both off also matters for the picture, which
    // outlives the two views declared after it.
    picture.RemoveWindow(&second);
    EXPECT_EQ(picture.RedrawTimer(), nullptr);
    EXPECT_EQ(picture.PanTimer(), nullptr);
    EXPECT_EQ(picture.ViewCount(), 0);
}

TEST(VectPictureTest, ZeroPointScalingAndMovingReachEveryLayer)
{
    TVectPicture picture;
    std::vector<std::pair<qint32, qint32>> reported;
    picture.OnZeroPosChange = [&](TVectPicture *, qint32 x, qint32 y) { reported.emplace_back(x, y); };
    EXPECT_TRUE(picture.SetZeroPoint(101, -51));
    // Setting the point it already has returns false and reports nothing, so the handler has run
    // once.
    EXPECT_FALSE(picture.SetZeroPoint(101, -51));
    EXPECT_EQ(reported.size(), 1u);
    TPointObject *onUser = PointOn(*picture.Layer(0), 10, 20);
    TPointObject *onConnectors = PointOn(*picture.ConnectorLayer(), 3, 4);
    TPointObject *onGrips = PointOn(*picture.GripLayer(), 5, 6);
    // The factors apply to x and y separately: the point (10, 20) becomes (20, 10), and the zero
    // point's x goes from 101 to 202.
    picture.ScaleAll(2, 0.5);
    EXPECT_EQ(onUser->GetX(), 20);
    EXPECT_EQ(onUser->GetY(), 10);
    EXPECT_EQ(onConnectors->GetX(), 6);
    EXPECT_EQ(onGrips->GetX(), 5); // grips are not scaled
    EXPECT_EQ(picture.GetZeroX(), 202);
    EXPECT_EQ(picture.GetZeroY(), -26); // -25.5 rounds to even
    picture.MoveAll(-1, 1);
    EXPECT_EQ(onUser->GetX(), 19);
    // The y of 4 was halved to 2 and then moved by 1. The grip point went from 6 to 7, so moving
    // reaches layer S although scaling does not.
    EXPECT_EQ(onConnectors->GetY(), 3);
    EXPECT_EQ(onGrips->GetY(), 7);
    picture.MirrorAllH();
    EXPECT_EQ(onUser->GetX(), -19);
    EXPECT_EQ(onConnectors->GetX(), 5); // only user layers mirror
    EXPECT_EQ(picture.FindObjectById(onUser->GetId()), onUser);
    EXPECT_TRUE(picture.ContainsObject(onUser));
    // ContainsObject asks the user layers only; an object on the connector layer does not count.
    EXPECT_FALSE(picture.ContainsObject(onConnectors));
}

// ------------------------------------------------------------------ the picture record

TEST(PictureRecordTest, ViewCountDecidesTheViewList)
{
    TVectPicture picture;
    QByteArray bytes = Stored(picture);
    // The view count doubles as a flag: -1 means the drawing stores no views, while 0 means an
    // existing but empty list. Both have to survive reading, since GetStoreViews is derived from
    // the count.
    EXPECT_EQ(IntAt(bytes, KViewCountAt), -1);
    EXPECT_FALSE(Read(bytes)->GetStoreViews());

    picture.SetStoreViews(true);
    bytes = Stored(picture);
    EXPECT_EQ(IntAt(bytes, KViewCountAt), 0);
    auto read = Read(bytes);
    ASSERT_TRUE(read->GetStoreViews());
    EXPECT_TRUE(read->Views()->empty());

    TView view;
    view.Name = QStringLiteral("Keller");
    view.Rect[0] = -100;
    view.Rect[3] = 700;
    picture.Views()->push_back(view);
    bytes = Stored(picture);
    EXPECT_EQ(IntAt(bytes, KViewCountAt), 1);
    read = Read(bytes);
    ASSERT_EQ(read->Views()->size(), 1u);
    EXPECT_EQ(read->Views()->at(0).Name, QStringLiteral("Keller"));
    EXPECT_EQ(read->Views()->at(0).Rect[3], 700);
}

TEST(PictureRecordTest, ReaderFoldsFloorPlanKindsAndIgnoresStoredLimits)
{
    // Pairs of the kind written and the kind read back: 1 and 4 both become 2, the others stay as
    // they are. The writer puts down the kind as it was set, at byte 2, so the change happens on
    // reading.
    const std::pair<quint8, quint8> kinds[] = {{0, 0}, {1, 2}, {2, 2}, {3, 3}, {4, 2}, {5, 5}};
    for (const auto &[stored, read] : kinds) {
        TVectPicture picture;
        picture.SetKind(stored);
        picture.SetXLimit(1000);
        picture.SetYLimit(1000);
        const QByteArray bytes = Stored(picture);
        EXPECT_EQ(quint8(bytes.at(2)), stored);
        // With an empty title the horizontal limit stands at byte 7. It is written as set, but the
        // reader leaves the limits at 32000.
        EXPECT_EQ(IntAt(bytes, 7), 1000);
        const auto loaded = Read(bytes);
        EXPECT_EQ(loaded->GetKind(), read) << int(stored);
        EXPECT_EQ(loaded->GetXLimit(), 32000);
        EXPECT_EQ(loaded->GetYLimit(), 32000);
    }
}

TEST(PictureRecordTest, ResultFormWritesNoViewsAndOnlyLayersForResults)
{
    TVectPicture picture;
    picture.SetStoreViews(true);
    picture.Views()->push_back(TView{QStringLiteral("Ansicht"), {1, 2, 3, 4}});
    auto *notForResults = new TLayer(5);
    notForResults->SetNeedStoreForRes(false);
    picture.AddLayer(notForResults);
    UserLayer(picture, QStringLiteral("Rohre"));
    TLayer *dontStore = UserLayer(picture, QStringLiteral("Hilfe"));
    dontStore->SetDontStore(true);
    // Index 2 is the layer Rohre: the default layer and the one not meant for results come before
    // it. In the drawing read back it moves up to index 1, as the latter is missing there.
    PointOn(*picture.Layer(2), 4, 5);

    TObjectStream stream;
    // Set on the stream before storing, just as Read sets it before loading; the two sides must
    // agree on the form.
    stream.SetResultForm(true);
    picture.StoreAsResult(stream);
    const QByteArray bytes = stream.MemoryData();
    // The drawing has a view and stores views, yet the result form writes -1 as if there were
    // none.
    EXPECT_EQ(IntAt(bytes, KViewCountAt), -1);
    const auto read = Read(bytes, true);
    EXPECT_FALSE(read->GetStoreViews());
    EXPECT_EQ(LayerNames(*read), QStringList({"0", "Rohre"}));
    ASSERT_EQ(read->Layer(1)->Count(), 1);
    EXPECT_EQ(read->Layer(1)->At(0)->GetX(), 4);
}

// A drawing with groups, views, a zero point and objects on every stored layer.
class PictureRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blanks around the name are there on purpose: read back, the name comes without them,
        // and the stored title has 12 characters.
        Picture.SetNameStr(QStringLiteral(" Strangschema "));
        Picture.SetStoreViews(true);
        Picture.Views()->push_back(TView{QStringLiteral("Alles"), {-500, -400, 500, 400}});
        Picture.SetZeroPoint(120, -80);
        A = UserLayer(Picture, QStringLiteral("A"));
        Hidden = UserLayer(Picture, QStringLiteral("Verdeckt"));
        Hidden->SetVisible(false);
        NotStored = UserLayer(Picture, QStringLiteral("Hilfslinien"));
        NotStored->SetDontStore(true);
        Connector = PointOn(*Picture.ConnectorLayer(), 0, 0);
        // Listed in the order of their layers, so that index i matches the i-th id given to the
        // user layers' points. Points 1 and 3, the members of the group, lie on two different
        // layers, one of them hidden.
        Points = {PointOn(*Picture.Layer(0), 1, 1), PointOn(*A, 2, 2), PointOn(*A, 3, 3), PointOn(*Hidden, 4, 4),
                  PointOn(*NotStored, 5, 5)};
        Kept = new TGroupObject(1, 1);
        Picture.GroupLayer()->AddObject(Kept);
        Kept->AddMember(Points[1]);
        Kept->AddMember(Points[3]);
    }

    // A group whose only member lies on a layer that is not stored.
    void AddLostGroup()
    {
        Lost = new TGroupObject(5, 5);
        Picture.GroupLayer()->AddObject(Lost);
        Lost->AddMember(Points[4]);
    }

    // Numbers from 1 on every call: the connector gets 1, the group 2 and the points 3 to 7, as
    // long as a test has added nothing.
    QByteArray NumberedBytes()
    {
        qint32 counter = 1;
        TObjectStream stream;
        Picture.NumberAndStore(stream, counter);
        return stream.MemoryData();
    }

    // The picture owns everything the pointers below refer to; they are not to be deleted and end
    // with the fixture.
    TVectPicture Picture;
    TLayer *A = nullptr, *Hidden = nullptr, *NotStored = nullptr;
    TPointObject *Connector = nullptr;
    std::vector<TPointObject *> Points;
    TGroupObject *Kept = nullptr, *Lost = nullptr;
};

TEST_F(PictureRoundTripTest, NumberingRunsOverConnectorsGroupsAndUserLayersInOrder)
{
    AddLostGroup();
    qint32 counter = 10;
    TObjectStream stream;
    Picture.NumberAndStore(stream, counter);
    EXPECT_EQ(Connector->GetId(), 10);
    EXPECT_EQ(Kept->GetId(), 11);
    EXPECT_EQ(Lost->GetId(), 12);
    // Objects on the layer that is not stored are numbered too: 17 goes to the point on NotStored
    // although it never reaches the record. The lost group therefore names an id that the reader
    // cannot find.
    const qint32 expected[] = {13, 14, 15, 16, 17};
    for (size_t i = 0; i < Points.size(); ++i)
        EXPECT_EQ(Points[i]->GetId(), expected[i]) << i;
    // The counter is passed by reference and comes back as the next free number, one above
    // IndexLast.
    EXPECT_EQ(counter, 18);
    EXPECT_EQ(Picture.IndexFirst(), 10);
    EXPECT_EQ(Picture.IndexLast(), 17);
    // The group whose members are all missing is dropped on reading; the other keeps its members.
    const auto read = Read(stream.MemoryData());
    ASSERT_EQ(read->GroupLayer()->Count(), 1);
    EXPECT_EQ(read->GroupLayer()->At(0)->GetId(), 11);
    for (qint32 i = 0; i < Picture.LayerCount(); ++i)
        EXPECT_EQ(Picture.Layer(i)->GetNumber(), i);
    EXPECT_FALSE(Picture.GetModified());
}

TEST_F(PictureRoundTripTest, StoresLoadsAndStoresAgainToTheSameBytes)
{
    const QByteArray bytes = NumberedBytes();
    const auto read = Read(bytes);
    EXPECT_EQ(read->GetNameStr(), QStringLiteral("Strangschema"));
    EXPECT_EQ(read->GetZeroX(), 120);
    EXPECT_EQ(read->GetZeroY(), -80);
    EXPECT_EQ(LayerNames(*read), QStringList({"0", "A", "Verdeckt"}));
    EXPECT_FALSE(read->Layer(2)->GetVisible());
    for (qint32 i = 0; i < read->LayerCount(); ++i)
        EXPECT_EQ(read->Layer(i)->GetNumber(), i);
    EXPECT_EQ(read->GetCurLayer(), read->Layer(0));
    EXPECT_EQ(read->GetDefaultLayer(), read->Layer(0));
    EXPECT_EQ(read->GetActiveLayer(), read->Layer(0));
    EXPECT_TRUE(read->IsLoading());

    ASSERT_EQ(read->GroupLayer()->Count(), 1);
    auto *group = dynamic_cast<TGroupObject *>(read->GroupLayer()->At(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Members().size(), 2u);
    // The members lie on different layers of the drawing read, so the stored ids have been turned
    // back into pointers across layers.
    EXPECT_EQ(group->Members()[0], read->Layer(1)->At(0));
    EXPECT_EQ(group->Members()[1], read->Layer(2)->At(0));
    EXPECT_EQ(read->Layer(2)->At(0)->GetGroup(), group);
    EXPECT_EQ(read->FindObjectById(Points[2]->GetId())->GetX(), 3);

    // Compared before the finishing calls below, while the drawing still counts as loading. The
    // ids read are kept, so storing does not number anew and the bytes can match.
    EXPECT_EQ(ToHex(Stored(*read)), ToHex(bytes));
    read->AfterLoad();
    read->ResolveAfterLoad();
    EXPECT_FALSE(read->IsLoading());
}

// A label keeps the object it labels: read back, the label's stored owner id finds that object,
// which holds the label as its child again (and the label shows the owner's text).
TEST_F(PictureRoundTripTest, ALabelFindsTheObjectItLabelsAfterReading)
{
    auto *line = new TLineObject(10, 10, 200, 10);
    A->AddObject(line);
    auto *label = new TLabelObject(10, 10, 50, -30, TCustomLabelObject::lpRight);
    A->AddObject(label);
    label->SetOwnerObject(line);
    auto *loose = new TLabelObject(300, 300, 340, 260, TCustomLabelObject::lpRight);
    A->AddObject(loose);
    // A file naming a label as a label's owner (as a damaged one may) leaves it loose.
    auto *onLabel = new TLabelObject(310, 310, 350, 270, TCustomLabelObject::lpRight);
    A->AddObject(onLabel);
    onLabel->SetOwnerObject(loose);
    const auto read = Read(NumberedBytes());
    read->AfterLoad();
    read->ResolveAfterLoad();
    const TLayer *layer = read->FindLayerByName(QStringLiteral("A"));
    ASSERT_NE(layer, nullptr);
    // The fixture already put two points on layer A, so the line has index 2 and the three labels
    // follow at 3, 4 and 5.
    ASSERT_EQ(layer->Count(), 6);
    auto *readLine = dynamic_cast<TLineObject *>(layer->At(2));
    auto *readLabel = dynamic_cast<TLabelObject *>(layer->At(3));
    auto *readLoose = dynamic_cast<TLabelObject *>(layer->At(4));
    auto *readOnLabel = dynamic_cast<TLabelObject *>(layer->At(5));
    ASSERT_TRUE(readLine && readLabel && readLoose && readOnLabel);
    EXPECT_EQ(readLabel->GetOwnerObject(), readLine);
    EXPECT_EQ(readLabel->GetLabelText(), readLine->GetLabelText());
    EXPECT_EQ(readLoose->GetOwnerObject(), nullptr);
    // The stored id is kept even though no owner was attached, which tells this label apart from
    // one that never had an owner.
    EXPECT_NE(readOnLabel->GetStoredOwnerId(), -1);
    EXPECT_EQ(readOnLabel->GetOwnerObject(), nullptr);
}

// Storing numbers the objects itself when they were never numbered, or when objects came after
// the last numbering, so that a group finds its members again in either form; a numbering that
// holds stays (the test above stores a read drawing to the same bytes).
TEST_F(PictureRoundTripTest, StoringObjectsNeverNumberedKeepsEachGroupsMembers)
{
    // Gives back positions, because the drawing read is freed when the lambda returns and pointers
    // into it would dangle. Anything but exactly one group yields an empty list, so the comparison
    // fails without a null access.
    const auto membersAfterStoring = [this](bool resultForm) {
        TObjectStream stream;
        stream.SetResultForm(resultForm);
        if (resultForm)
            Picture.StoreAsResult(stream);
        else
            Picture.StoreToStream(stream);
        const auto read = Read(stream.MemoryData(), resultForm);
        std::vector<QPoint> members;
        const auto *group = read->GroupLayer()->Count() == 1
                                ? dynamic_cast<TGroupObject *>(read->GroupLayer()->At(0))
                                : nullptr;
        if (!group)
            return members;
        for (const TGraphObject *member : group->Members())
            members.push_back({member->GetX(), member->GetY()});
        return members;
    };
    const std::vector<QPoint> kept{{2, 2}, {4, 4}};
    EXPECT_EQ(membersAfterStoring(false), kept) << "never numbered";
    EXPECT_EQ(membersAfterStoring(true), kept) << "never numbered, results form";

    // Numbers everything first; the two points added next have no number from that run, so storing
    // must number again for the group to name them.
    NumberedBytes();
    for (qint32 at : {7, 8})
        Kept->AddMember(PointOn(*A, at, at));
    const std::vector<QPoint> grown{{2, 2}, {4, 4}, {7, 7}, {8, 8}};
    EXPECT_EQ(membersAfterStoring(false), grown) << "objects added since the numbering";
    EXPECT_EQ(membersAfterStoring(true), grown) << "objects added since the numbering, results form";
}

TEST_F(PictureRoundTripTest, DamagedRecordsRaiseTheStreamErrorBeforeAllocating)
{
    const QByteArray bytes = NumberedBytes();
    // ViewCount far beyond the bytes left, and below -1.
    for (const char *count : {"FF FF FF 7F", "00 00 00 10", "FE FF FF FF"}) {
        QByteArray damaged = bytes;
        // The title takes two bytes per character and stands before the count, hence 24 bytes on
        // top of the offset for an empty title. The replaced counts read as 2147483647, 268435456
        // and -2.
        damaged.replace(KViewCountAt + 2 * 12, 4, Hex(count)); // the title holds 12 characters
        EXPECT_THROW(Read(damaged), EStreamError) << count;
    }
    // LayerCount stands before ZeroX, ZeroY and the three stored layers.
    TObjectStream layers;
    for (qint32 i = 0; i < 3; ++i)
        Picture.Layer(i)->Store(layers);
    // Counted from the end: behind the layer count come ZeroX, ZeroY and the layers, so three
    // integers of 4 bytes go off besides the layers' size. The layers are stored after
    // NumberedBytes has numbered their objects, and the next check makes sure that the offset is
    // right.
    const qsizetype layerCountAt = bytes.size() - layers.GetSize() - 12;
    ASSERT_EQ(IntAt(bytes, layerCountAt), 3);
    for (const char *count : {"FF FF FF 7F", "00 00 01 00", "FF FF FF FF"}) {
        QByteArray damaged = bytes;
        damaged.replace(layerCountAt, 4, Hex(count));
        EXPECT_THROW(Read(damaged), EStreamError) << count;
    }
    // Cuts the record at every third length, beginning with no bytes at all. The full length is
    // never tried, as that one reads well.
    for (qsizetype n = 0; n < bytes.size(); n += 3)
        EXPECT_THROW(Read(bytes.left(n)), EStreamError) << n;
}

TEST_F(PictureRoundTripTest, LabelsOnlyDrawingsReadTheCurrentForm)
{
    auto in = StreamOf(NumberedBytes());
    std::unique_ptr<TVectPicture> read(TVectPicture::LoadLabelsOnly(*in));
    EXPECT_TRUE(read->LabelsOnly);
    // The drawing is of kind 0, which otherwise makes it a diagram; being for labels only
    // overrides that.
    EXPECT_FALSE(read->IsDiagramDrawing());
    EXPECT_EQ(read->LayerCount(), 3);
    EXPECT_EQ(read->parent(), nullptr);
}

// ------------------------------------------------------------------ the older record

void WriteShort(TObjectStream &s, const QByteArray &text)
{
    // The length is a single byte, so a text may have at most 255 characters, and no terminator
    // follows it.
    s.WriteByte(quint8(text.size()));
    s.Write(text.constData(), text.size());
}

// Writes one layer up to the point where its objects would begin. With withObjects set, the caller
// must go on with WriteOldObjectCount, that many objects and WriteOldObjectsEnd, or the reader
// takes the next fields for objects.
void WriteOldLayer(TObjectStream &s, const QByteArray &name, bool visible, bool frozen, bool withObjects = false)
{
    WriteShort(s, name);
    s.WriteInt16(0);
    // The font name has a fixed field of 32 bytes: the length 5, the five letters and zeros up to
    // the end. Replacing five bytes by five keeps that size.
    QByteArray font(32, '\0');
    font[0] = 5;
    font.replace(1, 5, "Arial");
    s.Write(font.constData(), font.size());
    s.WriteInt16(10);
    s.WriteByte(0);
    s.WriteBoolean(visible);
    s.WriteBoolean(true);
    s.WriteBoolean(frozen);
    s.WriteBoolean(true);
    s.WriteWord(0x1FFF);
    s.WriteInteger(0xFF);
    s.WriteInteger(0xFFFFFF);
    s.WriteInt16(3);
    s.WriteByte(0);
    s.WriteByte(0);
    s.WriteBoolean(withObjects);
    s.WriteBoolean(false);
}

// The head and the tail (duplicates, unsorted) of an object list of the older form, and the head
// of each object of the older form: short code, Id, the Id of its group (-1 none), Typ, X, Y, flags.
void WriteOldObjectCount(TObjectStream &s, qint32 count)
{
    s.WriteCompactInt(count);
    s.WriteCompactInt(count);
    s.WriteCompactInt(10);
}

void WriteOldObjectsEnd(TObjectStream &s)
{
    s.WriteBoolean(true);
    s.WriteBoolean(true);
}

void WriteOldObjectHead(TObjectStream &s, const TStreamClass &cls, qint32 id, qint16 group, qint32 x, qint32 y)
{
    // The class is given by its short code, which the reader uses to create the object. The group
    // is a 16-bit number although ids have 32 bits, so the ids that members refer to must stay
    // small. Fields of the particular class come after this head.
    s.WriteInt16(qint16(cls.ShortCode));
    s.WriteInteger(id);
    s.WriteInt16(group);
    s.WriteByte(255);
    s.WriteInteger(x);
    s.WriteInteger(y);
    s.WriteWord(0);
}

TEST(OldPictureRecordTest, HandMadeOlderDrawingReads)
{
    TObjectStream s;
    WriteShort(s, "Altbau");
    s.WriteInteger(1000);
    s.WriteInteger(1000);
    // The connector layer and the group layer come first, ahead of the count of user layers. Their
    // stored names are not taken over: the connector layer is still called L afterwards.
    WriteOldLayer(s, "Verbinder", true, false);
    WriteOldLayer(s, "Gruppen", true, false);
    s.WriteInt16(2);
    s.WriteInteger(50);
    s.WriteInteger(60);
    WriteOldLayer(s, "Rohre", false, true);
    WriteOldLayer(s, "0", true, false);
    const QByteArray bytes = s.MemoryData();

    auto in = StreamOf(bytes);
    std::unique_ptr<TVectPicture> picture(TVectPicture::LoadOldFromStream(nullptr, *in));
    EXPECT_EQ(in->BytesLeft(), 0);
    EXPECT_EQ(picture->GetNameStr(), QStringLiteral("Altbau"));
    EXPECT_EQ(picture->GetKind(), 0);
    EXPECT_EQ(picture->GetXLimit(), 32000);
    EXPECT_EQ(picture->GetZeroX(), 50);
    EXPECT_EQ(picture->ConnectorLayer()->GetName(), QStringLiteral("L"));
    EXPECT_FALSE(picture->GetStoreViews());
    ASSERT_EQ(picture->LayerCount(), 2);
    TLayer *pipes = picture->Layer(0);
    // Written as not visible but read as visible, whereas the frozen flag is taken over.
    EXPECT_TRUE(pipes->GetVisible());
    EXPECT_TRUE(pipes->GetFrozen());
    EXPECT_EQ(pipes->GetFontCharSet(), 1);
    EXPECT_EQ(pipes->GetId(), -1000);
    TLayer *zero = picture->Layer(1);
    // The name "0" alone makes this the default layer, second in the list though it is; the other
    // user layer got -1000.
    EXPECT_EQ(zero->GetId(), 0);
    EXPECT_EQ(picture->GetDefaultLayer(), zero);
    EXPECT_EQ(picture->GetActiveLayer(), zero);
    // The default layer takes the settings of a new drawing's.
    EXPECT_EQ(zero->GetEditOptions(), 0x1FFE);
    EXPECT_FALSE(zero->GetCanRemove());
    EXPECT_EQ(zero->GetPenWidth(), 1);

    for (qsizetype n = 0; n < bytes.size(); n += 5) {
        auto cut = StreamOf(bytes.left(n));
        // LoadOldFromStream hands over a raw pointer. Should a cut record read after all, delete
        // frees the drawing and the check fails without a leak as well.
        EXPECT_THROW(delete TVectPicture::LoadOldFromStream(nullptr, *cut), EStreamError) << n;
    }
}

TEST(OldPictureRecordTest, OlderGroupsGetTheirMembersFromEachMembersGroupIndex)
{
    RegisterGraphClasses();
    TObjectStream s;
    WriteShort(s, "Altbau");
    s.WriteInteger(1000);
    s.WriteInteger(1000);
    WriteOldLayer(s, "Verbinder", true, false);
    WriteOldLayer(s, "Gruppen", true, false, true);
    // Group 7 and group 9, which names itself as its group and gets no members.
    WriteOldObjectCount(s, 2);
    for (const qint32 id : {7, 9}) {
        WriteOldObjectHead(s, TGroupObject::StaticClass(), id, id == 9 ? 9 : -1, 0, 0);
        s.WriteInteger(50);
        s.WriteInteger(60);
        s.WriteInt16(2); // not used
    }
    WriteOldObjectsEnd(s);
    s.WriteInt16(1);
    s.WriteInteger(0);
    s.WriteInteger(0);
    WriteOldLayer(s, "0", true, false, true);
    // Lines 1 and 2 in group 7, line 3 in none, line 4 in a group that is not there.
    const qint16 groups[] = {7, 7, -1, 5};
    WriteOldObjectCount(s, 4);
    for (qint32 i = 0; i < 4; ++i) {
        WriteOldObjectHead(s, TLineObject::StaticClass(), i + 1, groups[i], i * 100, 0);
        s.WriteInteger(40);
        s.WriteInteger(30);
    }
    WriteOldObjectsEnd(s);
    const QByteArray bytes = s.MemoryData();
    auto in = StreamOf(bytes);
    std::unique_ptr<TVectPicture> picture(TVectPicture::LoadOldFromStream(nullptr, *in));
    EXPECT_EQ(in->BytesLeft(), 0);
    // The group without members is gone.
    ASSERT_EQ(picture->GroupLayer()->Count(), 1);
    auto *group = dynamic_cast<TGroupObject *>(picture->GroupLayer()->At(0));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetId(), 7);
    ASSERT_EQ(picture->LayerCount(), 1);
    TLayer *layer = picture->Layer(0);
    ASSERT_EQ(layer->Count(), 4);
    EXPECT_EQ(group->Members(), std::vector<TGraphObject *>({layer->At(0), layer->At(1)}));
    EXPECT_EQ(layer->At(0)->GetGroup(), group);
    EXPECT_EQ(layer->At(2)->GetGroup(), nullptr);
    EXPECT_EQ(layer->At(3)->GetGroup(), nullptr);
    // The box around the members comes with the next move.
    group->MoveRaw(0, 0);
    // The members span x from 0 to 100 + 40 and y from 0 to 30, hence 140 by 30. The 50 and 60
    // written in the group's record have no part in the result.
    EXPECT_EQ(QRect(group->GetX(), group->GetY(), group->GetWidth(), group->GetHeight()), QRect(0, 0, 140, 30));
}

TEST(OldPictureRecordTest, LaterUserLayersNamedLikeAPredefinedLayerAreRenamed)
{
    TVectPicture picture;
    auto *predefined = new TLayer();
    predefined->SetName(QStringLiteral("Heizung"));
    predefined->SetId(7);
    picture.AddLayer(predefined);
    TLayer *user = UserLayer(picture, QStringLiteral("x"));
    // Renamed after it was added, so the check made on adding does not see the clash.
    // RepairLayerNames has to find it, and it does so regardless of case: heizung gives way to
    // Heizung.
    user->SetName(QStringLiteral("heizung"));
    TLayer *zero = UserLayer(picture, QStringLiteral("y"));
    picture.RepairLayerNames();
    EXPECT_EQ(user->GetName(), QStringLiteral("HEIZUNG 1"));
    EXPECT_EQ(zero->GetName(), QStringLiteral("y"));
}

// An older record may name a connector of layer "G" as the owner of objects of a user layer: they
// are attached to it. Freed with the drawing, that connector outlives them and must let them go
// first, not touch them once freed (the picture fuzz target's input regress-connector-outlives-
// held-objects is this record).
TEST(OldPictureRecordTest, ObjectsAttachedToAConnectorOfTheGroupLayerAreLetGoWhenTheDrawingGoes)
{
    RegisterGraphClasses();
    TObjectStream s;
    WriteShort(s, "Altbau");
    s.WriteInteger(1000);
    s.WriteInteger(1000);
    WriteOldLayer(s, "Verbinder", true, false);
    WriteOldLayer(s, "Gruppen", true, false, true);
    WriteOldObjectCount(s, 1);
    // A connector adds no fields of its own after the head, so the end of the list follows at
    // once. Its id 9 is what the points below write in their group field.
    WriteOldObjectHead(s, TConnector::StaticClass(), 9, -1, 0, 0);
    WriteOldObjectsEnd(s);
    s.WriteInt16(1);
    s.WriteInteger(0);
    s.WriteInteger(0);
    WriteOldLayer(s, "0", true, false, true);
    WriteOldObjectCount(s, 2);
    for (const qint32 id : {1, 2})
        WriteOldObjectHead(s, TPointObject::StaticClass(), id, 9, id * 10, 0);
    WriteOldObjectsEnd(s);
    const QByteArray bytes = s.MemoryData();
    auto in = StreamOf(bytes);
    std::unique_ptr<TVectPicture> picture(TVectPicture::LoadOldFromStream(nullptr, *in));
    EXPECT_EQ(in->BytesLeft(), 0);
    ASSERT_EQ(picture->GroupLayer()->Count(), 1);
    const TGraphObject *connector = picture->GroupLayer()->At(0);
    ASSERT_EQ(connector->GetObjClass(), TConnector::KObjClass);
    ASSERT_EQ(picture->LayerCount(), 1);
    const TLayer *layer = picture->Layer(0);
    ASSERT_EQ(layer->Count(), 2);
    // The group field led to a connector instead of a group, so the points became its labels, in
    // the order of their layer.
    EXPECT_EQ(connector->Labels(), std::vector<TGraphObject *>({layer->At(0), layer->At(1)}));
    // Frees the drawing inside the test body, where a sanitizer can tie an access to freed memory
    // to this step. The pointers taken from it above must not be used any more.
    picture.reset();
}

// Wherever a connector lies and whatever it holds, freeing the drawing lets the held objects go
// before anything is freed.
TEST(PictureOwnershipTest, ConnectorsOnAnyLayerLetTheirObjectsGoBeforeTheDrawingIsFreed)
{
    RegisterGraphClasses();
    // Where an object is put. The cases pair the places so that connector and held object are met
    // in different orders when the layers are freed one after another.
    enum TPlace { OnL, OnG, OnFirstUserLayer, OnSecondUserLayer };
    struct TCase {
        const char *Name;
        TPlace Connector, Held;
        bool HeldIsConnector;
    } cases[] = {
        {"connector of a later user layer, point of an earlier one", OnSecondUserLayer, OnFirstUserLayer, false},
        {"connector of layer G, point of a user layer", OnG, OnFirstUserLayer, false},
        {"connector of a user layer, point of layer L", OnFirstUserLayer, OnL, false},
        {"connector of layer L holding a connector of layer L", OnL, OnL, true},
        {"connector of layer G holding a connector of layer L", OnG, OnL, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        auto picture = std::make_unique<TVectPicture>();
        TLayer *first = UserLayer(*picture, QStringLiteral("Erste"));
        TLayer *second = UserLayer(*picture, QStringLiteral("Zweite"));
        const auto layerOf = [&](TPlace place) {
            switch (place) {
            case OnL: return picture->ConnectorLayer();
            case OnG: return picture->GroupLayer();
            case OnFirstUserLayer: return first;
            default: return second;
            }
        };
        // The casts give both branches one pointer type, without which the conditional expression
        // does not compile.
        TGraphObject *held = c.HeldIsConnector ? static_cast<TGraphObject *>(new TConnector(5, 5))
                                               : static_cast<TGraphObject *>(new TPointObject(5, 5));
        auto *connector = new TConnector(5, 5);
        ASSERT_TRUE(layerOf(c.Held)->AddObject(held));
        ASSERT_TRUE(layerOf(c.Connector)->AddObject(connector));
        // Attached once both lie on their layers, so the link crosses layers in every case but the
        // one within layer L.
        connector->AttachChild(held);
        ASSERT_EQ(connector->Labels(), std::vector<TGraphObject *>{held});
        // From here on held, connector, first and second point to freed objects; the next case
        // starts with a new drawing.
        picture.reset();
    }
}

} // namespace
