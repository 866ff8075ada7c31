#include "TestSupport.h"
#include "MessageCapture.h"
#include "UFCoilTestFloor.h"

#include "catalogue/CustomCat.h"
#include "controls/gui/QXDBEdit.h"
#include "controls/gui/QXDBLabels.h"
#include "lib/streams/StreamableObject.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "underfloor/CatUFLayerElementItems.h"
#include "underfloor/CatUFRadiatorItem.h"
#include "underfloor/CatUFSystemItem.h"
#include "underfloor/CustomBCMatSystemElementItemSize.h"
#include "underfloor/DMCatUFSystemElements.h"
#include "underfloor/DMCatUFSystems.h"
#include "underfloor/DatUFRadSystem.h"
#include "underfloor/DMCatUFRadiators.h"
#include "underfloor/gui/CatUFRadiatorItemForm.h"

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

} // namespace

// Entering the calculations of a complete construction: a DN the pipe lacks gives way to the
// pipe's first, and the page shows the calculated output.
TEST(CatUFRadiatorCalcPageTest, EnteringTheCalculationsTakesTheFirstDnOfThePipe)
{
    TBoxCapture boxes;
    TUFCoilTestFloor floor;
    TDM_CatUFRadiators *module = DM_CatUFRadiators();
    ASSERT_NE(module, nullptr);
    // The floor's system "KEIN" from the systems catalogue, whose screed and insulation elements
    // offer the floor's layers, so that they stay when the construction is linked.
    TDM_CatUFSystemElements elements;
    TDM_CatUFSystems systems;
    const struct {
        TCustomCatUFBoardElementItem *Element;
        const char *Symbol, *Material;
    } layers[] = {{new TCatJastrychItem, "EST", "ESTRICH"}, {new TCatIzolacjaDodatkowaItem, "DAE", "DAEMM"}};
    std::unique_ptr<TCatUFSystemItem> system(CopyOf(*floor.System));
    for (const auto &layer : layers) {
        layer.Element->SetSymbol(QString::fromLatin1(layer.Symbol));
        static_cast<TCustomBCMatSystemElementItemSize *>(layer.Element->InsertSize(0))
            ->SetBCMatSymbol(QString::fromLatin1(layer.Material));
        elements.Cat()->AddItem(layer.Element, false);
        system->InsertSlot(system->GetSlotCount())->SetD_Symbol(QString::fromLatin1(layer.Symbol));
    }
    systems.Cat()->AddItem(system.release(), false);
    auto construction = floor.NewConstruction();
    construction->SetSymbol(QStringLiteral("PROBE"));
    TDatUFRadSystem &layerData = *construction->GetUFRadSystem();
    layerData.SetD_ScreedDisplaySymbol(QStringLiteral("ESTRICH"));
    layerData.SetD_ForScreedD(QStringLiteral("0.061"));
    layerData.SetD_ScreedD(0.061);
    layerData.SetD_InsulationDisplaySymbol(QStringLiteral("DAEMM"));
    layerData.SetD_ForInsulationD(QStringLiteral("0.03"));
    layerData.SetD_InsulationD(0.03);
    construction->UpdateLinks();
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
