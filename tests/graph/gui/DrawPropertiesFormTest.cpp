// The drawing properties dialog, the font name picker and the option pickers.
#include "graph/gui/DrawPropertiesForm.h"
#include "graph/gui/MoveScaleOptionsForm.h"
#include "graph/gui/RefPointsOptionsForm.h"
#include "graph/gui/SelectFontNameForm.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBGroups.h"
#include "graph/module/DM_Graph.h"
#include "graph/config/DrawConfig.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "graph/gui/DrawWnd.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "MessageCapture.h"
#include "records/fields/IntegerFields.h"
#include "records/lookups/LookUp.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

namespace {

void Shot(QWidget &widget, const QString &name)
{
    // Without this environment variable nothing is saved, so ordinary runs leave no image files
    // behind.
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A drawing with a removable user layer, a fixed one and the default layer, shown in a window with
// its own settings; the editor-wide settings are put back afterwards.
struct DrawPropertiesFormTest : ::testing::Test {
    DrawPropertiesFormTest()
    {
        // The user layer already exists here, because the member initialisers run before this
        // body; the fixed layer and the default layer are added to it.
        TLayer *fixed = BoxLayer(picture, QStringLiteral("Fest"), 0);
        fixed->SetCanRemove(false);
        picture.FindDefaultLayer();
        config.SetGrid_cm(20);
        window.SetDrawConfig(&config);
        window.SetPicture(&picture);
    }
    ~DrawPropertiesFormTest() override
    {
        GlobalDrawConfig().SetOrto(savedOrto);
        GlobalDrawConfig().SetDefMonoColor(savedMono);
        // The module is destroyed before the settings groups are removed, so anything it might
        // store on its way out is removed as well. The store itself can be null, hence the check.
        module.reset();
        if (QSettings *store = SettingsStore(skUserVersion))
            for (const char *group : {"DM_Graph", "R_GlobalDrawConfig", "R_RIPVIPConfig", "DRConf",
                                      "F_DrawProperties", "F_RefPointsOptions", "F_MoveScaleOptions"})
                store->remove(QString::fromLatin1(group));
    }
    template <class T> T *Control(TF_DrawProperties &form, const char *name)
    {
        // Gives null when the named control is of another class, so a wrong name and type pairing
        // shows up as a null pointer.
        return qobject_cast<T *>(form.Control(name));
    }

    // Created first, ahead of the saved values and the drawing; the destructor releases it
    // explicitly instead of leaving it to the member order.
    std::unique_ptr<TDM_Graph> module = std::make_unique<TDM_Graph>();
    bool savedOrto = GlobalDrawConfig().GetOrto();
    qint32 savedMono = GlobalDrawConfig().GetDefMonoColor();
    TVectPicture picture;
    TLayer *walls = BoxLayer(picture, QStringLiteral("Wände"), 0x0000FF);
    TDrawWndConfig config;
    // Declared last and therefore destroyed first, while the picture and the settings it points to
    // still exist.
    TDrawWnd window;
};

// Leaving the monochrome colour edit empty puts the default colour back; the grey samples show
// round(level × 253 / 100), or their own greys for an undefined level.
TEST_F(DrawPropertiesFormTest, MonochromeColourAndGreySamples)
{
    TF_DrawProperties form(&window);
    form.ED_DefMonoColor->setText(QString());
    // Called directly in place of moving the focus away, which is what would otherwise end the
    // edit.
    form.MonoColorExit();
    // 8421504 is 0x808080, a grey of 128 in each channel, as the sample pixel confirms. The plain
    // value 255 further down comes out as pure red, so the lowest byte of the number is the red
    // part.
    EXPECT_EQ(form.ED_DefMonoColor->text(), QStringLiteral("8421504"));
    EXPECT_EQ(form.I_DefMonoColor->pixmap().toImage().pixelColor(7, 7), QColor(128, 128, 128));
    form.ED_DefMonoColor->setText(QStringLiteral("255"));
    form.MonoColorExit();
    EXPECT_EQ(form.I_DefMonoColor->pixmap().toImage().pixelColor(7, 7), QColor(255, 0, 0));

    const struct {
        const char *Light, *Inactive;
        qint32 LightGrey, InactiveGrey;
    } cases[] = {{"100", "0", 253, 0}, {"50", "10", 127, 25}, {"", "", 202, 152}, {"x", "101", 202, 152}};
    // Worked through: 100 gives 253, 50 gives 126.5 and rounds to 127, and 10 gives 25.3 and
    // rounds to 25. Empty text, letters and 101, which lies above the highest level, count as
    // undefined and give 202 for the light sample and 152 for the inactive one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Light);
        form.ED_LightGrayLevel->setText(QString::fromLatin1(c.Light));
        form.ED_InactiveLevel->setText(QString::fromLatin1(c.Inactive));
        EXPECT_EQ(form.LightGrey(), c.LightGrey);
        EXPECT_EQ(form.InactiveGrey(), c.InactiveGrey);
        EXPECT_EQ(form.S_LightGray->pixmap().toImage().pixelColor(5, 5).red(), c.LightGrey);
    }
    Shot(form, QStringLiteral("draw-properties"));
}

// The controls write nothing until OK: Cancel leaves window and editor settings as they were.
TEST_F(DrawPropertiesFormTest, OnlyOkWritesTheSettings)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // Both settings start from known values in each pass, so the result depends only on the
        // button pressed. One belongs to the editor as a whole, the other to this window, and they
        // must be written or left together.
        GlobalDrawConfig().SetOrto(false);
        config.SetGrid_cm(20);
        TF_DrawProperties form(&window);
        form.show();
        auto *grid = Control<TQXDBEdit>(form, "PF_Grid");
        auto *orto = Control<TQXDBCheckBox>(form, "PF_Orto");
        ASSERT_TRUE(grid && orto);
        EXPECT_EQ(grid->text().trimmed(), QStringLiteral("20"));
        grid->setText(QStringLiteral("50"));
        orto->Click();
        // The box is already toggled at this point, but the setting must not follow before OK.
        EXPECT_FALSE(GlobalDrawConfig().GetOrto());
        (ok ? form.Btn_Ok : form.Btn_Cancel)->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(config.GetGrid_cm(), ok ? 50 : 20);
        EXPECT_EQ(GlobalDrawConfig().GetOrto(), ok);
    }
    // The module's own window settings are bound again.
    EXPECT_NE(module->R_DrawWndConfig->LinkedObject(), nullptr);
}

TEST_F(DrawPropertiesFormTest, AnInvalidValueKeepsTheDialogOpen)
{
    TF_DrawProperties form(&window);
    form.show();
    // A grid of 1 is a value the dialog refuses.
    Control<TQXDBEdit>(form, "PF_Grid")->setText(QStringLiteral("1"));
    // The dialog switches messages on for its checks: silent, they are only captured.
    TMessageCapture capture;
    TSilentMessages silent;
    form.Btn_Ok->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(capture.Requests.isEmpty());
    // The refused value must not reach the settings either: the grid keeps the 20 set by the
    // fixture.
    EXPECT_EQ(config.GetGrid_cm(), 20);
}

// The layer box lists the removable user layers and "0"; OK makes the chosen one current.
TEST_F(DrawPropertiesFormTest, TheChosenLayerBecomesCurrent)
{
    // Starts on the default layer, so that the later change to the user layer is visible.
    picture.SetCurLayer(picture.GetDefaultLayer());
    TF_DrawProperties form(&window);
    QStringList names;
    for (int i = 0; i < form.CBX_Layers->count(); ++i)
        names << form.CBX_Layers->itemText(i);
    // Sorted because the order in the box is not what is tested. The fixed layer is missing from
    // the expected names since it was marked as not removable.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("0"), QStringLiteral("Wände")}));
    EXPECT_EQ(form.CBX_Layers->currentText(), QStringLiteral("0"));
    form.show();
    form.CBX_Layers->setCurrentIndex(form.CBX_Layers->findText(QStringLiteral("Wände")));
    form.Btn_Ok->click();
    EXPECT_EQ(picture.GetCurLayer(), walls);
}

// A read-only window cannot snap, draw or change its layer.
TEST_F(DrawPropertiesFormTest, AReadOnlyWindowDisablesEditingSettings)
{
    // Set before the dialog is built, since the enabled states are looked at straight after
    // construction.
    window.SetReadOnly(true);
    TF_DrawProperties form(&window);
    for (const char *name : {"PF_SnapOn", "PF_Snap", "PF_Orto", "PF_ConnSupport", "PF_DrawInsertingObject"})
        EXPECT_FALSE(form.Control(name)->isEnabled()) << name;
    EXPECT_FALSE(form.CBX_Layers->isEnabled());
    // Showing the grid changes only the view and not the drawing, so it stays available in a
    // read-only window.
    EXPECT_TRUE(form.Control("PF_ShowGrid")->isEnabled());
    // Its defaults turn grid and rulers off.
    form.SetDefaults();
    EXPECT_FALSE(Control<TQXDBCheckBox>(form, "PF_ShowGrid")->Checked());
    EXPECT_FALSE(Control<TQXDBCheckBox>(form, "PF_HRulerVisible")->Checked());
}

// "Standard properties" puts the defaults into the controls.
TEST_F(DrawPropertiesFormTest, DefaultsGoIntoTheControls)
{
    TF_DrawProperties form(&window);
    const struct {
        const char *Name;
        const char *Text;
    } edits[] = {{"PF_Grid", "10"}, {"PF_Snap", "5"}, {"PF_DefMonoColor", "8421504"}, {"PF_LightGrayLevel", "230"},
                 {"PF_MaxUndoLimit", "1000"}, {"PF_MinScreenTextHeigh", "3"}};
    const struct {
        const char *Name;
        bool Checked;
    } boxes[] = {{"PF_ShowGrid", true},     {"PF_SnapOn", true},      {"PF_Orto", false},
                 {"PF_ConnSupport", true},  {"PF_SelInWindow", true}, {"PF_SelCross", false},
                 {"PF_SynchroPictures", false}, {"PF_SynchroDataRes", true}, {"PF_GrayPrevPicture", false}};
    // Every control is first moved away from its expected default: 7 is none of the listed
    // numbers, and each box gets the opposite state. A control that SetDefaults() skips therefore
    // fails the comparison.
    for (const auto &e : edits)
        Control<TQXDBEdit>(form, e.Name)->setText(QStringLiteral("7"));
    for (const auto &b : boxes)
        Control<TQXDBCheckBox>(form, b.Name)->SetChecked(!b.Checked);
    form.SetDefaults();
    for (const auto &e : edits)
        EXPECT_EQ(Control<TQXDBEdit>(form, e.Name)->text(), QString::fromLatin1(e.Text)) << e.Name;
    for (const auto &b : boxes)
        EXPECT_EQ(Control<TQXDBCheckBox>(form, b.Name)->Checked(), b.Checked) << b.Name;
    // A drawing of labels only does not snap.
    picture.LabelsOnly = true;
    // The dialog is already open when the picture becomes labels only, so SetDefaults() has to
    // read that property at the time of the call.
    form.SetDefaults();
    EXPECT_FALSE(Control<TQXDBCheckBox>(form, "PF_SnapOn")->Checked());
}

// With "for every view" the window's settings go to the other windows of the drawing.
TEST_F(DrawPropertiesFormTest, SettingsGoToEveryViewWhenAsked)
{
    // Declared before the window that uses it, so it is destroyed after that window.
    TDrawWndConfig otherConfig;
    TDrawWnd other;
    other.SetDrawConfig(&otherConfig);
    other.SetPicture(&picture);
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        // Put back in each pass. Without the option the other view keeps this 20 while the
        // dialog's own window takes 40; with it both end at 40.
        otherConfig.SetGrid_cm(20);
        TF_DrawProperties form(&window);
        form.show();
        Control<TQXDBEdit>(form, "PF_Grid")->setText(QStringLiteral("40"));
        form.CB_AllViews->setChecked(all);
        form.Btn_Ok->click();
        EXPECT_EQ(config.GetGrid_cm(), 40);
        EXPECT_EQ(otherConfig.GetGrid_cm(), all ? 40 : 20);
    }
}

// The drawing window opens the dialog unless its handler takes the request, and opens the layer
// list over its drawing's layers, whose chosen layer becomes current.
TEST_F(DrawPropertiesFormTest, TheDrawingWindowOpensItsDialogs)
{
    int shown = 0;
    TScopedValue<std::function<int(TF_DrawProperties &)>> show(DrawPropertiesShow(), [this, &shown](TF_DrawProperties &form) {
        EXPECT_EQ(form.Window(), &window);
        ++shown;
        return int(mrCancel);
    });
    window.PropertiesDialog();
    EXPECT_EQ(shown, 1);
    // By clearing the flag the handler claims the request for itself, so the second call must
    // leave the counter at 1.
    window.OnEditProperties = [](TDrawWnd *, bool &useDefault) { useDefault = false; };
    window.PropertiesDialog();
    EXPECT_EQ(shown, 1);

    TScopedValue dialogs(DrawingModuleDialogs());
    std::vector<TCustomLayer *> offered;
    // Plays the part of a user in the layer list: it records the layers on offer, returns the user
    // layer through the reference parameter and reports acceptance with true. The window is then
    // expected to make that layer current.
    DrawingModuleDialogs().EditLayers = [&](quint8 mode, TCustomLayer *&layer, std::vector<TCustomLayer *> *standard,
                                            std::vector<TCustomLayer *> &layers) {
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(standard, nullptr);
        offered = layers;
        layer = walls;
        return true;
    };
    picture.SetCurLayer(picture.GetDefaultLayer());
    window.LayersDialog();
    // The list offers all layers of the drawing, including the fixed and the default one that the
    // properties dialog handles differently.
    EXPECT_EQ(qint32(offered.size()), picture.LayerCount());
    EXPECT_EQ(picture.GetCurLayer(), walls);
}

// ------------------------------------------------------------------------------ font name picker

TEST(SelectFontNameFormTest, TheGivenNameIsSelectedAndTheFirstEntryHasNoPreview)
{
    // A name that no font has falls back to the first entry, which stands for the layer's font and
    // so has nothing to preview.
    TF_SelectFontName form(QStringLiteral("no such font"));
    // The test goes on to select row 1, so at least one real font must follow the fixed first
    // entry.
    ASSERT_GT(form.LB_FontNames->count(), 1);
    EXPECT_EQ(form.LB_FontNames->item(0)->text(), TF_SelectFontName::ByLayerText());
    form.show();
    EXPECT_EQ(form.LB_FontNames->currentRow(), 0);
    EXPECT_EQ(form.FontName(), TF_SelectFontName::ByLayerText());
    EXPECT_FALSE(form.Mem_Preview->isVisible());
    // Taken from the list itself, so the test does not depend on which fonts the machine has.
    const QString family = form.LB_FontNames->item(1)->text();
    form.LB_FontNames->setCurrentRow(1);
    EXPECT_EQ(form.FontName(), family);
    EXPECT_TRUE(form.Mem_Preview->isVisible());
    EXPECT_EQ(form.Mem_Preview->font().family(), family);
    Shot(form, QStringLiteral("select-font-name"));
    form.Btn_Select->click();
    EXPECT_EQ(form.ModalResult(), mrOk);

    // The same family in capitals has to select the same row, so the given name is matched without
    // regard to case.
    TF_SelectFontName again(family.toUpper());
    again.show();
    EXPECT_EQ(again.LB_FontNames->currentRow(), 1);
}

// ---------------------------------------------------------------------------------- option pickers

// One box per entry; OK writes the boxes into the field, Cancel leaves it.
TEST(OptionsFormTest, OkWritesTheBitsAndCancelLeavesThem)
{
    TLookUp options;
    // The running count gives the entries the values 0, 1 and 2, in the order of their boxes.
    for (const char *caption : {"Eins", "Zwei", "Drei"})
        options.AddNewItem(QString::fromLatin1(caption), QString(), options.Count(), QStringLiteral("Hinweis"));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TDataIntegerField field;
        // The value 1 is bit 0 alone, so only the first box starts checked. Clicking the third box
        // adds bit 2, worth 4, and OK then writes 1 + 4 = 5; Cancel leaves the 1.
        field.SetAsInteger(1);
        TF_RefPointsOptions form(&field, &options);
        form.show();
        ASSERT_EQ(form.CBG_Options->ButtonCount(), 3);
        // A box's text joins caption and hint with a vertical bar.
        EXPECT_EQ(form.CBG_Options->Items().front(), QStringLiteral("Eins|Hinweis"));
        form.CBG_Options->Button(2)->click();
        EXPECT_EQ(field.GetAsInteger(), 1);
        (ok ? form.BitBtn1 : form.Btn_Cancel)->click();
        EXPECT_EQ(field.GetAsInteger(), ok ? 5 : 1);
        if (ok)
            Shot(form, QStringLiteral("ref-points-options"));
    }
    TDataIntegerField field;
    TF_MoveScaleOptions moveScale(&field, &options);
    EXPECT_EQ(moveScale.CBG_Options->ButtonCount(), 3);
    // Both pickers get the same field and options here, so the differing title is what tells them
    // apart.
    EXPECT_NE(moveScale.windowTitle(), TF_RefPointsOptions(&field, &options).windowTitle());
    // Removes the settings groups under the names of the two pickers, so nothing from this test
    // carries over into later runs.
    if (QSettings *store = SettingsStore(skUserVersion))
        for (const char *group : {"F_RefPointsOptions", "F_MoveScaleOptions"})
            store->remove(QString::fromLatin1(group));
}

} // namespace
