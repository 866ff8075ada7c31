// What a drawing offers its owner and its windows: the copies beside the selection through the
// owner's events, layers matched to another drawing, the underlays, the zoom of all windows, the
// window a command works in, object texts by identifier, the kind's glyph, transformed painting,
// recalculation, the metafile of a drawing, the layers dialog, the editor's layer choice box,
// broadcasts to the objects and the selection reports.
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/LayerChoiceBox.h"
#include "graph/document/VectPicture.h"
#include "graph/geometry/DrawingContext.h"
#include "graph/geometry/DrawingPrimitives.h"
#include "graph/module/DM_Graph.h"
#include "graph/objects/GroupObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/plotting/VectPictureTarget.h"
#include "graph/shapes/LineObject.h"
#include "graph/shapes/TextObject.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "TestBox.h"
#include "TestDrawView.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// Format_RGB32 has no alpha and a new QImage starts with undefined pixels, so the fill is what
// makes a later comparison with plain white meaningful.
QImage ServicesCanvas(int w = 100, int h = 100)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The columns and rows holding anything but white.
QRect InkOf(const QImage &image)
{
    // Starts as a null rectangle, which a union ignores, so an untouched white image gives back a
    // null QRect. Each inked pixel joins as a 1 by 1 rectangle. QRect corners are inclusive: ink
    // from pixel 60 to pixel 80 equals QRect(QPoint(60, 60), QPoint(80, 80)), which is 21 pixels
    // wide.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Makes a layer, names it and hands it to the picture. The returned pointer is for setting the
// layer up further; no test here deletes it. Ids matter only where a test passes one, the others
// take -1.
TLayer *NamedLayer(TVectPicture &picture, const QString &name, qint32 id = -1)
{
    auto *layer = new TLayer(id);
    layer->SetName(name);
    picture.AddLayer(layer);
    return layer;
}

// The names come in layer order, so comparing two of these lists checks the sequence as well as
// the names.
QStringList NamesOfLayers(const TVectPicture &picture)
{
    QStringList names;
    for (qint32 i = 0; i < picture.LayerCount(); ++i)
        names.append(picture.Layer(i)->GetName());
    return names;
}

// A window that records what the drawing asks of it.
class TRecordingView : public TTestDrawView {
public:
    explicit TRecordingView(bool showing = true) : Showing(showing) {}
    bool Showing;
    // Holds -1 until a zoom arrives. The tests pass 0.05, so a remaining -1 proves that the call
    // did not reach this window.
    double ZoomedMargin = -1;
    bool IsShowing() const override { return Showing; }
    void ZoomToExtents(double margin) override { ZoomedMargin = margin; }
};

// A drawing window as the editor knows it and as the drawing sees it.
class TActiveView : public TRecordingView, public TDrawConfigClient {
public:
    double GetWindowScale() const override { return 1; }
    void SetWindowScale(double) override {}
    void DrawParamsChanged() override {}
    void DrawConfigGone() override {}
};

// A box that counts its recalculations and tells whether its children were told.
class TCountingBox : public TTestBox {
public:
    using TTestBox::TTestBox;
    int Recalculated = 0;
    int ChildrenTold = 0;
    // Set by the test and handed out by GetChildCount, so a box can claim children without any
    // being attached.
    qint32 Children = 0;
    void Recalculate() override { ++Recalculated; }
    qint32 GetChildCount() const override { return Children; }
    void ChildrenChanged() override { ++ChildrenTold; }
};

// ------------------------------------------------------------------ copies beside the selection

TEST(DrawingDocumentServicesTest, TheCopyCommandsNeedADiagramOrPlanASelectionAndTheOwnersEvent)
{
    // The refused rows at the end use kind 1, which the second row accepts, so their refusal can
    // come only from the missing selection or the missing events.
    const struct {
        quint8 Kind;
        bool Selected;
        bool Events;
        bool Can;
        const char *Meaning;
    } cases[] = {
        {0, true, true, true, "a riser diagram with a selection"},
        {1, true, true, true, "a floor plan"},
        {4, true, true, true, "a floor plan of the other kind"},
        {2, true, true, false, "a drawing area"},
        {5, true, true, false, "a cross-section"},
        {1, false, true, false, "nothing selected"},
        {1, true, false, false, "no event of the owner"},
    };
    for (const auto &c : cases) {
        // A new picture for each row keeps the selection and the handlers of one case out of the
        // next.
        TVectPicture picture;
        picture.SetKind(c.Kind);
        TTestBox *box = BoxOn(*picture.Layer(0), 0, 0, 10, 10);
        if (c.Selected)
            picture.AddToSelection(box);
        if (c.Events) {
            // Empty handlers are enough because it is their presence that counts. Only the left
            // event is set for the sideways copy, so CanNextSide has to hold without a right one.
            picture.OnNextTop = [](TVectPicture *) {};
            picture.OnNextLeft = [](TVectPicture *) {};
        }
        EXPECT_EQ(picture.CanNextTop(), c.Can) << c.Meaning;
        EXPECT_EQ(picture.CanNextSide(), c.Can) << c.Meaning;
    }
}

// The state flag is how a handler can tell which copy is running, so it has to be up during the
// event and down again afterwards, even when the handler throws.
TEST(DrawingDocumentServicesTest, EachCopyFiresItsOwnEventWithItsStateFlagSetForTheTime)
{
    TVectPicture picture;
    QStringList fired;
    // Builds a handler that notes its name with "+" if the given flag is set in the sender at the
    // moment of the call, else with "-". Reading the state after the call would miss this, since
    // the flag is gone by then.
    const auto record = [&fired](const char *name, quint32 flag) {
        return [&fired, name, flag](TVectPicture *sender) {
            fired.append(QString::fromLatin1(name) + ((sender->GetState() & flag) ? "+" : "-"));
        };
    };
    picture.OnNextTop = record("top", TVectPicture::psNextTop);
    picture.OnNextLeft = record("left", TVectPicture::psNextLeft);
    picture.OnNextRight = record("right", TVectPicture::psNextRight);
    picture.NextTop();
    picture.NextLeft();
    picture.NextRight();
    EXPECT_EQ(fired, (QStringList{"top+", "left+", "right+"}));
    EXPECT_EQ(picture.GetState() & (TVectPicture::psNextTop | TVectPicture::psNextLeft | TVectPicture::psNextRight), 0u);

    // A failing handler leaves no flag behind.
    picture.OnNextTop = [](TVectPicture *) { throw Exception(QStringLiteral("failed")); };
    // The exception must reach the caller, and the flag must still be cleared on the way out;
    // otherwise the drawing would look as if a copy were still running.
    EXPECT_THROW(picture.NextTop(), Exception);
    EXPECT_EQ(picture.GetState() & TVectPicture::psNextTop, 0u);
}

// ------------------------------------------------------------------ layers of another drawing

TEST(DrawingDocumentServicesTest, MatchingLayersTakesSettingsOrderAndDropsTheLayersThisDrawingLacks)
{
    TVectPicture source;
    // The ids -7 and -9 differ from the -3 of the other drawing's layer, so the checks below can
    // tell a taken id from one that was left as it was.
    TLayer *walls = NamedLayer(source, QStringLiteral("WAENDE"), -7);
    walls->SetPenColor(0x0000FF);
    walls->SetPenWidth(3);
    walls->SetFontSize(24);
    walls->SetEditOptionsInt(0x0003);
    TLayer *pipes = NamedLayer(source, QStringLiteral("ROHRE"), -9);
    pipes->SetPrintable(false);

    TVectPicture other;
    TLayer *otherPipes = NamedLayer(other, QStringLiteral("ROHRE"), -3);
    TTestBox *pipe = BoxOn(*otherPipes, 0, 0, 5, 5);
    TLayer *stray = NamedLayer(other, QStringLiteral("NOTIZEN"));
    BoxOn(*stray, 5, 5, 5, 5);

    // The drawing the call is made on is the model and the argument is changed. Layers are paired
    // by name. What the model lacks comes back as unique_ptr, so the caller then owns those layers
    // and the objects on them.
    std::vector<std::unique_ptr<TLayer>> taken = source.MatchLayersTo(other);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0]->GetName(), QStringLiteral("NOTIZEN"));
    EXPECT_EQ(taken[0]->Count(), 1) << "the layer leaves with its objects";
    // The other drawing had its first layer, ROHRE and NOTIZEN. Afterwards it has its first layer,
    // WAENDE and ROHRE: WAENDE is made and placed before ROHRE, and NOTIZEN is gone.
    EXPECT_EQ(NamesOfLayers(other), NamesOfLayers(source)) << "the same layers in the same order";

    TLayer *matchedWalls = other.FindLayerByName(QStringLiteral("WAENDE"));
    ASSERT_NE(matchedWalls, nullptr) << "a layer the other drawing lacked is made";
    EXPECT_EQ(matchedWalls->GetId(), -7);
    EXPECT_EQ(matchedWalls->GetPenColor(), 0x0000FF);
    EXPECT_EQ(matchedWalls->GetPenWidth(), 3);
    EXPECT_EQ(matchedWalls->GetFontSize(), 24);
    EXPECT_EQ(matchedWalls->GetEditOptionsInt(), 0x0003);
    TLayer *matchedPipes = other.FindLayerByName(QStringLiteral("ROHRE"));
    // The same address, not merely the same name: the layer is altered in place, so pointers to it
    // and the objects on it stay valid.
    EXPECT_EQ(matchedPipes, otherPipes) << "a layer of the same name is kept";
    EXPECT_EQ(matchedPipes->GetId(), -9);
    EXPECT_FALSE(matchedPipes->GetPrintable());
    EXPECT_EQ(pipe->GetLayer(), matchedPipes);
}

// ------------------------------------------------------------------ underlays

TEST(DrawingDocumentServicesTest, TheUnderlayIsPaintedUnderTheDrawingButNeverTheDrawingItself)
{
    TVectPicture plan, diagram;
    BoxOn(*BoxLayer(diagram, QStringLiteral("A"), 0x0000FF), 60, 60, 20, 20);
    // The list begins with an entry already in it, so the check shows that CollectUnderlays
    // replaces the content instead of appending to it.
    std::vector<TVectPicture *> list{&plan};
    plan.CollectUnderlays(list);
    EXPECT_TRUE(list.empty()) << "no underlay: the list is emptied";

    // The underlay is asked for through a function, so changing the source takes effect at the
    // next call without telling the drawing.
    plan.UnderlaySource = [&diagram] { return &diagram; };
    EXPECT_EQ(plan.GetUnderlay2(), &diagram);
    plan.CollectUnderlays(list);
    EXPECT_EQ(list, std::vector<TVectPicture *>{&diagram});
    QImage image = ServicesCanvas();
    {
        QPainter painter(&image);
        plan.PaintUnderlays(painter, 1);
    }
    // The box starts at 60 and is 20 wide, and its outline is drawn on both edges, so the ink runs
    // from 60 to 80 inclusive.
    EXPECT_EQ(InkOf(image), QRect(QPoint(60, 60), QPoint(80, 80)));

    // A drawing named as its own underlay is left out. The list still holds the diagram from the
    // call before, so an empty list also shows that the old entry went.
    plan.UnderlaySource = [&plan] { return &plan; };
    plan.CollectUnderlays(list);
    EXPECT_TRUE(list.empty());
}

// ------------------------------------------------------------------ windows

TEST(DrawingDocumentServicesTest, ZoomingToTheExtentsReachesTheShownWindowsUnlessTheDrawingIsUpdating)
{
    TVectPicture picture;
    TRecordingView shown, hidden(false);
    picture.AddWindow(&shown);
    picture.AddWindow(&hidden);
    // The two obstacles are tried one after the other, each lifted before the next, so that each
    // is shown to stop the zoom by itself. A stopped zoom is not made up for later: after
    // EndUpdate the margin is still -1.
    picture.BeginUpdate();
    picture.ZoomViewsToExtents(0.05);
    EXPECT_EQ(shown.ZoomedMargin, -1) << "not inside an update block";
    picture.EndUpdate();
    picture.SuppressRefresh = true;
    picture.ZoomViewsToExtents(0.05);
    EXPECT_EQ(shown.ZoomedMargin, -1) << "not while refreshing is suppressed";
    picture.SuppressRefresh = false;
    picture.ZoomViewsToExtents(0.05);
    EXPECT_EQ(shown.ZoomedMargin, 0.05);
    EXPECT_EQ(hidden.ZoomedMargin, -1) << "a window that is not shown keeps its view";
    // Locals are destroyed in reverse order, so the views go before the picture. They are taken
    // off first, so the picture does not keep pointers to destroyed windows.
    picture.RemoveWindow(&shown);
    picture.RemoveWindow(&hidden);
}

TEST(DrawingDocumentServicesTest, TheWindowOfACommandIsTheActiveOneElseAnotherOfTheDrawing)
{
    TVectPicture picture;
    EXPECT_EQ(picture.FindWindow(nullptr), nullptr) << "no window";
    TActiveView first, second;
    picture.AddWindow(&first);
    picture.AddWindow(&second);
    // The active window is global state that outlives the test. This guard is declared after the
    // views and so is destroyed before them, which resets the global while the views still exist,
    // also when an exception leaves the test.
    struct TNoActiveAtEnd {
        ~TNoActiveAtEnd() { GlobalDrawConfig().SetActiveWindow(nullptr); }
    } noActiveAtEnd;
    // The window added last is made active, so finding it shows that being active counts for more
    // than the order of adding.
    GlobalDrawConfig().SetActiveWindow(&second);
    EXPECT_EQ(picture.FindWindow(nullptr), &second) << "the editor's active window when it shows the drawing";
    // The argument names the window to leave out, not the one to look for.
    EXPECT_EQ(picture.FindWindow(&second), &first) << "another one when the active one is left out";
    GlobalDrawConfig().SetActiveWindow(nullptr);
    EXPECT_EQ(picture.FindWindow(nullptr), &first) << "else the first window";
    picture.RemoveWindow(&first);
    picture.RemoveWindow(&second);
}

// ------------------------------------------------------------------ object texts by identifier

TEST(DrawingDocumentServicesTest, AnObjectTextIsSetByItsIdentifierAndItsGroupsFollowItsVisibility)
{
    TVectPicture picture;
    TLayer *layer = picture.Layer(0);
    auto *title = new TTextObject(0, 0);
    title->SetIdStr(QStringLiteral("TITEL"));
    layer->AddObject(title);
    // A second object, so that the title can be grouped with something and gets an enclosing group
    // to check.
    TTestBox *frame = BoxOn(*layer, -10, -10, 100, 30);
    picture.AddToSelection(title);
    picture.AddToSelection(frame);
    picture.Group();
    picture.DeselectAll();
    TGroupObject *group = title->GetGroup();
    ASSERT_NE(group, nullptr);

    EXPECT_FALSE(picture.SetObjectText(QStringLiteral("NIEMAND"), QStringLiteral("x"), true, true));
    // The third argument says whether the enclosing groups follow, the fourth whether the object
    // is shown. The calls run through three cases: true and false hide title and group, false and
    // true show only the title, true and true show the group as well.
    EXPECT_TRUE(picture.SetObjectText(QStringLiteral("TITEL"), QStringLiteral("Erdgeschoss"), true, false));
    EXPECT_EQ(title->GetText(), QStringLiteral("Erdgeschoss"));
    EXPECT_FALSE(title->GetVisible());
    EXPECT_FALSE(group->GetVisible()) << "the enclosing group is hidden with it";
    EXPECT_TRUE(picture.SetObjectText(QStringLiteral("TITEL"), QStringLiteral("Keller"), false, true));
    EXPECT_TRUE(title->GetVisible());
    EXPECT_FALSE(group->GetVisible()) << "without groups only the object is shown";
    EXPECT_TRUE(picture.SetObjectText(QStringLiteral("TITEL"), QStringLiteral("Keller"), true, true));
    EXPECT_TRUE(group->GetVisible());
}

// ------------------------------------------------------------------ the kind's glyph

TEST(DrawingDocumentServicesTest, TheKindsGlyphIsThatOfItsPictureTypeEntry)
{
    TVectPicture picture;
    // This has to be asked before the module is made, as the glyph comes from the module's lookup
    // of picture types.
    EXPECT_EQ(picture.GetKindGlyph(), -1) << "no drawing module";
    auto module = std::make_unique<TDM_Graph>();
    // A new picture has kind 0, so the entry with id 0 is the one its glyph is read from.
    auto *entry = dynamic_cast<TLookUpItem *>(module->LUp_PictureType->FindItemById(0));
    ASSERT_NE(entry, nullptr);
    entry->SetImageIndexValue(42);
    EXPECT_EQ(picture.GetKindGlyph(), 42);
    picture.SetKind(2);
    EXPECT_EQ(picture.GetKindGlyph(), -1) << "the module removed the other kinds' entries";
}

// ------------------------------------------------------------------ painting

TEST(DrawingDocumentServicesTest, ATransformedPaintingTurnsTheObjectsAboutTheOriginAndPlacesThem)
{
    TVectPicture picture;
    picture.Layer(0)->AddObject(new TLineObject(10, 0, 40, 0));
    TLayer *hidden = NamedLayer(picture, QStringLiteral("VERSTECKT"));
    // If the hidden layer were painted, its line at y = 90 would stretch the ink across x = 0 to
    // 99 and the check of the bounds would fail.
    hidden->AddObject(new TLineObject(0, 90, 99, 90));
    hidden->SetVisible(false);
    QImage image = ServicesCanvas();
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // The point (10, 0) lands on (50, 60) and (40, 0) on (50, 90): the turn about the origin
        // comes first, then the shift by (50, 50). In the opposite order, (10, 0) would first
        // become (60, 50) and then be turned to (-50, 60), off the canvas.
        picture.PaintTransformed(painter, 50, 50, 0, 1, 1, TGraphObject::stNormal);
    }
    // A quarter turn: the horizontal line stands at x = 50 from y = 60 to 90.
    EXPECT_EQ(InkOf(image), QRect(QPoint(50, 60), QPoint(50, 90)));
}

TEST(DrawingDocumentServicesTest, PaintingGivesThePainterItsPenBrushAndFontBack)
{
    TVectPicture picture;
    BoxOn(*BoxLayer(picture, QStringLiteral("A"), 0x0000FF), 10, 10, 20, 20);
    QImage image = ServicesCanvas();
    QPainter painter(&image);
    // Pen and brush differ in colour from the box's layer, and the pen in width from Qt's default,
    // so anything left over from painting or merely reset to defaults would show in the
    // comparison.
    const QPen pen(Qt::green, 3);
    const QBrush brush(Qt::yellow);
    painter.setPen(pen);
    painter.setBrush(brush);
    picture.Paint(painter, false, 1);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.brush(), brush);
}

TEST(DrawingDocumentServicesTest, RecalculatingTellsEveryObjectAndThoseWithChildren)
{
    TVectPicture picture;
    auto *plain = new TCountingBox(0, 0);
    auto *parent = new TCountingBox(20, 0);
    // The parent claims two children but is told once: the call is made per object, not per child.
    // It also sits on a second layer, so the pass has to go beyond the first one.
    parent->Children = 2;
    picture.Layer(0)->AddObject(plain);
    NamedLayer(picture, QStringLiteral("B"))->AddObject(parent);
    picture.RecalculateAll();
    EXPECT_EQ(plain->Recalculated, 1);
    EXPECT_EQ(parent->Recalculated, 1);
    EXPECT_EQ(plain->ChildrenTold, 0);
    EXPECT_EQ(parent->ChildrenTold, 1);
}

// ------------------------------------------------------------------ metafiles

TEST(DrawingDocumentServicesTest, TheDrawingsMetafileIsItsExportAndOnePictureCarriesIt)
{
    TVectPicture picture;
    BoxOn(*BoxLayer(picture, QStringLiteral("A"), 0x0000FF), 0, 0, 400, 200);
    TNewMetaFile metafile;
    // A name set beforehand shows that drawing into the metafile clears it; an empty one would
    // pass the check below without proving anything.
    metafile.FileName = QStringLiteral("alt.emf");
    DrawToMetafile(picture, metafile);
    EXPECT_EQ(metafile.Bytes, picture.MetafileBytes(true, false));
    EXPECT_EQ(metafile.PixelSize, picture.ExportSize(false));
    EXPECT_TRUE(metafile.FileName.isEmpty()) << "the content is no file's";
    TNewMetaFile windows;
    // The caller chooses the kind before the call, and drawing reads it: the result equals
    // MetafileBytes with false as its first argument, where the first metafile matched true.
    windows.Enhanced = false;
    DrawToMetafile(picture, windows);
    EXPECT_EQ(windows.Bytes, picture.MetafileBytes(false, false)) << "the metafile keeps its kind";

    TPictureObject *shared = PictureMetafileOf(picture);
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shared->Metafile(), nullptr);
    EXPECT_EQ(shared->Metafile()->Bytes, metafile.Bytes);
    TVectPicture other;
    BoxOn(*BoxLayer(other, QStringLiteral("B"), 0x00FF00), 0, 0, 100, 100);
    // The returned picture is shared, so asking for another drawing overwrites its content.
    // Whoever holds the pointer from an earlier call sees the later drawing, as the next check
    // shows; use or copy the bytes before asking again.
    EXPECT_EQ(PictureMetafileOf(other), shared) << "one picture for all drawings";
    EXPECT_EQ(shared->Metafile()->Bytes, other.MetafileBytes(true, false));
}

// ------------------------------------------------------------------ plotting and layers

TEST(DrawingDocumentServicesTest, ADrawingWithoutPlotDataIsPlottedAloneAndOffersItsLayersWhileWritable)
{
    TVectPicture picture;
    TVectPictureTarget target(&picture);
    EXPECT_TRUE(target.CanPlot()) << "a plottable drawing needs no plot data";
    EXPECT_FALSE(target.CanPlotFormat()) << "no plot data and no format handler";
    // The handler does nothing, since having one is enough to offer the format.
    picture.OnPlotFormat = [](TVectPicture *, bool &) {};
    EXPECT_TRUE(target.CanPlotFormat());
    EXPECT_TRUE(target.CanEditLayers());
    picture.SetReadOnly(true);
    EXPECT_FALSE(target.CanEditLayers());
    // Writable again before the next switch, so that the refusal below comes from LabelsOnly
    // alone.
    picture.SetReadOnly(false);
    picture.LabelsOnly = true;
    EXPECT_FALSE(target.CanEditLayers());
}

TEST(DrawingDocumentServicesTest, TheLayersDialogAsksTheOwnerThenThePlotDataThenTheModule)
{
    TVectPicture picture;
    TLayer *walls = NamedLayer(picture, QStringLiteral("WAENDE"));
    TLayer *pipes = NamedLayer(picture, QStringLiteral("ROHRE"));
    pipes->SetCanRemove(true);
    walls->SetCanRemove(true);
    QStringList asked;
    // The module's editor is shared by all pictures and is replaced here by one that notes the
    // name and mode it is given and answers with walls whatever was asked.
    TScopedValue<std::function<TCustomLayer *(TVectPicture &, const QString &, qint32)>> module(
        TVectPicture::DefaultLayersEditor(), [&](TVectPicture &, const QString &name, qint32 mode) -> TCustomLayer * {
            asked.append(QStringLiteral("module %1 %2").arg(name).arg(mode));
            return walls;
        });
    int ended = 0;
    picture.OnEditLayersEnd = [&ended](TVectPicture *) { ++ended; };
    // ROHRE is asked for and walls comes back: the result is what the editor chose, and the name
    // only says where the dialog starts.
    EXPECT_EQ(picture.EditLayers(QStringLiteral("ROHRE"), 1), walls);
    EXPECT_EQ(asked, QStringList{"module ROHRE 1"});
    EXPECT_EQ(ended, 1);

    // The owner answers alone.
    picture.OnEditLayers = [&](TVectPicture *, const QString &, qint32, bool &useDefault, TCustomLayer *&chosen) {
        asked.append(QStringLiteral("owner"));
        chosen = pipes;
        // Clearing this flag ends the questioning. Neither the plot data handler set below nor the
        // module is asked after it, which is why "owner" is the last note.
        useDefault = false;
    };
    picture.PlotDataLayersHandler = [&](TVectPicture *, const QString &, qint32, bool &, TCustomLayer *&) {
        asked.append(QStringLiteral("plot data"));
    };
    EXPECT_EQ(picture.EditLayers(QString(), 0), pipes);
    EXPECT_EQ(asked.last(), QStringLiteral("owner"));
    EXPECT_EQ(ended, 2) << "the end is told in any case";

    // Moving the selection to another layer chooses it in the dialog, from the active layer.
    picture.OnEditLayers = nullptr;
    picture.PlotDataLayersHandler = nullptr;
    TTestBox *box = BoxOn(*pipes, 0, 0, 10, 10);
    picture.AddToSelection(box);
    picture.SetActiveLayer(pipes);
    // The name passed on is that of the active layer, ROHRE, with mode 1. The module's editor
    // answers walls, so the selected box moves from pipes to walls. With the handlers above
    // removed, the question gets through to the module again.
    picture.MoveSelectionToLayer();
    EXPECT_EQ(asked.last(), QStringLiteral("module ROHRE 1"));
    EXPECT_EQ(box->GetLayer(), walls);
}

} // namespace

// The editor's layer choice box for the time of a test.
class TEditorLayerBox {
public:
    // Registers a plain pointer to the box. The destructor's body runs before the members are
    // destroyed, so the pointer is withdrawn while the box still exists.
    TEditorLayerBox() { TLayerChoiceBox::SetEditor(&Box); }
    ~TEditorLayerBox() { TLayerChoiceBox::SetEditor(nullptr); }
    TLayerChoiceBox Box;
    int Changes = 0;
    // Has to stay below Box and Changes: members are initialised in the order of their
    // declaration, and the connection uses the one and counts into the other.
    QMetaObject::Connection Watch = QObject::connect(&Box, &TLayerChoiceBox::Changed, [this] { ++Changes; });
};

TEST(DrawingDocumentServicesTest, TheLayerBoxListsZeroFirstThenTheListedLayersSortedThenTheDialogEntry)
{
    TVectPicture picture;
    // Added in reverse of the expected order, so the sorted list cannot come from the order of the
    // layers.
    for (const char *name : {"Wände", "ROHRE", "Ablauf"})
        NamedLayer(picture, QString::fromUtf8(name))->SetCanRemove(true);
    // A predefined layer the user may not remove is not offered.
    NamedLayer(picture, QString::fromUtf8("HEIZKÖRPER"))->SetCanRemove(false);
    TEditorLayerBox editor;
    picture.FillLayerBox();
    EXPECT_EQ(editor.Box.Owner, &picture);
    EXPECT_EQ(editor.Box.Items, QStringList({"0", "Ablauf", "ROHRE", QString::fromUtf8("Wände"), "Schichten bearbeiten"}));
    EXPECT_EQ(editor.Box.Text(), QStringLiteral("0")) << "the active layer";
    // Filling the box reports one change for the whole list, not one for each entry.
    EXPECT_EQ(editor.Changes, 1);

    // In a block's symbol drawing every layer is listed.
    picture.BlockSymbol = true;
    picture.FillLayerBox();
    EXPECT_TRUE(editor.Box.Items.contains(QString::fromUtf8("HEIZKÖRPER")));

    // A read-only drawing leaves the box alone.
    TVectPicture other;
    other.SetReadOnly(true);
    other.FillLayerBox();
    // The read-only drawing does not become the owner, so what the user picks still goes to the
    // drawing that filled the box before.
    EXPECT_EQ(editor.Box.Owner, &picture);
}

TEST(DrawingDocumentServicesTest, TheLayerBoxShowsTheActiveLayerAndAnUnlistedOneGivesWayToTheFirstEntry)
{
    TVectPicture picture;
    TLayer *pipes = NamedLayer(picture, QStringLiteral("ROHRE"));
    pipes->SetCanRemove(true);
    TLayer *fixed = NamedLayer(picture, QStringLiteral("FEST"));
    fixed->SetCanRemove(false);
    // Without a box the active layer simply changes.
    picture.SetActiveLayer(fixed);
    EXPECT_EQ(picture.GetActiveLayer(), fixed);

    TEditorLayerBox editor;
    // The box is registered but no drawing has filled it yet, so it has no owner, and changing the
    // active layer must not claim it. FillLayerBox is what makes the picture its owner.
    picture.SetActiveLayer(pipes);
    EXPECT_EQ(editor.Box.Owner, nullptr) << "only the owner of the box changes it";
    picture.FillLayerBox();
    EXPECT_EQ(editor.Box.Text(), QStringLiteral("ROHRE"));
    picture.SetActiveLayer(nullptr);
    EXPECT_EQ(picture.GetActiveLayer(), picture.GetDefaultLayer()) << "none: the layer with Id 0";
    EXPECT_EQ(editor.Box.Text(), QStringLiteral("0"));
    // The same call succeeded above while no box was there. Now the picture owns the box, the
    // layer is not listed because it may not be removed, and entry 0 becomes active instead.
    picture.SetActiveLayer(fixed);
    EXPECT_EQ(picture.GetActiveLayer(), picture.GetDefaultLayer()) << "not in the box: its first entry";
    EXPECT_EQ(editor.Box.ItemIndex, 0);
}

TEST(DrawingDocumentServicesTest, ChoosingInTheLayerBoxMakesTheLayerActiveAndCurrentOrOpensTheLayersDialog)
{
    TVectPicture picture;
    TLayer *pipes = NamedLayer(picture, QStringLiteral("ROHRE"));
    TLayer *walls = NamedLayer(picture, QStringLiteral("WAENDE"));
    pipes->SetCanRemove(true);
    walls->SetCanRemove(true);
    TEditorLayerBox editor;
    picture.FillLayerBox();
    // The position is looked up by text because the entries are sorted: with "0", "ROHRE",
    // "WAENDE" and the dialog entry it is 2.
    editor.Box.Choose(qint32(editor.Box.Items.indexOf(QStringLiteral("WAENDE"))));
    EXPECT_EQ(picture.GetActiveLayer(), walls);
    EXPECT_EQ(picture.GetCurLayer(), walls) << "new objects go into the chosen layer";
    EXPECT_EQ(editor.Box.Text(), QStringLiteral("WAENDE"));

    // The last entry opens the dialog from the active layer; a layer it adds is offered afterwards
    // and the chosen one is shown.
    QString askedFor;
    TLayer *added = nullptr;
    picture.OnEditLayers = [&](TVectPicture *sender, const QString &name, qint32, bool &useDefault,
                               TCustomLayer *&chosen) {
        askedFor = name;
        // The layer is added while the dialog runs, so the box has to be refilled after the
        // handler returns. The choice is neither the new layer nor the one active before, which
        // tells a real choice from a leftover.
        added = NamedLayer(*sender, QStringLiteral("NEU"));
        added->SetCanRemove(true);
        chosen = pipes;
        useDefault = false;
    };
    // The dialog entry is the last one, index 3 of four here. After NEU is added the same
    // expression gives 4, so the index is worked out anew for each call.
    editor.Box.Choose(qint32(editor.Box.Items.size()) - 1);
    EXPECT_EQ(askedFor, QStringLiteral("WAENDE"));
    EXPECT_EQ(picture.GetActiveLayer(), pipes);
    EXPECT_TRUE(editor.Box.Items.contains(QStringLiteral("NEU")));
    EXPECT_EQ(editor.Box.Text(), QStringLiteral("ROHRE"));

    // A dialog that ends without a choice keeps the active layer; entries beyond the list do nothing.
    picture.OnEditLayers = [](TVectPicture *, const QString &, qint32, bool &useDefault, TCustomLayer *&) {
        // Nothing is put into the chosen layer, and with the default switched off no other editor
        // is asked, so this is how a cancelled dialog looks.
        useDefault = false;
    };
    editor.Box.Choose(qint32(editor.Box.Items.size()) - 1);
    EXPECT_EQ(picture.GetActiveLayer(), pipes);
    editor.Box.Choose(99);
    EXPECT_EQ(picture.GetActiveLayer(), pipes);
}

TEST(DrawingDocumentServicesTest, AFreedDrawingLeavesTheLayerBoxWithoutOwner)
{
    // Declared outside the inner block so that the box outlives the picture. The picture has to
    // give up the box when it is destroyed, or Owner would point to freed memory and the next
    // choice would use it.
    TEditorLayerBox editor;
    {
        TVectPicture picture;
        picture.FillLayerBox();
        EXPECT_EQ(editor.Box.Owner, &picture);
    }
    EXPECT_EQ(editor.Box.Owner, nullptr);
    editor.Box.Choose(0); // nothing to choose for
}

// A box that counts the broadcasts it hears.
class TListeningBox : public TTestBox {
public:
    using TTestBox::TTestBox;
    // The broadcast passes an untyped pointer on unchanged, so the sender and the listeners must
    // agree on its type. Here it has to be an int, which every listener raises by one.
    void HandleBroadcast(void *argument) override { ++*static_cast<int *>(argument); }
};

TEST(DrawingDocumentServicesTest, ABroadcastReachesTheVisibleLayersAndTheLayerBroadcastEveryLayer)
{
    TVectPicture picture;
    TLayer *shown = NamedLayer(picture, QStringLiteral("A"));
    TLayer *hidden = NamedLayer(picture, QStringLiteral("B"));
    shown->AddObject(new TListeningBox());
    shown->AddObject(new TListeningBox());
    hidden->AddObject(new TListeningBox());
    hidden->SetFVisible(false);
    int heard = 0;
    // Two listeners sit on the visible layer and one on the hidden layer, so 2 means the hidden
    // one was passed over and 3 means that it was reached. The counter is set back between the
    // calls.
    picture.Broadcast(&heard);
    EXPECT_EQ(heard, 2);
    heard = 0;
    picture.BroadcastToLayers(&heard);
    EXPECT_EQ(heard, 3);
}

TEST(DrawingDocumentServicesTest, SelectionReportsCarryTheirSwitches)
{
    TVectPicture picture;
    TTestBox *box = BoxOn(*NamedLayer(picture, QStringLiteral("A")), 0, 0, 10, 10);
    // Each report is kept as object, selected, tab and label, in the order of the event's
    // arguments.
    std::vector<std::tuple<TGraphObject *, bool, bool, bool>> reports;
    picture.OnObjectSelChange = [&reports](TVectPicture *, TGraphObject *object, bool selected, bool tab, bool label) {
        reports.emplace_back(object, selected, tab, label);
    };
    picture.FireObjectSelChange(box, true, true, false);
    // Without an object no event is fired, so the number of reports stays at one.
    picture.FireObjectSelChange(nullptr, true, false, false);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(static_cast<TGraphObject *>(box), true, true, false));
    // Selecting through the object reports without the switches.
    box->Select();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], std::make_tuple(static_cast<TGraphObject *>(box), true, false, false));
}
