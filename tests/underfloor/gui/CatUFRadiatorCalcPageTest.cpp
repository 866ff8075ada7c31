#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFCoilTestFloor.h"

#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "lib/streams/StreamableObject.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "underfloor/constructions/CatUFRadiatorItem.h"
#include "underfloor/elements/CatUFLayerElementItems.h"
#include "underfloor/elements/CustomBCMatSystemElementItemSize.h"
#include "underfloor/elements/DMCatUFSystemElements.h"
#include "underfloor/systems/CatUFSystemItem.h"
#include "underfloor/systems/DMCatUFSystems.h"
#include "underfloor/systems/DatUFRadSystem.h"
#include "underfloor/constructions/DMCatUFRadiators.h"
#include "underfloor/gui/CatUFRadiatorDetailedConstructionForm.h"
#include "underfloor/gui/CatUFRadiatorSimpleConstructionForm.h"
#include "underfloor/gui/CatUFRadiatorItemForm.h"
#include "underfloor/constructions/UFPrintBlocksSeam.h"
#include "underfloor/materials/DatBCMatLayer.h"
#include "tables/gui/TabScroller.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/BooleanFields.h"
#include "catalogue/documents/DocItem.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/hints/HelpWindow.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/TextMarkup.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QComboBox>
#include <QSet>
#include <QListWidget>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

void Screenshot(QWidget &window, const char *name)
{
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The floor's system "KEIN" from the systems catalogue, whose screed and insulation elements
// offer the floor's layers, so that they stay when the construction is linked; the construction
// "PROBE" on it (screed 0.061 m, insulation 0.03 m).
struct TProbeFloor {
    TProbeFloor()
    {
        const struct {
            TCustomCatUFBoardElementItem *Element;
            const char *Symbol, *Material;
        } layers[] = {{new TCatJastrychItem, "EST", "ESTRICH"}, {new TCatIzolacjaDodatkowaItem, "DAE", "DAEMM"}};
        std::unique_ptr<TCatUFSystemItem> system(CopyOf(*Floor.System));
        for (const auto &layer : layers) {
            layer.Element->SetSymbol(QString::fromLatin1(layer.Symbol));
            static_cast<TCustomBCMatSystemElementItemSize *>(layer.Element->InsertSize(0))
                ->SetBCMatSymbol(QString::fromLatin1(layer.Material));
            Elements.Cat()->AddItem(layer.Element, false);
            system->InsertSlot(system->GetSlotCount())->SetD_Symbol(QString::fromLatin1(layer.Symbol));
        }
        Systems.Cat()->AddItem(system.release(), false);
        Construction = Floor.NewConstruction();
        Construction->SetSymbol(QStringLiteral("PROBE"));
        TDatUFRadSystem &layerData = *Construction->GetUFRadSystem();
        layerData.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
        layerData.SetD_ForScreedD(QStringLiteral("0.061"));
        layerData.SetD_ScreedD(0.061);
        layerData.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM"));
        layerData.SetD_ForInsulationD(QStringLiteral("0.03"));
        layerData.SetD_InsulationD(0.03);
        Construction->UpdateLinks();
    }
    TUFCoilTestFloor Floor;
    TDM_CatUFSystemElements Elements;
    TDM_CatUFSystems Systems;
    std::unique_ptr<TCatUFRadiatorItem> Construction;
};

} // namespace

// Entering the calculations of a complete construction: a DN the pipe lacks gives way to the
// pipe's first, and the page shows the calculated output.
TEST(CatUFRadiatorCalcPageTest, EnteringTheCalculationsTakesTheFirstDnOfThePipe)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    std::unique_ptr<TCatUFRadiatorItem> &construction = probe.Construction;
    TF_CatUFRadiatorItem form(module);
    form.resize(900, 700);
    form.show();
    form.ShowItem(construction.get());
    ASSERT_TRUE(construction->CanCalc());
    QApplication::processEvents();
    Screenshot(form, "uf-editor-construction");
    // Every field of the construction page is there under its caption.
    for (TCustomDBCaptionLabel *label : form.findChildren<TCustomDBCaptionLabel *>()) {
        const QString text = label->GetLabelText();
        EXPECT_FALSE(text.isEmpty() || text.startsWith(QLatin1String("PF_"))) << label->objectName().toStdString();
        if (label->isVisible())
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text)) << label->objectName().toStdString();
    }
    auto *location = form.findChild<QWidget *>(QStringLiteral("L_DefLocation"));
    ASSERT_NE(location, nullptr);
    EXPECT_FALSE(location->isVisible()) << "the hidden default location shows no caption";
    for (const char *box : {"CB_Predefinied", "CB_NeedOrder", "CB_Removed", "CB_Visible"}) {
        auto *widget = form.findChild<QWidget *>(QString::fromLatin1(box));
        ASSERT_NE(widget, nullptr) << box;
        EXPECT_TRUE(widget->isVisible()) << box;
        EXPECT_GE(widget->width(), widget->fontMetrics().horizontalAdvance(QStringLiteral("Sichtbar"))) << box;
        EXPECT_GE(widget->height(), widget->fontMetrics().height()) << box;
    }
    for (TQXDBEdit *edit : form.findChildren<TQXDBEdit *>())
        EXPECT_NE(edit->GetField(), nullptr) << edit->objectName().toStdString();
    const struct {
        const char *Edit, *Text;
    } shown[] = {{"E_Symbol", "PROBE"}, {"E_UFSystemDisplaySymbol", "KEIN"}, {"E_UFSystemScreedDisplaySymbol", "ESTRICH"}};
    for (const auto &c : shown) {
        auto *edit = form.findChild<TQXDBEdit *>(QString::fromLatin1(c.Edit));
        ASSERT_NE(edit, nullptr) << c.Edit;
        EXPECT_EQ(edit->text().trimmed(), QString::fromLatin1(c.Text)) << c.Edit;
    }
    form.PC_Main->setTabVisible(TF_CatUFRadiatorItem::tsCalc, true);
    // First entry: the page's new edits show the calculation data, and the DN the pipe lacks
    // gives way to the pipe's first.
    module->PF_Dn->SetAsInteger(25);
    ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsCalc)) << boxes.Numbers.size();
    ASSERT_NE(form.StandardCalc, nullptr);
    EXPECT_EQ(module->PF_Dn->GetAsInteger(), 16);
    auto *dn = form.StandardCalc->findChild<TQXDBEdit *>(QStringLiteral("E_Dn"));
    ASSERT_NE(dn, nullptr);
    EXPECT_EQ(dn->text().trimmed(), QStringLiteral("16"));
    EXPECT_GT(module->PF_Qtop->GetAsFloat(), 0);
    // The page reads in German and shows its border-zone box.
    QStringList groups;
    for (QGroupBox *group : form.StandardCalc->findChildren<QGroupBox *>())
        groups << group->title();
    EXPECT_EQ(groups, (QStringList{QString::fromUtf8("Daten für die vorläufigen Berechnungen"),
                                   QString::fromUtf8("Daten für den Ausdruck"),
                                   QString::fromUtf8("Ergebnisse der vorläufigen Berechnungen")}));
    auto *border = form.StandardCalc->findChild<QWidget *>(QStringLiteral("CB_BorderZone"));
    ASSERT_NE(border, nullptr);
    EXPECT_GE(border->width(), border->fontMetrics().horizontalAdvance(QStringLiteral("Randzone")));
    // Later entries: the DN typed on the page, also while still in its edit.
    struct TCase {
        const char *Typed;
        qint32 Expected;
    };
    for (const TCase &c : {TCase{"20", 20}, TCase{"25", 16}, TCase{"14", 16}}) {
        SCOPED_TRACE(c.Typed);
        dn->setText(QString::fromLatin1(c.Typed));
        ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsConstruction));
        ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsCalc));
        EXPECT_EQ(module->PF_Dn->GetAsInteger(), c.Expected);
        EXPECT_GT(module->PF_Qtop->GetAsFloat(), 0);
    }
    EXPECT_FALSE(boxes.Numbers.contains(461110));
    QApplication::processEvents();
    Screenshot(form, "uf-editor-calculations");
    form.close();
    module->LinkConstruction(nullptr);
}

// The construction page: the DN rows of the system in their table, each layer's thickness,
// conductivity and resistance, the fixed calculation method by name and the detailed-construction box.
TEST(CatUFRadiatorCalcPageTest, TheConstructionPageShowsDnRowsLayerValuesAndTheMethod)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    TF_CatUFRadiatorItem form(module);
    form.show();
    form.ShowItem(probe.Construction.get());
    QApplication::processEvents();
    Screenshot(form, "uf-editor-construction-table");

    ASSERT_NE(form.T_DnItems, nullptr);
    EXPECT_EQ(form.T_DnItems->TabData(), module->TD_DatSystemDn);
    EXPECT_TRUE(form.T_DnItems->isVisible());
    EXPECT_EQ(module->TD_DatSystemDn->GetRowCount(), 2) << "DN 16 and 20 of the pipe";
    EXPECT_TRUE(form.L_DnItems->isVisible());
    EXPECT_EQ(form.L_DnItems->GetLabelText(), QString::fromUtf8("Verfügbare Durchmesser [mm] und Rohrleitungsabstände [m]"));

    const struct {
        const char *Edit;
        double Value; // 0: empty
    } values[] = {{"E_UFSystemScreedD", 0.061},       {"E_UFSystemScreedLambda", 1.2},
                  {"E_UFSystemScreedR", 0.061 / 1.2}, {"E_UFSystemInsulationLambda", 0.04},
                  {"E_UFSystemInsulationR", 0.75},    {"E_UFSystemBoardR", 0}};
    for (const auto &c : values) {
        SCOPED_TRACE(c.Edit);
        auto *edit = form.findChild<TQXDBEdit *>(QString::fromLatin1(c.Edit));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        const QString text = edit->text().trimmed();
        if (c.Value == 0)
            EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        else
            EXPECT_NEAR(QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), c.Value, 0.0005)
                << text.toStdString();
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(text));
    }
    // The column headings name the values with their units.
    QStringList headings;
    for (const char *name : {"L_D", "L_Lambda", "L_R"})
        if (auto *label = form.findChild<QLabel *>(QString::fromLatin1(name)))
            headings << label->text();
    EXPECT_EQ(headings, (QStringList{QString::fromUtf8("Stärke d\n[m]"), QString::fromUtf8("Wärmeleitfähigkeit λ\n[W/(m·K)]"),
                                     QString::fromUtf8("Wärmeleitwiderstand R\n[m²·K/W]")}));
    // The covering's pull-down shows its longest entry whole.
    auto *covering = form.findChild<QComboBox *>(QStringLiteral("CB_UFSystemFloorCovering"));
    ASSERT_NE(covering, nullptr);
    ASSERT_GT(module->LUp_FloorCovering->Count(), 10);
    for (int i = 0; i < module->LUp_FloorCovering->Count(); ++i) {
        const QString text = MarkupToUnicode(module->LUp_FloorCovering->GetItem(i)->GetCaption(), true);
        EXPECT_LT(covering->fontMetrics().horizontalAdvance(text), covering->width() - 20) << text.toStdString();
    }

    EXPECT_TRUE(form.L_CalcMethod->isVisible());
    EXPECT_EQ(form.L_CalcMethod->GetLabelText(), QStringLiteral("Berechnungsmethode"));
    EXPECT_TRUE(QStringList({QStringLiteral("Trapezmethode"), QStringLiteral("EN 1264/15377")})
                    .contains(form.L_CalcMethodName->text()))
        << form.L_CalcMethodName->text().toStdString();
    EXPECT_TRUE(form.CB_DetailedConstruction->isVisible());
    EXPECT_TRUE(boxes.Numbers.isEmpty());
    form.close();
    module->LinkConstruction(nullptr);
}

// The documents page lists the edited construction's documents over the whole window: no header,
// no diagnostics or help buttons; the other pages have them again.
TEST(CatUFRadiatorCalcPageTest, TheDocumentsPageListsTheItemsDocumentsOverTheWholeWindow)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    TObjectCollection docs;
    auto *doc = new TDocItem0;
    doc->SetCaption(QStringLiteral("Verlegeanleitung"));
    docs.Add(doc);
    TCatItem *asked = nullptr;
    TScopedValue<std::function<void(TCatItem *, TObjectCollection *&)>> source(
        module->Cat()->OnGetDocItems, [&](TCatItem *item, TObjectCollection *&list) {
            asked = item;
            list = &docs;
        });
    TF_CatUFRadiatorItem form(module);
    form.show();
    form.ShowItem(probe.Construction.get());
    EXPECT_EQ(form.DocItemsWindow(), nullptr) << "made on first use";
    form.SetTabShown(TF_CatUFRadiatorItem::tsDocuments, true);
    ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsDocuments));
    QApplication::processEvents();
    Screenshot(form, "uf-editor-documents");
    EXPECT_EQ(asked, probe.Construction.get());
    auto *list = qobject_cast<TF_CatDocList *>(form.DocItemsWindow());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->LB_Docs->count(), 1);
    EXPECT_EQ(list->LB_Docs->item(0)->text(), QStringLiteral("Verlegeanleitung"));
    EXPECT_FALSE(form.P_Header->isVisible());
    EXPECT_FALSE(form.P_Help->isVisible());
    EXPECT_FALSE(form.P_Error->isVisible());
    EXPECT_GE(list->height(), form.PC_Main->height() - 60) << "the documents fill the page";

    ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsConstruction));
    EXPECT_TRUE(form.P_Header->isVisible());
    EXPECT_TRUE(form.P_Help->isVisible());
    form.close();
    module->LinkConstruction(nullptr);
}

// Withdrawn red and on order fuchsia while checked; the program's docked help window moves into
// the window's help panel and back home when the window goes; the page is kept in the settings.
TEST(CatUFRadiatorCalcPageTest, StatusColoursDockedHelpAndTheKeptPage)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    QWidget home;
    QPointer<TF_Help> help = ShowHelpInPanel(&home, &home);
    ASSERT_TRUE(help);
    probe.Construction->SetRemoved(true);
    probe.Construction->SetNeedOrder(true);
    {
        TF_CatUFRadiatorItem form(module);
        form.show();
        form.ShowItem(probe.Construction.get());
        EXPECT_EQ(form.CB_Removed->Color, KColorRed);
        EXPECT_EQ(form.CB_NeedOrder->Color, KColorFuchsia);
        form.CB_NeedOrder->Click();
        EXPECT_FALSE(probe.Construction->GetNeedOrder());
        EXPECT_EQ(form.CB_NeedOrder->Color, KColorBtnFace);
        EXPECT_EQ(help->parentWidget(), form.P_Help1);
        ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsPicture));
        form.close();
    }
    ASSERT_TRUE(help);
    EXPECT_EQ(help->parentWidget(), &home);
    EXPECT_EQ(ReadSettingByte(QStringLiteral("F_CatUFRadiatorItem"), QStringLiteral("TabIndex"), skUserVersion, 0),
              TF_CatUFRadiatorItem::tsPicture);
    delete help.data();
    module->LinkConstruction(nullptr);
}

namespace {
// The shown column of the table whose field has the name; -1 when none.
int ColumnOf(TDBTabData &table, const QString &fieldName)
{
    for (int col = 0; col < table.GetDataColumnCount(); ++col)
        if (TCustomQXField *field = table.CellField(0, col); field && field->objectName() == fieldName)
            return col;
    return -1;
}
} // namespace

// The detailed-construction box is shown but a construction never becomes detailed: a click leaves
// the mark clear and the switch as it was, keeps the simple page with the system's layers and
// refreshes the pictures.
TEST(CatUFRadiatorCalcPageTest, TheDetailedBoxStaysClearAndKeepsTheSimplePage)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    TCatUFRadiatorItem &construction = *probe.Construction;
    const qint32 switchBefore = construction.GetUFRadSystem()->GetD_DetailedConstructionExt();
    TF_CatUFRadiatorItem form(module);
    form.resize(1040, 700);
    form.show();
    form.ShowItem(&construction);
    QApplication::processEvents();
    ASSERT_TRUE(form.CB_DetailedConstruction->isVisible());
    EXPECT_EQ(MarkupToUnicode(form.CB_DetailedConstruction->Caption(), true), QString::fromUtf8("Ausführlicher Aufbau"));
    EXPECT_FALSE(form.CB_DetailedConstruction->Checked());
    ASSERT_NE(form.SimpleConstruction, nullptr);
    int pictures = 0;
    QObject::connect(module, &TDM_CatUFRadiators::ConstructionPictureChanged, &form, [&pictures] { ++pictures; });

    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        const int picturesBefore = pictures;
        form.CB_DetailedConstruction->Click();
        QApplication::processEvents();
        EXPECT_FALSE(form.CB_DetailedConstruction->Checked());
        EXPECT_FALSE(construction.GetUFRadSystem()->GetDetailedConstruction());
        EXPECT_EQ(construction.GetUFRadSystem()->GetD_DetailedConstructionExt(), switchBefore);
        EXPECT_TRUE(form.SimpleConstruction->isVisible());
        EXPECT_EQ(form.findChild<TF_CatUFRadiatorDetailedConstruction *>(), nullptr);
        EXPECT_GT(pictures, picturesBefore);
        ASSERT_EQ(construction.GetMatLayersTop()->Count(), 1);
        EXPECT_DOUBLE_EQ(static_cast<TDatBCMatLayer *>(construction.GetMatLayersTop()->At(0))->GetD(), 0.061);
    }
    EXPECT_TRUE(boxes.Numbers.isEmpty());
    form.close();
    module->LinkConstruction(nullptr);
}

// The detailed page over a construction's layer lists: its tables list the layers, a typed
// thickness reaches the layer, the construction and the picture (until the next UpdateLinks takes
// the system's layers again), and scrolling one table sideways takes the other along.
TEST(CatUFRadiatorCalcPageTest, TheDetailedPageEditsTheConstructionsLayers)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    TCatUFRadiatorItem &construction = *probe.Construction;
    module->LinkConstruction(&construction);
    TF_CatUFRadiatorDetailedConstruction page(module);
    page.resize(1000, 420);
    page.show();
    page.UpdateControls();
    QApplication::processEvents();
    int pictures = 0;
    QObject::connect(module, &TDM_CatUFRadiators::ConstructionPictureChanged, &page, [&pictures] { ++pictures; });
    EXPECT_EQ(page.L_MatLayersTop->text(), LoadNumberedText(461144));
    EXPECT_EQ(page.L_MatLayersBottom->text(), LoadNumberedText(461145));
    EXPECT_EQ(page.T_MatLayersTop->TabData(), module->TD_MatLayersTop);
    EXPECT_EQ(page.T_MatLayersBottom->TabData(), module->TD_MatLayersBottom);
    // One row per layer: the screed above, the insulation below.
    TDBTabData &top = *module->TD_MatLayersTop;
    ASSERT_EQ(top.GetRowCount(), construction.GetMatLayersTop()->Count());
    ASSERT_EQ(top.GetRowCount(), 1);
    ASSERT_EQ(module->TD_MatLayersBottom->GetRowCount(), construction.GetMatLayersBottom()->Count());
    ASSERT_GE(module->TD_MatLayersBottom->GetRowCount(), 1);
    const int symbolCol = ColumnOf(top, QStringLiteral("PF_MatLayerSymbol"));
    EXPECT_EQ(page.T_MatLayersTop->GetCellText(0, symbolCol), QStringLiteral("ESTRICH"));
    EXPECT_EQ(page.T_MatLayersBottom->GetCellText(0, symbolCol), QStringLiteral("DAEMM"));
    Screenshot(page, "uf-detailed-page");

    // A thickness typed into the screed's row reaches the layer, the construction and the picture.
    const int dCol = ColumnOf(top, QStringLiteral("PF_MatLayerD"));
    ASSERT_GE(dCol, 0);
    auto *screed = static_cast<TDatBCMatLayer *>(construction.GetMatLayersTop()->At(0));
    const double rTop = construction.GetRTop();
    ASSERT_TRUE(page.T_MatLayersTop->SetCellText(0, dCol, true, QStringLiteral("0.045")));
    EXPECT_DOUBLE_EQ(screed->GetD(), 0.045);
    EXPECT_LT(construction.GetRTop(), rTop);
    EXPECT_GT(pictures, 0);
    // The construction's next links take the system's layers again; the table shows them.
    construction.UpdateLinks();
    page.UpdateControls();
    ASSERT_EQ(top.GetRowCount(), 1);
    EXPECT_DOUBLE_EQ(static_cast<TDatBCMatLayer *>(construction.GetMatLayersTop()->At(0))->GetD(), 0.061);
    EXPECT_EQ(top.RowObject(0), construction.GetMatLayersTop()->At(0));

    // Scrolling one table sideways takes the other along; each keeps its row.
    page.resize(420, 420);
    QApplication::processEvents();
    TTabScroller *topScroll = page.T_MatLayersTop->TabScroller();
    TTabScroller *bottomScroll = page.T_MatLayersBottom->TabScroller();
    ASSERT_NE(topScroll, nullptr);
    ASSERT_NE(bottomScroll, nullptr);
    ASSERT_GT(topScroll->XRange, 1) << "the columns are wider than the table";
    topScroll->ScrollTo(2, topScroll->YPos);
    EXPECT_EQ(bottomScroll->XPos, 2);
    bottomScroll->ScrollTo(1, bottomScroll->YPos);
    EXPECT_EQ(topScroll->XPos, 1);
    EXPECT_EQ(bottomScroll->YPos, 0);
    EXPECT_TRUE(boxes.Numbers.isEmpty());
    page.close();
    module->LinkConstruction(nullptr);
}

namespace {
// Blocks that only note which names were drawn; "GP_RES" alone has a size.
class TNotedBlocks : public TUFPrintBlocks {
public:
    QSizeF BlockSize(const QString &name) override
    {
        return name == QLatin1String("GP_RES") ? QSizeF(100, 40) : QSizeF();
    }
    void DrawBlock(const QString &name, QPainter &, const QRect &rect,
                   const std::function<QString(const QString &)> &textOf) override
    {
        Drawn.insert(name);
        EXPECT_FALSE(rect.isEmpty()) << name.toStdString();
        Ts = textOf(QStringLiteral("PF_Ts"));
    }
    QSet<QString> Drawn;
    QString Ts;
};
} // namespace

// The calculation page shows the floor section and, only with the peripheral zone on, the zone;
// each draws its block through the drawings (which stand the default block in for a missing one),
// with the calculation's values for its texts.
TEST(CatUFRadiatorCalcPageTest, TheCalculationPageDrawsTheSectionAndWithTheZoneItsBlock)
{
    TBoxCapture boxes;
    TProbeFloor probe;
    TNotedBlocks blocks;
    TUFPrintBlocksScope installed(&blocks);
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    module->PF_BorderZone->SetAsBoolean(false);
    TF_CatUFRadiatorItem form(module);
    form.resize(1040, 760);
    form.show();
    form.ShowItem(probe.Construction.get());
    form.SetTabShown(TF_CatUFRadiatorItem::tsCalc, true);
    ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsCalc));
    QApplication::processEvents();
    TF_CatUFRadiatorStandardCalc &page = *form.StandardCalc;
    EXPECT_EQ(page.P_SectionPicture->BlockName(), QStringLiteral("GP_RES"));
    EXPECT_EQ(page.P_BorderPicture->BlockName(), QStringLiteral("GP_RES_B"));
    EXPECT_TRUE(page.P_SectionPicture->isVisible());
    EXPECT_FALSE(page.P_BorderPicture->isVisible());
    page.P_SectionPicture->grab();
    EXPECT_EQ(blocks.Drawn, QSet<QString>{QStringLiteral("GP_RES")});
    EXPECT_EQ(blocks.Ts, module->PF_Ts->GetDisplayText().trimmed());
    EXPECT_FALSE(blocks.Ts.isEmpty());

    auto *border = page.findChild<TQXDBCheckBox *>(QStringLiteral("CB_BorderZone"));
    ASSERT_NE(border, nullptr);
    border->Click();
    QApplication::processEvents();
    EXPECT_TRUE(module->PF_BorderZone->GetAsBoolean());
    EXPECT_TRUE(page.P_BorderPicture->isVisible());
    page.P_BorderPicture->grab();
    EXPECT_TRUE(blocks.Drawn.contains(QStringLiteral("GP_RES_B")));
    border->Click();
    QApplication::processEvents();
    EXPECT_FALSE(page.P_BorderPicture->isVisible());
    form.close();
    module->PF_BorderZone->SetAsBoolean(false);
    module->LinkConstruction(nullptr);
}

// A value the calculation needs, left blank: the designer is told and the entry comes back (the
// calculation would otherwise fail without a word and the results stay those of the old value).
// Values the calculation can do without (the peripheral zone's area) may stay blank.
TEST(CatUFRadiatorCalcPageTest, ANeededValueLeftBlankIsToldAndComesBack)
{
    TMessageCapture messages(true);
    TSilentMessages silent;
    TProbeFloor probe;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    TF_CatUFRadiatorItem form(module);
    form.resize(900, 700);
    form.show();
    form.ShowItem(probe.Construction.get());
    form.PC_Main->setTabVisible(TF_CatUFRadiatorItem::tsCalc, true);
    ASSERT_TRUE(form.SelectPage(TF_CatUFRadiatorItem::tsCalc));
    form.activateWindow();
    struct TCase {
        const char *Edit;
        TDataFloatField *Field;
        bool Needed;
    };
    auto *other = form.StandardCalc->findChild<TQXDBEdit *>(QStringLiteral("E_RoomSymbol"));
    ASSERT_NE(other, nullptr);
    form.StandardCalc->E_Qo->setFocus(); // the output is the given quantity
    QApplication::processEvents();
    for (const TCase &c : {TCase{"E_Ts", module->PF_Ts, true}, TCase{"E_T", module->PF_T, true},
                           TCase{"E_Qo", module->PF_Qo, true}, TCase{"E_Fp", module->PF_Fp, false}}) {
        SCOPED_TRACE(c.Edit);
        auto *edit = form.StandardCalc->findChild<TQXDBEdit *>(QString::fromLatin1(c.Edit));
        ASSERT_NE(edit, nullptr);
        const double before = c.Field->IsEmpty() ? 5.0 : c.Field->GetAsFloat();
        c.Field->SetAsFloat(before);
        messages.Requests.clear();
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        edit->del();
        other->setFocus();
        QApplication::processEvents();
        if (c.Needed) {
            EXPECT_FALSE(c.Field->IsEmpty());
            EXPECT_DOUBLE_EQ(c.Field->GetAsFloat(), before);
            EXPECT_FALSE(edit->text().trimmed().isEmpty());
            ASSERT_EQ(messages.Requests.size(), 1);
            EXPECT_EQ(messages.Requests[0].Number & 0xFFFFFF, 199731);
            EXPECT_FALSE(messages.Requests[0].Quiet);
        } else {
            EXPECT_TRUE(c.Field->IsEmpty());
            for (const TMessageBoxRequest &r : messages.Requests)
                EXPECT_TRUE(r.Quiet) << r.Text.toStdString();
        }
    }
    form.close();
    module->LinkConstruction(nullptr);
}
