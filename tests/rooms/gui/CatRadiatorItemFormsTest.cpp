/*
 * Checks the catalogue windows for radiators and radiator series by opening them through the
 * catalogue's own form event and reading their controls. The fixture fills a catalogue module with
 * three items and installs the windows on it; a test then asks for the window of an item in a
 * display mode, works its controls with clicks and keys, and compares both the controls and the
 * item behind them. Windows outlive single calls and are reused between items, so a test often
 * continues in the window it opened before. The last test stands apart and checks the search
 * panel's field list with a module of its own.
 */
#include "TestSupport.h"

#include "catalogue/producers/CatProdItem.h"
#include "catalogue/producers/CatProducersModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "catalogue/gui/CatSearch.h"
#include "catalogue/modules/CatDlg.h"
#include "TestSupport.h"
#include "project/items/ProjectItemServices.h"
#include "records/lookups/LookUp.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "controls/gui/tabs/TabSets.h"
#include "lib/settings/SettingsStore.h"
#include "MessageCapture.h"
#include "RadiatorTestItems.h"
#include "records/record/QXDBRecord.h"
#include "rooms/gui/CatRadiatorItemForms.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/CatRadiatorsSeriesItem.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

void SaveShot(QWidget *widget, const QString &name)
{
    // Pictures are written only when the variable names a folder, so a normal run touches no
    // files. The name "series" ends up as w4-rad-series.png in that folder.
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QStringLiteral("/w4-rad-") + name + QStringLiteral(".png"));
}

// The radiator catalogue with a sectional radiator (producer, no valve, on order), a panel
// radiator (no producer, a built-in valve) and a series of both, its windows installed.
class CatRadiatorItemFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRadiatorTestClasses();
        WriteSettingByte(0, QStringLiteral("F_CatRadiatorItem"), QStringLiteral("TabIndex"), skUserVersion);
        // The builders return owning pointers. After release() the fixture keeps plain pointers
        // for the tests to use and does not delete the items itself.
        Sectional = SectionalRadiator().release();
        Sectional->SetNeedOrder(true);
        Panel = PanelRadiator().release();
        // The series names its members by symbol, and these are the symbols of the two radiators
        // above. A mark set on Panel therefore shows in the series window when its second member
        // is entered.
        Series = RadiatorSeries(QStringLiteral("REIHE"), {QStringLiteral("CZL600"), QStringLiteral("PLY22")}).release();
        Series->SetDescription(QStringLiteral("Baureihe aus zwei Heizkörpern"));
        Module.Cat()->AddItem(Sectional, false);
        Module.Cat()->AddItem(Panel, false);
        Module.Cat()->AddItem(Series, false);
        Series->SetOwnerCat(Module.Cat());
        InstallRadiatorForms(Module);
    }
    // Removes the window the catalogue still holds while the module is alive, because TearDown
    // runs before the fixture's members are destroyed. For a test that opened no window a null
    // pointer makes the delete do nothing.
    void TearDown() override { delete Module.Cat()->GetItemForm(); }

    // The window the catalogue opens for the item in the display mode, shown.
    template <class W> W *Open(TCatItem *item, TCatDisplayMode mode = cdmViewItems)
    {
        Module.Cat()->SetDisplayMode(mode);
        QObject *form = nullptr;
        // The event hands the window back through form. The cast below gives null when the window
        // is of another class than W, so each call also checks which kind of window the item gets.
        Module.Cat()->OnGetFormEx(nullptr, mode, form, item);
        auto *window = qobject_cast<W *>(form);
        // An ASSERT cannot be used in a function that returns a value, so a failure is only
        // recorded here and null goes back. Callers that use the window assert on it themselves.
        EXPECT_NE(window, nullptr);
        if (window) {
            window->show();
            QApplication::processEvents();
        }
        return window;
    }

    TDM_CatRadiators Module;
    TCatRadiatorItem *Sectional = nullptr;
    TCatRadiatorItem *Panel = nullptr;
    TCatRadiatorsSeriesItem *Series = nullptr;
};

} // namespace

TEST_F(CatRadiatorItemFormsTest, TheRadiatorWindowShowsTheGeneralAndSizePagesOnly)
{
    auto *window = Open<TF_CatRadiatorItem>(Sectional);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Informationen über den Heizkörper"));
    // These two controls must not exist at all, while the group boxes checked next exist and are
    // merely hidden.
    EXPECT_TRUE(window->T_Conn.isNull());
    EXPECT_TRUE(window->BtnPrint.isNull());
    EXPECT_FALSE(window->GB_Thermal->isVisible());
    EXPECT_FALSE(window->GB_Construction->isVisible());
    EXPECT_TRUE(window->QXTabSet->isVisible());
    EXPECT_EQ(window->QXTabSet->VisibleTabCount(), 2);
    EXPECT_EQ(window->T_ConnNew->GetRowCount(), TDM_CatRadiators::KConnPairCount);
    EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("CZL600"));
    // Outside editing the preferred length and the visible mark are not offered.
    EXPECT_FALSE(window->CB_PrefL->isVisible());
    EXPECT_FALSE(window->CB_Visible->isVisible());
    EXPECT_TRUE(window->CB_NeedOrder->isVisible());
    SaveShot(window, "radiator-general");
    window->QXTabSet->SetTabIndex(TF_CatRadiatorItem::KSizesTab);
    QApplication::processEvents();
    EXPECT_EQ(window->Notebook->currentWidget(), window->TS_Sizes);
    EXPECT_EQ(window->T_Sizes->GetRowCount(), 3);
    SaveShot(window, "radiator-sizes");
    // Another radiator reuses the window; a series gets its own.
    EXPECT_EQ(Open<TF_CatRadiatorItem>(Panel), window);
    EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("PLY22"));
    // The page belongs to the window and not to the item: the sizes page chosen for the sectional
    // radiator is still in front after the switch to the panel radiator.
    EXPECT_EQ(window->Notebook->currentWidget(), window->TS_Sizes);
    SaveShot(window, "radiator-panel-sizes");
    window->QXTabSet->SetTabIndex(TF_CatRadiatorItem::KGeneralTab);
    QApplication::processEvents();
    SaveShot(window, "radiator-panel-general");
    auto *series = Open<TF_CatRadiatorsSeriesItem>(Series);
    EXPECT_NE(series, nullptr);
}

TEST_F(CatRadiatorItemFormsTest, InformationButtonsNeedAProducerAndAValve)
{
    struct Case {
        const char *Name;
        TCatRadiatorItem *Item;
        bool Producer, Valve;
    };
    // The two radiators are opposites, so each button is seen once enabled and once disabled: the
    // sectional one has a producer and no valve, the panel one a valve and no producer.
    for (const Case &c : {Case{"sectional", Sectional, true, false}, Case{"panel", Panel, false, true}}) {
        auto *window = Open<TF_CatRadiatorItem>(c.Item);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->SB_ProducerInfo->isEnabled(), c.Producer) << c.Name;
        EXPECT_EQ(window->SB_DztInfo->isEnabled(), c.Valve) << c.Name;
    }
    // A valve that the built-in valve catalogue does not know gives 67610.
    TBoxCapture boxes;
    auto *window = Open<TF_CatRadiatorItem>(Panel);
    QTest::mouseClick(window->SB_DztInfo, Qt::LeftButton);
    // Stops the test when no box came up, since the calls to first() below need at least one
    // entry.
    ASSERT_EQ(boxes.Numbers.size(), 1);
    EXPECT_EQ(boxes.Numbers.first(), 67610);
    EXPECT_EQ(boxes.Args.first().value(0).toString(), QStringLiteral("VK-EINSATZ"));
    // Typing a valve symbol while editing enables the button.
    window = Open<TF_CatRadiatorItem>(Sectional, cdmEditItems);
    window->ED_DztSymbol->setFocus();
    // The button is checked right after the keys with the focus still in the field, so it has to
    // follow the typing and not the leaving of the field.
    QTest::keyClicks(window->ED_DztSymbol, QStringLiteral("V1"));
    EXPECT_TRUE(window->SB_DztInfo->isEnabled());
}

TEST_F(CatRadiatorItemFormsTest, TheValveFieldPicksInTheBuiltInValveCatalogue)
{
    int runs = 0;
    TCustomCat *shown = nullptr;
    // Takes the place of the modal catalogue window: it counts the call, notes which catalogue was
    // asked for and answers at once as if the user had confirmed VK-EINSATZ.
    const auto runner = [&](TCatDlg &dlg, const QString &) {
        ++runs;
        shown = dlg.GetCat();
        return TCatWindowRun{KCatOk, QStringLiteral("VK-EINSATZ")};
    };
    // Both kinds of window are replaced with the same runner, so the pick works whichever kind the
    // field opens, and the shared count of 1 shows that just one of them ran.
    TScopedValue simple(CatWindowRunners().Simple, decltype(TCatWindowRunners::Simple)(runner));
    TScopedValue extended(CatWindowRunners().Extended, decltype(TCatWindowRunners::Extended)(runner));
    auto *window = Open<TF_CatRadiatorItem>(Sectional, cdmEditItems);
    ASSERT_TRUE(window);
    ASSERT_TRUE(window->ED_DztSymbol->isVisible());
    window->ED_DztSymbol->PullDownNow();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shown == Module.CatDzt || shown == Module.IndCatDzt) << "the built-in valves' window";
    EXPECT_EQ(window->ED_DztSymbol->text(), QStringLiteral("VK-EINSATZ"));
    EXPECT_TRUE(window->SB_DztInfo->isEnabled());
    SaveShot(window, "radiator-valve-picked");
}

TEST_F(CatRadiatorItemFormsTest, MarksColourTheOnOrderAndRemovedBoxesWhileChecked)
{
    auto *window = Open<TF_CatRadiatorItem>(Sectional, cdmEditItems);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->CB_Visible->isVisible());
    // SetUp put the sectional radiator on order, so its box has the colour from the start. The
    // removed box gets its colour only through the click below.
    EXPECT_EQ(window->CB_NeedOrder->Color, KColorFuchsia);
    EXPECT_NE(window->CB_Removed->Color, KColorRed);
    window->CB_Removed->Click();
    EXPECT_TRUE(Sectional->GetRemoved());
    EXPECT_EQ(window->CB_Removed->Color, KColorRed);
    window->CB_NeedOrder->Click();
    EXPECT_FALSE(Sectional->GetNeedOrder());
    EXPECT_NE(window->CB_NeedOrder->Color, KColorFuchsia);
    // A click on the visible box recolours the on-order box too.
    Sectional->SetNeedOrder(true);
    window->CB_NeedOrder->UpdateFromField();
    // The colour is spoilt by hand after the box has taken the mark from the item. Fuchsia after
    // the next click can then come only from the handler of the visible box.
    window->CB_NeedOrder->Color = KColorBtnFace;
    window->CB_Visible->Click();
    EXPECT_EQ(window->CB_NeedOrder->Color, KColorFuchsia);
}

TEST_F(CatRadiatorItemFormsTest, ATemperatureChangeRefreshesTheOutputAtOnce)
{
    auto *window = Open<TF_CatRadiatorItem>(Sectional);
    ASSERT_TRUE(window);
    window->QXTabSet->SetTabIndex(TF_CatRadiatorItem::KSizesTab);
    const double before = Module.SizeOutput(*Sectional, 2);
    int refreshes = 0;
    // The window outlives the test body: its later focus-out must not reach this test's counter.
    const TScopedValue refresh(Module.OnCalcOptionsChanged);
    // The earlier handler is called on as well, so whatever was attached before the test still
    // runs while the changes are counted.
    Module.OnCalcOptionsChanged = [&refreshes, previous = refresh.Saved()] {
        ++refreshes;
        if (previous)
            previous();
    };
    window->ED_OptSupply->setFocus();
    // With the old text selected, the typed 85 replaces it instead of being added to it. The focus
    // stays in the field, so the new supply temperature must count without leaving it.
    window->ED_OptSupply->selectAll();
    QTest::keyClicks(window->ED_OptSupply, QStringLiteral("85"));
    EXPECT_DOUBLE_EQ(Module.OptionSupply, 85);
    EXPECT_GT(refreshes, 0);
    EXPECT_GT(Module.SizeOutput(*Sectional, 2), before);
    // Puts the supply temperature to 75 and stores it, so that the typed 85 does not remain in the
    // options for the tests that follow.
    Module.OptionSupply = 75;
    Module.StoreCalcOptions();
}

TEST_F(CatRadiatorItemFormsTest, ClosingOnTheSizesPageReopensOnIt)
{
    auto *window = Open<TF_CatRadiatorItem>(Sectional);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Notebook->currentWidget(), window->TS_General);
    window->QXTabSet->SetTabIndex(TF_CatRadiatorItem::KSizesTab);
    // The page is stored as soon as the tab changes, before the window closes.
    EXPECT_EQ(ReadSettingByte(QStringLiteral("FCatRad"), QStringLiteral("TabIndex"), skUserVersion, 0),
              TF_CatRadiatorItem::KSizesTab);
    // With the old window gone, the next one can learn the page only from the stored setting. It
    // is opened for the other radiator, which shows that the page is not kept per item.
    delete window;
    window = Open<TF_CatRadiatorItem>(Panel);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->QXTabSet->TabIndex(), TF_CatRadiatorItem::KSizesTab);
    EXPECT_EQ(window->Notebook->currentWidget(), window->TS_Sizes);
}

TEST_F(CatRadiatorItemFormsTest, TheSeriesWindowShowsOnlyItsFirstPageWithTheMembers)
{
    auto *window = Open<TF_CatRadiatorsSeriesItem>(Series);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Information über die Heizkörperbaureihe"));
    EXPECT_FALSE(window->QXTabSet->isVisible());
    EXPECT_EQ(window->QXTabSet->height(), 0);
    EXPECT_EQ(window->Notebook->currentWidget(), window->TS_General);
    EXPECT_EQ(window->T_Series->GetRowCount(), 2);
    // The first member: a producer to ask about, on order not set.
    EXPECT_EQ(window->ED_SSymbol->text(), QStringLiteral("CZL600"));
    EXPECT_TRUE(window->SB_SProducerInfo->isEnabled());
    SaveShot(window, "series");
    // The mark is set on the item before its row is entered, so the red box shows that entering a
    // member reads the radiator's present state. Members count from 0, so 1 is PLY22.
    Panel->SetRemoved(true);
    window->EnterMember(1);
    EXPECT_EQ(window->ED_SSymbol->text(), QStringLiteral("PLY22"));
    EXPECT_FALSE(window->SB_SProducerInfo->isEnabled());
    EXPECT_EQ(window->CB_SRemoved->Color, KColorRed);
    EXPECT_NE(window->CB_SNeedOrder->Color, KColorFuchsia);
}

TEST_F(CatRadiatorItemFormsTest, TheNotUpdatedButtonShowsTheHintOfAnItemNotUpdated)
{
    TDM_CatProducers producers;
    auto *firm = new TCatProdItem;
    firm->SetSymbol(QStringLiteral("ALT"));
    firm->SetNotUpdated(true);
    producers.Cat()->AddItem(firm, true);
    auto *window = Open<TF_CatRadiatorItem>(Sectional);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->SB_NotUpdated->isVisible());
    // The test marks only the firm as not updated, not the radiator. The button appears because
    // the panel radiator now names that firm as its producer, and the window is asked for again to
    // take this up.
    Panel->SetProducer(QStringLiteral("ALT"));
    window = Open<TF_CatRadiatorItem>(Panel);
    EXPECT_TRUE(window->SB_NotUpdated->isVisible());
    SaveShot(window, "radiator-not-updated");
    TSilentMessageCapture messages;
    QTest::mouseClick(window->SB_NotUpdated, Qt::LeftButton);
    ASSERT_EQ(messages.Capture.Requests.size(), 1);
    EXPECT_EQ(messages.Capture.LastText(), Module.ItemField("PF_NotUpdated")->Hint());
}

TEST_F(CatRadiatorItemFormsTest, LeavingAnItemTakesThePendingEditAndTheWindowFollowsTheSelection)
{
    auto *window = Open<TF_CatRadiatorItem>(Sectional, cdmEditItems);
    ASSERT_TRUE(window);
    window->activateWindow();
    window->ED_Description->setFocus();
    QApplication::processEvents();
    window->ED_Description->selectAll();
    QTest::keyClicks(window->ED_Description, QStringLiteral("Neu"));
    // The call with true stands for leaving the item: the text still being typed must reach it
    // although the field keeps the focus. The call with false below selects the next item, and the
    // open window moves to it.
    Module.Cat()->OnItemSelChange(nullptr, Sectional, true);
    EXPECT_EQ(Sectional->GetDescription(), QStringLiteral("Neu"));
    Module.Cat()->OnItemSelChange(nullptr, Panel, false);
    EXPECT_EQ(Module.CurrentRadiatorItem(), Panel);
    EXPECT_EQ(window->ED_Symbol->text(), QStringLiteral("PLY22"));
}

TEST(CatRadiatorSearchTest, TheSearchPanelOffersTheRadiatorSearchFields)
{
    TLookUp fields;
    FillRadiatorSearchFields(fields);
    // The lookup answers for a single name and gives null for others. It refers to fields, which
    // is declared first and so outlives it, and it is in place before the module and the panel are
    // built.
    TScopedValue system(ProjectItemServices().SystemLookUp,
                        decltype(TProjectItemServices::SystemLookUp)([&fields](const QString &name) -> TCustomLookUp * {
                            return name == QStringLiteral("LUp_CatSearchFields") ? &fields : nullptr;
                        }));
    TDM_CatRadiators module;
    TF_CatSearch search(nullptr);
    search.BindSearchDlg(module.CatDlg());
    search.resize(320, 420);
    search.show();
    // Waits until the panel is really on the screen before its list is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    QStringList shown;
    for (int i = 0; i < search.LB_Items->count(); ++i)
        shown << search.LB_Items->item(i)->text();
    EXPECT_EQ(shown.size(), 10);
    EXPECT_TRUE(shown.contains(QStringLiteral("Symbol des eingebauten Ventils")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Anschrift")));
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR"); !folder.isEmpty())
        search.grab().save(QDir(folder).filePath(QStringLiteral("radiator-search-fields.png")));
}
