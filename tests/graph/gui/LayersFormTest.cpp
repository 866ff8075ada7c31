// The layer list and the editor of one layer.
#include "graph/gui/LayersForm.h"
#include "graph/gui/LayerForm.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "graph/module/DM_Graph.h"
#include "graph/document/Layer.h"
#include "graph/document/VectPicture.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/settings/SettingsStore.h"
#include "records/record/QXDBRecord.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "TestBox.h"
#include "TestSupport.h"

#include <QLabel>
#include <algorithm>
#include <memory>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>

namespace {

void Shot(QWidget &widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        widget.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Message windows answered by the test: every box is noted with its number and texts.
class TAnswers {
public:
    explicit TAnswers(int answer) : Answer(answer), FSaved(MessageSwitches())
    {
        MessageSwitches().SilentMode = false;
        FPreviousRunner = SetMessageWindowRunner([this](const TMessageBoxRequest &request) {
            Numbers.append(request.Number & 0xFFFF);
            Texts.append(request.Text);
            return Answer;
        });
    }
    ~TAnswers()
    {
        SetMessageWindowRunner(std::move(FPreviousRunner));
        MessageSwitches() = FSaved;
    }
    int Answer;
    QList<qint64> Numbers;
    QStringList Texts;

private:
    TShowMessagesScope FOn{true};
    TMessageSwitches FSaved;
    TMessageWindowRunner FPreviousRunner;
};

// A drawing with the default layer "0" (not removable) and two user layers.
struct LayersFormTest : ::testing::Test {
    LayersFormTest()
    {
        walls = BoxLayer(picture, QStringLiteral("Wände"), 0x0000FF);
        notes = BoxLayer(picture, QStringLiteral("Notizen"), 0x00FF00);
        BoxOn(*notes, 0, 0, 10, 10);
        TLayer *zero = picture.FindDefaultLayer();
        zero->SetCanRemove(false);
        for (qint32 i = 0; i < picture.LayerCount(); ++i)
            layers.push_back(picture.Layer(i));
    }
    ~LayersFormTest() override
    {
        module.reset();
        if (QSettings *store = SettingsStore(skUserVersion))
            for (const char *group : {"DM_Graph", "R_GlobalDrawConfig", "R_RIPVIPConfig", "DRConf", "F_Layers",
                                      "F_Layer"})
                store->remove(QString::fromLatin1(group));
    }
    qint32 RowOf(const TCustomLayer *layer) const
    {
        const auto found = std::find(layers.begin(), layers.end(), layer);
        return found == layers.end() ? -1 : qint32(found - layers.begin());
    }

    std::unique_ptr<TDM_Graph> module = std::make_unique<TDM_Graph>();
    TVectPicture picture;
    TLayer *walls = nullptr;
    TLayer *notes = nullptr;
    std::vector<TCustomLayer *> layers;
};

// Modes 4, 5 and 6 only show (and 6 answers with OK): no add, remove or move buttons, and the table
// takes neither insertion nor deletion; modes 0 .. 3 edit the list.
TEST_F(LayersFormTest, TheModeDecidesButtonsAndWhetherTheTableTakesRows)
{
    const struct {
        quint8 Mode;
        bool Editing, Select, OkCancel, ReadOnly;
    } cases[] = {{0, true, true, false, false},  {1, true, true, false, false}, {2, true, false, false, false},
                 {3, true, true, false, false},  {4, false, false, false, false}, {5, false, false, false, true},
                 {6, false, false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Mode);
        TF_Layers form(nullptr, c.Mode, walls, nullptr, layers);
        for (QWidget *w : std::initializer_list<QWidget *>{form.Btn_Add, form.Btn_Remove, form.SBtn_Up, form.SBtn_Down})
            EXPECT_EQ(!w->isHidden(), c.Editing) << w->objectName().toStdString();
        EXPECT_EQ(!form.Btn_Select->isHidden(), c.Select);
        EXPECT_EQ(!form.Btn_Ok->isHidden(), c.OkCancel);
        EXPECT_EQ(!form.Btn_Cancel->isHidden(), c.OkCancel);
        EXPECT_TRUE(form.BitBtn1->isHidden());
        EXPECT_EQ(form.Tab_Layers->CanInsertRow(), c.Editing);
        EXPECT_EQ(form.Tab_Layers->CanDeleteRow(), c.Editing);
        EXPECT_EQ(form.TD_Layers->ReadOnly(), c.ReadOnly);
        TAnswers yes(mrYes);
        EXPECT_EQ(form.TD_Layers->DoInsRow(0), c.Editing);
        form.Tab_Layers->SetCurrentRow(RowOf(notes));
        form.EnterRow(RowOf(notes));
        form.RemoveClick();
        if (!c.Editing)
            form.Tab_Layers->DeleteRowCommand();
        EXPECT_EQ(picture.FindLayerByName(QStringLiteral("Notizen")) != nullptr, !c.Editing);
        if (c.Editing) {
            // Put the list back for the next mode.
            layers.clear();
            for (qint32 i = 0; i < picture.LayerCount(); ++i)
                layers.push_back(picture.Layer(i));
            notes = BoxLayer(picture, QStringLiteral("Notizen"), 0x00FF00);
            layers.push_back(notes);
        }
    }
}

// Entering a row binds the layer record to that layer, and the samples and buttons follow it.
TEST_F(LayersFormTest, EnteringARowShowsItsLayer)
{
    TF_Layers form(nullptr, 0, walls, nullptr, layers);
    EXPECT_EQ(form.Tab_Layers->CurrentRow(), RowOf(walls));
    EXPECT_EQ(module->R_Layer->LinkedObject(), walls);
    EXPECT_EQ(form.SamplePenColor(), 0x0000FF);
    EXPECT_TRUE(form.Btn_Remove->isEnabled());
    const qint32 zero = RowOf(picture.GetDefaultLayer());
    form.Tab_Layers->SetCurrentRow(zero);
    form.EnterRow(zero);
    EXPECT_EQ(module->R_Layer->LinkedObject(), picture.GetDefaultLayer());
    EXPECT_FALSE(form.Btn_Remove->isEnabled());
    EXPECT_FALSE(form.SBtn_Up->isEnabled());
    // In mode 6 pen colours are DWG colour numbers; 7 is black.
    walls->SetPenColor(7);
    TF_Layers dwg(nullptr, 6, walls, nullptr, layers);
    EXPECT_EQ(dwg.SamplePenColor(), 0);
    Shot(form, QStringLiteral("layers-form"));
}

TEST_F(LayersFormTest, ALayerThatCannotBeRemovedIsRefusedAndRemovingAsksFirst)
{
    TF_Layers form(nullptr, 0, picture.GetDefaultLayer(), nullptr, layers);
    TAnswers answers(mrNo);
    form.Tab_Layers->SetCurrentRow(RowOf(picture.GetDefaultLayer()));
    EXPECT_FALSE(form.TD_Layers->DoDelRow(form.Tab_Layers->CurrentRow()));
    ASSERT_EQ(answers.Numbers, (QList<qint64>{2586}));
    EXPECT_TRUE(answers.Texts.front().contains(QStringLiteral("0")));

    // No keeps the layer, Yes takes it out of the list and the drawing.
    const qint32 before = qint32(layers.size());
    form.Tab_Layers->SetCurrentRow(RowOf(notes));
    form.EnterRow(RowOf(notes));
    form.RemoveClick();
    EXPECT_EQ(answers.Numbers.last(), 2587);
    EXPECT_EQ(answers.Texts.last().count(QStringLiteral("Notizen")), 2);
    EXPECT_EQ(qint32(layers.size()), before);
    answers.Answer = mrYes;
    form.RemoveClick();
    EXPECT_EQ(qint32(layers.size()), before - 1);
    EXPECT_EQ(RowOf(notes), -1);
    EXPECT_EQ(picture.FindLayerByName(QStringLiteral("Notizen")), nullptr);
    // The short table does not fill its page with a new layer after the deletion.
    EXPECT_EQ(picture.LayerCount(), before - 1);
    EXPECT_EQ(module->EditedLayers, layers);
}

// Adding makes a layer of the first layer's kind with the first free name at the current row; the
// arrows move the current layer.
TEST_F(LayersFormTest, AddedLayersJoinTheDrawingAndLayersMove)
{
    TF_Layers form(nullptr, 0, walls, nullptr, layers);
    const qint32 row = RowOf(walls);
    form.AddClick();
    ASSERT_EQ(qint32(layers.size()), picture.LayerCount());
    auto *added = dynamic_cast<TLayer *>(layers[size_t(row)]);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), QStringLiteral("Neue Ebene 1"));
    EXPECT_EQ(added->GetVectPicture(), &picture);
    EXPECT_EQ(RowOf(walls), row + 1);

    form.Tab_Layers->SetCurrentRow(RowOf(walls));
    form.EnterRow(RowOf(walls));
    form.MoveUpClick();
    EXPECT_EQ(RowOf(walls), row);
    EXPECT_EQ(form.Tab_Layers->CurrentRow(), row);
    form.MoveDownClick();
    EXPECT_EQ(RowOf(walls), row + 1);

    // A list of settings-only layers gets a settings-only layer.
    TCustomLayer first, second;
    first.SetName(QStringLiteral("A"));
    second.SetName(QStringLiteral("Neue Ebene 1"));
    std::vector<TCustomLayer *> settings{&first, &second};
    TF_Layers plain(nullptr, 2, nullptr, nullptr, settings);
    plain.Tab_Layers->SetCurrentRow(2);
    plain.AddClick();
    ASSERT_EQ(settings.size(), 3u);
    const auto fresh = std::find_if(settings.begin(), settings.end(),
                                    [&](TCustomLayer *layer) { return layer != &first && layer != &second; });
    ASSERT_NE(fresh, settings.end());
    std::unique_ptr<TCustomLayer> owned(*fresh);
    EXPECT_EQ(dynamic_cast<TLayer *>(owned.get()), nullptr);
    EXPECT_EQ(owned->GetName(), QStringLiteral("Neue Ebene 2"));
}

// Restoring the standard layers asks first; a standard name missing from the list is appended as a
// new layer with the standard settings, a present one takes them over.
TEST_F(LayersFormTest, RestoringStandardLayersAppendsMissingOnes)
{
    TCustomLayer standardWalls, standardDoors;
    standardWalls.SetName(QStringLiteral("Wände"));
    standardWalls.SetPenColor(0x123456);
    standardDoors.SetName(QStringLiteral("Türen"));
    standardDoors.SetPenColor(0x654321);
    standardDoors.SetPenWidth(3);
    standardDoors.SetPrintable(false);
    std::vector<TCustomLayer *> standard{&standardWalls, &standardDoors};
    TF_Layers form(nullptr, 0, walls, &standard, layers);
    EXPECT_FALSE(form.Btn_StandardLayers->isHidden());
    const size_t before = layers.size();
    {
        TAnswers no(mrNo);
        form.StandardLayersClick();
        EXPECT_EQ(no.Numbers, (QList<qint64>{2662}));
    }
    EXPECT_EQ(layers.size(), before);
    EXPECT_EQ(walls->GetPenColor(), 0x0000FF);
    TAnswers yes(mrYes);
    form.StandardLayersClick();
    ASSERT_EQ(layers.size(), before + 1);
    EXPECT_EQ(walls->GetPenColor(), 0x123456);
    TCustomLayer *doors = layers.back();
    EXPECT_EQ(doors->GetName(), QStringLiteral("Türen"));
    EXPECT_EQ(doors->GetPenColor(), 0x654321);
    EXPECT_EQ(doors->GetPenWidth(), 3);
    EXPECT_FALSE(doors->GetPrintable());
    EXPECT_EQ(picture.FindLayerByName(QStringLiteral("Türen")), doors);
    EXPECT_TRUE(form.TD_Layers->Changed());

    // Where nothing may be inserted a missing standard layer is left out.
    TCustomLayer standardRoof;
    standardRoof.SetName(QStringLiteral("Dach"));
    standard.push_back(&standardRoof);
    TF_Layers shown(nullptr, 4, walls, &standard, layers);
    shown.StandardLayersClick();
    EXPECT_EQ(layers.size(), before + 1);
}

// Closing gives the module its own list back and unbinds the record.
TEST_F(LayersFormTest, ClosingRestoresTheModulesList)
{
    TCustomLayer other;
    module->EditedLayers = {&other};
    {
        TF_Layers form(nullptr, 0, walls, nullptr, layers);
        EXPECT_EQ(module->EditedLayers, layers);
        form.show();
        form.Tab_Layers->SetCurrentRow(RowOf(notes));
        form.SelectClick();
        EXPECT_EQ(form.Layer(), notes);
        EXPECT_EQ(form.ModalResult(), mrOk);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(module->EditedLayers, (std::vector<TCustomLayer *>{&other}));
    EXPECT_EQ(module->R_Layer->LinkedObject(), nullptr);
}

// The single-layer editor works on a copy: OK takes it over, Cancel does not; the layer's own name
// is not refused as a name of another layer.
TEST_F(LayersFormTest, TheLayerEditorTakesItsCopyOverOnlyOnOk)
{
    module->EditedLayers = layers;
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TF_Layer form(*walls);
        EXPECT_EQ(module->R_Layer->LinkedObject(), &form.Copy());
        form.show();
        module->Field(module->R_Layer, "PF_LPenColor")->SetAsInteger(0x00AA00);
        module->Field(module->R_Layer, "PF_LFrozen")->SetAsBoolean(true);
        EXPECT_EQ(walls->GetPenColor(), 0x0000FF);
        TAnswers answers(mrOk);
        (ok ? form.Btn_Ok : form.Btn_Cancel)->click();
        EXPECT_TRUE(answers.Numbers.isEmpty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(walls->GetPenColor(), ok ? 0x00AA00 : 0x0000FF);
        EXPECT_EQ(walls->GetFrozen(), ok);
        EXPECT_EQ(walls->GetName(), QStringLiteral("Wände"));
        EXPECT_EQ(module->EditedLayers, layers);
        if (ok)
            Shot(form, QStringLiteral("layer-form"));
    }
}

// A font size outside its range keeps the editor open and the layer unchanged.
TEST_F(LayersFormTest, AnInvalidSizeKeepsTheEditorOpen)
{
    TF_Layer form(*walls);
    form.show();
    form.PC_Pages->setCurrentIndex(1);
    form.ED_Size->setText(QStringLiteral("14"));
    form.SizeTyped();
    EXPECT_EQ(form.LB_Size->currentRow(), 5);
    form.ED_Size->setText(QStringLiteral("13"));
    form.SizeTyped();
    EXPECT_EQ(form.LB_Size->currentRow(), -1);
    form.LB_Size->setCurrentRow(3);
    form.SizeListClicked();
    EXPECT_EQ(form.ED_Size->text(), QStringLiteral("11"));
    Shot(form, QStringLiteral("layer-form-fonts"));
    form.ED_Size->setText(QStringLiteral("9999"));
    TAnswers answers(mrOk);
    form.Btn_Ok->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(answers.Numbers.isEmpty());
    EXPECT_EQ(walls->GetFontSize(), 10);
    form.ED_Size->setText(QStringLiteral("11"));
    form.Btn_Ok->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(walls->GetFontSize(), 11);
}

} // namespace
