/*
 * Drives the valve catalogue windows through their own controls and compares what they show with
 * the catalogue item behind them. The fixture registers the item classes, creates the data module
 * and a preset valve, and opens a window on them. An item reaches the window in two steps: the
 * module's record is linked to it, then the window is told of the new selection. The module's
 * records and tables are shared by all pages, so a test can move a record to a row and read its
 * fields. The last open tab is kept in the user settings, which the fixture resets around each
 * test.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "MessageCapture.h"
#include "catalogue/lists/CatColors.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/catalogues/CustomCat.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipesRegistration.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/LookUpFields.h"
#include "records/lookups/SubLookUp.h"
#include "tables/DBTabData.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "lib/collections/ObjectCollection.h"
#include "valves/items/AddFittItem.h"
#include "valves/kinds/CatDZTdPContrItem.h"
#include "valves/kinds/CatDztDnItemsItem.h"
#include "valves/modules/CatDztItemRecords.h"
#include "valves/modules/CatDztModule.h"
#include "valves/kinds/CatDztRKvItem.h"
#include "valves/kinds/CatDztRQItem.h"
#include "valves/kinds/CatDztSeriesItem.h"
#include "valves/kinds/CatDztTVCyrKvItem.h"
#include "valves/items/DztRows.h"
#include "valves/ValvesRegistration.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "valves/gui/CatDztItemForm.h"
#include "valves/gui/CatDztSeriesItemForm.h"
#include "valves/gui/NewDztCatItemForm.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <cmath>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Window name and value name under which the last open tab is stored in the settings.
const QString KWindow = QStringLiteral("F_CatDztItem");
const QString KTabIndex = QStringLiteral("TabIndex");

// A preset valve with rows for the first two nominal sizes, the first with two presets.
std::unique_ptr<TCatDztRKvItem> PresetValve()
{
    auto item = std::make_unique<TCatDztRKvItem>();
    item->SetSymbol(QStringLiteral("RV 15"));
    item->SetProducer(QStringLiteral("HERSTELLER"));
    item->SetDescription(QStringLiteral("Strangregulierventil"));
    item->SetConn1Type(110);
    // One bit stands for one nominal size, so 0b11 covers indexes 0 and 1, the two rows inserted
    // below.
    item->SetDnSet(0b11);
    for (int dn = 0; dn < 2; ++dn) {
        // The cast relies on this item class making preset rows. The rows become RV-0 at price 20
        // and RV-1 at price 21.
        auto *row = static_cast<TDztDNPresetItem0 *>(item->InsertDnRow(dn));
        row->SetCatSymbol(QStringLiteral("RV-%1").arg(dn));
        row->SetItemPrice(20 + dn);
        if (dn == 0)
            for (int i = 0; i < 2; ++i) {
                // The first row gets presets 1 and 2 with kv 0.5 and 1.0. The second stays
                // without, which lets a test see the preset list become empty when the row
                // changes.
                auto preset = std::make_unique<TKvPresetItem>();
                preset->SetSymbol(QString::number(i + 1));
                preset->SetKv(0.5 * (i + 1));
                row->SetPreset(i, std::move(preset));
            }
    }
    return item;
}

class CatDztItemFormTest : public CatalogueFoldersTest {
protected:
    // The classes are registered before the module and the items are made. The stored tab is set
    // to 0 so that a window does not open on the page another test left behind.
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
        Module = std::make_unique<TDM_CatDzt>();
        Valve = PresetValve();
        WriteSettingByte(0, KWindow, KTabIndex, skUserVersion);
    }
    // The window was given the module's pointer, so it goes first. The setting is written last,
    // after the window has closed, to keep the tab it ended on away from the next test.
    void TearDown() override
    {
        Form.reset();
        Module.reset();
        WriteSettingByte(0, KWindow, KTabIndex, skUserVersion);
    }
    // The old window is destroyed before the new one is made. With the assignment alone both would
    // exist for a moment, as the new one is built before the pointer lets go of the old.
    void Open(TCatItem *item, qint32 mode = cdmEditItems)
    {
        Form.reset();
        Form = std::make_unique<TF_CatDztItem>(nullptr, mode, Module.get());
        Form->resize(720, 560);
        Show(item);
    }
    // The record has to be on the item before the window hears of the change, because the controls
    // read their values through the record.
    void Show(TCatItem *item)
    {
        Module->ItemRecords->R_CatItem->LinkObject(item);
        Form->ItemSelChange(nullptr, item, false);
    }
    // Saves a picture only if the environment variable names a folder; in a normal run it does
    // nothing and no test depends on it.
    void Screenshot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!folder.isEmpty())
            Form->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    TMessageCapture Messages;
    std::unique_ptr<TDM_CatDzt> Module;
    std::unique_ptr<TCatDztRKvItem> Valve;
    std::unique_ptr<TF_CatDztItem> Form;
};

} // namespace

TEST_F(CatDztItemFormTest, SupplyOrReturnExcludesSupplyAndReturn)
{
    // The values are also the indexes into boxes below. OnCuPipe comes last because it has no
    // entry in the Before and After arrays.
    enum Box { Supply, Return, Either, OnCuPipe };
    struct Case {
        const char *Name;
        bool Before[3]; // supply, return, either
        Box Clicked;
        bool After[3];
    } const cases[] = {
        {"either clears supply and return", {true, true, false}, Either, {false, false, true}},
        {"supply clears either", {false, false, true}, Supply, {true, false, false}},
        {"return clears either", {false, false, true}, Return, {false, true, false}},
        {"clearing supply leaves either alone", {true, false, false}, Supply, {false, false, false}},
        {"the copper-pipe box clears supply and return under either", {true, false, true}, OnCuPipe,
         {false, false, true}},
    };
    Open(Valve.get());
    for (const Case &c : cases) {
        Valve->SetcoCHSupply(c.Before[0]);
        Valve->SetcoCHReturn(c.Before[1]);
        Valve->SetcoCHSupplyOrReturn(c.Before[2]);
        // The flags were set on the item directly, so the window has to be shown the item again
        // before the boxes follow.
        Show(Valve.get());
        TQXDBCheckBox *boxes[] = {Form->CB_CHSupply, Form->CB_CHReturn, Form->CB_CHSupplyOrReturn,
                                  Form->QXDBCheckBox1};
        boxes[c.Clicked]->Click();
        const bool stored[] = {Valve->GetcoCHSupply(), Valve->GetcoCHReturn(), Valve->GetcoCHSupplyOrReturn()};
        // The loop covers the three exclusive boxes. Each is compared with the control and with
        // the item, since a box could change without its value being stored.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i]->Checked(), c.After[i]) << c.Name << " box " << i;
            EXPECT_EQ(stored[i], c.After[i]) << c.Name << " item flag " << i;
        }
    }
}

// The box has to be set before the click, otherwise the click would set it and the last check
// would prove nothing.
TEST_F(CatDztItemFormTest, WaterCannotBeCleared)
{
    Open(Valve.get());
    ASSERT_TRUE(Form->CB_WaterSupply->Checked());
    Form->CB_WaterSupply->Click();
    EXPECT_TRUE(Form->CB_WaterSupply->Checked());
}

TEST_F(CatDztItemFormTest, TabIsStoredUnderTheWindowNameAndHiddenTabsAreNotRestored)
{
    Open(Valve.get());
    // The additional data and documentation tabs are hidden.
    for (int tab = 0; tab <= TF_CatDztItem::KDocTab; ++tab)
        EXPECT_EQ(Form->QXTabSet->TabObjectOfIndex(tab)->Visible(),
                  tab != TF_CatDztItem::KAdditionalTab && tab != TF_CatDztItem::KDocTab)
            << tab;
    // Choosing a tab also turns the notebook page. After the window is gone the setting must hold
    // this tab, and the next window has to open on it.
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KDrawingsTab);
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatDztItem::KDrawingsTab);
    Form.reset();
    EXPECT_EQ(ReadSettingByte(KWindow, KTabIndex, skUserVersion, 0), TF_CatDztItem::KDrawingsTab);
    Open(Valve.get());
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatDztItem::KDrawingsTab);

    // A stored tab that is hidden is not shown; the tab set moves on to a visible one.
    WriteSettingByte(TF_CatDztItem::KAdditionalTab, KWindow, KTabIndex, skUserVersion);
    Open(Valve.get());
    EXPECT_NE(Form->Notebook->currentIndex(), TF_CatDztItem::KAdditionalTab);
}

TEST_F(CatDztItemFormTest, PresetsPanelAndSelectorFollowTheItem)
{
    auto controller = std::make_unique<TCatDztdPContrRKvItem>();
    controller->SetSymbol(QStringLiteral("DPCV"));
    controller->InsertDnRow(0);
    auto plain = std::make_unique<TCatDztKvItem>();
    plain->SetSymbol(QStringLiteral("KUGEL"));
    Open(Valve.get());
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KFlowTab);

    // A preset valve: its rows, the presets of the listed first row, no selector.
    EXPECT_EQ(Form->T_DnItems->GetRowCount(), 2);
    // This window is never shown, so isVisible would be false for all its controls. isHidden tells
    // whether a control was hidden on purpose and works here.
    EXPECT_FALSE(Form->P_Presets->isHidden());
    EXPECT_TRUE(Form->TS_Presets->isHidden());
    EXPECT_EQ(Form->T_Presets->GetRowCount(), 2);
    // Both panels and a gap of 4 share the page height less 8. For a page of 400, h is 392 and c
    // is 192, so the row table gets 196 and 196 + 4 + 192 is 392 again. An odd remainder goes to
    // the row table: nearbyint rounds halves to the even number, which the expected value must do
    // as well.
    const int h = Form->Notebook->height() - 8;
    const int c = int(std::nearbyint(h / 2.0)) - 4;
    EXPECT_EQ(Form->P_DnItems->height(), h - c - 4);
    EXPECT_EQ(Form->P_Presets->height(), c);
    // QRect::bottom is the last row inside the rectangle, one less than top plus height. The 1
    // makes up for that and the 4 is the gap.
    EXPECT_EQ(Form->P_Presets->y(), Form->P_DnItems->geometry().bottom() + 1 + 4);
    Screenshot("valve-window-presets.png");
    Form->QXTabSet->SetTabIndex(0);
    Screenshot("valve-window-general.png");
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KFlowTab);

    // The panel names the DN of the listed row.
    EXPECT_EQ(Form->L_ActivePresetsDnValue->GetLabelText().trimmed(), QString::number(Valve->GetConn1SizeAny(0)));
    // Entering the second row lists its presets (none).
    Form->T_DnItems->OnCellEnter(Form->T_DnItems, 1, 0);
    EXPECT_EQ(Module->ItemRecords->CurrentDnRowIndex(), 1);
    EXPECT_EQ(Form->L_ActivePresetsDnValue->GetLabelText().trimmed(), QString::number(Valve->GetConn1SizeAny(1)));
    EXPECT_EQ(Form->T_Presets->GetRowCount(), 0);

    // A controller with kv presets shows the selector; its second tab lists the kv presets.
    Show(controller.get());
    EXPECT_FALSE(Form->TS_Presets->isHidden());
    // The selector switches the table between two data sources instead of two tables, so the
    // source is what has to be compared.
    Form->TS_Presets->SetTabIndex(1);
    EXPECT_EQ(Form->T_Presets->TabData(), Module->ItemRecords->TD_PresetsAdd);
    Screenshot("valve-window-selector.png");

    // Any other item hides it, back on its first tab with the presets of the listed row.
    Show(Valve.get());
    EXPECT_TRUE(Form->TS_Presets->isHidden());
    EXPECT_EQ(Form->TS_Presets->TabIndex(), 0);
    EXPECT_EQ(Form->T_Presets->TabData(), Module->ItemRecords->TD_Presets);

    // Without a DN row the presets panel goes and the row table takes the page less 12.
    Show(plain.get());
    EXPECT_TRUE(Form->P_Presets->isHidden());
    EXPECT_EQ(Form->P_DnItems->height(), Form->Notebook->height() - 12);
}

TEST_F(CatDztItemFormTest, BlankProducerDisablesTheProducerCard)
{
    Open(Valve.get());
    EXPECT_TRUE(Form->SB_ProducerInfo->isEnabled());
    // Two spaces count as blank, so a test for an empty text alone would leave the button enabled.
    Form->ED_Producer->setText(QStringLiteral("  "));
    EXPECT_FALSE(Form->SB_ProducerInfo->isEnabled());
}

// Just two of the six limits are set. The other four must appear as empty text and not as a
// number, while -10 shows that a negative limit is a real value.
TEST_F(CatDztItemFormTest, StrengthLimitsShowUndefinedValuesEmpty)
{
    Valve->SetTRmax(110);
    Valve->SetTmin(-10);
    Open(Valve.get());
    Form->show();
    const struct {
        const char *Edit;
        const char *Text;
    } limits[] = {{"ED_TRmax", "110"}, {"ED_Tmax", ""}, {"ED_TRmin", ""}, {"ED_Tmin", "-10"}, {"ED_PRmax", ""}, {"ED_Pmax", ""}};
    for (const auto &l : limits) {
        const auto *edit = Form->findChild<TQXDBEdit *>(QString::fromLatin1(l.Edit));
        ASSERT_NE(edit, nullptr) << l.Edit;
        EXPECT_EQ(edit->text().trimmed(), QString::fromLatin1(l.Text)) << l.Edit;
    }
}

// The text fields and the supply box follow the mode, but the row table stays read-only in both.
TEST_F(CatDztItemFormTest, ViewModeLeavesTheFieldsReadOnly)
{
    for (const qint32 mode : {qint32(cdmViewItems), qint32(cdmEditItems)}) {
        Open(Valve.get(), mode);
        const bool view = mode != cdmEditItems;
        for (TQXDBEdit *edit : {Form->ED_Symbol, Form->ED_Material, Form->ED_BlockForDiagramSymbol})
            EXPECT_EQ(edit->isReadOnly(), view) << qPrintable(edit->objectName()) << " mode " << mode;
        EXPECT_EQ(Form->CB_CHSupply->ReadOnly, view) << mode;
        EXPECT_TRUE(Form->T_DnItems->ReadOnly());
    }
}

TEST_F(CatDztItemFormTest, TheModuleOpensValvesInThisWindow)
{
    InstallDztForms(*Module);
    QObject *form = nullptr;
    // The window comes back through the reference parameter. It is not handed to the catalogue
    // with SetItemForm here, so the test deletes it.
    Module->Cat()->OnGetFormEx(nullptr, cdmViewItems, form, Valve.get());
    auto *window = qobject_cast<TF_CatDztItem *>(form);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->G_PropEndur->isHidden());
    EXPECT_TRUE(window->GB_UsageRange->isHidden());
    EXPECT_EQ(window->GB_Localization->height(), 98);
    delete window;
}

TEST(NewDztCatItemFormTest, OpensOnTheLastChosenRow)
{
    const QList<TNewCatItemRow> &rows = TDM_CatDzt::NewItemRows();
    {
        TF_NewDztCatItem dialog(nullptr, QStringLiteral("Neue Armatur"), rows);
        ASSERT_EQ(dialog.LB_Items->count(), rows.size());
        dialog.LB_Items->setCurrentRow(3);
        EXPECT_EQ(dialog.Choice(), rows.at(3).Id);
    }
    TF_NewDztCatItem dialog(nullptr, QStringLiteral("Neue Armatur"), rows);
    EXPECT_EQ(dialog.LB_Items->currentRow(), 3);
    // A row that cannot be chosen gives no kind.
    dialog.LB_Items->setCurrentRow(int(rows.size()) - 1);
    // A negative value is the sign for no choice, so callers have to test for it before they use
    // the result as a kind.
    EXPECT_LT(dialog.Choice(), 0);
    WriteSettingInt(0, QStringLiteral("F_NewDztCatItem"), QStringLiteral("Index"), skUserVersion);
}

TEST_F(CatDztItemFormTest, EndTypesSixteenBitFieldsAndAdditionalValves)
{
    Valve->SetConn2Type(110);
    Open(Valve.get());
    Form->show();
    // The ends pick from the pipe joints; the combos show the item's types.
    for (int end = 0; end < 4; ++end) {
        TQXDBLookUpComboBox *box = Form->QXDBLookUpComboBoxes[end];
        ASSERT_NE(box, nullptr) << end;
        // Builds the names PF_Conn1Type to PF_Conn4Type. The temporary string lives to the end of
        // the full expression, so its data may be used for the call but must not be kept.
        EXPECT_EQ(box->GetField(), Module->ItemRecords->Field(("PF_Conn" + QByteArray::number(end + 1) + "Type").constData()));
    }
    EXPECT_EQ(Form->QXDBLookUpComboBoxes[0]->currentText(), ConnTypeCaption(110));
    EXPECT_EQ(Form->QXDBLookUpComboBoxes[1]->currentText(), ConnTypeCaption(110));
    // The fields of the 16-bit edition are hidden with their fields.
    for (TQXDBEdit *edit : {Form->QXDBEdit4, Form->QXDBEdit5, Form->QXDBEdit6})
        EXPECT_FALSE(edit->isVisible()) << qPrintable(edit->objectName());
    // No item keeps additional catalogue valves: their table stays hidden.
    EXPECT_TRUE(Form->P_AddDztCatItems->isHidden());
    // The table stays bound to its data even while its panel is hidden, so showing the panel is
    // enough to use it.
    EXPECT_EQ(Form->Tab1->TabData(), Module->ItemRecords->TD_AddDztCatItems);
}

TEST_F(CatDztItemFormTest, AdditionalDataPageBindsTheCirculationFields)
{
    auto circulation = std::make_unique<TCatDztTVCyrKvItem>();
    circulation->SetSymbol(QStringLiteral("ZIRK"));
    circulation->SetTdis(70);
    Open(circulation.get());
    const auto *tdis = Form->findChild<TQXDBEdit *>(QStringLiteral("ED_Tdis"));
    ASSERT_NE(tdis, nullptr);
    EXPECT_EQ(tdis->GetField(), Module->ItemRecords->Field("PF_Tdis"));
    EXPECT_EQ(tdis->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 70.0);
    // The page belongs to circulation and mixing valves only.
    EXPECT_TRUE(Form->QXTabSet->TabObjectOfIndex(TF_CatDztItem::KAdditionalTab)->Visible());
    Show(Valve.get());
    EXPECT_FALSE(Form->QXTabSet->TabObjectOfIndex(TF_CatDztItem::KAdditionalTab)->Visible());
}

TEST_F(CatDztItemFormTest, ManifoldListsItsBuiltInValvesWhileEditing)
{
    TCatDztManifoldItem manifold;
    manifold.SetSymbol(QStringLiteral("VERTEILER"));
    for (const char *symbol : {"KUGELHAHN", "ENTLUEFTER"}) {
        // Inserting at the present count appends; the new item is then the one at count - 1.
        manifold.InsertBuiltInItem(manifold.GetBuiltInCount());
        manifold.GetBuiltInItem(manifold.GetBuiltInCount() - 1)->SetSymbol(QString::fromLatin1(symbol));
    }
    // The table needs both conditions, a manifold and edit mode. Each of the two other cases takes
    // one of them away.
    struct Case {
        qint32 Mode;
        TCatItem *Item;
        bool Shown;
    } const cases[] = {{cdmEditItems, &manifold, true}, {cdmViewItems, &manifold, false},
                       {cdmEditItems, Valve.get(), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Mode);
        Open(c.Item, c.Mode);
        // isVisible is true only if the parents are visible too, so the window has to be on screen
        // before the check.
        Form->show();
        EXPECT_EQ(Form->P_AddDztCatItems->isVisible(), c.Shown);
        if (c.Shown) {
            // The two valves, and a row to type a new one into.
            EXPECT_EQ(Form->Tab1->GetRowCount(), 3);
            // Linking moves the shared record to the row with index 1, the second valve, and the
            // field then reads its symbol.
            ASSERT_TRUE(Module->ItemRecords->TD_AddDztCatItems->LinkRowRecord(1));
            EXPECT_EQ(Module->ItemRecords->AnyField("PF_ManifoldAddDztCatItemSymbol")->GetDisplayText().trimmed(),
                      QStringLiteral("ENTLUEFTER"));
            // No valve of the catalogue stands behind the symbols: no picture.
            EXPECT_FALSE(Form->Pic_AddCatDztItems->isVisible());
            Form->resize(720, 760);
            // Lets Qt handle the pending resize and layout events, so that the picture has the new
            // size.
            QApplication::processEvents();
            Screenshot("valve-window-built-in-valves.png");
        }
    }
}

namespace {

QString HeaderLine(TDBTabData *table)
{
    QString text;
    table->GetHeaderText(0, text);
    return text;
}

} // namespace

TEST_F(CatDztItemFormTest, TheDnTableShowsTheDnRecordsOfTheClassAndMoreWhileEditing)
{
    TDBTabData *table = Module->ItemRecords->TD_DnItems;
    // Edit mode comes last, so the window left open for the checks after the loop is the editing
    // one.
    for (const qint32 mode : {qint32(cdmViewItems), qint32(cdmEditItems)}) {
        SCOPED_TRACE(mode);
        Open(Valve.get(), mode);
        Form->QXTabSet->SetTabIndex(TF_CatDztItem::KFlowTab);
        EXPECT_EQ(Form->T_DnItems->TabData(), table);
        EXPECT_EQ(Form->T_DnItems->GetRowCount(), 2);
        const QString header = HeaderLine(table);
        // The preset valve's kv range with its zeta, flows, limits and order data.
        for (const char *caption : {"Bestellnummer", "Preis"})
            EXPECT_TRUE(header.contains(QLatin1String(caption))) << caption << " in " << qPrintable(header);
        // The row-only columns while editing.
        EXPECT_EQ(header.contains(QStringLiteral("Kennzeichnung")), mode == cdmEditItems) << qPrintable(header);
        EXPECT_EQ(header.contains(QStringLiteral("Gewicht")), mode == cdmEditItems) << qPrintable(header);
    }
    // Each row shows its DN and the item's connection at it.
    ASSERT_TRUE(table->LinkRowRecord(1));
    EXPECT_EQ(Module->ItemRecords->PF_Dn->GetTabText().trimmed(), QString::number(Valve->GetConn1SizeAny(1)));
    EXPECT_EQ(Module->ItemRecords->PF_Dn1Data->GetTabText().trimmed(),
              FormatConnection(Valve->GetConnDescriptor(1, 1), nullptr, false));
    // A removed row is drawn in the colour of removed rows.
    static_cast<TDztDNItem0 *>(Valve->GetDnItem(1))->SetRemoved(true);
    Form->resize(900, 560);
    Form->show();
    QApplication::processEvents();
    Screenshot("valve-window-dn-rows.png");
    const QImage image = Form->T_DnItems->grab().toImage();
    // One pixel of exactly the removed colour is enough, and both loops stop at the first. The
    // test does not depend on where the row lies or how its text is drawn.
    bool removedColourDrawn = false;
    for (int y = 0; y < image.height() && !removedColourDrawn; ++y)
        for (int x = 0; x < image.width() && !removedColourDrawn; ++x)
            removedColourDrawn = image.pixelColor(x, y) == CatColors().Removed;
    EXPECT_TRUE(removedColourDrawn);
}

TEST_F(CatDztItemFormTest, OptionsFollowTheClassAndTheXpChainWhileEditing)
{
    // The option chain needs this class flag. With it set, the first options appear, and the later
    // one waits for a tick in the one before it.
    Valve->SetcoRegKv(true);
    auto *fitting = new TAddFittItem();
    fitting->SetOwnerItem(Valve.get());
    fitting->SetSymbol(QStringLiteral("VERSCHRAUBUNG"));
    // The fitting gets its owner before it goes into the valve's list. The test does not delete it
    // afterwards.
    Valve->GetAddFittItems()->InsertAt(0, fitting);
    Open(Valve.get(), cdmEditItems);
    Form->show();
    QApplication::processEvents();
    // Looks a box up by object name. It uses EXPECT because the ASSERT macros return without a
    // value, which a function with a result does not allow.
    auto box = [this](const char *name) {
        auto *found = Form->findChild<TQXDBCheckBox *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    EXPECT_TRUE(box("CB_coRegXp")->isVisible());
    EXPECT_TRUE(box("CB_coSmoothKvReg")->isVisible());
    EXPECT_FALSE(box("CB_coAddXp")->isVisible());
    // Checking an option of the chain shows the next one.
    box("CB_coSmoothKvReg")->Click();
    // The new visibility is checked after the pending events have run. The item flag and the next
    // box are checked separately, as storing the tick and rebuilding the options are two effects
    // of one click.
    QApplication::processEvents();
    EXPECT_TRUE(Valve->GetcoSmoothKvReg());
    EXPECT_TRUE(box("CB_coAddXp")->isVisible());
    // The class flags are shown and never edited.
    EXPECT_TRUE(box("CB_coRegKv")->Checked());
    EXPECT_TRUE(box("CB_coRegKv")->ReadOnly);
    // The click must have no effect, so the flag set at the start of the test is still true on the
    // item.
    box("CB_coRegKv")->Click();
    EXPECT_TRUE(Valve->GetcoRegKv());
    // The additional fitting, and a row to type a new one into while editing.
    EXPECT_TRUE(Form->P_AddFittItems->isVisible());
    // One fitting is stored; the second row is the empty one for typing.
    EXPECT_EQ(Form->T_AddFittItems->GetRowCount(), 2);
    ASSERT_TRUE(Module->ItemRecords->TD_AddFittItems->LinkRowRecord(0));
    EXPECT_EQ(Module->ItemRecords->AnyField("PF_AddFittItemSymbol")->GetDisplayText().trimmed(),
              QStringLiteral("VERSCHRAUBUNG"));
    Form->resize(900, 900);
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KGeneralTab);
    QApplication::processEvents();
    Screenshot("valve-window-options.png");
}

TEST_F(CatDztItemFormTest, CirculationValveListsItsTemperatureSettings)
{
    auto circulation = std::make_unique<TCatDztTVCyrKvItem>();
    circulation->SetSymbol(QStringLiteral("ZIRK 15"));
    circulation->SetConn1Type(110);
    circulation->InsertDnRow(0);
    for (const double t : {50.0, 55.0, 60.0})
        circulation->InsertTemp(circulation->GetTempCount())->SetTcyr(t);
    Open(circulation.get(), cdmViewItems);
    Form->show();
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KAdditionalTab);
    QApplication::processEvents();
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatDztItem::KAdditionalTab);
    // View mode adds no row for typing, so the count equals the number of settings.
    EXPECT_EQ(Form->T_TcyrItems->GetRowCount(), 3);
    EXPECT_TRUE(HeaderLine(Module->ItemRecords->TD_TPresetItems).contains(QStringLiteral("zir")));
    Screenshot("valve-window-circulation.png");
    // Another item hides the page and leaves it for the flow page.
    Show(Valve.get());
    EXPECT_EQ(Form->Notebook->currentIndex(), TF_CatDztItem::KFlowTab);
}

TEST_F(CatDztItemFormTest, TheModuleKeepsTheWindowOfTheSameTagAndMakesTheOneOfAnotherClass)
{
    InstallDztForms(*Module);
    TCatDztSeriesItem series;
    TCatDztKvItem other;
    QObject *first = nullptr;
    Module->Cat()->OnGetFormEx(nullptr, cdmViewItems, first, Valve.get());
    // Tells the catalogue which window is in use. Without this the next request would have no
    // window to compare tags with.
    Module->Cat()->SetItemForm(first);
    ASSERT_NE(qobject_cast<TF_CatDztItem *>(first), nullptr);
    EXPECT_EQ(qobject_cast<TF_CatDztItem *>(first)->EditorTag(), DztFormTag(Valve.get()));
    // The same item, another item of a class the window serves: the same window.
    for (TCatItem *item : std::initializer_list<TCatItem *>{Valve.get(), &other}) {
        QObject *again = nullptr;
        Module->Cat()->OnGetFormEx(nullptr, cdmViewItems, again, item);
        EXPECT_EQ(again, first);
    }
    // A series gets its own window; the valve window goes.
    QPointer<QObject> valveWindow(first);
    QObject *seriesWindow = nullptr;
    Module->Cat()->OnGetFormEx(nullptr, cdmViewItems, seriesWindow, &series);
    EXPECT_NE(qobject_cast<TF_CatDztSeriesItem *>(seriesWindow), nullptr);
    EXPECT_TRUE(valveWindow.isNull());
    // The catalogue lets go of its window before the test deletes the new one, so it keeps no
    // pointer to a deleted object.
    Module->Cat()->SetItemForm(nullptr);
    delete seriesWindow;
    // No item, no window.
    QObject *none = nullptr;
    Module->Cat()->OnGetFormEx(nullptr, cdmViewItems, none, nullptr);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CatDztItemFormTest, TwoPartManifoldsPickTheirTypeAndShowThePumpModuleOfTheirTypes)
{
    TCatDztManifold2Item manifold;
    manifold.SetSymbol(QStringLiteral("VERTEILER 2"));
    manifold.SetTopManifoldSymbol(QStringLiteral("OBEN"));
    manifold.SetD_TopBoottomDist(0.35);
    // This window is separate from the fixture's Form. It is declared after the manifold and is
    // therefore destroyed before the item it shows.
    TF_CatDztManifold2Item window(nullptr, cdmEditItems, Module.get());
    window.resize(640, 420);
    TCatDztItemRecords *records = Module->ItemRecords;
    struct Case {
        qint32 Typ;
        bool PumpModule;
    } const cases[] = {{187, true}, {195, true}, {196, true}, {186, false}};
    // Types 187, 195 and 196 show the extra field and 186 does not. The last case also proves that
    // the field is hidden again after it was visible.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typ);
        manifold.SetTyp(c.Typ);
        // Shown anew.
        records->BindItem(nullptr);
        records->R_CatItem->LinkObject(&manifold);
        window.ItemSelChange(nullptr, &manifold, false);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(records->PF_Typ->LookUp(), Module->Family(QStringLiteral("SLUp_Manifold2Types")));
        EXPECT_EQ(records->PF_TypExt->LookUp(), Module->Family(QStringLiteral("SLUp_Manifold2Types")));
        EXPECT_EQ(window.QXDBEdit4->isVisible(), c.PumpModule);
        EXPECT_TRUE(window.CB_Typ->isVisible());
        EXPECT_EQ(window.QXDBEdit1->text().trimmed(), QStringLiteral("OBEN"));
    }
    if (const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QStringLiteral("valve-window-manifold2.png")));
    // Any other item picks from all types again.
    records->BindItem(Valve.get());
    EXPECT_EQ(records->PF_Typ->LookUp(), Module->LUp_Types);
    EXPECT_EQ(records->PF_TypExt->LookUp(), Module->LUp_TypesExt);
    records->BindItem(nullptr);
}

TEST_F(CatDztItemFormTest, ThePresetsTableTakesTheRecordOfTheListedRowsPresets)
{
    auto regulator = std::make_unique<TCatDztRQTItem>();
    regulator->SetSymbol(QStringLiteral("REGLER T"));
    regulator->SetConn1Type(110);
    regulator->SetDnSet(0b1);
    // The checked cast, together with the assertion, ends the test if the item makes rows of
    // another class.
    auto *row = dynamic_cast<TRQDnItem *>(regulator->InsertDnRow(0));
    ASSERT_NE(row, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The row creates a preset of its own kind and Append gives back the stored one, which is
        // then filled in. The second preset gets kv 1.4 and a Tmax of 70.
        auto *preset = dynamic_cast<TRQTPresetItem *>(
            row->RQPresets().Append(row->NewPreset(), regulator.get()));
        ASSERT_NE(preset, nullptr);
        preset->SetSymbol(QString::number(i + 1));
        preset->SetKv(0.4 + i);
        preset->SetTmin(40);
        preset->SetTmax(60 + 10 * i);
    }
    Open(regulator.get(), cdmViewItems);
    Form->QXTabSet->SetTabIndex(TF_CatDztItem::KFlowTab);
    TDBTabData *presets = Module->ItemRecords->TD_Presets;
    // The table keeps its place in the window but changes the record behind it, as these presets
    // have temperature fields that kv presets lack.
    EXPECT_EQ(presets->QXDBRecord(), Module->ItemRecords->R_PresetsRQT);
    EXPECT_EQ(Form->T_Presets->GetRowCount(), 2);
    EXPECT_TRUE(HeaderLine(presets).contains(QStringLiteral("T!-max"))) << qPrintable(HeaderLine(presets));
    ASSERT_TRUE(presets->LinkRowRecord(1));
    // Row 1 is the second preset, with 60 + 10 * 1 as its limit, shown with one decimal and a
    // comma.
    EXPECT_EQ(Module->ItemRecords->AnyField("PF_PresetRQTTmax")->GetDisplayText().trimmed(), QStringLiteral("70,0"));
    Screenshot("valve-window-regulator-presets.png");
    // Back to kv presets with a preset valve.
    Show(Valve.get());
    EXPECT_EQ(presets->QXDBRecord(), Module->ItemRecords->R_Presets);
}
