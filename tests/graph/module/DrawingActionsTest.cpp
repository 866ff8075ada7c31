/*
 * Drives the drawing module's actions without a user interface and checks what they leave behind
 * in the global draw configuration, the drawing and the objects on it. A fixture builds a fresh
 * module, one drawing with one layer and a fake window for each test, and callbacks in the picture
 * hooks take the place of dialogs, the clipboard and external programs. A typical test activates
 * the window, which also refreshes the enabled states, triggers an action or calls a method, and
 * then reads the selected mode and the object being inserted. The configuration is global, so the
 * fixture registers its window there and takes it out again on teardown.
 */
#include "graph/module/DrawingActions.h"

#include "catalogue/catalogues/CustomCat.h"
#include "graph/blocks/BlockObject.h"
#include "graph/blocks/CatBlockItem.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/module/GraphCatalogues.h"
#include "graph/GraphRegistration.h"
#include "graph/document/Layer.h"
#include "graph/shapes/LineObject.h"
#include "graph/pictures/PictureObject.h"
#include "graph/shapes/PolyLineObject.h"
#include "graph/shapes/PolygonObject.h"
#include "graph/pictures/RIPImage.h"
#include "graph/objects/ShapeHints.h"
#include "graph/document/VectPicture.h"
#include "project/items/ProjectItemServices.h"
#include "records/fields/QXFieldCore.h"
#include "records/lookups/CatLookUp.h"
#include "records/lookups/LookUpAction.h"
#include "records/record/QXDBRecord.h"
#include "rooms/radiators/DatRadiators.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <algorithm>
#include <QAction>
#include <QImage>

namespace {

// A drawing window as the editor's state sees it.
class TFakeWindow : public TDrawConfigClient, public TActionDrawWindow {
public:
    double GetWindowScale() const override { return 1; }
    void SetWindowScale(double) override {}
    void DrawParamsChanged() override {}
    void DrawConfigGone() override {}
    bool IsWindowVisible() const override { return true; }
    QSize WindowSize() const override { return {200, 100}; }
    // Reports kind 0 while no picture is set, so the editor's state can be asked before a drawing
    // is attached.
    qint32 WindowPictureKind() const override { return Picture ? Picture->GetKind() : 0; }
    TVectPicture *WindowPicture() const override { return Picture; }
    bool WindowReadOnly() const override { return ReadOnly; }
    // Switching the picture just replaces the pointer, which is how the ShowObject test sees that
    // the window was turned to another drawing. The window never owns the picture.
    void ShowWindowPicture(TVectPicture *picture) override { Picture = picture; }
    void ShowObjectInWindow(TGraphObject *object) override { Shown.push_back(object); }
    void FocusWindow() override {}
    void RepaintWindow() override { ++Repaints; }

    TVectPicture *Picture = nullptr;
    bool ReadOnly = false;
    std::vector<TGraphObject *> Shown;
    int Repaints = 0;
};

// 8 x 6 pixels, deliberately unlike the 20 x 6 image of the copy test, so that a changed
// GraphicSize proves that the edited raster came back.
QImage SmallImage()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Has the signature of the LoadFromFile hook and can be assigned to it directly; the paste hook
// passes a kind as well and needs a lambda around it. The result comes from the picture itself, so
// success means that it really holds a graphic.
bool FillRaster(TPictureObject &picture)
{
    TRIPImage raster;
    raster.LoadFromBitmapHandle(SmallImage());
    picture.SetRaster(&raster);
    return picture.HasGraphic();
}

class DrawingActionsTest : public ::testing::Test {
protected:
    // The members, including Module and Layer, already exist when this body runs. The window gets
    // its picture before it is registered, so the configuration never sees it without one.
    DrawingActionsTest()
    {
        RegisterGraphClasses();
        Picture.SetKind(TVectPicture::pkFloorPlan);
        Window.Picture = &Picture;
        GlobalDrawConfig().AddDrawWindow(&Window, false);
    }
    // The body runs before any member is destroyed, so Module is still there for Setting() and
    // Window can be unregistered while it is alive. Resetting the tool keeps a mode started by one
    // test from reaching the next.
    ~DrawingActionsTest() override
    {
        // The module stores its settings when it goes: the switches the tests turn go back first.
        Setting("PF_DrawCipboardPictureExtRunProcessPicture")->SetAsBoolean(false);
        Setting("PF_DrawCipboardPictureExtRunPictureProgram")->SetAsBoolean(true);
        Setting("PF_DrawCipboardPictureExtShowPictureProgram")->SetAsBoolean(true);
        GlobalDrawConfig().RemoveDrawWindow(&Window);
        GlobalDrawConfig().ResetDrawTool();
    }
    // Sets or clears the active window and then recomputes the enabled states. A test sets
    // ReadOnly and Editing before this call; one that changes the clipboard hooks or the selection
    // afterwards has to call UpdateActions itself.
    void Activate(bool on)
    {
        GlobalDrawConfig().SetActiveWindow(on ? &Window : nullptr);
        Actions().UpdateActions();
    }
    TDrawingActions &Actions() const { return *DrawingActions(); }
    // Looks the setting up by field name in the module's draw configuration record, so it needs a
    // live Module.
    TCustomQXField *Setting(const char *name) const { return Module->Field(Module->R_GlobalDrawConfig, name); }

    // Declaration order matters here: members are destroyed in reverse, so Window goes first and
    // Module goes before the four guards above it, which therefore still exist while the module
    // shuts down. Layer is created on Picture and has to follow it.
    TDrawToolStateScope Tools;
    TScopedValue<TPictureEditHooks> Hooks{PictureEditHooks()};
    TScopedValue<TProjectItemServices> Services{ProjectItemServices()};
    TScopedValue<std::function<QString(qint32)>> Captions{ObjClassCaptionLookup()};
    std::unique_ptr<TDM_Graph> Module = std::make_unique<TDM_Graph>();
    TVectPicture Picture;
    TLayer *Layer = BoxLayer(Picture, QStringLiteral("A"), 0x0000FF);
    TFakeWindow Window;
};

// ------------------------------------------------------------------ enabling

TEST_F(DrawingActionsTest, ToolActionsNeedAnActiveEditableWindowAndTheEditingSwitch)
{
    // Clipboard actions also depend on the formats offered. Offering both leaves the window state
    // and the editing switch as the deciding conditions.
    PictureEditHooks().ClipboardHasBitmap = [] { return true; };
    PictureEditHooks().ClipboardHasMetafile = [] { return true; };
    const struct {
        // The first three fields are the input, the last two the expected result. Row two shows
        // that a read-only window still allows selecting while the tools are off; row three shows
        // that switching editing off disables selecting too. Only the last row enables the tools.
        bool Active, ReadOnly, Editing, Tools, Select;
    } cases[] = {{false, false, true, false, false},
                 {true, true, true, false, true},
                 {true, false, false, false, false},
                 {true, false, true, true, true}};
    for (const auto &c : cases) {
        Window.ReadOnly = c.ReadOnly;
        Module->Editing = c.Editing;
        Activate(c.Active);
        for (QAction *action : Actions().ToolActions())
            EXPECT_EQ(action->isEnabled(), c.Tools) << action->objectName().toStdString() << " active " << c.Active
                                                    << " read-only " << c.ReadOnly << " editing " << c.Editing;
        EXPECT_EQ(Actions().act_DrawSelect->isEnabled(), c.Select);
        EXPECT_EQ(Actions().CanDraw(), c.Tools);
    }
}

TEST_F(DrawingActionsTest, ClipboardSourcesFollowTheFormatsOffered)
{
    Activate(true);
    const struct {
        bool Bitmap, Metafile;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto &c : cases) {
        // The lambda copies the row. The hook stays installed after the loop and the test body
        // have ended, so a reference to the local table would dangle.
        PictureEditHooks().ClipboardHasBitmap = [c] { return c.Bitmap; };
        PictureEditHooks().ClipboardHasMetafile = [c] { return c.Metafile; };
        Actions().UpdateActions();
        EXPECT_EQ(Actions().act_DrawCipboardTIFPicture->isEnabled(), c.Bitmap);
        EXPECT_EQ(Actions().act_DrawCipboardPictureExt->isEnabled(), c.Bitmap);
        EXPECT_EQ(Actions().act_DrawCipboardWMFPicture->isEnabled(), c.Metafile);
        EXPECT_EQ(Actions().act_DrawCipboardEMFPicture->isEnabled(), c.Metafile);
        // Checked in every row, also the one without any clipboard format: loading from a file
        // does not depend on the clipboard.
        EXPECT_TRUE(Actions().act_DrawFilePicture->isEnabled());
    }
}

TEST_F(DrawingActionsTest, PropertiesNeedACurrentObject)
{
    Activate(true);
    EXPECT_FALSE(Actions().act_DrawEditObjectProperties->isEnabled());
    TTestBox *box = BoxOn(*Layer, 0, 0, 10, 10);
    Picture.Select(box, false);
    // Selecting an object is followed by an explicit refresh, because the enabled state is
    // computed in UpdateActions.
    Actions().UpdateActions();
    EXPECT_EQ(Actions().CurrentObject(), box);
    EXPECT_TRUE(Actions().act_DrawEditObjectProperties->isEnabled());
}

// Kinds 1 and 4 count as floor plans among the values 0 to 5. CanEditActivePlan is asked straight
// after each change without UpdateActions, so it must answer from the window's present state and
// not from a stored one.
TEST_F(DrawingActionsTest, ActivePlanIsEditableOnlyForFloorPlanKinds)
{
    Activate(true);
    const struct {
        quint8 Kind;
        bool Plan;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}, {4, true}, {5, false}};
    for (const auto &c : cases) {
        Picture.SetKind(c.Kind);
        EXPECT_EQ(Actions().CanEditActivePlan(), c.Plan) << int(c.Kind);
    }
    Window.ReadOnly = true;
    Picture.SetKind(1);
    EXPECT_FALSE(Actions().CanEditActivePlan());
}

// Creating radiators under windows is offered exactly while a floor plan can be edited; connecting
// them never.
TEST_F(DrawingActionsTest, TheRadiatorActionsFollowTheEditablePlan)
{
    // Created before the first update, so that its actions exist when the enabled states are
    // computed. As a local it is destroyed before the fixture's module.
    TDM_DatRadiators radiators;
    Activate(true);
    const struct {
        quint8 Kind;
        bool ReadOnly;
        bool Creation;
    } cases[] = {{1, false, true}, {2, false, false}, {4, false, true}, {1, true, false}};
    // The first and last rows share kind 1 and differ only in ReadOnly, which shows that the kind
    // alone does not enable the creation action.
    for (const auto &c : cases) {
        Picture.SetKind(c.Kind);
        Window.ReadOnly = c.ReadOnly;
        Actions().UpdateActions();
        EXPECT_EQ(radiators.act_AutRadiatorsCreation->isEnabled(), c.Creation) << int(c.Kind) << c.ReadOnly;
        EXPECT_FALSE(radiators.act_AutRadiatorConnection->isEnabled());
    }
    Window.ReadOnly = false;
}

// ------------------------------------------------------------------ tools

TEST_F(DrawingActionsTest, ClassToolsStartTheirDefaultClassCode)
{
    Activate(true);
    const std::pair<QAction *, int> cases[] = {
        {Actions().act_DrawPoint, 1},      {Actions().act_DrawLine, 2},      {Actions().act_DrawTriangle, 3},
        {Actions().act_DrawRect, 5},       {Actions().act_DrawTrapezium, 54}, {Actions().act_DrawPolyLine, 7},
        {Actions().act_DrawPolyBezier, 9}, {Actions().act_DrawArc, 11},      {Actions().act_DrawArc2, 14},
        {Actions().act_DrawEllipse, 17},   {Actions().act_DrawText, 19},     {Actions().act_DrawTab, 26},
        {Actions().act_DrawTextlabel, 23}, {Actions().act_DrawDimH, 30},     {Actions().act_DrawDimV, 31}};
    for (const auto &[action, code] : cases) {
        // Clears the tool left by the previous row, so the mode read below can only come from this
        // action.
        GlobalDrawConfig().ResetDrawTool();
        action->trigger();
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), code) << action->objectName().toStdString();
        EXPECT_FALSE(GlobalDrawConfig().CanPickClass(255)) << "the pick set is emptied";
    }
}

TEST_F(DrawingActionsTest, ChoosingADropDownVariantStartsItsClassCode)
{
    Activate(true);
    int modeChanges = 0;
    // The comparison yields 0 or 1, so only calls with mode 105 are counted and other modes pass
    // unnoticed. Choosing the filled rectangle must report 105 exactly once.
    Module->OnDrawModeChange = [&](qint32 mode) { modeChanges += mode == 105; };
    // The drop-down hands back the caption of the chosen entry.
    Actions().act_DrawRect->SetSymbolText(nullptr, QStringLiteral("Gefülltes Rechteck"), QString());
    // The caption decides the class code: a plain trigger of the rectangle tool starts 5, the
    // filled variant starts 6. In the same way the filled half circle below gives 15 where the
    // trigger gives 14.
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 6);
    EXPECT_EQ(modeChanges, 1);
    Actions().act_DrawArc2->SetSymbolText(nullptr, QStringLiteral("Halbkreis oder Halbellipse horizontal, gefüllt"),
                                          QString());
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 15);
    // The table tool's drop-down offers text variants but still draws a table.
    Actions().act_DrawTab->SetSymbolText(nullptr, QStringLiteral("Eingerahmter Text"), QString());
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 26);
}

TEST_F(DrawingActionsTest, SelectorCutGlueAndCommandModes)
{
    Activate(true);
    Actions().act_DrawSelectorPoint->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelector);
    EXPECT_EQ(GlobalDrawConfig().GetNewObjectTyp(), 0);
    Actions().act_DrawCutObject->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 50);
    Actions().act_DrawGlueObject->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 51);

    std::vector<std::pair<qint32, QString>> windows;
    // Records the request instead of opening a window, so the number of calls and the caption can
    // be checked.
    PictureEditHooks().ShowCommandWindow = [&](qint32 command, const QString &caption) {
        windows.emplace_back(command, caption);
    };
    Actions().act_Move->trigger();
    // A command uses two numbers: 25 is the mode, while 13 identifies the command itself and is
    // found both in the module's CommandNo and as the new object type.
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 25);
    EXPECT_EQ(Module->CommandNo, 13);
    EXPECT_EQ(GlobalDrawConfig().GetNewObjectTyp(), 13);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].second, QStringLiteral("Verschieben"));

    Actions().act_DrawSelect->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
}

// Without a chosen symbol the trigger falls back to the select tool and leaves no object to
// insert. After SelectItem the mode and the class of the inserted object are both 27.
TEST_F(DrawingActionsTest, BlockInsertionNeedsAChosenSymbol)
{
    Activate(true);
    Actions().act_DrawInsertBlock->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
    EXPECT_EQ(GlobalDrawConfig().GetInsertingObject(), nullptr);
    Actions().act_DrawInsertBlock->SelectItem(QStringLiteral("HK1"), QStringLiteral("HK1"), {}, 0, QString());
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 27);
    ASSERT_NE(GlobalDrawConfig().GetInsertingObject(), nullptr);
    EXPECT_EQ(GlobalDrawConfig().GetInsertingObject()->GetObjClass(), 27);
}

TEST_F(DrawingActionsTest, TheBlockDropDownListsTheSystemBlocksAndInsertsTheChosenOne)
{
    TCatLookUp *lookUp = Module->CLUP_Blocks;
    ASSERT_NE(lookUp, nullptr);
    TCat &blocks = *Module->Catalogues->Cat_SystemBlocks;
    EXPECT_EQ(lookUp->Cat(), &blocks);
    EXPECT_EQ(Actions().act_DrawInsertBlock->LookUp(), lookUp);
    // A small block catalogue: the list shows what the catalogue holds when it opens.
    for (const char *symbol : {"KESSEL", "PUMPE"}) {
        TCatBlockItem *entry = TCatBlockItem::CreateNew(0);
        entry->SetSymbol(QString::fromLatin1(symbol));
        entry->GetVectPicture()->FindDefaultLayer()->AddObject(new TLineObject(0, 0, 40, 20));
        blocks.AddItem(entry, true);
    }
    // A negative index means that the caption is not in the list. The entries were added to the
    // catalogue above, but the look-up takes them over in UpdateItems.
    EXPECT_LT(lookUp->IndexOfCaption(QStringLiteral("PUMPE")), 0) << "not read before the list opens";
    lookUp->UpdateItems();
    ASSERT_GE(lookUp->IndexOfCaption(QStringLiteral("KESSEL")), 0);
    ASSERT_GE(lookUp->IndexOfCaption(QStringLiteral("PUMPE")), 0);

    Activate(true);
    // Sets by hand what picking from the open list would leave behind, before the caption is
    // passed on, so the block can be tied to its catalogue entry.
    lookUp->LastPickedIndex = lookUp->IndexOfCaption(QStringLiteral("PUMPE"));
    Actions().act_DrawInsertBlock->SetSymbolText(nullptr, QStringLiteral("PUMPE"), QString());
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 27);
    // The cast gives null both when nothing is being inserted and when the object has another
    // class; the assertion after it stops the test before the pointer is used.
    auto *block = dynamic_cast<TBlockObject *>(GlobalDrawConfig().GetInsertingObject());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockSymbol(), QStringLiteral("PUMPE"));
    // Its drawing is the catalogue's entry, not the empty stand-in.
    ASSERT_NE(block->GetBlockEntry(), nullptr);
    EXPECT_EQ(block->GetBlockEntry()->GetSymbol(), QStringLiteral("PUMPE"));
}

// ------------------------------------------------------------------ pictures

TEST_F(DrawingActionsTest, AFailedPictureSourceReturnsToTheSelectTool)
{
    Activate(true);
    PictureEditHooks().LoadFromFile = [](TPictureObject &) { return false; };
    PictureEditHooks().PasteFromClipboard = [](TPictureObject &, int) { return false; };
    PictureEditHooks().ClipboardHasBitmap = [] { return true; };
    PictureEditHooks().ClipboardHasMetafile = [] { return true; };
    Actions().UpdateActions();
    for (QAction *action : {Actions().act_DrawFilePicture, Actions().act_DrawCipboardTIFPicture,
                            Actions().act_DrawCipboardEMFPicture, Actions().act_DrawPicturesGluer}) {
        // Starts from the line tool, mode 2, so that finding the select tool afterwards proves
        // that the failed action switched back and did not merely leave the mode alone.
        Actions().act_DrawLine->trigger();
        action->trigger();
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect) << action->objectName().toStdString();
        EXPECT_EQ(GlobalDrawConfig().GetInsertingObject(), nullptr);
    }
    // The program's own file dialog cancelled (no dialog runs here): the select tool again.
    PictureEditHooks().LoadFromFile = nullptr;
    Actions().act_DrawLine->trigger();
    Actions().act_DrawFilePicture->trigger();
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), TGlobalDrawConfig::smSelect);
}

TEST_F(DrawingActionsTest, ALoadedPictureBecomesTheObjectBeingInserted)
{
    Activate(true);
    PictureEditHooks().LoadFromFile = FillRaster;
    Actions().act_DrawFilePicture->trigger();
    // A successful load leaves the picture in the configuration as the object being inserted, with
    // mode 24 and cursor kind 12; a failed one ends in the select tool with no such object.
    EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 24);
    EXPECT_EQ(GlobalDrawConfig().GetCursorKind(), 12);
    auto *picture = dynamic_cast<TPictureObject *>(GlobalDrawConfig().GetInsertingObject());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->HasGraphic());
}

TEST_F(DrawingActionsTest, ClipboardPicturePasteKindsFollowTheAction)
{
    Activate(true);
    std::vector<int> kinds;
    // Notes the kind and then fills the picture, so every paste succeeds and the order of the
    // entries matches the order of the triggers.
    PictureEditHooks().PasteFromClipboard = [&](TPictureObject &picture, int kind) {
        kinds.push_back(kind);
        return FillRaster(picture);
    };
    PictureEditHooks().ClipboardHasBitmap = [] { return true; };
    PictureEditHooks().ClipboardHasMetafile = [] { return true; };
    // Switched off so that the extended action only pastes here and starts no correction program
    // afterwards.
    Setting("PF_DrawCipboardPictureExtRunPictureProgram")->SetAsBoolean(false);
    Actions().UpdateActions();
    for (QAction *action : {Actions().act_DrawCipboardEMFPicture, Actions().act_DrawCipboardWMFPicture,
                            Actions().act_DrawCipboardTIFPicture, Actions().act_DrawCipboardPictureExt})
        action->trigger();
    // EMF asks for kind 1, WMF for 2, and both the TIF and the extended action for 3.
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(DrawingActionsTest, ClipboardPictureIsPreparedAndCorrectedAsTheSettingsAsk)
{
    Activate(true);
    PictureEditHooks().PasteFromClipboard = [](TPictureObject &picture, int) { return FillRaster(picture); };
    PictureEditHooks().ClipboardHasBitmap = [] { return true; };
    std::vector<std::string> ran;
    // Starts at a position the hook never reports, so (0, 0) at the end shows that the hook ran
    // and was given a picture moved to the origin.
    QPoint preparedAt(-1, -1);
    PictureEditHooks().PreparePicture = [&](TPictureObject &copy) {
        ran.push_back("prepare");
        preparedAt = QPoint(copy.GetX(), copy.GetY());
        return true;
    };
    PictureEditHooks().CorrectPicture = [&](TPictureObject &) {
        ran.push_back("correct");
        return true;
    };
    bool hasProgram = true;
    // Reads hasProgram by reference, so each row can decide whether a correction program is found.
    PictureEditHooks().RunFirstCorrectionProgram = [&](TPictureObject &) {
        ran.push_back("program");
        return hasProgram;
    };
    Actions().UpdateActions();
    const struct {
        // Process puts the preparation first. Program asks for a correction: with ShowProgram off
        // the first correction program is tried, and the correction window follows only if that
        // reports false, as in row four. With ShowProgram on, row five goes straight to the
        // correction window although a program would be available.
        bool Process, Program, ShowProgram, HasProgram;
        std::vector<std::string> Ran;
    } cases[] = {{false, false, false, true, {}},
                 {true, false, false, true, {"prepare"}},
                 {false, true, false, true, {"program"}},
                 {false, true, false, false, {"program", "correct"}},
                 {true, true, true, true, {"prepare", "correct"}}};
    for (const auto &c : cases) {
        Setting("PF_DrawCipboardPictureExtRunProcessPicture")->SetAsBoolean(c.Process);
        Setting("PF_DrawCipboardPictureExtRunPictureProgram")->SetAsBoolean(c.Program);
        Setting("PF_DrawCipboardPictureExtShowPictureProgram")->SetAsBoolean(c.ShowProgram);
        hasProgram = c.HasProgram;
        // The log is shared by all rows and must be emptied before each trigger, or the steps of
        // earlier rows would be compared too.
        ran.clear();
        Actions().act_DrawCipboardPictureExt->trigger();
        EXPECT_EQ(ran, c.Ran);
        // Whatever steps ran, the picture ends up ready for insertion.
        EXPECT_EQ(GlobalDrawConfig().GetSelMode(), 24);
    }
    EXPECT_EQ(preparedAt, QPoint(0, 0));
}

TEST_F(DrawingActionsTest, PictureEditingWorksOnACopyAndKeepsThePosition)
{
    // A position away from the origin makes the difference visible between the copy, which the
    // hook sees at (0, 0), and the picture itself.
    TPictureObject picture(300, 400, 50, 50);
    ASSERT_TRUE(FillRaster(picture));
    EXPECT_FALSE(Actions().PreparePicture(picture)); // no window installed: nothing changes
    PictureEditHooks().PreparePicture = [](TPictureObject &copy) {
        EXPECT_EQ(QPoint(copy.GetX(), copy.GetY()), QPoint(0, 0));
        // Drawing of the object being inserted is switched off while the hook runs, and the check
        // after the call expects it on again.
        EXPECT_FALSE(GlobalDrawConfig().GetDrawInsertingObject());
        QImage wide(20, 6, QImage::Format_RGB32);
        wide.fill(Qt::black);
        TRIPImage raster;
        raster.LoadFromBitmapHandle(wide);
        copy.SetRaster(&raster);
        // Moves the copy on purpose. The raster set above has to reach the original, but this X
        // must not: it stays at 300.
        copy.SetX(77);
        return true;
    };
    EXPECT_TRUE(Actions().PreparePicture(picture));
    EXPECT_EQ(QPoint(picture.GetX(), picture.GetY()), QPoint(300, 400));
    EXPECT_EQ(picture.GraphicSize(), QSize(20, 6));
    EXPECT_TRUE(GlobalDrawConfig().GetDrawInsertingObject());

    // The hook would report success, so the false result below must come from the empty picture
    // and not from the hook.
    PictureEditHooks().CorrectPicture = [](TPictureObject &) { return true; };
    TPictureObject empty(0, 0, 10, 10);
    EXPECT_FALSE(Actions().CorrectPicture(empty)) << "correction needs a raster picture";
    PictureEditHooks().PreparePicture = [](TPictureObject &copy) {
        // Changes the copy and then reports a cancel; the original keeps X = 300 because nothing
        // is taken over on false.
        copy.SetX(5);
        return false;
    };
    EXPECT_FALSE(Actions().PreparePicture(picture));
    EXPECT_EQ(picture.GetX(), 300);
}

// ------------------------------------------------------------------ showing objects

TEST_F(DrawingActionsTest, ShowObjectMakesItsLayerVisibleShowsAndMarksIt)
{
    Activate(true);
    TVectPicture other;
    // The window starts on another drawing, so ShowObject has to switch it to the one that holds
    // the box.
    Window.Picture = &other;
    TTestBox *box = BoxOn(*Layer, 10, 10, 5, 5);
    Layer->SetVisible(false);
    // With the suppress switch on, the call must leave everything as it was: no object shown, none
    // marked as found, and the layer still hidden.
    Module->SuppressShowObject = true;
    Actions().ShowObject(box, 0);
    EXPECT_TRUE(Window.Shown.empty());
    EXPECT_EQ(Picture.GetFoundObject(), nullptr);
    EXPECT_FALSE(Layer->GetVisible());

    Module->SuppressShowObject = false;
    Actions().ShowObject(box, 0);
    EXPECT_TRUE(Layer->GetVisible());
    EXPECT_EQ(Window.Picture, &Picture);
    EXPECT_EQ(Window.Shown, std::vector<TGraphObject *>{box});
    EXPECT_EQ(Picture.GetFoundObject(), box);
    // The local drawing dies with the test body, while the window stays registered until the
    // fixture's destructor. This keeps the window off it even if the expectation above failed.
    Window.Picture = &Picture;

    TTestBox loose(0, 0, 5, 5);
    Actions().ShowObject(&loose, 0); // on no drawing: nothing
    // Still 1 from the call before: an object without a drawing is not passed to the window.
    EXPECT_EQ(Window.Shown.size(), 1u);
}

// No window is activated here, so repainting cannot depend on the active one. The second window is
// registered with the other flag value and must be reached as well.
TEST_F(DrawingActionsTest, RedrawPipeViewsRepaintsEveryWindow)
{
    TFakeWindow results;
    GlobalDrawConfig().AddDrawWindow(&results, true);
    Actions().RedrawPipeViews();
    // Has to happen before the local window goes out of scope, since the configuration was given
    // its address.
    GlobalDrawConfig().RemoveDrawWindow(&results);
    EXPECT_EQ(Window.Repaints, 1);
    EXPECT_EQ(results.Repaints, 1);
}

// ------------------------------------------------------------------ dividing

TEST_F(DrawingActionsTest, DivideSplitsEverySelectedPolygonByTheFirstDividingPolyline)
{
    // Builds a rectangle of 1000 x 600 with four points. The constructor sets vertex 0 at (x, y),
    // which decides later which part the polygon keeps.
    const auto ring = [this](qint32 x, qint32 y) {
        auto *polygon = new TPolygonObject(x, y);
        for (const QPoint &p : {QPoint(x + 1000, y), QPoint(x + 1000, y + 600), QPoint(x, y + 600)})
            polygon->AppendPoint(p);
        Layer->AddObject(polygon);
        return polygon;
    };
    TPolygonObject *top = ring(0, 0);
    TPolygonObject *bottom = ring(0, 1000);
    TPolygonObject *aside = ring(5000, 0); // not selected
    // A vertical line from y = -100 to y = 1700. It crosses both selected rectangles completely,
    // as they span 0 to 600 and 1000 to 1600.
    const auto divider = [this](qint32 x) {
        auto *line = new TDividePolyLineObject(x, -100);
        line->AppendPoint(QPoint(x, 1700));
        Layer->AddObject(line);
        return line;
    };
    TDividePolyLineObject *first = divider(500);
    TDividePolyLineObject *second = divider(800);
    // The selection mixes the types, with one polygon ahead of the first divider, so the divider
    // must be found before any cutting starts. The list type is spelled out because the pointers
    // have different classes.
    for (TGraphObject *object : std::initializer_list<TGraphObject *>{top, first, bottom, second})
        Picture.AddToSelection(object);

    // Counts the polygons that were cut, not the parts that result.
    EXPECT_EQ(Actions().DivideSelected(Picture), 2);
    // The freed cutter left the selection with its layer.
    const std::vector<TGraphObject *> &selection = Picture.Selection();
    EXPECT_EQ(std::find(selection.begin(), selection.end(), static_cast<TGraphObject *>(first)), selection.end());
    // Four objects were selected and the used divider is gone, which leaves the two polygons and
    // the second divider. The parts split off are therefore not selected.
    EXPECT_EQ(selection.size(), 3u);
    // Both are cut at x = 500 (the first divider); each keeps the part at its vertex 0.
    for (TPolygonObject *polygon : {top, bottom}) {
        // The largest x tells which cut was made: 500 for the first divider, while 800 would mean
        // the second and 1000 no cut at all.
        qint32 right = 0;
        for (const QPoint &p : polygon->AbsolutePoints())
            right = std::max(right, p.x());
        EXPECT_EQ(right, 500);
    }
    // Unselected polygons keep their four points. The second divider, though selected, was not
    // used and stays on the layer.
    EXPECT_EQ(aside->GetPointCount(), 4);
    EXPECT_GE(Layer->IndexOfObject(second), 0);
    EXPECT_EQ(Layer->IndexOfObject(first), -1) << "the cutting polyline leaves the drawing";
}

} // namespace
