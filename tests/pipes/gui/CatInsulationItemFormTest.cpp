/*
 * Takes one round insulation through its item window: the general fields, the size table, the
 * colour of a withdrawn item and the state without an item. The size rows are read through the
 * module's table data, so the module must outlive the window; being declared first, it is
 * destroyed last. The item stays in the test's hands and is shown again after each change.
 */
#include "TestSupport.h"

#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "pipes/CatInsulItem.h"
#include "pipes/CatInsulationsModule.h"
#include "pipes/PipesRegistration.h"
#include "pipes/gui/CatInsulationItemForm.h"
#include "platform/SystemColors.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>

namespace {

std::unique_ptr<TCatInsulItem> RoundInsulation()
{
    auto item = std::make_unique<TCatInsulItem>();
    item->SetSymbol(QStringLiteral("K-ROHR 22"));
    item->SetDescription(QStringLiteral("Rohrisolierung aus PE-Schaum"));
    item->SetProducer(QStringLiteral("Hersteller"));
    item->SetTyp(ikRound);
    item->SetMaterialL1(QStringLiteral("PE-Schaum"));
    item->SetA0_L1(0.033);
    item->SetA1_L1(0.0001);
    item->SetRoL1(30);
    item->SetTRmax(105);
    item->SetTmin(-40);
    item->SetpiCHInst(true);
    const struct {
        double dins, g;
    } rows[] = {{22, 9}, {22, 13}, {22, 19}, {28, 9}, {28, 13}};
    for (const auto &r : rows) {
        auto row = std::make_unique<TInsulDnItem>();
        row->SetDinsmm(r.dins);
        row->SetG1mm(r.g);
        row->SetCatSymbol(QStringLiteral("PE-%1-%2").arg(r.dins).arg(r.g));
        // g is a double, so the division keeps its fraction: 9 gives 2.5 + 0.9 = 3.4 and 13 gives
        // 3.8.
        row->SetItemPrice(2.5 + r.g / 10);
        // Inserting at the current count appends, which keeps the rows in the order listed above.
        item->InsertDnItem(item->GetDnCount(), std::move(row));
    }
    return item;
}

TEST(CatInsulationItemFormTest, ShowsTheItemAndItsSizeRows)
{
    RegisterPipesClasses();
    TDM_CatInsulations module;
    auto item = RoundInsulation();
    TF_CatInsulationItem window(&module);
    window.ShowItem(item.get());
    window.show();
    // Pending layout and show events must run before sizes and visibility are checked.
    QApplication::processEvents();

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Charakterystyka izolacji"));
    EXPECT_EQ(window.E_Symbol->text().trimmed(), QStringLiteral("K-ROHR 22"));
    EXPECT_TRUE(window.B_ProducerInfo->isEnabled());
    EXPECT_EQ(window.TabSet->height(), 0);
    EXPECT_FALSE(window.TabSet->isVisible());
    ASSERT_EQ(module.TD_DnItems->GetRowCount(), 5);
    // Comparing addresses shows that the table refers to the item's own row and not to a copy.
    EXPECT_EQ(module.TD_DnItems->RowObject(3), item->GetDnItem(3));
    EXPECT_TRUE(window.T_InsulInfoItem->ReadOnly());
    EXPECT_GT(window.P_InsulInfo->height(), 100);

    // A withdrawn item shows the withdrawn colour on its box.
    EXPECT_NE(window.CB_Removed->Color, FromQColor(CatColors().Removed));
    item->SetRemoved(true);
    window.ShowItem(item.get());
    EXPECT_TRUE(window.CB_Removed->Checked());
    EXPECT_EQ(window.CB_Removed->Color, FromQColor(CatColors().Removed));
    // A pixel from the rendered image shows that the colour is really painted and not just stored
    // in the property.
    EXPECT_EQ(window.CB_Removed->grab().toImage().pixelColor(window.CB_Removed->width() - 2, 2), CatColors().Removed);

    // Without the environment variable the test writes no file.
    const QString dir = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(QStringLiteral("insulation-item.png")));

    // Without an item the table is empty and the producer button off.
    window.ShowItem(nullptr);
    EXPECT_EQ(module.TD_DnItems->GetRowCount(), 0);
    EXPECT_FALSE(window.B_ProducerInfo->isEnabled());
}

} // namespace
