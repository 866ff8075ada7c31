/*
 * Drives tool bar and pop-up menu classes the way a user would and reads the outcome from
 * callbacks, counters and the resulting Qt actions. Pull-down buttons get synthetic mouse events,
 * and their shared hold timer is queried through static functions. Menus are built from item
 * links, shown through a container and then compared entry by entry, either as links or as the
 * actions of the shown menu. Two globals link the tests: the hold timer, freed after each fixture
 * test, and PopupMenuComponent, which the pop-up tests set back to null before their windows go
 * away.
 */
#include "controls/BarRoutines.h"
#include "controls/gui/forms/BarForm.h"
#include "controls/gui/forms/ControlWindows.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Does nothing unless the environment variable ZRG_SHOTS names a folder, so a normal run leaves no
// files. The result of save() is not checked, and a failed write does not fail a test.
void SaveShot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZRG_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Filled by the two callbacks of the fixture. Rect holds the values of the latest pull-down only.
// The counts start at 0 for each test, because googletest builds a new fixture object every time.
struct TPullDownLog {
    int PullDowns = 0;
    int Clicks = 0;
    QRect Rect;
};

// A bar with a pull-down button on a shown tool bar.
class PullDownFixture : public ::testing::Test {
protected:
    QWidget Window;
    TdxBarManager *Manager = new TdxBarManager(&Window, QStringLiteral("BM"));
    TdxPullDownBarButton *Button = new TdxPullDownBarButton(&Window);
    TdxPullDownBarButtonControl *Control = nullptr;
    TPullDownLog Log;
    // Hooks up the callbacks first, then puts the button on a bar and lets CreateBarControl build
    // the widget. The control is a product of that step, so it has to be looked up afterwards
    // among the children of Window.
    void SetUp() override
    {
        Button->SetCaption(QStringLiteral("Farbe"));
        Button->OnClick = [this](TdxBarItem *) { ++Log.Clicks; };
        Button->OnPullDown = [this](QObject *, TSetTextEvent, const QString &, int x, int y, int w, int h) {
            ++Log.PullDowns;
            Log.Rect = QRect(x, y, w, h);
        };
        TdxBar *bar = Manager->AddBar(QStringLiteral("TB"));
        bar->ItemLinks()->Add(Button);
        auto *layout = new QVBoxLayout(&Window);
        layout->addWidget(CreateBarControl(bar, &Window));
        Window.show();
        Control = Window.findChild<TdxPullDownBarButtonControl *>();
        // The tests dereference Control at once, so a missing control must end the set-up here; a
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(Control, nullptr);
    }
    // The timer belongs to the class and not to one control, so it would otherwise outlive the
    // control that this test armed it for.
    void TearDown() override { FreePullDownTimer(); }
};

// Calls OpenPullDown directly in place of waiting for the hold delay, which keeps the test
// independent of the clock.
TEST_F(PullDownFixture, HeldButtonOpensThePullDownAtItsRectangle)
{
    QTest::mousePress(Control, Qt::LeftButton);
    EXPECT_TRUE(TdxPullDownBarButtonControl::PullDownTimerActive());
    EXPECT_EQ(TdxPullDownBarButtonControl::ArmedControl(), Control);
    // The hold delay passes while the button is still down.
    Control->OpenPullDown();
    EXPECT_EQ(Log.PullDowns, 1);
    // The event hands over screen coordinates: the control's top left corner mapped to the screen,
    // with the control's own width and height.
    EXPECT_EQ(Log.Rect, QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size()));
    // Letting go after the list has opened must neither open it a second time nor count as a
    // click, and it must disarm the timer.
    QTest::mouseRelease(Control, Qt::LeftButton);
    EXPECT_EQ(Log.PullDowns, 1);
    EXPECT_EQ(Log.Clicks, 0);
    EXPECT_FALSE(TdxPullDownBarButtonControl::PullDownTimerActive());
}

// A press and release in one go ends before the hold delay. The release then opens the pull-down
// itself, and OnClick stays silent as long as an OnPullDown handler is set.
TEST_F(PullDownFixture, ShortClickOpensThePullDownOrClicks)
{
    QTest::mouseClick(Control, Qt::LeftButton);
    EXPECT_FALSE(TdxPullDownBarButtonControl::PullDownTimerActive());
    EXPECT_EQ(Log.PullDowns, 1);
    EXPECT_EQ(Log.Clicks, 0);
    // Without a pull-down event the click is the button's.
    Button->OnPullDown = nullptr;
    QTest::mouseClick(Control, Qt::LeftButton);
    EXPECT_EQ(Log.PullDowns, 1);
    EXPECT_EQ(Log.Clicks, 1);
    // The timer of a released button does nothing.
    Control->OpenPullDown();
    // OpenPullDown is called here as the timer would call it, but with no button held. The count
    // stays at the 1 from the click before.
    EXPECT_EQ(Log.Clicks, 1);
}

TEST_F(PullDownFixture, QuickPullDownArmsAOneMillisecondTimer)
{
    Button->QuickPullDown = true;
    QTest::mousePress(Control, Qt::LeftButton);
    // qWaitFor runs the event loop, without which the timer could not fire. The 1000 ms are an
    // upper limit; the wait ends as soon as the count is 1.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Log.PullDowns == 1; }, 1000));
    QTest::mouseRelease(Control, Qt::LeftButton);
    EXPECT_EQ(Log.PullDowns, 1);
}

// The right angle sits on the last pixel of the rectangle, and QRect::right() is left + width - 1.
// For 30 x 27 that is (29, 26); with a = 6 the other two corners lie a - 1 = 5 pixels away, at x =
// 24 and y = 21. For the second rectangle a = 5 gives 29 - 4 = 25 and 21 - 4 = 17.
TEST(PullDownMarkTest, TriangleSitsInTheBottomRightCorner)
{
    // a = round(27 / 4.5) = 6
    EXPECT_EQ(PullDownTrianglePoints(QRect(0, 0, 30, 27)),
              QPolygon({QPoint(24, 26), QPoint(29, 26), QPoint(29, 21)}));
    // a = round(22 / 4.5) = round(4.89) = 5
    EXPECT_EQ(PullDownTrianglePoints(QRect(10, 0, 20, 22)),
              QPolygon({QPoint(25, 21), QPoint(29, 21), QPoint(29, 17)}));
}

// The commands of the window menu as "caption:enabled".
QStringList MenuEntries(const TdxBarPopupMenu *menu)
{
    QStringList entries;
    for (int i = 0; i < menu->ItemLinks()->Count(); ++i) {
        const TdxBarItemLink *link = menu->ItemLinks()->At(i);
        // A link that begins a group gets a leading bar and the enabled state prints as 1 or 0, so
        // an enabled close entry after a separator reads "|Schließen:1".
        entries << QStringLiteral("%1%2:%3")
                       .arg(link->BeginGroup ? QStringLiteral("|") : QString(), link->Item->Caption())
                       .arg(link->Item->isEnabled());
    }
    return entries;
}

// The menu reflects the window at the moment of filling. Each change of state is therefore
// followed by a new FillSystemMenuPopup before the entries are compared.
TEST(SystemMenuTest, EntriesFollowTheWindowAndItsState)
{
    TDM_dxBarPopUpMenus module;
    TdxBar_Form form;
    form.show();
    module.FillSystemMenuPopup(&form);
    EXPECT_EQ(MenuEntries(module.FilledSystemMenu()),
              (QStringList{"Wiederherstellen:0", "Minimieren:1", "Maximieren:1", "|Schlie\u00DFen:1"}));
    form.showMaximized();
    module.FillSystemMenuPopup(&form);
    EXPECT_EQ(MenuEntries(module.FilledSystemMenu()),
              (QStringList{"Wiederherstellen:1", "Minimieren:1", "Maximieren:0", "|Schlie\u00DFen:1"}));
    // Without a maximise button there is no maximise entry.
    form.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
    // Changing the window flags hides a widget in Qt, so the form has to be shown again;
    // showNormal also ends the maximised state left from the step before.
    form.showNormal();
    module.FillSystemMenuPopup(&form);
    EXPECT_EQ(MenuEntries(module.FilledSystemMenu()),
              (QStringList{"Wiederherstellen:0", "Minimieren:1", "|Schlie\u00DFen:1"}));
    // The close entry has Alt+F4 and closes the window it was filled for.
    TdxBarItem *close = module.FilledSystemMenu()->ItemLinks()->At(2)->Item;
    // Link 2 is the close entry only because the maximise entry is gone here. A short cut is a
    // single number: the key code 0x73 for F4 with the flag 0x8000 for Alt added.
    EXPECT_EQ(close->ShortCut(), 0x8000 + 0x73);
    EXPECT_EQ(close->Tag, TDM_dxBarPopUpMenus::SC_CLOSE);
    close->Click();
    // The form is a local object, so closing has to hide it and must not delete it.
    EXPECT_FALSE(form.isVisible());
    // A new fill discards the items of the previous one.
    QPointer<TdxBarItem> old = close;
    module.FillSystemMenuPopup(&form);
    // A QPointer turns null only when its object is destroyed, so this proves deletion and not
    // mere unlinking. The plain pointer close dangles from here on.
    EXPECT_TRUE(old.isNull());
}

TEST(PopupContainerTest, ShowsTheToolbarMenuAndHandlesItsShortCuts)
{
    QWidget owner;
    auto *edit = new QLineEdit(&owner);
    owner.show();
    TdxBarPopupMenuContainer container(&owner, QStringLiteral("PMC_Edit"));
    TdxBarPopupMenu menu(&owner);
    int copies = 0;
    auto *copy = new TdxBarItem(&owner);
    copy->SetCaption(QStringLiteral("Kopieren"));
    copy->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+C")));
    copy->OnClick = [&copies](TdxBarItem *) { ++copies; };
    auto *paste = new TdxBarItem(&owner);
    paste->SetCaption(QStringLiteral("Einf\u00FCgen"));
    menu.ItemLinks()->Add(copy);
    menu.ItemLinks()->Add(paste)->BeginGroup = true;
    // No menu is attached yet, so the container has no items to search and the key is not taken.
    EXPECT_FALSE(container.IsShortCut(Qt::Key_C, Qt::ControlModifier));
    container.SetdxBarPopupMenu(&menu);
    // IsShortCut is more than a query: on a match it also clicks the item, which is what raises
    // copies to 1.
    EXPECT_TRUE(container.IsShortCut(Qt::Key_C, Qt::ControlModifier));
    // The modifiers have to match exactly. Ctrl+Shift+C is refused and leaves the count alone.
    EXPECT_FALSE(container.IsShortCut(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(copies, 1);
    container.PopupComponent = edit;
    container.Popup(10, 10);
    EXPECT_EQ(PopupMenuComponent.data(), edit);
    // Popup moves the focus to the pop-up component. Without an active window, as on some test
    // platforms, no widget can have the focus, so that case passes too.
    EXPECT_TRUE(edit->hasFocus() || !QApplication::activeWindow());
    ASSERT_NE(container.ShownMenu(), nullptr);
    const QList<QAction *> actions = container.ShownMenu()->actions();
    // Two items make three actions, because BeginGroup on the link of paste puts a separator
    // before it.
    ASSERT_EQ(actions.size(), 3);
    // The item itself serves as the action, so comparing pointers is enough.
    EXPECT_EQ(actions[0], copy);
    EXPECT_TRUE(actions[1]->isSeparator());
    SaveShot(container.ShownMenu(), QStringLiteral("popup_menu"));
    container.ShownMenu()->close();
    container.ClearMenuLinks();
    // The container clears the links of the attached menu itself, not of a copy.
    EXPECT_EQ(menu.ItemLinks()->Count(), 0);
    PopupMenuComponent = nullptr;
}

TEST(ToolBarTest, BarShowsItsVisibleLinksInOrder)
{
    QMainWindow window;
    TdxBarManager manager(&window, QStringLiteral("BM"));
    TdxBar *bar = manager.AddBar(QStringLiteral("TB_Main"));
    const QStringList names{QStringLiteral("Neu"), QStringLiteral("\u00D6ffnen"), QStringLiteral("Speichern"),
                            QStringLiteral("Drucken")};
    QList<TdxBarItem *> items;
    for (const QString &name : names) {
        auto *item = new TdxBarItem(&window);
        item->SetCaption(name);
        items << item;
        bar->ItemLinks()->Add(item);
    }
    auto *sub = new TdxBarSubItem(&window);
    sub->SetCaption(QStringLiteral("Mehr"));
    // One item may have several links: items[0] now appears on the bar and in the sub-menu.
    sub->ItemLinks()->Add(items[0]);
    bar->ItemLinks()->Add(sub)->BeginGroup = true;
    auto *pullDown = new TdxPullDownBarButton(&window);
    pullDown->SetCaption(QStringLiteral("Farbe"));
    bar->ItemLinks()->Add(pullDown);
    // Visible belongs to the link and not to the item. Link 3 is "Drucken", which drops out of the
    // bar and leaves three plain items.
    bar->ItemLinks()->At(3)->Visible = false;
    QToolBar *toolBar = CreateBarControl(bar, &window);
    window.addToolBar(toolBar);
    window.resize(400, 80);
    window.show();
    QStringList shown;
    for (QAction *action : toolBar->actions())
        shown << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // The pull-down button's action carries its control.
    EXPECT_EQ(shown.mid(0, 5), (QStringList{"Neu", "\u00D6ffnen", "Speichern", "|", "Mehr"}));
    // Three items, a separator, the sub-menu and the pull-down button make six.
    EXPECT_EQ(shown.size(), 6);
    EXPECT_NE(toolBar->findChild<TdxPullDownBarButtonControl *>(), nullptr);
    SaveShot(&window, QStringLiteral("toolbar"));
    // Changing the links rebuilds the bar.
    bar->ItemLinks()->Move(0, 2);
    // "Neu" has left place 0, so "Öffnen" moves up to it. The actions are read anew from the same
    // tool bar, without an explicit refresh.
    EXPECT_EQ(toolBar->actions().value(0)->text(), QStringLiteral("\u00D6ffnen"));
}

} // namespace

namespace {

TEST(SystemMenuTest, BaseFormShowsTheWindowMenuOfTheToolbars)
{
    // The module is reached through a global accessor, and the lines below dereference it, so the
    // test stops here if it does not exist.
    ASSERT_NE(DM_dxBarPopUpMenus(), nullptr);
    TdxBar_Form form;
    form.show();
    // ShowSystemMenu takes a screen position, hence the mapping, and returns true once the menu is
    // up.
    EXPECT_TRUE(form.ShowSystemMenu(form.mapToGlobal(QPoint(5, 5))));
    TdxBarPopupMenuContainer *container = DM_dxBarPopUpMenus()->SystemMenuContainer();
    ASSERT_NE(container->ShownMenu(), nullptr);
    EXPECT_EQ(PopupMenuComponent.data(), &form);
    QStringList shown;
    for (QAction *action : container->ShownMenu()->actions())
        if (!action->isSeparator())
            shown << action->text();
    EXPECT_EQ(shown, (QStringList{"Wiederherstellen", "Minimieren", "Maximieren", "Schlie\u00DFen"}));
    container->ShownMenu()->close();
    // The form is about to be destroyed, so the global reference to it is dropped first.
    PopupMenuComponent = nullptr;
}

} // namespace
