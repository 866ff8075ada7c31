/*
 * Drives the heat source windows with real widgets: the item window, the series window, the choice
 * of window by item kind and the dialog for a new item. The fixture's module holds the catalogue
 * and the current item. The window tests pick an item with ShowItem, build the window on that
 * module and then read its widgets. When the current item changes under an open window,
 * ItemChanged must follow ShowItem so that the window takes up the new item. The last shown tab
 * and the last chosen kind outlive their windows, so the tests that change them set them back at
 * the end.
 */
#include "TestSupport.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/lists/CatColors.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "lib/settings/SettingsStore.h"
#include "platform/SystemColors.h"
#include "rooms/gui/CatHeatSourceItemForm.h"
#include "rooms/gui/CatHeatSourceSeriesForm.h"
#include "rooms/gui/HeatSourceItemWindows.h"
#include "rooms/heatsources/CatHeatSourceItem.h"
#include "rooms/heatsources/CatHeatSourceSeriesItem.h"
#include "rooms/heatsources/CatHeatSourcesModule.h"

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Does nothing unless ZRG_SHOTS names a folder, so an ordinary run writes no pictures. The result
// of the save is not checked, so a folder that cannot be written to does not fail a test.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Returns a bare pointer that the fixture passes on to the catalogue. Without circulation, the
// hspHasCyr flag and the two circulation values are not set at all, which is the case where the
// window has to hide its circulation group.
TCatHeatSourceCOItem *Boiler(const QString &symbol, bool circulation)
{
    auto *item = new TCatHeatSourceCOItem;
    item->SetSymbol(symbol);
    item->SetDescription(QStringLiteral("Gas-Brennwertkessel 24 kW"));
    item->SetProducer(QStringLiteral("ALFA"));
    item->SetCatSymbol(QStringLiteral("7736 901"));
    item->SetTyp(45);
    item->SetQmin(5.5);
    item->SetQmax(24);
    item->SetVhw(120);
    item->SetThwmin(40);
    item->SetThwmax(65);
    item->SetDnCWIndex(3);
    item->SetDnHWIndex(3);
    item->SetKvHW(2.5);
    if (circulation) {
        item->SetProperties(hspHasCyr);
        item->SetDnCyrIndex(2);
        item->SetKvCyr(6);
    }
    item->SetNeedOrder(true);
    return item;
}

// The members are built before SetUp runs, so both boilers exist when they are added. AddItem
// takes them over and no test deletes them; Plain and WithCirculation stay as plain pointers for
// comparing identities.
class HeatSourceWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module.Cat()->SetSorted(false);
        Module.Cat()->AddItem(Plain, false);
        Module.Cat()->AddItem(WithCirculation, false);
    }
    TDM_CatHeatSourcesCO Module;
    TCatHeatSourceCOItem *Plain = Boiler(QStringLiteral("K24"), false);
    TCatHeatSourceCOItem *WithCirculation = Boiler(QStringLiteral("K24-Z"), true);
};

// Joining the captions lets one comparison check the number, the order and the wording of the
// tabs.
QString TabCaptions(const QTabWidget *tabs)
{
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    return captions.join(QLatin1Char('|'));
}

} // namespace

TEST_F(HeatSourceWindowsTest, TheItemWindowShowsCirculationOnlyForItemsThatHaveIt)
{
    // The window is built on the module, not on an item, so the current item has to be chosen
    // first.
    Module.ShowItem(Plain);
    TF_CatHeatSourceCOItem window(&Module);
    window.show();
    // Lets Qt handle the pending show and layout events before visibility is asked.
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Charakterystyka źródła ciepła"));
    EXPECT_EQ(TabCaptions(window.PC_Main), QStringLiteral("Общие данные|Рисунки|Документация"));
    // In Qt isVisible is true only when the widget and its parents are shown. The cold water group
    // on the next line proves that the window itself is up, so this false really comes from the
    // item.
    EXPECT_FALSE(window.GB_Circulation->isVisible());
    EXPECT_TRUE(window.GB_ColdWater->isVisible());
    EXPECT_EQ(window.GB_HotWater->title(), QStringLiteral("Ciepła woda"));
    // Looks the edit up by its object name. findChild answers nullptr for an unknown name, hence
    // the assertion before the first edit is read.
    const auto edit = [&](const char *name) { return window.findChild<TQXDBEdit *>(QString::fromLatin1(name)); };
    ASSERT_NE(edit("E_Symbol"), nullptr);
    EXPECT_EQ(edit("E_Symbol")->text(), QStringLiteral("K24"));
    EXPECT_EQ(edit("E_CatSymbol")->text(), QStringLiteral("7736 901"));
    // Read-only outside edit mode.
    EXPECT_TRUE(Module.R_CatItem()->FindFieldByName(QStringLiteral("PF_Qmax"))->GetReadOnly());
    // Ticked marks in the catalogue's colours, unticked ones plain.
    EXPECT_TRUE(window.CB_NeedOrder->Checked());
    EXPECT_EQ(ToQColor(window.CB_NeedOrder->Color), CatColors().NeedOrder);
    EXPECT_FALSE(window.CB_Removed->Checked());
    EXPECT_NE(ToQColor(window.CB_Removed->Color), CatColors().Removed);
    EXPECT_TRUE(window.CB_Visible->Checked());
    EXPECT_EQ(window.CB_NeedOrder->Caption(), QStringLiteral("Na zamówienie"));
    SaveShot(&window, QStringLiteral("heat-source-item"));

    Module.ShowItem(WithCirculation);
    // The same window stays open; this call makes it read the item that ShowItem has just made
    // current.
    window.ItemChanged();
    QApplication::processEvents();
    EXPECT_TRUE(window.GB_Circulation->isVisible());
    // The value 6 set in Boiler appears with two decimals and a decimal comma. Trimming keeps
    // padding in the edit out of the comparison.
    EXPECT_EQ(edit("E_KvCyr")->text().trimmed(), QStringLiteral("6,00"));
    SaveShot(&window, QStringLiteral("heat-source-item-circulation"));
    // Without a picture the picture pane is hidden.
    window.PC_Main->setCurrentWidget(window.TS_Pictures);
    // The pictures tab had to become current first: widgets on a tab page that is not shown count
    // as invisible, and the check of P_DiagramBlock would fail.
    QApplication::processEvents();
    EXPECT_FALSE(window.P_Picture->isVisible());
    EXPECT_TRUE(window.P_DiagramBlock->isVisible());
}

TEST_F(HeatSourceWindowsTest, TheItemWindowOpensOnTheTabLastShown)
{
    Module.ShowItem(Plain);
    {
        // The inner block destroys this window before the second one is built, so index 2 can only
        // reach the second through what is remembered outside the window.
        TF_CatHeatSourceCOItem window(&Module);
        window.PC_Main->setCurrentIndex(2);
    }
    TF_CatHeatSourceCOItem again(&Module);
    EXPECT_EQ(again.PC_Main->currentIndex(), 2);
    // Puts the remembered tab back to the first one, so that index 2 is not left behind for later
    // windows.
    again.PC_Main->setCurrentIndex(0);
}

TEST_F(HeatSourceWindowsTest, TheSeriesWindowListsItsMembersAndOffersTheProducerOnlyWhenSet)
{
    auto *series = new TCatHeatSourceCOSeriesItem;
    series->SetSymbol(QStringLiteral("REIHE-K"));
    series->SetDescription(QStringLiteral("Kesselreihe"));
    // K24 and K24-Z name the fixture's boilers, while FEHLT has no item in the catalogue. Row
    // index -1 appends, so the rows keep this order.
    for (const char *symbol : {"K24", "K24-Z", "FEHLT"}) {
        auto *row = new TSeriesItem(series);
        row->SetSymbol(QString::fromLatin1(symbol));
        series->PutRow(-1, row);
    }
    Module.Cat()->AddItem(series, false);
    series->SetOwnerCat(Module.Cat());
    Module.ShowItem(series);
    TF_CatHeatSourceCOSeriesItem window(&Module);
    window.show();
    QApplication::processEvents();
    ASSERT_EQ(window.TD_Series->rowCount(), 3);
    EXPECT_EQ(window.TD_Series->item(1, 0)->text(), QStringLiteral("K24-Z"));
    // The row holds only a symbol; the producer shown here comes from the boiler found under it.
    // FEHLT finds nothing, so its row stays in the table with an empty second column.
    EXPECT_EQ(window.TD_Series->item(1, 2)->text(), QStringLiteral("ALFA"));
    EXPECT_TRUE(window.TD_Series->item(2, 1)->text().isEmpty());
    EXPECT_EQ(window.TD_Series->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The series was given no producer of its own, so ALFA comes from its members.
    EXPECT_TRUE(window.B_ProducerInfo->isEnabled());
    window.TD_Series->setCurrentCell(1, 0);
    // Moving the table's current cell also moves the module's series record: row 1 links to the
    // very boiler the fixture created, not to a copy.
    EXPECT_EQ(Module.R_SeriesCatItem->LinkedObject(), WithCirculation);
    SaveShot(&window, QStringLiteral("heat-source-series"));

    QStringList shown;
    // The hooks are shared state reached by reference. The replacement captures the local list by
    // reference, so the saved hooks must be back before that list goes out of scope.
    const TProducerCatalogueHooks saved = ProducerCatalogueHooks();
    ProducerCatalogueHooks().ShowProducerCard = [&](const QString &producer) { shown.append(producer); };
    window.B_ProducerInfo->click();
    ProducerCatalogueHooks() = saved;
    EXPECT_EQ(shown, QStringList{QStringLiteral("ALFA")});

    auto *empty = new TCatHeatSourceCOSeriesItem;
    empty->SetSymbol(QStringLiteral("LEER"));
    Module.Cat()->AddItem(empty, false);
    Module.ShowItem(empty);
    // A series without rows, shown in the window already open: the three earlier rows must go, and
    // with no member to supply a producer the button is disabled.
    window.ItemChanged();
    EXPECT_EQ(window.TD_Series->rowCount(), 0);
    EXPECT_FALSE(window.B_ProducerInfo->isEnabled());
}

TEST_F(HeatSourceWindowsTest, TheCatalogueReusesItsWindowWhileTheKindStays)
{
    auto *series = new TCatHeatSourceCOSeriesItem;
    series->SetSymbol(QStringLiteral("REIHE-K"));
    Module.Cat()->AddItem(series, false);
    QWidget *first = HeatSourceItemWindow(Module, Plain);
    EXPECT_NE(qobject_cast<TF_CatHeatSourceCOItem *>(first), nullptr);
    EXPECT_EQ(HeatSourceItemWindow(Module, WithCirculation), first);
    // A QPointer turns null when its object is destroyed. It shows that a change of kind deletes
    // the old window during the call and does not merely hide it.
    QPointer<QWidget> replaced = first;
    QWidget *seriesWindow = HeatSourceItemWindow(Module, series);
    EXPECT_NE(qobject_cast<TF_CatHeatSourceCOSeriesItem *>(seriesWindow), nullptr);
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(Module.Cat()->GetItemForm(), seriesWindow);
}

TEST_F(HeatSourceWindowsTest, ANewItemTakesTheKindChosenAndTheChoiceIsKept)
{
    {
        TF_NewHeatSourceCOCatItem dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Nowe źródło ciepła"));
        ASSERT_EQ(dialog.LB_Kind->count(), 2);
        EXPECT_EQ(dialog.LB_Kind->item(1)->text(), QStringLiteral("Typoszereg źródeł ciepła"));
        dialog.LB_Kind->setCurrentRow(1);
        // The dialog is never executed; sending the double-click signal by hand is enough to
        // accept it with the selected row.
        emit dialog.LB_Kind->itemDoubleClicked(dialog.LB_Kind->item(1));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        SaveShot(&dialog, QStringLiteral("heat-source-new"));
    }
    TF_NewHeatSourceCOCatItem again;
    EXPECT_EQ(again.Choice(), 1);
    // The caller owns the created item. It already knows the module's catalogue as its owner, but
    // it has not been added there, so the unique_ptr may delete it.
    std::unique_ptr<TCatItem> item(Module.CreateNewItem(again.Choice()));
    EXPECT_NE(dynamic_cast<TCatHeatSourceCOSeriesItem *>(item.get()), nullptr);
    EXPECT_EQ(item->GetOwnerCat(), Module.Cat());
    std::unique_ptr<TCatItem> plain(Module.CreateNewItem(0));
    EXPECT_NE(dynamic_cast<TCatHeatSourceCOItem *>(plain.get()), nullptr);
    again.LB_Kind->setCurrentRow(0);
    // Confirming with row 0 selected makes the plain heat source the kept choice again for later
    // dialogs.
    again.Confirm();
}
