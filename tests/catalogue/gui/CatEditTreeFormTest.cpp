/*
 * Opens the editable catalogue tree window on a catalogue of five items and works its actions,
 * buttons and close checks, comparing the window and the catalogue afterwards. Item classes,
 * options and tabs are read while a window is being set up, so tests change them first and then
 * call NewWindow. Modal steps such as the search or the item editor are replaced by callbacks that
 * act for the user and return a result. Insert mode, stored settings, window runners and hooks are
 * shared by the whole program, so the fixture or the test itself resets them.
 */
#include "TestSupport.h"
#include "lib/gui/BoxAnswers.h"

#include "catalogue/modules/CatDlgTreeList.h"
#include "catalogue/items/CatItemLayers.h"
#include "catalogue/catalogues/CustomCat.h"
#include "catalogue/lists/IncSearchEngine.h"
#include "catalogue/gui/CatEditTreeForm.h"
#include "catalogue/gui/CatEditTreeList.h"
#include "catalogue/gui/CatIncSearchForm.h"
#include "records/fields/StringFields.h"
#include "catalogue/gui/CatTreeList.h"
#include "controls/ErrListData.h"
#include "lib/settings/SettingsStore.h"
#include "lib/text/Symbols.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QFrame>
#include <QVBoxLayout>

namespace {

// Writes the picture to the system's temporary folder, replacing one of the same name. The ASSERT
// leaves just this helper, not the calling test.
void SaveScreenshot(QWidget &window, const QString &name)
{
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(QDir::temp().filePath(name + QStringLiteral(".png"))));
}

class CatEditTreeFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the window runners, because a test may install others; TearDown writes it
        // back.
        FRunners = CatWindowRunners();
        // Each test starts without the settings of the one before.
        if (QSettings *store = SettingsStore(skUserVersion)) {
            store->remove(QStringLiteral("TreeList"));
            // This group matches the object names given below, DM_Armatur and CatDlgEdit, joined
            // by an underscore. If either is renamed, this line has to follow, or settings carry
            // over between tests.
            store->remove(QStringLiteral("DM_Armatur_CatDlgEdit"));
        }
        SetInsertNewItemBefore(false);
        Owner.setObjectName("DM_Armatur");
        Dlg = new TCatDlgTreeList(&Owner);
        Dlg->setObjectName("CatDlgEdit");
        Cat.setObjectName("Cat_Armatur");
        Cat.setParent(&Owner);
        Cat.SetCaption("Armaturen");
        Cat.SetSorted(false);
        Cat.SetEditCatDlg(Dlg);
        Cat.SetSelectCatDlg(Dlg);
        Cat.SetViewCatDlg(Dlg);
        Cat.SetDisplayMode(cdmEditItems);
        Cat.OnGetNewItem = [](QObject *, TCatItem *&item) { item = new TSDPCatItem(); };
        Cat.OnInsertItemQuery = [](QObject *, TCatItem *, bool &) {};
        // Chosen for the search for "abc": V-ABC-15 has it in capitals, P-xabcx in the middle, and
        // R-50 in its description alone. V-20 and K-30 do not contain it.
        const QStringList symbols = {"V-ABC-15", "V-20", "K-30", "P-xabcx", "R-50"};
        for (const QString &symbol : symbols) {
            auto *item = new TSDPCatItem();
            item->SetSymbol(symbol);
            item->SetDescription(symbol == "R-50" ? QStringLiteral("Regulierventil Abc") : QStringLiteral("Ventil"));
            Cat.AddItem(item, true);
        }
    }
    void TearDown() override
    {
        CatWindowRunners() = FRunners;
        SetInsertNewItemBefore(false);
        // Cat is a member of the fixture, so it is taken out of Owner's children, which a QObject
        // deletes when it is destroyed.
        Cat.setParent(nullptr);
    }
    // The returned pointer owns the window, so leaving the block in which a test calls this closes
    // it. Several tests use that to open a second window under changed conditions.
    std::unique_ptr<TF_CatTreeEx> NewWindow()
    {
        auto form = std::make_unique<TF_CatTreeEx>(Dlg, Dlg);
        form->Construct(&Cat);
        // The list gets its catalogue at the first activation.
        form->resize(760, 480);
        form->show();
        // Called directly, so the list is filled even if the window system does not activate the
        // window.
        form->FormActivate();
        return form;
    }
    QStringList Symbols() const
    {
        QStringList symbols;
        for (int i = 0; i < Cat.GetCount(); ++i)
            symbols << Cat.GetCatItem(i)->GetDisplaySymbol();
        return symbols;
    }

    TCatWindowRunners FRunners;
    QObject Owner;
    // Created as a child of Owner, which frees it; the fixture does not delete it.
    TCatDlgTreeList *Dlg = nullptr;
    TCat Cat;
};

} // namespace

TEST_F(CatEditTreeFormTest, InsertMenuFollowsTheItemClassesAndOptions)
{
    {
        auto form = NewWindow();
        EXPECT_EQ(form->M_Insert->menu(), nullptr) << "no classes: a plain insert button";
        EXPECT_TRUE(form->InsertClassActions.isEmpty());
    }
    // The last value of each entry is its class id. Id 12, set as the catalogue's class, therefore
    // selects "Hahn" for the insert button.
    Cat.ItemsClassTypeLookUp = {{"Ventil", "Neues Ventil", 11}, {"Hahn", "Neuer Hahn", 12}};
    Cat.NewCatItemClassTypeId = 12;
    {
        auto form = NewWindow();
        ASSERT_NE(form->M_Insert->menu(), nullptr);
        EXPECT_EQ(form->M_Insert->menu()->actions().size(), 2);
        EXPECT_EQ(form->M_Insert->text(), "Hahn") << "the catalogue's class is chosen at creation";
        EXPECT_EQ(Cat.GetCount(), 5) << "that choice inserts nothing";
        // Entry 0 is "Ventil" with id 11. Unlike the preselection at creation, choosing it stores
        // the id in the catalogue and inserts at once, so the count goes from 5 to 6.
        form->ChooseInsertClass(form->InsertClassActions[0]);
        EXPECT_EQ(Cat.NewCatItemClassTypeId, 11);
        EXPECT_EQ(Cat.GetCount(), 6) << "choosing an entry inserts";
    }
    // With the drop-down switched off, each class gets its own toolbar button; together with
    // hiding disabled commands this makes the general insert button disappear.
    Dlg->SetOptions(Dlg->GetOptions() | CatOption(voNoDropDownInsertMenu) | CatOption(voHideDisabledCommands));
    auto form = NewWindow();
    // Brings the visibility of the commands up to date before it is checked.
    form->UpdateCommandGroups();
    EXPECT_EQ(form->M_Insert->menu(), nullptr);
    const QList<QAction *> bar = form->dxBarManagerBar1->actions();
    for (QAction *entry : form->InsertClassActions)
        EXPECT_TRUE(bar.contains(entry)) << "class buttons stand on the toolbar";
    EXPECT_FALSE(form->M_Insert->isVisible());
    EXPECT_TRUE(form->M_InsertMode->isVisible());
}

TEST_F(CatEditTreeFormTest, InsertModeIsOneSettingForAllWindowsAndKept)
{
    {
        auto first = NewWindow();
        auto second = NewWindow();
        // Switched in the first window, but the insert is done in the second, which shows that
        // both follow one setting.
        first->M_InsertMode->trigger();
        EXPECT_TRUE(InsertNewItemBefore());
        second->TL_Items->FocusAbsolute(2);
        second->InsertItem();
        // Node order and catalogue order differ here: the five items have indexes 0 to 4, so the
        // new one is appended at 5, while its node takes place 2 in the tree.
        EXPECT_EQ(Symbols().indexOf(""), 5) << "added to the catalogue";
        EXPECT_EQ(second->TL_Items->FocusedAbsoluteIndex(), 2) << "the new node stands before the focused one";
        EXPECT_EQ(second->M_InsertMode->text(), "Einfügen vor");
    }
    EXPECT_EQ(Cat.GetCount(), 6) << "the window without a node for the new item keeps it in the catalogue on closing";
    // Resets the value in memory; the stored one is still true, which the next line confirms. The
    // window created afterwards must therefore turn the mode back on from the store.
    SetInsertNewItemBefore(false);
    EXPECT_TRUE(ReadSettingBool("TreeList", "InsertNewItemBefore", 1, false));
    auto restarted = NewWindow();
    EXPECT_TRUE(InsertNewItemBefore()) << "read back at the next window's creation";
    EXPECT_TRUE(restarted->M_InsertMode->isChecked());
}

TEST_F(CatEditTreeFormTest, ListOnlyInsertEditsInTheContainerAndDropsCancelledItems)
{
    // Cancel runs first and has to leave no item behind, so the run with OK starts from the same
    // five items and ends with six.
    for (int answer : {int(mrCancel), int(mrOk)}) {
        SCOPED_TRACE(answer);
        auto form = NewWindow();
        form->SetDisplayMode(TCatFormDisplayMode::cfdm_ListAll);
        EXPECT_TRUE(form->P_Bottom->isHidden()) << "no item page in list-only mode";
        int edits = 0;
        // Stands in for the modal editor. It names the item before answering, so a cancelled item
        // must be dropped even though it already has a valid symbol.
        form->TL_Items->OnEditItemModal = [&](TCatItem *item) {
            ++edits;
            item->SetSymbol("NEU");
            return answer;
        };
        const int before = Cat.GetCount();
        form->InsertItem();
        EXPECT_EQ(edits, 1);
        EXPECT_EQ(Cat.GetCount(), answer == mrOk ? before + 1 : before);
        EXPECT_EQ(Symbols().contains("NEU"), answer == mrOk);
    }
}

TEST_F(CatEditTreeFormTest, InsAndDelBelongToTheListInTheExtendedWindow)
{
    auto form = NewWindow();
    form->show();
    form->FormActivate();
    // Without shortcuts on the two actions, the keys reach the focused list instead of triggering
    // the window's commands.
    EXPECT_TRUE(form->act_Insert->shortcut().isEmpty());
    EXPECT_TRUE(form->act_Delete->shortcut().isEmpty());
    form->TL_Items->setFocus();
    form->TL_Items->FocusAbsolute(1);
    // Yes is ready as the answer, so a deletion that did ask would go through and be noticed.
    TBoxAnswers boxes({mrYes});
    QTest::keyClick(form->TL_Items, Qt::Key_Insert);
    QTest::keyClick(form->TL_Items, Qt::Key_Delete);
    EXPECT_EQ(Cat.GetCount(), 5);
    // The count alone proves little, as an insert followed by a delete would also end at 5. That
    // no question was asked rules this out.
    EXPECT_TRUE(boxes.Asked.isEmpty());
}

TEST_F(CatEditTreeFormTest, PendingEditThatCannotPostBlocksClosingAndTabs)
{
    auto form = NewWindow();
    form->TL_Items->FocusAbsolute(1);
    // Blanks the symbol of the focused item, which makes the pending edit impossible to post.
    Cat.GetCatItem(1)->SetSymbol(QString());
    {
        TBoxAnswers boxes({});
        EXPECT_FALSE(form->CloseQuery());
        EXPECT_FALSE(form->QXTabControlBeforeChange());
        // One box for each attempt: the first from closing, the second from changing the tab.
        EXPECT_EQ(boxes.Asked, QList<qint64>({2319, 2319}));
    }
    form->SetModalResult(mrCancel);
    EXPECT_TRUE(form->CloseQuery()) << "Cancel always closes";
    Cat.GetCatItem(1)->SetSymbol("V-21");
    // Takes Cancel back, because with it the window would close anyway and the repaired symbol
    // would prove nothing.
    form->SetModalResult(0);
    EXPECT_TRUE(form->CloseQuery());
}

TEST_F(CatEditTreeFormTest, PressOnTheListClearsTheColumnSortBeforeADrag)
{
    auto form = NewWindow();
    form->show();
    ASSERT_GT(form->TL_Items->ColumnCount(), 0);
    // The sort is set on the column directly, without a click on its header.
    form->TL_Items->Column(0)->Sorting = true;
    form->TL_Items->Column(0)->SortOrder = 1;
    ASSERT_TRUE(form->TL_Items->SortedByColumn());
    // Sends a press with no movement or release after it, so the sort has to be gone before a drag
    // can begin, leaving the rows in catalogue order.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form->TL_Items, &press);
    EXPECT_FALSE(form->TL_Items->SortedByColumn());
}

TEST_F(CatEditTreeFormTest, SearchWindowCollectsHitsAndTheChoiceIsFocused)
{
    auto form = NewWindow();
    form->resize(760, 480);
    form->show();
    QList<QStringList> shown;
    // Takes the place of the modal run and receives the prepared search window; its return value
    // is treated as the window's result.
    form->RunSearchForm = [&](TF_CatIncSearch &search) {
        EXPECT_FALSE(search.B_Choose->isEnabled());
        // Typing does not search at once but starts the 500 ms timer. The test then calls the
        // timer's handler itself instead of waiting.
        search.ED_Search->setText("qqq");
        EXPECT_TRUE(search.TimerSearch->isActive());
        EXPECT_EQ(search.TimerSearch->interval(), 500);
        search.TimerSearchTimer();
        EXPECT_FALSE(search.B_Choose->isEnabled()) << "no hit";
        EXPECT_TRUE(search.Count_Label->isHidden());
        EXPECT_TRUE(search.CountCaption_Label->isHidden());

        // A key typed while a search runs stops it and re-arms the timer; the next tick searches anew.
        int fetched = 0;
        // The search calls this while it is running. On the second call the test types a new text,
        // which is a key press in the middle of the search for "v".
        search.Engine->ProcessMessages = [&] {
            if (++fetched == 2)
                search.ED_Search->setText("abc");
        };
        search.ED_Search->setText("v");
        // Stopped by hand, so that an active timer after the search can come from the text typed
        // during it and not from "v".
        search.TimerSearch->stop();
        search.TimerSearchTimer();
        EXPECT_TRUE(search.Engine->Stopped);
        EXPECT_TRUE(search.TimerSearch->isActive()) << "re-armed by the typed key";
        EXPECT_EQ(search.Cat_FoundItems->GetCount(), 0) << "the results of the stopped search were emptied";
        search.Engine->ProcessMessages = nullptr;
        // This tick searches for "abc", the text left in the field, and must start from an empty
        // result list.
        search.TimerSearchTimer();
        EXPECT_FALSE(search.TimerSearch->isActive());
        QStringList found;
        for (int i = 0; i < search.Cat_FoundItems->GetCount(); ++i)
            found << search.Cat_FoundItems->GetCatItem(i)->GetSymbol();
        shown << found;
        EXPECT_TRUE(search.B_Choose->isEnabled());
        EXPECT_FALSE(search.Count_Label->isHidden());
        EXPECT_EQ(search.Count_Label->text(), "3");
        // The results show the columns of the window's own record.
        EXPECT_EQ(search.TL_Items->ColumnCount(), 2);
        if (search.TL_Items->ColumnCount() == 2) {
            EXPECT_EQ(search.TL_Items->Column(0)->Caption, "Symbol");
            EXPECT_EQ(search.TL_Items->Column(1)->Caption, "Opis");
        }
        EXPECT_EQ(search.PFC_Symbol->Cat(), &Cat) << "the symbol column follows the found items' catalogue";
        search.resize(520, 320);
        search.show();
        SaveScreenshot(search, "zrg_cat_inc_search");
        // Hit 1 is P-xabcx. Returning mrOk hands that choice to the tree, which has to focus the
        // same item in its own list.
        search.TL_Items->FocusAbsolute(1);
        return int(mrOk);
    };
    form->act_Search->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringList({"V-ABC-15", "P-xabcx", "R-50"}));
    ASSERT_NE(form->TL_Items->CurrentCatItem(), nullptr);
    EXPECT_EQ(form->TL_Items->CurrentCatItem()->GetSymbol(), "P-xabcx");
    EXPECT_EQ(Symbols(), QStringList({"V-ABC-15", "V-20", "K-30", "P-xabcx", "R-50"}))
        << "the searched catalogue keeps its items";
    // The hits are also listed in the search window's catalogue, yet each item must still belong
    // to the searched one.
    for (int i = 0; i < Cat.GetCount(); ++i)
        EXPECT_EQ(Cat.GetCatItem(i)->GetOwnerCat(), &Cat);

    // The second run finds the same hits but is cancelled, so the focus has to stay on R-50, item
    // 4, where it was put before.
    form->RunSearchForm = [](TF_CatIncSearch &search) {
        search.ED_Search->setText("abc");
        search.TimerSearchTimer();
        return int(mrCancel);
    };
    form->TL_Items->FocusAbsolute(4);
    form->act_Search->trigger();
    EXPECT_EQ(form->TL_Items->CurrentCatItem()->GetSymbol(), "R-50") << "closing chooses nothing";
}

TEST_F(CatEditTreeFormTest, ItemPageShowsTheCurrentItemsEditor)
{
    QWidget *page = new QWidget;
    page->setObjectName("ItemPage");
    auto *layout = new QVBoxLayout(page);
    auto *symbol = new QLineEdit(page);
    auto *description = new QLineEdit(page);
    layout->addWidget(new QLabel("Symbol", page));
    layout->addWidget(symbol);
    layout->addWidget(new QLabel("Beschreibung", page));
    layout->addWidget(description);
    layout->addStretch();
    page->setMinimumSize(260, 200);
    // Answers the request for an item's editor: it fills the two fields from the item and hands
    // the one page over through the reference, so the same widget is reused for each item.
    Cat.OnGetFormEx = [&](QObject *, qint32, QObject *&form, TCatItem *item) {
        symbol->setText(item->GetSymbol());
        description->setText(item->GetDescription());
        form = page;
    };
    auto form = NewWindow();
    form->resize(760, 480);
    form->show();
    form->TL_Items->FocusAbsolute(2);
    // Lets pending events run, so that the page is in place and visible before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(page->parentWidget(), form->P_Bottom);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(symbol->text(), "K-30");
    SaveScreenshot(*form, "zrg_cat_edit_tree");
    form->SetDisplayMode(TCatFormDisplayMode::cfdm_ListAll);
    form->TL_Items->FocusAbsolute(3);
    EXPECT_FALSE(form->P_Bottom->isVisible());
    // The window made the page its child, so it is taken out again before being deleted here,
    // while the window still exists.
    page->setParent(nullptr);
    delete page;
}

TEST_F(CatEditTreeFormTest, ExtendedTreeWindowOpensTheEditableWindowOrTheNamedClass)
{
    InstallCatEditTreeWindows();
    QStringList opened;
    // Registered before the window is opened, because the next call does not return until the
    // window closes; setting mrCancel from here ends it.
    WhenShown<TF_CatTreeEx>([&](TF_CatTreeEx &window) {
        opened << window.metaObject()->className();
        window.SetModalResult(mrCancel);
    });
    CatWindowRunners().TreeExtended(*Dlg, "K-30");
    EXPECT_EQ(opened, QStringList({"TF_CatTreeEx"}));
    int asked = 0;
    // Counts the request but leaves the factory as it was, which must lead to the editable tree
    // window.
    Dlg->OnGetCatTreeFormClass = [&](QObject *, TCatDlgTreeList::TCatTreeFormFactory &) { ++asked; };
    // Created without a parent, so the test has to delete it.
    QObject *embedded = CatWindowRunners().CreateTreeForm(*Dlg, nullptr);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(qobject_cast<TF_CatTreeEx *>(embedded), nullptr) << "no class named: the editable tree window";
    delete embedded;
}

TEST_F(CatEditTreeFormTest, DiagnosticsAndHelpPanelsStandBesideTheTabsOnly)
{
    TCat user;
    user.SetCaption("Benutzer");
    auto *own = new TSDPCatItem();
    own->SetSymbol("U-1");
    user.AddItem(own, true);
    const qint64 options = Dlg->GetOptions();
    // Without tabs the panels are gone altogether, so the hide option makes no difference there;
    // it is varied for the cases with tabs.
    const struct {
        bool Tabs;
        bool HideOption;
        bool HelpShown;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tabs " << c.Tabs << ", hidden by option " << c.HideOption);
        // A following catalogue is what gives the window its tabs; null leaves it with one
        // catalogue and no tabs.
        Cat.SetNextCat(c.Tabs ? &user : nullptr);
        Dlg->SetOptions(c.HideOption ? options | CatOption(voHideErrorAndHelpItems) : options);
        auto form = NewWindow();
        if (!c.Tabs) {
            EXPECT_TRUE(form->P_Help.isNull()) << "without tabs both panels are freed";
            EXPECT_TRUE(form->P_Error.isNull());
            continue;
        }
        ASSERT_FALSE(form->P_Help.isNull());
        ASSERT_FALSE(form->P_Error.isNull());
        EXPECT_EQ(form->P_Help->isVisible(), c.HelpShown);
        EXPECT_TRUE(form->P_Error->isHidden()) << "no error level is shown before diagnostics run";
        if (!c.HelpShown)
            continue;
        SaveScreenshot(*form, "zrg_cat_edit_tree_tabs");
        for (int width : {760, 900}) {
            form->resize(width, 480);
            const QRect help = form->P_Help->geometry();
            // QRect::right() is the last pixel inside, hence the + 1. The gap on the right must
            // equal the one at the top: with a top of 4 and a width of 760 the panel would end at
            // 756. Two widths show that it moves along on resizing.
            EXPECT_EQ(help.right() + 1, width - help.top()) << "the top right corner";
            EXPECT_LE(form->QXTabControl->geometry().right(), help.left()) << "the tabs end before it";
            EXPECT_EQ(form->P_Error->geometry().right() + 1, help.left()) << "the error panel reaches the help panel";
        }
    }
    // The second catalogue is a local of this test, so the link to it is cut before it goes.
    Cat.SetNextCat(nullptr);
    Dlg->SetOptions(options);
}

TEST_F(CatEditTreeFormTest, DiagnosticsButtonOpensAndClosesItsWindowAndHelpTakesTheDialogsContext)
{
    TCat user;
    user.SetCaption("Benutzer");
    auto *own = new TSDPCatItem();
    own->SetSymbol("U-1");
    user.AddItem(own, true);
    Cat.SetNextCat(&user);
    Dlg->SetHelpContext(4711);
    // The hooks and the help handler are program-wide and are replaced below by lambdas that refer
    // to locals, so they have to be back in place before the test returns.
    const TErrListWindowHooks savedHooks = ErrListWindowHooks();
    const auto savedHelp = ContextHelpHandler;
    QObject *anchor = nullptr;
    int tab = -1, closed = 0, help = 0;
    bool shown = false;
    std::function<void()> gone;
    // Replaces the diagnostics window: it notes the button and the tab it was opened with and
    // keeps the last callback, by which the window reports that it has gone.
    ErrListWindowHooks().ShowErrList = [&](QObject *, QObject *button, TErrListData *, TErrListData *, int t,
                                          std::function<void()>, std::function<void()>, std::function<void()> g) {
        anchor = button;
        tab = t;
        gone = std::move(g);
    };
    ErrListWindowHooks().CloseErrList = [&] { ++closed; };
    ErrListWindowHooks().ErrListShown = [&] { return shown; };
    ContextHelpHandler = [&](int context) { help = context; };
    {
        auto form = NewWindow();
        EXPECT_EQ(anchor, nullptr) << "no diagnostics window was open";
        // The button stays down while the window is open, so the clicks alternate: the first
        // opens, the second closes, the third opens again.
        form->Sbtn_ErrList->click();
        EXPECT_EQ(anchor, form->Sbtn_ErrList.data());
        EXPECT_EQ(tab, 0) << "the item's list";
        EXPECT_EQ(closed, 0);
        form->Sbtn_ErrList->click();
        EXPECT_EQ(closed, 1) << "released, the window closes";
        form->Sbtn_ErrList->click();
        ASSERT_TRUE(gone);
        // Acts as the window closing by itself. The button must come up without calling
        // CloseErrList, so closed stays at 1.
        gone();
        EXPECT_FALSE(form->Sbtn_ErrList->isChecked()) << "the window went by itself: the button comes up";
        EXPECT_EQ(closed, 1) << "without closing it again";
        form->SB_Help->click();
        EXPECT_EQ(help, 4711);
    }
    shown = true;
    // Cleared, so that a button found here afterwards was passed by the new window during its
    // creation.
    anchor = nullptr;
    {
        auto form = NewWindow();
        EXPECT_EQ(anchor, form->Sbtn_ErrList.data()) << "an open diagnostics window moves to the new window";
        EXPECT_TRUE(form->Sbtn_ErrList->isChecked());
    }
    ErrListWindowHooks() = savedHooks;
    ContextHelpHandler = savedHelp;
    // Unlinks the local catalogue before it is destroyed at the end of the test.
    Cat.SetNextCat(nullptr);
}
