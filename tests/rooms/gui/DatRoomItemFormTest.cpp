/*
 * Drives the rooms tab of the design window with selections, keys, clicks and typed text, and
 * checks the tree, the page of the selected item and the room data behind them. The first fixture
 * fills a small building, registers the item pages and opens the window; a typical test then
 * selects a node by its symbol and takes the page from the catalogue's GetItemForm. The second
 * fixture has the radiator catalogue ready before the project exists and adds helpers for the
 * radiator table, its pull-downs and its colours. Style colours, message box answers and the
 * drawing hook are replaced where a result depends on them.
 */
#include "TestSupport.h"
#include "project/ProjectHooks.h"
#include <QPushButton>
#include "lib/gui/BoxAnswers.h"
#include "lib/streams/ObjectStream.h"

#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "controls/TreeListCells.h"
#include "controls/TreeListCore.h"
#include "controls/gui/tabs/TabSetDrawing.h"
#include "project/document/DMDat.h"
#include "project/DesignWindowSeam.h"
#include "project/building/FloorItems.h"
#include "project/gui/DatFloorItemForm.h"
#include "project/gui/DatRoomsForm.h"
#include "project/gui/ItemPagePanels.h"
#include "controls/gui/hints/HelpWindow.h"
#include "controls/VisualServices.h"
#include "project/gui/ZRGForm.h"
#include "records/fields/LookUpFields.h"
#include "records/values/ErrorsWriter.h"
#include "rooms/groups/DatRoomGroup.h"
#include "rooms/gui/DatRadSelecionForm.h"
#include "rooms/gui/DatRoomGroupItemForm.h"
#include "rooms/gui/DatRoomItemForm.h"
#include "controls/gui/databound/QXDBCheckBoxes.h"
#include "controls/gui/databound/QXDBComboBoxes.h"
#include "controls/gui/databound/QXDBEdit.h"
#include "rooms/room/DatRoomZRG.h"
#include "rooms/room/DatRoomsZRG.h"
#include "rooms/room/RoomReceivers.h"
#include "underfloor/gui/DatUFRadSelecionForm.h"
#include "RadiatorTestItems.h"
#include "RoomsTestProject.h"
#include "controls/gui/forms/BarControls.h"
#include "project/items/RoomEntriesTable.h"
#include "records/fields/FloatFields.h"
#include "records/lookups/LookUpItems.h"
#include "records/record/QXDBRecord.h"
#include "rooms/gui/RadBeta4Form.h"
#include "rooms/gui/RadiatorModuleWindows.h"
#include "rooms/radiators/CatRadiatorItem.h"
#include "rooms/radiators/CatRadiatorsModule.h"
#include "rooms/radiators/DatRadiator.h"
#include "rooms/radiators/DatRadiators.h"
#include "tables/gui/Tab.h"
#include "tables/gui/TabEdit.h"

#include <QListWidget>
#include <QMenu>
#include <QPainter>

#include <QToolButton>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QGridLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace {

// Saves a window's picture when ZRG_SCREENSHOT_DIR names a folder (to look at it as a user would).
void Screenshot(QWidget &window, const char *name)
{
    const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

// The design window over a building with storey E0 > group G1 > rooms R1, R2 and storey E1 >
// room R3, on the rooms tab.
class RoomPagesTest : public TempDirTest, protected TRoomsTestProject {
protected:
    // The building is filled before the window exists, as a flat list in tree order with the level
    // as second argument: R1 at level 2 falls under G1 at level 1, which falls under E0 at level
    // 0. The page installer must be in force before the window is made and its rooms tab is
    // chosen, so the tab comes last.
    RoomPagesTest()
    {
        Add<TDatFloor>(QStringLiteral("E0"), 0);
        Add<TDatRoomGroup>(QStringLiteral("G1"), 1);
        Room = Add<TDatRoomZRG>(QStringLiteral("R1"), 2);
        Add<TDatRoomZRG>(QStringLiteral("R2"), 2);
        Add<TDatFloor>(QStringLiteral("E1"), 0);
        Add<TDatRoomZRG>(QStringLiteral("R3"), 1);
        // This caption becomes the first part of the window titles, as in "Gebäude - Raumdaten".
        Rooms->Cat()->SetCaption(QStringLiteral("Gebäude"));
        TDesignWindowServices services;
        services.InstallRoomItemPages = [this] { InstallRoomItemForms(*Rooms); };
        Services = std::make_unique<TDesignWindowServicesScope>(services);
        Window = std::make_unique<TF_ZRG>();
        Window->resize(1000, 650);
        Window->show();
        Window->SetTabIndex(TF_ZRG::tabRooms);
    }
    // The window goes first, while the services scope and the project it shows still exist.
    ~RoomPagesTest() override { Window.reset(); }

    // Valid while the rooms tab is shown: leaving the tab destroys this window, so ask again after
    // a tab change instead of keeping the pointer.
    TF_DatRooms *RoomsWindow() const { return Window->RoomsWindow(); }
    // Walks the nodes in tree order and returns the first whose item shows the symbol, or null.
    // With two items of one symbol the later one can't be reached this way.
    TTreeListNode *NodeOf(const QString &symbol) const
    {
        for (TTreeListNode *node = RoomsWindow()->TL_Items->Root().First(); node; node = node->GetNext())
            if (auto *item = dynamic_cast<TCatItem *>(node->Data()); item && item->GetDisplaySymbol() == symbol)
                return node;
        return nullptr;
    }
    // The symbols of the expanded nodes, in tree order.
    QStringList Expanded() const
    {
        // A node without children is left out even if the view calls it expanded, so rooms don't
        // appear and an empty list means that the storeys and the group are closed.
        QStringList symbols;
        for (TTreeListNode *node = RoomsWindow()->TL_Items->Root().First(); node; node = node->GetNext())
            if (node->HasChildren() && RoomsWindow()->TL_Items->isExpanded(RoomsWindow()->TL_Items->IndexOf(node)))
                symbols.append(dynamic_cast<TCatItem *>(node->Data())->GetDisplaySymbol());
        return symbols;
    }
    // Changes the current row as a click would and lets pending events run, so that the page has
    // followed before the test reads it. A failed ASSERT in here leaves this helper but not the
    // calling test, which is why tests check the page they get afterwards.
    void Select(const QString &symbol)
    {
        TTreeListNode *node = NodeOf(symbol);
        ASSERT_NE(node, nullptr) << symbol.toStdString();
        RoomsWindow()->TL_Items->setCurrentIndex(RoomsWindow()->TL_Items->IndexOf(node));
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt gives the keyboard focus to a widget of the active window, so the window is activated
        // before the tree asks for the focus.
        QApplication::setActiveWindow(Window.get());
        RoomsWindow()->TL_Items->setFocus();
        QTest::keyClick(RoomsWindow()->TL_Items, Qt::Key(key), modifiers);
    }

    // Room R1, kept from the constructor so that tests can compare the pages with the data behind
    // them.
    TDatRoomZRG *Room = nullptr;
    // Declared ahead of Window because members are destroyed in reverse order: the services have
    // to outlast the window that uses them.
    std::unique_ptr<TDesignWindowServicesScope> Services;
    std::unique_ptr<TF_ZRG> Window;
};

TEST_F(RoomPagesTest, TheLevelKeysExpandTheTreeToTheirLevel)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    ASSERT_NE(NodeOf(QStringLiteral("R1")), nullptr);
    struct TCase {
        int Key;
        QStringList Expanded;
    };
    // Starting from a fully open tree shows that the first key, Ctrl+1, really closes something.
    RoomsWindow()->SetAllExpanded(true);
    const QStringList all{"E0", "G1", "E1"};
    ASSERT_EQ(Expanded(), all);
    // The order of the cases matters, as each starts from the state the last one left. Ctrl+2
    // comes once after Ctrl+1 and once after Ctrl+3, and both times the expanded nodes stay as
    // they were: none, then E0 and E1. Ctrl+3 opens the storeys but not the group G1, and Ctrl+4
    // opens G1 as well.
    for (const TCase &c : {TCase{Qt::Key_1, {}}, TCase{Qt::Key_4, all}, TCase{Qt::Key_1, {}}, TCase{Qt::Key_2, {}},
                           TCase{Qt::Key_3, {"E0", "E1"}}, TCase{Qt::Key_2, {"E0", "E1"}}, TCase{Qt::Key_4, all}}) {
        // Digit key codes are consecutive, so the difference is the digit itself: Key_3 - Key_0
        // gives 3 in the failure message.
        SCOPED_TRACE(c.Key - Qt::Key_0);
        Key(c.Key, Qt::ControlModifier);
        EXPECT_EQ(Expanded(), c.Expanded);
    }
}

TEST_F(RoomPagesTest, EveryRowOfTheTreeShowsSymbolAndDescription)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    RoomsWindow()->SetAllExpanded(true);
    for (const char *symbol : {"E0", "G1", "R1", "E1"}) {
        SCOPED_TRACE(symbol);
        TTreeListNode *node = NodeOf(QString::fromLatin1(symbol));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(CellText(*RoomsWindow()->TL_Items, node, 0), QString::fromLatin1(symbol));
        // The description may hold more than the symbol, so this looks for the symbol within it
        // instead of comparing the whole text.
        EXPECT_TRUE(CellText(*RoomsWindow()->TL_Items, node, 1).contains(QString::fromLatin1(symbol)));
    }
}

TEST_F(RoomPagesTest, EachPageShowsAndTakesTheSymbolAndDescriptionOfItsItem)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    QApplication::setActiveWindow(Window.get());
    struct TCase {
        const char *Symbol, *Description, *Typed;
    };
    // The descriptions carry umlauts and are read as UTF-8; the typed texts are plain ASCII, which
    // Latin-1 conversion and key clicks both handle.
    for (const TCase &c : {TCase{"E0", "Erdgeschoss", "Keller"}, TCase{"G1", "Wohnung", "Praxis"},
                           TCase{"R1", "Küche", "Bad"}, TCase{"E1", "Obergeschoss", "Dach"}}) {
        SCOPED_TRACE(c.Symbol);
        TTreeListNode *node = NodeOf(QString::fromLatin1(c.Symbol));
        ASSERT_NE(node, nullptr);
        auto *item = dynamic_cast<TCatItem *>(node->Data());
        item->SetDescription(QString::fromUtf8(c.Description));
        // From another node, so that the page is refreshed for the item.
        Select(QStringLiteral("R2"));
        Select(QString::fromLatin1(c.Symbol));
        // The page is fetched again after the selection, since the catalogue's current page
        // depends on the selected item's kind.
        auto *page = qobject_cast<QWidget *>(Rooms->Cat()->GetItemForm());
        ASSERT_NE(page, nullptr);
        auto *symbol = page->findChild<TQXDBEdit *>(QStringLiteral("ED_Symbol"));
        auto *description = page->findChild<TQXDBEdit *>(QStringLiteral("ED_Description"));
        ASSERT_NE(symbol, nullptr);
        ASSERT_NE(description, nullptr);
        EXPECT_TRUE(symbol->isVisible());
        EXPECT_EQ(symbol->text(), QString::fromLatin1(c.Symbol));
        EXPECT_EQ(description->text(), QString::fromUtf8(c.Description));
        // What the designer types goes to the selected item, not to one selected before.
        description->setFocus();
        // Selecting the old text first lets the typed one replace it, and Return commits the
        // entry. Without selectAll the new text could be added to the old, "Küche" and "Bad" in
        // one field.
        description->selectAll();
        QTest::keyClicks(description, QString::fromLatin1(c.Typed));
        QTest::keyClick(description, Qt::Key_Return);
        EXPECT_EQ(item->GetDescription(), QString::fromLatin1(c.Typed));
    }
    Screenshot(*Window, "design-rooms-storey-page");
}

TEST_F(RoomPagesTest, EachPageHasTheErrorAndHelpPanels)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    // The styles' help colour (0x00BBGGRR).
    const TVisualServices saved = VisualServices();
    // Gives the help style a colour of its own and white to all others, so a help panel that
    // ignored its style would not pass by chance.
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QLatin1String("St_Help") ? 0x00F4FDFD : 0x00FFFFFF;
    };
    // Each page made after the colour is set (the storey page of E0 is there from the start).
    for (const char *symbol : {"R1", "E0", "G1"}) {
        SCOPED_TRACE(symbol);
        Select(QString::fromLatin1(symbol));
        auto *page = qobject_cast<QWidget *>(Rooms->Cat()->GetItemForm());
        ASSERT_NE(page, nullptr);
        auto *panels = page->findChild<TItemPagePanels *>();
        ASSERT_NE(panels, nullptr);
        EXPECT_TRUE(panels->P_Error->isVisible());
        EXPECT_TRUE(panels->P_Help1->isVisible());
        // The style value 0x00F4FDFD holds blue F4, green FD and red FD from high to low byte, so
        // QColor, which takes red first, gets 253, 253, 244.
        EXPECT_EQ(panels->P_Help1->palette().color(QPalette::Window), QColor(253, 253, 244));
        EXPECT_NE(panels->P_Help1->findChild<TF_Help *>(), nullptr) << "the help window sits in the help panel";
        EXPECT_FALSE(panels->P_Help->isVisible()) << "docked in the design window: no buttons row";
        EXPECT_TRUE(panels->Sbtn_ErrList->isCheckable());
        EXPECT_EQ(panels->SB_Help->toolTip(), QStringLiteral("Hilfe zu den aktuell eingegebenen Daten."));
        // The whole column fits beside the fields.
        QApplication::processEvents();
        // The column's rectangle is moved into window coordinates before it is compared with the
        // window's. The size check after it belongs to the same question: a page with too large a
        // minimum size could widen the window, and the column would then fit without fitting 1000
        // by 650.
        const QRect column(panels->Column->mapTo(Window.get(), QPoint(0, 0)), panels->Column->size());
        EXPECT_TRUE(Window->rect().contains(column)) << "the side column is cut off";
        EXPECT_EQ(Window->size(), QSize(1000, 650)) << "the page fits the window";
        Screenshot(*Window, (QByteArray("design-rooms-panels-") + symbol).constData());
    }
    // A page in a window of the multi-document area shows the buttons row.
    QMdiArea area;
    // The page is made without a parent; addSubWindow wraps it in a subwindow that takes it over,
    // so it goes when the area leaves scope.
    auto *page = new TF_DatFloorItem(nullptr, 0, Rooms->Cat(), nullptr);
    QMdiSubWindow *child = area.addSubWindow(page);
    area.resize(700, 400);
    area.show();
    child->show();
    auto *panels = page->findChild<TItemPagePanels *>();
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->P_Help->isVisible());
    VisualServices() = saved;
}

TEST_F(RoomPagesTest, ARoomsDiagnosticSelectsTheRoomsTabAndTheNodeOfItsItem)
{
    struct TCase {
        qint32 Page;
        const char *Symbol;
    };
    TBoxAnswers answers({});
    // The cases cover storeys, a group and rooms, one of them (R3) directly under a storey. The
    // page number travels in Ref4 and the target's identity in the constructor, so the jump has to
    // find both the tab and the node.
    for (const TCase &c : {TCase{175, "R2"}, TCase{180, "E1"}, TCase{190, "G1"}, TCase{210, "R3"}, TCase{213, "R1"}}) {
        SCOPED_TRACE(c.Page);
        // Going back to the general tab makes the tab change visible in each case. It also
        // destroys the rooms window, so the jump must bring up a new one and focus the node there.
        Window->SetTabIndex(TF_ZRG::tabGeneral);
        ASSERT_EQ(Window->TabIndex(), TF_ZRG::tabGeneral);
        TCatItem *target = Rooms->Cat()->FindByDisplaySymbol(QString::fromLatin1(c.Symbol), true);
        ASSERT_NE(target, nullptr);
        TErrorItem item(0xFFFF, target->GetIdent(), 0, 0, 0);
        item.Ref4 = c.Page;
        Root.GoToErrorItem(nullptr, &item);
        QApplication::processEvents();
        EXPECT_EQ(Window->TabIndex(), TF_ZRG::tabRooms);
        ASSERT_NE(RoomsWindow(), nullptr);
        TTreeListNode *focused = RoomsWindow()->TL_Items->FocusedNode();
        ASSERT_NE(focused, nullptr);
        // The cast to the base class gives both sides the same pointer type; it is the identity of
        // the object that is compared, not its symbol.
        EXPECT_EQ(focused->Data(), static_cast<TStreamableObject *>(target));
    }
}

TEST_F(RoomPagesTest, CopyAndPasteInTheTreeKeepTheStoreyWithItsRoomsAndFocusTheLastPastedNode)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    TCatEditTreeList *tree = RoomsWindow()->TL_Items;
    // Selecting the storey alone is enough: copying takes its room R3 along.
    Select(QStringLiteral("E1"));
    tree->CopyToClipboard();
    Select(QStringLiteral("R1"));
    tree->PasteFromClipboard();
    QStringList order;
    for (qint32 i = 0; i < Rooms->Cat()->GetCount(); ++i)
        order << Rooms->Cat()->GetCatItem(i)->GetDisplaySymbol() + QLatin1Char('/')
                     + QString::number(Rooms->Cat()->GetCatItem(i)->GetTreeLevel());
    // The paste happens on R1, deep inside E0, but a storey belongs at level 0. It therefore lands
    // behind the whole of E0, after R2 and before the original E1, and its room keeps level 1
    // below it. The copies get the prefix "1_", which keeps their symbols apart from those of the
    // originals.
    EXPECT_EQ(order, (QStringList{"E0/0", "G1/1", "R1/2", "R2/2", "1_E1/0", "1_R3/1", "E1/0", "R3/1"}));
    TTreeListNode *pasted = NodeOf(QStringLiteral("1_R3"));
    ASSERT_NE(pasted, nullptr) << "the tree shows the pasted items";
    // The level numbers above come from the catalogue; this checks that the tree has hung the room
    // under the pasted storey too, not under the old one.
    EXPECT_EQ(pasted->Parent(), NodeOf(QStringLiteral("1_E1")));
    EXPECT_EQ(tree->FocusedNode(), pasted);
}

TEST_F(RoomPagesTest, ClickingTheAutomaticModeOverOwnCoilEntriesAsks)
{
    // Both settings are needed for the question to come up: the automatic mode is off, and the
    // first coil carries an entry of its own that switching it on would clear.
    Room->SetD_AutoModeForCalcUFRad(false);
    Room->Coil(0)->SetD_ForA(QStringLiteral("6"));
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    page->TabSet->SetTabIndex(TF_DatRoomItem::pgUnderfloor);
    QApplication::processEvents();
    TQXDBCheckBox *box = page->F_UFRadSelecion->CB_AutoModeForCalcUFRad;
    ASSERT_TRUE(box->isVisible());
    TBoxAnswers answers({mrNo});
    QApplication::setActiveWindow(Window.get());
    // A click without a position goes to the middle of the widget, which can miss a check box in a
    // wide row. Eight pixels from the left edge, at half height, hits the box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    // The recorded number is compared with the low 16 bits of the message constant. The list has
    // one entry, so a second question would fail the test as well. After the answer "no", both the
    // mode and the coil entry "6" must be unchanged.
    EXPECT_EQ(answers.Asked, QList<qint64>{TDM_DatRoomsZRG::KMsgAutoModeClearsEntries & 0xFFFF});
    EXPECT_FALSE(Room->GetD_AutoModeForCalcUFRad());
    EXPECT_EQ(Room->Coil(0)->GetD_ForA(), QStringLiteral("6"));
}

TEST_F(RoomPagesTest, DeleteInTheTreeRunsTheDeleteAction)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R2"));
    QSignalSpy deletes(RoomsWindow()->act_Delete, &QAction::triggered);
    // The answers are "no", so R2 need not disappear: what is checked is that the key triggers the
    // action, and that it does so once.
    TBoxAnswers answers({mrNo, mrNo});
    Key(Qt::Key_Delete);
    EXPECT_EQ(deletes.count(), 1);
}

TEST_F(RoomPagesTest, EachNodeShowsThePageOfItsKindUnderTheCatalogueCaption)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    struct TCase {
        const char *Symbol;
        const QMetaObject *Page;
        const char *Caption;
    };
    for (const TCase &c : {TCase{"E0", &TF_DatFloorItem::staticMetaObject, "Gebäude - Etagendaten"},
                           TCase{"G1", &TF_DatRoomGroupItem::staticMetaObject, "Gebäude - Daten der Raumgruppe"},
                           TCase{"R1", &TF_DatRoomItem::staticMetaObject, "Gebäude - Raumdaten"}}) {
        SCOPED_TRACE(c.Symbol);
        Select(QString::fromLatin1(c.Symbol));
        QObject *page = Rooms->Cat()->GetItemForm();
        ASSERT_NE(page, nullptr);
        // Comparing the meta objects demands exactly this class; a qobject_cast would also accept
        // a page derived from it.
        EXPECT_EQ(page->metaObject(), c.Page);
        EXPECT_EQ(RoomsWindow()->windowTitle(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(Window->windowTitle(), QString::fromUtf8(c.Caption)) << "the owning form takes the caption";
    }
}

TEST_F(RoomPagesTest, TheHeatingSystemDecidesTheTabsOfTheRoomPage)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    // The heating system field below writes to the current room, so the test first makes sure that
    // this is R1, the room whose page it watches.
    ASSERT_EQ(Rooms->GetCurrentRoom(), Room);
    struct TCase {
        qint32 System;
        bool Row;
        bool Radiators;
        bool Underfloor;
        int Selected;
    };
    // The order matters because the selected tab carries over. A tab that stays visible stays
    // selected: system 3 keeps the underfloor tab, 1, that system 5 left. A tab that disappears
    // hands over to the other: system 4 hides underfloor and selects 0, and the second 5 hides
    // radiators and goes back to 1. System 6 hides the whole row and its pages but leaves both
    // tabs marked visible and the selection at 1.
    for (const TCase &c : {TCase{5, true, false, true, 1}, TCase{3, true, true, true, 1}, TCase{6, false, true, true, 1},
                           TCase{4, true, true, false, 0}, TCase{1, true, true, true, 0}, TCase{5, true, false, true, 1},
                           TCase{2, true, true, true, 1}}) {
        SCOPED_TRACE(c.System);
        Rooms->PF_HeatingSystem->SetAsInteger(c.System);
        // The value is set on the field of the module and not through the combo box, so the page's
        // change handler is called by hand before the page is examined.
        page->PF_HeatingSystemChange();
        EXPECT_EQ(page->TabSet->isVisible(), c.Row);
        EXPECT_EQ(page->Notebook->isVisible(), c.Row);
        EXPECT_EQ(page->TabVisible(TF_DatRoomItem::pgRadiators), c.Radiators);
        EXPECT_EQ(page->TabVisible(TF_DatRoomItem::pgUnderfloor), c.Underfloor);
        EXPECT_EQ(page->TabSet->TabIndex(), c.Selected);
        EXPECT_EQ(page->Notebook->currentIndex(), c.Selected);
        ASSERT_NE(page->CB_HeatingSystem, nullptr);
        EXPECT_FALSE(page->CB_HeatingSystem->currentText().isEmpty()) << "the room's system is named";
    }
}

TEST_F(RoomPagesTest, SavingHandsTheTreeOrderBackAndLeavingTheTabFreesTheWindow)
{
    // A QPointer turns null when its object is destroyed, which lets the last check see the window
    // go without touching freed memory.
    QPointer<TF_DatRooms> rooms = RoomsWindow();
    ASSERT_NE(rooms, nullptr);
    // Storey E1 with its room dragged in front of E0: the catalogue learns it only on saving.
    MoveTreeNode(NodeOf(QStringLiteral("E1")), NodeOf(QStringLiteral("E0")), tlamInsert);
    // The drag has changed the tree alone so far; without this check an immediate update of the
    // catalogue would pass for the work of PreSave.
    ASSERT_EQ(Rooms->Cat()->GetCatItem(0)->GetDisplaySymbol(), QStringLiteral("E0"));
    Window->PreSave();
    EXPECT_EQ(Rooms->Cat()->GetCatItem(0)->GetDisplaySymbol(), QStringLiteral("E1"));
    EXPECT_EQ(Rooms->Cat()->GetCatItem(1)->GetDisplaySymbol(), QStringLiteral("R3"));
    Window->SetTabIndex(TF_ZRG::tabGeneral);
    EXPECT_TRUE(rooms.isNull()) << "the rooms window lives only on its tab";
}

TEST_F(RoomPagesTest, TheReceiverTabsHoldTheRadiatorAndCoilPagesOfTheRoom)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    // Both embedded pages exist as soon as the room page is shown, whichever tab is in front.
    ASSERT_NE(page->F_RadSelecion, nullptr);
    ASSERT_NE(page->F_UFRadSelecion, nullptr);
    EXPECT_TRUE(page->P_Radiators->isAncestorOf(page->F_RadSelecion));
    EXPECT_TRUE(page->P_Underfloor->isAncestorOf(page->F_UFRadSelecion));
    // The coil page edits the room's coil settings of the rooms module.
    bool bound = false;
    // Searches the coil page's setting edits by object name, so their order in the list doesn't
    // matter.
    for (TQXDBEdit *edit : page->F_UFRadSelecion->SettingEdits)
        bound = bound || edit->objectName() == QLatin1String("E_AUFRad");
    EXPECT_TRUE(bound) << "the coil area of the room is on the coil page";
    // The characteristic of a radiator needs a model symbol.
    Screenshot(*Window, "design-rooms-radiators");
    page->TabSet->SetTabIndex(TF_DatRoomItem::pgUnderfloor);
    Screenshot(*Window, "design-rooms-underfloor");
    TF_DatRadSelecion *radiators = page->F_RadSelecion;
    struct TCase {
        const char *Symbol;
        bool Enabled;
    };
    // The button follows the text alone: blanks count as no symbol, and a single letter is enough,
    // whether or not a catalogue has such a model.
    for (const TCase &c : {TCase{"C22-600", true}, TCase{"", false}, TCase{"   ", false}, TCase{"V", true}}) {
        SCOPED_TRACE(c.Symbol);
        radiators->ED_RadSymbol->setText(QString::fromLatin1(c.Symbol));
        EXPECT_EQ(radiators->Sbtn_RadChar->isEnabled(), c.Enabled);
    }
}

// Showing a room's coil and radiator pages leaves the room as it was: their tables fill the
// window without adding entries to the room, so the next save stores what was there.
TEST_F(RoomPagesTest, ShowingTheReceiverPagesAddsNoEntriesToTheRoom)
{
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    // Counts and stored bytes are taken after the room page is up, so the comparison at the end
    // measures what showing the two receiver tabs does.
    const qint32 radiators = Room->RadiatorLinkCount();
    const qint32 coils = Room->CoilLinkCount();
    TObjectStream before;
    Room->Store(before);
    // The coil tab comes twice, so that returning to a page already shown is covered as well as
    // opening it.
    for (int tab : {TF_DatRoomItem::pgUnderfloor, TF_DatRoomItem::pgRadiators, TF_DatRoomItem::pgUnderfloor}) {
        page->TabSet->SetTabIndex(tab);
        QApplication::processEvents();
        Window->resize(1000, 1600); // a taller window has more rows to fill
        QApplication::processEvents();
        const bool underfloor = tab == TF_DatRoomItem::pgUnderfloor;
        const TTab *table = underfloor ? page->F_UFRadSelecion->TabRad : page->F_RadSelecion->TabRad;
        EXPECT_TRUE(table->isVisible()) << tab;
        // More rows on the page than entries in the room means that there are blank rows to fill.
        // Without them the unchanged counts at the end would prove nothing.
        EXPECT_GT(table->PageRows(), underfloor ? coils : radiators) << tab << ": the window has room for more rows";
    }
    EXPECT_EQ(Room->CoilLinkCount(), coils);
    EXPECT_EQ(Room->RadiatorLinkCount(), radiators);
    TObjectStream after;
    Room->Store(after);
    // Comparing the stored bytes also finds changes that leave the counts alone, such as an
    // altered value in an existing entry.
    EXPECT_EQ(after.MemoryData(), before.MemoryData());
}

TEST_F(RoomPagesTest, EveryEntryOfTheRoomPagesPickListsFitsItsBoxAndEveryCaptionItsRow)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("R1"));
    auto *page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();
    Screenshot(*Window, "design-rooms-pick-lists");
    const QList<TQXDBLookUpComboBox *> boxes = page->P_Fields->findChildren<TQXDBLookUpComboBox *>();
    ASSERT_FALSE(boxes.isEmpty());
    bool longSystem = false;
    for (TQXDBLookUpComboBox *box : boxes) {
        // QComboBox keeps its own option filling protected, so the option is put together here
        // from the widget's state. The style then gives the width of the text field without the
        // arrow button and the frame, which is the room an entry really has.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const int room =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        for (int i = 0; i < box->count(); ++i) {
            SCOPED_TRACE((box->objectName() + QLatin1Char(' ') + box->itemText(i)).toStdString());
            // Remembers whether the long heating system entry was among those measured; otherwise
            // lists with short or missing entries would pass the width check unnoticed.
            longSystem |= box->itemText(i) == QStringLiteral("Fußbodenheizung und Konvektionsheizkörper");
            EXPECT_LE(box->fontMetrics().horizontalAdvance(box->itemText(i)), room);
        }
    }
    EXPECT_TRUE(longSystem) << "the heating system's list offers the longest entry";
    // Each caption's middle is its control's middle; a caption label draws from its top, so it
    // is no higher than its text.
    auto *grid = qobject_cast<QGridLayout *>(page->P_Fields->layout());
    ASSERT_NE(grid, nullptr);
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem *caption = grid->itemAtPosition(row, 0);
        QLayoutItem *control = grid->itemAtPosition(row, 1);
        // An empty grid cell gives no item, and an item that holds a spacer or a layout has no
        // widget. Such rows have no caption and control to compare.
        if (!caption || !control || !caption->widget() || !control->widget())
            continue;
        SCOPED_TRACE(control->widget()->objectName().toStdString());
        // One pixel of tolerance takes up the rounding of QRect::center, which works in whole
        // pixels for odd and even heights alike.
        EXPECT_NEAR(caption->widget()->geometry().center().y(), control->widget()->geometry().center().y(), 1);
        EXPECT_LE(caption->widget()->height(), caption->widget()->sizeHint().height() + 2);
    }
}

// ---------------------------------------------------------------- the room's radiator table

// The radiator catalogue is there before the project modules, as at start-up.
struct TRadiatorCatalogueFirst {
    // AddItem gets the raw pointers from release(), so these items are no longer owned here.
    TRadiatorCatalogueFirst()
    {
        Catalogue.Cat()->AddItem(SectionalRadiator().release(), false);
        Catalogue.Cat()->AddItem(PanelRadiator().release(), false);
    }
    TDM_CatRadiators Catalogue;
};

// The order of the bases is essential. C++ constructs them from left to right, so the catalogue is
// filled before RoomPagesTest creates the project and the window, and it is destroyed after both.
// Swapping the bases would create the project without the catalogue.
class RadiatorTablePageTest : public TRadiatorCatalogueFirst, public RoomPagesTest {
protected:
    // Runs when the project of the base fixture already exists, so the radiator module can be
    // looked up; without a module nothing is installed.
    RadiatorTablePageTest()
    {
        if (TDM_DatRadiators *radiators = DM_DatRadiators())
            InstallRadiatorModuleWindows(*radiators);
    }
    // Room R1's radiator page with one radiator of the model, its table's cell of the field in edit.
    TDatRadiator *ShowRadiator(const QString &symbol)
    {
        // Adds the radiator through the table's own events: OnInsRow creates an entry at row 0,
        // and OnGetRecordLinkedObject then hands out the object behind that row. Returns null if
        // the room page or the radiator is missing, so callers check the result before they use
        // Table(). The page and the module stay in Page and Radiators for the other helpers.
        Window->resize(1100, 900);
        Select(QStringLiteral("R1"));
        Page = qobject_cast<TF_DatRoomItem *>(Rooms->Cat()->GetItemForm());
        if (!Page)
            return nullptr;
        Page->TabSet->SetTabIndex(TF_DatRoomItem::pgRadiators);
        Radiators = DM_DatRadiators();
        TRoomEntriesTable *table = Radiators->TD_RadInRoom;
        bool done = false;
        table->OnInsRow(table, 0, done);
        TStreamableObject *row = nullptr;
        table->OnGetRecordLinkedObject(table, 0, row);
        auto *radiator = dynamic_cast<TDatRadiator *>(row);
        if (!radiator)
            return nullptr;
        radiator->SetD_DisplaySymbol(symbol);
        // With 1 the program designs the radiator; 0 leaves it to the designer and greys its
        // cells.
        radiator->SetD_NeedSelectionExt(1);
        // The values were set on the radiator directly, past the table, so the views are told to
        // read them again.
        table->ResetViews();
        QApplication::processEvents();
        return radiator;
    }
    // Needs a successful ShowRadiator first, since Page is null until then.
    TTab *Table() const { return Page->F_RadSelecion->TabRad; }
    // Makes the field's cell in row 0 the current one. The column is the field's position among
    // the shown fields, so the search follows the present column layout. The field has to be one
    // of those shown: otherwise the count runs past the last column.
    void EditCell(TCustomQXField *field)
    {
        int column = 0;
        while (column < Radiators->R_Data_Room->GetShownCount() && Radiators->R_Data_Room->GetShownField(column) != field)
            ++column;
        Table()->SetCurrentCell(0, column);
        QApplication::processEvents();
    }
    // The window with the open pop-up drawn where it stands, saved for looking at.
    void ShotWithPopup(QWidget *popup, const char *name)
    {
        // Grabbing the window draws its own widgets but not a pop-up, which is a top-level window.
        // The pop-up is painted on top at the difference of the two screen positions: one at (300,
        // 400) over a window at (100, 50) goes to (200, 350). With a null pop-up the plain window
        // picture is used.
        QImage image = Window->grab().toImage();
        if (popup) {
            QPainter painter(&image);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - Window->mapToGlobal(QPoint(0, 0)), popup->grab());
        }
        const QString folder = qEnvironmentVariable("ZRG_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    // The visible top-level window other than the design window; none when none.
    static QWidget *OpenPopup(QWidget *except)
    {
        // Tells a pop-up from the design window by elimination and takes the first match, so no
        // second pop-up should be open when this is called. Windows that contain the design window
        // don't count.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget != except && widget->isVisible() && !widget->isAncestorOf(except))
                return widget;
        return nullptr;
    }
    TF_DatRoomItem *Page = nullptr;
    TDM_DatRadiators *Radiators = nullptr;
};

TEST_F(RadiatorTablePageTest, TheSizeCellDropsDownTheSizesOfTheRowsModelUnderTheCell)
{
    TDatRadiator *radiator = ShowRadiator(QStringLiteral("CZL600"));
    ASSERT_NE(radiator, nullptr);
    EditCell(Radiators->PF_DNL);
    ASSERT_NE(Table()->Editor(), nullptr);
    Table()->Editor()->PullDown();
    QApplication::processEvents();
    QWidget *list = OpenPopup(Window.get());
    ASSERT_NE(list, nullptr) << "no list dropped down";
    // "Auswahl der Größe" and the three sizes, under the cell.
    ASSERT_EQ(Catalogue.LUp_NL->GetCount(), 4);
    const QPoint cell = Table()->Editor()->mapToGlobal(QPoint(0, 0));
    // The list must not start above the cell's editor, and its left edge may be up to 40 pixels
    // off.
    EXPECT_GE(list->mapToGlobal(QPoint(0, 0)).y(), cell.y());
    EXPECT_NEAR(list->mapToGlobal(QPoint(0, 0)).x(), cell.x(), 40);
    ShotWithPopup(list, "w8-rad-room-radiators-size-pulldown");
    list->close();
    QApplication::processEvents();
}

TEST_F(RadiatorTablePageTest, TheCoverCellOpensTheCoverFactorWindowAndTakesItsPick)
{
    TDatRadiator *radiator = ShowRadiator(QStringLiteral("CZL600"));
    ASSERT_NE(radiator, nullptr);
    EditCell(Radiators->PF_DBeta4);
    ASSERT_NE(Table()->Editor(), nullptr);
    Table()->Editor()->PullDown();
    QApplication::processEvents();
    // The cast checks the kind of pull-down as well: a plain list opened in its place would give
    // null.
    auto *cover = qobject_cast<TF_RadBeta4 *>(TPullDownForm::CurrentPullDown());
    ASSERT_NE(cover, nullptr) << "the cover factors did not open";
    ShotWithPopup(cover, "w8-rad-room-radiators-cover-pulldown");
    // Both indexes count from zero, so 3 is the fourth variant and 1 the second gap.
    cover->Choose(3, 1); // variant 4 at a gap of 70 mm: 1.35
    QApplication::processEvents();
    ASSERT_NE(Table()->Editor(), nullptr);
    // The pick first arrives as text in the cell's editor. The radiator is read after CommitEdit,
    // which carries the text over as the number 1.35.
    EXPECT_EQ(Table()->Editor()->GetText(), QStringLiteral("1.35"));
    EXPECT_TRUE(Table()->CommitEdit());
    QApplication::processEvents();
    EXPECT_NEAR(radiator->GetD_Beta4(), 1.35, 1e-9);
}

// A radiator left to the designer is drawn on the grey of cells the program leaves alone.
TEST_F(RadiatorTablePageTest, ARadiatorLeftToTheDesignerIsDrawnGrey)
{
    const TVisualServices saved = VisualServices();
    VisualServices().StyleColor = [](const QString &style) -> quint32 {
        return style == QLatin1String("St_Grayed") ? 0x00E2E2E2 : 0x00FFFFFF;
    };
    TDatRadiator *radiator = ShowRadiator(QStringLiteral("CZL600"));
    ASSERT_NE(radiator, nullptr);
    // The share is set as the designer's entry and as the resulting number, so that the cell has a
    // value to draw.
    radiator->SetD_ForQpr(QStringLiteral("50"));
    radiator->SetD_Qpr(50);
    // The current row elsewhere, so that the radiator's row shows its own colours.
    ASSERT_GT(Table()->GetRowCount(), 1);
    Table()->SetCurrentCell(1, 0);
    Table()->CloseEditor();
    Radiators->TD_RadInRoom->ResetViews();
    QApplication::processEvents();
    // Finds the field's column as EditCell does and reads one pixel of its cell in row 0. The
    // point lies three pixels inside the left edge at half height, to meet the background and not
    // the grid line. GetRangeRect takes the column first, while SetCurrentCell takes the row
    // first.
    const auto pixelOf = [this](TCustomQXField *field) {
        int column = 0;
        while (column < Radiators->R_Data_Room->GetShownCount() && Radiators->R_Data_Room->GetShownField(column) != field)
            ++column;
        const QRect cell = Table()->GetRangeRect({column, 0}, {column, 0});
        return Table()->viewport()->grab().toImage().pixelColor(cell.left() + 3, cell.center().y());
    };
    // Designed: the share on the window colour.
    EXPECT_NE(pixelOf(Radiators->PF_DQpr), QColor(0xE2, 0xE2, 0xE2));
    ShotWithPopup(nullptr, "w8-rad-room-radiators-designed");
    // Nothing but this flag changes between the two pixel checks, so the grey comes from it and
    // not from the row or the value.
    radiator->SetD_NeedSelectionExt(0);
    Radiators->TD_RadInRoom->ResetViews();
    QApplication::processEvents();
    EXPECT_EQ(pixelOf(Radiators->PF_DQpr), QColor(0xE2, 0xE2, 0xE2));
    ShotWithPopup(nullptr, "w8-rad-room-radiators-not-designed");
    VisualServices() = saved;
}

TEST_F(RadiatorTablePageTest, ThePopUpMenuOfRadiatorsOffersTheDrawingActions)
{
    Radiators = DM_DatRadiators();
    ASSERT_NE(Radiators, nullptr);
    InstallRadiatorModuleWindows(*Radiators); // a second installation keeps the one menu
    EXPECT_EQ(Radiators->findChildren<TdxBarPopupMenuContainer *>().size(), 1);
    auto *container = qobject_cast<TdxBarPopupMenuContainer *>(Radiators->PMC_Radiator);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->objectName(), QStringLiteral("PMC_Radiator"));
    ASSERT_NE(container->OrdinaryMenu, nullptr);
    const QList<QAction *> actions = container->OrdinaryMenu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0], Radiators->act_AutRadiatorsCreation);
    EXPECT_EQ(actions[1], Radiators->act_AutRadiatorConnection);
    // ShowRadiator isn't called in this test, so it has added no radiator to connect: creating
    // radiators is on offer, connecting them is not.
    Radiators->UpdateActions(true);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
}

} // namespace

TEST_F(RoomPagesTest, ChoosingAnotherRoomShowsItsOwnValuesAfterTypingInTheLastAndMovingIt)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    // Edits of the same name can exist on more than one page of the rooms window, so the visible
    // one is taken. The tests ask again after each selection instead of keeping the pointer, as
    // the page may have changed.
    const auto edit = [this](const char *name) -> TQXDBEdit * {
        for (TQXDBEdit *candidate : RoomsWindow()->findChildren<TQXDBEdit *>(QString::fromLatin1(name)))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    };
    struct TEntry {
        const char *Room, *Load, *LoadShown;
    };
    // The load is typed as a whole number and shown with two decimals after a comma: "1800" comes
    // back as "1800,00". The different values show at once if one room's load appears on the
    // other's page.
    const TEntry entries[] = {{"R1", "1800", "1800,00"}, {"R2", "750", "750,00"}};
    QApplication::setActiveWindow(Window.get());
    for (const TEntry &e : entries) {
        SCOPED_TRACE(e.Room);
        Select(QString::fromLatin1(e.Room));
        TQXDBEdit *field = edit("ED_QHLC");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(e.Load));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    // R2, the room being edited, is dropped before R1: R1 takes the row R2 had.
    TCatEditTreeList *tree = RoomsWindow()->TL_Items;
    // The move is bracketed by an update block, so the tree reports it when the block ends, while
    // R2 is still the room being edited.
    tree->BeginUpdate();
    MoveTreeNode(NodeOf(QStringLiteral("R2")), NodeOf(QStringLiteral("R1")), tlamInsert);
    tree->EndUpdate();
    QApplication::processEvents();
    // Back and forth: each room's page shows what was typed for it.
    for (const TEntry &e : {entries[0], entries[1], entries[0]}) {
        SCOPED_TRACE(e.Room);
        Select(QString::fromLatin1(e.Room));
        // Checks the module's current room besides the page: after the move, a selection
        // remembered by row would point to the other room.
        EXPECT_EQ(Rooms->GetCurrentRoom()->GetDisplaySymbol(), QString::fromLatin1(e.Room));
        ASSERT_NE(edit("ED_QHLC"), nullptr);
        EXPECT_EQ(edit("ED_QHLC")->text(), QString::fromLatin1(e.LoadShown));
    }
    Screenshot(*Window, "room-page-after-switch");
}

namespace {

TEST_F(RoomPagesTest, TheStoreyPageOpensThePlanAndTheRiserDiagram)
{
    ASSERT_NE(RoomsWindow(), nullptr);
    Select(QStringLiteral("E0"));
    auto *page = qobject_cast<TF_DatFloorItem *>(Rooms->Cat()->GetItemForm());
    ASSERT_NE(page, nullptr);
    // Declared before the hook that refers to it, so the list is still there when the scoped value
    // puts the former hook back.
    QList<bool> opened;
    TScopedValue<std::function<void(bool)>> open(ProjectHooks().OpenDrawing, [&opened](bool riser) { opened.append(riser); });
    ASSERT_TRUE(page->BT_Plan->isVisible());
    QTest::mouseClick(page->BT_Plan, Qt::LeftButton);
    QTest::mouseClick(page->BT_RiserDiagram, Qt::LeftButton);
    // The flag is false for the plan and true for the riser diagram. Comparing the whole list also
    // shows that each click opened one drawing, in the order of the clicks.
    EXPECT_EQ(opened, (QList<bool>{false, true}));
}

} // namespace
