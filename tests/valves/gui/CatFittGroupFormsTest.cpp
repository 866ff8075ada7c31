/*
 * Tests the windows that show a fitting series, a connection element, an approach set and a set of
 * components, using catalogues the fixture fills. Most tests build a window on the data module,
 * link an item to its record, tell the window about the selection and then read the widgets back.
 * Entering a table row is simulated by calling the table's OnCellEnter directly, while pull-downs
 * open real pop-ups or modal windows. A modal window blocks the call that opens it, so a timer
 * started beforehand inspects and closes it. Pictures are saved only when the environment variable
 * ZRG_SCREENSHOTS names a folder.
 */
#include "CatalogueTestFolders.h"
#include "TestSupport.h"

#include "MessageCapture.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatPictureWnd.h"
#include "catalogue/items/SeriesItems.h"
#include "catalogue/modules/CatDataModule.h"
#include "catalogue/modules/CatDlg.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "controls/gui/databound/QXDBLabels.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "lib/settings/SettingsStore.h"
#include "pipes/ConnectionDescriptors.h"
#include "pipes/PipesRegistration.h"
#include "records/lookups/LookUp.h"
#include "records/record/QXDBRecord.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"
#include "valves/ValvesRegistration.h"
#include "valves/fittings/CatConnItems.h"
#include "valves/fittings/CatFittGroups.h"
#include "valves/fittings/CatFittItems.h"
#include "valves/gui/CatFittGroupForms.h"
#include "valves/gui/CatFittItemForm.h"
#include "valves/modules/CatDztModule.h"
#include "valves/modules/CatFittItemRecords.h"
#include "valves/modules/CatFittModule.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <QToolButton>

namespace {

// Builds a fitting with a single row and returns a bare pointer that the caller has to hand on;
// SetUp gives it to the catalogue. The row is DN 15 whatever the symbol says, so "MUFFE 20" is a
// DN 15 fitting here too.
TCatFittDn1Item *Fitting(const QString &symbol, const QString &producer)
{
    auto *item = new TCatFittDn1Item;
    item->SetSymbol(symbol);
    item->SetProducer(producer);
    item->SetConnType(1, 105);
    auto *row = new TFittDn1Item;
    // Rows store an index into the nominal diameters, not the diameter itself, hence the
    // conversion.
    row->SetDn1Index(IndexOfNominalDn(15));
    item->AddRow(row);
    item->Compact();
    return item;
}

// The result has no owner yet; the callers insert it into a component list at once.
TSetItem *Component(const char *symbol) { return new TSetItem(QString::fromUtf8(symbol)); }

// Fixture with two fittings in the catalogue and one item each of the series, connection and
// approach set kinds. The items are plain members that records and windows refer to, so both must
// let go of them before the fixture dies.
class CatFittGroupFormsTest : public CatalogueFoldersTest {
protected:
    void SetUp() override
    {
        RegisterPipesClasses();
        RegisterValvesClasses();
        // The windows remember their last tab in the settings, and the series test stores one.
        // Writing 0 first keeps an earlier run from deciding which tab a window starts on.
        for (const char *window : {"F_CatFittSeriesItem", "F_CatConnItem", "F_CatSetItem"})
            WriteSettingByte(0, QString::fromLatin1(window), QStringLiteral("TabIndex"), skUserVersion);
        Valves = std::make_unique<TDM_CatDzt>();
        Fittings = std::make_unique<TDM_CatFitt>();
        Fittings->Cat()->SetSorted(false);
        // One fitting has a producer and the other has none. The series test needs this difference
        // to see the producer button switch from enabled to disabled.
        Fittings->Cat()->AddItem(Fitting(QStringLiteral("MUFFE 15"), QStringLiteral("HERSTELLER")), false);
        Fittings->Cat()->AddItem(Fitting(QStringLiteral("MUFFE 20"), QString()), false);
        Records = TCatFittItemRecords::Of(Fittings.get());

        Series.SetSymbol(QStringLiteral("MUFFEN"));
        Series.SetOwnerCat(Fittings->Cat());
        for (const char *member : {"MUFFE 15", "MUFFE 20"}) {
            auto *row = new TSeriesItem(&Series);
            // Index -1 appends, so "MUFFE 15" becomes row 0 and "MUFFE 20" row 1, the order the
            // series test relies on.
            Series.InsertMember(-1, row);
            row->SetSymbol(QString::fromUtf8(member));
        }
        Conn.SetSymbol(QStringLiteral("PRESS"));
        Conn.SetConnSymbol1(QStringLiteral("MUFFE 15"));
        // No fitting of the fixture has the symbol "S"; the connection window is still expected to
        // show it as it stands.
        Conn.SetConnSymbol2(QStringLiteral("S"));

        Set.SetSymbol(QStringLiteral("WASCHTISCH"));
        Set.SetProducer(QStringLiteral("HERSTELLER"));
        Set.CommonComponents().Insert(-1, Component("MUFFE 15"), &Set);
        // Row 0 gets type 90 and one component, row 1 gets type 0 and two components. Both the
        // component count and the start of the label therefore tell which row is active.
        for (int i = 0; i < 2; ++i) {
            auto *row = new TApproachSetDnItem;
            row->SetTyp(i == 0 ? 90 : 0);
            row->SetDn1Data(MakeConnection(105, IndexOfNominalDn(15)));
            for (int k = 0; k <= i; ++k)
                row->Components().Insert(-1, Component("MUFFE 20"), row);
            Set.InsertRow(-1, row);
        }
    }
    void TearDown() override
    {
        // The order matters: the window was built on the Fittings module, so it goes first.
        // Records was obtained from that module as well, so the item is unbound while the module
        // still exists.
        Form.reset();
        Records->BindItem(nullptr);
        Fittings.reset();
        Valves.reset();
    }
    // The catalogue's selection: the record of the item's catalogue, then the window.
    void Show(TCatItem *item, TQXDBRecord *record)
    {
        record->LinkObject(item);
        Form->ItemSelChange(nullptr, item, false);
    }
    // The set window in the mode, showing the approach set.
    TF_CatSetItem *ShowSetWindow(qint32 mode)
    {
        auto *window = new TF_CatSetItem(nullptr, mode, Fittings.get());
        // Form owns the window from here on, so the returned pointer is good only until Form is
        // reset or given another window.
        Form.reset(window);
        Form->resize(900, 640);
        Form->show();
        Show(&Set, Records->R_CatSetItem);
        return window;
    }
    // Does nothing when the variable is unset or empty. The result of the save is not checked, so
    // a folder that cannot be written to does not fail a test.
    void Screenshot(const char *name)
    {
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!folder.isEmpty())
            Form->grab().save(QDir(folder).filePath(QString::fromLatin1(name)));
    }

    TMessageCapture Messages;
    std::unique_ptr<TDM_CatDzt> Valves;
    std::unique_ptr<TDM_CatFitt> Fittings;
    // Not owned; it is valid only as long as Fittings.
    TCatFittItemRecords *Records = nullptr;
    TCatFittSeriesItem Series;
    TCatConnItem Conn;
    TCatWaterSupplyRecApproachSetItem Set;
    // Declared last, so that C++ would destroy it before the items and modules above even without
    // the reset in TearDown.
    std::unique_ptr<TF_CustomCatFittGroupItem> Form;
};

} // namespace

TEST_F(CatFittGroupFormsTest, TheModuleOpensEachKindInItsWindowAndKeepsIt)
{
    InstallFittForms(*Fittings);
    TCatFittDn1Item elbow;
    // The series and the fitting go through the same catalogue, so the expected window has to
    // follow from the item's kind and not from the catalogue alone.
    struct Case {
        const char *Name;
        TCustomCat *Cat;
        TCatItem *Item;
        const char *Window;
    } const cases[] = {{"series", Fittings->Cat(), &Series, "TF_CatFittSeriesItem"},
                       {"fitting", Fittings->Cat(), &elbow, "TF_CatFittItem"},
                       {"connection element", Fittings->CatConn(), &Conn, "TF_CatConnItem"},
                       {"approach set", Fittings->CatSet(), &Set, "TF_CatSetItem"}};
    for (const Case &c : cases) {
        QObject *form = nullptr;
        c.Cat->OnGetFormEx(nullptr, cdmViewItems, form, c.Item);
        ASSERT_NE(form, nullptr) << c.Name;
        // The class name is compared exactly, so a window of a derived or base class would not
        // pass.
        EXPECT_STREQ(form->metaObject()->className(), c.Window) << c.Name;
        // The catalogue keeps the window while it serves the item's kind.
        c.Cat->SetItemForm(form);
        QObject *again = nullptr;
        c.Cat->OnGetFormEx(nullptr, cdmViewItems, again, c.Item);
        EXPECT_EQ(again, form) << c.Name;
        // The catalogue must forget the window before it is deleted, otherwise it would keep a
        // dangling pointer.
        c.Cat->SetItemForm(nullptr);
        delete form;
    }
}

TEST_F(CatFittGroupFormsTest, SeriesWindowShowsTheChosenMember)
{
    auto *window = new TF_CatFittSeriesItem(nullptr, cdmViewItems, Fittings.get());
    Form.reset(window);
    Form->resize(680, 520);
    // No row has been entered yet, so the checks that follow also show that the first member is
    // chosen by default.
    Show(&Series, Fittings->R_CatItem());
    EXPECT_EQ(window->T_SerieItems->GetRowCount(), 2);
    EXPECT_TRUE(window->T_SerieItems->ReadOnly());
    EXPECT_EQ(window->ED_Symbol->text().trimmed(), QStringLiteral("MUFFEN"));
    EXPECT_EQ(window->ED_Symbol0->text().trimmed(), QStringLiteral("MUFFE 15"));
    // The member's producer decides about the producer card.
    EXPECT_TRUE(window->SB_ProducerInfo->isEnabled());
    Screenshot("fitting-series-window.png");
    // Stands in for the user moving to row 1, column 0. The details beside the table must then
    // change to the second member, which has no producer.
    window->T_SerieItems->OnCellEnter(window->T_SerieItems, 1, 0);
    EXPECT_EQ(window->ED_Symbol0->text().trimmed(), QStringLiteral("MUFFE 20"));
    EXPECT_FALSE(window->SB_ProducerInfo->isEnabled());
    EXPECT_TRUE(window->ED_Symbol0->isReadOnly());
    EXPECT_FALSE(window->QXTabSet->TabObjectOfIndex(TF_CatFittSeriesItem::KDocTab)->Visible());
    // The tab shown is kept under the window's name.
    window->QXTabSet->SetTabIndex(TF_CatFittSeriesItem::KDrawingsTab);
    // The setting is read after the window is gone. SetUp wrote 0, so finding the drawings tab
    // there proves that this window stored it.
    Form.reset();
    EXPECT_EQ(ReadSettingByte(QStringLiteral("F_CatFittSeriesItem"), QStringLiteral("TabIndex"), skUserVersion, 0),
              TF_CatFittSeriesItem::KDrawingsTab);
}

TEST_F(CatFittGroupFormsTest, ConnectionWindowShowsTheConnectorsWithoutProducer)
{
    for (const qint32 mode : {qint32(cdmViewItems), qint32(cdmEditItems)}) {
        auto *window = new TF_CatConnItem(nullptr, mode, Fittings.get());
        // Replaces the window of the previous mode, which is destroyed only after the new one has
        // been built.
        Form.reset(window);
        Form->resize(600, 420);
        Show(&Conn, Records->R_CatConnItem);
        EXPECT_EQ(window->ED_Symbol->text().trimmed(), QStringLiteral("PRESS"));
        EXPECT_EQ(window->ED_ConnSymbols[0]->text().trimmed(), QStringLiteral("MUFFE 15"));
        EXPECT_EQ(window->ED_ConnSymbols[1]->text().trimmed(), QStringLiteral("S"));
        // The test never shows this window, so isVisible would be false for every child. isHidden
        // is true only for a child that was itself hidden.
        EXPECT_TRUE(window->ED_Producer->isHidden());
        EXPECT_TRUE(window->SB_ProducerInfo->isHidden());
        EXPECT_FALSE(window->QXTabSet->TabObjectOfIndex(TF_CatConnItem::KDocTab)->Visible());
        // Only two connectors are filled in the fixture; this empty third one must accept typing
        // in edit mode and refuse it in view mode.
        EXPECT_EQ(window->ED_ConnSymbols[2]->isReadOnly(), mode != cdmEditItems) << mode;
    }
    // Form still holds the window of the last pass, so the picture shows the edit mode.
    Screenshot("connection-element-window.png");
}

TEST_F(CatFittGroupFormsTest, SetWindowEmbedsTheWaterReceiverTablesOnce)
{
    // In view mode the tables show the rows alone, without rows to type into.
    TF_CatSetItem *window = ShowSetWindow(cdmViewItems);
    TF_CatWaterSupplyRecSetItem *sub = window->SubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(window->P_Globaldata->findChildren<TF_CatWaterSupplyRecSetItem *>().size(), 1);
    EXPECT_EQ(sub->T_CommonSetItems->GetRowCount(), 1);
    EXPECT_EQ(sub->T_Set->GetRowCount(), 2);
    // One component means that row 0 is the active row; row 1 would give two.
    EXPECT_EQ(sub->T_SetItems->GetRowCount(), 1);
    EXPECT_TRUE(sub->L_ActiveSetTypeAndDn->GetLabelText().startsWith(QStringLiteral("90"))) << qPrintable(sub->L_ActiveSetTypeAndDn->GetLabelText());
    // The general page, with the tables, stays reachable; the documentation is hidden.
    EXPECT_TRUE(window->QXTabSet->TabObjectOfIndex(TF_CatSetItem::KGeneralTab)->Visible());
    EXPECT_FALSE(window->QXTabSet->TabObjectOfIndex(TF_CatSetItem::KDocTab)->Visible());
    // Lets pending layout and paint events run, so that the picture shows the finished window.
    QApplication::processEvents();
    Screenshot("approach-set-window.png");

    // Entering the second row lists its two components.
    sub->T_Set->OnCellEnter(sub->T_Set, 1, 0);
    // The records and the sub-window have to agree on the current row, so both are checked after
    // the row is entered.
    EXPECT_EQ(Records->CurrentSetRowIndex(), 1);
    EXPECT_EQ(sub->T_SetItems->GetRowCount(), 2);
    EXPECT_TRUE(sub->L_ActiveSetTypeAndDn->GetLabelText().startsWith(QStringLiteral("0"))) << qPrintable(sub->L_ActiveSetTypeAndDn->GetLabelText());

    // Showing the set again keeps the one sub-window.
    Show(&Set, Records->R_CatSetItem);
    EXPECT_EQ(window->SubWindow(), sub);
    EXPECT_EQ(window->P_Globaldata->findChildren<TF_CatWaterSupplyRecSetItem *>().size(), 1);
}

TEST_F(CatFittGroupFormsTest, WaterReceiverTablesShareTheHeightAndKeepTheirWidth)
{
    // Only the geometry matters here, so the tables are built without a surrounding window and
    // without linking a set.
    TF_CatWaterSupplyRecSetItem sub(nullptr, Records);
    struct Case {
        // In each case table and picture together take the width less 12. At 772 that is 610 + 150
        // = 760, the point where both limits meet. A narrower window shrinks the table (700 gives
        // 538 + 150 = 688), and a wider one widens the picture (900 gives 610 + 278 = 888).
        int Width, TableWidth, PictureWidth;
    } const cases[] = {{900, 610, 278}, {700, 538, 150}, {772, 610, 150}};
    for (const Case &c : cases) {
        sub.resize(c.Width, 500);
        // Qt holds back the resize event of a widget that is not shown, so the layout is requested
        // explicitly after the resize.
        sub.ItemChanged();
        SCOPED_TRACE(c.Width);
        for (TTab *table : {sub.T_CommonSetItems, sub.T_Set, sub.T_SetItems})
            EXPECT_EQ(table->width(), c.TableWidth);
        for (QWidget *picture : {static_cast<QWidget *>(sub.Pic_CommonSetItems), static_cast<QWidget *>(sub.Pic_Set),
                                 static_cast<QWidget *>(sub.Pic_SetItems)}) {
            EXPECT_EQ(picture->width(), c.PictureWidth);
            // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the
            // edge; 4 is the gap between table and picture.
            EXPECT_EQ(picture->x(), sub.T_Set->geometry().right() + 1 + 4);
        }
        // 28 % and 45 % of what the labels leave, the components the rest.
        const int rest = 500 - 3 * sub.L_Set->height() - 26;
        EXPECT_EQ(sub.T_CommonSetItems->height(), rest * 28 / 100);
        EXPECT_EQ(sub.T_Set->height(), rest * 45 / 100);
        // Taking the remainder instead of 27 % keeps the sum exact despite integer division. With
        // a rest of 414 the heights are 115, 186 and 113, which add up to 414 again.
        EXPECT_EQ(sub.T_SetItems->height(), rest - rest * 28 / 100 - rest * 45 / 100);
        EXPECT_EQ(sub.L_Set->y(), sub.T_CommonSetItems->geometry().bottom() + 1 + 4);
    }
}

TEST_F(CatFittGroupFormsTest, FittingSetListsTheComponentsOfTheEnteredRow)
{
    TCatFittSetDn2Item fittingSet;
    fittingSet.SetSymbol(QStringLiteral("ANBINDESATZ"));
    for (int i = 0; i < 2; ++i) {
        auto *row = static_cast<TFittSetDn2Item *>(fittingSet.NewRow());
        // The second row takes the next index, so the two rows differ in size and the label check
        // below can tell them apart.
        row->SetDn1Index(IndexOfNominalDn(15) + i);
        row->SetDn2Index(IndexOfNominalDn(15));
        for (int k = 0; k <= i; ++k)
            row->Components().Insert(-1, Component("MUFFE 15"), row);
        fittingSet.AddRow(row);
    }
    auto fitting = std::make_unique<TF_CatFittItem>(nullptr, cdmViewItems, Fittings.get());
    fitting->resize(680, 560);
    // This window is held locally and not in Form, so the two steps of Show are written out: first
    // the record, then the window.
    Fittings->R_CatItem()->LinkObject(&fittingSet);
    fitting->ItemSelChange(nullptr, &fittingSet, false);
    TF_CatFittSubItem *sub = fitting->SubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->T_SetItems, nullptr);
    EXPECT_EQ(sub->T_SetItems->GetRowCount(), 1);
    sub->T_DnItems->OnCellEnter(sub->T_DnItems, 1, 0);
    EXPECT_EQ(sub->T_SetItems->GetRowCount(), 2);
    EXPECT_EQ(sub->L_ActiveSetTypeAndDn->GetLabelText(), fittingSet.GetRow(1)->GetSize());
    // Additional fittings of fittings are not edited here.
    EXPECT_TRUE(sub->P_AddFittItems == nullptr || sub->P_AddFittItems->isHidden());
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (!folder.isEmpty())
        fitting->grab().save(QDir(folder).filePath(QStringLiteral("fitting-set-window.png")));
    // fittingSet is a local that dies at the end of the test, while the record lives on in the
    // module. The window goes first, then the record is unlinked.
    fitting.reset();
    Fittings->R_CatItem()->LinkObject(nullptr);
}

namespace {

// The column of a table that shows a field; -1 when none does.
int ColumnOf(TTab *table, TCustomQXField *field)
{
    TCustomTabData *data = table->TabData();
    // Row 0 stands for the whole column, and fields are compared by pointer. The first matching
    // column wins.
    for (int col = 0; col < data->GetDataColumnCount(); ++col)
        if (data->GetCellField(0, col) == field)
            return col;
    return -1;
}

// The window with the pop-up drawn over it where it stands on the screen.
void SaveWithPopUp(QWidget *window, QWidget *popUp, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QImage image = window->grab().toImage();
    if (popUp) {
        // The painter lives only inside this block, so it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        // The pop-up has its own coordinate system, so its corner is converted to screen
        // coordinates and from there into the window's. Parts that reach beyond the window are cut
        // off.
        painter.drawPixmap(window->mapFromGlobal(popUp->mapToGlobal(QPoint(0, 0))), popUp->grab());
    }
    image.save(QDir(folder).filePath(QString::fromLatin1(name)));
}

// The visible top-level window of a class made after the given ones; none when there is none.
template <class W> W *NewTopLevel(const QWidgetList &before)
{
    // The list taken beforehand rules out windows that were already open, and the visibility check
    // rules out those created but not shown. With QWidget as W, a window of any class matches.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(widget); found && found->isVisible() && !before.contains(widget))
            return found;
    return nullptr;
}

// Runs open, looks at the modal window it opens (saved beside the window), closes it; answers its
// title, empty when none opened.
QString TitleOfModalWindow(QWidget *window, const char *name, const std::function<void()> &open)
{
    QString seen;
    QTimer poll;
    int ticks = 0;
    // The lambda may capture locals by reference because the timer is itself a local and is
    // stopped before the function returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Waits through 249 ticks without a modal window and gives up on the 250th, about five
        // seconds at 20 ms each. The title then stays empty.
        if (!modal && ++ticks < 250)
            return;
        // Stopped first, so that the same window is not handled by a second tick.
        poll.stop();
        if (!modal)
            return;
        // The object name stands in for a missing title, so that an untitled window can still be
        // told from none at all.
        seen = modal->windowTitle().isEmpty() ? modal->objectName() : modal->windowTitle();
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOTS");
        if (!folder.isEmpty()) {
            const QPixmap form = window->grab(), list = modal->grab();
            // Both pictures go side by side with a gap of 8 pixels. A 600 by 420 window next to a
            // 300 by 500 one gives an image of 908 by 500.
            QImage image(form.width() + list.width() + 8, std::max(form.height(), list.height()), QImage::Format_RGB32);
            image.fill(Qt::darkGray);
            QPainter painter(&image);
            painter.drawPixmap(0, 0, form);
            painter.drawPixmap(form.width() + 8, 0, list);
            // Ended explicitly because the painter is still in scope when the image is saved.
            painter.end();
            image.save(QDir(folder).filePath(QString::fromLatin1(name)));
        }
        // Closing the window ends its modal loop, which lets the blocked call to open return.
        modal->close();
    });
    // Must start before open, which does not come back while a modal window is up; the ticks
    // arrive through that window's own event loop.
    poll.start(20);
    open();
    // Covers the case where open returned without any modal window, so that no later tick can
    // fire.
    poll.stop();
    return seen;
}

} // namespace

TEST_F(CatFittGroupFormsTest, SetComponentDiameterOpensTheFittingsSizesInAList)
{
    // A reducer whose rows pair DN 15 with 15 and 20.
    auto *reducer = new TCatFittDn2Item;
    reducer->SetSymbol(QStringLiteral("REDUZIERUNG"));
    reducer->SetConnType(1, 105);
    reducer->SetConnType(2, 105);
    for (const qint32 dn2 : {15, 20}) {
        auto *row = static_cast<TFittDn2Item *>(reducer->NewRow());
        row->SetDn1Index(IndexOfNominalDn(15));
        row->SetDn2Index(IndexOfNominalDn(dn2));
        reducer->AddRow(row);
    }
    reducer->Compact();
    Fittings->Cat()->AddItem(reducer, false);
    auto *component = new TSetItem(QStringLiteral("REDUZIERUNG"));
    // Only the first diameter is set; the second is the one to be chosen from the list.
    component->SetDn1Index(IndexOfNominalDn(15));
    // Appended behind the component from SetUp, so the reducer is row 1 of the table, the row
    // edited below.
    Set.GetRow(0)->Components().Insert(-1, component, Set.GetRow(0));

    TF_CatSetItem *window = ShowSetWindow(cdmEditItems);
    TF_CatWaterSupplyRecSetItem *sub = window->SubWindow();
    ASSERT_NE(sub, nullptr);
    TTab *table = sub->T_SetItems;
    // The set row holds two components (editing adds rows to type into).
    ASSERT_GE(table->GetRowCount(), 2);
    const int col = ColumnOf(table, Records->AnyField("PF_SetItemDn2"));
    ASSERT_GE(col, 0);
    // Taken before the pull-down, so that the list can be recognised as the window that was added.
    const QWidgetList before = QApplication::topLevelWidgets();
    table->SetCurrentCell(1, col);
    // The editor belongs to the current cell, so the cell has to be chosen before the editor is
    // used.
    ASSERT_NE(table->Editor(), nullptr);
    table->Editor()->PullDown();
    QApplication::processEvents();
    auto *list = NewTopLevel<QWidget>(before);
    ASSERT_NE(list, nullptr) << "no list opened";
    SaveWithPopUp(Form.get(), list, "approach-set-dn-pull-down.png");
    // The list holds the reducer's second sizes for its first DN; choosing one stores its index.
    ASSERT_NE(Records->LUp_DnChoices, nullptr);
    // One choice for each reducer row with DN 15 as its first size, that is 15 and 20.
    EXPECT_EQ(Records->LUp_DnChoices->Count(), 2);
    list->close();
    QApplication::processEvents();

    // A component's symbol opens the plain list of fittings, whatever the catalogue's own choice.
    Fittings->Cat()->SetSelectEx(true);
    const int symbolCol = ColumnOf(table, Records->AnyField("PF_SetItemSymbol"));
    ASSERT_GE(symbolCol, 0);
    table->SetCurrentCell(1, symbolCol);
    ASSERT_NE(table->Editor(), nullptr);
    TTabEdit *editor = table->Editor();
    // A symbol opens a modal window, unlike the diameter list above, so the pull-down has to run
    // through the helper that closes it.
    EXPECT_FALSE(TitleOfModalWindow(Form.get(), "approach-set-symbol-selection.png", [editor] { editor->PullDown(); })
                     .isEmpty());
    // Opening the plain list must not leave the catalogue's own setting changed.
    EXPECT_TRUE(Fittings->Cat()->GetSelectEx());
}

TEST_F(CatFittGroupFormsTest, ConnectorPullDownOpensTheFittingsSelection)
{
    auto *window = new TF_CatConnItem(nullptr, cdmEditItems, Fittings.get());
    Form.reset(window);
    Form->resize(600, 420);
    Form->show();
    Show(&Conn, Records->R_CatConnItem);
    // The selection window of the fittings catalogue, captured as it stands open.
    int runs = 0;
    // Stands in for the selection window: it checks that the connector's current text is passed in
    // as the symbol and answers as if "MUFFE 20" had been confirmed.
    const auto runner = [&](TCatDlg &, const QString &symbol) {
        ++runs;
        EXPECT_EQ(symbol, QStringLiteral("S"));
        return TCatWindowRun{KCatOk, QStringLiteral("MUFFE 20")};
    };
    TQXDBEdit *edit = window->ED_ConnSymbols[1];
    {
        // Both runners are replaced, so the call is counted whichever kind of window the connector
        // asks for. The block limits the replacement, because the program's own window is needed
        // afterwards.
        TScopedValue simple(CatWindowRunners().Simple, decltype(TCatWindowRunners::Simple)(runner));
        TScopedValue extended(CatWindowRunners().Extended, decltype(TCatWindowRunners::Extended)(runner));
        edit->PullDownNow();
    }
    EXPECT_EQ(runs, 1);
    // The confirmed symbol has to replace the "S" from the fixture; this text is also the starting
    // point for the cancelled selection that follows.
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("MUFFE 20"));

    // The program's own selection window, looked at while it stands open, then cancelled.
    const QString seen = TitleOfModalWindow(Form.get(), "connection-element-selection.png", [edit] { edit->PullDownNow(); });
    EXPECT_FALSE(seen.isEmpty()) << "no selection window opened";
    // Cancelled: the text stays.
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("MUFFE 20"));
}
